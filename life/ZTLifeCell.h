#pragma once

#include "home/ZTIconTitleCell.h"

// A cell of the Life tab's grid: the entry's icon above its name.
class ZTLifeCell : public ZTIconTitleCell {
    Q_OBJECT
public:
    using ZTIconTitleCell::ZTIconTitleCell;

    platform::ImageView* lifeIconImage() const { return iconImageView(); }
    platform::Label* lifeLable() const { return titleLabel(); }
};
