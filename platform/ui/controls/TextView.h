#pragma once

#include <QPointer>
#include <QSizeF>
#include <QTextEdit>
#include <functional>

namespace platform {

// A multi-line text view for plain text only (pasted or dropped markup arrives as its text),
// with a placeholder shown while it is empty. Its content size is the laid-out text plus the
// text insets (8 points above and below, 5 at each side), reported whenever it changes, so a bar
// or a form can grow with the text.
//
// Two hooks let the screen that owns it decide, as a text view delegate would:
// - should-begin-editing: asked before the view takes focus; a refusal keeps it unfocused;
// - should-change-text: asked before any edit by the person (typing, the return key, an input
//   method's commit, paste, cut, drop, delete backward) with the range (UTF-16 offsets) and the
//   replacement; a refusal drops the edit. Text set by code is not asked about.
// Each hook is bound to an owner and no longer asked once that is destroyed; setting one with
// no owner removes it.
class TextView : public QTextEdit {
    Q_OBJECT
public:
    using ShouldBeginEditing = std::function<bool()>;
    using ShouldChangeText =
        std::function<bool(int position, int length, const QString& replacement)>;

    static constexpr qreal kInsetTop = 8;
    static constexpr qreal kInsetBottom = 8;
    static constexpr qreal kInsetSide = 5;

    explicit TextView(QWidget* parent = nullptr);

    QString text() const { return toPlainText(); }
    // Replaces the text (the cursor goes to its end); hooks are not asked.
    void setText(const QString& text);
    QString placeholder() const { return placeholderText(); }
    // Shows `placeholder` while the view is empty, and names the view by it to a screen reader
    // (what it asks for, "评论"), unless the screen gave it a name of its own.
    void setPlaceholder(const QString& placeholder);

    void setEditable(bool editable) { setReadOnly(!editable); }
    bool isEditable() const { return !isReadOnly(); }
    void setBackgroundColor(const QColor& color);

    void setShouldBeginEditing(const QObject* owner, ShouldBeginEditing fn);
    void setShouldChangeText(const QObject* owner, ShouldChangeText fn);

    QSizeF contentSize() const;

    // Deletes the selection, else the character before the cursor (a whole emoji), when the
    // should-change-text hook allows it (the emoji keyboard's backspace).
    void deleteBackward();
    // Puts `text` in place of the selection, else at the cursor, when the should-change-text
    // hook allows it (a key of the emoji keyboard).
    void insertText(const QString& text);

    // Takes the focus (the should-begin-editing hook may refuse) / gives it up.
    bool becomeFirstResponder();
    void resignFirstResponder();
    bool isFirstResponder() const { return hasFocus(); }

signals:
    void contentSizeChanged(QSizeF size);
    void didBeginEditing();
    void didEndEditing();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    bool mayChange(int position, int length, const QString& replacement) const;
    bool mayBegin() const;
    void reportContentSize();

    QPointer<const QObject> beginOwner_;
    ShouldBeginEditing shouldBegin_;
    QPointer<const QObject> changeOwner_;
    ShouldChangeText shouldChange_;
    QSizeF lastContentSize_;
    bool editing_ = false;
    QString placeholderName_;  // the accessible name last taken from the placeholder
};

// Ends editing anywhere inside `view`: the text view or field there gives up the focus (and
// with it the keyboard).
void endEditing(QWidget* view);

}  // namespace platform
