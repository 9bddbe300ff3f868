/*
 * Runs the Home tab's list screen. On load it builds the table and its header, then subscribes to
 * three service requests; their replies, or the cached fallbacks, fill the header's slides, the
 * header's link grid and the news rows. News goes first: slides that arrive before the first
 * painted news frame are held in heldSlides_ and shown after that frame or when a timer fires,
 * whichever comes first. A loading wheel follows the header's bottom until news arrives. The table
 * callbacks read newsList_, and taps on rows, links or slides all go through
 * ZTContentTaps::openWebPage with their event IDs.
 */
#include "home/ZTHomeController.h"

#include <QTimer>

#include "core/api/ZTApiHomeService.h"
#include "core/cache/ZTSQLitManager.h"
#include "core/model/ZTExtensionList.h"
#include "core/model/ZTNewsList.h"
#include "core/model/ZTSlide.h"
#include "core/ui/Look.h"
#include "home/ZTContentTaps.h"
#include "home/ZTHomeHeaderView.h"
#include "home/ZTHomeNewsCell.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Log.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/layout/FollowGeometry.h"
#include "platform/ui/screens/TabBarController.h"
#include "platform/ui/screens/Window.h"

namespace {
ZTSQLitManager& cache() {
    return ZTSQLitManager::sharemanager();
}
// The longest slides wait for the news rows' frame.
constexpr int kSlidesWaitMs = 1000;
// The loading wheel's distance below the header.
constexpr int kNewsIndicatorGapPt = look::kWideInsetPt;
}  // namespace

ZTHomeController::ZTHomeController(QObject* parent) : platform::ViewController(parent) {}

void ZTHomeController::loadView() {
    tableView_ = new platform::TableView();
    tableView_->setObjectName(QStringLiteral("homeTableView"));
    setView(tableView_);
}

platform::TableView* ZTHomeController::tableView() {
    // view() is called for its effect of loading the view, which is where tableView_ is set.
    view();
    return tableView_;
}

ZTHomeHeaderView* ZTHomeController::tableHeaderView() {
    // The header is created in setupTableView, which runs from viewDidLoad, so the view is loaded
    // first here as well.
    view();
    return tableHeaderView_;
}

void ZTHomeController::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    // The order matters: the wheel and every reply handler dereference tableHeaderView_ and
    // tableView_, so both must exist before any request starts.
    setupTableView();
    requestContent();
}

void ZTHomeController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    // Back from a news page: its row shows as tapped no longer, as a list screen's rows do.
    if (const auto selected = tableView_->indexPathForSelectedRow())
        tableView_->deselectRow(*selected);
}

void ZTHomeController::viewDidAppear(bool animated) {
    platform::ViewController::viewDidAppear(animated);
    // A web page hides the tab bar.
    if (auto* tabs = tabBarController()) tabs->setTabBarHidden(false, true);
}

void ZTHomeController::setupTableView() {
    tableHeaderView_ = ZTHomeHeaderView::headerView();
    tableHeaderView_->setDelegate(this);
    // The grid starts empty; showExtensions appends the links of a reply onto this list.
    tableHeaderView_->setExtensionItems({});
    tableView_->registerCellClass<ZTHomeNewsCell>(kNewsCellIdentifier);
    tableView_->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    // The header is set once now so the list has it before any reply; each later height step sets
    // it again through the connection below.
    installHeader();
    // The rows follow the header through its height change.
    connect(tableHeaderView_, &ZTHomeHeaderView::heightChanged, this,
            &ZTHomeController::installHeader);
}

void ZTHomeController::installHeader() {
    tableView_->setTableHeaderView(tableHeaderView_);
}

// ---- content ---------------------------------------------------------------------------------
// Each part on its own: a reply (whatever its status) is shown, then stored in the background
// (the student does not wait for the disk); a failure shows the part's cached reply, or nothing
// when none is stored.

