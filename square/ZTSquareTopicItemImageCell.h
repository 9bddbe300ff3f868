#pragma once

#include "platform/ui/lists/CollectionViewCell.h"

namespace platform {
class ImageView;
}

// One photo of a topic card's grid: an image view over the whole cell.
class ZTSquareTopicItemImageCell : public platform::CollectionViewCell {
    Q_OBJECT
public:
    explicit ZTSquareTopicItemImageCell(const QString& reuseIdentifier = QString(),
                                        QWidget* parent = nullptr);
    platform::ImageView* imageView() const { return imageView_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    platform::ImageView* imageView_;
};
