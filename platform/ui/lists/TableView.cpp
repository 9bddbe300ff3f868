/*
 * Lays out a vertical list of rows from a data source, keeping for each section the row heights,
 * whether each was measured or only estimated, and the running tops, which hold one entry per row
 * plus the end. measure() asks for the counts and every row's height or estimate, and retop()
 * turns the heights into tops and the content size. layoutContent() first measures estimated rows
 * near the view, then hands the rows overlapping the viewport to cells_, which gets their cells
 * from the data source and styles and places them. The reload and insert methods change only the
 * heights they must, then re-run retop() and layoutContent(). The keyboard methods step between
 * rows with rowBeside(), moving on to the header or load-more footer at the ends, and
 * rowAfterLoad_ remembers where to resume once the footer has loaded rows.
 */
#include "platform/ui/lists/TableView.h"

#include <QKeyEvent>
#include <QSet>
#include <algorithm>

#include "platform/foundation/Log.h"
#include "platform/ui/controls/KeyboardFocus.h"
#include "platform/ui/lists/CellAccessible.h"
#include "platform/ui/lists/LoadMoreFooter.h"

namespace platform {

// Without an override, every row counts with the table's fixed rowHeight(), 44 unless set.
qreal TableViewDelegate::heightForRow(TableView* tableView, const IndexPath&) {
    return tableView->rowHeight();
}

// takeHeight() asks for this only while estimatedRowHeight() is above 0, so this default is always
// a positive estimate.
qreal TableViewDelegate::estimatedHeightForRow(TableView* tableView, const IndexPath&) {
    return tableView->estimatedRowHeight();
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

TableViewCell* TableView::dequeueReusableCell(const QString& reuseIdentifier,
                                              const IndexPath& indexPath) {
    return cells_.dequeueOrMake(reuseIdentifier, indexPath);
}

// tops holds one entry per row plus the end, so a section with tops {0, 44, 88} has 2 rows; an
// unknown section has 0.
int TableView::numberOfRows(int section) const {
    if (section < 0 || section >= int(sections_.size())) return 0;
    return int(sections_[section].tops.size()) - 1;
}

qreal TableView::headerHeight() const {
    return header_ ? header_->height() : 0;
}

// Every call counts toward measuredRowCount(); a negative height from the delegate counts as 0.
qreal TableView::measureRow(const IndexPath& ip) {
    ++measuredRows_;
    return std::max<qreal>(0, delegate_ ? delegate_->heightForRow(this, ip) : rowHeight_);
}

// An estimated row is marked not exact, so measureNearView() measures it once it comes near the
// view; without estimates the row is measured at once.
void TableView::takeHeight(const IndexPath& ip, qreal* height, char* exact) {
    if (estimates()) {
        const qreal e =
            delegate_ ? delegate_->estimatedHeightForRow(this, ip) : estimatedRowHeight_;
        *height = std::max<qreal>(0, e);
        *exact = 0;
    } else {
        *height = measureRow(ip);
        *exact = 1;
    }
}

// Records the width the heights belong to, so layoutContent() can tell when the width changed;
// negative counts from the data source count as empty, and no data source gives no sections.
void TableView::measure() {
    sections_.clear();
    measuredWidth_ = width();
    if (dataSource_) {
        const int n = std::max(0, dataSource_->numberOfSections(this));
        sections_.resize(n);
        for (int s = 0; s < n; ++s) {
            const int rows = std::max(0, dataSource_->numberOfRows(this, s));
            Section& section = sections_[s];
            section.heights.resize(rows);
            section.exact.resize(rows);
            for (int r = 0; r < rows; ++r)
                takeHeight({s, r}, &section.heights[r], &section.exact[r]);
        }
    }
    // The tops are rebuilt here, so numberOfRows() and rectForRow() match the new heights.
    retop();
}

// Running sums starting below the header: with a header 50 tall and heights 44 and 20, tops are
// {50, 94, 114}, and the next section starts at 114.
void TableView::retop() {
    qreal y = headerHeight();
    for (Section& section : sections_) {
        const size_t rows = section.heights.size();
        section.tops.resize(rows + 1);
        for (size_t r = 0; r < rows; ++r) {
            section.tops[r] = y;
            y += section.heights[r];
        }
        section.tops[rows] = y;
    }
    // A table that fits its content keeps its own height equal to the content's, rounded up.
    if (fitContent_) setFixedHeight(int(std::ceil(y)));
    setContentSize({0, y});
}

// With a view 600 tall scrolled to 1000, rows overlapping 700 to 1900 are measured. Answers
// whether any was, so the caller can pass again while rows still move.
bool TableView::measureNearView() {
    const qreal top = contentOffset().y();
    // Half a screen beyond each edge: a row is measured before it shows, so scrolling meets
    // rows whose place no longer changes.
    const qreal margin = height() / 2.0;
    const qreal from = top - margin;
    const qreal to = top + height() + margin;
    qreal shift = 0;
    bool measured = false;
    for (int s = 0; s < int(sections_.size()); ++s) {
        Section& section = sections_[s];
        const auto& tops = section.tops;
        if (tops.size() < 2 || tops.back() <= from || tops.front() >= to) continue;
        // upper_bound finds the first top beyond `from`; the row before it is the one that holds
        // `from`.
        auto it = std::upper_bound(tops.begin(), tops.end(), from);
        for (int r = std::max(0, int(it - tops.begin()) - 1);
             r + 1 < int(tops.size()) && tops[r] < to; ++r) {
            if (section.exact[r]) continue;
            const qreal h = measureRow({s, r});
            section.exact[r] = 1;
            // A row that starts above the view pushes what is in view down by what it grew:
            // the offset follows, so nothing in view moves.
            if (tops[r] < top) shift += h - section.heights[r];
            section.heights[r] = h;
            measured = true;
        }
    }
    // Nothing new was measured, so the tops and the offset stay as they are.
    if (!measured) return false;
    retop();
    if (shift != 0) shiftContentOffset({0, shift});
    return true;
}

// Compares the counts the table holds with the data source's now; without a data source they match
// only when the table has no sections. const_cast because the data source takes a non-const table.
bool TableView::countsMatchDataSource() const {
    if (!dataSource_) return sections_.empty();
    auto* self = const_cast<TableView*>(this);
    if (dataSource_->numberOfSections(self) != int(sections_.size())) return false;
    for (int s = 0; s < int(sections_.size()); ++s)
        if (dataSource_->numberOfRows(self, s) != int(sections_[s].heights.size())) return false;
    return true;
}

// An unknown section or row gives an empty rect; a known one spans the full width between its top
// and the next.
QRectF TableView::rectForRow(const IndexPath& ip) const {
    if (ip.section < 0 || ip.section >= int(sections_.size())) return {};
    const auto& tops = sections_[ip.section].tops;
    if (ip.row < 0 || ip.row + 1 >= int(tops.size())) return {};
    return QRectF(0, tops[ip.row], width(), tops[ip.row + 1] - tops[ip.row]);
}

// Finds the first section whose span holds y. With tops {0, 44, 44, 88} and y at 44, upper_bound
// lands on 88, giving row 2 and passing over the zero-height row 1.
std::optional<IndexPath> TableView::indexPathForRowAt(QPointF p) const {
    for (int s = 0; s < int(sections_.size()); ++s) {
        const auto& tops = sections_[s].tops;
        if (tops.size() < 2 || p.y() < tops.front() || p.y() >= tops.back()) continue;
        auto it = std::upper_bound(tops.begin(), tops.end(), p.y());
        return IndexPath{s, int(it - tops.begin()) - 1};
    }
    return std::nullopt;
}

// Reads the separator style and selected_, so a cell styled here shows the current look and
// selection.
void TableView::applyLook(TableViewCell* cell, const IndexPath& ip) {
    cell->setSeparator(separatorStyle_ == SeparatorStyle::SingleLine, separatorColor_);
    cell->setSelected(selected_ && *selected_ == ip);
}

// Top and bottom are rounded separately so neighbouring rows share an edge: top 10.4 and bottom
// 54.6 give y 10 and height 45.
void TableView::placeCell(TableViewCell* cell, const IndexPath& ip) {
    const QRectF r = rectForRow(ip);
    const QRect g(0, int(std::round(r.top())), width(),
                  int(std::round(r.bottom())) - int(std::round(r.top())));
    if (cell->geometry() != g) cell->setGeometry(g);
    if (cell->isHidden()) cell->show();
}

// The base layout runs on every call; laying_ makes a nested call that comes while this one runs
// stop after it.
void TableView::layoutContent() {
    ScrollView::layoutContent();
    if (laying_) return;
    laying_ = true;
    if (estimates()) {
        // Heights were measured for another width: each row is measured again as it comes near.
        if (width() != measuredWidth_) {
            measuredWidth_ = width();
            for (int s = 0; s < int(sections_.size()); ++s)
                for (int r = 0; r < int(sections_[s].heights.size()); ++r)
                    takeHeight({s, r}, &sections_[s].heights[r], &sections_[s].exact[r]);
            retop();
        }
        // Rows measured near the view move those after them; a few passes settle them.
        for (int pass = 0; pass < 4 && measureNearView(); ++pass) {
        }
    }
    // The header keeps its own height; only its width follows the table.
    if (header_) {
        const QRect g(0, 0, width(), header_->height());
        if (header_->geometry() != g) header_->setGeometry(g);
    }
    // Only rows overlapping the viewport from top to bottom get cells; the half-screen margin is
    // used only for measuring.
    const qreal top = contentOffset().y();
    const qreal bottom = top + height();
    QList<IndexPath> needed;
    for (int s = 0; s < int(sections_.size()); ++s) {
        const auto& tops = sections_[s].tops;
        if (tops.size() < 2 || tops.back() <= top || tops.front() >= bottom) continue;
        // First row whose bottom lies below the top edge.
        auto it = std::upper_bound(tops.begin(), tops.end(), top);
        // The row that holds the top edge, or the first row when the section starts below it.
        int r = std::max(0, int(it - tops.begin()) - 1);
        for (; r + 1 < int(tops.size()) && tops[r] < bottom; ++r) {
            if (tops[r + 1] > tops[r] || tops[r] >= top) needed.append({s, r});
        }
    }
    // Passes the rows in view to cells_, along with how to get a row's cell from the data source
    // (nullptr without one), how to style it and how to place it.
    cells_.reconcile(
        needed, contentView(),
        [this](const IndexPath& ip) {
            return dataSource_ ? dataSource_->cellForRow(this, ip) : nullptr;
        },
        [this](TableViewCell* cell, const IndexPath& ip) { applyLook(cell, ip); },
        [this](TableViewCell* cell, const IndexPath& ip) { placeCell(cell, ip); });
    laying_ = false;
}

// Every visible cell goes back to the pool first, so layoutContent() asks the data source again
// for each row in view; the selection is cleared.
void TableView::reloadData() {
    cells_.enqueueAll();
    selected_.reset();
    measure();
    layoutContent();
    // The row count over all sections goes to reloadEmptyDataSet().
    int total = 0;
    for (int s = 0; s < numberOfSections(); ++s) total += numberOfRows(s);
    reloadEmptyDataSet(total);
    focusRowAfterLoad();
}

// Only the given rows lose their cells, so they alone are asked for again; the other rows in view
// keep theirs. The animation is ignored.
void TableView::reloadRows(const QList<IndexPath>& indexPaths, RowAnimation) {
    for (const IndexPath& ip : indexPaths) {
        if (TableViewCell* cell = cells_.visible.take(ip)) cells_.enqueue(cell, ip);
    }
    // Rows came or went since the last measure: everything is measured anew.
    if (!countsMatchDataSource()) {
        measure();
        layoutContent();
        focusRowAfterLoad();
        return;
    }
    // Index paths outside the table are skipped.
    for (const IndexPath& ip : indexPaths) {
        if (ip.section < 0 || ip.section >= int(sections_.size())) continue;
        Section& section = sections_[ip.section];
        if (ip.row < 0 || ip.row >= int(section.heights.size())) continue;
        takeHeight(ip, &section.heights[ip.row], &section.exact[ip.row]);
    }
    retop();
    layoutContent();
    focusRowAfterLoad();
}

// The paths are sorted before inserting, so each is applied to the row positions left by the ones
// before it. Appending rows 3 and 4 to a section of 3 passes both checks (3 ≤ 3, then 4 ≤ 4) and
// leaves 5 rows.
void TableView::insertRows(const QList<IndexPath>& indexPaths, RowAnimation) {
    QList<IndexPath> sorted = indexPaths;
    std::sort(sorted.begin(), sorted.end());
    bool fits = dataSource_.get() != nullptr;
    for (const IndexPath& ip : std::as_const(sorted)) {
        if (ip.section < 0 || ip.section >= int(sections_.size()) || ip.row < 0 ||
            ip.row > int(sections_[ip.section].heights.size())) {
            fits = false;
            break;
        }
        Section& section = sections_[ip.section];
        // Placeholder rows, 0 tall and not exact, until they are measured after the counts have
        // been checked.
        section.heights.insert(section.heights.begin() + ip.row, 0);
        section.exact.insert(section.exact.begin() + ip.row, 0);
    }
    // Rows that do not add up to the data source's: everything is asked again.
    if (!fits || !countsMatchDataSource()) {
        // A bad path can leave sections_ half edited, but reloadData() measures everything again.
        reloadData();
        return;
    }
    for (const IndexPath& ip : std::as_const(sorted)) {
        Section& section = sections_[ip.section];
        takeHeight(ip, &section.heights[ip.row], &section.exact[ip.row]);
    }
    // The rows in view move down past what came before them: they are asked again.
    cells_.enqueueAll();
    // Each inserted row at or above the selected one moves it down: with row 5 selected, inserting
    // rows 2 and 7 makes it 6, and row 7 then stays below it.
    for (const IndexPath& ip : std::as_const(sorted))
        if (selected_ && ip.section == selected_->section && ip.row <= selected_->row)
            ++selected_->row;
    retop();
    layoutContent();
    int total = 0;
    for (int s = 0; s < numberOfSections(); ++s) total += numberOfRows(s);
    reloadEmptyDataSet(total);
    focusRowAfterLoad();
}

// The rows from `first` to the table's count, plus any that the data source now has beyond it;
// those extra rows make the counts differ, so reloadRows() measures everything.
void TableView::reloadRowsFrom(const IndexPath& first, RowAnimation animation) {
    QList<IndexPath> rows;
    for (int r = first.row; r < numberOfRows(first.section); ++r) rows.append({first.section, r});
    // Rows may have been added since the last measure: take the data source's count too.
    if (dataSource_ && first.section < dataSource_->numberOfSections(this)) {
        const int n = dataSource_->numberOfRows(this, first.section);
        for (int r = numberOfRows(first.section); r < n; ++r) rows.append({first.section, r});
    }
    reloadRows(rows, animation);
}

// A replaced header is hidden and deleted later; the new one lives in the content view. Setting
// the same header again still re-reads its height.
void TableView::setTableHeaderView(QWidget* header) {
    if (header != header_) {
        if (header_) {
            header_->hide();
            header_->deleteLater();
        }
        header_ = header;
        if (header) {
            header->setParent(contentView());
            header->show();
        }
    }
    // The rows keep their heights; only their places follow the header's.
    if (sections_.empty())
        measure();
    else
        retop();
    // Without sections yet, measure() builds them; otherwise only the tops move by the header's
    // height.
    layoutContent();
}

// Restyles only the cells in view.
void TableView::setSeparatorStyle(SeparatorStyle style) {
    separatorStyle_ = style;
    for (auto it = cells_.visible.begin(); it != cells_.visible.end(); ++it)
        applyLook(it.value(), it.key());
}

// Reapplies the current style so the cells in view take the new color.
void TableView::setSeparatorColor(const QColor& color) {
    separatorColor_ = color;
    setSeparatorStyle(separatorStyle_);
}

// Only cells in view are changed; a row out of view has no cell, and applyLook() reads selected_
// when it styles one.
void TableView::selectRow(const IndexPath& ip) {
    if (selected_) {
        if (TableViewCell* old = cells_.visible.value(*selected_)) old->setSelected(false);
    }
    selected_ = ip;
    if (TableViewCell* cell = cells_.visible.value(ip)) cell->setSelected(true);
}

// Does nothing unless this row is the selected one.
void TableView::deselectRow(const IndexPath& ip) {
    if (!selected_ || *selected_ != ip) return;
    if (TableViewCell* cell = cells_.visible.value(ip)) cell->setSelected(false);
    selected_.reset();
}

// A table that fits its content neither scrolls nor bounces; retop() keeps its fixed height in
// step with the content from then on.
void TableView::setSizesToFitContent(bool on) {
    fitContent_ = on;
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

// The row's top is held between the smallest and largest offsets, so a row near the end stops the
// scroll at the end of the content; an unknown row gives an empty rect and nothing moves.
void TableView::scrollToRow(const IndexPath& ip) {
    const QRectF r = rectForRow(ip);
    if (r.isNull()) return;
    setContentOffset({contentOffset().x(), std::clamp(r.top(), minOffsetY(), maxOffsetY())});
}

// Only a focused cell that indexPathForCell() maps to a row counts.
TableViewCell* TableView::focusedCell() const {
    return qobject_cast<TableViewCell*>(
        keyboard::focusedWithin(const_cast<TableView*>(this), [this](QWidget* w) {
            auto* c = qobject_cast<TableViewCell*>(w);
            return c && indexPathForCell(c);
        }));
}

// The row `step` rows on (across sections; an empty section has none), if there is one.
std::optional<IndexPath> TableView::rowBeside(IndexPath to, int step) const {
    return pathBeside(to, step, numberOfSections(),
                      [this](int section) { return numberOfRows(section); });
}

// Scrolls first, then looks up the cell; if the row still has no cell, the focus stays where it
// was. With lastStop, the focus goes to the last widget in the cell's keyboard chain, else to the
// cell itself.
void TableView::focusRow(const IndexPath& ip, bool lastStop) {
    scrollRectToVisible(rectForRow(ip));
    TableViewCell* cell = cellForRow(ip);
    if (!cell) return;
    const QList<QWidget*> stops = lastStop ? keyboard::chain(cell) : QList<QWidget*>();
    (stops.isEmpty() ? cell : stops.last())->setFocus(Qt::OtherFocusReason);
}

// Without evenWithNothingToLoad, a footer that is not idle refuses the focus. Remembers `after`
// and starts a load; focusRowAfterLoad() then moves the focus to the row after it.
bool TableView::focusFooter(const IndexPath& after, bool evenWithNothingToLoad) {
    LoadMoreFooter* footer = loadMoreFooter();
    if (!footer || footer->isHidden()) return false;
    if (!evenWithNothingToLoad && footer->state() != LoadMoreFooter::Idle) return false;
    scrollRectToVisible(QRectF(0, contentSize().height(), width(), footer->height()));
    footer->setFocus(Qt::OtherFocusReason);
    rowAfterLoad_ = after;
    footer->beginRefreshing();
    return true;
}

// Fails when the header has no widget that can take the focus.
bool TableView::focusHeader() {
    if (!header_ || header_->isHidden()) return false;
    scrollToTop();
    const QList<QWidget*> stops = keyboard::chain(header_);
    if (stops.isEmpty()) return false;
    stops.last()->setFocus(Qt::OtherFocusReason);
    return true;
}

// Runs after each reload and insert. If the focus left the footer, the pending row is forgotten;
// if no row follows yet, it stays pending for the next load.
void TableView::focusRowAfterLoad() {
    if (!rowAfterLoad_) return;
    QWidget* footer = loadMoreFooter();
    if (!footer || window()->focusWidget() != footer) {
        rowAfterLoad_.reset();
        return;
    }
    if (auto next = rowBeside(*rowAfterLoad_, 1)) {
        rowAfterLoad_.reset();
        focusRow(*next, false);
    }
}

// Only Up and Down are handled here; other keys go to the scroll view.
void TableView::keyPressEvent(QKeyEvent* event) {
    const int step = event->key() == Qt::Key_Down ? 1 : event->key() == Qt::Key_Up ? -1 : 0;
    if (!step) return ScrollView::keyPressEvent(event);
    TableViewCell* cell = focusedCell();
    if (!cell) {
        // Up from the footer: the last row.
        const auto last = rowBeside({numberOfSections(), 0}, -1);
        // Only Up, and only while the footer itself has the focus, moves to the last row.
        if (step > 0 || !last || !loadMoreFooter() || window()->focusWidget() != loadMoreFooter())
            return ScrollView::keyPressEvent(event);
        event->accept();
        return focusRow(*last, false);
    }
    event->accept();
    const IndexPath from = *indexPathForCell(cell);
    if (auto to = rowBeside(from, step)) return focusRow(*to, false);
    // Down past the last row goes to the footer even while it is loading; Up past the first row
    // goes to the header.
    if (step > 0)
        focusFooter(from, true);
    else
        focusHeader();
}

// Without a focused cell, moving forward from inside the header goes to the first row, and moving
// back from the footer goes to the last row's last widget. From a cell, the next or previous row
// takes the focus, and past the end the footer takes it only when idle.
bool TableView::focusBeyond(QWidget* from, bool forward) {
    TableViewCell* cell = focusedCell();
    if (!cell) {
        // Back from the footer to the last row, on from a tall header to the first.
        const bool inFooter = loadMoreFooter() && loadMoreFooter()->isAncestorOf(from);
        const bool inHeader = header_ && header_->isAncestorOf(from);
        const auto row = forward ? rowBeside({0, -1}, 1) : rowBeside({numberOfSections(), 0}, -1);
        if (!row || !(forward ? inHeader : inFooter || from == loadMoreFooter())) return false;
        focusRow(*row, !forward);
        return true;
    }
    const IndexPath at = *indexPathForCell(cell);
    if (auto to = rowBeside(at, forward ? 1 : -1)) {
        focusRow(*to, !forward);
        return true;
    }
    return forward ? focusFooter(at, false) : focusHeader();
}

// The point is in content coordinates; a point that misses every row does nothing.
void TableView::tapAt(QPointF contentPoint) {
    if (auto ip = indexPathForRowAt(contentPoint)) tapCell(*ip);
}

// Selects before telling the delegate, so indexPathForSelectedRow() already answers the tapped row
// when didSelectRow() runs.
void TableView::tapCell(const IndexPath& ip) {
    if (!allowsSelection_) return;
    selectRow(ip);
    if (delegate_) delegate_->didSelectRow(this, ip);
}

}  // namespace platform
