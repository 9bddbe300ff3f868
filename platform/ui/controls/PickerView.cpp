/*
 * Draws a multi-column spinning wheel. PickerView splits its width among Column widgets, and each
 * Column keeps a row count, a selected row and a fractional offset that says which row sits in the
 * middle band. A Column lays out only the rows within reach of its centre. It asks the picker's
 * row-view callback for each one and hands back, as `reusing`, views that went out of sight and
 * were kept in a pool. Presses, drags, taps, the mouse wheel, keys and screen-reader actions all
 * end in settleOn, and both settleOn and selectRow go through turnTo, which jumps or animates the
 * offset and reports to the selection callback only when asked. Every layout pass renames the
 * column for screen readers from its selected row's text and its title.
 */
#include "platform/ui/controls/PickerView.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMap>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWheelEvent>
#include <cmath>

#include "platform/ui/controls/Accessible.h"
#include "platform/ui/controls/KeyboardFocus.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/layout/Animation.h"

namespace platform {
namespace {
// Pixels a press may move before it counts as a drag; up to this, the release is read as a tap on
// the row under the pointer.
constexpr qreal kDragThreshold = 4;
// A row's view keeps this far from both sides of its column, so a left-aligned text does not
// touch the wheel's edge (a centred one stays where it was).
constexpr int kRowSideInset = 10;

// A Label or QLabel gives its text, any other view its accessible name; a null view gives an empty
// string, which callers take to mean there is nothing to say.
QString rowText(const QWidget* view) {
    if (auto* l = qobject_cast<const Label*>(view)) return l->text();
    if (auto* l = qobject_cast<const QLabel*>(view)) return l->text();
    return view ? view->accessibleName() : QString();
}
}  // namespace

// One column: its rows laid out around the middle band for a fractional offset (in rows).
class PickerView::Column : public QWidget {
public:
    // index_ is fixed here and is the component passed to every callback, which is why columns are
    // only ever added or removed at the end.
    Column(PickerView* picker, int component)
        : QWidget(picker), picker_(picker), index_(component) {
        installAccessibleFactory(&Column::accessible);
        keyboard::setReachable(this);
    }

    // Set by reload; negative counts from the callback become 0.
    int rows = 0;
    // Kept within 0..rows-1 by reload and by every caller's clamp; it is 0 while there are no
    // rows.
    int selected = 0;

    // In rows: 2.5 puts the middle band halfway between rows 2 and 3. Each change lays the rows
    // out again at once.
    qreal offset() const { return offset_; }
    void setOffset(qreal offset) {
        offset_ = offset;
        layoutRows();
    }

    // All views in sight go to the pool, so the next layout asks the callback again for every row
    // in reach and offers the old views back. If selected is past the new end, the turn is dropped
    // without a report and the wheel snaps to the last row. For example, selected 7 with 5 rows
    // now leaves selected and offset at 4. Otherwise the offset is left as it was.
    void reload() {
        rows = std::max(0, picker_->askRowCount(index_));
        // Every view in sight is offered again for reuse.
        for (QWidget* v : std::as_const(visible_)) recycle(v);
        visible_.clear();
        if (selected > rows - 1) {
            selected = std::max(0, rows - 1);
            stopTurning();
            offset_ = selected;
        }
        layoutRows();
    }

    // The target becomes selected before any animation runs, so selectedRow already returns it
    // during the turn. Without animation, the report and the announcement happen before this
    // returns.
    void turnTo(int row, bool animated, bool report) {
        stopTurning();
        selected = row;
        if (!animated) {
            setOffset(row);
            if (report) picker_->reportSelection(row, index_);
            return tellTurned();
        }
        // Starting from the current offset lets a turn that interrupts another begin where the
        // wheel stands.
        const qreal from = offset_;
        // Kept so that finishTurning gives the same report if the turn is cut short.
        reportsWhenTurned_ = report;
        turning_ = animateValue<qreal>(
            this, from, qreal(row), kSettleMs, [this](const qreal& o) { setOffset(o); },
            [this, row, report] {
                // Cleared before the report, so a finishTurning call made from the selection
                // callback finds no turn and does not report a second time.
                turning_ = nullptr;
                if (report) picker_->reportSelection(row, index_);
                tellTurned();
            });
    }

