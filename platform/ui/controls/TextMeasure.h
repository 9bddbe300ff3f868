#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QTextLayout>
#include <memory>

class QPainter;

namespace platform {

// One way of laying text out, shared by the measuring used for row heights and by the labels
// that show the text: lines break at word boundaries (anywhere inside a word longer than the
// width), "\n" starts a new line, and the height is that of all lines.
//
// Text is always plain: `formats` colour or restyle ranges of it, nothing is read as markup.
struct TextRun {
    QString text;
    QFont font;
    QList<QTextLayout::FormatRange> formats;
};

// The bounding size of the text within `width` (unlimited height when maxLines is 0).
QSizeF measureText(const TextRun& run, qreal width, int maxLines = 0);
QSizeF measureText(const QString& text, const QFont& font, qreal width, int maxLines = 0);

// Draws the text inside rect, as measureText lays it out; with maxLines > 0 the last line
// shown ends in "…" when the text goes on.
void drawText(QPainter* painter, const QRectF& rect, const TextRun& run, const QColor& color,
              Qt::Alignment alignment, int maxLines = 0);

// A text laid out once within a width, to be drawn as often as needed (a label that repaints
// keeps one until its text, font, formats, lines or width change). Drawing it draws what
// drawText draws for the same text, width and lines.
class LaidOutText {
public:
    LaidOutText(const TextRun& run, qreal width, int maxLines = 0);
    ~LaidOutText();
    LaidOutText(const LaidOutText&) = delete;
    LaidOutText& operator=(const LaidOutText&) = delete;

    qreal width() const { return width_; }
    QSizeF size() const;
    void draw(QPainter* painter, const QRectF& rect, const QColor& color,
              Qt::Alignment alignment) const;

private:
    struct Lines;
    QFont font_;
    QString text_;  // as laid out ("\n" made line separators)
    qreal width_;
    std::unique_ptr<QTextLayout> layout_;
    std::unique_ptr<Lines> lines_;
};

// The size of the text drawn in the system font of `fontSize` within `width`, height unlimited.
// Rows compute their heights with it, so they are as tall as the labels that show the text.
QSizeF sizeWithWidth(const QString& text, qreal width, qreal fontSize);
// A guess at sizeWithWidth's height for a text of `length` UTF-16 units, without laying it out:
// as many lines as the units take at one em each (a CJK character's width; Latin is narrower,
// so the guess errs tall). For rows out of sight, measured for real as they come into view.
qreal estimateTextHeight(qsizetype length, qreal width, qreal fontSize);

}  // namespace platform
