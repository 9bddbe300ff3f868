/*
 * Runs the Life tab: a carousel of slides above a grid whose built-in entries show at once, with
 * the server's entries appended when content arrives. requestContent asks for slides and links
 * together. Each reply that is present is stored and shown; on a failure the screen shows whatever
 * the cache holds, and both paths end in show, which reloads both views. The controller feeds both
 * views: the carousel reads slide_, the grid reads extensionItems_. A grid tap opens a native
 * screen for a built-in entry or the in-app web page for a server entry, each with an analytics
 * event.
 */
#include "life/ZTLifeController.h"

#include <QGridLayout>
#include <tuple>

#include "account/ZTLoginAction.h"
#include "core/Constant.h"
#include "core/api/ZTApiLifeService.h"
#include "core/cache/ZTSQLitManager.h"
#include "core/model/ZTDefaultExtensionItem.h"
#include "core/model/ZTExtensionList.h"
#include "core/model/ZTLifeExtensionList.h"
#include "core/model/ZTLifeSlide.h"
#include "core/ui/NSStringExtension.h"
#include "core/ui/ZTCarouselView.h"
#include "core/ui/ZTHub.h"
#include "home/ZTContentTaps.h"
#include "life/ZTLifeCell.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/reactive/Zip.h"
#include "platform/services/Analytics.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/WebImage.h"
#include "platform/ui/layout/Column.h"
#include "platform/ui/layout/ViewAdditions.h"
#include "platform/ui/screens/NavigationController.h"
#include "platform/ui/screens/ScreenFactory.h"
#include "platform/ui/screens/TabBarController.h"

namespace {
// The Life icons are asked for at the carousel's height.
constexpr double kIconURLHeight = ZTCarouselView::kHeightPt;

ZTSQLitManager& cache() {
    return ZTSQLitManager::sharemanager();
}

// The server's Life entries as grid entries: the same three fields.
platform::ModelList<ZTExtensionItem> gridEntries(
    const platform::ModelList<ZTLifeExtensionItem>& items) {
    // Copies only the image path, name and URL, keeping the order; an empty list gives an empty
    // list.
    platform::ModelList<ZTExtensionItem> out;
    for (const auto& item : items) {
        auto entry = std::make_shared<ZTExtensionItem>();
        entry->imagePath = item->imagePath;
        entry->name = item->name;
        entry->url = item->url;
        out.append(entry);
    }
    return out;
}
}  // namespace

ZTLifeController::ZTLifeController(QObject* parent) : platform::ViewController(parent) {}

// True when the review key is present in user defaults, whatever value it holds.
bool ZTLifeController::isReviewMode() {
    return platform::UserDefaults::standard().contains(ZTLoginAction::kReviewKey);
}

void ZTLifeController::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    platform::setBackgroundColor(view(), Constant::grayColor());
    // setupViews must run first: show, which every reply path reaches, reloads the grid and the
    // carousel that setupViews creates.
    setupViews();
    requestContent();
}

void ZTLifeController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    // A web page hides the navigation bar and the tab bar.
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(false, false);
}

void ZTLifeController::viewDidAppear(bool animated) {
    platform::ViewController::viewDidAppear(animated);
    if (auto* tabs = tabBarController()) tabs->setTabBarHidden(false, true);
}

