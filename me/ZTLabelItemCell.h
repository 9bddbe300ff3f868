#pragma once

#include <QSizeF>
#include <memory>

#include "platform/ui/lists/CollectionViewCell.h"

class ZTLableItem;

namespace platform {
class Label;
}

// A label chip: the name at 15 points in the label's colour, framed by a 1-point border of that
// colour with 5-point corners, no fill.
class ZTLabelItemCell : public platform::CollectionViewCell {
    Q_OBJECT
public:
    explicit ZTLabelItemCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    void bindModel(const ZTLableItem& item);
    platform::Label* labelNameView() const { return labelNameView_; }
    // The chip's size: the name's width at 15 points plus 40, by 35.
    static QSizeF sizeWithLabelItem(const ZTLableItem& item);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    platform::Label* labelNameView_;
    QColor color_;
};
