// The heads-up display as the application uses it (ZTHub over the platform display), in
// virtual time.
#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>

#include "core/Constant.h"
#include "core/ui/ZTHub.h"
#include "platform/ui/screens/NavigationController.h"
#include "platform/ui/screens/ProgressHUD.h"
#include "platform/ui/screens/ViewController.h"
#include "platform/ui/screens/Window.h"
#include "tests/support/Driver.h"

using platform::ProgressHUD;

namespace {

// How long a message without its own duration stays up, for texts of n code units.
struct Duration {
    QString text;
    qint64 ms;
};

class ZTHubDuration : public ::testing::TestWithParam<Duration> {};

TEST_P(ZTHubDuration, ToastClosesByItselfAfterItsReadingTime) {
    zt::test::Driver d;
    const Duration c = GetParam();
    ZTHub::toast(c.text);
    EXPECT_TRUE(d.hudVisible());
    EXPECT_EQ(d.hudKind(), ProgressHUD::Kind::Error);
    EXPECT_EQ(d.hudText(), c.text.isNull() ? QString("") : c.text);
    d.advance(c.ms - 1);
    EXPECT_TRUE(d.hudVisible());
    d.advance(1);
    EXPECT_FALSE(d.hudVisible());
}

INSTANTIATE_TEST_SUITE_P(Table, ZTHubDuration,
                         ::testing::Values(Duration{QString(), 500}, Duration{"", 500},
                                           Duration{"0123456789", 1100},
                                           Duration{"网络访问异常", 860},
                                           Duration{QString(75, 'x'), 5000},
                                           Duration{QString(200, QChar(0x4e2d)), 5000},
                                           // An emoji is two UTF-16 code units.
                                           Duration{QString::fromUtf8("\xF0\x9F\x98\x80"), 620}));

TEST(ZTHub, LookSettingsStayInForceForTheNextMessage) {
    zt::test::Driver d;
    const qreal usualY = std::round(667 * 0.45);

    ZTHub::toast("太短");
    ZTHub::success("成功", 1);
    auto& hud = ProgressHUD::shared();
    EXPECT_EQ(d.hudKind(), ProgressHUD::Kind::Success);
    EXPECT_DOUBLE_EQ(hud.frame().center().y(), usualY + 0.4 * Constant::screenHeight())
        << "after a toast the success stands low";
    EXPECT_EQ(hud.backgroundColor(), QColor::fromRgbF(0.5, 0.5, 0.5));
    EXPECT_EQ(hud.foregroundColor(), QColor(Qt::white));
    EXPECT_FALSE(hud.shownImage().isNull()) << "the success keeps its own image";

    ZTHub::progress(nullptr, "正在提交...");
    EXPECT_EQ(d.hudKind(), ProgressHUD::Kind::Progress);
    EXPECT_EQ(hud.maskType(), ProgressHUD::MaskType::Black);
    ZTHub::success("成功", 1);
    EXPECT_DOUBLE_EQ(hud.frame().center().y(), usualY) << "after a progress it is centred";
    EXPECT_DOUBLE_EQ(hud.frame().center().x(), 375 / 2.0);
    EXPECT_EQ(hud.backgroundColor(), QColor::fromRgbF(2.0 / 3, 2.0 / 3, 2.0 / 3));

    // The toast cleared the error image: later error messages are text only as well.
    ZTHub::toast("x");
    EXPECT_TRUE(hud.shownImage().isNull());
    EXPECT_TRUE(hud.errorImage().isNull());
}

TEST(ZTHub, SuccessCompletionRunsAfterTheFullDelay) {
    zt::test::Driver d;
    int done = 0;
    ZTHub::success("修改成功", 1, [&]() { ++done; });
    d.advance(739);
    EXPECT_TRUE(d.hudVisible());
    d.advance(1);
    EXPECT_FALSE(d.hudVisible()) << "four characters close by themselves after 0.74 s";
    EXPECT_EQ(done, 0);
    d.advance(259);
    EXPECT_EQ(done, 0);
    d.advance(1);
    EXPECT_EQ(done, 1);
}

// A success's scheduled close hides that message only: a progress display shown since covers a
// request still running, and a toast keeps its reading time.
TEST(ZTHub, ScheduledCloseLeavesALaterMessageAlone) {
    zt::test::Driver d;
    int done = 0;
    ZTHub::success("已发送", 2, [&] { ++done; });
    d.advance(1000);
    ZTHub::progress(nullptr, "正在加载");
    d.advance(1000);
    EXPECT_EQ(done, 1) << "the completion still runs after the full delay";
    EXPECT_EQ(d.hudKind(), ProgressHUD::Kind::Progress);
    EXPECT_EQ(d.hudText(), "正在加载");

    ZTHub::success("已发送", 1);
    d.advance(500);
    ZTHub::toast("0123456789");  // 1.1 s
    d.advance(1000);
    EXPECT_EQ(d.hudText(), "0123456789");
    d.advance(100);
    EXPECT_FALSE(d.hudVisible());
}

TEST(ZTHub, ZeroDelayHidesOnTheNextTurnAndDismissHidesAtOnce) {
    zt::test::Driver d;
    ZTHub::success("好", 0);
    EXPECT_TRUE(d.hudVisible());
    d.advance(0);
    EXPECT_FALSE(d.hudVisible());

    ZTHub::progress(nullptr, "...");
    ZTHub::dismiss(nullptr);
    EXPECT_FALSE(d.hudVisible());
    ZTHub::dismiss(nullptr);  // nothing shown: no harm
    EXPECT_FALSE(d.hudVisible());
}

TEST(ZTHub, ReplacedMessageTimerDoesNotCloseTheNewOne) {
    zt::test::Driver d;
    ZTHub::toast("0123456789");  // 1.1 s
    d.advance(1000);
    ZTHub::progress(nullptr, "上传中");
    d.advance(5000);
    EXPECT_EQ(d.hudKind(), ProgressHUD::Kind::Progress) << "a progress stays until dismissed";
}

TEST(ZTHub, CompletionBoundToAScreenIsDroppedWhenTheScreenIsGone) {
    zt::test::Driver d;
    int done = 0;
    auto* owner = new QObject();
    ZTHub::success(
        "ok", 1, [&]() { ++done; }, owner);
    delete owner;
    d.advance(1000);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(d.hudVisible());
}

// The progress mask takes every touch; a toast or success lets them reach the screen.
TEST(ZTHub, MaskSwallowsTapsThatAToastLetsThrough) {
    zt::test::Driver d;
    auto* screen = new platform::ViewController();
    auto* button = new QPushButton("按钮", screen->view());
    button->setGeometry(100, 560, 175, 60);  // right where a toast stands
    int taps = 0;
    QObject::connect(button, &QPushButton::clicked, [&]() { ++taps; });
    d.show(screen);

    ZTHub::progress(screen, "请稍候");
    d.tap(button);
    EXPECT_EQ(taps, 0);
    ZTHub::toast("提示文字");
    ASSERT_TRUE(ProgressHUD::shared().frame().intersects(QRectF(button->geometry())));
    d.tap(button);
    EXPECT_EQ(taps, 1);
    ZTHub::success("成功", 1);
    d.tap(button);
    EXPECT_EQ(taps, 2);
}

// The busy state belongs to its screen: leaving it, deleting it or replacing the root closes the
// progress; a screen already left shows none; a dismissal closes only its owner's progress.
TEST(ZTHub, ProgressBelongsToTheScreenThatShowedIt) {
    zt::test::Driver d;
    auto* first = new platform::ViewController();
    auto* nav = d.showInNavigation(first);
    ZTHub::progress(first, "加载中...");
    nav->pushViewController(new platform::ViewController(), false);
    EXPECT_FALSE(d.hudVisible()) << "left for the next screen";
    // Out of sight, a screen's progress waits for the screen to come back.
    ZTHub::progress(first, "加载中...");
    EXPECT_FALSE(d.hudVisible()) << "not over another screen";
    nav->popViewController(false);
    EXPECT_EQ(d.hudText(), "加载中...");
    nav->pushViewController(new platform::ViewController(), false);
    ZTHub::progress(first, "加载中...");
    ZTHub::dismiss(first);
    nav->popViewController(false);
    EXPECT_FALSE(d.hudVisible()) << "dismissed while it waited";
    nav->pushViewController(new platform::ViewController(), false);

    // A screen being set up for its first appearance is on its way into sight.
    auto* next = new platform::ViewController();
    QObject::connect(next, &platform::ViewController::viewDidLoadSignal,
                     [next] { ZTHub::progress(next, "请稍等"); });
    nav->pushViewController(next, false);
    EXPECT_EQ(d.hudText(), "请稍等");
    // Someone else's message since: the owner's dismissal leaves it its reading time.
    ZTHub::toast("连接网络出现错误...");
    ZTHub::dismiss(next);
    EXPECT_EQ(d.hudText(), "连接网络出现错误...");
    ZTHub::progress(next, "请稍等");
    ZTHub::dismiss(first);
    EXPECT_EQ(d.hudText(), "请稍等") << "another owner's dismissal";
    nav->popViewController(false);
    EXPECT_FALSE(d.hudVisible());

    // An object of a screen as owner: it goes, its progress goes.
    auto* part = new QObject(first);
    nav->popToRootViewController(false);
    ZTHub::progress(part, "上传中");
    EXPECT_TRUE(d.hudVisible());
    delete part;
    EXPECT_FALSE(d.hudVisible());

    // A root switch closes whatever progress is up; a toast stays.
    ZTHub::progress(nullptr, "请稍等");
    d.show(new platform::ViewController());
    EXPECT_FALSE(d.hudVisible());
    ZTHub::toast("提示");
    d.show(new platform::ViewController());
    EXPECT_EQ(d.hudText(), "提示");
    d.settle();
}

}  // namespace
