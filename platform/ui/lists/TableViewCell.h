#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace platform {

// A row of a TableView. Subclasses build their look in the constructor (on contentView(), which
// always fills the cell) and reset per-row state in prepareForReuse(): the table hands a cell that
// scrolled out of sight to the next row that asks for the same reuse identifier.
class TableViewCell : public QWidget {
    Q_OBJECT
public:
    enum class SelectionStyle { None, Default };

    explicit TableViewCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    ~TableViewCell() override;

    QString reuseIdentifier() const { return reuseIdentifier_; }
    QWidget* contentView() const { return contentView_; }

    // Called by the table just before it hands the cell out again.
    virtual void prepareForReuse() {}

    SelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(SelectionStyle style);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);

    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const { return background_; }

    // Set by the table: a separator line along the bottom edge, inset 15 points from the left.
    void setSeparator(bool shown, const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString reuseIdentifier_;
    QWidget* contentView_;
    SelectionStyle selectionStyle_ = SelectionStyle::Default;
    bool selected_ = false;
    QColor background_ = Qt::white;
    bool separator_ = false;
    QColor separatorColor_;
};

}  // namespace platform
