#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

namespace platform {

class ViewController;

// The phone's one window: a fixed logical size, the root screen, and the layers stacked over it
// in this order: modal presentations, the keyboard strip (an emoji keyboard), alerts and action
// sheets, overlays, the heads-up display. Nothing opens a second OS window and nothing blocks in
// a nested event loop.
class Window : public QWidget {
    Q_OBJECT
public:
    enum class Layer { Root = 0, Modal = 1, Keyboard = 2, Alert = 3, Overlay = 4, HUD = 5 };

    explicit Window(QSize logicalSize = QSize(375, 667), QWidget* parent = nullptr);
    ~Window() override;

    // The window that receives the application's alerts and heads-up display.
    static Window* keyWindow();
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

    // Layers: a widget that covers the whole window at the given level (resized with it); a
    // Keyboard layer keeps its own frame (a strip at the bottom).
    void addLayer(QWidget* widget, Layer layer);
    void removeLayer(QWidget* widget);
    QList<QWidget*> layers(Layer layer) const;

signals:
    void rootViewControllerChanged();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void restack();
    QPointer<ViewController> root_;
    QList<QPointer<QWidget>> layers_;
};

}  // namespace platform
