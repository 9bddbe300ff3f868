#pragma once

#include <QString>

class QWidget;

namespace platform {
class Label;
}

// What only the checkout and the success page look like.
namespace pay::ui {

// The large text of the pay pages: the amount to pay, "支付成功".
inline constexpr int kAmountFontPt = 30;

// A label that reads as a button: white text centred on the theme blue, corners rounded by 10.
platform::Label* blueButtonLabel(const QString& text, QWidget* parent);

}  // namespace pay::ui
