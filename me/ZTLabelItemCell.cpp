/*
 * A chip cell for one label. bindModel takes the item's RGB colour for both the text and the
 * border and then repaints. sizeWithLabelItem gives the collection each chip's size before any
 * cell exists. A resize insets the label inside the chip, and paintEvent draws the rounded border
 * with no fill.
 */
#include "me/ZTLabelItemCell.h"

#include <QPainter>
#include <limits>

#include "core/model/ZTLableItem.h"
#include "core/ui/Look.h"
#include "core/ui/NSStringExtension.h"
#include "core/ui/UIColorExtension.h"
#include "platform/ui/controls/Font.h"
#include "platform/ui/controls/Label.h"

namespace {
constexpr double kExtraWidthPt = 40;
constexpr double kHeightPt = 35;
constexpr int kInsetVPt = look::kSmallGapPt;
constexpr int kInsetHPt = 7;
constexpr qreal kRadiusPt = 5;
}  // namespace

ZTLabelItemCell::ZTLabelItemCell(const QString& reuseIdentifier, QWidget* parent)
    : platform::CollectionViewCell(reuseIdentifier, parent),
      labelNameView_(new platform::Label(contentView())) {
    labelNameView_->setObjectName(QStringLiteral("labelNameView"));
    labelNameView_->setFont(platform::systemFont(look::kTitleFontPt));
}

void ZTLabelItemCell::bindModel(const ZTLableItem& item) {
    color_ = UIColorExtension::colorWithRGB(item.colorR, item.colorG, item.colorB);
    labelNameView_->setText(item.name);
    labelNameView_->setTextColor(color_);
    // The border is drawn in paintEvent, so the new colour shows only after a repaint.
    update();
}

QSizeF ZTLabelItemCell::sizeWithLabelItem(const ZTLableItem& item) {
    // The width limit is unbounded, so the name is measured on one line. The font size matches the
    // label's own font, so the measured width fits the label.
    const QSizeF text = NSStringExtension::sizeWithWidth(
        item.name, std::numeric_limits<double>::max(), look::kTitleFontPt);
    // For example, a name 60 wide gives a chip of 100 × 35.
    return QSizeF(text.width() + kExtraWidthPt, kHeightPt);
}

void ZTLabelItemCell::resizeEvent(QResizeEvent* event) {
    platform::CollectionViewCell::resizeEvent(event);
    // The label keeps kInsetHPt clear on the left and right and kInsetVPt at the top and bottom.
    labelNameView_->setGeometry(rect().adjusted(kInsetHPt, kInsetVPt, -kInsetHPt, -kInsetVPt));
}

void ZTLabelItemCell::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color_, 1));
    p.setBrush(Qt::NoBrush);
    // The half-point inset centres the 1-point pen inside the cell's rect, so no side of the
    // border is cut off at the edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadiusPt, kRadiusPt);
}
