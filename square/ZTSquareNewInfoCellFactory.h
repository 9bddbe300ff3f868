#pragma once

#include <QtGlobal>

class ZTSquareNewInfoBaseCell;
namespace platform {
class TableView;
struct IndexPath;
}  // namespace platform

// Which row shows which kind of new message: 0 a comment, 1 a reply, 2 and 3 a like; any other
// kind the plain base row (avatars, name and time).
class ZTSquareNewInfoCellFactory {
public:
    ZTSquareNewInfoCellFactory() = delete;

    static void registerSquareNewInfoTableCellClass(platform::TableView* tableView);
    static ZTSquareNewInfoBaseCell* dequeueSquareNewInfoCellWithTableView(
        platform::TableView* tableView, quint64 newInfoType, const platform::IndexPath& indexPath);
};
