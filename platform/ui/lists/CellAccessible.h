#pragma once

#include <QWidget>
#include <optional>
#include <utility>

#include "platform/ui/controls/Accessible.h"
#include "platform/ui/layout/Geometry.h"

namespace platform {

// A cell of a list that reuses its cells (TableView, CollectionView) as a screen reader sees it:
// an item named by what it shows (or by the name its screen gave it; never by its reuse
// identifier), whose press does what a tap on it does, and which reads as selected while it is.
// A pooled cell stands for no row and has no action. List has indexPathForCell(Cell*),
// tapsCells() and tapCell(IndexPath); Cell has isSelected().
template <typename List, typename Cell>
class CellAccessible : public ControlAccessible {
public:
    explicit CellAccessible(Cell* cell) : ControlAccessible(cell, QAccessible::ListItem) {}

    static QAccessibleInterface* factory(const QString&, QObject* object) {
        auto* cell = qobject_cast<Cell*>(object);
        return cell ? new CellAccessible(cell) : nullptr;
    }

    QAccessible::Role role() const override {
        return readsAsToggle() ? QAccessible::CheckBox : ControlAccessible::role();
    }

    QAccessible::State state() const override {
        QAccessible::State s = ControlAccessible::state();
        const bool selected = static_cast<Cell*>(widget())->isSelected();
        if (readsAsToggle()) {
            s.checkable = true;
            s.checked = selected;
        } else if (selected) {
            s.selectable = s.selected = true;
        }
        return s;
    }

protected:
    bool canTap() const override {
        const auto [list, indexPath] = where();
        return list && indexPath && list->tapsCells();
    }
    void tap() override {
        const auto [list, indexPath] = where();
        if (list && indexPath) list->tapCell(*indexPath);
    }

private:
    bool readsAsToggle() const {
        if constexpr (requires(const Cell* c) { c->readsAsToggle(); })
            return static_cast<const Cell*>(widget())->readsAsToggle();
        return false;
    }
    std::pair<List*, std::optional<IndexPath>> where() const {
        auto* cell = static_cast<Cell*>(widget());
        for (QWidget* w = cell->parentWidget(); w; w = w->parentWidget())
            if (auto* list = qobject_cast<List*>(w)) return {list, list->indexPathForCell(cell)};
        return {nullptr, std::nullopt};
    }
};

}  // namespace platform
