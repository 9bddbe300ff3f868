/*
 * Runs the comment bar of a topic's detail: it lays out a growing text view, a separator and an
 * emoji button, and keeps the bar along its parent's bottom edge by storing a bottom offset and
 * moving to it. System keyboard frame changes and the emoji keyboard's opening and closing all go
 * through moveBar, so the bar follows whichever keyboard is in sight. isLuaghFace_ records which
 * keyboard the emoji button shows next. The emoji keyboard is built on opening, placed in the key
 * window and removed on closing. Edits are checked against the service's comment limit, and the
 * return key or the emoji keyboard's button hands the text to the delegate.
 */
#include "square/ZTTopicInputView.h"

#include <QResizeEvent>

#include "core/Constant.h"
#include "core/ZTValidationService.h"
#include "core/ui/CustomBigButton.h"
#include "core/ui/Look.h"
#include "core/ui/UIImageCommon.h"
#include "core/ui/ZTBlueButton.h"
#include "platform/ui/controls/Font.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/TextView.h"
#include "platform/ui/layout/Animation.h"
#include "platform/ui/screens/EmojiKeyboard.h"
#include "platform/ui/screens/KeyboardFrame.h"
#include "platform/ui/screens/Window.h"

namespace {
constexpr double kTextLeft = 5;
constexpr double kTextRightGap = 45;  // room for the emoji button right of the text
constexpr double kButtonGap = 5;
constexpr double kButtonHeight = 38;
constexpr double kBarPadding = 12;  // the bar is the text's content height + this
// A content height must exceed this before the bar follows it; smaller reports leave both heights
// as they were.
constexpr double kSmallestGrowth = 15;
const QSize kSendButtonSize(80, 35);
const QColor kBarColor(249, 250, 251);
const QColor kSeparatorColor(202, 203, 205);

// Takes a keyboard out of the window at once.
void removeKeyboard(platform::EmojiKeyboard* keyboard) {
    // Null is accepted, since the destructor and removeEmojiKeyboardAtOnce pass the pointer even
    // when no emoji keyboard is open.
    if (!keyboard) return;
    if (auto* window = qobject_cast<platform::Window*>(keyboard->parentWidget()))
        window->removeLayer(keyboard);
    keyboard->hide();
    // deleteLater defers deletion to the event loop, so a call from the keyboard's own animation
    // completion does not destroy it mid-call.
    keyboard->deleteLater();
}
}  // namespace

ZTTopicInputView::ZTTopicInputView(QWidget* parent)
    : QWidget(parent),
      background_(new platform::ImageView(
          UIImageCommon::imageNamedWithCapInsets(QStringLiteral("input_background")), this)),
      topSeperator_(new QWidget(this)),
      textField_(new platform::TextView(this)),
      emotionButton_(new CustomBigButton(this)) {
    setObjectName(QStringLiteral("ZTTopicInputView"));
    background_->setObjectName(QStringLiteral("inputBackground"));
    background_->setContentMode(platform::ImageView::ContentMode::ScaleToFill);
    look::setBackgroundColor(background_, Qt::white);
    look::setBackgroundColor(this, kBarColor);
    topSeperator_->setObjectName(QStringLiteral("topSeperator"));
    look::setBackgroundColor(topSeperator_, kSeparatorColor);

    textField_->setObjectName(QStringLiteral("commentTextField"));
    textField_->setFont(platform::systemFont(look::kTitleFontPt));
    textField_->setBackgroundColor(Qt::transparent);
    setPlaceHolder(kPlaceholder);
    textField_->setShouldBeginEditing(this, [this] { return textViewShouldBeginEditing(); });
    textField_->setShouldChangeText(
        this, [this](int position, int length, const QString& replacement) {
            return textViewShouldChangeText(position, length, replacement);
        });

    emotionButton_->setObjectName(QStringLiteral("emotionButton"));
    emotionButton_->setAccessibleName(QStringLiteral("表情"));
    emotionButton_->setImage(platform::Image::named(QStringLiteral("keyboard_emotion")));
    connect(emotionButton_, &platform::Button::clicked, this,
            &ZTTopicInputView::emotionButtonClick);

    platform::KeyboardFrame::shared().onWillChangeFrame(
        this, [this](QRectF endFrame, qint64 ms) { keyboardWillChangeFrame(endFrame, ms); });
    connect(textField_, &platform::TextView::contentSizeChanged, this,
            [this](QSizeF size) { contentSizeChanged(size.height()); });
    // Takes the starting content height at once, so the bar is sized before the first change
    // signal arrives.
    contentSizeChanged(textField_->contentSize().height());

    // Front to back: button, text, separator, background.
    background_->lower();
    emotionButton_->raise();
    // The first tap on the emoji button opens the emoji keyboard.
    isLuaghFace_ = true;
}

