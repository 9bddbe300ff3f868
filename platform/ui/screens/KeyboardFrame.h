#pragma once

#include <QObject>
#include <QRectF>
#include <functional>

namespace platform {

// Where the on-screen keyboard is going to be, in screen points (the key window's coordinates),
// announced before it moves, as the phone's keyboard-will-change-frame notice. A desktop has no
// on-screen keyboard, so nothing is announced there; where Qt reports one (its mobile ports),
// its rectangle is passed on; tests post frames through post() (the driver's keyboard calls).
class KeyboardFrame : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kAnimationDurationMs = 250;

    static KeyboardFrame& shared();

    // The last end frame announced; below the screen (y = screen height, no height) until then.
    QRectF endFrame() const;
    bool isVisible() const;

    // Announces a new end frame to every listener.
    void post(const QRectF& endFrame, qint64 durationMs = kAnimationDurationMs);

    // Calls fn with each new end frame and the duration of the keyboard's move, while `owner`
    // lives.
    void onWillChangeFrame(const QObject* owner,
                           std::function<void(QRectF endFrame, qint64 durationMs)> fn);

signals:
    void willChangeFrame(QRectF endFrame, qint64 durationMs);

private:
    KeyboardFrame();
    QRectF frame_;
    bool posted_ = false;
};

}  // namespace platform
