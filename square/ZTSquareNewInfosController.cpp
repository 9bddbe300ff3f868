/*
 * Runs the new-messages screen. It builds a table as its view, registers the row classes, and asks
 * the server once for the messages, reloading when the reply comes. The controller is the table's
 * data source, delegate and empty-data source. Every row callback reads the one stored reply;
 * until it arrives the table has zero rows and shows the loading title. A row's height comes from
 * its item alone, so no cell is needed to measure it.
 */
#include "square/ZTSquareNewInfosController.h"

#include "core/api/ZTApiSquareService.h"
#include "core/api/ZTResponseSignal.h"
#include "core/model/ZTSquareNewInfo.h"
#include "platform/foundation/Log.h"
#include "platform/ui/screens/NavigationController.h"
#include "platform/ui/screens/TabBarController.h"
#include "square/ZTSquareDetailController.h"
#include "square/ZTSquareNewInfoBaseCell.h"
#include "square/ZTSquareNewInfoCellFactory.h"

ZTSquareNewInfosController::ZTSquareNewInfosController(QObject* parent)
    : platform::ViewController(parent) {}

void ZTSquareNewInfosController::loadView() {
    tableView_ = new platform::TableView();
    tableView_->setObjectName(QStringLiteral("newInfosTableView"));
    setView(tableView_);
}

platform::TableView* ZTSquareNewInfosController::tableView() {
    // view() is called first so that loadView has run and tableView_ is set before it is returned.
    view();
    return tableView_;
}

void ZTSquareNewInfosController::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    setTitle(QStringLiteral("动态消息"));
    tableView_->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    tableView_->setEmptyDataSetSource(this);
    // Registered before the data source is set, so the first reload can already dequeue every
    // identifier.
    ZTSquareNewInfoCellFactory::registerSquareNewInfoTableCellClass(tableView_);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    // The first load: no rows yet, so the placeholder shows until a reply brings some.
    tableView_->reloadData();
    // Once per screen; a failure only goes to the log and the list stays empty.
    ZTApiSquareService::apifetchTopicNewInfos()
        .flattenMap([](const std::shared_ptr<ZTSquareNewInfo>& reply) {
            return ZTResponseSignal::responseModelSignal(reply);
        })
        .subscribe(
            this,
            [this](const std::shared_ptr<ZTSquareNewInfo>& reply) {
                // A later reply replaces the whole list; it is not added to the old one.
                sqaureNewInfo_ = reply;
                tableView_->reloadData();
            },
            [](const platform::Error& error) { platform::log(error.debugString()); });
}

void ZTSquareNewInfosController::viewDidAppear(bool animated) {
    platform::ViewController::viewDidAppear(animated);
    // Done on each appearance, not only the first, so the bar is hidden again when the screen
    // comes back into view.
    if (auto* tabs = tabBarController()) tabs->setTabBarHidden(true, false);
}

int ZTSquareNewInfosController::numberOfRows(platform::TableView*, int) {
    // Zero rows until a reply is stored, so the empty-data title shows in the meantime.
    return sqaureNewInfo_ ? int(sqaureNewInfo_->items.size()) : 0;
}

platform::TableViewCell* ZTSquareNewInfosController::cellForRow(
    platform::TableView* tableView, const platform::IndexPath& indexPath) {
    // value() gives a null pointer for a row out of range, and the next call treats that as kind
    // 0.
    const auto item = sqaureNewInfo_->items.value(indexPath.row);
    auto* cell = ZTSquareNewInfoCellFactory::dequeueSquareNewInfoCellWithTableView(
        tableView, item ? item->type : 0, indexPath);
    cell->bindModel(item);
    return cell;
}

qreal ZTSquareNewInfosController::heightForRow(platform::TableView*,
                                               const platform::IndexPath& indexPath) {
    const auto item = sqaureNewInfo_ ? sqaureNewInfo_->items.value(indexPath.row) : nullptr;
    // A missing item gets a zero-high row.
    return item ? ZTSquareNewInfoBaseCell::heightForItem(*item) : 0;
}

void ZTSquareNewInfosController::didSelectRow(platform::TableView*,
                                              const platform::IndexPath& indexPath) {
    const auto item = sqaureNewInfo_ ? sqaureNewInfo_->items.value(indexPath.row) : nullptr;
    if (!item) return;
    // No delegate: nothing is reported back from there.
    push(new ZTSquareDetailController(item->topicID), true);
}

QString ZTSquareNewInfosController::titleForEmptyDataSet(platform::ScrollView*) {
    // The same text shows while loading and after a failed load, since a failure leaves the list
    // empty.
    return kEmptyTitle;
}
