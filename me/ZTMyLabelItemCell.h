#pragma once

#include "me/ZTLabelItemCell.h"

// One of the student's own labels: the chip with a close mark "X" at its right (a tap anywhere
// on the chip removes it; the mark has no action of its own).
class ZTMyLabelItemCell : public ZTLabelItemCell {
    Q_OBJECT
public:
    explicit ZTMyLabelItemCell(const QString& reuseIdentifier = QString(),
                               QWidget* parent = nullptr);

    void bindModel(const ZTLableItem& item);
    platform::Label* closeView() const { return closeView_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    platform::Label* closeView_;
};
