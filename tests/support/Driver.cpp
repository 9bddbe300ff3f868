/*
 * Drives the application's screens in a test as a person would. Mouse input goes through the
 * window's native handle with QTest, so the widget that lies under the point receives it. Lookups
 * walk the window's visible descendants, sorted so that those in the topmost window child come
 * first. The constructor may install a VirtualClock and make the key window, and the destructor
 * removes both. settle, advance and waitFor run the clock's due timers alongside the event loop,
 * and renders are written as PNGs at twice the widget size.
 */
#include "tests/support/Driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointingDevice>
#include <QTest>
#include <QTextEdit>
#include <QWindow>

#include "core/Constant.h"
#include "platform/ui/controls/Font.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/PickerView.h"
#include "platform/ui/screens/AlertController.h"
#include "platform/ui/screens/KeyboardFrame.h"
#include "platform/ui/screens/NavigationController.h"
#include "platform/ui/screens/TabBarController.h"
#include "platform/ui/screens/ViewController.h"
#include "platform/ui/screens/Window.h"
#include "platform/ui/web/WebView.h"
#include "tests/support/TestEnv.h"

namespace zt::test {
namespace {
// Values that mouse() receives as its int action.
enum MouseAction { Press, Release, Move };

// True when every character is at most 0x7e, so an empty string counts as ASCII; type() sends such
// text as key clicks.
bool isAscii(const QString& s) {
    for (QChar c : s)
        if (c.unicode() > 0x7e) return false;
    return true;
}

// The stacking rank of the window child that holds w: later children lie higher.
int rankIn(const platform::Window* window, const QWidget* w) {
    // Walks up to the ancestor that is a direct child of the window. A widget outside the window
    // gets -1 and so sorts below all others.
    const QWidget* top = w;
    while (top && top->parentWidget() != window) top = top->parentWidget();
    if (!top) return -1;
    // The position in children() stands for the stacking order. For example, a widget under the
    // third child ranks 2 and sorts before one under the first child, which ranks 0.
    return int(window->children().indexOf(const_cast<QWidget*>(top)));
}

// Follows a navigation controller's top screen and a tab bar's selected screen down until neither
// applies. A tab bar holding a stack therefore yields the stack's top screen. An empty stack, or a
// tab bar with nothing selected, is returned itself.
platform::ViewController* descend(platform::ViewController* vc) {
    for (;;) {
        if (auto* nav = qobject_cast<platform::NavigationController*>(vc)) {
            if (!nav->topViewController()) return vc;
            vc = nav->topViewController();
        } else if (auto* tab = qobject_cast<platform::TabBarController*>(vc)) {
            if (!tab->selectedViewController()) return vc;
            vc = tab->selectedViewController();
        } else {
            return vc;
        }
    }
}
}  // namespace

// The types are tried in order and the first match gives the text. Any other widget gives an empty
// string, so find("") matches every such visible widget.
QString widgetText(const QWidget* w) {
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (auto* l = qobject_cast<const platform::Label*>(w)) return l->text();
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    if (auto* e = qobject_cast<const QTextEdit*>(w)) return e->toPlainText();
    if (auto* e = qobject_cast<const QPlainTextEdit*>(w)) return e->toPlainText();
    return QString();
}

Driver::Driver() : Driver(Options{}) {}

// The clock is installed before the font and the window, so whatever they set up already finds it
// in place.
Driver::Driver(Options options) : options_(options) {
    if (options_.virtualTime) {
        clock_ = std::make_unique<platform::VirtualClock>();
        platform::Clock::install(clock_.get());
    }
    platform::installDefaultFont();
    if (options_.makeWindow) {
        ownWindow_ = new platform::Window(options_.screen);
        ownWindow_->makeKeyAndVisible();
        // The driver's own window becomes the key window, so window() and code that reads the key
        // window see the same one.
        Constant::setKeyWindow(ownWindow_);
        settle();
    }
    // Every test starts with the keyboard down.
    const QSize screen = options_.screen;
    platform::KeyboardFrame::shared().post(QRectF(0, screen.height(), screen.width(), 0), 0);
}

Driver::~Driver() {
    // The shared display is dismissed and its look reset before the window goes, so the next
    // driver starts with a hidden display in its default look.
    platform::ProgressHUD::shared().dismiss();
    platform::ProgressHUD::shared().resetLook();
    // Only the driver's own window is deleted; a window the application made stays.
    delete ownWindow_;
    settle();
    // The clock is uninstalled after the final settle, so timers that fall due during teardown
    // still run on it.
    if (clock_) platform::Clock::install(nullptr);
}

platform::Window* Driver::window() const {
    // Without its own window the driver falls back to the application's key window, which can be
    // null; visibleWidgets, alerts and the navigation lookups check for that.
    return ownWindow_ ? ownWindow_ : platform::Window::keyWindow();
}

void Driver::show(platform::ViewController* vc) {
    window()->setRootViewController(vc);
    settle();
}

platform::NavigationController* Driver::showInNavigation(platform::ViewController* vc) {
    auto* nav = new platform::NavigationController(vc);
    show(nav);
    return nav;
}

QList<QWidget*> Driver::visibleWidgets() const {
    platform::Window* win = window();
    QList<QWidget*> all;
    if (!win) return all;
    for (QWidget* w : win->findChildren<QWidget*>())
        if (w->isVisibleTo(win)) all.append(w);
    // stable_sort keeps findChildren order among widgets of one window child, while widgets of
    // higher children come first.
    std::stable_sort(all.begin(), all.end(),
                     [win](QWidget* a, QWidget* b) { return rankIn(win, a) > rankIn(win, b); });
    return all;
}

QList<QWidget*> Driver::findAll(const QString& text) const {
    QList<QWidget*> out;
    for (QWidget* w : visibleWidgets()) {
        const QString t = widgetText(w);
        // A text view is named by its placeholder, which shows only while it is empty.
        auto* textEdit = qobject_cast<QTextEdit*>(w);
        const bool namedByPlaceholder = textEdit && textEdit->placeholderText() == text;
        // A text view whose placeholder equals the text is not matched by its accessible name;
        // below, it matches that placeholder only while it is empty.
        bool match = t == text || (!namedByPlaceholder && w->accessibleName() == text);
        // A line edit matches its placeholder only while its text is empty.
        if (!match)
            if (auto* e = qobject_cast<QLineEdit*>(w))
                match = e->text().isEmpty() && e->placeholderText() == text;
        if (!match && textEdit)
            match = textEdit->toPlainText().isEmpty() && textEdit->placeholderText() == text;
        if (match) out.append(w);
    }
    return out;
}

QWidget* Driver::find(const QString& text) const {
    const auto all = findAll(text);
    // Because of the order visibleWidgets returns, the first match lies in the topmost layer.
    return all.isEmpty() ? nullptr : all.first();
}

QWidget* Driver::findByName(const QString& objectName) const {
    for (QWidget* w : visibleWidgets())
        if (w->objectName() == objectName) return w;
    return nullptr;
}

void Driver::mouse(int action, QPoint pos) {
    QWindow* handle = window()->windowHandle();
    // The window needs a native handle, so it must have been shown.
    Q_ASSERT(handle);
    switch (action) {
        case Press:
            // Positions are in window coordinates and the event goes to the window, so whatever
            // lies over a widget takes the press.
            QTest::mousePress(handle, Qt::LeftButton, {}, pos);
            break;
        case Release:
            QTest::mouseRelease(handle, Qt::LeftButton, {}, pos);
            break;
        case Move:
            QTest::mouseMove(handle, pos);
            break;
    }
}

void Driver::tapAt(QPoint pos) {
    mouse(Press, pos);
    mouse(Release, pos);
    settle();
}

void Driver::tap(QWidget* widget) {
    if (!widget) return;
    // Taps the widget's centre mapped into window coordinates; a null widget is ignored.
    tapAt(widget->mapTo(window(), widget->rect().center()));
}

void Driver::doubleTap(QWidget* widget) {
    tap(widget);
    tap(widget);
}

void Driver::pinch(QWidget* widget, qreal factor, QPoint at) {
    const QPointF global = widget->mapToGlobal(QPointF(at));
    const QPointF scene = widget->mapTo(widget->window(), QPointF(at));
    // The events are sent straight to the widget, not through the window. The zoom value is factor
    // - 1, so a factor of 1.5 sends 0.5 and a factor of 0.8 sends -0.2.
    const QPointingDevice* dev = QPointingDevice::primaryPointingDevice();
    auto send = [&](Qt::NativeGestureType type, qreal value) {
        QNativeGestureEvent e(type, dev, 2, QPointF(at), scene, global, value, QPointF());
        QCoreApplication::sendEvent(widget, &e);
    };
    send(Qt::BeginNativeGesture, 0);
    send(Qt::ZoomNativeGesture, factor - 1);
    send(Qt::EndNativeGesture, 0);
    settle();
}

bool Driver::tap(const QString& text) {
    QWidget* w = find(text);
    if (!w) return false;
    tap(w);
    return true;
}

void Driver::longPress(QWidget* widget, int ms) {
    const QPoint pos = widget->mapTo(window(), widget->rect().center());
    mouse(Press, pos);
    // Settling after the press lets handlers start their hold timers before time moves.
    settle();
    // With a clock the hold passes in virtual time; without one it passes in real time through
    // spin.
    if (clock_)
        advance(ms);
    else
        spin(ms);
    mouse(Release, pos);
    settle();
}

void Driver::type(QWidget* widget, const QString& text) {
    widget->setFocus(Qt::OtherFocusReason);
    settle();
    // Text made only of ASCII goes as key clicks; any other character turns the whole string into
    // one input method commit.
    if (isAscii(text)) {
        QTest::keyClicks(widget, text);
    } else {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(widget, &commit);
    }
    settle();
}

void Driver::press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    platform::Window* win = window();
    // The window is activated first, and the wait lasts until it reports itself active.
    if (!win->isActiveWindow()) {
        win->activateWindow();
        waitFor([win] { return win->isActiveWindow(); });
    }
    QWidget* target = QApplication::focusWidget();
    // The focus widget gets the key only when it belongs to this window; otherwise the window
    // itself gets it.
    QTest::keyClick(target && target->window() == win ? target : win, key, modifiers);
    settle();
}

