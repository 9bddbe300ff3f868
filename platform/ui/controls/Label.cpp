/*
 * Label keeps its text, formats and line count, and derives two caches from them: the size hint,
 * and the text laid out at the width last painted. relayout drops both whenever text, formats,
 * lines or font change. heightForWidth measures afresh each call. A label made readable for the
 * keyboard gets ReadableAccessible through the factory, which reads its name from the text on
 * demand instead of being renamed by setText.
 */
#include "platform/ui/controls/Label.h"

#include <QEvent>
#include <QPainter>
#include <cmath>

#include "platform/ui/controls/Accessible.h"
#include "platform/ui/controls/Font.h"
#include "platform/ui/controls/KeyboardFocus.h"
#include "platform/ui/controls/TextMeasure.h"

namespace platform {
namespace {

// A label a student reaches with Tab (keyboard::setReadable) reads as static text whose name is
// what it shows when a screen reader asks: a text that changes by itself (a time online) renames
// nothing on each change, so a screen reader resting on it is not interrupted every second.
class ReadableAccessible : public QAccessibleWidget {
public:
    explicit ReadableAccessible(Label* label) : QAccessibleWidget(label, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override {
        // The name is read at the moment it is asked for, so a text changing every second sends no
        // rename.
        if (t == QAccessible::Name) return static_cast<Label*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
    static QAccessibleInterface* factory(const QString&, QObject* object) {
        auto* label = qobject_cast<Label*>(object);
        // Any other object gets no interface from this factory.
        return label && keyboard::isReadable(label) ? new ReadableAccessible(label) : nullptr;
    }
};

}  // namespace

Label::Label(QWidget* parent) : QWidget(parent) {
    installAccessibleFactory(&ReadableAccessible::factory);
    setFont(systemFont(17));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

Label::Label(const QString& text, QWidget* parent) : Label(parent) {
    setText(text);
}

Label::~Label() = default;

void Label::relayout() {
    painted_.reset();
    sizeHint_.reset();
}

void Label::setText(const QString& text) {
    // The same text again returns early: no relayout, no repaint, no rename.
    if (text == text_) return;
    text_ = text;
    relayout();
    // A readable label keeps the empty name setReadable gave it; its name comes from
    // ReadableAccessible instead.
    if (!keyboard::isReadable(this)) setAccessibleName(text);
    updateGeometry();
    update();
}

void Label::setTextColor(const QColor& color) {
    color_ = color;
    update();
}

void Label::setAlignment(Qt::Alignment horizontal) {
    // Vertical bits are dropped because painting always adds vertical centring.
    alignment_ = horizontal & Qt::AlignHorizontal_Mask;
    update();
}

void Label::setNumberOfLines(int lines) {
    // Negative counts become 0, as many lines as the text needs.
    lines_ = qMax(0, lines);
    relayout();
    QSizePolicy sp = sizePolicy();
    // Only a single-line label has a height independent of its width, matching hasHeightForWidth.
    sp.setHeightForWidth(lines_ != 1);
    setSizePolicy(sp);
    updateGeometry();
    update();
}

void Label::setFormats(const QList<QTextLayout::FormatRange>& formats) {
    formats_ = formats;
    relayout();
    updateGeometry();
    update();
}

QSize Label::sizeHint() const {
    if (!sizeHint_) {
        // Measured with width 0 and kept until the next relayout.
        const QSizeF s = measureText(TextRun{text_, font(), formats_}, 0, lines_);
        sizeHint_ = QSize(int(std::ceil(s.width())), int(std::ceil(s.height())));
    }
    return *sizeHint_;
}

QSize Label::minimumSizeHint() const {
    // A single-line label may shrink to zero width but keeps its line's height; a multi-line one
    // has no minimum.
    if (lines_ == 1) return QSize(0, sizeHint().height());
    return QSize(0, 0);
}

int Label::heightForWidth(int width) const {
    // Not cached: each width asked for is measured again.
    return int(std::ceil(measureText(TextRun{text_, font(), formats_}, width, lines_).height()));
}

void Label::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // A font change, whether from setFont or inherited, invalidates both caches like a text
    // change.
    if (e->type() == QEvent::FontChange) {
        relayout();
        updateGeometry();
        update();
    }
}

void Label::paintEvent(QPaintEvent*) {
    if (text_.isEmpty()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF bounds(rect());
    // The layout is rebuilt only after relayout or when the width differs from the last paint;
    // repaints at the same width reuse it.
    if (!painted_ || painted_->width() != bounds.width())
        painted_ =
            std::make_unique<LaidOutText>(TextRun{text_, font(), formats_}, bounds.width(), lines_);
    painted_->draw(&p, bounds, color_, alignment_ | Qt::AlignVCenter);
}

}  // namespace platform
