#pragma once

#include "square/ZTSquareNewInfoBaseCell.h"

namespace platform {
class ImageView;
}

// A like of one of the student's topics: the like picture below the sender's name.
class ZTSquareNewInfoLikeCell : public ZTSquareNewInfoBaseCell {
    Q_OBJECT
public:
    explicit ZTSquareNewInfoLikeCell(const QString& reuseIdentifier = QString(),
                                     QWidget* parent = nullptr);
    platform::ImageView* goodView() const { return goodView_; }

protected:
    void setupConstract() override;

private:
    platform::ImageView* goodView_;
};