void ZTLifeController::setupViews() {
    // The grid always begins with the built-in entries; server entries are appended after them
    // later.
    extensionItems_.clear();
    for (const auto& entry : Constant::defaultExtensionItems()) extensionItems_.append(entry);

    carouselView_ = ZTCarouselView::defaultConfigCarouselView();
    carouselView_->setObjectName(QStringLiteral("carouselView"));
    carouselView_->setDataSource(this);
    carouselView_->setDelegate(this);

    // The white panel lies under the grid's first two rows; later rows sit on the grey (one
    // cell of a grid layout holds both, the panel at the top).
    auto* area = new QWidget(view());
    auto* panel = new QWidget(area);
    panel->setObjectName(QStringLiteral("panel"));
    // 224 is two rows of the 112-point grid cells.
    panel->setFixedHeight(kPanelHeightPt);
    platform::setBackgroundColor(panel, Qt::white);
    liftExtensionView_ = new platform::CollectionView(area);
    liftExtensionView_->setObjectName(QStringLiteral("liftExtensionView"));
    // Transparent so the white panel underneath shows through on the first two rows.
    liftExtensionView_->setBackgroundColor(Qt::transparent);
    liftExtensionView_->setFlowLayout(ZTLifeCell::gridLayout());
    liftExtensionView_->registerCellClass<ZTLifeCell>(kCellIdentifier);
    liftExtensionView_->setDataSource(this);
    liftExtensionView_->setDelegate(this);
    auto* stack = new QGridLayout(area);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(panel, 0, 0, Qt::AlignTop);
    stack->addWidget(liftExtensionView_, 0, 0);

    // The carousel gets a fixed block of its own height at the top, and the stacked panel and grid
    // take the rest.
    platform::Column(view()).block(carouselView_, ZTCarouselView::kHeightPt).fill(area);
    // Shows the built-in entries right away, before any reply.
    liftExtensionView_->reloadData();
}

// ---- content ---------------------------------------------------------------------------------

void ZTLifeController::requestContent() {
    using Pair = std::tuple<std::shared_ptr<ZTLifeSlide>, std::shared_ptr<ZTLifeExtensionList>>;
    // zip pairs the slide reply with the links reply, so show runs once with both. An error from
    // either one goes to the second handler instead.
    platform::zip(ZTApiLifeService::apiSlideSignal(), ZTApiLifeService::apiWebExtension())
        .subscribe(
            this,
            [this](const Pair& pair) {
                const auto& [slide, list] = pair;
                // Nobody waits for the rows: they are written on the cache's own thread.
                if (slide) cache().storeLater(*slide, kSlideTable, 0, kSlideColumn);
                // A list that did not parse arrives absent: the stored one stays.
                if (list) cache().storeLater(*list, kExtensionTable, 0, kExtensionColumn);
                // A missing slide makes the carousel report zero items; a missing list adds no
                // server entries.
                show(slide,
                     list ? gridEntries(list->items) : platform::ModelList<ZTExtensionItem>());
            },
            [this](const platform::Error& error) {
                platform::log(QStringLiteral("life content: %1").arg(error.debugString()));
                // On failure, both the slides and the links come from the rows stored by an
                // earlier success.
                showCached();
            });
}

void ZTLifeController::showCached() {
    const auto slide =
        cache().readDateFromDateBaseWithObject<ZTLifeSlide>(kSlideTable, 0, kSlideColumn);
    // Stored from the Life reply, read back in the Home list's shape (the same JSON).
    const auto list = cache().readDateFromDateBaseWithObject<ZTExtensionList>(kExtensionTable, 0,
                                                                              kExtensionColumn);
    // A table with no stored row gives a null result, which shows as no slides or no server
    // entries.
    show(slide, list ? list->items : platform::ModelList<ZTExtensionItem>());
}

void ZTLifeController::show(const std::shared_ptr<ZTLifeSlide>& slide,
                            const platform::ModelList<ZTExtensionItem>& serverItems) {
    slide_ = slide;
    // Appends after the entries already in the grid. In review mode the grid keeps only the
    // built-in entries.
    if (!isReviewMode()) extensionItems_.append(serverItems);
    liftExtensionView_->reloadData();
    carouselView_->reloadData();
}

// ---- carousel --------------------------------------------------------------------------------

int ZTLifeController::numberOfItems(platform::CarouselView*) {
    // With no slide, the carousel has no items.
    return slide_ ? int(slide_->items.size()) : 0;
}

QWidget* ZTLifeController::viewForItem(platform::CarouselView*, int index, QWidget* reusing) {
    return ZTContentTaps::slideView(reusing, slide_->items.at(index)->imagePath);
}

