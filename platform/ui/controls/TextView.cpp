/*
 * A plain-text QTextEdit that sends each edit the person makes through the should-change-text
 * hook, sends each gain of focus through the should-begin-editing hook, and reports its content
 * size. Key presses, input method commits and pasted or dropped data each work out the replaced
 * range and the replacement. They then ask mayChange and either pass the event on to QTextEdit or
 * drop it. deleteBackward and insertText follow the same path for the emoji keyboard. Focus events
 * keep editing_ in step with didBeginEditing and didEndEditing. Layout changes, resizes and
 * setText all go through reportContentSize, which emits only when the size differs from
 * lastContentSize_.
 */
#include "platform/ui/controls/TextView.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QSyntaxHighlighter>
#include <QTextCursor>

#include "platform/ui/controls/Emoji.h"
#include "platform/ui/controls/Font.h"

namespace platform {
namespace {
// The range an edit by the person replaces: the selection, else nothing at the cursor.
std::pair<int, int> selectionRange(const QTextCursor& c) {
    // Offsets are document positions in UTF-16 units. With no selection, start equals end, so the
    // length is 0: a cursor at 5 gives {5, 0}, and a selection from 3 to 7 gives {3, 4}.
    return {c.selectionStart(), c.selectionEnd() - c.selectionStart()};
}

// Draws the emoji of the text from the colour emoji font, as labels do; the text itself is left
// as it is.
class EmojiHighlighter : public QSyntaxHighlighter {
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;

protected:
    void highlightBlock(const QString& text) override {
        // setFormat only changes how the characters are drawn, so the document's text and the
        // offsets given to the hook stay the same.
        for (const QTextLayout::FormatRange& range : emojiFormats(text))
            setFormat(range.start, range.length, range.format);
    }
};

// Only text a plain key would insert counts as typing; Shift is allowed. Shortcuts with Control,
// Alt or Meta, keys with no text, and control characters other than tab are passed to QTextEdit
// without asking the hook.
bool isTyping(const QKeyEvent* e) {
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString t = e->text();
    if (t.isEmpty()) return false;
    for (QChar ch : t)
        if (!ch.isPrint() && ch != QLatin1Char('\t')) return false;
    return true;
}
}  // namespace

TextView::TextView(QWidget* parent) : QTextEdit(parent) {
    setAcceptRichText(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    setFont(systemFont(12));
    QPalette pal = palette();
    pal.setColor(QPalette::PlaceholderText, QColor(199, 199, 205));
    setPalette(pal);
    // The text insets are margins around the viewport, so the placeholder sits where the text
    // starts.
    document()->setDocumentMargin(0);
    // Its parent is the document, so no pointer to it is kept.
    new EmojiHighlighter(document());
    setViewportMargins(int(kInsetSide), int(kInsetTop), int(kInsetSide), int(kInsetBottom));
    setBackgroundColor(Qt::white);
    // The layout reports every size change; reportContentSize then filters out repeats.
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { reportContentSize(); });
    // Seeded so that only a later, real change is reported.
    lastContentSize_ = contentSize();
}

void TextView::setText(const QString& text) {
    // The document stays, and with it the highlighter made with the view.
    setPlainText(text);
    // Keeps the text insets coming from the viewport margins alone, as set up in the constructor.
    document()->setDocumentMargin(0);
    moveCursor(QTextCursor::End);
    // If the layout has already reported this size, this call emits nothing, because the size
    // matches the last one.
    reportContentSize();
}

void TextView::setPlaceholder(const QString& placeholder) {
    setPlaceholderText(placeholder);
    // A name the screen gave is the screen's to keep.
    const bool ownName = accessibleName().isEmpty() || accessibleName() == placeholderName_;
    if (ownName && placeholder != accessibleName()) {
        placeholderName_ = placeholder;
        setAccessibleName(placeholder);
    }
}

void TextView::setBackgroundColor(const QColor& color) {
    QPalette pal = palette();
    pal.setColor(QPalette::Base, color);
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
    // A fully transparent colour turns off filling, so whatever lies behind the view shows
    // through.
    const bool fill = color.alpha() > 0;
    setAutoFillBackground(fill);
    viewport()->setAutoFillBackground(fill);
}

void TextView::setShouldBeginEditing(const QObject* owner, ShouldBeginEditing fn) {
    beginOwner_ = owner;
    // A null owner clears the hook even when fn is given.
    shouldBegin_ = owner ? std::move(fn) : ShouldBeginEditing();
}

void TextView::setShouldChangeText(const QObject* owner, ShouldChangeText fn) {
    changeOwner_ = owner;
    shouldChange_ = owner ? std::move(fn) : ShouldChangeText();
}

bool TextView::mayBegin() const {
    // The owner is a QPointer, so once it is destroyed it reads as null and the change is allowed
    // without asking.
    return !shouldBegin_ || !beginOwner_ || shouldBegin_();
}

bool TextView::mayChange(int position, int length, const QString& replacement) const {
    return !shouldChange_ || !changeOwner_ || shouldChange_(position, length, replacement);
}

QSizeF TextView::contentSize() const {
    // Example: a document 34 points tall gives a height of 34 + 8 + 8 = 50; the width is the whole
    // widget's width.
    return QSizeF(width(), document()->size().height() + kInsetTop + kInsetBottom);
}

void TextView::reportContentSize() {
    const QSizeF size = contentSize();
    // Listeners hear only real changes, not each relayout.
    if (size == lastContentSize_) return;
    lastContentSize_ = size;
    emit contentSizeChanged(size);
}

void TextView::resizeEvent(QResizeEvent* e) {
    QTextEdit::resizeEvent(e);
    // A view that follows its own size reports (a bar growing with its text) may be resized from
    // inside Qt's placing of its viewport, which then wraps the text at the viewport's old width
    // and scrolls sideways to the cursor. The lines wrap at the width the view has.
    if (lineWrapMode() == WidgetWidth) {
        const QMargins margins = viewportMargins();
        // Example: a contents rect 300 wide with side margins of 5 and 5 wraps at 290.
        const int wrap = contentsRect().width() - margins.left() - margins.right();
        if (int(document()->pageSize().width()) != wrap) {
            document()->setPageSize(QSizeF(wrap, -1));
            // Undoes the sideways scroll to the cursor that wrapping at the old width caused.
            horizontalScrollBar()->setValue(0);
        }
    }
    reportContentSize();
}

void TextView::deleteBackward() {
    QTextCursor c = textCursor();
    // At position 0 nothing can be selected, so the next check returns without asking.
    if (!c.hasSelection()) c.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
    if (!c.hasSelection()) return;
    const auto [position, length] = selectionRange(c);
    // An empty replacement tells the hook this is a deletion.
    if (!mayChange(position, length, QString())) return;
    c.removeSelectedText();
    setTextCursor(c);
}

void TextView::insertText(const QString& text) {
    if (text.isEmpty()) return;
    QTextCursor c = textCursor();
    const auto [position, length] = selectionRange(c);
    if (!mayChange(position, length, text)) return;
    c.insertText(text);
    setTextCursor(c);
}

bool TextView::becomeFirstResponder() {
    setFocus(Qt::OtherFocusReason);
    // editing_ was set by focusInEvent, so this is false when the hook refused or no focus-in
    // arrived.
    return editing_;
}

void TextView::resignFirstResponder() {
    // clearFocus leads to focusOutEvent, which may already end editing; the check below then emits
    // nothing more.
    if (hasFocus()) clearFocus();
    if (editing_) {
        editing_ = false;
        emit didEndEditing();
    }
}

void TextView::keyPressEvent(QKeyEvent* e) {
    // Read-only views never ask the hook.
    if (isReadOnly()) return QTextEdit::keyPressEvent(e);
    QTextCursor c = textCursor();
    bool edits = false;
    QString replacement;
    if (e->matches(QKeySequence::Cut)) {
        // A cut with no selection changes nothing, so the hook is not asked.
        edits = c.hasSelection();
    } else if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete) {
        // Moves only this copy of the cursor to find the range. At the start or end of the text
        // nothing is selected, so the hook is not asked. QTextEdit still performs the deletion
        // itself.
        if (!c.hasSelection())
            c.movePosition(e->key() == Qt::Key_Backspace ? QTextCursor::PreviousCharacter
                                                         : QTextCursor::NextCharacter,
                           QTextCursor::KeepAnchor);
        edits = c.hasSelection();
    } else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        edits = true;
        // Return and Enter ask the hook with a newline as the replacement.
        replacement = QStringLiteral("\n");
    } else if (isTyping(e)) {
        edits = true;
        replacement = e->text();
    }
    if (edits) {
        const auto [position, length] = selectionRange(c);
        if (!mayChange(position, length, replacement)) {
            // Accepting the refused key keeps it from reaching the parent widgets.
            e->accept();
            return;
        }
    }
    // Allowed edits and all other keys, such as navigation and shortcuts, are handled by QTextEdit
    // as usual.
    QTextEdit::keyPressEvent(e);
}

