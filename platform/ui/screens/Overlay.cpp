/*
 * Puts the overlay over a host: showOver parents it and follows the host's size through an event
 * filter, pop brings it in, and dismiss takes it out and ends in removeNow, which hides it, gives
 * focus back and deletes it. Fade overlays animate the dimming colour; slide overlays animate
 * their geometry from below the host's bottom edge. moving_ keeps the entrance animation so that
 * dismiss can cancel it, and dismissing_ turns every later pop, dismiss or Escape into a no-op.
 */
#include "platform/ui/screens/Overlay.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>

#include <QAccessibleWidget>

#include "platform/ui/controls/Accessible.h"
#include "platform/ui/layout/Animation.h"
#include "platform/ui/screens/KeyboardNavigation.h"
#include "platform/ui/screens/NavigationController.h"
#include "platform/ui/screens/Window.h"

namespace platform {
namespace {
// A release farther than this from its press is a drag, not a tap on the dimming.
constexpr qreal kTapMovement = 10;

QAccessibleInterface* dialogAccessible(const QString&, QObject* object) {
    auto* overlay = qobject_cast<Overlay*>(object);
    // Only Overlay objects get the dialog interface; for any other object the factory answers
    // null.
    return overlay ? new QAccessibleWidget(overlay, QAccessible::Dialog) : nullptr;
}
}  // namespace

QColor Overlay::dimmingColor() {
    QColor c(117, 117, 117);
    c.setAlphaF(0.5f);
    return c;
}

Overlay::Overlay(Transition transition, QWidget* parent)
    : QWidget(parent), transition_(transition) {
    // A sliding sheet brings its dimming along; a fading one starts clear.
    dimming_ = transition == Transition::Slide ? dimmingColor() : QColor(117, 117, 117, 0);
    setObjectName(QStringLiteral("overlay"));
    installAccessibleFactory(&dialogAccessible);
    answerFor(this);
}

Overlay::~Overlay() {
    if (host_) host_->removeEventFilter(this);
}

void Overlay::showOver(QWidget* host) {
    if (!host) return;
    // Calling this again moves the overlay to another host, so the old host's filter is removed
    // first.
    if (host_) host_->removeEventFilter(this);
    host_ = host;
    auto* window = qobject_cast<Window*>(host->window());
    // The focus to give back is read before the overlay shows: inside a Window it is the keyboard
    // helper's last focused widget, elsewhere the window's focus widget.
    focusBefore_ = window ? window->keyboard()->lastFocused() : host->window()->focusWidget();
    setParent(host);
    host->installEventFilter(this);
    QRect r = host->rect();
    // A 600-high host puts a sliding overlay's top at 600, just out of sight.
    if (transition_ == Transition::Slide) r.moveTop(host->height());
    setGeometry(r);
    show();
    raise();
}

void Overlay::showOver(NavigationController* navigationController) {
    if (navigationController) showOver(navigationController->view());
}

void Overlay::pop() {
    if (dismissing_) return;
    if (transition_ == Transition::Slide) {
        QRect r = geometry();
        r.moveTop(0);
        // Its controls are in sight, and so reachable, once it is up.
        moving_ = animateGeometry(this, r, kDurationMs, [this] { keyboard::focusInto(this); });
        return;
    }
    // Kept in moving_ so a dismiss during the fade-in can cancel it.
    moving_ = animateValue<QColor>(this, dimming_, dimmingColor(), kDurationMs,
                                   [this](const QColor& c) { setDimming(c); });
    keyboard::focusInto(this);
}

void Overlay::dismiss() {
    if (dismissing_) return;
    dismissing_ = true;
    // Cancelled first so the entrance animation cannot fight the exit over the same geometry or
    // colour.
    if (moving_) moving_->cancel();
    if (transition_ == Transition::Slide) {
        QRect r = geometry();
        r.moveTop(host_ ? host_->height() : height());
        animateGeometry(this, r, kDurationMs, [this] { removeNow(); });
        return;
    }
    // Fades out from the dimming shown now, so a dismiss during the fade-in starts from its
    // partial alpha.
    QColor clear = dimming_;
    clear.setAlpha(0);
    animateValue<QColor>(
        this, dimming_, clear, kDurationMs, [this](const QColor& c) { setDimming(c); },
        [this] { removeNow(); });
}

QWidget* Overlay::focusScope() {
    // Returning null while the overlay goes out stops holding focus inside it.
    return dismissing_ ? nullptr : this;
}

bool Overlay::pressEscape() {
    // During the exit Escape is not taken, so the key is left to whatever handles it next.
    if (dismissing_) return false;
    dismiss();
    return true;
}

void Overlay::removeNow() {
    // The window is looked up before hiding, and dismissed is emitted while the overlay still
    // exists.
    auto* window = qobject_cast<Window*>(this->window());
    hide();
    keyboard::restoreFocus(focusBefore_, window);
    emit dismissed();
    deleteLater();
}

void Overlay::onConfirm(const QObject* owner, std::function<void()> fn) {
    auto* button = qobject_cast<QAbstractButton*>(confirm_.data());
    // With no confirm button, or one that is not a QAbstractButton, the subscription is silently
    // dropped.
    if (!button) return;
    // The button is the overlay's child: the connection goes with the overlay, or with the owner.
    connect(button, &QAbstractButton::clicked, owner, [fn = std::move(fn)] { fn(); });
}

void Overlay::setConfirmButton(QWidget* button) {
    confirm_ = button;
}

void Overlay::setDimming(const QColor& c) {
    dimming_ = c;
    update();
}

void Overlay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), dimming_);
}

void Overlay::mousePressEvent(QMouseEvent* e) {
    // Whatever reaches the overlay stops here: nothing under it takes a tap.
    pressed_ = e->button() == Qt::LeftButton;
    pressPos_ = e->position();
    e->accept();
}

void Overlay::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
    // A release with no left press before it does nothing.
    if (!pressed_) return;
    pressed_ = false;
    // Moving 6 across and 8 down is exactly 10, which still counts as a tap.
    if (QLineF(e->position(), pressPos_).length() > kTapMovement) return;
    emit blankTapped();
    if (tapBlankDismiss_) dismiss();
}

bool Overlay::eventFilter(QObject* watched, QEvent* e) {
    // During dismissal the exit animation alone decides the geometry.
    if (watched == host_ && e->type() == QEvent::Resize && !dismissing_) {
        QRect r = host_->rect();
        // A sheet still below the edge (or on its way) stays where its animation puts it.
        if (transition_ == Transition::Slide && geometry().top() != 0) r.moveTop(geometry().top());
        setGeometry(r);
    }
    // The base filter does not stop the event, so the host still gets its resize.
    return QWidget::eventFilter(watched, e);
}

}  // namespace platform
