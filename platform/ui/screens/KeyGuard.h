#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace platform {

// Keeps the keys of a window from what a layer covers: while active, key presses and releases,
// shortcuts and input-method commits aimed at the window's widgets go nowhere, except those aimed
// at the layer's own widgets when they are let through. A layer that takes every touch takes the
// keys too, so a field behind it that kept the focus cannot be typed into or sent. Inside the
// application only: the desktop's keyboard is never grabbed.
class KeyGuard : public QObject {
public:
    enum class Inside { Blocked, LetThrough };
    KeyGuard(QWidget* layer, Inside inside);
    ~KeyGuard() override;

    void setActive(bool active);
    bool isActive() const { return active_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> layer_;
    Inside inside_;
    bool active_ = false;
};

}  // namespace platform
