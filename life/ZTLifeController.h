#pragma once

#include <memory>

#include "core/model/ZTExtensionItem.h"
#include "platform/json/JsonModel.h"
#include "platform/ui/lists/CarouselView.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/screens/ViewController.h"

class ZTCarouselView;
class ZTDefaultExtensionItem;
class ZTExtensionList;
class ZTLifeSlide;

// The Life tab: banner slides above a four-column grid that starts with the two campus WiFi
// entries, followed by the server's links (not in review mode). Slides and links are asked for
// together: both replies are shown and kept in the reply cache, and when either fails both come
// from the cache. Taps open the WiFi pages or the in-app web page and report their events.
class ZTLifeController : public platform::ViewController,
                         public platform::CarouselDataSource,
                         public platform::CarouselDelegate,
                         public platform::CollectionViewDataSource,
                         public platform::CollectionViewDelegate {
    Q_OBJECT
public:
    static inline const QString kCellIdentifier = QStringLiteral("cell");
    static inline const QString kSlideTable = QStringLiteral("T_Life_slider");
    static inline const QString kSlideColumn = QStringLiteral("slider");
    static inline const QString kExtensionTable = QStringLiteral("T_ExtensionList");
    static inline const QString kExtensionColumn = QStringLiteral("extensionList");
    static constexpr int kPanelHeightPt = 224;  // two grid rows on white

    explicit ZTLifeController(QObject* parent = nullptr);

    // The grid's entries in order: the built-in WiFi entries first.
    const platform::ModelList<ZTExtensionItem>& extensionItems() const { return extensionItems_; }
    std::shared_ptr<ZTLifeSlide> slide() const { return slide_; }
    ZTCarouselView* carouselView() const { return carouselView_; }
    platform::CollectionView* liftExtensionView() const { return liftExtensionView_; }

    // The analytics event of a tap on a server entry at grid position r (empty: none).
    static QString extensionEventID(qint64 position);
    // Review mode: the store-review account signed in once on this phone.
    static bool isReviewMode();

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

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

private:
    void setupViews();
    void requestContent();
    void show(const std::shared_ptr<ZTLifeSlide>& slide,
              const platform::ModelList<ZTExtensionItem>& serverItems);
    void showCached();
    void openBuiltIn(const ZTDefaultExtensionItem& entry);
    void openServerEntry(const ZTExtensionItem& entry, int position);

    platform::CollectionView* liftExtensionView_ = nullptr;
    std::shared_ptr<ZTLifeSlide> slide_;
    ZTCarouselView* carouselView_ = nullptr;
    platform::ModelList<ZTExtensionItem> extensionItems_;
};
