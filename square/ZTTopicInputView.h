#pragma once

#include "platform/foundation/Weak.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/ui/screens/EmojiKeyboard.h"

class CustomBigButton;
namespace platform {
class ImageView;
class TextView;
}  // namespace platform

// What the comment bar asks of the screen that holds it. Both operations are optional.
class ZTTopicInputViewDelegate : public platform::Trackable {
public:
    virtual ~ZTTopicInputViewDelegate() = default;
    // The student asked to send `text` (the return key or the emoji keyboard's "发送"); the
    // host judges and posts it.
    virtual void topicInputViewSendClick(const QString& text) { Q_UNUSED(text); }
    // Editing is about to begin or the emoji keyboard is opening: the host shows its dimming
    // view (and removes it itself).
    virtual void creatBgView() {}
};

// The comment bar at the bottom of a topic's detail: a text view that grows a line at a time,
// an emoji button that swaps the keyboard for the emoji keyboard (with its own "发送"), and the
// bar riding on whichever keyboard is up. The host adds it to a view that ends at the bottom of
// the screen; the bar keeps itself along that view's bottom edge at its own height, raised by
// the keyboard in sight. It takes no more than a comment the service accepts (50 characters).
// It sends nothing itself.
class ZTTopicInputView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kEmojiKeyboardHeight = 216;
    static constexpr qint64 kAnimationMs = 250;
    static inline const QString kPlaceholder = QStringLiteral("评论");

    explicit ZTTopicInputView(QWidget* parent = nullptr);
    ~ZTTopicInputView() override;

    void setDelegate(ZTTopicInputViewDelegate* delegate) { delegate_ = delegate; }

    // The host switches between "评论" and a reply prompt.
    void setPlaceHolder(const QString& placeholder);
    void clearInput();
    // Closes the emoji keyboard (the bar goes back down); what the emoji button does next is
    // left as it was.
    void dismissEmotionKeyboard();

    void emotionButtonClick();
    void keyboardSendButtonClick();

    // Lays the bar along its parent's bottom edge, raised by the keyboard (the host calls it
    // when its view changes size).
    void place();

    platform::TextView* textField() const { return textField_; }
    CustomBigButton* emotionButton() const { return emotionButton_; }
    platform::EmojiKeyboard* emojiKeyboardView() const { return emojiKeyboardView_.data(); }
    // True while the emoji button's next tap opens the emoji keyboard.
    bool isLuaghFace() const { return isLuaghFace_; }
    // How far the bar's bottom stands above its parent's bottom edge, as a negative offset.
    double bottomOffset() const { return bottomOffset_; }
    double barHeight() const { return barHeight_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void keyboardWillChangeFrame(const QRectF& endFrame, qint64 durationMs);
    bool textViewShouldBeginEditing();
    bool textViewShouldChangeText(int position, int length, const QString& replacement);
    void contentSizeChanged(double contentHeight);
    void moveBar(double bottomOffset, qint64 durationMs);
    void layoutParts();
    platform::EmojiKeyboard* makeEmojiKeyboard();
    void removeEmojiKeyboardAtOnce();

    platform::Weak<ZTTopicInputViewDelegate> delegate_;
    platform::ImageView* background_;
    QWidget* topSeperator_;
    platform::TextView* textField_;
    CustomBigButton* emotionButton_;
    QPointer<platform::EmojiKeyboard> emojiKeyboardView_;
    bool isLuaghFace_ = true;
    double bottomOffset_ = 0;
    double barHeight_ = 50;
    double textHeight_ = 36;
};
