#include "me/ZTLabelItemCell.h"

#include <QPainter>
#include <limits>

#include "core/model/ZTLableItem.h"
#include "core/ui/NSStringExtension.h"
#include "core/ui/UIColorExtension.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace {
constexpr double kFontSize = 15;
constexpr double kExtraWidth = 40;
constexpr double kHeight = 35;
constexpr int kInsetV = 5;
constexpr int kInsetH = 7;
constexpr qreal kRadius = 5;
}  // namespace

ZTLabelItemCell::ZTLabelItemCell(const QString& reuseIdentifier, QWidget* parent)
    : platform::CollectionViewCell(reuseIdentifier, parent),
      labelNameView_(new platform::Label(contentView())) {
    labelNameView_->setObjectName(QStringLiteral("labelNameView"));
    labelNameView_->setFont(platform::systemFont(kFontSize));
}

void ZTLabelItemCell::bindModel(const ZTLableItem& item) {
    color_ = UIColorExtension::colorWithRGB(item.colorR, item.colorG, item.colorB);
    labelNameView_->setText(item.name);
    labelNameView_->setTextColor(color_);
    update();
}

QSizeF ZTLabelItemCell::sizeWithLabelItem(const ZTLableItem& item) {
    const QSizeF text =
        NSStringExtension::sizeWithWidth(item.name, std::numeric_limits<double>::max(), kFontSize);
    return QSizeF(text.width() + kExtraWidth, kHeight);
}

void ZTLabelItemCell::resizeEvent(QResizeEvent* event) {
    platform::CollectionViewCell::resizeEvent(event);
    labelNameView_->setGeometry(rect().adjusted(kInsetH, kInsetV, -kInsetH, -kInsetV));
}

void ZTLabelItemCell::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color_, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
}
