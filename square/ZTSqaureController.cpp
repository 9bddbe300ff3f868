#include "square/ZTSqaureController.h"

#include "core/Constant.h"
#include "core/ZTLikeLine.h"
#include "core/ZTScopes.h"
#include "core/api/ZTApiSquareService.h"
#include "core/api/ZTResponseSignal.h"
#include "core/cache/ZTSQLitManager.h"
#include "core/cache/ZTSQLiteTool.h"
#include "core/model/ZTTopicItem.h"
#include "core/model/ZTTopicList.h"
#include "core/ui/ZTErrorViewController.h"
#include "core/ui/ZTHub.h"
#include "platform/foundation/Log.h"
#include "platform/image/ImageCache.h"
#include "platform/ui/lists/LoadMoreFooter.h"
#include "platform/ui/screens/Application.h"
#include "platform/ui/screens/NavigationController.h"
#include "platform/ui/screens/TabBarController.h"
#include "square/ZTSquareNewInfosController.h"
#include "square/ZTSquareRefreshHeader.h"
#include "square/ZTTopicItemCell.h"
#include "square/ZTTopicItemView.h"

ZTSqaureController::ZTSqaureController(QObject* parent) : platform::ViewController(parent) {
    connect(&platform::Application::shared(), &platform::Application::didReceiveMemoryWarning, this,
            &ZTSqaureController::didReceiveMemoryWarning);
}

ZTSqaureController::~ZTSqaureController() {
    loadMore_.dispose();
}

void ZTSqaureController::loadView() {
    tableView_ = new platform::TableView();
    tableView_->setObjectName(QStringLiteral("squareTableView"));
    setView(tableView_);
}

platform::TableView* ZTSqaureController::tableView() {
    view();
    return tableView_;
}

ZTSquareRefreshHeader* ZTSqaureController::refreshHeader() {
    view();
    return refreshHeader_;
}

platform::LoadMoreFooter* ZTSqaureController::loadMoreFooter() {
    view();
    return loadMoreFooter_;
}

void ZTSqaureController::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    currentPageIndex_ = 1;
    setupTableView();
    setupCameraButton();
    refreshHeader_->beginRefreshing();
    tableView_->setBackgroundColor(Constant::grayColor());
}

void ZTSqaureController::viewDidAppear(bool animated) {
    platform::ViewController::viewDidAppear(animated);
    if (auto* tabs = tabBarController()) tabs->setTabBarHidden(false, true);
}

void ZTSqaureController::didReceiveMemoryWarning() {
    platform::ImageCache::shared().clearMemory();
}

void ZTSqaureController::setupTableView() {
    tableView_->setBackgroundColor(Constant::grayColor());
    tableView_->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    tableView_->registerCellClass<ZTTopicItemCell>(kTopicCellIdentifier);
    // Rows are measured as they come near the view, each once: a page appended measures none of
    // the rows before it, and a row reloaded only itself.
    tableView_->setEstimatedRowHeight(ZTTopicItemView::headerHeight() +
                                      ZTTopicItemView::flooterHeight());
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    // Both controls belong to the table, which the screen owns: their actions cannot outlive it.
    refreshHeader_ =
        platform::RefreshHeader::create<ZTSquareRefreshHeader>([this] { fetchRemoteData(); });
    tableView_->setRefreshHeader(refreshHeader_);
    loadMoreFooter_ = new platform::LoadMoreFooter([this] { loadMoreData(); });
    tableView_->setLoadMoreFooter(loadMoreFooter_);
}

// ---- refresh ---------------------------------------------------------------------------------

void ZTSqaureController::dropLoadMore() {
    loadMore_.dispose();
    loadMoreFooter_->endRefreshing();
    loadMoreFooter_->resetNoMoreData();
}

void ZTSqaureController::fetchRemoteData() {
    // A load-more still under way belongs to the list being replaced.
    dropLoadMore();
    const auto page = ZTApiSquareService::apifetchTopicListSignal(1);
    storeWhileTheSessionLasts(page, false);
    page.subscribe(
        this, [this](const std::shared_ptr<ZTTopicList>& page) { refreshReplied(page); },
        [this](const platform::Error& error) { refreshFailed(error); });
}

