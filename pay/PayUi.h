#pragma once

#include <QColor>
#include <QString>

class QWidget;

namespace platform {
class Label;
}

// Looks shared by the checkout and the success page.
namespace pay::ui {

inline const QColor kBackground(241, 241, 241);
inline const QColor kBlue(3, 169, 245);
inline const QColor kTitleGrey(102, 102, 102);
inline const QColor kHintGrey(153, 153, 153);

void fill(QWidget* view, const QColor& color);
// A label in the system font of `size` points, sized to its text.
platform::Label* label(const QString& text, int size, QWidget* parent,
                       const QColor& color = Qt::black);
// A label that reads as a button: white text centred on blue, corners rounded by 10.
platform::Label* blueButtonLabel(const QString& text, QWidget* parent);

}  // namespace pay::ui
