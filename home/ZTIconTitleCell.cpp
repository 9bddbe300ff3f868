#include "home/ZTIconTitleCell.h"

#include "core/Constant.h"
#include "core/ui/UIColorExtension.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewAdditions.h"

namespace {
constexpr qreal kItemHeight = 112;
constexpr int kIconSide = 48;
constexpr int kIconTop = 22;
constexpr int kTitleGap = 10;
constexpr int kTitleHeight = 18;
constexpr qreal kTitleFont = 13;
}  // namespace

ZTIconTitleCell::ZTIconTitleCell(const QString& reuseIdentifier, QWidget* parent)
    : platform::CollectionViewCell(reuseIdentifier, parent),
      icon_(new platform::ImageView(contentView())),
      title_(new platform::Label(contentView())) {
    icon_->setObjectName(QStringLiteral("iconImageView"));
    icon_->setContentMode(platform::ImageView::ContentMode::AspectFit);
    title_->setObjectName(QStringLiteral("titleLabel"));
    title_->setFont(platform::systemFont(kTitleFont));
    title_->setTextColor(UIColorExtension::colorWithRGB(51, 51, 51));
    title_->setAlignment(Qt::AlignHCenter);
    platform::setBackgroundColor(this, Qt::white);
}

QSizeF ZTIconTitleCell::size() {
    return {Constant::screenWidth() * 0.25, kItemHeight};
}

platform::FlowLayout ZTIconTitleCell::gridLayout() {
    platform::FlowLayout flow;
    flow.itemSize = size();
    flow.minimumInteritemSpacing = 0;
    flow.minimumLineSpacing = 0;
    flow.leftAligned = true;
    return flow;
}

void ZTIconTitleCell::prepareForReuse() {
    icon_->setImage(platform::Image());
    title_->setText(QString());
}

void ZTIconTitleCell::resizeEvent(QResizeEvent* event) {
    platform::CollectionViewCell::resizeEvent(event);
    icon_->setGeometry((width() - kIconSide) / 2, kIconTop, kIconSide, kIconSide);
    title_->setGeometry(0, kIconTop + kIconSide + kTitleGap, width(), kTitleHeight);
}