QWidget* Driver::focused() const {
    return window() ? window()->focusWidget() : nullptr;
}

void Driver::swipe(QPoint from, QPoint to, int steps) {
    mouse(Press, from);
    for (int i = 1; i <= steps; ++i) {
        // The points are even steps along the line, rounded. For example, from (0,0) to (100,0) in
        // 8 steps the x values are 13, 25, 38, 50, 63, 75, 88 and 100.
        const QPoint p = from + (to - from) * i / steps;
        mouse(Move, p);
    }
    mouse(Release, to);
    settle();
}

void Driver::turnWheel(platform::PickerView* wheel, int component, int row) {
    QWidget* column = wheel->componentView(component);
    if (!column) return;
    // Each drag moves at most two rows because delta is clamped to -2..2, and a positive delta
    // drags upward by delta rows of kRowHeight. For example, going from row 1 to row 6 asks for 2,
    // 2 and then 1 rows.
    while (wheel->selectedRow(component) != row) {
        const int before = wheel->selectedRow(component);
        const int delta = std::clamp(row - before, -2, 2);
        const QPoint from = column->mapTo(window(), column->rect().center());
        swipe(from, from - QPoint(0, delta * platform::PickerView::kRowHeight), 6);
        // Virtual time past the wheel's settle delay lets it come to rest on a row before the next
        // drag.
        advance(platform::PickerView::kSettleMs + 20);
        // A wheel that turns back (past a date picker's maximum) or cannot move: stop.
        if (wheel->selectedRow(component) == before) break;
    }
}

