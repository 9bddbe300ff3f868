#pragma once

// The Home and Life tabs against one stand-in per suite: a signed-in session, the reply cache's
// tables made and their content rows emptied before each test, the fake outside services, and
// the tab's screen as the root of a navigation stack inside a tab bar. Reply bodies for scripted
// content replies.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "tests/support/Driver.h"
#include "tests/support/ServiceFakes.h"
#include "tests/support/StandIn.h"

namespace platform {
class NavigationController;
class TabBarController;
class ViewController;
}  // namespace platform

namespace zt::test {

// An "Items" reply: slides ({"ImagePath","Url"}), links ({"ImagePath","Name","Url"}) or news
// ({"ID","Title","From","Time","Url"}); with a status unless `status` is empty (the news list
// carries none).
QString itemsBody(const QJsonArray& items, std::optional<int> status = 0);
QJsonArray slideItems(int n, const QString& tag);
QJsonArray linkItems(const QStringList& names);
QJsonObject newsItem(const QString& title, const QString& from, const QString& time);

class ContentTabTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Shows `root` as the first screen of a navigation stack in a one-tab tab bar.
    void showInTab(platform::ViewController* root);
    // Waits in real time for replies while moving virtual time on (animations, delays) until
    // pred holds; false when it never did within timeoutMs.
    bool waitAdvancing(const std::function<bool()>& pred, int timeoutMs = 10000);
    // Waits until the stand-in has received n requests of op.
    bool waitForRequests(const QString& op, int n, int timeoutMs = 10000);
    // The stored JSON of a one-row cache table, or an empty object when none.
    static QJsonObject cached(const QString& table, const QString& column);
    static void store(const QString& table, const QString& column, const QString& json);
    // The query fields of the requests of op, oldest first.
    QList<QJsonObject> queries(const QString& op) const;
    // The pushed web page on top, or null.
    template <class T>
    T* top() const {
        return qobject_cast<T*>(d->topViewController());
    }
    // Taps the back route of a pushed page (its stack pops, animated) and lets it finish.
    void popTop();

    static StandIn* standin;
    FakeServices services;
    std::unique_ptr<Driver> d;
    platform::TabBarController* tabs = nullptr;
    platform::NavigationController* nav = nullptr;
};

}  // namespace zt::test
