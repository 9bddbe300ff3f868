/*
 * Builds the shared picker frame. It creates the wheel and an empty header row, stacks header,
 * wheel and "确定" at the bottom of a fading overlay, and sends the button's click to dissmiss. That
 * call settles the wheel, lets the subclass report, then starts the fade-out.
 */
#include "me/ZTPickerOverlay.h"

#include <QHBoxLayout>

#include "core/Constant.h"
#include "me/MeUi.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/PickerView.h"
#include "platform/ui/layout/Column.h"
#include "platform/ui/layout/ViewAdditions.h"

ZTPickerOverlay::ZTPickerOverlay(QWidget* parent)
    : platform::Overlay(Transition::Fade, parent),
      wheel_(new platform::PickerView(this)),
      header_(new QHBoxLayout()) {
    look::setBackgroundColor(wheel_, Qt::white);

    platform::Button* confirm = me::confirmButton(this);
    setConfirmButton(confirm);
    connect(confirm, &QAbstractButton::clicked, this, &ZTPickerOverlay::dissmiss);

    header_->setContentsMargins(0, 0, 0, 0);
    header_->setSpacing(0);
    // The header row the pickers fill, the wheel and "确定", at the bottom edge to edge.
    platform::Column(this, {0})
        .stretch()
        .row(header_)
        .block(wheel_, wheel_->sizeHint().height())
        .gap(me::kConfirmGapPt)
        .block(confirm, look::kRowHeightPt);
}

void ZTPickerOverlay::dissmiss() {
    // A second tap during the fade-out returns here, so the choice is reported only once.
    if (isDismissing()) return;
    wheel_->finishTurning();
    report();
    dismiss();
}
