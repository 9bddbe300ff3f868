/*
 * A keyboard widget showing the emoji of one category a page at a time, with a backspace key, page
 * dots and a category bar along the bottom. A fixed set of Key widgets is made once; rebuildKeys
 * refills them from category_ and page_, rebuildBar recreates the category buttons, and
 * layoutParts places everything from the current size. Keys let presses pass through, so the
 * keyboard itself sees press and release and turns pages on a sideways swipe, while tap
 * recognizers on the keys emit didUseEmoji or didPressBackspace.
 */
#include "platform/ui/screens/EmojiKeyboard.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTextBoundaryFinder>

#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Emoji.h"
#include "platform/ui/controls/Font.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/ui/controls/TextMeasure.h"
#include "platform/ui/gestures/TapGesture.h"
#include "platform/ui/screens/Window.h"

namespace platform {
namespace {
// Layout from top: a kGridTop gap, rows of kKeyHeight, the page dots, and a bar of kBarHeight
// pinned to the bottom edge.
constexpr int kKeyHeight = 44;
constexpr int kGridTop = 6;
constexpr int kDotsHeight = 16;
constexpr int kBarHeight = 40;
// A swipe must move more than 40 points sideways, and more sideways than vertically.
constexpr qreal kSwipeDistance = 40;

// Splits a run of emoji into what a person sees as one each (flags, skin tones, sequences),
// each in the form a phone's keyboard types: a picture (☝ with U+FE0F), never text.
QStringList graphemes(const QString& text) {
    // toNextBoundary returns -1 past the end, ending the loop; clusters that are only whitespace
    // trim to empty and are dropped.
    QStringList out;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int start = 0;
    while (finder.toNextBoundary() != -1) {
        const int end = finder.position();
        const QString g = text.mid(start, end - start).trimmed();
        if (!g.isEmpty()) out << emojiPresentationOf(g);
        start = end;
    }
    return out;
}
// Draws an emoji (or the backspace's sign) centred in `rect`, as texts draw them.
void drawEmoji(QPainter* p, const QRectF& rect, const QString& emoji, qreal fontSize,
               const QColor& color) {
    drawText(p, rect, TextRun{emoji, systemFont(fontSize), {}}, color, Qt::AlignCenter);
}
// An emoji drawn as a 24-point picture (the category buttons).
Image emojiImage(const QString& emoji) {
    // Drawn at device pixel ratio 2: 48 by 48 pixels for a 24 by 24 point image.
    const qreal dpr = 2;
    QImage img(QSize(24, 24) * dpr, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::transparent);
    QPainter p(&img);
    drawEmoji(&p, QRectF(0, 0, 24, 24), emoji, 20, Qt::black);
    p.end();
    return Image(img, dpr);
}
}  // namespace

// The formatter measures emoji widths differently on each pass: it leaves this table alone.
// clang-format off
const QList<EmojiKeyboard::Category>& EmojiKeyboard::categories() {
    // A function-local static, so the splitting runs once, on first call; a category's index in
    // this list is the number category_ and the bar buttons use.
    static const QList<Category> all = {
        {QStringLiteral("表情"),
         graphemes(QStringLiteral("😀😃😄😁😆😅😂🤣😊😇🙂🙃😉😌😍🥰😘😗😙😚😋😛😝😜🤪🤨🧐🤓😎"
                                  "🤩"
                                  "🥳"
                                  "😏"
                                  "😒"
                                  "😞"
                                  "😔😟😕🙁"
                                  "😣😖😫😩🥺😢😭😤😠😡🤬🤯😳🥵🥶😱😨😰😥😓🤗🤔🤭🤫🤥😶"
                                  "😐"
                                  "😑"
                                  "😬"
                                  "🙄"
                                  "😯"
                                  "😦😧😮😲🥱😴"
                                  "🤤😪😵🤐🥴🤢🤮🤧😷🤒🤕"))},
        {QStringLiteral("手势"),
         graphemes(QStringLiteral(
             "👍👎👌✌🤞🤟🤘🤙👈👉👆👇☝✋🤚🖐🖖👋👏"
             "🙌👐🤲🤝🙏✍💪"
             "👀👂👃👄💋❤🧡💛💚💙💜🖤🤍💔💕💞💓💗💖💘"
             "💝"))},
        {QStringLiteral("自然"),
         graphemes(QStringLiteral(
             "🐶🐱🐭🐹🐰🦊🐻🐼🐨🐯🦁🐮🐷🐸🐵🐔🐧🐦🐤🦆🦅"
             "🦉"
             "🐺"
             "🐗"
             "🐴"
             "🦄🐝🐛"
             "🦋🐌🐞🌸🌹🌺🌻🌼🌷🌱🌲🌳🌴🌵🍀🍁🍂🍃🌞🌝🌛⭐🌟✨"
             "⚡"
             "🔥"
             "🌈"
             "☀"
             "⛅"
             "☁"
             "🌧⛄❄💧🌊"))},
        {QStringLiteral("食物"),
         graphemes(QStringLiteral(
             "🍏🍎🍐🍊🍋🍌🍉🍇🍓🍈🍒🍑🥭🍍🥥🥝🍅🍆🥑🥦🥒"
             "🌶"
             "🌽"
             "🥕"
             "🥔"
             "🍠"
             "🥐"
             "🍞🥖🧀🥚🍳🥞🥓🍗🍖🌭🍔🍟🍕🥪🌮🍝🍜🍲🍛🍣🍱"
             "🥟"
             "🍤"
             "🍙"
             "🍚"
             "🍘"
             "🍥"
             "🍡🍧🍨🍦🍰🎂🍮🍭🍬🍫🍿🍩🍪☕🍵🥤🍺🍻🥂🍷"))},
        {QStringLiteral("物品"),
         graphemes(QStringLiteral(
             "⚽🏀🏈⚾🎾🏐🏉🎱🏓🏸🥅⛳🎯🎮🎲🎸🎹🎺🎻🎬🎤🎧"
             "📷"
             "📱"
             "💻"
             "⌚"
             "💡📚📖✏📝📌📎✂🔑🎁🎈🎉🎊🎀🏆🏅🚗🚕🚌🚲✈🚀"
             "⛵"
             "🏠"
             "🏫"
             "⏰"
             "💰"
             "✅❌❓❗💯🆗🆒🆕"))},
    };
    return all;
}
// clang-format on

// One key: an emoji (or the backspace) drawn in its cell. It does not take the press, so a swipe
// that starts on it still turns the page; its tap recognizer types it.
class EmojiKeyboard::Key : public QWidget {
public:
    // With no mouse handlers of its own, a Key leaves presses to its parent, the keyboard.
    explicit Key(QWidget* parent) : QWidget(parent) {}
    void setEmoji(const QString& emoji) {
        emoji_ = emoji;
        image_ = Image();
        setAccessibleName(emoji);
        update();
    }
    void setImage(const Image& image, const QString& name) {
        image_ = image;
        emoji_.clear();
        setAccessibleName(name);
        update();
    }
    QString emoji() const { return emoji_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (!image_.isNull()) {
            // The image is fitted into 60% of the key keeping its aspect ratio and centred: a 50
            // by 44 key gives a 30 by 26.4 box.
            const QSizeF s = image_.size().scaled(QSizeF(size()) * 0.6, Qt::KeepAspectRatio);
            image_.draw(&p,
                        QRectF(QPointF((width() - s.width()) / 2, (height() - s.height()) / 2), s));
            return;
        }
        QString shown = emoji_;
        if (shown.isEmpty()) shown = QStringLiteral("⌫");
        // An empty emoji is the backspace, whose sign is drawn smaller (22 points against 28).
        drawEmoji(&p, rect(), shown, emoji_.isEmpty() ? 22 : 28, QColor(90, 90, 90));
    }

private:
    QString emoji_;
    Image image_;
};

EmojiKeyboard::EmojiKeyboard(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("emojiKeyboard"));
    setAccessibleName(QStringLiteral("表情键盘"));
    resize(375, kHeight);
    // The keys are made once and refilled per page; a tap checks for an empty emoji because keys
    // past a page's last emoji hold none.
    for (int i = 0; i < kPerPage; ++i) {
        auto* key = new Key(this);
        TapGesture::onTap(key, this, [this, key] {
            if (!key->emoji().isEmpty()) emit didUseEmoji(key->emoji());
        });
        keys_.append(key);
    }
    // Starts with a null image, so it paints the backspace sign until setBackspaceImage supplies
    // one.
    backspace_ = new Key(this);
    backspace_->setImage(Image(), QStringLiteral("删除"));
    TapGesture::onTap(backspace_, this, [this] { emit didPressBackspace(); });
    dots_ = new PageControl(this);
    dots_->setPageIndicatorColor(QColor(0, 0, 0, 40));
    dots_->setCurrentPageIndicatorColor(QColor(0, 0, 0, 110));
    rebuildBar();
    rebuildKeys();
    layoutParts();
}

