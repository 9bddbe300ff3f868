// A blind student with the keyboard only: from the welcome screen to sign-in, a wrong password's
// alert closed with Return, the sign-in, the four tabs, a news row and back; each screen takes
// the focus by its title, and no typed password character reaches an accessibility event.
#include <QAccessible>
#include <QLineEdit>
#include <QTest>

#include "account/ZTLoginPhoneController.h"
#include "app/ZTRootViewController.h"
#include "home/ZTHomeController.h"
#include "home/ZTWebViewController.h"
#include "platform/ui/controls/Accessible.h"
#include "platform/ui/lists/TableViewCell.h"
#include "tests/account/AccountTestSupport.h"
#include "tests/support/Accessibility.h"

namespace zt::test {
namespace {

// The text of every text event a password field sent on towards the bridge.
QString& secureTyping() {
    static QString typed;
    return typed;
}
void listen(QAccessibleEvent* event) {
    auto* field = qobject_cast<QLineEdit*>(event->object());
    if (!field || field->echoMode() == QLineEdit::Normal) return;
    if (event->type() == QAccessible::TextInserted)
        secureTyping() += static_cast<QAccessibleTextInsertEvent*>(event)->textInserted();
    if (event->type() == QAccessible::TextRemoved)
        secureTyping() += static_cast<QAccessibleTextRemoveEvent*>(event)->textRemoved();
}

class KeyboardSignIn : public AccountTest {
protected:
    void SetUp() override {
        activateAccessibility();
        secureTyping().clear();
        QAccessible::installUpdateHandler(&listen);
        platform::installAccessibleUpdateFilter();
        AccountTest::SetUp();
    }
    void TearDown() override {
        AccountTest::TearDown();
        QAccessible::installUpdateHandler(nullptr);
        platform::installAccessibleUpdateFilter();
    }

    QString focusedName() const {
        QWidget* f = d->focused();
        QAccessibleInterface* iface = f ? QAccessible::queryAccessibleInterface(f) : nullptr;
        return iface ? iface->text(QAccessible::Name) : QString();
    }
    // Tabs on until the focus is on what `reached` takes; false after a round without it.
    bool tabUntil(const std::function<bool(QWidget*)>& reached) {
        for (int i = 0; i < 60; ++i) {
            d->press(Qt::Key_Tab);
            if (reached(d->focused())) return true;
        }
        return false;
    }
    bool tabTo(const QString& name) {
        return tabUntil([this, name](QWidget*) { return focusedName() == name; });
    }
    void typeKeys(const QString& text) {
        QTest::keyClicks(d->focused(), text);
        d->settle();
    }
    // Waits for a screen of class T at the top, moving virtual time for its animation.
    template <class T>
    bool waitForScreen() {
        return d->waitFor([this] {
            d->advance(50);
            return qobject_cast<T*>(d->topViewController()) != nullptr;
        });
    }
};

TEST_F(KeyboardSignIn, SignInTheTabsAndANewsRowFromTheKeyboardAlone) {
    EXPECT_EQ(accessibleOf(d->window())->text(QAccessible::Name), QStringLiteral("禾朗校园"));
    ASSERT_TRUE(tabTo(QStringLiteral("登录")));
    d->press(Qt::Key_Return);
    ASSERT_TRUE(waitForScreen<ZTLoginPhoneController>());
    EXPECT_EQ(focusedName(), QStringLiteral("手机号登录"));

    ASSERT_TRUE(tabUntil([](QWidget* w) { return qobject_cast<QLineEdit*>(w); }));
    typeKeys(StandIn::kSamplePhone);
    d->press(Qt::Key_Return);
    auto* password = qobject_cast<QLineEdit*>(d->focused());
    ASSERT_TRUE(password && password->echoMode() == QLineEdit::Password);
    typeKeys(QStringLiteral("654321"));
    d->press(Qt::Key_Return);
    ASSERT_TRUE(waitForAlert(QStringLiteral("账号或密码错误")));
    EXPECT_EQ(focusedName(), QStringLiteral("确定"));
    d->press(Qt::Key_Return);
    EXPECT_EQ(d->alert(), nullptr);
    EXPECT_EQ(d->focused(), password);

    d->press(Qt::Key_A, Qt::ControlModifier);
    typeKeys(StandIn::kSamplePassword);
    d->press(Qt::Key_Return);
    ASSERT_TRUE(waitForHud(QStringLiteral("登陆成功")));
    d->advance(1000);
    ASSERT_TRUE(waitForRoot<ZTRootViewController>());
    auto* tabs = rootAs<ZTRootViewController>();
    EXPECT_EQ(focusedName(), QStringLiteral("首页"));

    // The tab bar is one stop; the arrows go along it and switch tabs, and the next Tab goes
    // into the tab's screen.
    ASSERT_TRUE(tabUntil([](QWidget* w) { return w->objectName() == "tabBarButton"; }));
    const QList<QPair<Qt::Key, QString>> moves = {{Qt::Key_Right, "广场"}, {Qt::Key_Right, "生活"},
                                                  {Qt::Key_Right, "我的"}, {Qt::Key_Left, "生活"},
                                                  {Qt::Key_Left, "广场"},  {Qt::Key_Left, "首页"}};
    for (const auto& [key, title] : moves) {
        SCOPED_TRACE(title.toStdString());
        d->press(key);
        EXPECT_EQ(tabs->selectedViewController()->childViewControllers().first()->title(), title);
        EXPECT_EQ(focusedName(), title);
    }
    d->press(Qt::Key_Tab);
    EXPECT_TRUE(tabs->selectedViewController()->view()->isAncestorOf(d->focused()));

    // Home's news rows come from the stand-in; the first one opens its page.
    const auto newsRow = [](QWidget* w) {
        auto* cell = qobject_cast<platform::TableViewCell*>(w);
        return cell && !actionsOf(QAccessible::queryAccessibleInterface(cell)).isEmpty();
    };
    ASSERT_TRUE(d->waitFor([&] {
        for (auto* cell : d->findAll<platform::TableViewCell>())
            if (newsRow(cell)) return true;
        return false;
    }));
    ASSERT_TRUE(tabUntil(newsRow));
    d->press(Qt::Key_Return);
    ASSERT_TRUE(waitForScreen<ZTWebViewController>());
    EXPECT_FALSE(focusedName().isEmpty());
    // Escape closes it as "关闭" does (its own "返回" goes back within the page's history).
    d->press(Qt::Key_Escape);
    ASSERT_TRUE(waitForScreen<ZTHomeController>());
    EXPECT_TRUE(newsRow(d->focused())) << "back on the row that opened the page";

    // Both passwords went over the bus as masks only.
    EXPECT_FALSE(secureTyping().isEmpty());
    for (const QChar c : StandIn::kSamplePassword + QStringLiteral("654321"))
        EXPECT_FALSE(secureTyping().contains(c)) << secureTyping().toStdString();
}

}  // namespace
}  // namespace zt::test
