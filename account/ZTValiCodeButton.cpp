#include "account/ZTValiCodeButton.h"

#include <QCoreApplication>
#include <QVariantMap>

#include "core/ui/UIImageCommon.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"

// The running count. It belongs to the application, not to the button: the button only watches
// it, so closing the screen (and with it the button) does not stop it. It deletes itself after its
// last tick; one still running when the application quits goes with the application. Only the
// count started last records its ticks: the record is the count of the last code asked for, and
// an older count still running for a closed screen would write its own, shorter one in between.
class ZTValiCodeButton::Countdown : public QObject {
public:
    Countdown(ZTValiCodeButton* button, qint64 seconds)
        : QObject(QCoreApplication::instance()), button_(button), second_(seconds) {
        latest() = this;
        timer_ = new platform::Timer(this, [this]() { tick(); });
        timer_->start(1000, true);
    }

    qint64 second() const { return second_; }

    void abandon() {
        timer_->stop();
        button_ = nullptr;
        deleteLater();
    }

private:
    static QPointer<Countdown>& latest() {
        static QPointer<Countdown> count;
        return count;
    }

    void tick() {
        if (button_) button_->showTick(second_);
        --second_;
        if (button_) button_->second_ = second_;
        const double now = double(platform::Clock::current().now().toMSecsSinceEpoch()) / 1000.0;
        if (latest() == this)
            platform::UserDefaults::standard().setValue(
                ZTValiCodeButton::kDefaultsKey, QVariantMap{{QStringLiteral("lastsecond"), second_},
                                                            {QStringLiteral("update"), now}});
        if (second_ < 1) {
            timer_->stop();
            if (button_) button_->countdownFinished();
            deleteLater();
        }
    }

    QPointer<ZTValiCodeButton> button_;
    qint64 second_;
    platform::Timer* timer_ = nullptr;
};

ZTValiCodeButton::ZTValiCodeButton(QWidget* parent) : platform::Button(parent) {}

ZTValiCodeButton::~ZTValiCodeButton() = default;

ZTValiCodeButton* ZTValiCodeButton::sceneButton(QWidget* parent) {
    auto* b = new ZTValiCodeButton(parent);
    b->setTitleColor(Qt::white, Normal);
    b->setBackgroundImage(UIImageCommon::imageNamedWithCapInsets(QStringLiteral("btn_red")),
                          Normal);
    b->setBackgroundImage(UIImageCommon::imageNamedWithCapInsets(QStringLiteral("btn_disable")),
                          Disabled);
    return b;
}

void ZTValiCodeButton::startCountdown(qint64 seconds) {
    // A button runs one count at a time; a new one replaces an old one.
    if (countdown_) countdown_->abandon();
    setAvailable(false);
    second_ = seconds;
    countdown_ = new Countdown(this, seconds);
}

bool ZTValiCodeButton::shouldContinuesCountdown() {
    const QVariant stored = platform::UserDefaults::standard().value(kDefaultsKey);
    if (!stored.isValid()) return false;
    const QVariantMap map = stored.toMap();
    const qint64 update = qint64(map.value(QStringLiteral("update")).toDouble());
    const qint64 lastSecond = map.value(QStringLiteral("lastsecond")).toLongLong();
    const qint64 now = platform::Clock::current().now().toSecsSinceEpoch();
    const qint64 elapsed = now - update;
    const qint64 rest = lastSecond - elapsed;
    if (rest <= 0) return false;
    second_ = rest;
    startCountdown(rest);
    return true;
}

qint64 ZTValiCodeButton::second() const {
    return second_;
}

bool ZTValiCodeButton::isCounting() const {
    return !countdown_.isNull();
}

void ZTValiCodeButton::showTick(qint64 secondBeforeTick) {
    setTitle(QStringLiteral("%1S后重试").arg(secondBeforeTick), Disabled);
}

void ZTValiCodeButton::countdownFinished() {
    countdown_ = nullptr;
    setTitle(QStringLiteral("获取验证码"), Disabled);
    setAvailable(true);
}
