/*
 * Paints the stored picture over the whole field before the text field paints itself, and clears
 * the field's base colour while a picture is set so the picture shows through.
 */
#include "account/ZTInputTextField.h"

#include <QPainter>
#include <QPalette>

ZTInputTextField::ZTInputTextField(QWidget* parent) : platform::TextField(parent) {}

void ZTInputTextField::setBackground(const platform::Image& image) {
    background_ = image;
    // The field's own panel would cover the picture.
    QPalette p = palette();
    p.setColor(QPalette::Base, background_.isNull() ? QColor(Qt::white) : QColor(Qt::transparent));
    setPalette(p);
    update();
}

void ZTInputTextField::paintEvent(QPaintEvent* e) {
    if (!background_.isNull()) {
        QPainter painter(this);
        background_.draw(&painter, QRectF(rect()));
    }
    // Painted after the picture, so the text and the cursor lie on top of it.
    platform::TextField::paintEvent(e);
}
