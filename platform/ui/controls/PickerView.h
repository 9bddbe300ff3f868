#pragma once

#include <QList>
#include <QMap>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace platform {

// A picker wheel: columns ("components") of rows, the selected row of each in the middle band.
// A drag turns a column and it settles on the nearest row; a tap on another row or the mouse
// wheel turns it to that row; the selection callback hears of a row the person chose once the
// column has come to rest (rows selected by code are not reported). Row views come from a
// callback that is handed a view that went out of sight for reuse; the wheel owns the views.
// Each column reads to a screen reader as its selected row's text.
//
// The callbacks are bound to an owner: once it is destroyed they are not called (the wheel
// then has no rows).
class PickerView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 36;
    static constexpr int kDefaultHeight = 216;
    static constexpr qint64 kSettleMs = 250;

    using RowCount = std::function<int(int component)>;
    // The view of a row; `reusing` is a view of this column that went out of sight, or null.
    // Returning null shows an empty row.
    using RowView = std::function<QWidget*(int row, int component, QWidget* reusing)>;
    using DidSelect = std::function<void(int row, int component)>;

    explicit PickerView(QWidget* parent = nullptr);
    ~PickerView() override;

    void setNumberOfComponents(int components);
    // What a column holds, said with its row to a screen reader (a title shown above the wheel).
    void setComponentTitle(int component, const QString& title);
    int numberOfComponents() const { return int(columns_.size()); }
    void setRowCount(const QObject* owner, RowCount fn);
    void setRowView(const QObject* owner, RowView fn);
    void setDidSelectRow(const QObject* owner, DidSelect fn);

    void reloadAllComponents();
    // Asks again for the column's row count and views; the selected row stays unless it is past
    // the new end (then the last row).
    void reloadComponent(int component);

    int numberOfRows(int component) const;
    // The selected row, -1 for a column without rows.
    int selectedRow(int component) const;
    // Selects a row without reporting it, turning the wheel there over kSettleMs when animated.
    void selectRow(int row, int component, bool animated);
    // Columns still turning come to rest on their rows now, and the person's choices among them
    // are reported at once (before a choice is read and confirmed).
    void finishTurning();
    // The view of a row now in sight, else null.
    QWidget* viewForRow(int row, int component) const;
    // The column's widget (where drags and taps on that column land).
    QWidget* componentView(int component) const;

    bool showsSelectionIndicator() const { return indicator_; }
    void setShowsSelectionIndicator(bool shows);

    QSize sizeHint() const override { return QSize(320, kDefaultHeight); }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    class Column;
    friend class Column;
    void placeColumns();
    int askRowCount(int component) const;
    QWidget* askRowView(int row, int component, QWidget* reusing) const;
    void reportSelection(int row, int component);

    QList<Column*> columns_;
    QMap<int, QString> titles_;
    QPointer<const QObject> countOwner_, viewOwner_, selectOwner_;
    RowCount rowCount_;
    RowView rowView_;
    DidSelect didSelect_;
    bool indicator_ = true;
};

}  // namespace platform