    // A turn on its way comes to rest on its row at once, reported as its end would have been.
    void finishTurning() {
        if (!turning_) return;
        stopTurning();
        setOffset(selected);
        if (reportsWhenTurned_) picker_->reportSelection(selected, index_);
        tellTurned();
    }

    // Only rows within reach are held in visible_, so a row out of sight gives null.
    QWidget* viewForRow(int row) const { return visible_.value(row); }

    // reach is half the height in rows plus one, so that partly visible rows at the edges are
    // included. At the default height of 216: centre 108, reach 108/36+1 = 4, and offset 2.3 shows
    // rows max(0, floor(-1.7)) = 0 through ceil(6.3) = 7, capped at rows-1.
    void layoutRows() {
        const qreal centre = height() / 2.0;
        const qreal reach = centre / kRowHeight + 1;
        // A new map is built rather than erasing while iterating; views past the row count, left
        // over after a shrink, are recycled as well.
        QMap<int, QWidget*> keep;
        for (auto it = visible_.begin(); it != visible_.end(); ++it) {
            if (it.key() < rows && std::abs(it.key() - offset_) <= reach)
                keep.insert(it.key(), it.value());
            else
                recycle(it.value());
        }
        visible_ = keep;
        const int first = std::max(0, int(std::floor(offset_ - reach)));
        const int last = std::min(rows - 1, int(std::ceil(offset_ + reach)));
        for (int r = first; r <= last; ++r) {
            QWidget* v = visible_.value(r);
            if (!v) {
                // If the callback returns some other view, the unused pooled view is deleted
                // later. A null result becomes an empty Label. Any returned view is reparented to
                // the column, which then owns it.
                QWidget* reusing = pool_.isEmpty() ? nullptr : pool_.takeLast();
                v = picker_->askRowView(r, index_, reusing);
                if (!v) v = new Label();
                if (reusing && v != reusing) reusing->deleteLater();
                if (v->parentWidget() != this) v->setParent(this);
                visible_.insert(r, v);
            }
            // Puts row r's top so that the row at the offset is centred. At height 216 with offset
            // 2, row 3's top is 108-18+36 = 126.
            const qreal y = centre - kRowHeight / 2.0 + (r - offset_) * kRowHeight;
            v->setGeometry(kRowSideInset, qRound(y), std::max(0, width() - 2 * kRowSideInset),
                           kRowHeight);
            v->show();
        }
        // The selected row's view may be out of visible_ (null), which gives an empty text. The
        // title is prefixed only when both parts are non-empty; for example, "Month" and "March"
        // become "Month March".
        const QString row = rows > 0 ? rowText(visible_.value(selected)) : QString();
        const QString title = picker_->titles_.value(index_);
        setAccessibleName(title.isEmpty() || row.isEmpty() ? row : title + u' ' + row);
    }

protected:
    // Two one-pixel lines mark the top and bottom of the middle band, which is kRowHeight tall and
    // centred on the column.
    void paintEvent(QPaintEvent*) override {
        if (!picker_->indicator_) return;
        QPainter p(this);
        const qreal top = height() / 2.0 - kRowHeight / 2.0;
        const QColor line(0, 0, 0, 50);
        p.fillRect(QRectF(0, top, width(), 1), line);
        p.fillRect(QRectF(0, top + kRowHeight - 1, width(), 1), line);
    }
    // The centre and the reach both depend on the height.
    void resizeEvent(QResizeEvent*) override { layoutRows(); }

