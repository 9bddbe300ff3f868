#include "me/ZTPickerOverlay.h"

#include <QVBoxLayout>

#include "core/Constant.h"
#include "platform/ui/Button.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ViewAdditions.h"

namespace {
constexpr int kConfirmHeight = 44;
constexpr int kConfirmGap = 10;
}  // namespace

ZTPickerOverlay::ZTPickerOverlay(QWidget* parent)
    : platform::Overlay(Transition::Fade, parent),
      wheel_(new platform::PickerView(this)),
      header_(new QHBoxLayout()) {
    platform::setBackgroundColor(wheel_, Qt::white);
    wheel_->setFixedHeight(wheel_->sizeHint().height());

    auto* confirm = new platform::Button(this);
    confirm->setObjectName(QStringLiteral("confirmButton"));
    confirm->setTitle(QStringLiteral("确定"));
    confirm->setTitleColor(Constant::themeColor());
    confirm->setBackgroundRole(QPalette::Window);  // a button fills with its Button colour
    platform::setBackgroundColor(confirm, Qt::white);
    confirm->setFixedHeight(kConfirmHeight);
    setConfirmButton(confirm);
    connect(confirm, &QAbstractButton::clicked, this, &ZTPickerOverlay::dissmiss);

    header_->setContentsMargins(0, 0, 0, 0);
    header_->setSpacing(0);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch();
    column->addLayout(header_);
    column->addWidget(wheel_);
    column->addSpacing(kConfirmGap);
    column->addWidget(confirm);
}

void ZTPickerOverlay::dissmiss() {
    if (isDismissing()) return;
    report();
    dismiss();
}
