#pragma once

#include "platform/foundation/Weak.h"

#include <QWidget>
#include <memory>

#include "core/model/ZTExtensionItem.h"
#include "core/ui/ZTCarouselView.h"
#include "platform/json/JsonModel.h"
#include "platform/ui/lists/CarouselView.h"
#include "platform/ui/lists/CollectionView.h"

class ZTCarouselView;
#include "home/ZTHomeHeaderViewDelegate.h"
class ZTSlide;
namespace platform {
class Label;
}

// The Home list's header: the banner carousel, the four-column link grid and the heading
// "校园新闻" over a grey background. Its height follows the number of links (one 112-point row
// per four), changed over 0.5 s; the grid shows new links once the height has arrived.
class ZTHomeHeaderView : public QWidget,
                         public platform::CarouselDataSource,
                         public platform::CarouselDelegate,
                         public platform::CollectionViewDataSource,
                         public platform::CollectionViewDelegate {
    Q_OBJECT
public:
    static inline const QString kItemCellIdentifier = QStringLiteral("REUSE_EXTENSTION_ITEM_ID");
    static constexpr qreal kCarouselHeight = ZTCarouselView::kHeightPt;
    static constexpr qreal kItemHeight = 112;
    static constexpr qreal kHeadingHeight = 42;
    static constexpr int kResizeMs = 500;

    // A new header as wide as the screen and one grid row high (299).
    static ZTHomeHeaderView* headerView();
    explicit ZTHomeHeaderView(const QRect& frame, QWidget* parent = nullptr);

    // The header's height for n links: 187 plus 112 for every started row of four.
    static int heightForItemCount(int n);

    void setDelegate(ZTHomeHeaderViewDelegate* delegate) { delegate_ = delegate; }
    platform::ModelList<ZTExtensionItem>& extensionItems() { return extensionItems_; }
    void setExtensionItems(const platform::ModelList<ZTExtensionItem>& items) {
        extensionItems_ = items;
    }
    std::shared_ptr<ZTSlide> slide() const { return slide_; }

    ZTCarouselView* carouselView() const { return carouselView_; }
    platform::CollectionView* extensionItemView() const { return extensionItemView_; }
    platform::Label* sectionTitleLabel() const { return sectionTitleLabel_; }
    QWidget* seperator() const { return seperator_; }

    // Shows these slides (none when absent).
    void updateSlide(const std::shared_ptr<ZTSlide>& slide);
    // Animates the height to the links' height, then shows the links.
    void reloadExtensionData();

    // The carousel.
    int numberOfItems(platform::CarouselView* carousel) override;
    QWidget* viewForItem(platform::CarouselView* carousel, int index, QWidget* reusing) override;
    void didSelectItem(platform::CarouselView* carousel, int index) override;
    // The grid.
    int numberOfItems(platform::CollectionView* grid, int section) override;
    platform::CollectionViewCell* cellForItem(platform::CollectionView* grid,
                                              const platform::IndexPath& indexPath) override;
    QSizeF sizeForItem(platform::CollectionView* grid,
                       const platform::IndexPath& indexPath) override;
    void didSelectItem(platform::CollectionView* grid,
                       const platform::IndexPath& indexPath) override;

signals:
    // Each step of a height change, so the list can follow.
    void heightChanged(int height);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    platform::Weak<ZTHomeHeaderViewDelegate> delegate_;
    platform::ModelList<ZTExtensionItem> extensionItems_;
    ZTCarouselView* carouselView_;
    platform::CollectionView* extensionItemView_;
    std::shared_ptr<ZTSlide> slide_;
    QWidget* sectionTitle_;  // the heading's white band
    platform::Label* sectionTitleLabel_;
    QWidget* seperator_;
};
