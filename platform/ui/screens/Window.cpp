/*
 * A fixed-size top-level widget that stacks screen views and other widgets in ordered layers,
 * holds the root screen and the chain presented over it, and reports painted frames. addLayer tags
 * each widget with its layer, and restack raises them in layer order, keeping insertion order
 * within a layer; visibleLayers and focusScope read that stacking for accessibility and focus. An
 * application-wide event filter tracks presses, so a double-click that lands on another screen
 * than its press is swallowed. Work queued through afterFirstPaint or afterNextFrame runs after
 * the next UpdateRequest, or after one second if no frame comes.
 */
#include "platform/ui/screens/Window.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "platform/foundation/Dispatch.h"
#include "platform/ui/controls/Accessible.h"
#include "platform/ui/layout/ViewAdditions.h"
#include "platform/ui/screens/KeyboardNavigation.h"
#include "platform/ui/screens/ViewController.h"

namespace platform {
namespace {
// The window last made key; a QPointer, so it reads null once that window is deleted.
QPointer<Window> g_key;
const char* kLayerProperty = "zt_window_layer";

// The window as a screen reader finds it: a window named by the application, holding the layers in
// sight (a closed display is no longer there to be read).
class WindowAccessible : public QAccessibleWidget {
public:
    explicit WindowAccessible(Window* window) : QAccessibleWidget(window, QAccessible::Window) {}

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name) return QAccessibleWidget::text(t);
        const QString title = widget()->windowTitle();
        // An untitled window is read by the application's display name.
        return title.isEmpty() ? QGuiApplication::applicationDisplayName() : title;
    }
    int childCount() const override { return layers().size(); }
    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> all = layers();
        // Child indexes follow visibleLayers, bottom first.
        return index >= 0 && index < all.size() ? QAccessible::queryAccessibleInterface(all[index])
                                                : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child ? int(layers().indexOf(qobject_cast<QWidget*>(child->object()))) : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QList<QWidget*> all = layers();
        // The top layer is tried first, so a point under an alert resolves to the alert, not the
        // root beneath it.
        for (qsizetype i = all.size() - 1; i >= 0; --i) {
            QAccessibleInterface* c = QAccessible::queryAccessibleInterface(all[i]);
            if (c && c->rect().contains(x, y)) return c;
        }
        return nullptr;
    }

    static QAccessibleInterface* factory(const QString&, QObject* object) {
        if (auto* window = qobject_cast<Window*>(object)) return new WindowAccessible(window);
        // The pages of a navigation stack or of the tabs are a layout, nothing to read: an
        // unnamed container, not a "layered pane".
        if (auto* pages = qobject_cast<QStackedWidget*>(object))
            return new QAccessibleWidget(pages, QAccessible::Client);
        return nullptr;
    }

private:
    QList<QWidget*> layers() const { return static_cast<Window*>(widget())->visibleLayers(); }
};

}  // namespace

Window::Window(QSize logicalSize, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("window"));
    setFixedSize(logicalSize);
    setAttribute(Qt::WA_StyledBackground, true);
    setBackgroundColor(this, Qt::black);
    // Sees presses on every widget; eventFilter ignores those of other windows.
    qApp->installEventFilter(this);
    installAccessibleFactory(&WindowAccessible::factory);
    installAccessibleUpdateFilter();
    answerFor(this);
    keyboard_ = new KeyboardNavigator(this);
}

Window::~Window() {
    // Screens own their views; delete the screens first so no view is deleted twice.
    if (root_) delete root_.data();
}

Window* Window::keyWindow() {
    return g_key.data();
}

QSize Window::logicalScreenSize() {
    if (Window* w = keyWindow()) return w->size();
    // Without a key window a fixed default size is returned.
    return QSize(375, 667);
}

