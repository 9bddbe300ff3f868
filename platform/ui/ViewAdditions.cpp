/*
 * Sets a widget's Window palette colour and turns on auto-fill, so Qt fills its background with
 * it.
 */
#include "platform/ui/ViewAdditions.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace platform {

void setBackgroundColor(QWidget* view, const QColor& color) {
    view->setAutoFillBackground(true);
    QPalette p = view->palette();
    p.setColor(QPalette::Window, color);
    view->setPalette(p);
}

}  // namespace platform
