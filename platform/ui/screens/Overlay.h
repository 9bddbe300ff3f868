#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "platform/ui/controls/KeyboardFocus.h"

namespace platform {

class NavigationController;
class Animation;

// A full view laid over another screen's view, over a navigation controller's whole view (its
// bar included): sheets and pickers that dim what lies under them. It comes in and goes out over
// kDurationMs on the platform clock, either fading its dimming in (what it holds shows at once)
// or sliding up from below the bottom edge, and once out it is removed and deleted: a new
// overlay is made for each use.
//
// A tap that its controls (buttons, wheels) do not take reaches the dimming, labels letting it
// through; when enabled, such a tap dismisses the overlay. To a screen reader it is a dialog: it
// takes the focus once in, keeps it while up, and gives it back when it goes; Escape dismisses it.
// A subclass names its confirm button; subscriptions to it live as long as the overlay (and their
// owner).
class Overlay : public QWidget, private keyboard::Layer {
    Q_OBJECT
public:
    enum class Transition { Fade, Slide };
    static constexpr qint64 kDurationMs = 200;
    // RGB 117, 117, 117 at alpha 0.5.
    static QColor dimmingColor();

    explicit Overlay(Transition transition = Transition::Fade, QWidget* parent = nullptr);
    ~Overlay() override;

    // Lays the overlay over `host` (which takes it as a child), covering it and following its
    // size; a sliding overlay starts just below the host's bottom edge. Call pop() next.
    void showOver(QWidget* host);
    // Over the navigation controller's whole view, bar included.
    void showOver(NavigationController* navigationController);

    // Brings it in: the dimming fades in, or the overlay slides up.
    void pop();
    // Takes it out, then removes and deletes it. Asking again while it goes changes nothing.
    void dismiss();
    bool isDismissing() const { return dismissing_; }

    // Whether a tap on the dimming (not taken by a control) dismisses the overlay; off at first.
    bool tapBlankDismiss() const { return tapBlankDismiss_; }
    void setTapBlankDismiss(bool on) { tapBlankDismiss_ = on; }

    // The colour the dimming shows now.
    QColor dimming() const { return dimming_; }

    // Calls fn on each tap of the confirm button while both the overlay and `owner` live.
    void onConfirm(const QObject* owner, std::function<void()> fn);
    QWidget* confirmButton() const { return confirm_.data(); }

signals:
    // A tap reached the dimming.
    void blankTapped();
    // The overlay is out and about to be deleted.
    void dismissed();

protected:
    // Names the button whose taps onConfirm() subscribers hear.
    void setConfirmButton(QWidget* button);
    Transition transition() const { return transition_; }

    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // What the keyboard asks of the overlay (keyboard::Layer): focus stays in it until it goes.
    QWidget* focusScope() override;
    bool pressEscape() override;

    void setDimming(const QColor& c);
    void removeNow();

    Transition transition_;
    QColor dimming_;
    QPointer<QWidget> host_;
    QPointer<QWidget> confirm_;
    QPointer<Animation> moving_;
    QPointer<QWidget> focusBefore_;  // where focus was when the overlay came
    bool tapBlankDismiss_ = false;
    bool dismissing_ = false;
    bool pressed_ = false;
    QPointF pressPos_;
};

}  // namespace platform