void ZTHomeController::requestContent() {
    // The wheel is put up before the requests, so that showNews finds a wheel to remove whether a
    // reply or a fallback calls it.
    showNewsLoading();
    ZTApiHomeService::apiSlideSignal().subscribe(
        this,
        [this](const std::shared_ptr<ZTSlide>& slide) {
            showSlides(slide);
            // A null slide is still shown, which empties the carousel, but it is not stored, so
            // the cached slides survive.
            if (slide) cache().storeLater(*slide, kSlideTable, 0, kSlideColumn);
        },
        [this](const platform::Error& error) {
            platform::log(QStringLiteral("slides: %1").arg(error.debugString()));
            // The fallback reads the same table, row 0 and column that the success path stores to.
            showSlides(
                cache().readDateFromDateBaseWithObject<ZTSlide>(kSlideTable, 0, kSlideColumn));
        });
    ZTApiHomeService::apiWebExtension().subscribe(
        this,
        [this](const std::shared_ptr<ZTExtensionList>& list) {
            showExtensions(list);
            // A reply that did not parse arrives absent: the stored links stay as they were.
            if (list) cache().storeLater(*list, kExtensionTable, 0, kExtensionColumn);
        },
        [this](const platform::Error& error) {
            platform::log(QStringLiteral("web extensions: %1").arg(error.debugString()));
            showExtensions(cache().readDateFromDateBaseWithObject<ZTExtensionList>(
                kExtensionTable, 0, kExtensionColumn));
        });
    ZTApiHomeService::apiNewList().subscribe(
        this,
        [this](const std::shared_ptr<ZTNewsList>& list) {
            // A null list still goes to showNews: it shows zero rows, removes the wheel and counts
            // as the first news.
            showNews(list);
            if (list) cache().storeLater(*list, kNewsTable, 0, kNewsColumn);
        },
        [this](const platform::Error& error) {
            platform::log(QStringLiteral("news: %1").arg(error.debugString()));
            // A failure with nothing cached also ends the wait: showNews gets null, shows no rows
            // and starts the painted-frame step.
            showNews(
                cache().readDateFromDateBaseWithObject<ZTNewsList>(kNewsTable, 0, kNewsColumn));
        });
}

void ZTHomeController::showSlides(const std::shared_ptr<ZTSlide>& slide) {
    // Once the first news frame has been painted nothing is held, and the slides go straight to
    // the carousel.
    if (newsPainted_) {
        tableHeaderView_->updateSlide(slide);
        return;
    }
    // The slides' pictures would be fetched and decoded while the rows are on their way.
    const bool waiting = heldSlides_.has_value();
    // A later arrival replaces the held slides. Only the first hold starts the timer, so the wait
    // runs one second from that first hold and is never restarted.
    heldSlides_ = slide;
    // If the news frame comes first, onNewsPainted empties the hold and this timer finds nothing
    // to show.
    if (!waiting) QTimer::singleShot(kSlidesWaitMs, this, [this] { showHeldSlides(); });
}

void ZTHomeController::showHeldSlides() {
    if (!heldSlides_) return;
    // std::exchange empties the hold before showing it, so between the timer and onNewsPainted it
    // is shown once at most; the held pointer itself may be null.
    tableHeaderView_->updateSlide(*std::exchange(heldSlides_, std::nullopt));
}

void ZTHomeController::showExtensions(const std::shared_ptr<ZTExtensionList>& list) {
    // A null list adds nothing, yet the height animation below still runs.
    if (list) tableHeaderView_->extensionItems().append(list->items);
    tableHeaderView_->reloadExtensionData();
    // This sets the header at its current height; the animation's later steps reach the table
    // through heightChanged.
    installHeader();
}

// A first start with nothing stored on a slow service may wait minutes for the news: the list
// says that they are coming rather than showing a heading over nothing.
void ZTHomeController::showNewsLoading() {
    newsIndicator_ = new platform::ActivityIndicatorView(tableView_);
    newsIndicator_->setObjectName(QStringLiteral("newsIndicator"));
    newsIndicator_->setColor(look::hintTextColor());
    newsIndicator_->setAccessibleName(QStringLiteral("正在加载"));
    newsIndicator_->resize(newsIndicator_->sizeHint());
    // followGeometry re-runs the lambda when the table, its content view or the header changes
    // geometry. With a table 320 wide and a wheel 20 wide, x = (320 - 20) / 2 = 150, and y is the
    // header's bottom mapped into the table plus the gap.
    platform::followGeometry(
        {tableView_, tableView_->contentView(), tableHeaderView_}, newsIndicator_, [this] {
            const QPoint below =
                tableHeaderView_->mapTo(tableView_, QPoint(0, tableHeaderView_->height()));
            newsIndicator_->move((tableView_->width() - newsIndicator_->width()) / 2,
                                 below.y() + kNewsIndicatorGapPt);
        });
    newsIndicator_->startAnimating();
}

