// The SMS-code countdown button: ticks in virtual time, the record under "PhoneValiCode", the
// resumed count, and a count that outlives its screen.
#include <gtest/gtest.h>

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "account/ZTValiCodeButton.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"

namespace {

using platform::Button;

class ValiCodeButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Clock::install(&clock);
        platform::UserDefaults::standard().remove(ZTValiCodeButton::kDefaultsKey);
    }
    void TearDown() override { platform::Clock::install(nullptr); }

    static QVariantMap record() {
        return platform::UserDefaults::standard().value(ZTValiCodeButton::kDefaultsKey).toMap();
    }
    qint64 nowSecs() const { return clock.now().toSecsSinceEpoch(); }
    void writeRecord(qint64 lastSecond, double update) {
        platform::UserDefaults::standard().setValue(
            ZTValiCodeButton::kDefaultsKey,
            QVariantMap{{"lastsecond", lastSecond}, {"update", update}});
    }

    platform::VirtualClock clock;
};

TEST_F(ValiCodeButtonTest, ACountOfSixtyShowsTheSecondsLeftAndRecordsEveryTick) {
    ZTValiCodeButton button;
    button.setTitle("发送验证码");
    button.startCountdown(60);

    // Unavailable at once; the first second shows the title it had (the normal one), nothing
    // stored.
    EXPECT_FALSE(button.isAvailable());
    EXPECT_EQ(button.currentTitle(), "发送验证码");
    clock.advance(999);
    EXPECT_FALSE(platform::UserDefaults::standard().contains(ZTValiCodeButton::kDefaultsKey));

    QList<qint64> stored;
    QStringList shown;
    for (int s = 1; s <= 60; ++s) {
        clock.advance(s == 1 ? 1 : 1000);
        stored << record().value("lastsecond").toLongLong();
        shown << button.title(Button::Disabled);
        EXPECT_DOUBLE_EQ(record().value("update").toDouble(),
                         double(clock.now().toMSecsSinceEpoch()) / 1000.0);
        if (s < 60) EXPECT_FALSE(button.isAvailable()) << "second " << s;
    }
    EXPECT_EQ(shown.first(), "60S后重试");
    EXPECT_EQ(shown.at(58), "2S后重试");
    EXPECT_EQ(stored.first(), 59);
    EXPECT_EQ(stored.at(58), 1);
    EXPECT_EQ(stored.last(), 0);

    // The 60th tick ends the count: available again, the normal title in sight.
    EXPECT_TRUE(button.isAvailable());
    EXPECT_FALSE(button.isCounting());
    EXPECT_EQ(button.second(), 0);
    EXPECT_EQ(button.title(Button::Disabled), "获取验证码");
    EXPECT_EQ(button.currentTitle(), "发送验证码");
    clock.advance(5000);
    EXPECT_EQ(record().value("lastsecond").toLongLong(), 0);

    // A second count first shows the disabled title the last one left.
    button.startCountdown(60);
    EXPECT_EQ(button.currentTitle(), "获取验证码");
}

// A touch user sees a counting button exactly as a disabled one.
TEST_F(ValiCodeButtonTest, ACountingButtonIsDrawnAsADisabledOne) {
    std::unique_ptr<ZTValiCodeButton> counting(ZTValiCodeButton::sceneButton());
    std::unique_ptr<ZTValiCodeButton> disabled(ZTValiCodeButton::sceneButton());
    for (ZTValiCodeButton* b : {counting.get(), disabled.get()}) {
        b->resize(110, 40);
        b->setTitle("获取验证码");
    }
    counting->startCountdown(60);
    clock.advance(1000);
    disabled->setTitle("60S后重试", Button::Disabled);
    disabled->setEnabled(false);
    EXPECT_EQ(counting->grab().toImage(), disabled->grab().toImage());
}

struct ResumeCase {
    const char* name;
    bool stored;
    qint64 lastSecond;
    double updateOffset;   // "update" relative to now, in seconds
    qint64 nowFractionMs;  // how far into the current second "now" stands
    bool resumes;
    qint64 rest;
};
// Test names and failure messages show the case by its name.
void PrintTo(const ResumeCase& c, std::ostream* os) {
    *os << c.name;
}

