/*
 * A collection cell whose contentView child always covers the cell's whole area, resized on each
 * resize event.
 */
#include "platform/ui/CollectionViewCell.h"

namespace platform {

CollectionViewCell::CollectionViewCell(const QString& reuseIdentifier, QWidget* parent)
    : QWidget(parent), reuseIdentifier_(reuseIdentifier) {
    // The content view is owned by the cell through Qt parenting.
    contentView_ = new QWidget(this);
    contentView_->setObjectName("contentView");
}

CollectionViewCell::~CollectionViewCell() = default;

void CollectionViewCell::resizeEvent(QResizeEvent*) {
    contentView_->setGeometry(rect());
}

}  // namespace platform