void ZTHomeController::showNews(const std::shared_ptr<ZTNewsList>& list) {
    newsList_ = list;
    tableView_->reloadData();
    // Deletes the wheel and nulls the pointer in one step; deleting null does nothing, so later
    // calls are harmless.
    delete std::exchange(newsIndicator_, nullptr);
    // std::exchange returns the old flag, so only the first call goes on to wait for the painted
    // frame; later calls just reload the rows.
    if (std::exchange(newsShown_, true)) return;
    // With a key window, the news counts as painted only after that window's next frame; without
    // one, it counts at once.
    if (auto* window = platform::Window::keyWindow())
        window->afterNextFrame(this, [this] { onNewsPainted(); });
    else
        onNewsPainted();
}

void ZTHomeController::onNewsPainted() {
    // The flag is set before the held slides are released, so slide replies from now on skip the
    // hold.
    newsPainted_ = true;
    showHeldSlides();
    // The flag is already set, so this signal is emitted once only.
    emit firstNewsFramePainted();
}

// ---- list ------------------------------------------------------------------------------------

int ZTHomeController::numberOfRows(platform::TableView*, int) {
    // No list gives zero rows; cellForRow relies on this, since it reads newsList_ without a
    // check.
    return newsList_ ? int(newsList_->items.size()) : 0;
}

platform::TableViewCell* ZTHomeController::cellForRow(platform::TableView* tableView,
                                                      const platform::IndexPath& indexPath) {
    auto* cell = static_cast<ZTHomeNewsCell*>(
        tableView->dequeueReusableCell(kNewsCellIdentifier, indexPath));
    // Cells are reused across rows, so each one is reset before it is bound to this row's news.
    cell->reset();
    cell->bindModel(*newsList_->items.at(indexPath.row));
    return cell;
}

qreal ZTHomeController::heightForRow(platform::TableView*, const platform::IndexPath&) {
    return ZTHomeNewsCell::height();
}

// ---- taps ------------------------------------------------------------------------------------

QString ZTHomeController::newsEventID(qint64 row) {
    // Rows 0 to 2 give "news_0" to "news_2"; row 3 or later gives an empty ID, and openWebPage
    // then reports nothing.
    return row >= 0 && row <= 2 ? QStringLiteral("news_%1").arg(row) : QString();
}

QString ZTHomeController::extensionEventID(qint64 index) {
    // Index 0 gives "Express_ID", 1 "Shop_ID" and 2 "ClassSchedule_ID"; any other index, 5 or -1
    // alike, gives "BBS_ID".
    switch (index) {
        case 0:
            return QStringLiteral("Express_ID");
        case 1:
            return QStringLiteral("Shop_ID");
        case 2:
            return QStringLiteral("ClassSchedule_ID");
        default:
            return QStringLiteral("BBS_ID");
    }
}

void ZTHomeController::didSelectRow(platform::TableView*, const platform::IndexPath& indexPath) {
    // Ignores a tap that comes while there is no list or that points past its end.
    if (!newsList_ || indexPath.row >= newsList_->items.size()) return;
    const auto& news = newsList_->items.at(indexPath.row);
    // News and links pass -1 as the web page's index; only slide taps pass a real position.
    ZTContentTaps::openWebPage(this, news->url, -1, news->title, newsEventID(indexPath.row));
}

void ZTHomeController::homeHeaderViewItemClick(const std::shared_ptr<ZTExtensionItem>& item,
                                               qint64 index) {
    platform::log(item->name);
    ZTContentTaps::openWebPage(this, item->url, -1, item->name, extensionEventID(index));
}

void ZTHomeController::homeHeaderViewSlideItemClick(const std::shared_ptr<ZTSlideItem>& item,
                                                    qint64 index) {
    // A slide opens with an empty page name and its carousel index.
    ZTContentTaps::openWebPage(this, item->url, index, QString(),
                               ZTContentTaps::slideEventID(index));
}
