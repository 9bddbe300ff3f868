#pragma once

class QColor;
class QWidget;

namespace platform {

// Fills the view's own background with the colour.
void setBackgroundColor(QWidget* view, const QColor& color);

// The view of a container screen (navigation, tabs): white, its bar at the top or the bottom edge
// at the bar's own height and `content` filling the rest. Both become children of the new view.
enum class BarEdge { Top, Bottom };
QWidget* barAndContentView(QWidget* bar, QWidget* content, BarEdge edge);

}  // namespace platform
