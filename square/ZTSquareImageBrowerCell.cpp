/*
 * One page of the photo preview, with the photo filling the page and a delete button near the top
 * right. A tap on the button reports the row of the index path last given by the browser.
 */
#include "square/ZTSquareImageBrowerCell.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"

ZTSquareImageBrowerCell::ZTSquareImageBrowerCell(const QString& reuseIdentifier, QWidget* parent)
    : platform::CollectionViewCell(reuseIdentifier, parent) {
    imageView_ = new platform::ImageView(contentView());
    imageView_->setObjectName(QStringLiteral("previewImage"));
    deleteButton_ = new platform::Button(contentView());
    deleteButton_->setObjectName(QStringLiteral("previewDeleteButton"));
    deleteButton_->setAccessibleName(QStringLiteral("删除"));
    deleteButton_->setImage(platform::Image::named(QStringLiteral("tab_life")));
    connect(deleteButton_, &platform::Button::clicked, this,
            &ZTSquareImageBrowerCell::deleteButtonClick);
}

void ZTSquareImageBrowerCell::deleteButtonClick() {
    // Pages are reused, so the row is whichever was set last. Without a delegate the tap does
    // nothing.
    if (delegate_) delegate_->squareImageBrowerCellDeleteButtonClickWithIndexPath(indexPath_.row);
}

void ZTSquareImageBrowerCell::resizeEvent(QResizeEvent* event) {
    platform::CollectionViewCell::resizeEvent(event);
    imageView_->setGeometry(rect());
    // The button is sized to its image. For example, on a page 375 wide with a 30-point image, x
    // is 375 - 20 - 30 = 325.
    const QSize side = deleteButton_->image().size().toSize();
    deleteButton_->setGeometry(width() - kDeleteRight - side.width(), kDeleteTop, side.width(),
                               side.height());
}
