// Alerts and action sheets: texts, the order of the actions, handlers, text fields, and an
// alert that nothing closes.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "platform/ui/screens/AlertController.h"
#include "platform/ui/screens/ViewController.h"
#include "tests/support/Driver.h"

using platform::AlertAction;
using platform::AlertController;

namespace {

// Each Fixture has its own Driver showing a plain screen. present settles, so the alert is on
// screen before a test reads it.
struct Fixture {
    zt::test::Driver d;
    platform::ViewController* screen = new platform::ViewController();
    Fixture() { d.show(screen); }
    void present(AlertController* a) {
        screen->presentViewController(a, true);
        d.settle();
    }
};

TEST(AlertController, ShowsTitleMessageAndActionsInThePlatformsOrder) {
    struct Case {
        AlertController::Style style;
        QList<QPair<QString, AlertAction::Style>> added;
        QStringList shown;
    };
    // Short names keep the case table below on one line per case.
    const auto D = AlertAction::Style::Default, C = AlertAction::Style::Cancel,
               X = AlertAction::Style::Destructive;
    // The shown order is not the order of adding. A two-action alert puts Cancel first; with three
    // actions, Cancel goes last; an action sheet puts Cancel last. For example, the first case
    // adds 确认 (Default) then 取消 (Cancel), and 取消 shows first.
    const QList<Case> cases = {
        {AlertController::Style::Alert, {{"确认", D}, {"取消", C}}, {"取消", "确认"}},
        {AlertController::Style::Alert, {{"取消", C}, {"确定", D}}, {"取消", "确定"}},
        {AlertController::Style::Alert, {{"取消", C}, {"一", D}, {"二", X}}, {"一", "二", "取消"}},
        {AlertController::Style::ActionSheet,
         {{"取消", C}, {"拍照", D}, {"从手机相册选择", D}},
         {"拍照", "从手机相册选择", "取消"}},
    };
    for (const auto& c : cases) {
        Fixture f;
        auto* a = new AlertController("标题", "内容", c.style);
        for (const auto& [t, s] : c.added) a->addAction(t, s);
        f.present(a);
        ASSERT_EQ(f.d.alert(), a);
        EXPECT_EQ(a->actionTitles(), c.shown);
        // The buttons stand in that order on the screen: left to right, then top to bottom.
        QList<QWidget*> buttons;
        for (const QString& t : c.shown) {
            QWidget* b = f.d.find(t);
            ASSERT_NE(b, nullptr) << t.toStdString();
            buttons.append(b);
        }
        // Each next button must sit lower, or on the same row further right. So a two-action alert
        // keeps its row left to right, and a sheet is a column.
        for (int i = 1; i < buttons.size(); ++i) {
            const QPoint p0 = buttons[i - 1]->mapTo(f.d.window(), QPoint());
            const QPoint p1 = buttons[i]->mapTo(f.d.window(), QPoint());
            EXPECT_TRUE(p1.y() > p0.y() || (p1.y() == p0.y() && p1.x() > p0.x()));
        }
        EXPECT_TRUE(f.d.find("标题"));
        EXPECT_TRUE(f.d.find("内容"));
    }
}

TEST(AlertController, TappingAnActionClosesTheAlertThenRunsItsHandler) {
    Fixture f;
    QStringList ran;
    auto* a = new AlertController("温馨提示", "消息");
    // QPointer turns null once the alert object is deleted.
    QPointer<AlertController> guard(a);
    a->addAction("取消", AlertAction::Style::Cancel, a, [&]() { ran << "cancel"; });
    // The handler records whether the alert was already closed at the moment it ran.
    a->addAction("确定", AlertAction::Style::Default, a,
                 [&]() { ran << (f.d.alert() == nullptr ? "ok-after-close" : "ok-while-open"); });
    f.present(a);
    ASSERT_TRUE(f.d.tapAlertAction("确定"));
    EXPECT_EQ(ran, QStringList({"ok-after-close"}));
    EXPECT_EQ(f.d.alert(), nullptr);
    f.d.settle();
    // The alert is deleted only after the settle, so deletion is deferred past the handler.
    EXPECT_TRUE(guard.isNull());
}

TEST(AlertController, TextFieldsWithPlaceholderTextAndSecureEntry) {
    Fixture f;
    auto* a = new AlertController("修改", QString());
    // Each configuration callback runs on the new field it adds, in the order of adding.
    a->addTextField([](QLineEdit* e) { e->setPlaceholderText("请输入昵称"); });
    a->addTextField([](QLineEdit* e) {
        e->setText("旧密码");
        e->setEchoMode(QLineEdit::Password);
    });
    QString got;
    a->addAction("确定", AlertAction::Style::Default, a,
                 [&]() { got = a->textFields()[0]->text() + "|" + a->textFields()[1]->text(); });
    f.present(a);
    ASSERT_EQ(a->textFields().size(), 2);
    EXPECT_EQ(a->textFields()[1]->echoMode(), QLineEdit::Password);
    QWidget* nick = f.d.find("请输入昵称");
    ASSERT_NE(nick, nullptr);
    f.d.type(nick, QStringLiteral("小明"));
    f.d.tapAlertAction("确定");
    // The typed text reached the first field; the second kept its preset text.
    EXPECT_EQ(got, QStringLiteral("小明|旧密码"));
}

TEST(AlertController, AnAlertWithoutActionsStaysUpAndTakesTheTouches) {
    Fixture f;
    int taps = 0;
    auto* under = new QPushButton("下面", f.screen->view());
    // The button covers the top 100 px of the screen, under the alert.
    under->setGeometry(0, 0, 375, 100);
    under->show();
    QObject::connect(under, &QPushButton::clicked, [&]() { ++taps; });
    f.present(new AlertController("提示", "无法连接到网络，请检查网络配置   原因:x"));
    // One tap lands on the button behind the alert and one near the screen's middle. Neither may
    // reach the button, and a full minute of Driver time must not close the alert.
    f.d.tapAt(QPoint(20, 20));
    f.d.tapAt(QPoint(187, 333));
    f.d.advance(60 * 1000);
    EXPECT_NE(f.d.alert(), nullptr);
    EXPECT_EQ(taps, 0);
    EXPECT_TRUE(f.d.find("无法连接到网络，请检查网络配置   原因:x"));
}

// The alert takes the keys as it takes the touches: a field behind it that had the focus gets
// no text and no Return (a comment bar would send it), the alert's own field gets both.
TEST(AlertController, KeysReachTheAlertOnlyWhileItIsUp) {
    Fixture f;
    auto* under = new QLineEdit(f.screen->view());
    under->setGeometry(0, 0, 375, 40);
    under->show();
    int returns = 0;
    QObject::connect(under, &QLineEdit::returnPressed, [&]() { ++returns; });
    // The focus is given to the field behind first, so the test shows the alert takes it away.
    under->setFocus();
    ASSERT_TRUE(under->hasFocus());

    auto* a = new AlertController("举报", QString());
    a->addTextField([](QLineEdit* e) { e->setPlaceholderText("理由(选填):"); });
    a->addAction("确定", AlertAction::Style::Default, a, [] {});
    f.present(a);
    QWidget* focused = QApplication::focusWidget();
    ASSERT_EQ(focused, a->textFields().first()) << "the alert takes the focus";
    QTest::keyClicks(focused, "ab");
    // Tab must cycle within the alert, not move the focus back out to `under`.
    QTest::keyClick(focused, Qt::Key_Tab);
    EXPECT_TRUE(a->view()->isAncestorOf(QApplication::focusWidget())) << "Tab stays in the alert";
    EXPECT_EQ(under->text(), "");
    EXPECT_EQ(returns, 0);
    f.d.type(a->textFields().first(), QStringLiteral("广告"));
    // The clicked "ab" and the typed text are both in the alert's field.
    EXPECT_EQ(a->textFields().first()->text(), "ab广告");

    f.d.tapAlertAction("确定");
    f.d.settle();
    // Once the alert is gone, the field behind takes the focus and the keys again.
    under->setFocus();
    QTest::keyClicks(under, "ab");
    EXPECT_EQ(under->text(), "ab") << "the keys are back once the alert has gone";
}

}  // namespace
