#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <functional>
#include <optional>
#include <vector>

#include "platform/foundation/Weak.h"
#include "platform/ui/layout/Geometry.h"
#include "platform/ui/lists/CellReuse.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/lists/TableViewCell.h"

namespace platform {

class TableView;

// What a table shows. The table asks only for the rows in view (and a few beyond).
class TableViewDataSource : public Trackable {
public:
    virtual int numberOfSections(TableView* tableView) {
        Q_UNUSED(tableView);
        return 1;
    }
    virtual int numberOfRows(TableView* tableView, int section) = 0;
    // Usually tableView->dequeueReusableCell(identifier, indexPath), filled for the row.
    virtual TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) = 0;
};

// How a table's rows measure and what a tap on one does. All optional.
class TableViewDelegate : public Trackable {
public:
    // The table's rowHeight() unless overridden. The table asks once per row and keeps the
    // answer until the row is reloaded (or the table's width changes, with estimated heights).
    virtual qreal heightForRow(TableView* tableView, const IndexPath& indexPath);
    // With estimated heights on (TableView::setEstimatedRowHeight), what a row out of sight is
    // taken to measure until it comes near the view; it should cost next to nothing. The
    // table's estimatedRowHeight() unless overridden.
    virtual qreal estimatedHeightForRow(TableView* tableView, const IndexPath& indexPath);
    virtual void didSelectRow(TableView* tableView, const IndexPath& indexPath) {
        Q_UNUSED(tableView);
        Q_UNUSED(indexPath);
    }
};

// A vertical list of rows that reuses row widgets by reuse identifier, as the phone platform
// does: only the rows in view have widgets, and a row that scrolls out of sight gives its widget
// to the next row that asks for the same identifier. A header view may sit above the rows.
class TableView : public ScrollView {
    Q_OBJECT
public:
    enum class SeparatorStyle { None, SingleLine };
    enum class RowAnimation { None, Fade, Automatic };

    explicit TableView(QWidget* parent = nullptr);
    ~TableView() override;

    // Neither is owned; one that is destroyed is never called again (the getters read null).
    void setDataSource(TableViewDataSource* dataSource) { dataSource_ = dataSource; }
    TableViewDataSource* dataSource() const { return dataSource_.get(); }
    void setDelegate(TableViewDelegate* delegate) { delegate_ = delegate; }
    TableViewDelegate* delegate() const { return delegate_.get(); }

    // Registers how to make a new cell for an identifier.
    using CellFactory = std::function<TableViewCell*(const QString& reuseIdentifier)>;
    void registerCell(const QString& reuseIdentifier, CellFactory factory);
    template <typename T>
    void registerCellClass(const QString& reuseIdentifier) {
        registerCell(reuseIdentifier, [](const QString& id) { return new T(id); });
    }
    // A cell that left the view, else nullptr.
    TableViewCell* dequeueReusableCell(const QString& reuseIdentifier);
    // A cell that left the view, else a new one from the registered factory (nullptr, logged,
    // when the identifier was never registered).
    TableViewCell* dequeueReusableCell(const QString& reuseIdentifier, const IndexPath& indexPath);

    qreal rowHeight() const { return rowHeight_; }
    void setRowHeight(qreal height) { rowHeight_ = height; }

    // Above 0: heights are estimated. Only the rows in view and half a screen around it are
    // measured (heightForRow), each once; the others count with estimatedHeightForRow until they
    // come near. A row measured above the top of the view moves the content offset by what its
    // height changed, so what is in view stays where it is. A list of ten thousand rows then
    // opens and grows at the cost of the rows in view.
    qreal estimatedRowHeight() const { return estimatedRowHeight_; }
    void setEstimatedRowHeight(qreal height) { estimatedRowHeight_ = height; }

    // Asks the data source again for everything.
    void reloadData();
    // Measures again, and asks again for, the given rows (when they are in view); the other rows
    // keep their heights. The animation is a hint: rows change in place.
    void reloadRows(const QList<IndexPath>& indexPaths,
                    RowAnimation animation = RowAnimation::Automatic);
    // The data source has new rows at these index paths (a page appended): only they are
    // measured, the rows already there keep their heights and their place.
    void insertRows(const QList<IndexPath>& indexPaths,
                    RowAnimation animation = RowAnimation::Automatic);
    // Reloads rows first..end of a section.
    void reloadRowsFrom(const IndexPath& first, RowAnimation animation = RowAnimation::Automatic);

