#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "platform/foundation/Clock.h"

namespace platform {

// Recognises taps on a view: a press and a release inside it that moves at most 10 points, and,
// for a multi-tap, the next press within kMultiTapIntervalMs of the last release (on the
// platform clock). It watches the view without taking its events, so a tap on a child that
// does not take presses itself (a label, an image) counts as a tap on the view, while a tap on
// a button inside does not. The view reads as a button to a screen reader while it is attached,
// and the reader's press action counts as a tap.
//
// The recognizer can be detached and attached again (to the same or another view); it never
// owns the view. Made with only a view, it is owned by that view.
//
// A view it watches reads as a button to a screen reader unless the recognizer is kept out of
// its way (setExposedToScreenReader).
class TapGesture : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMultiTapIntervalMs = 350;
    static constexpr qreal kAllowableMovement = 10;

    // Not attached; `parent` owns it.
    explicit TapGesture(QObject* parent = nullptr);
    // Attached to `view`; owned by `parent`, or by the view when no parent is given.
    explicit TapGesture(QWidget* view, QObject* parent = nullptr);
    ~TapGesture() override;

    // Attaches to `view` (leaving any view it watched before); null detaches.
    void attach(QWidget* view);
    void detach() { attach(nullptr); }
    QWidget* view() const { return view_.data(); }
    bool isAttached() const { return view_ != nullptr; }

    int numberOfTapsRequired() const { return taps_; }
    void setNumberOfTapsRequired(int taps) { taps_ = qMax(1, taps); }

    // Whether its view reads to a screen reader as a button whose press is a tap (on by
    // default). Off, the view reads as it would without the recognizer: for a tap of a whole
    // screen that has nothing to do for now (a tap beside the fields while no keyboard is up).
    bool isExposedToScreenReader() const { return exposed_; }
    void setExposedToScreenReader(bool exposed);

    // Holds this recognizer's taps until `other` has failed: they are reported once the other's
    // multi-tap interval has passed without it being recognised (a single tap that must not
    // also count when the view is double-tapped).
    void requireToFail(TapGesture* other) { mustFail_ = other; }

    // Attaches a recognizer owned by `view` that calls fn on every tap while `owner` lives.
    static TapGesture* onTap(QWidget* view, const QObject* owner, std::function<void()> fn);

signals:
    // Where the last tap was, in the view's coordinates.
    void recognized(QPointF position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TapTargetAccessible;
    void press(QPointF pos);
    void release(QPointF pos);
    void reset();
    void deliver(QPointF pos);

    QPointer<QWidget> view_;
    QPointer<TapGesture> mustFail_;
    int taps_ = 1;
    bool exposed_ = true;
    int count_ = 0;
    bool pressing_ = false;
    QPointF start_;
    qint64 firstPressMs_ = 0;
    qint64 lastRecognizedMs_ = -1;
    Timer* interval_;
    Timer* held_;
    QPointF heldPos_;
    qint64 heldPressMs_ = 0;
};

}  // namespace platform