void EmojiKeyboard::showInWindow(Window* window, const QRect& frame) {
    // frame is in the window's coordinates; raise keeps the keyboard above others in its layer.
    window->addLayer(this, Window::Layer::Keyboard);
    setGeometry(frame);
    show();
    raise();
}

int EmojiKeyboard::pageCount() const {
    // value gives an empty category for a bad index; the ceiling division gives at least one page,
    // even for no emoji.
    const int n = int(categories().value(category_).emoji.size());
    return std::max(1, (n + kPerPage - 1) / kPerPage);
}

void EmojiKeyboard::setCurrentCategory(int category) {
    category = std::clamp(category, 0, int(categories().size()) - 1);
    // Choosing the shown category again while on a later page returns to its first page.
    if (category == category_ && page_ == 0) return;
    category_ = category;
    page_ = 0;
    rebuildBar();
    rebuildKeys();
}

void EmojiKeyboard::setCurrentPage(int page) {
    page = std::clamp(page, 0, pageCount() - 1);
    if (page == page_) return;
    page_ = page;
    rebuildKeys();
}

QStringList EmojiKeyboard::visibleEmoji() const {
    // mid gives a shorter list on the last page.
    return categories().value(category_).emoji.mid(page_ * kPerPage, kPerPage);
}

void EmojiKeyboard::setCategoryBarHidden(bool hidden) {
    barHidden_ = hidden;
    layoutParts();
}