void Driver::postKeyboardFrame(const QRectF& endFrame, qint64 durationMs) {
    platform::KeyboardFrame::shared().post(endFrame, durationMs);
    settle();
}

void Driver::showKeyboard(int height) {
    // The frame sits against the window's bottom edge and is height points tall.
    const QSize s = window()->size();
    postKeyboardFrame(QRectF(0, s.height() - height, s.width(), height));
}

void Driver::hideKeyboard() {
    const QSize s = window()->size();
    // Keeps the height of the last frame and moves the frame just below the window's bottom edge.
    const qreal h = platform::KeyboardFrame::shared().endFrame().height();
    postKeyboardFrame(QRectF(0, s.height(), s.width(), h));
}

void Driver::swipeBack() {
    const QSize s = window()->size();
    // Starts 40 points from the left edge and ends 40 points from the right, drifting 10 points
    // down on the way.
    swipe(QPoint(40, s.height() / 2), QPoint(s.width() - 40, s.height() / 2 + 10));
}

void Driver::settle() {
    // Three rounds let events posted by handlers, the deletions they schedule and the virtual
    // timers that fall due each run. Deferred deletions are sent explicitly so that widgets given
    // to deleteLater are gone when settle returns.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (clock_) clock_->runDue();
    }
}

void Driver::advance(qint64 ms) {
    // Without a clock there is no virtual time to move, so this only settles.
    if (clock_) clock_->advance(ms);
    settle();
}

