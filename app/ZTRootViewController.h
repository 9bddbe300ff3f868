#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "platform/ui/screens/TabBarController.h"

// The four tabs of a signed-in user: Home, Square, Life and Me, each in a navigation stack of
// its own. Every instance makes fresh screens and starts on Home.
//
// Only Home, the tab in sight, is made before the tabs' first frame: the other three screens
// (in their stacks already, so the bar shows their items) and the pictures of the items' other
// state come once that frame has been painted, or as soon as another tab is about to be shown.
class ZTRootViewController : public platform::TabBarController {
    Q_OBJECT
public:
    explicit ZTRootViewController(QObject* parent = nullptr);

signals:
    // Once, right after the first frame of Home with its news rows has been painted.
    void firstContentPainted();

protected:
    void viewDidLoad() override;
    void willShowTab(int index) override;

private:
    struct Tab {
        QString title;
        QString image;
        std::function<platform::ViewController*()> make;
    };
    static QList<Tab> tabs();
    void setupViewControllers();
    // Makes the screens and the item pictures the first frame did not need; once.
    void completeTabs();

    bool complete_ = false;
};
