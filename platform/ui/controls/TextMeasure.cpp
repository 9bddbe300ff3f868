/*
 * Lays text out with QTextLayout in a single way shared by measuring and drawing. Breaks become
 * line separators, emoji ranges get colour-font formats, and lines wrap at the width up to
 * maxLines. measureText keeps only the size. LaidOutText keeps the layout and its lines so they
 * can be drawn repeatedly, and cuts the last shown line short with "…" when the text goes on;
 * drawText builds one per call. estimateTextHeight skips layout entirely and uses a cached line
 * spacing for each font size.
 */
#include "platform/ui/controls/TextMeasure.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QTextOption>
#include <cfloat>
#include <cmath>

#include "platform/ui/controls/Emoji.h"
#include "platform/ui/controls/Font.h"

namespace platform {
namespace {

// size holds the widest natural line width and the summed line heights; truncated records that
// text remained after maxLines lines.
struct Laid {
    QList<QTextLine> lines;
    QSizeF size;
    bool truncated = false;
};

QString normalized(const QString& text) {
    QString t = text;
    // "\r\n" is replaced first, so a Windows break yields one separator rather than two.
    t.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    t.replace(QChar('\n'), QChar::LineSeparator);
    t.replace(QChar('\r'), QChar::LineSeparator);
    return t;
}

// The run's formats, and the colour emoji font for its emoji (`text` as laid out).
QList<QTextLayout::FormatRange> formatsOf(const TextRun& run, const QString& text) {
    return run.formats + emojiFormats(text);
}

Laid layOut(QTextLayout& layout, qreal width, int maxLines) {
    Laid laid;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    // A width of zero or less means no wrapping.
    const qreal w = width > 0 ? width : FLT_MAX;
    layout.beginLayout();
    qreal y = 0;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        // One line past the limit is created only to learn whether text remains; it is never
        // positioned or counted.
        if (maxLines > 0 && laid.lines.size() == maxLines) {
            laid.truncated = true;
            break;
        }
        // Including the leading keeps the height equal to the line spacing sum: three lines of 18
        // give 54.
        line.setLeadingIncluded(true);
        line.setLineWidth(w);
        line.setPosition(QPointF(0, y));
        y += line.height();
        laid.lines.append(line);
        laid.size.setWidth(qMax(laid.size.width(), line.naturalTextWidth()));
    }
    layout.endLayout();
    laid.size.setHeight(y);
    return laid;
}

}  // namespace

QSizeF measureText(const TextRun& run, qreal width, int maxLines) {
    // Empty text skips layout altogether.
    if (run.text.isEmpty()) return {0, 0};
    const QString text = normalized(run.text);
    QTextLayout layout(text, run.font);
    layout.setFormats(formatsOf(run, text));
    return layOut(layout, width, maxLines).size;
}

QSizeF measureText(const QString& text, const QFont& font, qreal width, int maxLines) {
    return measureText(TextRun{text, font, {}}, width, maxLines);
}

// Derived from Laid so that the header needs only a forward declaration.
struct LaidOutText::Lines : Laid {};

LaidOutText::LaidOutText(const TextRun& run, qreal width, int maxLines)
    : font_(run.font),
      text_(normalized(run.text)),
      width_(width),
      lines_(std::make_unique<Lines>()) {
    // layout_ stays null for empty text, so size() is 0 by 0 and draw paints nothing.
    if (run.text.isEmpty()) return;
    layout_ = std::make_unique<QTextLayout>(text_, run.font);
    layout_->setFormats(formatsOf(run, text_));
    static_cast<Laid&>(*lines_) = layOut(*layout_, width, maxLines);
}

LaidOutText::~LaidOutText() = default;

QSizeF LaidOutText::size() const {
    return lines_->size;
}

void LaidOutText::draw(QPainter* painter, const QRectF& rect, const QColor& color,
                       Qt::Alignment alignment) const {
    if (!layout_) return;
    const Laid& laid = *lines_;
    qreal top = rect.top();
    // The offset can be negative when the rect is shorter than the text, which then overflows both
    // edges evenly.
    if (alignment & Qt::AlignVCenter)
        top += (rect.height() - laid.size.height()) / 2;
    else if (alignment & Qt::AlignBottom)
        top += rect.height() - laid.size.height();

    painter->save();
    painter->setPen(color);
    painter->setFont(font_);
    for (int i = 0; i < laid.lines.size(); ++i) {
        QTextLine line = laid.lines[i];
        const bool last = i == laid.lines.size() - 1;
        qreal lineWidth = line.naturalTextWidth();
        // The last line shown of a text that goes on: its rest cut short with "…"; with emoji,
        // laid out on its own to take them from the colour font.
        QString elided;
        std::unique_ptr<QTextLayout> elidedWithEmoji;
        if (last && laid.truncated) {
            QFontMetricsF fm(font_);
            // The remaining text from this line's start is joined into one line and elided to the
            // rect's width, not to the laid-out width.
            elided = fm.elidedText(text_.mid(line.textStart()).replace(QChar::LineSeparator, ' '),
                                   Qt::ElideRight, rect.width());
            lineWidth = fm.horizontalAdvance(elided);
            if (const auto emoji = emojiFormats(elided); !emoji.isEmpty()) {
                elidedWithEmoji = std::make_unique<QTextLayout>(elided, font_);
                elidedWithEmoji->setFormats(emoji);
                layOut(*elidedWithEmoji, 0, 1);
                lineWidth = elidedWithEmoji->lineAt(0).naturalTextWidth();
            }
        }
        qreal x = rect.left();
        if (alignment & Qt::AlignHCenter)
            x += (rect.width() - lineWidth) / 2;
        else if (alignment & Qt::AlignRight)
            x += rect.width() - lineWidth;
        // The elided text is drawn at a baseline, so its top is found from the line's position and
        // ascent.
        const qreal baseline = top + line.y() + line.ascent();
        if (elidedWithEmoji) {
            elidedWithEmoji->draw(painter,
                                  QPointF(x, baseline - elidedWithEmoji->lineAt(0).ascent()));
        } else if (!elided.isEmpty()) {
            painter->drawText(QPointF(x, baseline), elided);
        } else {
            // QTextLine draws relative to the line's own x, which is 0 as laid out.
            line.draw(painter, QPointF(x, top));
        }
    }
    painter->restore();
}

void drawText(QPainter* painter, const QRectF& rect, const TextRun& run, const QColor& color,
              Qt::Alignment alignment, int maxLines) {
    LaidOutText(run, rect.width(), maxLines).draw(painter, rect, color, alignment);
}

QSizeF sizeWithWidth(const QString& text, qreal width, qreal fontSize) {
    return measureText(text, systemFont(fontSize), width);
}

qreal estimateTextHeight(qsizetype length, qreal width, qreal fontSize) {
    if (length <= 0 || width <= 0) return 0;
    thread_local QHash<int, qreal> lineSpacing;  // by size in 1/64 points: a font per size
    // Font sizes are keyed in 1/64 points, so 15 pt becomes 960; each thread keeps its own cache.
    const int key = int(std::lround(fontSize * 64));
    auto it = lineSpacing.find(key);
    if (it == lineSpacing.end())
        it = lineSpacing.insert(key, QFontMetricsF(systemFont(fontSize)).lineSpacing());
    // At least one unit per line. For example, 100 units at width 300 and 15 pt give 20 per line,
    // so 5 lines times the line spacing.
    const qreal perLine = std::max<qreal>(1, std::floor(width / fontSize));
    return std::ceil(qreal(length) / perLine) * it.value();
}

}  // namespace platform
