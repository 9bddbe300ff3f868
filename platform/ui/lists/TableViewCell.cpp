/*
 * A list row widget that paints a background, a grey fill while selected with the default style,
 * and an optional bottom separator beneath a child content view that always covers it. Each setter
 * stores its value and calls update(), so paintEvent redraws from the stored fields. setSelected
 * and setSeparator return early on unchanged values, and only a real selection change reaches
 * notifySelectedChanged.
 */
#include "platform/ui/lists/TableViewCell.h"

#include <QPainter>

#include "platform/ui/controls/Accessible.h"
#include "platform/ui/controls/KeyboardFocus.h"

namespace platform {

TableViewCell::TableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : QWidget(parent), reuseIdentifier_(reuseIdentifier) {
    contentView_ = new QWidget(this);
    contentView_->setObjectName("contentView");
    keyboard::setReachable(this);
}

TableViewCell::~TableViewCell() = default;

void TableViewCell::setSelectionStyle(SelectionStyle style) {
    selectionStyle_ = style;
    update();
}

void TableViewCell::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    update();
    notifySelectedChanged(this);
}

void TableViewCell::setBackgroundColor(const QColor& color) {
    background_ = color;
    update();
}

void TableViewCell::setSeparator(bool shown, const QColor& color) {
    if (separator_ == shown && separatorColor_ == color) return;
    separator_ = shown;
    separatorColor_ = color;
    update();
}

void TableViewCell::resizeEvent(QResizeEvent*) {
    // The content view follows the cell's whole rect on every resize, so subclasses laying out
    // inside contentView() get the cell's size.
    contentView_->setGeometry(rect());
}

void TableViewCell::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // An invalid or fully transparent colour leaves the area unpainted.
    if (background_.isValid() && background_.alpha() > 0) p.fillRect(rect(), background_);
    if (selected_ && selectionStyle_ == SelectionStyle::Default)
        p.fillRect(rect(), QColor(217, 217, 217));
    // A half-point line on the bottom edge: a 320×44 cell fills from (15, 43.5), 305 wide.
    if (separator_) p.fillRect(QRectF(15, height() - 0.5, width() - 15, 0.5), separatorColor_);
}

}  // namespace platform
