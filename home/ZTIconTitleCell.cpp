/*
 * Lays out a white grid cell with an aspect-fit icon centred near the top and a centred title line
 * below it. The static size and gridLayout give a collection view a fixed item size and a gapless,
 * left-aligned flow. prepareForReuse clears the image and the text, so a recycled cell shows
 * nothing stale until it is filled again.
 */
#include "home/ZTIconTitleCell.h"

#include "core/Constant.h"
#include "core/ui/Look.h"
#include "platform/ui/controls/Font.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/layout/ViewAdditions.h"

namespace {
constexpr qreal kItemHeightPt = 112;
constexpr int kIconSidePt = 48;
constexpr int kIconTopPt = 22;
constexpr int kTitleGapPt = 10;
constexpr int kTitleHeightPt = 18;
}  // namespace

ZTIconTitleCell::ZTIconTitleCell(const QString& reuseIdentifier, QWidget* parent)
    : platform::CollectionViewCell(reuseIdentifier, parent),
      icon_(new platform::ImageView(contentView())),
      title_(new platform::Label(contentView())) {
    icon_->setObjectName(QStringLiteral("iconImageView"));
    icon_->setContentMode(platform::ImageView::ContentMode::AspectFit);
    title_->setObjectName(QStringLiteral("titleLabel"));
    title_->setFont(platform::systemFont(look::kSubtitleFontPt));
    title_->setTextColor(Constant::lightBlackColor());
    title_->setAlignment(Qt::AlignHCenter);
    platform::setBackgroundColor(this, Qt::white);
}

QSizeF ZTIconTitleCell::size() {
    return {Constant::screenWidth() * 0.25, kItemHeightPt};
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
    // Centres the 48-point icon: in a 90-point-wide cell, x is (90 - 48) / 2 = 21.
    icon_->setGeometry((width() - kIconSidePt) / 2, kIconTopPt, kIconSidePt, kIconSidePt);
    // The title starts 22 + 48 + 10 = 80 points down and spans the cell's whole width.
    title_->setGeometry(0, kIconTopPt + kIconSidePt + kTitleGapPt, width(), kTitleHeightPt);
}
