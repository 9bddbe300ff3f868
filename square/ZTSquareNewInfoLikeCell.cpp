/*
 * Builds the like row, which adds one image view showing the pressed-like picture. Each layout
 * first places the base views, then puts the picture at the kind's own origin, sized to the
 * picture itself.
 */
#include "square/ZTSquareNewInfoLikeCell.h"

#include "core/Constant.h"
#include "platform/ui/controls/ImageView.h"

ZTSquareNewInfoLikeCell::ZTSquareNewInfoLikeCell(const QString& reuseIdentifier, QWidget* parent)
    : ZTSquareNewInfoBaseCell(reuseIdentifier, parent),
      goodView_(new platform::ImageView(Constant::likePressImage(), contentView())) {
    goodView_->setObjectName(QStringLiteral("goodView"));
    setupConstract();
}

void ZTSquareNewInfoLikeCell::setupConstract() {
    ZTSquareNewInfoBaseCell::setupConstract();
    goodView_->setGeometry(QRect(ownViewOrigin(), goodView_->image().size().toSize()));
}