class ResumeTest : public ValiCodeButtonTest, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(ResumeTest, ResumesOnlyARecordedCountThatStillRuns) {
    const ResumeCase& c = GetParam();
    clock.advance(c.nowFractionMs);
    const double nowWhole = double(nowSecs());
    if (c.stored) writeRecord(c.lastSecond, nowWhole + c.updateOffset);

    ZTValiCodeButton button;
    button.setTitle("重新发送");
    EXPECT_EQ(button.shouldContinuesCountdown(), c.resumes);
    if (!c.resumes) {
        EXPECT_TRUE(button.isAvailable());
        EXPECT_FALSE(button.isCounting());
        EXPECT_EQ(button.second(), 0);
        EXPECT_EQ(button.currentTitle(), "重新发送");
        return;
    }
    EXPECT_FALSE(button.isAvailable());
    EXPECT_EQ(button.second(), c.rest);
    clock.advance(1000);
    EXPECT_EQ(button.title(Button::Disabled), QStringLiteral("%1S后重试").arg(c.rest));
    clock.advance((c.rest - 1) * 1000);
    EXPECT_TRUE(button.isAvailable());
}

INSTANTIATE_TEST_SUITE_P(
    Records, ResumeTest,
    ::testing::Values(
        ResumeCase{"FortyRecordedTenSecondsAgo", true, 40, -10, 0, true, 30},
        // Whole seconds on both sides: the fraction of "update" and of now is dropped.
        ResumeCase{"FractionsDropped", true, 40, -10 + 0.9, 700, true, 30},
        ResumeCase{"RunOutExactly", true, 10, -10, 0, false, 0},
        ResumeCase{"RunOutLongAgo", true, 5, -10, 0, false, 0},
        ResumeCase{"NothingRecorded", false, 0, 0, 0, false, 0},
        // A clock set back after the last tick: the count grows.
        ResumeCase{"ClockSetBack", true, 40, 5, 0, true, 45}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ValiCodeButtonTest, TheCountGoesOnAfterItsScreenIsGone) {
    auto* screen = new QWidget();
    QPointer<ZTValiCodeButton> button = new ZTValiCodeButton(screen);
    button->startCountdown(60);
    clock.advance(5000);
    EXPECT_EQ(record().value("lastsecond").toLongLong(), 55);

    delete screen;
    ASSERT_TRUE(button.isNull());
    for (qint64 expected = 54; expected >= 0; --expected) {
        clock.advance(1000);
        ASSERT_EQ(record().value("lastsecond").toLongLong(), expected);
    }
    // Run out: nothing ticks any more.
    const double lastUpdate = record().value("update").toDouble();
    clock.advance(10000);
    EXPECT_DOUBLE_EQ(record().value("update").toDouble(), lastUpdate);
    EXPECT_EQ(clock.pendingCount(), 0);
}

// A count left running by a closed screen and a newer count of another screen tick side by side:
// the record is the newer count's, so a screen opened meanwhile resumes the count of the last
// code asked for, not the older one that runs out first.
TEST_F(ValiCodeButtonTest, TheLatestCountIsTheOneRecorded) {
    auto* closed = new QWidget();
    new ZTValiCodeButton(closed);
    closed->findChild<ZTValiCodeButton*>()->startCountdown(60);
    clock.advance(50500);
    delete closed;
    ZTValiCodeButton latest;
    latest.startCountdown(60);
    // The older count ticks at whole seconds, each after a tick of the newer one (at half seconds).
    for (int s = 1; s <= 12; ++s) {
        clock.advance(s == 1 ? 1700 : 1000);
        ASSERT_EQ(record().value("lastsecond").toLongLong(), 60 - s) << "second " << s;
    }
    ZTValiCodeButton reopened;
    EXPECT_TRUE(reopened.shouldContinuesCountdown());
    EXPECT_GE(reopened.second(), 47);
}

}  // namespace
