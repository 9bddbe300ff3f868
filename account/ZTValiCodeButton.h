#pragma once

#include <QPointer>

#include "platform/ui/controls/Button.h"

// The "send the code again" button of the screens that wait for an SMS code. After a code was
// asked for, the screen starts a count: the button takes no press for that many seconds (it is
// unavailable: drawn disabled, yet a Tab stop that reads as unavailable with its count), shows
// the seconds left in its disabled title, and is available again when the count has run out. Every
// tick of the count started last records it under the user default "PhoneValiCode", so that the
// recovery screen, opened again, can pick up a count that is still running.
//
// The count outlives the button's screen: it keeps ticking (and recording) after the screen and
// its button are gone, until it has run out. The button itself sends nothing; its screen wires
// the tap to its own action. Ticks run on the platform clock. Main thread only.
class ZTValiCodeButton : public platform::Button {
    Q_OBJECT
public:
    // The user-defaults key of the recorded count: {"lastsecond": int, "update": double}.
    static inline const QString kDefaultsKey = QStringLiteral("PhoneValiCode");

    // A bare button: its screen gives it its look.
    explicit ZTValiCodeButton(QWidget* parent = nullptr);
    ~ZTValiCodeButton() override;

    // The button as an interface scene makes it: white title, stretchable "btn_red" (normal) and
    // "btn_disable" (disabled) backgrounds.
    static ZTValiCodeButton* sceneButton(QWidget* parent = nullptr);

    // Makes the button unavailable at once and starts a count of `seconds` one-second ticks. The
    // titles are left alone and nothing is recorded until the first tick.
    void startCountdown(qint64 seconds);
    // Resumes the recorded count when it is still running: rest = "lastsecond" - (now - "update"),
    // all in whole seconds. Starts a count of rest and answers true when rest > 0; otherwise
    // leaves the button as it is and answers false.
    bool shouldContinuesCountdown();

    // Seconds left of the running count (0 once a count has run out).
    qint64 second() const;
    bool isCounting() const;

private:
    class Countdown;
    friend class Countdown;
    // One tick, as the running count sees it on this button.
    void showTick(qint64 secondBeforeTick);
    void countdownFinished();

    QPointer<Countdown> countdown_;
    qint64 second_ = 0;
};