    // A running turn is cancelled without a report; the wheel stays where it stopped until the
    // release settles it.
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
        stopTurning();
        tracking_ = true;
        dragging_ = false;
        pressY_ = e->position().y();
        pressOffset_ = offset_;
        e->accept();
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (!tracking_) return;
        const qreal dy = e->position().y() - pressY_;
        // Once the threshold is passed, dragging_ stays true until the next press, even if the
        // pointer comes back.
        if (!dragging_ && std::abs(dy) <= kDragThreshold) return;
        dragging_ = true;
        // Dragging up brings later rows to the middle; a little past either end, no further.
        setOffset(std::clamp(pressOffset_ - dy / kRowHeight, -0.5, std::max(0, rows - 1) + 0.5));
    }
    // After a drag, the nearest row to the offset is chosen. After a tap, the chosen row is the
    // offset plus the tap's distance from the centre in rows: at offset 2, a tap 50 px below the
    // centre gives lround(2+1.39) = 3.
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (!tracking_) return;
        tracking_ = false;
        if (rows == 0) return;
        int row;
        if (dragging_) {
            row = int(std::lround(offset_));
        } else {
            const qreal fromCentre = (e->position().y() - height() / 2.0) / kRowHeight;
            row = int(std::lround(offset_ + fromCentre));
        }
        settleOn(std::clamp(row, 0, rows - 1));
    }
    // Up and Down turn the focused column by a row, Home and End to its first and last row.
    void keyPressEvent(QKeyEvent* e) override {
        switch (e->key()) {
            case Qt::Key_Up:
                return step(-1);
            case Qt::Key_Down:
                return step(1);
            case Qt::Key_Home:
                return step(-selected);
            case Qt::Key_End:
                return step(rows - 1 - selected);
            default:
                return QWidget::keyPressEvent(e);
        }
    }
    // Any upward delta steps back one row and any downward delta steps forward one row, whatever
    // the size; a purely horizontal scroll moves nothing but is still accepted.
    void wheelEvent(QWheelEvent* e) override {
        if (rows == 0) return;
        step(e->angleDelta().y() > 0 ? -1 : (e->angleDelta().y() < 0 ? 1 : 0));
        e->accept();
    }

    // A notch of the mouse wheel, a tap on the next or previous row, an arrow key and a screen
    // reader's increase or decrease each turn the wheel by one row.
    void step(int by) {
        // Assigned on every step, so a step made without focus also clears an announcement still
        // pending.
        if (rows == 0 || by == 0) return;
        // Turned from the keys or by a screen reader: the row it comes to is said as it rests
        // (the screen reader hears no change of a name).
        tellsTurn_ = hasFocus();
        settleOn(std::clamp(selected + by, 0, rows - 1));
    }

    // A column reads as a spin box named by its selected row; increase and decrease turn it.
    class Accessible : public QAccessibleWidget {
    public:
        explicit Accessible(Column* column) : QAccessibleWidget(column, QAccessible::SpinBox) {}
        // Increase and decrease are offered only when there are at least two rows to turn between.
        QStringList actionNames() const override {
            if (column()->rows < 2) return QAccessibleWidget::actionNames();
            return QStringList{increaseAction(), decreaseAction()} +
                   QAccessibleWidget::actionNames();
        }
        void doAction(const QString& name) override {
            notifyAccessibleAction(widget());
            if (name == increaseAction())
                column()->step(1);
            else if (name == decreaseAction())
                column()->step(-1);
            else
                QAccessibleWidget::doAction(name);
        }

    private:
        Column* column() const { return static_cast<Column*>(widget()); }
    };
    // Column declares no Q_OBJECT, so it is told apart with dynamic_cast.
    static QAccessibleInterface* accessible(const QString&, QObject* object) {
        // Only a picker's own children are cast (installAccessibleFactory).
        if (!qobject_cast<PickerView*>(object->parent())) return nullptr;
        auto* column = dynamic_cast<Column*>(object);
        return column ? new Accessible(column) : nullptr;
    }

private:
    // The person's choice: the wheel comes to rest there, then the choice is reported (only
    // when the row changed, or the wheel was dragged away from it).
    void settleOn(int row) {
        // A tap on the row already centred does nothing. Releasing a drag at 3.2 with row 3
        // selected turns the wheel back to 3 and reports it, because the wheel was dragged.
        const bool moved = row != selected || std::abs(offset_ - row) > 0.01;
        if (!moved) return;
        turnTo(row, true, row != selected || dragging_);
    }
    // Cancels without reporting or announcing; turning_ is a QPointer, so it also reads null once
    // the animation is gone.
    void stopTurning() {
        if (turning_) turning_->cancel();
        turning_ = nullptr;
    }
    // Speaks at most once for each step that set tellsTurn_; an empty row text says nothing.
    void tellTurned() {
        if (!tellsTurn_) return;
        tellsTurn_ = false;
        if (const QString row = rowText(visible_.value(selected)); !row.isEmpty())
            announce(this, row);
    }
    // A recycled view stays a hidden child of the column; it is deleted only when the callback
    // passes it over, or together with the column.
    void recycle(QWidget* v) {
        v->hide();
        pool_.append(v);
    }

    PickerView* picker_;
    int index_;
    qreal offset_ = 0;
    // Maps row index to view for the rows laid out now.
    QMap<int, QWidget*> visible_;
    QList<QWidget*> pool_;
    QPointer<Animation> turning_;
    bool reportsWhenTurned_ = false;
    bool tellsTurn_ = false;
    bool tracking_ = false;
    bool dragging_ = false;
    qreal pressY_ = 0;
    qreal pressOffset_ = 0;
};

