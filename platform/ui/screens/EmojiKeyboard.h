#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "platform/image/Image.h"

namespace platform {

class Button;
class PageControl;
class Window;

// The emoji keyboard: a strip of kHeight points that pages through the emoji of one category at
// a time (a swipe or the dots change page), with a backspace key ending every page and a bar of
// category buttons along the bottom (which may be hidden). The bottom-right corner can hold a
// button of the owner's (a "发送"); the category bar keeps clear of it. Emoji are drawn with the
// colour emoji font. It lives in the window's keyboard layer, so it lies over the screens and
// under alerts and the heads-up display.
class EmojiKeyboard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 216;
    static constexpr int kColumns = 7;
    static constexpr int kRows = 3;
    // Emoji a page holds: the last key of a page is the backspace.
    static constexpr int kPerPage = kColumns * kRows - 1;

    struct Category {
        QString name;
        QStringList emoji;
    };
    // The built-in categories, in the bar's order.
    static const QList<Category>& categories();

    explicit EmojiKeyboard(QWidget* parent = nullptr);

    // Adds the keyboard to the window's keyboard layer at the given frame (window points).
    void showInWindow(Window* window, const QRect& frame);

    int currentCategory() const { return category_; }
    void setCurrentCategory(int category);
    int currentPage() const { return page_; }
    int pageCount() const;
    void setCurrentPage(int page);
    // The emoji on the page in sight, in key order.
    QStringList visibleEmoji() const;

    void setCategoryBarHidden(bool hidden);
    bool isCategoryBarHidden() const { return barHidden_; }
    // Images of the category buttons (all categories); without them a button shows the
    // category's first emoji.
    void setCategoryImages(const Image& selected, const Image& nonSelected);
    void setBackspaceImage(const Image& image);
    void setBackgroundColor(const QColor& color);

    // Places a widget of the owner's in the bottom-right corner (at its own size); the keyboard
    // takes it as a child. Null removes it.
    void setAccessoryView(QWidget* view);
    QWidget* accessoryView() const { return accessory_.data(); }

signals:
    void didUseEmoji(const QString& emoji);
    void didPressBackspace();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    class Key;
    void rebuildKeys();
    void rebuildBar();
    void layoutParts();
    QRect keyRect(int index) const;

    int category_ = 0;
    int page_ = 0;
    bool barHidden_ = false;
    Image selectedImage_, nonSelectedImage_, backspaceImage_;
    QColor background_ = QColor(236, 236, 236);
    QList<Key*> keys_;
    Key* backspace_ = nullptr;
    QList<Button*> barButtons_;
    PageControl* dots_ = nullptr;
    QPointer<QWidget> accessory_;
    QPointF pressPos_;
    bool pressing_ = false;
};

}  // namespace platform