void EmojiKeyboard::setCategoryImages(const Image& selected, const Image& nonSelected) {
    selectedImage_ = selected;
    nonSelectedImage_ = nonSelected;
    rebuildBar();
}

void EmojiKeyboard::setBackspaceImage(const Image& image) {
    backspaceImage_ = image;
    backspace_->setImage(image, QStringLiteral("删除"));
}

void EmojiKeyboard::setBackgroundColor(const QColor& color) {
    background_ = color;
    update();
}

void EmojiKeyboard::setAccessoryView(QWidget* view) {
    // A replaced accessory is deleted later; passing the same view again keeps it, and the new
    // view becomes the keyboard's child.
    if (accessory_ && accessory_ != view) accessory_->deleteLater();
    accessory_ = view;
    if (view) {
        view->setParent(this);
        view->show();
        view->raise();
    }
    layoutParts();
}

void EmojiKeyboard::rebuildKeys() {
    const QStringList shown = visibleEmoji();
    for (int i = 0; i < keys_.size(); ++i) {
        // value gives an empty string past the page's end, and that key is hidden.
        keys_[i]->setEmoji(shown.value(i));
        keys_[i]->setVisible(i < shown.size());
    }
    dots_->setNumberOfPages(pageCount());
    dots_->setCurrentPage(page_);
    dots_->setVisible(pageCount() > 1);
}