ZTTopicInputView::~ZTTopicInputView() {
    // The emoji keyboard is made without a parent and shown in the window, so it is not a child of
    // this view and must be removed here.
    removeKeyboard(emojiKeyboardView_);
}

void ZTTopicInputView::setPlaceHolder(const QString& placeholder) {
    textField_->setPlaceholder(placeholder);
}

void ZTTopicInputView::clearInput() {
    textField_->setText(QString());
}

// ---- layout ---------------------------------------------------------------------------------

void ZTTopicInputView::place() {
    // Re-applies the stored offset with no animation, for instance after the parent is resized or
    // the bar's height changes.
    moveBar(bottomOffset_, 0);
}

void ZTTopicInputView::moveBar(double bottomOffset, qint64 durationMs) {
    // Stored even without a parent, so a later place() uses it.
    bottomOffset_ = bottomOffset;
    QWidget* host = parentWidget();
    if (!host) return;
    // The bar's top is the parent's height plus the offset (zero or negative) minus the bar's
    // height: parent 600, offset -216, bar 50 gives a top of 334.
    const QRectF frame(0, host->height() + bottomOffset_ - barHeight_, host->width(), barHeight_);
    platform::animateGeometry(this, frame.toRect(), durationMs);
}

void ZTTopicInputView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutParts();
}

void ZTTopicInputView::layoutParts() {
    const double w = width();
    const double h = height();
    topSeperator_->setGeometry(0, 0, int(w), look::kSeparatorPt);
    // The text is centred vertically and leaves room on the right for the button. Width 320 gives
    // text from 5 to 275, and the button from 280 with width 35.
    const QRectF text(kTextLeft, (h - textHeight_) / 2,
                      std::max(0.0, w - kTextLeft - kTextRightGap), textHeight_);
    textField_->setGeometry(text.toRect());
    // The background image lies exactly behind the text view.
    background_->setGeometry(text.toRect());
    const double buttonLeft = text.right() + kButtonGap;
    emotionButton_->setGeometry(QRectF(buttonLeft, (h - kButtonHeight) / 2,
                                       std::max(0.0, w - kButtonGap - buttonLeft), kButtonHeight)
                                    .toRect());
}

void ZTTopicInputView::contentSizeChanged(double contentHeight) {
    // A line or more of text: the bar grows (or shrinks) with it, without an upper bound.
    if (contentHeight <= kSmallestGrowth) return;
    // Content height 36 gives a 36-point text area and a 48-point bar.
    textHeight_ = contentHeight;
    barHeight_ = contentHeight + kBarPadding;
    layoutParts();
    // place() keeps the bar's bottom where it was, so the bar grows upward.
    place();
}

// ---- keyboards ------------------------------------------------------------------------------

void ZTTopicInputView::keyboardWillChangeFrame(const QRectF& endFrame, qint64) {
    if (!parentWidget()) return;
    // Any system keyboard frame change resets the emoji button to open the emoji keyboard next.
    isLuaghFace_ = true;
    // Keyboard top minus screen height: a top of 500 on an 800-point screen gives -300; a keyboard
    // at the bottom gives 0. The announced duration is not used; kAnimationMs is.
    moveBar(endFrame.top() - Constant::screenHeight(), kAnimationMs);
}

platform::EmojiKeyboard* ZTTopicInputView::makeEmojiKeyboard() {
    // Has no parent; showInWindow puts it into the window, and removeKeyboard later deletes it.
    auto* keyboard = new platform::EmojiKeyboard();
    keyboard->setObjectName(QStringLiteral("emojiKeyboardView"));
    keyboard->setBackgroundColor(Constant::grayColor());
    keyboard->setCategoryBarHidden(true);
    keyboard->setCurrentCategory(1);
    const auto emoji = platform::Image::named(QStringLiteral("keyboard_emotion_emoji"));
    keyboard->setCategoryImages(emoji, emoji);
    keyboard->setBackspaceImage(platform::Image::named(QStringLiteral("keyboard_emotion_delete")));
    auto* send = new ZTBlueButton();
    send->setObjectName(QStringLiteral("emojiSendButton"));
    send->setTitle(QStringLiteral("发送"));
    send->resize(kSendButtonSize);
    keyboard->setAccessoryView(send);
    connect(send, &platform::Button::clicked, this, &ZTTopicInputView::keyboardSendButtonClick);
    // At the cursor, where the backspace key beside it deletes, and only while it fits.
    connect(keyboard, &platform::EmojiKeyboard::didUseEmoji, textField_,
            &platform::TextView::insertText);
    connect(keyboard, &platform::EmojiKeyboard::didPressBackspace, textField_,
            &platform::TextView::deleteBackward);
    return keyboard;
}