bool Window::eventFilter(QObject* watched, QEvent* e) {
    const auto type = e->type();
    if ((type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick) ||
        !watched->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(watched);
    if (w->window() != this) return false;
    const QPointF at = static_cast<QMouseEvent*>(e)->globalPosition();
    if (type == QEvent::MouseButtonPress) {
        // A press the widget under the finger leaves goes on to its parents; that widget is the
        // one pressed.
        if (!(pressed_ && at == pressedAt_ && w->isAncestorOf(pressed_))) {
            pressed_ = w;
            pressedAt_ = at;
        }
        return false;
    }
    // A double-click passes only if the pressed widget is still visible and the second click hits
    // it, an ancestor, or the same screen; two widgets outside any screen both give null and count
    // as the same.
    const bool sameScreen = pressed_ && pressed_->isVisible() &&
                            (w == pressed_ || w->isAncestorOf(pressed_) ||
                             ViewController::containing(w) == ViewController::containing(pressed_));
    return !sameScreen;
}

void Window::makeKeyAndVisible() {
    g_key = this;
    show();
}

void Window::setRootViewController(ViewController* root) {
    // Setting the current root again does nothing.
    if (root == root_) return;
    QPointer<ViewController> old = root_;
    if (old) {
        // Everything presented over the old root hides now and is deleted with it later.
        QList<ViewController*> chain;
        for (ViewController* p = old->presentedViewController(); p;
             p = p->presentedViewController())
            chain.prepend(p);
        for (ViewController* p : chain) p->beginAppearanceTransition(false, false);
        old->beginAppearanceTransition(false, false);
        for (ViewController* p : chain) {
            if (p->isViewLoaded()) p->view()->hide();
            p->endAppearanceTransition();
        }
        if (old->isViewLoaded()) old->view()->hide();
        old->endAppearanceTransition();
        old->detachFromWindow();
        old->deleteLater();
    }
    root_ = root;
    if (root) {
        // The window owns the root and deletes it in its destructor.
        root->setParent(this);
        QWidget* v = root->view();
        addLayer(v, Layer::Root);
        v->show();
        // Begin and end run back to back, so the root appears at once, unanimated.
        root->beginAppearanceTransition(true, false);
        root->endAppearanceTransition();
    }
    emit rootViewControllerChanged();
}

ViewController* Window::rootViewController() const {
    return root_.data();
}

QList<ViewController*> Window::presentedViewControllers() const {
    QList<ViewController*> out;
    if (!root_) return out;
    for (ViewController* p = root_->presentedViewController(); p; p = p->presentedViewController())
        out.append(p);
    return out;
}

ViewController* Window::topViewController() const {
    ViewController* top = root_;
    while (top && top->presentedViewController()) top = top->presentedViewController();
    return top;
}

void Window::addLayer(QWidget* widget, Layer layer) {
    if (!widget) return;
    widget->setProperty(kLayerProperty, int(layer));
    if (widget->parentWidget() != this) widget->setParent(this);
    // The keyboard layer keeps its own geometry; every other layer fills the window.
    if (layer != Layer::Keyboard) widget->setGeometry(rect());
    // Re-adding a widget moves it to the top of its layer.
    layers_.removeAll(widget);
    layers_.append(widget);
    restack();
}

void Window::removeLayer(QWidget* widget) {
    layers_.removeAll(widget);
    // The widget is only hidden; it stays a child of the window.
    if (widget && widget->parentWidget() == this) widget->hide();
}

QList<QWidget*> Window::visibleLayers() const {
    QList<QWidget*> out;
    // Only registered layers that are visible, in child order.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible() && layers_.contains(w)) out.append(w);
    return out;  // children stand in stacking order, bottom first
}

bool Window::focusNextPrevChild(bool next) {
    QWidget* focused = focusWidget();
    // With a hidden widget focused, Tab only clears focus. Both paths return true, so Qt's own
    // focus chain never runs.
    if (focused && !focused->isVisibleTo(this)) {
        focused->clearFocus();
        return true;
    }
    keyboard_->moveFocus(next);
    return true;
}

QList<QWidget*> Window::layers(Layer layer) const {
    QList<QWidget*> out;
    for (const auto& w : layers_)
        if (w && w->property(kLayerProperty).toInt() == int(layer)) out.append(w);
    return out;
}

QWidget* Window::focusScope() {
    // Alert is searched before Modal before Root; within a layer the latest visible addition wins.
    for (Layer layer : {Layer::Alert, Layer::Modal, Layer::Root}) {
        const QList<QWidget*> all = layers(layer);
        for (qsizetype i = all.size() - 1; i >= 0; --i)
            if (all[i]->isVisible()) return all[i];
    }
    return nullptr;
}

void Window::restack() {
    // Deleted widgets drop out first. stable_sort keeps insertion order within a layer, so raising
    // in ascending order leaves the highest layer's newest widget on top.
    layers_.removeAll(nullptr);
    QList<QWidget*> ordered;
    for (const auto& w : layers_) ordered.append(w);
    std::stable_sort(ordered.begin(), ordered.end(), [](QWidget* a, QWidget* b) {
        return a->property(kLayerProperty).toInt() < b->property(kLayerProperty).toInt();
    });
    for (QWidget* w : ordered) w->raise();
}

void Window::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    for (const auto& w : layers_)
        if (w && w->property(kLayerProperty).toInt() != int(Layer::Keyboard))
            w->setGeometry(rect());
}

void Window::afterFirstPaint(const QObject* owner, std::function<void()> fn) {
    if (painted_) {
        // After the first frame, work only waits for the main queue.
        dispatch::main(owner, std::move(fn));
        return;
    }
    afterNextFrame(owner, std::move(fn));
}

void Window::afterNextFrame(const QObject* owner, std::function<void()> fn) {
    // Only the first job of a batch starts a timer, which notes frames_. If an update request
    // takes the jobs first, frames_ moves on, from 3 to 4 say, and the timer finds them gone.
    if (afterFrame_.empty()) {
        // Real time on purpose: this is about the display, not about the application's clock.
        QTimer::singleShot(1000, this, [this, frame = frames_] {
            if (frame != frames_) return;  // a frame came and took them
            ++frames_;
            // A timer run marks the window painted without emitting firstFramePainted.
            painted_ = true;
            run(std::exchange(afterFrame_, {}));
        });
    }
    afterFrame_.emplace_back(owner, std::move(fn));
}

bool Window::event(QEvent* e) {
    // The backing store is painted and flushed while this request is handled; what waits for
    // the frame is queued behind it.
    const bool handled = QWidget::event(e);
    if (e->type() == QEvent::UpdateRequest) {
        if (!painted_) {
            painted_ = true;
            emit firstFramePainted();
        }
        if (!afterFrame_.empty()) {
            ++frames_;
            // Queued, so the jobs run after this event returns and the frame is flushed.
            QMetaObject::invokeMethod(
                this, [jobs = std::exchange(afterFrame_, {})] { run(jobs); }, Qt::QueuedConnection);
        }
    }
    return handled;
}

void Window::run(const std::vector<Job>& jobs) {
    for (const auto& [owner, fn] : jobs) {
        // A job runs only while its owner still tests non-null.
        if (owner) fn();
    }
}

}  // namespace platform
