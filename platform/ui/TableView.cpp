/*
 * TableView lays rows out from cumulative offsets. measure asks the data source for sections and
 * rows and the delegate for row heights. It keeps, for each section, the top of every row plus one
 * final bottom. layoutContent binary-searches those offsets for the rows inside the viewport and
 * hands them to the cell pool. That pool creates, styles and places the cells. Every reload path
 * calls measure before layoutContent, so cells are always placed from current offsets. A single
 * optional selected path is applied to visible cells as they come and go.
 */
#include "platform/ui/TableView.h"

#include <QSet>
#include <algorithm>

#include "platform/foundation/Log.h"
#include "platform/ui/CellAccessible.h"

namespace platform {

// The default height for every row is the table's own rowHeight.
qreal TableViewDelegate::heightForRow(TableView* tableView, const IndexPath&) {
    return tableView->rowHeight();
}

TableView::TableView(QWidget* parent) : ScrollView(parent) {
    installAccessibleFactory(&CellAccessible<TableView, TableViewCell>::factory);
    setAlwaysBounceVertical(true);
    setBackgroundColor(Qt::white);
}

TableView::~TableView() {
    // Pooled cells are children of the content view and go with it.
}

void TableView::registerCell(const QString& reuseIdentifier, CellFactory factory) {
    cells_.registerCell(reuseIdentifier, std::move(factory));
}

TableViewCell* TableView::dequeueReusableCell(const QString& reuseIdentifier) {
    return cells_.dequeue(reuseIdentifier);
}

TableViewCell* TableView::dequeueReusableCell(const QString& reuseIdentifier, const IndexPath&) {
    return cells_.dequeueOrMake(reuseIdentifier);
}

int TableView::numberOfRows(int section) const {
    if (section < 0 || section >= int(sections_.size())) return 0;
    // tops holds one entry more than there are rows, so an empty section still has one entry.
    return int(sections_[section].tops.size()) - 1;
}

qreal TableView::headerHeight() const {
    return header_ ? header_->height() : 0;
}

// Given a 44-pixel header and rows of 50 and 30, section 0 gets tops {44, 94, 124}, and the
// content is 124 high. The next section continues from 124. Negative counts and heights count as
// 0.
void TableView::measure() {
    sections_.clear();
    qreal y = headerHeight();
    if (dataSource_) {
        const int n = std::max(0, dataSource_->numberOfSections(this));
        sections_.resize(n);
        for (int s = 0; s < n; ++s) {
            const int rows = std::max(0, dataSource_->numberOfRows(this, s));
            auto& tops = sections_[s].tops;
            tops.reserve(rows + 1);
            for (int r = 0; r < rows; ++r) {
                tops.push_back(y);
                const qreal h = delegate_ ? delegate_->heightForRow(this, {s, r}) : rowHeight_;
                y += std::max<qreal>(0, h);
            }
            tops.push_back(y);
        }
    }
    // In fit mode the widget's own height follows the content, rounded up.
    if (fitContent_) setFixedHeight(int(std::ceil(y)));
    setContentSize({0, y});
}

QRectF TableView::rectForRow(const IndexPath& ip) const {
    if (ip.section < 0 || ip.section >= int(sections_.size())) return {};
    const auto& tops = sections_[ip.section].tops;
    // Out-of-range paths give a null rectangle, which scrollToRow tests for.
    if (ip.row < 0 || ip.row + 1 >= int(tops.size())) return {};
    return QRectF(0, tops[ip.row], width(), tops[ip.row + 1] - tops[ip.row]);
}

std::optional<IndexPath> TableView::indexPathForRowAt(QPointF p) const {
    for (int s = 0; s < int(sections_.size()); ++s) {
        const auto& tops = sections_[s].tops;
        if (tops.size() < 2 || p.y() < tops.front() || p.y() >= tops.back()) continue;
        // With tops {44, 94, 124}, y = 94 finds index 2, so it is row 1; a row's bottom edge
        // belongs to the next row. Rows of zero height are never hit.
        auto it = std::upper_bound(tops.begin(), tops.end(), p.y());
        return IndexPath{s, int(it - tops.begin()) - 1};
    }
    return std::nullopt;
}

void TableView::applyLook(TableViewCell* cell, const IndexPath& ip) {
    cell->setSeparator(separatorStyle_ == SeparatorStyle::SingleLine, separatorColor_);
    cell->setSelected(selected_ && *selected_ == ip);
}

void TableView::placeCell(TableViewCell* cell, const IndexPath& ip) {
    const QRectF r = rectForRow(ip);
    // Both edges are rounded separately, so neighbouring rows share an edge without gaps. For
    // example, 44.4–94.6 becomes 44–95, and the next row starts at 95.
    const QRect g(0, int(std::round(r.top())), width(),
                  int(std::round(r.bottom())) - int(std::round(r.top())));
    if (cell->geometry() != g) cell->setGeometry(g);
    if (cell->isHidden()) cell->show();
}

void TableView::layoutContent() {
    ScrollView::layoutContent();
    // Any nested call, made while the cells are being placed, returns here after the base layout.
    if (laying_) return;
    laying_ = true;
    if (header_) {
        const QRect g(0, 0, width(), header_->height());
        if (header_->geometry() != g) header_->setGeometry(g);
    }
    const qreal top = contentOffset().y();
    const qreal bottom = top + height();
    QList<IndexPath> needed;
    for (int s = 0; s < int(sections_.size()); ++s) {
        const auto& tops = sections_[s].tops;
        if (tops.size() < 2 || tops.back() <= top || tops.front() >= bottom) continue;
        // First row whose bottom lies below the top edge.
        auto it = std::upper_bound(tops.begin(), tops.end(), top);
        // Clamped to 0 for a viewport top above the section's first row.
        int r = std::max(0, int(it - tops.begin()) - 1);
        for (; r + 1 < int(tops.size()) && tops[r] < bottom; ++r) {
            // Rows with height are always kept. A zero-height row is kept only when its top is
            // inside the viewport, not on the edge above it.
            if (tops[r + 1] > tops[r] || tops[r] >= top) needed.append({s, r});
        }
    }
    // The pool is given the rows needed now and three callbacks: one makes a cell from the data
    // source, one styles it and one places it.
    cells_.reconcile(
        needed, contentView(),
        [this](const IndexPath& ip) {
            return dataSource_ ? dataSource_->cellForRow(this, ip) : nullptr;
        },
        [this](TableViewCell* cell, const IndexPath& ip) { applyLook(cell, ip); },
        [this](TableViewCell* cell, const IndexPath& ip) { placeCell(cell, ip); });
    laying_ = false;
}

void TableView::reloadData() {
    cells_.enqueueAll();
    // Selection is dropped because old paths may name other rows after a reload.
    selected_.reset();
    measure();
    layoutContent();
    int total = 0;
    for (int s = 0; s < numberOfSections(); ++s) total += numberOfRows(s);
    // The total row count over all sections decides the empty-data display.
    reloadEmptyDataSet(total);
}

void TableView::reloadRows(const QList<IndexPath>& indexPaths, RowAnimation) {
    for (const IndexPath& ip : indexPaths) {
        // Only visible cells are taken back to the pool, so the layout below treats those rows as
        // not yet shown.
        if (TableViewCell* cell = cells_.visible.take(ip)) cells_.enqueue(cell);
    }
    measure();
    layoutContent();
}

void TableView::reloadRowsFrom(const IndexPath& first, RowAnimation animation) {
    QList<IndexPath> rows;
    // For first = {0, 3} in a section of 5 measured rows, rows 3 and 4 are listed; rows the data
    // source has since added are appended.
    for (int r = first.row; r < numberOfRows(first.section); ++r) rows.append({first.section, r});
    // Rows may have been added since the last measure: take the data source's count too.
    if (dataSource_ && first.section < dataSource_->numberOfSections(this)) {
        const int n = dataSource_->numberOfRows(this, first.section);
        for (int r = numberOfRows(first.section); r < n; ++r) rows.append({first.section, r});
    }
    reloadRows(rows, animation);
}

void TableView::setTableHeaderView(QWidget* header) {
    if (header != header_) {
        if (header_) {
            header_->hide();
            // The old header is hidden at once and deleted once control returns to the event loop.
            header_->deleteLater();
        }
        header_ = header;
        if (header) {
            header->setParent(contentView());
            header->show();
        }
    }
    // The table is measured again even when the header is unchanged, since its height may have
    // changed.
    measure();
    layoutContent();
}

void TableView::setSeparatorStyle(SeparatorStyle style) {
    separatorStyle_ = style;
    // Only visible cells are restyled here; cells shown later get the style from applyLook during
    // layout.
    for (auto it = cells_.visible.begin(); it != cells_.visible.end(); ++it)
        applyLook(it.value(), it.key());
}

void TableView::setSeparatorColor(const QColor& color) {
    separatorColor_ = color;
    // Reuses the style setter to restyle the visible cells.
    setSeparatorStyle(separatorStyle_);
}

// Selection holds one path; the previous cell, if visible, is cleared first.
void TableView::selectRow(const IndexPath& ip) {
    if (selected_) {
        if (TableViewCell* old = cells_.visible.value(*selected_)) old->setSelected(false);
    }
    selected_ = ip;
    if (TableViewCell* cell = cells_.visible.value(ip)) cell->setSelected(true);
}

void TableView::deselectRow(const IndexPath& ip) {
    // A path that is not the selected one is ignored.
    if (!selected_ || *selected_ != ip) return;
    if (TableViewCell* cell = cells_.visible.value(ip)) cell->setSelected(false);
    selected_.reset();
}

void TableView::setSizesToFitContent(bool on) {
    fitContent_ = on;
    // A table that fits its content neither scrolls nor bounces; its height is fixed to the
    // content height.
    setScrollEnabled(!on);
    setAlwaysBounceVertical(!on);
    setBounces(!on);
    if (on) setFixedHeight(int(std::ceil(contentSize().height())));
    updateGeometry();
}

QSize TableView::sizeHint() const {
    if (fitContent_) return QSize(width(), int(std::ceil(contentSize().height())));
    return ScrollView::sizeHint();
}

TableViewCell* TableView::cellForRow(const IndexPath& ip) const {
    return cells_.visible.value(ip);
}

QList<TableViewCell*> TableView::visibleCells() const {
    return cells_.visible.values();
}

QList<IndexPath> TableView::indexPathsForVisibleRows() const {
    return cells_.visible.keys();
}

void TableView::scrollToRow(const IndexPath& ip) {
    const QRectF r = rectForRow(ip);
    if (r.isNull()) return;
    // The offset is clamped, so the last rows scroll only as far as the bottom edge.
    setContentOffset({contentOffset().x(), std::clamp(r.top(), minOffsetY(), maxOffsetY())});
}

void TableView::tapAt(QPointF contentPoint) {
    // contentPoint is in content coordinates, the same ones as the row offsets.
    if (auto ip = indexPathForRowAt(contentPoint)) tapCell(*ip);
}

void TableView::tapCell(const IndexPath& ip) {
    // When selection is off, taps neither select nor reach the delegate.
    if (!allowsSelection_) return;
    selectRow(ip);
    if (delegate_) delegate_->didSelectRow(this, ip);
}

}  // namespace platform
