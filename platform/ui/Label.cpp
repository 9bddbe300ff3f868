/*
 * Label is a widget that draws its text in one font, colour and horizontal alignment, centred
 * vertically, over an optional count of lines. Each setter that can change the text's size calls
 * updateGeometry and update, so layouts measure it again. Its size hints and paintEvent all pass
 * the same text, font and formats to measureText or drawText.
 */
#include "platform/ui/Label.h"

#include <QEvent>
#include <QPainter>
#include <cmath>

#include "platform/ui/Font.h"
#include "platform/ui/TextMeasure.h"

namespace platform {

// The size policy is Preferred both ways; height-for-width is switched on only by
// setNumberOfLines.
Label::Label(QWidget* parent) : QWidget(parent) {
    setFont(systemFont(17));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

Label::Label(const QString& text, QWidget* parent) : Label(parent) {
    setText(text);
}

void Label::setText(const QString& text) {
    // Returns early on equal text, so setting the same string again causes no new layout pass.
    if (text == text_) return;
    text_ = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void Label::setTextColor(const QColor& color) {
    color_ = color;
    update();
}

void Label::setAlignment(Qt::Alignment horizontal) {
    // Vertical flags are dropped because paintEvent always adds AlignVCenter.
    alignment_ = horizontal & Qt::AlignHorizontal_Mask;
    update();
}

void Label::setNumberOfLines(int lines) {
    // A negative count becomes 0; any count other than 1 lets the height follow the width.
    lines_ = qMax(0, lines);
    QSizePolicy sp = sizePolicy();
    sp.setHeightForWidth(lines_ != 1);
    setSizePolicy(sp);
    updateGeometry();
    update();
}

void Label::setFormats(const QList<QTextLayout::FormatRange>& formats) {
    formats_ = formats;
    updateGeometry();
    update();
}

QSize Label::sizeHint() const {
    const QSizeF s = measureText(TextRun{text_, font(), formats_}, 0, lines_);
    return QSize(int(std::ceil(s.width())), int(std::ceil(s.height())));
}

QSize Label::minimumSizeHint() const {
    // A single line may shrink in width but keeps its full height; wrapping text may shrink to
    // nothing.
    if (lines_ == 1) return QSize(0, sizeHint().height());
    return QSize(0, 0);
}

int Label::heightForWidth(int width) const {
    return int(std::ceil(measureText(TextRun{text_, font(), formats_}, width, lines_).height()));
}

void Label::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // A new font changes the measured size, so geometry is refreshed as well as the drawing.
    if (e->type() == QEvent::FontChange) {
        updateGeometry();
        update();
    }
}

void Label::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    drawText(&p, QRectF(rect()), TextRun{text_, font(), formats_}, color_,
             alignment_ | Qt::AlignVCenter, lines_ == 0 ? 0 : lines_);
}

}  // namespace platform
