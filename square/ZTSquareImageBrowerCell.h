#pragma once

#include "platform/foundation/Weak.h"

#include "platform/ui/layout/Geometry.h"
#include "platform/ui/lists/CollectionViewCell.h"

namespace platform {
class Button;
class ImageView;
}  // namespace platform

class ZTSquareImageBrowerCellDelegate : public platform::Trackable {
public:
    virtual ~ZTSquareImageBrowerCellDelegate() = default;
    // The delete button of page `row` was tapped.
    virtual void squareImageBrowerCellDeleteButtonClickWithIndexPath(qint64 row) = 0;
};

// One page of the compose preview: the photo over the whole page and a delete button ("tab_life")
// 50 points below the top and 20 left of the right edge.
class ZTSquareImageBrowerCell : public platform::CollectionViewCell {
    Q_OBJECT
public:
    static constexpr int kDeleteTop = 50;
    static constexpr int kDeleteRight = 20;

    explicit ZTSquareImageBrowerCell(const QString& reuseIdentifier, QWidget* parent = nullptr);

    platform::ImageView* imageView() const { return imageView_; }
    platform::Button* deleteButton() const { return deleteButton_; }
    platform::IndexPath indexPath() const { return indexPath_; }
    void setIndexPath(const platform::IndexPath& indexPath) { indexPath_ = indexPath; }
    // Not owned (the preview, which owns the pager that owns this page).
    void setDelegate(ZTSquareImageBrowerCellDelegate* delegate) { delegate_ = delegate; }

    void deleteButtonClick();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    platform::ImageView* imageView_;
    platform::Button* deleteButton_;
    platform::IndexPath indexPath_;
    platform::Weak<ZTSquareImageBrowerCellDelegate> delegate_;
};