bool Driver::waitForHud(const QString& text, int timeoutMs) {
    return waitFor([&] { return hudVisible() && hudText() == text; }, timeoutMs);
}

bool Driver::waitForReply(int timeoutMs) {
    // Also holds when no display was ever shown, as long as its kind is not Progress.
    return waitFor([&] { return hudKind() != platform::ProgressHUD::Kind::Progress; }, timeoutMs);
}

bool Driver::waitForAlert(const QString& message, int timeoutMs) {
    return waitFor([&] { return alert() && alert()->message() == message; }, timeoutMs);
}

void Driver::pause(int ms) {
    // A predicate that never holds makes waitFor run for the whole ms.
    waitFor([] { return false; }, ms);
}

bool Driver::waitFor(const std::function<bool()>& pred, int timeoutMs) {
    return zt::test::waitFor(
        [&]() {
            // Timers due at the current virtual time run on each check, but virtual time itself
            // does not move.
            if (clock_) clock_->runDue();
            return pred();
        },
        timeoutMs);
}

bool Driver::advanceUntil(const std::function<bool()>& pred, qint64 maxMs, qint64 stepMs) {
    // Checks pred at each step up to maxMs, then once more after the last step. With maxMs 100 and
    // stepMs 50, the checks fall at 0, 50, 100 and 150 ms of advanced virtual time.
    for (qint64 t = 0; t <= maxMs; t += stepMs) {
        settle();
        if (pred()) return true;
        advance(stepMs);
    }
    return pred();
}

bool Driver::hudVisible() const {
    return platform::ProgressHUD::shared().isVisible();
}
QString Driver::hudText() const {
    return platform::ProgressHUD::shared().text();
}
platform::ProgressHUD::Kind Driver::hudKind() const {
    return platform::ProgressHUD::shared().kind();
}

QList<platform::AlertController*> Driver::alerts() const {
    QList<platform::AlertController*> out;
    if (!window()) return out;
    for (platform::ViewController* vc : window()->presentedViewControllers())
        if (auto* a = qobject_cast<platform::AlertController*>(vc)) out.append(a);
    return out;
}

platform::AlertController* Driver::alert() const {
    const auto all = alerts();
    // The last alert presented is taken as the topmost one.
    return all.isEmpty() ? nullptr : all.last();
}

