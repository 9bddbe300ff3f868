/*
 * Extends the label chip with a close mark. The constructor adds an "X" label to the content view.
 * bindModel runs the base binding first, then colours the mark with the label's own RGB and sets
 * the spoken name. Each resize lets the base place the chip before the mark is pinned to the right
 * edge.
 */
#include "me/ZTMyLabelItemCell.h"

#include "core/model/ZTLableItem.h"
#include "core/ui/Look.h"
#include "core/ui/UIColorExtension.h"
#include "platform/ui/controls/Font.h"
#include "platform/ui/controls/Label.h"

namespace {
constexpr int kCloseTrailingPt = look::kSmallGapPt;
}  // namespace

ZTMyLabelItemCell::ZTMyLabelItemCell(const QString& reuseIdentifier, QWidget* parent)
    : ZTLabelItemCell(reuseIdentifier, parent),
      closeView_(new platform::Label(QStringLiteral("X"), contentView())) {
    closeView_->setObjectName(QStringLiteral("closeView"));
    closeView_->setFont(platform::systemFont(look::kTitleFontPt));
}

void ZTMyLabelItemCell::bindModel(const ZTLableItem& item) {
    ZTLabelItemCell::bindModel(item);
    // A press removes the label: it reads as the label and the mark's meaning, not "X".
    setAccessibleName(QStringLiteral("%1 删除").arg(item.name));
    closeView_->setTextColor(UIColorExtension::colorWithRGB(item.colorR, item.colorG, item.colorB));
}

void ZTMyLabelItemCell::resizeEvent(QResizeEvent* event) {
    ZTLabelItemCell::resizeEvent(event);
    const QSize s = closeView_->sizeHint();
    const QRect name = labelNameView()->geometry();
    // The mark is centred on the name's vertical centre, not the cell's, and sits kCloseTrailingPt
    // in from the right. It is placed after the base resize so the name's geometry is current.
    closeView_->setGeometry(width() - kCloseTrailingPt - s.width(),
                            name.center().y() - s.height() / 2, s.width(), s.height());
}