void ZTTopicInputView::emotionButtonClick() {
    // When isLuaghFace_ is false, the emoji keyboard is up and this tap returns to typing.
    if (!isLuaghFace_) {
        // Back to typing.
        dismissEmotionKeyboard();
        textField_->becomeFirstResponder();
        isLuaghFace_ = true;
        return;
    }
    emotionButton_->setImage(platform::Image::named(QStringLiteral("keyboard_keyboard")));
    textField_->resignFirstResponder();
    auto* window = platform::Window::keyWindow();
    const double screenHeight = Constant::screenHeight();
    const double screenWidth = Constant::screenWidth();
    // Built only when none exists and a key window does; it starts just below the screen's bottom
    // edge and then slides up.
    if (!emojiKeyboardView_ && window) {
        emojiKeyboardView_ = makeEmojiKeyboard();
        emojiKeyboardView_->showInWindow(
            window, QRectF(0, screenHeight, screenWidth, kEmojiKeyboardHeight).toRect());
    }
    // The bar rises by exactly the emoji keyboard's height.
    moveBar(-kEmojiKeyboardHeight, kAnimationMs);
    if (emojiKeyboardView_)
        platform::animateGeometry(
            emojiKeyboardView_,
            QRectF(0, screenHeight - kEmojiKeyboardHeight, screenWidth, kEmojiKeyboardHeight)
                .toRect(),
            kAnimationMs);
    if (delegate_) delegate_->creatBgView();
    isLuaghFace_ = false;
}

void ZTTopicInputView::dismissEmotionKeyboard() {
    emotionButton_->setImage(platform::Image::named(QStringLiteral("keyboard_emotion")));
    moveBar(0, kAnimationMs);
    // Dropped now, removed once it has slid out: a new opening makes a new one.
    platform::EmojiKeyboard* closing = emojiKeyboardView_;
    emojiKeyboardView_.clear();
    if (!closing) return;
    // The slide belongs to the keyboard: its completion never runs once the keyboard is gone.
    QRect out = platform::targetGeometry(closing);
    // Only the vertical position changes: the keyboard slides down until its top is at the
    // screen's bottom.
    out.moveTop(int(Constant::screenHeight()));
    platform::animateGeometry(closing, out, kAnimationMs, [closing] { removeKeyboard(closing); });
}

void ZTTopicInputView::removeEmojiKeyboardAtOnce() {
    // No slide: typing takes over from the emoji keyboard at once.
    removeKeyboard(emojiKeyboardView_);
    emojiKeyboardView_.clear();
}

void ZTTopicInputView::keyboardSendButtonClick() {
    QString text = textField_->text();
    // Text equal to the placeholder counts as empty.
    if (text == textField_->placeholder()) text = QString();
    // Both keyboards start to leave before the delegate hears the text.
    textField_->resignFirstResponder();
    dismissEmotionKeyboard();
    if (delegate_) delegate_->topicInputViewSendClick(text);
}

// ---- text view ------------------------------------------------------------------------------

bool ZTTopicInputView::textViewShouldBeginEditing() {
    if (emojiKeyboardView_) {
        removeEmojiKeyboardAtOnce();
        // The bar leaves the emoji keyboard's place for the keyboard in sight: none on a desktop,
        // where it goes back down; a phone's own keyboard announces its frame and lifts it.
        moveBar(platform::KeyboardFrame::shared().endFrame().top() - Constant::screenHeight(),
                kAnimationMs);
    }
    // Called on every start of editing, whether or not the emoji keyboard was open.
    if (delegate_) delegate_->creatBgView();
    return true;
}

bool ZTTopicInputView::textViewShouldChangeText(int, int length, const QString& replacement) {
    // Only the return key itself sends; pasted text with line breaks goes in as it is, as long as
    // the comment stays one the service takes: typing, a paste or an emoji that would make it
    // longer is refused whole.
    if (replacement != QStringLiteral("\n")) {
        // Length after the edit. With the limit at 50: 49 characters with nothing replaced and 2
        // inserted gives 51 and is refused; replacing 1 with 2 gives 50 and is accepted.
        const qsizetype after = textField_->text().size() - length + replacement.size();
        // Deletions and replacements that are no longer than the text they replace always pass, so
        // a text over the limit can still be shortened.
        return replacement.size() <= length || after <= ZTValidationService::kMaxCommentLength;
    }
    // The return key sends the current text without the newline, and is itself refused, so no line
    // break goes in.
    if (delegate_) delegate_->topicInputViewSendClick(textField_->text());
    textField_->resignFirstResponder();
    return false;
}
