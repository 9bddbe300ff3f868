/*
 * Helpers for filling a view's background and for stacking a bar with content.
 */
#include "platform/ui/layout/ViewAdditions.h"

#include <QColor>
#include <QPalette>
#include <QVBoxLayout>
#include <QWidget>

namespace platform {

void setBackgroundColor(QWidget* view, const QColor& color) {
    // Without auto-fill, the palette's Window colour isn't painted.
    view->setAutoFillBackground(true);
    QPalette p = view->palette();
    p.setColor(QPalette::Window, color);
    view->setPalette(p);
}

QWidget* barAndContentView(QWidget* bar, QWidget* content, BarEdge edge) {
    auto* view = new QWidget();
    setBackgroundColor(view, Qt::white);
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (edge == BarEdge::Top) layout->addWidget(bar);
    // Stretch 1 lets the content take all the height the bar leaves.
    layout->addWidget(content, 1);
    if (edge == BarEdge::Bottom) layout->addWidget(bar);
    return view;
}

}  // namespace platform
