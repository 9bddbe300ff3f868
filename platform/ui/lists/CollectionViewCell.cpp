/*
 * Keeps a child content view filling the cell on every resize and reports selection changes: a
 * plain cell passes them to notifySelectedChanged, while a cell that reads as a toggle sends a
 * checked-state change to assistive technology instead.
 */
#include "platform/ui/lists/CollectionViewCell.h"

#include "platform/ui/controls/Accessible.h"
#include "platform/ui/controls/KeyboardFocus.h"

namespace platform {

CollectionViewCell::CollectionViewCell(const QString& reuseIdentifier, QWidget* parent)
    : QWidget(parent), reuseIdentifier_(reuseIdentifier) {
    contentView_ = new QWidget(this);
    contentView_->setObjectName("contentView");
    keyboard::setReachable(this);
}

CollectionViewCell::~CollectionViewCell() = default;

void CollectionViewCell::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    if (!toggle_) return notifySelectedChanged(this);
    // Nothing is built or sent when no assistive technology is listening.
    if (!QAccessible::isActive()) return;
    QAccessible::State checked;
    checked.checked = true;
    QAccessibleStateChangeEvent event(this, checked);
    QAccessible::updateAccessibility(&event);
}

void CollectionViewCell::resizeEvent(QResizeEvent*) {
    contentView_->setGeometry(rect());
}

}  // namespace platform