    // The table takes ownership; a replaced header is deleted. nullptr clears it. The header's
    // own height is kept; its width follows the table. Setting the same header again re-reads
    // its height.
    void setTableHeaderView(QWidget* header);
    QWidget* tableHeaderView() const { return header_; }

    SeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(SeparatorStyle style);
    void setSeparatorColor(const QColor& color);

    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool on) { allowsSelection_ = on; }
    void selectRow(const IndexPath& indexPath);
    void deselectRow(const IndexPath& indexPath);
    std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }

    // A table that does not scroll and is always as tall as its content (for a list inside a
    // screen that scrolls as a whole).
    void setSizesToFitContent(bool on);
    bool sizesToFitContent() const { return fitContent_; }
    QSize sizeHint() const override;

    int numberOfSections() const { return int(sections_.size()); }
    int numberOfRows(int section) const;
    QRectF rectForRow(const IndexPath& indexPath) const;
    std::optional<IndexPath> indexPathForRowAt(QPointF contentPoint) const;
    // The widget of a row in view, else nullptr.
    TableViewCell* cellForRow(const IndexPath& indexPath) const;
    QList<TableViewCell*> visibleCells() const;
    QList<IndexPath> indexPathsForVisibleRows() const;
    void scrollToRow(const IndexPath& indexPath);

    // What a tap on a row does: selects it and tells the delegate (a screen reader's press on
    // the row's cell comes here too). Nothing while the table takes no selection.
    void tapCell(const IndexPath& indexPath);
    bool tapsCells() const { return allowsSelection_ && delegate_; }
    // The row a cell in view stands for.
    std::optional<IndexPath> indexPathForCell(const TableViewCell* cell) const {
        return cells_.indexPathOf(cell);
    }

    bool focusBeyond(QWidget* from, bool forward) override;

    // Widgets made since the table was created (reused ones are not counted again).
    int createdCellCount() const { return cells_.created; }
    // Rows measured (heightForRow asked) since the table was created.
    int measuredRowCount() const { return measuredRows_; }

protected:
    void layoutContent() override;
    void tapAt(QPointF contentPoint) override;
    // Up and down move the focus from row to row, bringing the row in sight: down from the last
    // row to the load-more footer, which loads more as scrolling there does (the focus then goes
    // on to the first row that came), up from the first row back to the header.
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Section {
        std::vector<qreal> heights;  // of each row: measured, or estimated while !exact
        std::vector<char> exact;     // the row's height was measured
        std::vector<qreal> tops;     // top of each row in content coordinates, plus the end
    };
    bool estimates() const { return estimatedRowHeight_ > 0; }
    // Measures every row anew (or estimates it) for the data source's counts.
    void measure();
    // The height a row counts with until it is measured again: measured now, or estimated.
    void takeHeight(const IndexPath& indexPath, qreal* height, char* exact);
    qreal measureRow(const IndexPath& indexPath);
    // The tops from the heights, and the content size.
    void retop();
    // With estimates: measures the rows near the view that are not yet; answers whether any was.
    bool measureNearView();
    bool countsMatchDataSource() const;
    void placeCell(TableViewCell* cell, const IndexPath& indexPath);
    void applyLook(TableViewCell* cell, const IndexPath& indexPath);
    qreal headerHeight() const;
    // The keyboard's moves (keyPressEvent, focusBeyond).
    TableViewCell* focusedCell() const;
    std::optional<IndexPath> rowBeside(IndexPath from, int step) const;
    void focusRow(const IndexPath& indexPath, bool lastStop);
    bool focusFooter(const IndexPath& after, bool evenWithNothingToLoad);
    bool focusHeader();
    void focusRowAfterLoad();

    Weak<TableViewDataSource> dataSource_;
    Weak<TableViewDelegate> delegate_;
    CellReuse<TableViewCell> cells_{"TableView"};
    std::vector<Section> sections_;
    QPointer<QWidget> header_;
    qreal rowHeight_ = 44;
    qreal estimatedRowHeight_ = 0;
    qreal measuredWidth_ = -1;
    int measuredRows_ = 0;
    SeparatorStyle separatorStyle_ = SeparatorStyle::SingleLine;
    QColor separatorColor_ = QColor(200, 199, 204);
    bool allowsSelection_ = true;
    std::optional<IndexPath> selected_;
    bool fitContent_ = false;
    bool laying_ = false;
    // The last row when the keyboard went on to the footer: the row after it takes the focus
    // once it has come.
    std::optional<IndexPath> rowAfterLoad_;
};

}  // namespace platform
