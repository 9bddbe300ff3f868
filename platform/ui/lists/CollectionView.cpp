/*
 * Lays out the items of a CollectionView and keeps reusable cell widgets on the items in sight.
 * measure asks the data source and delegate for every item's size and stores a frame per item in
 * frames_, section by section, then sets the content size. layoutContent reads those frames, so it
 * must follow measure, and lets cells_ keep or make a cell for each frame that meets the visible
 * rect. reloadData, insertItems and deleteItems re-key or pool the cells in view before measuring
 * again. Taps, screen reader presses, arrow keys and Tab all work from the same frames and index
 * paths.
 */
#include "platform/ui/lists/CollectionView.h"

#include <QKeyEvent>
#include <QSet>
#include <algorithm>

#include "platform/foundation/Log.h"
#include "platform/ui/controls/KeyboardFocus.h"
#include "platform/ui/lists/CellAccessible.h"

namespace platform {
namespace {
// Room for rounding when items of a quarter of the width are lined up.
constexpr qreal kEpsilon = 0.001;
}  // namespace

QSizeF CollectionViewDelegate::sizeForItem(CollectionView* collectionView, const IndexPath&) {
    return collectionView->flowLayout().itemSize;
}

CollectionView::CollectionView(QWidget* parent) : ScrollView(parent) {
    // Cells then read to a screen reader as list items whose press goes through tapCell.
    installAccessibleFactory(&CellAccessible<CollectionView, CollectionViewCell>::factory);
}

CollectionView::~CollectionView() = default;

void CollectionView::setFlowLayout(const FlowLayout& layout) {
    layout_ = layout;
    // Measured first, because layoutContent only reads frames_.
    measure();
    layoutContent();
}

void CollectionView::registerCell(const QString& reuseIdentifier, CellFactory factory) {
    cells_.registerCell(reuseIdentifier, std::move(factory));
}

CollectionViewCell* CollectionView::dequeueReusableCell(const QString& reuseIdentifier,
                                                        const IndexPath& indexPath) {
    return cells_.dequeueOrMake(reuseIdentifier, indexPath);
}

int CollectionView::numberOfItems(int section) const {
    return section >= 0 && section < int(frames_.size()) ? int(frames_[section].size()) : 0;
}

QRectF CollectionView::frameForItem(const IndexPath& ip) const {
    if (ip.section < 0 || ip.section >= int(frames_.size())) return {};
    const auto& f = frames_[ip.section];
    return ip.row >= 0 && ip.row < int(f.size()) ? f[ip.row] : QRectF();
}

void CollectionView::measure() {
    frames_.clear();
    // Remembered so that resizeEvent can skip measuring when the size that matters has not
    // changed.
    measuredWidth_ = width();
    measuredHeight_ = height();
    // A horizontal flow is the vertical one with both axes swapped.
    const bool sideways = layout_.scrollDirection == FlowLayout::ScrollDirection::Horizontal;
    auto turn = [sideways](QSizeF z) { return sideways ? z.transposed() : z; };
    auto turnRect = [sideways](QRectF r) {
        return sideways ? QRectF(r.y(), r.x(), r.height(), r.width()) : r;
    };
    const EdgeInsets& given = layout_.sectionInset;
    // A horizontal flow rearranges the insets to match its swapped axes.
    const EdgeInsets in =
        sideways ? EdgeInsets{given.left, given.top, given.right, given.bottom} : given;
    qreal y = 0;
    const int sections = dataSource_ ? std::max(0, dataSource_->numberOfSections(this)) : 0;
    frames_.resize(sections);
    // The room across the flow for a line; for example a width of 320 with insets of 10 on each
    // side gives 300.
    const qreal avail = (sideways ? height() : width()) - in.left - in.right;
    for (int s = 0; s < sections; ++s) {
        const int n = std::max(0, dataSource_->numberOfItems(this, s));
        std::vector<QSizeF> sizes(n);
        for (int i = 0; i < n; ++i)
            sizes[i] = turn(delegate_ ? delegate_->sizeForItem(this, {s, i}) : layout_.itemSize);
        auto& frames = frames_[s];
        frames.resize(n);
        qreal lineTop = y + in.top;
        qreal bottom = lineTop;
        int i = 0;
        while (i < n) {
            // Take as many items as fit with the minimum spacing.
            int end = i;
            qreal used = 0;
            while (end < n) {
                const qreal add =
                    sizes[end].width() + (end > i ? layout_.minimumInteritemSpacing : 0);
                if (end > i && used + add > avail + kEpsilon) break;
                used += add;
                ++end;
            }
            qreal lineH = 0, sumW = 0;
            for (int k = i; k < end; ++k) {
                lineH = std::max(lineH, sizes[k].height());
                sumW += sizes[k].width();
            }
            const int count = end - i;
            qreal x = in.left;
            qreal gap = 0;
            // In the example, the spread gap is (300 - 270) / 2 = 15, so the items start at 10,
            // 115 and 220, and the last one ends exactly at the right inset.
            if (layout_.leftAligned)
                gap = layout_.minimumInteritemSpacing;
            else if (count == 1)
                x = in.left + (avail - sumW) / 2;
            else
                gap = (avail - sumW) / (count - 1);
            for (int k = i; k < end; ++k) {
                // Each item is centred in its line's height; turnRect swaps the axes back for a
                // horizontal flow.
                frames[k] = turnRect(QRectF(x, lineTop + (lineH - sizes[k].height()) / 2,
                                            sizes[k].width(), sizes[k].height()));
                x += sizes[k].width() + gap;
            }
            bottom = lineTop + lineH;
            // The line spacing is added only between lines, so bottom never includes a trailing
            // spacing.
            lineTop = bottom + layout_.minimumLineSpacing;
            i = end;
        }
        // An empty section has no lines but still adds its top and bottom insets.
        y = bottom + in.bottom;
    }
    // The length of the flow is the content height, or its width for a horizontal flow.
    setContentSize(sideways ? QSizeF(y, height()) : QSizeF(0, y));
}

void CollectionView::layoutContent() {
    ScrollView::layoutContent();
    // Guards against a nested call reconciling cells while reconcile is running; such a call still
    // does the ScrollView part.
    if (laying_) return;
    laying_ = true;
    // The visible area in content coordinates; every frame of every section is tested against it.
    const QRectF viewRect(contentOffset(), size());
    QList<IndexPath> needed;
    for (int s = 0; s < int(frames_.size()); ++s) {
        for (int i = 0; i < int(frames_[s].size()); ++i) {
            if (frames_[s][i].intersects(viewRect)) needed.append({s, i});
        }
    }
    cells_.reconcile(
        needed, contentView(),
        [this](const IndexPath& ip) {
            return dataSource_ ? dataSource_->cellForItem(this, ip) : nullptr;
        },
        {},
        [this](CollectionViewCell* cell, const IndexPath& ip) {
            const QRect g = frameForItem(ip).toRect();
            // Geometry and visibility are only set when they differ, which spares events on a cell
            // that is already placed.
            if (cell->geometry() != g) cell->setGeometry(g);
            if (cell->isHidden()) cell->show();
        });
    laying_ = false;
}

void CollectionView::recount() {
    int total = 0;
    for (const auto& f : frames_) total += int(f.size());
    reloadEmptyDataSet(total);
}

void CollectionView::reloadData() {
    // Pools every cell with its index path, so that a cell asked for again at the same path gets
    // the same widget back.
    cells_.enqueueAll();
    measure();
    layoutContent();
    recount();
}

void CollectionView::insertItems(const QList<IndexPath>& indexPaths) {
    QList<IndexPath> sorted = indexPaths;
    std::sort(sorted.begin(), sorted.end());
    QMap<IndexPath, CollectionViewCell*> moved;
    for (auto it = cells_.visible.begin(); it != cells_.visible.end(); ++it) {
        IndexPath ip = it.key();
        int shift = 0;
        for (const IndexPath& ins : sorted) {
            // Inserted paths are in the new numbering and are sorted, so each one at or before the
            // cell's moving row pushes it on. For example, a cell at row 2 with inserts at rows 1
            // and 3 moves to row 3, then to row 4. Sections are never renumbered.
            if (ins.section == ip.section && ins.row <= ip.row + shift) ++shift;
        }
        moved.insert({ip.section, ip.row + shift}, it.value());
    }
    cells_.visible = moved;
    measure();
    layoutContent();
    recount();
}

void CollectionView::deleteItems(const QList<IndexPath>& indexPaths) {
    const QSet<IndexPath> gone(indexPaths.begin(), indexPaths.end());
    QMap<IndexPath, CollectionViewCell*> moved;
    for (auto it = cells_.visible.begin(); it != cells_.visible.end(); ++it) {
        const IndexPath ip = it.key();
        if (gone.contains(ip)) {
            // Deleted cells are pooled without an index path, so no later row is matched to them.
            cells_.enqueue(it.value());
            continue;
        }
        int shift = 0;
        for (const IndexPath& del : gone) {
            // Counts the deleted rows before this cell in its section: a cell at row 5 with rows 1
            // and 3 deleted moves to row 3.
            if (del.section == ip.section && del.row < ip.row) ++shift;
        }
        moved.insert({ip.section, ip.row - shift}, it.value());
    }
    cells_.visible = moved;
    measure();
    layoutContent();
    recount();
}

std::optional<IndexPath> CollectionView::indexPathForItemAt(QPointF p) const {
    for (int s = 0; s < int(frames_.size()); ++s) {
        for (int i = 0; i < int(frames_[s].size()); ++i) {
            // Returns the first frame containing the point, searching in section order.
            if (frames_[s][i].contains(p)) return IndexPath{s, i};
        }
    }
    return std::nullopt;
}

CollectionViewCell* CollectionView::cellForItem(const IndexPath& ip) const {
    return cells_.visible.value(ip);
}

QList<CollectionViewCell*> CollectionView::visibleCells() const {
    return cells_.visible.values();
}

void CollectionView::tapAt(QPointF contentPoint) {
    if (auto ip = indexPathForItemAt(contentPoint)) tapCell(*ip);
}

void CollectionView::tapCell(const IndexPath& ip) {
    if (delegate_) delegate_->didSelectItem(this, ip);
}

void CollectionView::scrollToItem(const IndexPath& indexPath) {
    const QRectF f = frameForItem(indexPath);
    if (!f.isNull()) scrollRectToVisible(f);
}

CollectionViewCell* CollectionView::focusedCell() const {
    // Only a cell that stands for an item in view counts, never a pooled one.
    return qobject_cast<CollectionViewCell*>(
        keyboard::focusedWithin(const_cast<CollectionView*>(this), [this](QWidget* w) {
            auto* c = qobject_cast<CollectionViewCell*>(w);
            return c && indexPathForCell(c);
        }));
}

// The item `step` items on (across sections; an empty section has none), if there is one. An
// item's place in its section is its path's `row`.
std::optional<IndexPath> CollectionView::itemBeside(IndexPath to, int step) const {
    return pathBeside(to, step, numberOfSections(),
                      [this](int section) { return numberOfItems(section); });
}

// The arrows move the focus from item to item: sideways to the item before or after, up and down
// to the nearest item of the row above or below; the item comes in sight.
void CollectionView::keyPressEvent(QKeyEvent* event) {
    CollectionViewCell* cell = focusedCell();
    const int key = event->key();
    if (!cell ||
        (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Up && key != Qt::Key_Down))
        return ScrollView::keyPressEvent(event);
    event->accept();
    // focusedCell only returns cells that have an index path, so this dereference holds.
    const IndexPath from = *indexPathForCell(cell);
    std::optional<IndexPath> to;
    if (key == Qt::Key_Left) to = itemBeside(from, -1);
    if (key == Qt::Key_Right) to = itemBeside(from, 1);
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        const QRectF f = frameForItem(from);
        qreal best = 0;
        for (int s = 0; s < numberOfSections(); ++s) {
            for (int i = 0; i < numberOfItems(s); ++i) {
                const IndexPath ip{s, i};
                const QRectF g = frameForItem(ip);
                const bool beyond =
                    key == Qt::Key_Down ? g.top() >= f.bottom() : g.bottom() <= f.top();
                if (!beyond) continue;
                // The vertical distance is weighted by the width so that the nearest row wins, and
                // the horizontal distance only breaks ties within a row. With a width of 320, an
                // item 10 lower and 100 to the side scores 3300, which beats an item 20 lower
                // right below it at 6400.
                const qreal distance = std::abs(g.center().y() - f.center().y()) * width() +
                                       std::abs(g.center().x() - f.center().x());
                if (!to || distance < best) {
                    to = ip;
                    best = distance;
                }
            }
        }
    }
    if (!to) return;
    scrollToItem(*to);
    // The item is scrolled to first, because cellForItem only finds cells that are in view.
    if (CollectionViewCell* next = cellForItem(*to)) next->setFocus(Qt::OtherFocusReason);
}

bool CollectionView::focusBeyond(QWidget*, bool forward) {
    CollectionViewCell* cell = focusedCell();
    if (!cell) return false;
    const auto to = itemBeside(*indexPathForCell(cell), forward ? 1 : -1);
    if (!to) return false;
    scrollToItem(*to);
    CollectionViewCell* next = cellForItem(*to);
    if (!next) return false;
    // Going back, the focus lands on the last of the stops that keyboard::chain gives for the new
    // cell, if it has any. Going forward, it lands on the cell itself.
    const QList<QWidget*> stops = forward ? QList<QWidget*>() : keyboard::chain(next);
    (stops.isEmpty() ? next : stops.last())->setFocus(Qt::OtherFocusReason);
    return true;
}

void CollectionView::resizeEvent(QResizeEvent* event) {
    const bool sideways = layout_.scrollDirection == FlowLayout::ScrollDirection::Horizontal;
    // Frames depend only on the room across the flow, so only that size triggers a remeasure: the
    // width always, and the height too for a horizontal flow. The remeasure comes before the base
    // handler runs.
    if (dataSource_ && (width() != measuredWidth_ || (sideways && height() != measuredHeight_)))
        measure();
    ScrollView::resizeEvent(event);
}

}  // namespace platform
