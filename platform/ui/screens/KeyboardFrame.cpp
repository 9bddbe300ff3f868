/*
 * A singleton that is created on first use and never deleted records the last posted end frame and
 * re-emits it as willChangeFrame. Listeners subscribe through onWillChangeFrame. An input method's
 * keyboardRectangleChanged feeds post() exactly as tests do.
 */
#include "platform/ui/screens/KeyboardFrame.h"

#include <QGuiApplication>
#include <QInputMethod>

#include "platform/ui/screens/Window.h"

namespace platform {

KeyboardFrame& KeyboardFrame::shared() {
    static KeyboardFrame* instance = new KeyboardFrame();
    return *instance;
}

KeyboardFrame::KeyboardFrame() {
    // A platform with an on-screen keyboard reports it through the input method.
    if (QInputMethod* im = QGuiApplication::inputMethod()) {
        connect(im, &QInputMethod::keyboardRectangleChanged, this, [this, im] {
            const QSize screen = Window::logicalScreenSize();
            // The input method reports global coordinates, so the rectangle is mapped into the key
            // window. An empty one, meaning the keyboard is gone, becomes a frame just below the
            // screen that keeps the last height.
            QRectF r = im->keyboardRectangle();
            if (Window* w = Window::keyWindow())
                r.moveTopLeft(w->mapFromGlobal(r.topLeft().toPoint()));
            if (r.isEmpty()) r = QRectF(0, screen.height(), screen.width(), frame_.height());
            post(r);
        });
    }
}

QRectF KeyboardFrame::endFrame() const {
    if (posted_) return frame_;
    const QSize screen = Window::logicalScreenSize();
    return QRectF(0, screen.height(), screen.width(), 0);
}

bool KeyboardFrame::isVisible() const {
    // The hidden frame (top = screen height) and a zero-height frame both count as not visible.
    return posted_ && frame_.height() > 0 && frame_.top() < Window::logicalScreenSize().height();
}

void KeyboardFrame::post(const QRectF& endFrame, qint64 durationMs) {
    frame_ = endFrame;
    posted_ = true;
    emit willChangeFrame(endFrame, durationMs);
}

void KeyboardFrame::onWillChangeFrame(const QObject* owner,
                                      std::function<void(QRectF endFrame, qint64 durationMs)> fn) {
    // owner is the connection's context object: the connection ends when owner is destroyed, and
    // fn runs in owner's thread.
    connect(this, &KeyboardFrame::willChangeFrame, owner, std::move(fn));
}

}  // namespace platform
