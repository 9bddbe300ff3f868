#pragma once

#include <QList>
#include <QStringList>

#include "platform/ui/layout/Geometry.h"
#include "platform/ui/screens/ViewController.h"
#include "square/ZTImageScrollViewDelegate.h"

class QVPhotoBrowserView;
namespace platform {
class PageControl;
class ScrollView;
}  // namespace platform

// A topic's photos full screen on black: one zoomable page per photo, swiped sideways, white
// page dots with the current one red (none for a single photo). A single tap closes it. Only
// the page in sight and its neighbours exist; they are made as the pager moves.
class ZTImageBrower : public platform::ViewController, public ZTImageScrollViewDelegate {
    Q_OBJECT
public:
    static constexpr int kDotsBottom = 20;
    static constexpr int kDotsHeight = 40;

    ZTImageBrower(const QStringList& imagePaths, const platform::IndexPath& openIndexPath,
                  QObject* parent = nullptr);
    ~ZTImageBrower() override;

    const QStringList& images() const { return images_; }
    platform::IndexPath currentIndexpath() const { return currentIndexpath_; }
    platform::ScrollView* mainScrollView();
    platform::PageControl* pageControl();
    // One entry a photo: the page when it is made (the one in sight and its neighbours), else
    // null.
    QList<QVPhotoBrowserView*> pages() const { return pages_; }

    // Closes the viewer, animated.
    void presentLastViewController() override;
    // The pager came to rest: the dots follow it and every page goes back to zoom 1.0.
    void scrollViewDidEndDecelerating();

protected:
    void viewDidLoad() override;

private:
    // Makes the pages of `index` and its neighbours and lets every other page go: a page holds
    // its photo at screen size, so nine photos never live at once.
    void showPagesAround(int index);

    QStringList images_;
    platform::IndexPath currentIndexpath_;
    platform::ScrollView* mainScrollView_ = nullptr;
    platform::PageControl* pageControl_ = nullptr;
    QList<QVPhotoBrowserView*> pages_;
};
