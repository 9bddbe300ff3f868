/*
 * A grid cell that holds one photo: its image view keeps the picture's proportions and is kept the
 * same size as the cell.
 */
#include "square/ZTSquareTopicItemImageCell.h"

#include "platform/ui/controls/ImageView.h"

ZTSquareTopicItemImageCell::ZTSquareTopicItemImageCell(const QString& reuseIdentifier,
                                                       QWidget* parent)
    : platform::CollectionViewCell(reuseIdentifier, parent),
      imageView_(new platform::ImageView(this)) {
    imageView_->setObjectName(QStringLiteral("topicPhoto"));
    imageView_->setContentMode(platform::ImageView::ContentMode::AspectFit);
}

void ZTSquareTopicItemImageCell::resizeEvent(QResizeEvent* event) {
    platform::CollectionViewCell::resizeEvent(event);
    // Runs after every resize, so the image view always covers the cell's current bounds.
    imageView_->setGeometry(rect());
}