bool Driver::tapAlertAction(const QString& title) {
    platform::AlertController* a = alert();
    // An alert whose view has not loaded has no buttons to tap.
    if (!a || !a->isViewLoaded()) return false;
    for (QAbstractButton* b : a->view()->findChildren<QAbstractButton*>()) {
        // Only a button visible in the window counts; a hidden button with the same title is
        // skipped.
        if (b->text() == title && b->isVisibleTo(window())) {
            tap(b);
            return true;
        }
    }
    return false;
}

platform::ViewController* Driver::topViewController() const {
    if (!window()) return nullptr;
    return descend(window()->topViewController());
}

platform::NavigationController* Driver::navigationController() const {
    if (!window()) return nullptr;
    // Alerts lie over the screens; the stack in sight is under them.
    platform::ViewController* vc = window()->rootViewController();
    // The last presented controller that is not an alert is used; alerts are passed over.
    for (platform::ViewController* p : window()->presentedViewControllers())
        if (!qobject_cast<platform::AlertController*>(p)) vc = p;
    platform::NavigationController* found = nullptr;
    // Descends through tab bars as well and keeps the deepest navigation controller it meets, so a
    // stack inside a tab yields that inner stack.
    while (vc) {
        if (auto* nav = qobject_cast<platform::NavigationController*>(vc)) {
            found = nav;
            vc = nav->topViewController();
        } else if (auto* tab = qobject_cast<platform::TabBarController*>(vc)) {
            vc = tab->selectedViewController();
        } else {
            break;
        }
    }
    return found;
}

QList<platform::ViewController*> Driver::navigationStack() const {
    auto* nav = navigationController();
    return nav ? nav->viewControllers() : QList<platform::ViewController*>();
}

QStringList Driver::navigationStackNames() const {
    QStringList out;
    for (auto* vc : navigationStack())
        out.append(QString::fromLatin1(vc->metaObject()->className()));
    return out;
}

platform::TabBarController* Driver::tabBarController() const {
    if (!window()) return nullptr;
    platform::ViewController* vc = window()->rootViewController();
    for (platform::ViewController* p : window()->presentedViewControllers())
        if (!qobject_cast<platform::AlertController*>(p)) vc = p;
    while (vc) {
        // Returns the first tab bar it meets, looking through navigation tops but stopping at any
        // other kind of screen.
        if (auto* tab = qobject_cast<platform::TabBarController*>(vc)) return tab;
        if (auto* nav = qobject_cast<platform::NavigationController*>(vc))
            vc = nav->topViewController();
        else
            break;
    }
    return nullptr;
}

QString Driver::render(QWidget* widget, const QString& name) const {
    // Files go to the screens folder under ZT_BUILD_DIR, which is made if missing.
    const QString dir = QStringLiteral(ZT_BUILD_DIR) + QStringLiteral("/screens");
    QDir().mkpath(dir);
    const QString path = dir + '/' + name + QStringLiteral(".png");
    // A pixmap of twice the size with device pixel ratio 2 renders at 2x while the widget keeps
    // its point coordinates. White fills whatever the widget leaves transparent.
    QPixmap pm(widget->size() * 2);
    pm.setDevicePixelRatio(2);
    pm.fill(Qt::white);
    widget->render(&pm);
    pm.save(path);
    return path;
}

QString Driver::renderWindow(const QString& name) const {
    return render(window(), name);
}

QString Driver::renderWindowWithPage(platform::WebView* web, const QString& name) {
    const QString path = renderWindow(name);
    QWidget* surface = web->pageSurface();
    // Without a page surface, the plain window render is returned.
    if (!surface) return path;
    pause(500);  // the engine's next frame
    // The page surface's own pixels are drawn over the saved window image at its window position,
    // doubled to match the 2x render.
    const QImage page = surface->grab().toImage();
    QImage shot(path);
    QPainter painter(&shot);
    const QPoint at = surface->mapTo(window(), QPoint(0, 0));
    painter.drawImage(QRect(at * 2, surface->size() * 2), page);
    painter.end();
    shot.save(path);
    return path;
}

}  // namespace zt::test