// The pages the feed shows are also the offline feed's, but only the session's that asked for
// them: a page that comes after a sign-out (or a changed password) holds that student's likes and
// comments, and the next one's offline feed must not show them. The store is bound to the session
// and ends with the screen as well, as what the screen drops (a load-more of a replaced list).
platform::Disposable ZTSqaureController::storeWhileTheSessionLasts(
    const platform::Signal<std::shared_ptr<ZTTopicList>>& pages, bool onlyWithTopics) {
    platform::Disposable store = pages.subscribe(
        ZTScopes::session(), [onlyWithTopics](const std::shared_ptr<ZTTopicList>& page) {
            if (!page || ZTResponseSignal::check(page.get()) ||
                !ZTSQLiteTool::shareTool().netFlag())
                return;
            if (onlyWithTopics && (!page->topicItems || page->topicItems->isEmpty())) return;
            // Under the number the page carries, not the one that was asked for. Nobody waits
            // for the row: it is written on the cache's own thread (a read asked later waits for
            // it), not on the main thread.
            ZTSQLitManager::sharemanager().storeLater(*page, ZTSQLitManager::kTopicListTable,
                                                      quint64(page->pageIndex), kTopicListColumn);
        });
    store.disposeWith(this);
    return store;
}

void ZTSqaureController::refreshReplied(const std::shared_ptr<ZTTopicList>& page) {
    refreshHeader_->endRefreshing();
    // No page at all: offline with nothing cached. That is no failure: the list empties.
    if (page) {
        if (const auto error = ZTResponseSignal::check(page.get())) {
            platform::log(QStringLiteral("some error .. %1").arg(error->debugString()));
            ZTHub::toast(kRefreshFailedText);
            return;
        }
    }
    // So does one the footer started while this page was on its way: it asked for the page after
    // the old list's end.
    dropLoadMore();
    const bool online = ZTSQLiteTool::shareTool().netFlag();
    if (page)
        topicItems_ = page->topicItems.value_or(platform::ModelList<ZTTopicItem>());
    else
        topicItems_.clear();
    showLikesOnTheirWay(topicItems_);
    tableView_->reloadData();
    currentPageIndex_ = 1;
    if (online && page) {
        newInfoNumber_ = page->newInfoNumber;
        if (newInfoNumber_ != 0) setupNewInfoNumberHeaderView();
    }
}

void ZTSqaureController::refreshFailed(const platform::Error& error) {
    platform::log(QStringLiteral("some error .. %1").arg(error.debugString()));
    refreshHeader_->endRefreshing();
    // The server's own text is not shown here.
    ZTHub::toast(kRefreshFailedText);
}

// ---- load more ------------------------------------------------------------------------------

void ZTSqaureController::loadMoreData() {
    const qint64 asked = currentPageIndex_ + 1;
    loadMore_.dispose();
    const auto page = ZTApiSquareService::apifetchTopicListSignal(quint64(asked));
    loadMore_ = platform::CompositeDisposable();
    loadMore_.add(storeWhileTheSessionLasts(page, true));
    loadMore_.add(page.subscribe(
        this,
        [this, asked](const std::shared_ptr<ZTTopicList>& page) { loadMoreReplied(asked, page); },
        // A failure only stops the footer; the same page is asked for next time.
        [this](const platform::Error&) { loadMoreFooter_->endRefreshing(); }));
}

void ZTSqaureController::loadMoreReplied(qint64 asked, const std::shared_ptr<ZTTopicList>& page) {
    loadMoreFooter_->endRefreshing();
    if (page && ZTResponseSignal::check(page.get())) return;
    if (!page || !page->topicItems || page->topicItems->isEmpty()) {
        loadMoreFooter_->endRefreshingWithNoMoreData();
        return;
    }
    showLikesOnTheirWay(*page->topicItems);
    const int first = int(topicItems_.size());
    topicItems_.append(*page->topicItems);
    currentPageIndex_ = asked;
    // Only the new rows are added (and measured when they come near); the rows before keep
    // their heights.
    QList<platform::IndexPath> added;
    for (int row = first; row < int(topicItems_.size()); ++row)
        added.append(platform::IndexPath::forRow(row));
    tableView_->insertRows(added);
}

// ---- new-message header ---------------------------------------------------------------------

void ZTSqaureController::setupNewInfoNumberHeaderView() {
    auto* header = ZTSquareNewInfosCell::fromInterfaceFile();
    header->setDelegate(this);
    header->bind(newInfoNumber_);
    header->resize(int(Constant::screenWidth()), int(ZTSquareNewInfosCell::height()));
    tableView_->setTableHeaderView(header);
}

