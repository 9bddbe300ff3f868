#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>

#include "platform/foundation/Log.h"
#include "platform/ui/layout/Geometry.h"

namespace platform {

// The cell widgets of a list that reuses them (TableView, CollectionView): a cell for each index
// path in view, the others pooled by reuse identifier until a row asks for one, and how to make
// a new cell per identifier. Cell is a widget with reuseIdentifier(), prepareForReuse() and
// setSelected(bool).
template <typename Cell>
class CellReuse {
public:
    using Factory = std::function<Cell*(const QString& reuseIdentifier)>;

    explicit CellReuse(const char* owner) : owner_(owner) {}

    void registerCell(const QString& reuseIdentifier, Factory factory) {
        factories_.insert(reuseIdentifier, std::move(factory));
    }
    // A pooled cell, prepared for reuse, else null: for an index path, the cell that stood there
    // last when it is pooled, so that a reloaded row keeps its widget (and the focus on it stays
    // with the row).
    Cell* dequeue(const QString& reuseIdentifier,
                  const std::optional<IndexPath>& at = std::nullopt) {
        auto it = pool_.find(reuseIdentifier);
        if (it == pool_.end() || it->isEmpty()) return nullptr;
        qsizetype pick = it->size() - 1;
        for (qsizetype i = 0; at && i < it->size(); ++i) {
            const auto last = lastAt_.constFind(it->at(i));
            if (last != lastAt_.cend() && *last == *at) pick = i;
        }
        Cell* cell = it->takeAt(pick);
        lastAt_.remove(cell);
        cell->prepareForReuse();
        return cell;
    }
    // A pooled cell, else a new one from the registered factory (null, logged, when the
    // identifier was never registered).
    Cell* dequeueOrMake(const QString& reuseIdentifier,
                        const std::optional<IndexPath>& at = std::nullopt) {
        if (Cell* cell = dequeue(reuseIdentifier, at)) return cell;
        auto f = factories_.find(reuseIdentifier);
        if (f == factories_.end()) {
            log(QStringLiteral("%1: no cell registered for \"%2\"")
                    .arg(QLatin1String(owner_), reuseIdentifier));
            return nullptr;
        }
        return (*f)(reuseIdentifier);
    }
    // A cell that leaves the view: hidden, deselected, pooled (deleted when it has no identifier).
    void enqueue(Cell* cell) {
        cell->hide();
        cell->setSelected(false);
        if (cell->reuseIdentifier().isEmpty()) {
            cell->deleteLater();
            return;
        }
        pool_[cell->reuseIdentifier()].append(cell);
    }
    // A cell that leaves the view from the index path it stood for.
    void enqueue(Cell* cell, const IndexPath& at) {
        enqueue(cell);
        if (!cell->reuseIdentifier().isEmpty()) lastAt_.insert(cell, at);
    }
    // The index path a cell in view stands for; none for a pooled cell.
    std::optional<IndexPath> indexPathOf(const Cell* cell) const {
        for (auto it = visible.cbegin(); it != visible.cend(); ++it)
            if (it.value() == cell) return it.key();
        return std::nullopt;
    }
    void enqueueAll() {
        for (auto it = visible.cbegin(); it != visible.cend(); ++it) enqueue(it.value(), it.key());
        visible.clear();
    }
    // Makes the cells in view those of `needed`: the others go to the pool, the missing ones come
    // from make (or a plain Cell, logged, when it gives none), join `content` and are handed to
    // fresh; then place puts each where it belongs.
    using CellAt = std::function<void(Cell*, const IndexPath&)>;
    void reconcile(const QList<IndexPath>& needed, QWidget* content,
                   const std::function<Cell*(const IndexPath&)>& make, const CellAt& fresh,
                   const CellAt& place) {
        const QSet<IndexPath> neededSet(needed.begin(), needed.end());
        for (auto it = visible.begin(); it != visible.end();) {
            if (!neededSet.contains(it.key())) {
                enqueue(it.value(), it.key());
                it = visible.erase(it);
            } else {
                ++it;
            }
        }
        for (const IndexPath& ip : needed) {
            Cell* cell = visible.value(ip);
            if (!cell) {
                cell = make(ip);
                if (!cell) {
                    log(QStringLiteral("%1: no cell for %2 %3 of section %4")
                            .arg(QLatin1String(owner_), QLatin1String(itemName(owner_)))
                            .arg(ip.row)
                            .arg(ip.section));
                    cell = new Cell();
                }
                if (cell->parentWidget() != content) {
                    ++created;
                    cell->setParent(content);
                }
                visible.insert(ip, cell);
                if (fresh) fresh(cell, ip);
            }
            place(cell, ip);
        }
    }

    QMap<IndexPath, Cell*> visible;
    // Widgets made since the list was created (reused ones are not counted again).
    int created = 0;

private:
    static const char* itemName(const char* owner) {
        return QLatin1String(owner) == QLatin1String("TableView") ? "row" : "item";
    }

    const char* owner_;
    QHash<QString, Factory> factories_;
    QHash<const Cell*, IndexPath> lastAt_;
    QHash<QString, QList<Cell*>> pool_;
};

}  // namespace platform
