#pragma once

#include <QMap>
#include <QWidget>

#include "platform/foundation/Weak.h"

namespace platform {

class CarouselView;
class PageControl;
class Timer;

class CarouselDataSource : public Trackable {
public:
    virtual int numberOfItems(CarouselView* carousel) = 0;
    // The view of item `index`; `reusingView` is a view the carousel no longer shows (or nullptr)
    // that may be filled and returned instead of a new one. The carousel owns what it gets.
    virtual QWidget* viewForItem(CarouselView* carousel, int index, QWidget* reusingView) = 0;
};

class CarouselDelegate : public Trackable {
public:
    virtual void didSelectItem(CarouselView* carousel, int index) {
        Q_UNUSED(carousel);
        Q_UNUSED(index);
    }
    virtual void didScrollToItem(CarouselView* carousel, int index) {
        Q_UNUSED(carousel);
        Q_UNUSED(index);
    }
};

// A banner carousel: one full-size page at a time, going round from the last page to the first,
// swiped by a horizontal drag, advancing on its own every autoScrollInterval seconds (on the
// platform clock), with a page control over it, but not while the focus is on a page (a screen
// reader resting on it). A tap selects the page shown.
class CarouselView : public QWidget {
    Q_OBJECT
    // Its pages turn with a sideways drag, which is therefore never the navigation back swipe.
    Q_PROPERTY(bool takesSidewaysDrag READ takesSidewaysDrag)
public:
    explicit CarouselView(QWidget* parent = nullptr);
    ~CarouselView() override;

    // Neither is owned; one that is destroyed is never called again.
    void setDataSource(CarouselDataSource* dataSource) { dataSource_ = dataSource; }
    void setDelegate(CarouselDelegate* delegate) { delegate_ = delegate; }

    void reloadData();
    int numberOfItems() const { return count_; }
    int currentIndex() const { return current_; }
    void scrollToItem(int index);
    // The view shown for an item, if made.
    QWidget* itemView(int index) const { return views_.value(index); }
    // The item a view in sight shows, else -1.
    int indexOfItemView(const QWidget* view) const;
    // What a tap does, for any page: brings it into sight and selects it (a screen reader's
    // press on a page comes here too).
    void tapItem(int index);
    bool takesSidewaysDrag() const { return true; }

    // Seconds between automatic advances; 0 stops them.
    qreal autoScrollInterval() const { return interval_; }
    void setAutoScrollInterval(qreal seconds);
    // Whether the pages turn on their own now: an interval, more than one page, and the carousel
    // in sight.
    bool isAutoScrolling() const;

    // Where the page control sits: an edge (top or bottom) and a side (left, centre or right),
    // its height, and its distance from that edge and side. Its width fits its dots.
    PageControl* pageControl() const { return pageControl_; }
    void setPageControlAlignment(Qt::Alignment alignment);
    void setPageControlHeight(qreal height);
    void setPageControlMargin(qreal margin);
    Qt::Alignment pageControlAlignment() const { return pcAlignment_; }
    qreal pageControlHeight() const { return pcHeight_; }

signals:
    void currentIndexChanged(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Left and Right on a page turn to the page before or after it, which takes the focus.
    void keyPressEvent(QKeyEvent* event) override;

private:
    int wrap(int index) const;
    QWidget* viewAt(int index);
    void layoutPages();
    void placePageControl();
    void restartTimer();
    void advance();

    Weak<CarouselDataSource> dataSource_;
    Weak<CarouselDelegate> delegate_;
    int count_ = 0;
    int current_ = 0;
    QMap<int, QWidget*> views_;
    QList<QWidget*> spare_;
    PageControl* pageControl_;
    Qt::Alignment pcAlignment_ = Qt::AlignBottom | Qt::AlignHCenter;
    qreal pcHeight_ = 37;
    qreal pcMargin_ = 0;
    Timer* timer_;
    qreal interval_ = 0;
    bool tracking_ = false;
    bool dragging_ = false;
    qreal pressX_ = 0;
    qreal dragDx_ = 0;
};

}  // namespace platform
