#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include "platform/image/Image.h"
#include "platform/ui/screens/ViewController.h"

class QStackedWidget;

namespace platform {

class Animation;
class TabBarItem;

// The bar of tab items along the bottom of a TabBarController.
class TabBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 49;
    explicit TabBar(QWidget* parent = nullptr);

    void setItems(const QList<TabBarItem*>& items);
    int count() const { return buttons_.size(); }
    QWidget* button(int index) const { return buttons_.value(index); }
    void setSelectedIndex(int index);
    int selectedIndex() const { return selected_; }

    // Stretched over the bar (clipped to it); null: the default light bar.
    void setBackgroundImage(const Image& image);
    Image backgroundImage() const { return background_; }

    QSize sizeHint() const override { return QSize(375, kHeight); }

signals:
    void tapped(int index);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    // Left and right move the focus from item to item and switch to it, as on a tab list; Tab
    // stops at the selected item only.
    void keyPressEvent(QKeyEvent* e) override;

private:
    void layoutButtons();
    QList<QWidget*> buttons_;
    int selected_ = -1;
    Image background_;
};

// Screens side by side, one selected, with custom tab items along the bottom. Any screen inside
// can hide or show the bar (tabBarController()->setTabBarHidden); the selected screen then takes
// the whole height.
class TabBarController : public ViewController {
    Q_OBJECT
public:
    // How long the bar takes to rise back when shown with animation.
    static constexpr qint64 kBarAnimationMs = 300;

    explicit TabBarController(QObject* parent = nullptr);

    void setViewControllers(const QList<ViewController*>& controllers);
    QList<ViewController*> viewControllers() const;
    int selectedIndex() const { return selected_; }
    void setSelectedIndex(int index);
    ViewController* selectedViewController() const;

    TabBar* tabBar();
    bool isTabBarHidden() const { return hidden_; }
    void setTabBarHidden(bool hidden, bool animated);

signals:
    void selectionChanged(int index);
    void tabBarHiddenChanged(bool hidden);

protected:
    void loadView() override;
    QList<ViewController*> visibleChildViewControllers() const override;
    // Called just before the screen of tab `index` is shown (its view made and put in sight),
    // when the bar is first shown and at each selection: a screen made on demand is put in place
    // here.
    virtual void willShowTab(int index) { Q_UNUSED(index); }

private:
    void refreshItems();
    QList<QPointer<ViewController>> controllers_;
    int selected_ = -1;
    bool hidden_ = false;
    TabBar* bar_ = nullptr;
    QPointer<Animation> barAnimation_;
    QStackedWidget* content_ = nullptr;
};

}  // namespace platform
