#pragma once

#include <QList>
#include <QPointer>

#include "platform/ui/screens/ViewController.h"

class QStackedWidget;

namespace platform {

class NavigationBar;

// A stack of screens under a navigation bar. Pushing shows the new screen at once; popping
// deletes the popped screens later. The bar is shown again for every screen that comes to the
// top (a screen that wants it hidden hides it in its viewWillAppear), and a swipe to the right
// that starts anywhere on a pushed screen goes back, except on content that moves sideways under
// a drag (a widget whose takesSidewaysDrag property is true, or inside one): that drag is its own.
class NavigationController : public ViewController {
    Q_OBJECT
public:
    explicit NavigationController(ViewController* root = nullptr, QObject* parent = nullptr);

    // The stack takes vc (a screen pushes through ViewController::push, which also covers a
    // screen outside any stack).
    void pushViewController(ViewController* vc, bool animated);
    // Pops the top screen (never the root); returns it, already scheduled for deletion.
    ViewController* popViewController(bool animated);
    QList<ViewController*> popToRootViewController(bool animated);
    // Pops every screen above vc (which must be in the stack); returns them, already scheduled
    // for deletion.
    QList<ViewController*> popToViewController(ViewController* vc, bool animated);

    QList<ViewController*> viewControllers() const;
    ViewController* topViewController() const;
    // The top screen, or what is presented over this stack.
    ViewController* visibleViewController() const;

    NavigationBar* navigationBar();
    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated);

    // The back swipe (on by default).
    bool isBackSwipeEnabled() const { return backSwipe_; }
    void setBackSwipeEnabled(bool enabled) { backSwipe_ = enabled; }

signals:
    void stackChanged();

protected:
    void loadView() override;
    QList<ViewController*> visibleChildViewControllers() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showTop();
    void updateBar();
    void replaceTop(ViewController* from, ViewController* to, bool animated,
                    const QList<ViewController*>& removed);

    QList<QPointer<ViewController>> stack_;
    NavigationBar* bar_ = nullptr;
    QStackedWidget* content_ = nullptr;
    bool barHidden_ = false;
    bool backSwipe_ = true;
    QPointF swipeStart_;
    bool swipeTracking_ = false;
};

}  // namespace platform
