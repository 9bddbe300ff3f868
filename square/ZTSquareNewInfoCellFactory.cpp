/*
 * Maps a message kind number to one of four reuse identifiers and registers one row class under
 * each identifier on a table. It then hands out rows by kind. The list screen registers the
 * classes once in viewDidLoad, before any row is dequeued in cellForRow.
 */
#include "square/ZTSquareNewInfoCellFactory.h"

#include "platform/ui/lists/TableView.h"
#include "square/ZTSquareNewInfoCommentCell.h"
#include "square/ZTSquareNewInfoLikeCell.h"
#include "square/ZTSquareNewInfoReplyCell.h"

namespace {
const QString kComment = QStringLiteral("RE_USE_COMMENT");
const QString kReply = QStringLiteral("RE_USE_REPLY");
const QString kGood = QStringLiteral("RE_USE_GOOD");
// Kinds this version does not know, so that a newer server never breaks the list.
const QString kOther = QStringLiteral("RE_USE_OTHER");
}  // namespace

void ZTSquareNewInfoCellFactory::registerSquareNewInfoTableCellClass(
    platform::TableView* tableView) {
    tableView->registerCellClass<ZTSquareNewInfoCommentCell>(kComment);
    tableView->registerCellClass<ZTSquareNewInfoReplyCell>(kReply);
    tableView->registerCellClass<ZTSquareNewInfoLikeCell>(kGood);
    tableView->registerCellClass<ZTSquareNewInfoBaseCell>(kOther);
}

ZTSquareNewInfoBaseCell* ZTSquareNewInfoCellFactory::dequeueSquareNewInfoCellWithTableView(
    platform::TableView* tableView, quint64 newInfoType, const platform::IndexPath& indexPath) {
    // Kinds 2 and 3 share the like row, and any other number falls through to kOther; for example,
    // kind 7 gets the bare base row.
    const QString& identifier = newInfoType == 0                       ? kComment
                                : newInfoType == 1                     ? kReply
                                : newInfoType == 2 || newInfoType == 3 ? kGood
                                                                       : kOther;
    // The cast holds because all four registered classes are ZTSquareNewInfoBaseCell or derive
    // from it.
    return static_cast<ZTSquareNewInfoBaseCell*>(
        tableView->dequeueReusableCell(identifier, indexPath));
}