void ZTLifeController::didSelectItem(platform::CarouselView*, int index) {
    // A tap with no slide, or with an index outside the slides, does nothing.
    if (!slide_ || index < 0 || index >= slide_->items.size()) return;
    // The slide's position is passed as the index, so the web page reports its view by banner
    // position; the page name stays empty.
    ZTContentTaps::openWebPage(this, slide_->items.at(index)->url, index, QString(),
                               ZTContentTaps::slideEventID(index));
}

// ---- grid ------------------------------------------------------------------------------------

int ZTLifeController::numberOfItems(platform::CollectionView*, int) {
    return int(extensionItems_.size());
}

platform::CollectionViewCell* ZTLifeController::cellForItem(platform::CollectionView* grid,
                                                            const platform::IndexPath& indexPath) {
    // The cast holds because kCellIdentifier is registered with ZTLifeCell in setupViews.
    auto* cell = static_cast<ZTLifeCell*>(grid->dequeueReusableCell(kCellIdentifier, indexPath));
    // The cell paints itself white when constructed; here it is made transparent, so rows past the
    // panel sit on the view's grey.
    platform::setBackgroundColor(cell, Qt::transparent);
    const auto& entry = extensionItems_.at(indexPath.item());
    // Built-in entries are found by their dynamic type and carry their own icon image. Server
    // entries load their icon by URL, asking for a size fitted to the carousel's height.
    if (const auto builtIn = std::dynamic_pointer_cast<ZTDefaultExtensionItem>(entry)) {
        cell->lifeIconImage()->setImage(builtIn->icon);
    } else {
        platform::setImageWithURL(
            cell->lifeIconImage(),
            NSStringExtension::imageSizeFitUrlWithHeight(entry->imagePath, kIconURLHeight));
    }
    cell->lifeLable()->setText(entry->name);
    return cell;
}

QSizeF ZTLifeController::sizeForItem(platform::CollectionView*, const platform::IndexPath&) {
    return ZTLifeCell::size();
}

void ZTLifeController::didSelectItem(platform::CollectionView*,
                                     const platform::IndexPath& indexPath) {
    const int r = indexPath.item();
    // A position outside the current entries does nothing.
    if (r < 0 || r >= extensionItems_.size()) return;
    const auto& entry = extensionItems_.at(r);
    if (const auto builtIn = std::dynamic_pointer_cast<ZTDefaultExtensionItem>(entry))
        openBuiltIn(*builtIn);
    else
        openServerEntry(*entry, r);
}

// The position counts the whole grid, built-in entries included. Only 2, 3 and 4 have events; any
// other position, such as 5, gets an empty ID.
QString ZTLifeController::extensionEventID(qint64 position) {
    switch (position) {
        case 2:
            return QStringLiteral("The_flea_market_ID");
        case 3:
            return QStringLiteral("The_Lost_ID");
        case 4:
            return QStringLiteral("Unicom_Recharge_ID");
        default:
            return QString();
    }
}

void ZTLifeController::openBuiltIn(const ZTDefaultExtensionItem& entry) {
    // An entry naming no screen, or one this build does not have, opens nothing.
    platform::ViewController* screen =
        entry.referenceClassName.isEmpty()
            ? nullptr
            : platform::ScreenFactory::create(entry.referenceClassName);
    // A missing class name, or one the factory cannot create, shows a toast with the entry's name
    // and pushes nothing.
    if (!screen) {
        ZTHub::toast(QStringLiteral("%1没有关联的界面").arg(entry.name));
        return;
    }
    screen->setTitle(entry.name);
    // Only an entry named exactly "联通WIFI" logs the Unicom event; every other built-in entry logs
    // the school WiFi event.
    platform::Analytics::shared().event(entry.name == QStringLiteral("联通WIFI")
                                            ? QStringLiteral("Unicom_wifi_ID")
                                            : QStringLiteral("School_wifi_ID"));
    push(screen, true);
}

void ZTLifeController::openServerEntry(const ZTExtensionItem& entry, int position) {
    // An index of -1 makes the web page report its view under the entry's name.
    ZTContentTaps::openWebPage(this, entry.url, -1, entry.name, extensionEventID(position));
}