void EmojiKeyboard::rebuildBar() {
    // Buttons are recreated on each category or image change so each one's selected state and
    // image follow category_; the captured i selects its category.
    qDeleteAll(barButtons_);
    barButtons_.clear();
    for (int i = 0; i < categories().size(); ++i) {
        auto* b = new Button(this);
        const Category& c = categories()[i];
        // The button shows a picture, never a title, so a screen reader keeps the category's name
        // (a button's name follows the title it shows).
        if (!selectedImage_.isNull() || !nonSelectedImage_.isNull())
            b->setImage(i == category_ ? selectedImage_ : nonSelectedImage_);
        else
            b->setImage(emojiImage(c.emoji.value(0)));
        b->setSelected(i == category_);
        b->setAccessibleName(c.name);
        connect(b, &QAbstractButton::clicked, this, [this, i] { setCurrentCategory(i); });
        barButtons_.append(b);
    }
    layoutParts();
}

QRect EmojiKeyboard::keyRect(int index) const {
    // Columns have fractional width with rounded edges so cells tile without gaps: a width of 100
    // in 3 columns puts columns at 0, 33, 67 with widths 33, 34, 33.
    const qreal w = qreal(width()) / kColumns;
    const int row = index / kColumns, column = index % kColumns;
    return QRect(qRound(column * w), kGridTop + row * kKeyHeight,
                 qRound((column + 1) * w) - qRound(column * w), kKeyHeight);
}

void EmojiKeyboard::layoutParts() {
    for (int i = 0; i < keys_.size(); ++i) keys_[i]->setGeometry(keyRect(i));
    backspace_->setGeometry(keyRect(kPerPage));
    const int dotsTop = kGridTop + kRows * kKeyHeight;
    dots_->setGeometry(0, dotsTop, width(), kDotsHeight);
    int reserved = 0;
    // The accessory sits in the bottom-right corner; its width is taken from the bar, whose
    // buttons share the rest.
    if (accessory_) {
        const QSize s = accessory_->size();
        accessory_->move(width() - s.width(), height() - s.height());
        reserved = s.width();
    }
    const int n = int(barButtons_.size());
    const qreal w = n ? qreal(width() - reserved) / n : 0;
    for (int i = 0; i < n; ++i) {
        barButtons_[i]->setGeometry(qRound(i * w), height() - kBarHeight,
                                    qRound((i + 1) * w) - qRound(i * w), kBarHeight);
        // Hidden buttons keep their geometry, so showing the bar again needs no relayout.
        barButtons_[i]->setVisible(!barHidden_);
    }
}

void EmojiKeyboard::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    layoutParts();
}

void EmojiKeyboard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), background_);
    // The bar's top line and the highlight behind the current category are drawn only while the
    // bar shows.
    if (barHidden_) return;
    p.fillRect(QRect(0, height() - kBarHeight, width(), 1), QColor(0, 0, 0, 30));
    if (Button* b = barButtons_.value(category_)) p.fillRect(b->geometry(), QColor(0, 0, 0, 18));
}

void EmojiKeyboard::mousePressEvent(QMouseEvent* e) {
    // Only a left press arms a swipe; accepting it makes the release come here too.
    pressing_ = e->button() == Qt::LeftButton;
    pressPos_ = e->position();
    e->accept();
}

void EmojiKeyboard::mouseReleaseEvent(QMouseEvent* e) {
    if (!pressing_) return;
    pressing_ = false;
    const QPointF d = e->position() - pressPos_;
    // A sideways swipe turns the page: to the left the next one, to the right the previous.
    if (std::abs(d.x()) > kSwipeDistance && std::abs(d.x()) > std::abs(d.y()))
        setCurrentPage(page_ + (d.x() < 0 ? 1 : -1));
}

}  // namespace platform