void TextView::inputMethodEvent(QInputMethodEvent* e) {
    // Events that only update the preedit text pass through without asking.
    if (!isReadOnly() && (!e->commitString().isEmpty() || e->replacementLength() > 0)) {
        const QTextCursor c = textCursor();
        auto [position, length] = selectionRange(c);
        if (!c.hasSelection()) {
            // replacementStart is relative to the cursor: a cursor at 10 with start -2 and length
            // 2 gives the range {8, 2}.
            position += e->replacementStart();
            length = e->replacementLength();
        }
        if (!mayChange(position, length, e->commitString())) {
            // Keep the composition going, drop what it commits.
            QInputMethodEvent kept(e->preeditString(), e->attributes());
            QTextEdit::inputMethodEvent(&kept);
            e->accept();
            return;
        }
    }
    QTextEdit::inputMethodEvent(e);
}

void TextView::insertFromMimeData(const QMimeData* source) {
    // Markup arrives only as its text, and insertText asks the hook; an empty text is ignored
    // there.
    if (!isReadOnly() && source) insertText(source->text());
}

void TextView::focusInEvent(QFocusEvent* e) {
    // Focus that returns because the window was activated again neither asks the hook nor begins
    // editing a second time.
    if (!editing_ && e->reason() != Qt::ActiveWindowFocusReason) {
        if (!mayBegin()) {
            // Skipping QTextEdit's handler means no cursor appears in the refused view.
            clearFocus();
            return;
        }
        editing_ = true;
        // The base class runs first, so listeners see the view already focused.
        QTextEdit::focusInEvent(e);
        emit didBeginEditing();
        return;
    }
    QTextEdit::focusInEvent(e);
}

void TextView::focusOutEvent(QFocusEvent* e) {
    QTextEdit::focusOutEvent(e);
    // Losing focus to another window or to a popup, such as the context menu, does not end
    // editing.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) return;
    if (editing_) {
        editing_ = false;
        emit didEndEditing();
    }
}

void endEditing(QWidget* view) {
    QWidget* focused = QApplication::focusWidget();
    // Acts only when the focus is in the view itself or in one of its descendants.
    if (!view || !focused || !(focused == view || view->isAncestorOf(focused))) return;
    // A TextView resigns so that didEndEditing is emitted; any other widget just loses focus.
    if (auto* tv = qobject_cast<TextView*>(focused)) return tv->resignFirstResponder();
    focused->clearFocus();
}

}  // namespace platform
