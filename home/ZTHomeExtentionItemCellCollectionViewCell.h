#pragma once

#include "home/ZTIconTitleCell.h"

// A cell of the Home header's link grid: the link's icon above its name.
class ZTHomeExtentionItemCellCollectionViewCell : public ZTIconTitleCell {
    Q_OBJECT
public:
    using ZTIconTitleCell::ZTIconTitleCell;
};