// Has no columns until setNumberOfComponents is called.
PickerView::PickerView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_StyledBackground, true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    resize(320, kDefaultHeight);
}

PickerView::~PickerView() = default;

// A title may be stored before its column exists. Laying out again refreshes the column's
// accessible name at once.
void PickerView::setComponentTitle(int component, const QString& title) {
    titles_.insert(component, title);
    if (Column* c = columns_.value(component)) c->layoutRows();
}

// Columns are deleted from the end along with their views, and new ones take their position as
// their index. Afterwards every column, old ones included, gets its width again and is reloaded.
void PickerView::setNumberOfComponents(int components) {
    components = std::max(0, components);
    while (columns_.size() > components) delete columns_.takeLast();
    while (columns_.size() < components) {
        auto* c = new Column(this, int(columns_.size()));
        c->show();
        columns_.append(c);
    }
    placeColumns();
    reloadAllComponents();
}

// Only a QPointer to the owner is kept, so the callback goes silent once the owner is destroyed.
// Setting a callback does not reload.
void PickerView::setRowCount(const QObject* owner, RowCount fn) {
    countOwner_ = owner;
    rowCount_ = std::move(fn);
}

void PickerView::setRowView(const QObject* owner, RowView fn) {
    viewOwner_ = owner;
    rowView_ = std::move(fn);
}

void PickerView::setDidSelectRow(const QObject* owner, DidSelect fn) {
    selectOwner_ = owner;
    didSelect_ = std::move(fn);
}

// Gives 0 without a callback or once its owner is gone, so the column shows no rows at its next
// reload.
int PickerView::askRowCount(int component) const {
    return rowCount_ && countOwner_ ? rowCount_(component) : 0;
}

QWidget* PickerView::askRowView(int row, int component, QWidget* reusing) const {
    return rowView_ && viewOwner_ ? rowView_(row, component, reusing) : nullptr;
}

// Reached only through turnTo with report set; selectRow always passes false.
void PickerView::reportSelection(int row, int component) {
    if (didSelect_ && selectOwner_) didSelect_(row, component);
}

void PickerView::finishTurning() {
    for (int c = 0; c < columns_.size(); ++c) columns_.at(c)->finishTurning();
}

void PickerView::reloadAllComponents() {
    for (Column* c : std::as_const(columns_)) c->reload();
}

void PickerView::reloadComponent(int component) {
    if (Column* c = columns_.value(component)) c->reload();
}

int PickerView::numberOfRows(int component) const {
    Column* c = columns_.value(component);
    return c ? c->rows : 0;
}

// -1 both for a column without rows and for a component index that does not exist.
int PickerView::selectedRow(int component) const {
    Column* c = columns_.value(component);
    return c && c->rows > 0 ? c->selected : -1;
}

// The row is clamped: 10 in a column of 5 rows selects 4. A missing or empty column is left alone.
void PickerView::selectRow(int row, int component, bool animated) {
    Column* c = columns_.value(component);
    if (!c || c->rows == 0) return;
    c->turnTo(std::clamp(row, 0, c->rows - 1), animated, false);
}

QWidget* PickerView::viewForRow(int row, int component) const {
    Column* c = columns_.value(component);
    return c ? c->viewForRow(row) : nullptr;
}

QWidget* PickerView::componentView(int component) const {
    return columns_.value(component);
}

// Each column paints its own band lines, so each one is repainted.
void PickerView::setShowsSelectionIndicator(bool shows) {
    indicator_ = shows;
    for (Column* c : std::as_const(columns_)) c->update();
}

// Integer bounds divide the width without gaps: 320 across 3 columns gives 0–106, 106–213 and
// 213–320.
void PickerView::placeColumns() {
    const int n = int(columns_.size());
    for (int i = 0; i < n; ++i) {
        const int x0 = width() * i / n, x1 = width() * (i + 1) / n;
        columns_[i]->setGeometry(x0, 0, x1 - x0, height());
    }
}

void PickerView::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    placeColumns();
}

}  // namespace platform
