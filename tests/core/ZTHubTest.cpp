// The heads-up display as the application uses it (ZTHub over the platform display), in
// virtual time.
#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>

#include "core/Constant.h"
#include "core/ui/ZTHub.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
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

    ZTHub::progress("正在提交...");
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

TEST(ZTHub, ScheduledCloseAlsoClosesALaterProgress) {
    zt::test::Driver d;
    ZTHub::success("已发送", 2);
    d.advance(1000);
    ZTHub::progress("正在加载");
    d.advance(999);
    EXPECT_EQ(d.hudKind(), ProgressHUD::Kind::Progress);
    d.advance(1);
    EXPECT_FALSE(d.hudVisible());
}

TEST(ZTHub, ZeroDelayHidesOnTheNextTurnAndDismissHidesAtOnce) {
    zt::test::Driver d;
    ZTHub::success("好", 0);
    EXPECT_TRUE(d.hudVisible());
    d.advance(0);
    EXPECT_FALSE(d.hudVisible());

    ZTHub::progress("...");
    ZTHub::dismiss();
    EXPECT_FALSE(d.hudVisible());
    ZTHub::dismiss();  // nothing shown: no harm
    EXPECT_FALSE(d.hudVisible());
}

TEST(ZTHub, ReplacedMessageTimerDoesNotCloseTheNewOne) {
    zt::test::Driver d;
    ZTHub::toast("0123456789");  // 1.1 s
    d.advance(1000);
    ZTHub::progress("上传中");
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

    ZTHub::progress("请稍候");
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

}  // namespace
