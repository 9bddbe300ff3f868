#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/ui/controls/KeyboardFocus.h"

namespace platform {

class KeyboardNavigator;
class ViewController;

// The phone's one window: a fixed logical size, the root screen, and the layers stacked over it
// in this order: modal presentations, the keyboard strip (an emoji keyboard), alerts and action
// sheets, overlays, the heads-up display. Nothing opens a second OS window and nothing blocks in
// a nested event loop. To its keyboard the window is the outermost layer: focus stays in the screen
// in front.
class Window : public QWidget, private keyboard::Layer {
    Q_OBJECT
public:
    enum class Layer { Root = 0, Modal = 1, Keyboard = 2, Alert = 3, Overlay = 4, HUD = 5 };

    explicit Window(QSize logicalSize = QSize(375, 667), QWidget* parent = nullptr);
    ~Window() override;

    // The window that receives the application's alerts and heads-up display.
    static Window* keyWindow();
    // The size full-screen pictures and screens fit in: the key window's logical size, else
    // 375 x 667.
    static QSize logicalScreenSize();
    void makeKeyAndVisible();

    // Replaces the content at once, without animation. The old root and everything presented
    // over it go away with deleteLater, so a switch asked for from inside one of the old
    // screens' own callbacks is safe.
    void setRootViewController(ViewController* root);
    ViewController* rootViewController() const;
    // The screens presented over the root, bottom first.
    QList<ViewController*> presentedViewControllers() const;
    // The screen at the top: the last presented one, or the root.
    ViewController* topViewController() const;

    // Runs fn on the main thread once the window's first frame has been painted (at once, queued,
    // when it has been already); dropped when `owner` is gone first. Work that the first screen
    // does not need waits here, so it does not delay what the user sees. A window that is not
    // painted within a second (never shown, say) runs it then.
    void afterFirstPaint(const QObject* owner, std::function<void()> fn);
    bool hasPainted() const { return painted_; }
    // Runs fn on the main thread once the window's next frame has been painted (queued behind
    // it), whether or not it has painted before; dropped when `owner` is gone first. Work that
    // the screen just set up does not need waits here. A window that paints no frame within a
    // second runs it then.
    void afterNextFrame(const QObject* owner, std::function<void()> fn);

    // Layers: a widget that covers the whole window at the given level (resized with it); a
    // Keyboard layer keeps its own frame (a strip at the bottom).
    void addLayer(QWidget* widget, Layer layer);
    void removeLayer(QWidget* widget);
    QList<QWidget*> layers(Layer layer) const;
    // The layers in sight, bottom first: what a screen reader finds in the window (a closed
    // display or a screen on its way out is no part of it).
    QList<QWidget*> visibleLayers() const;

    KeyboardNavigator* keyboard() const { return keyboard_; }

signals:
    // The old root and what was presented over it are out of sight, the new root in (the
    // progress display closes here: it belonged to the screens just replaced).
    void rootViewControllerChanged();
    // Once, right after the first frame has been painted (before the work queued for it).
    void firstFramePainted();

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool event(QEvent* e) override;
    // The second half of a double tap: Qt delivers it in place of a press to whatever lies under
    // the finger, and a screen the first half opened lies there at once. It reaches a widget only
    // on the screen of the first half's press, as a phone takes no touch while a screen comes in.
    bool eventFilter(QObject* watched, QEvent* e) override;
    // Tab, and Qt's own moves (when the focused control hides, focus is let go: whatever comes
    // into sight next takes it).
    bool focusNextPrevChild(bool next) override;

private:
    // The topmost alert or action sheet in sight, else the screen presented last, else the root.
    QWidget* focusScope() override;
    void restack();
    QPointer<ViewController> root_;
    QList<QPointer<QWidget>> layers_;
    using Job = std::pair<QPointer<const QObject>, std::function<void()>>;
    static void run(const std::vector<Job>& jobs);
    bool painted_ = false;
    std::vector<Job> afterFrame_;  // waiting for the next frame
    quint64 frames_ = 0;           // frames that took waiting work, for the fallback's timer
    QPointer<QWidget> pressed_;    // the widget of the last press, and where it was
    KeyboardNavigator* keyboard_ = nullptr;
    QPointF pressedAt_;
};

}  // namespace platform
