#pragma once

#include <QString>
#include <QWidget>

namespace platform {

// An item of a CollectionView; reused by identifier like a table's rows. Subclasses build their
// look on contentView() (which fills the cell) and reset per-item state in prepareForReuse().
class CollectionViewCell : public QWidget {
    Q_OBJECT
public:
    explicit CollectionViewCell(const QString& reuseIdentifier = QString(),
                                QWidget* parent = nullptr);
    ~CollectionViewCell() override;

    QString reuseIdentifier() const { return reuseIdentifier_; }
    QWidget* contentView() const { return contentView_; }
    virtual void prepareForReuse() {}
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    // A cell a tap picks and picks again to put back (a photo of several picked): a screen reader
    // reads it as a check box, its selection as checked, and says each change.
    bool readsAsToggle() const { return toggle_; }
    void setReadsAsToggle(bool toggle) { toggle_ = toggle; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString reuseIdentifier_;
    QWidget* contentView_;
    bool selected_ = false;
    bool toggle_ = false;
};

}  // namespace platform