void ZTSqaureController::removeNewInfoNumberHeaderView() {
    auto* empty = new QWidget();
    empty->resize(0, 0);
    tableView_->setTableHeaderView(empty);
}

void ZTSqaureController::squareNewInfosCellClick(ZTSquareNewInfosCell*) {
    newInfoNumber_ = 0;
    removeNewInfoNumberHeaderView();
    push(new ZTSquareNewInfosController(), true);
}

// ---- rows -----------------------------------------------------------------------------------

int ZTSqaureController::numberOfRows(platform::TableView*, int) {
    return int(topicItems_.size());
}

platform::TableViewCell* ZTSqaureController::cellForRow(platform::TableView* tableView,
                                                        const platform::IndexPath& indexPath) {
    auto* cell = static_cast<ZTTopicItemCell*>(
        tableView->dequeueReusableCell(kTopicCellIdentifier, indexPath));
    cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
    ZTTopicItemView* card = cell->topicItemView();
    card->setLikeClickBlock([this](ZTTopicItemView* view, const std::shared_ptr<ZTTopicItem>& topic,
                                   platform::Button*) { likeTopic(view, topic); });
    // The comment button opens the detail of the row's topic, without testing the network.
    const int row = indexPath.row;
    card->setCommentClickBlock([this, row](ZTTopicItemView*, const std::shared_ptr<ZTTopicItem>&,
                                           platform::Button*) { openDetail(row); });
    cell->bindModel(topicItems_.value(indexPath.row));
    card->setDelegate(this);
    return cell;
}

namespace {
// A card's row: the header, the text, the photos and the footer.
qreal rowHeight(const ZTTopicItem& topic, float textHeight) {
    return ZTTopicItemView::headerHeight() + double(textHeight) + double(topic.imageHeight()) +
           ZTTopicItemView::flooterHeight();
}
}  // namespace

qreal ZTSqaureController::heightForRow(platform::TableView*, const platform::IndexPath& indexPath) {
    const auto topic = topicItems_.value(indexPath.row);
    return topic ? rowHeight(*topic, topic->contentHeight()) : 0;
}

// A row out of sight: its text's height guessed from its length, the rest as measured.
qreal ZTSqaureController::estimatedHeightForRow(platform::TableView*,
                                                const platform::IndexPath& indexPath) {
    const auto topic = topicItems_.value(indexPath.row);
    return topic ? rowHeight(*topic, topic->estimatedContentHeight()) : 0;
}

void ZTSqaureController::didSelectRow(platform::TableView*, const platform::IndexPath& indexPath) {
    if (!ZTSQLiteTool::shareTool().netFlag()) {
        push(new ZTErrorViewController(), true);
        return;
    }
    openDetail(indexPath.row);
}

void ZTSqaureController::openDetail(int row) {
    const auto topic = topicItems_.value(row);
    if (!topic) return;
    auto* detail = new ZTSquareDetailController(topic->iD);
    detail->setDelegate(this);
    detail->setTopicIndex(row);
    push(detail, true);
}

void ZTSqaureController::squareDetailDissmiss(const std::shared_ptr<ZTTopicItem>& topic,
                                              qint64 topicIndex) {
    if (!topic) return;
    auto holds = [&](qint64 row) {
        return row >= 0 && row < topicItems_.size() && topicItems_[row] &&
               topicItems_[row]->iD == topic->iD;
    };
    qint64 row = topicIndex;
    if (!holds(row)) {
        row = -1;
        for (qint64 i = 0; i < topicItems_.size() && row < 0; ++i)
            if (holds(i)) row = i;
    }
    if (row < 0) return;
    topicItems_[row] = topic;
    tableView_->reloadRowsFrom(platform::IndexPath::forRow(int(row)));
}

void ZTSqaureController::likeTopic(ZTTopicItemView* view,
                                   const std::shared_ptr<ZTTopicItem>& topic) {
    if (!topic) return;
    const bool liked = !topic->isLike;
    // Sent and forgotten: the local change stays whatever the server answers.
    ZTApiSquareService::apiTopicLikeWithTopicId(
        topic->iD, topic->topicAccountItem ? topic->topicAccountItem->iD : QString(), liked);
    view->setLiked(liked);
}

void ZTSqaureController::showLikesOnTheirWay(const platform::ModelList<ZTTopicItem>& topics) {
    for (const auto& topic : topics) {
        if (!topic) continue;
        if (const auto asked = ZTLikeLine::ofSession().onItsWay(topic->iD)) topic->setLiked(*asked);
    }
}
