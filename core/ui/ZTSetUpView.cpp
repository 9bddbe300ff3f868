/*
 * Builds a settings row from a title label, an arrow picture and a value label, and lays them out
 * by hand. The title starts at the left inset, the arrow ends at the right inset and the value
 * sits an inset to the arrow's left, all centred vertically. The stored texts are copied into the
 * labels while painting, and the layout is redone when a text changes or the row is resized.
 */
#include "core/ui/ZTSetUpView.h"

#include "core/ui/Look.h"
#include "platform/image/Image.h"
#include "platform/ui/controls/Font.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"

namespace {
// The arrow "sanj", drawn at this size.
constexpr int kArrowWidthPt = 8;
constexpr int kArrowHeightPt = 15;
}  // namespace

ZTSetUpView::ZTSetUpView(QWidget* parent) : QWidget(parent) {
    titleLabel_ = new platform::Label(this);
    titleLabel_->setFont(platform::systemFont(look::kTitleFontPt));
    arrow_ = new platform::ImageView(platform::Image::named("sanj"), this);
    valueLabel_ = new platform::Label(this);
    valueLabel_->setFont(platform::systemFont(look::kCaptionFontPt));
    valueLabel_->setTextColor(Qt::black);
    place();
}

void ZTSetUpView::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    bool changed = false;
    if (titleLabel_->text() != titleText_) {
        titleLabel_->setText(titleText_);
        changed = true;
    }
    if (valueLabel_->text() != phoneNum_) {
        valueLabel_->setText(phoneNum_);
        changed = true;
    }
    // Re-placing is needed because place sizes each label to its current size hint; without it a
    // longer text would be clipped at the old width.
    if (changed) place();
}

void ZTSetUpView::resizeEvent(QResizeEvent*) {
    place();
}

void ZTSetUpView::place() {
    const int h = height();
    titleLabel_->resize(titleLabel_->sizeHint());
    titleLabel_->move(look::kInsetPt, (h - titleLabel_->height()) / 2);
    // Vertical centring uses integer division: in a row 44 high, the 15-point arrow's top is (44 -
    // 15) / 2 = 14.
    arrow_->setGeometry(width() - look::kInsetPt - kArrowWidthPt, (h - kArrowHeightPt) / 2,
                        kArrowWidthPt, kArrowHeightPt);
    valueLabel_->resize(valueLabel_->sizeHint());
    // The value is measured from the arrow's x, so the arrow has to be placed before the value.
    valueLabel_->move(arrow_->x() - look::kInsetPt - valueLabel_->width(),
                      (h - valueLabel_->height()) / 2);
}
