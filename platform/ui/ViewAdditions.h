#pragma once

class QColor;
class QWidget;

namespace platform {

// Fills the view's own background with the colour.
void setBackgroundColor(QWidget* view, const QColor& color);

}  // namespace platform
