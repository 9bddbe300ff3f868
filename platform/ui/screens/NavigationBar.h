#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

#include "platform/image/Image.h"
#include "platform/ui/controls/KeyboardFocus.h"

class QLabel;
class QHBoxLayout;

namespace platform {

class BarButtonItem;
class NavigationItem;

// The bar at the top of a navigation stack: a back button (or the screen's left item), the
// title in the middle, the screen's right item. Its look is global to the application and
// stays in force for every bar made later. To the keyboard it is a part of its screen: Escape taps
// its back button (or left item), Return in the screen's last field its right item.
class NavigationBar : public QWidget, private keyboard::Layer {
    Q_OBJECT
public:
    struct Appearance {
        Image backgroundImage;  // stretched over the bar; null: the default light bar
        QColor titleColor = QColor(0, 0, 0);
        QColor tintColor = QColor(0, 122, 255);
    };
    static Appearance& appearance();
    static constexpr int kBarHeight = 44;

    explicit NavigationBar(QWidget* parent = nullptr);

    // Shows `item` (with a back button when `backTitle` is not null).
    void setItem(NavigationItem* item, const QString& fallbackTitle, const QString& backTitle);
    QString titleText() const;
    QWidget* backButton() const { return back_; }
    QWidget* leftButton() const { return left_; }
    QWidget* rightButton() const { return right_; }

    QSize sizeHint() const override;

signals:
    void backTapped();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // What the keyboard asks of the bar (keyboard::Layer).
    bool pressReturn() override;
    bool pressEscape() override;

    void rebuild();
    QWidget* makeItemButton(BarButtonItem* item);
    void layoutContent();

    QPointer<NavigationItem> item_;
    QString fallbackTitle_;
    QString backTitle_;
    QLabel* title_ = nullptr;
    QWidget* back_ = nullptr;
    QWidget* left_ = nullptr;
    QWidget* right_ = nullptr;
};

}  // namespace platform
