/*
 * A base menu row. A tap gesture calls viewClick, which runs the registered block if there is one.
 * A mark lets a screen find the row again. The right arrow is made on first need and placed in
 * layoutSubviews, which each resize calls again.
 */
#include "me/ZTBaseMenuItem.h"

#include "core/Constant.h"
#include "platform/image/Image.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/gestures/TapGesture.h"

ZTBaseMenuItem::ZTBaseMenuItem(QWidget* parent) : QWidget(parent) {
    tap_ = platform::TapGesture::onTap(this, this, [this] { viewClick(); });
    // A row without a tap action (a section's title) is no button to a screen reader.
    tap_->setExposedToScreenReader(false);
}

ZTBaseMenuItem* ZTBaseMenuItem::registerClickBlock(ClickBlock block) {
    clickMenuItemBlock_ = std::move(block);
    // A screen reader sees the row only while it has an action, so an empty block hides it again.
    tap_->setExposedToScreenReader(bool(clickMenuItemBlock_));
    return this;
}

ZTBaseMenuItem* ZTBaseMenuItem::mark(const QString& mark) {
    mark_ = mark;
    return this;
}

bool ZTBaseMenuItem::equalsMark(const QString& mark) const {
    // An empty argument covers both null and empty, and a row with a null mark never matches any
    // text.
    if (mark.isEmpty() || mark_.isNull()) return false;
    return mark == mark_;
}

void ZTBaseMenuItem::viewClick() {
    if (clickMenuItemBlock_) clickMenuItemBlock_(this);
}

void ZTBaseMenuItem::initIndicatorView() {
    if (indicatorView_) return;
    indicatorView_ =
        new platform::ImageView(platform::Image::named(QStringLiteral("indicator_right")), this);
    indicatorView_->setObjectName(QStringLiteral("indicatorView"));
    indicatorView_->show();
    // The arrow is placed at once, because no resize may follow to place it.
    layoutSubviews();
}

void ZTBaseMenuItem::removeIndicatorView() {
    // Deleting null does nothing, so calling this twice is harmless.
    delete indicatorView_;
    indicatorView_ = nullptr;
}

void ZTBaseMenuItem::resizeEvent(QResizeEvent*) {
    layoutSubviews();
}

void ZTBaseMenuItem::layoutSubviews() {
    // Subclasses call this last, after placing their own parts.
    if (!indicatorView_) return;
    const QSize s = indicatorView_->sizeHint();
    indicatorView_->setGeometry(width() - int(Constant::defaultTraling()) - s.width(),
                                (QWidget::height() - s.height()) / 2, s.width(), s.height());
}
