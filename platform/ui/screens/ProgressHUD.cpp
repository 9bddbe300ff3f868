/*
 * Draws one application-wide status display into a HudLayer placed in the key window's HUD layer.
 * show() sets the kind, text, mask and tinted image, runs the twelve-step spinner for progress,
 * and arms an auto-close for success and error; place() then moves the layer to the key window and
 * sync() updates mouse handling, key blocking and the accessible name. Every show and dismiss
 * bumps generation_, and each delayed close captures the generation it was made for, so a close
 * left over from an older message never hides a newer one. A progress may have an owner: it closes
 * when the owner dies or its screen goes out of sight, and when asked while that screen is already
 * out of sight it waits until the screen is back.
 */
#include "platform/ui/screens/ProgressHUD.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>
#include <cmath>

#include "platform/ui/controls/Accessible.h"
#include "platform/ui/controls/Font.h"
#include "platform/ui/controls/TextMeasure.h"
#include "platform/ui/screens/KeyGuard.h"
#include "platform/ui/screens/ViewController.h"
#include "platform/ui/screens/Window.h"

namespace platform {
namespace {

constexpr qreal kImageSide = 28;
constexpr qreal kTextMaxWidth = 200;
constexpr qreal kPadH = 16;
constexpr qreal kPadV = 12;
constexpr qreal kSpacing = 8;
constexpr qreal kTextFont = 15;

Image drawnIcon(bool success) {
    QImage img(QSize(56, 56), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn at twice the 28-point side on a 56-pixel image with scale 2.0; the black strokes are
    // tinted to the foreground colour when shown.
    p.scale(2, 2);
    p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawEllipse(QRectF(2, 2, 24, 24));
    if (success) {
        QPainterPath path;
        path.moveTo(8, 14.5);
        path.lineTo(12.5, 19);
        path.lineTo(20.5, 10);
        p.drawPath(path);
    } else {
        p.drawLine(QPointF(10, 10), QPointF(18, 18));
        p.drawLine(QPointF(18, 10), QPointF(10, 18));
    }
    p.end();
    return Image(img, 2.0);
}

}  // namespace

// The layer that draws the display (and the mask) over the whole window.
class HudLayer : public QWidget {
public:
    explicit HudLayer(QWidget* parent = nullptr) : QWidget(parent) {
        setObjectName(QStringLiteral("progressHUD"));
        installAccessibleFactory(&HudLayer::accessible);
    }
    // A screen reader hears the display as a notification of what it says.
    static QAccessibleInterface* accessible(const QString&, QObject* object) {
        // Only a window's own children are cast (installAccessibleFactory).
        if (!qobject_cast<Window*>(object->parent())) return nullptr;
        auto* layer = dynamic_cast<HudLayer*>(object);
        return layer ? new QAccessibleWidget(layer, QAccessible::Notification) : nullptr;
    }
    void sync() {
        const auto& hud = ProgressHUD::shared();
        // With no mask, clicks pass through to the screens below; hiding the layer is left to
        // dismiss.
        setAttribute(Qt::WA_TransparentForMouseEvents, hud.mask_ == ProgressHUD::MaskType::None);
        // The mask takes the keys too: a Tab must not bring a field back to send a form twice.
        // Inside the application only; the desktop's keyboard is never grabbed.
        const bool blocking =
            hud.kind_ != ProgressHUD::Kind::None && hud.mask_ == ProgressHUD::MaskType::Black;
        keys_->setActive(blocking);
        setAccessibleName(hud.text_);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const auto& hud = ProgressHUD::shared();
        if (hud.kind_ == ProgressHUD::Kind::None) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (hud.mask_ == ProgressHUD::MaskType::Black) p.fillRect(rect(), QColor(0, 0, 0, 128));
        const QRectF box = hud.frame();
        QPainterPath path;
        path.addRoundedRect(box, 14, 14);
        p.fillPath(path, hud.background_);

        // Progress always fills the image slot with the spinner; other kinds do so only when given
        // an image.
        const bool hasImage = hud.kind_ == ProgressHUD::Kind::Progress || !hud.shownImage_.isNull();
        const QSizeF ts = hud.text_.isEmpty()
                              ? QSizeF(0, 0)
                              : measureText(hud.text_, systemFont(kTextFont), kTextMaxWidth);
        qreal contentHeight = ts.height();
        if (hasImage) contentHeight += kImageSide + (hud.text_.isEmpty() ? 0 : kSpacing);
        // Image and text are centred as one block: with 20-high text and an image, the content is
        // 28 + 8 + 20 = 56 high and starts 28 above the box centre.
        qreal y = box.center().y() - contentHeight / 2;
        if (hasImage) {
            const QRectF imageRect(box.center().x() - kImageSide / 2, y, kImageSide, kImageSide);
            if (hud.kind_ == ProgressHUD::Kind::Progress) {
                // Twelve spokes, the brightest one turning with the spinner's step.
                const QPointF c = imageRect.center();
                for (int i = 0; i < 12; ++i) {
                    QColor col = hud.foreground_;
                    // Brightness follows (i - step) wrapped into 0..11: at step 3, spoke 3 has
                    // alpha 0.25 and spoke 2 has 1.0, so the pattern turns as the step grows.
                    col.setAlphaF(0.25 + 0.75 * (((i - hud.spinnerStep_) % 12 + 12) % 12) / 11.0);
                    // Spokes are 30 degrees apart, going clockwise from the top (sin for x, -cos
                    // for y), and each runs from radius 6.5 to 12.5.
                    const qreal a = i * M_PI / 6;
                    p.setPen(QPen(col, 2.6, Qt::SolidLine, Qt::RoundCap));
                    p.drawLine(c + QPointF(std::sin(a) * 6.5, -std::cos(a) * 6.5),
                               c + QPointF(std::sin(a) * 12.5, -std::cos(a) * 12.5));
                }
            } else {
                hud.shownImage_.draw(&p, imageRect);
            }
            y += kImageSide + (hud.text_.isEmpty() ? 0 : kSpacing);
        }
        if (!hud.text_.isEmpty()) {
            drawText(&p, QRectF(box.center().x() - ts.width() / 2, y, ts.width() + 1, ts.height()),
                     TextRun{hud.text_, systemFont(kTextFont), {}}, hud.foreground_,
                     Qt::AlignHCenter | Qt::AlignTop);
        }
    }
    // The layer takes clicks only when a mask is set, and swallows them here so nothing under the
    // mask reacts.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { e->accept(); }

private:
    KeyGuard* keys_ = new KeyGuard(this, KeyGuard::Inside::Blocked);
};

namespace {
// The shared display, made on the main thread the first time it is asked for.
ProgressHUD* g_shared = nullptr;
}  // namespace

ProgressHUD& ProgressHUD::shared() {
    if (!g_shared) {
        g_shared = new ProgressHUD();
        // Runs once, when the display is first made, to set the default colours and draw the
        // icons.
        g_shared->resetLook();
    }
    return *g_shared;
}

ProgressHUD* ProgressHUD::sharedIfMade() {
    return g_shared;
}

qint64 ProgressHUD::displayDurationMs(const QString& text) {
    // Half a second plus 60 ms per character, capped at 5 s: a 10-character text stays 1100 ms,
    // and any text of 75 characters or more stays 5000 ms.
    const double seconds = std::min(0.5 + 0.06 * double(text.size()), 5.0);
    return qint64(std::llround(seconds * 1000.0));
}

void ProgressHUD::resetLook() {
    offset_ = {};
    background_ = QColor(255, 255, 255);
    foreground_ = QColor(0, 0, 0);
    errorImage_ = drawnIcon(false);
    successImage_ = drawnIcon(true);
}

void ProgressHUD::showError(const QString& text) {
    show(Kind::Error, text, errorImage_, MaskType::None, true);
}

void ProgressHUD::showSuccess(const QString& text) {
    show(Kind::Success, text, successImage_, MaskType::None, true);
}

namespace {
// The screen an owner belongs to: itself, the screen whose view holds it, or its parents' screen.
ViewController* screenOf(const QObject* owner) {
    // The first ViewController on the way up wins; for a widget, the screen containing it is asked
    // for. A null owner gives null.
    for (const QObject* o = owner; o; o = o->parent()) {
        if (auto* screen = qobject_cast<ViewController*>(const_cast<QObject*>(o))) return screen;
        if (o->isWidgetType())
            if (auto* screen = ViewController::containing(static_cast<const QWidget*>(o)))
                return screen;
    }
    return nullptr;
}
}  // namespace

void ProgressHUD::showProgress(const QString& status, MaskType mask, const QObject* owner) {
    closeWithRootOf(Window::keyWindow());
    ViewController* screen = screenOf(owner);
    // Any earlier waiting progress is dropped, so only the latest request can show later.
    forgetDeferredProgress();
    if (screen && screen->isOutOfSight()) {
        deferProgress(status, mask, owner, screen);
        return;
    }
    show(Kind::Progress, status, Image(), mask, false);
    // Bound after show, because show forgets any previous owner.
    bindProgressOwner(owner, screen);
}

// A progress shown or waiting belongs to the screens of the window it was asked in: a new root
// replaces them all, and the progress closes with them. A window is watched from its first
// progress on (nothing waits on a display nobody has made, and making it for a root switch would
// draw its icons for nothing).
void ProgressHUD::closeWithRootOf(Window* window) {
    if (!window) return;
    // UniqueConnection keeps a window that asks for many progresses down to a single connection.
    connect(window, &Window::rootViewControllerChanged, this, &ProgressHUD::closeProgress,
            Qt::UniqueConnection);
}

void ProgressHUD::deferProgress(const QString& status, MaskType mask, const QObject* owner,
                                ViewController* screen) {
    auto* watch = new QObject(this);
    // The look is saved with the request and put back when it finally shows, since offset and
    // colours may change in the meantime.
    deferred_ = {owner, status, mask, offset_, background_, foreground_, watch};
    // A watch let go of lingers until deleted later: only the one in place acts.
    connect(owner, &QObject::destroyed, watch, [this, watch] {
        if (deferred_.watch == watch) forgetDeferredProgress();
    });
    connect(screen, &ViewController::appearanceChanged, watch, [this, screen, watch] {
        // Appearance changes fire often; the progress shows only once the screen is both showing
        // and back in sight.
        if (deferred_.watch != watch || !screen->isShowing() || screen->isOutOfSight()) return;
        // Copied before forgetting, because forgetDeferredProgress clears deferred_.
        const Deferred waiting = deferred_;
        forgetDeferredProgress();
        offset_ = waiting.offset;
        background_ = waiting.background;
        foreground_ = waiting.foreground;
        showProgress(waiting.status, waiting.mask, waiting.owner);
    });
}

void ProgressHUD::forgetDeferredProgress() {
    // deleteLater, because this can run inside a slot whose context object is that very watch;
    // deleting it drops both of its connections.
    if (deferred_.watch) deferred_.watch->deleteLater();
    deferred_ = {};
}

void ProgressHUD::bindProgressOwner(const QObject* owner, ViewController* screen) {
    progressOwner_ = owner;
    if (!owner) return;
    ownerWatch_ = new QObject(this);
    // A late owner death or screen change finds a newer generation once another message has
    // replaced this progress, and leaves it up.
    const quint64 g = generation_;
    const auto closeIfStillShown = [this, g] {
        if (g == generation_) dismiss();
    };
    connect(owner, &QObject::destroyed, ownerWatch_, closeIfStillShown);
    if (screen) {
        connect(screen, &ViewController::appearanceChanged, ownerWatch_,
                [screen, closeIfStillShown] {
                    if (screen->isOutOfSight()) closeIfStillShown();
                });
    }
}

void ProgressHUD::dismissProgress(const QObject* owner) {
    // Only the owner that asked can close its progress, waiting or shown; another owner's progress
    // and success or error messages stay.
    if (deferred_.watch && deferred_.owner == owner) forgetDeferredProgress();
    if (kind_ == Kind::Progress && progressOwner_ == owner) dismiss();
}

void ProgressHUD::closeProgress() {
    forgetDeferredProgress();
    // Closes any progress regardless of owner; success and error messages are left to their own
    // timers.
    if (kind_ == Kind::Progress) dismiss();
}

void ProgressHUD::show(Kind kind, const QString& text, const Image& image, MaskType mask,
                       bool autoClose) {
    // Bumped first, so every pending closer from earlier messages becomes stale.
    ++generation_;
    forgetProgressOwner();
    kind_ = kind;
    text_ = text;
    mask_ = mask;
    shownImage_ = image.isNull() ? Image() : image.tinted(foreground_);

    if (kind == Kind::Progress) {
        if (!spinner_) {
            spinner_ = new Timer(this);
            connect(spinner_, &Timer::fired, this, [this]() {
                spinnerStep_ = (spinnerStep_ + 1) % 12;
                if (layer_) layer_->update();
            });
        }
        // Not restarted when already running, so repeated progress calls keep its rhythm; 12 steps
        // of 83 ms make about one turn a second.
        if (!spinner_->isActive()) spinner_->start(83);
    } else if (spinner_) {
        spinner_->stop();
    }
    if (autoClose) {
        const quint64 g = generation_;
        after(displayDurationMs(text), this, [this, g]() {
            if (g == generation_) dismiss();
        });
    }
    place();
    emit changed();
}

void ProgressHUD::forgetProgressOwner() {
    progressOwner_ = nullptr;
    // deleteLater, because an owner's closer runs inside a slot whose context is ownerWatch_.
    if (ownerWatch_) ownerWatch_->deleteLater();
    ownerWatch_ = nullptr;
}

void ProgressHUD::dismiss() {
    ++generation_;
    forgetProgressOwner();
    if (spinner_) spinner_->stop();
    const bool was = kind_ != Kind::None;
    kind_ = Kind::None;
    mask_ = MaskType::None;
    if (layer_) {
        layer_->hide();
        // Synced after hiding so the mask's key blocking is released.
        static_cast<HudLayer*>(layer_.data())->sync();
    }
    // Dismissing an empty display emits nothing.
    if (was) emit changed();
}

void ProgressHUD::dismissIfStillShown(quint64 message) {
    // A message's generation closes only that message, never a newer one.
    if (message == generation_) dismiss();
}

void ProgressHUD::place() {
    Window* w = Window::keyWindow();
    // Without a key window nothing is placed, although the state has already changed.
    if (!w) return;
    // When the key window changes, the old layer is deleted and a new one is made as a child of
    // the new window.
    if (!layer_ || layer_->parentWidget() != w) {
        if (layer_) layer_->deleteLater();
        layer_ = new HudLayer(w);
    }
    w->addLayer(layer_, Window::Layer::HUD);
    static_cast<HudLayer*>(layer_.data())->sync();
    layer_->show();
    layer_->raise();
}

QRectF ProgressHUD::frame() const {
    if (kind_ == Kind::None) return {};
    QSizeF ts =
        text_.isEmpty() ? QSizeF(0, 0) : measureText(text_, systemFont(kTextFont), kTextMaxWidth);
    const bool hasImage = kind_ == Kind::Progress || !shownImage_.isNull();
    qreal w = std::ceil(ts.width()) + 2 * kPadH;
    qreal h = std::ceil(ts.height()) + 2 * kPadV;
    if (hasImage) {
        h += kImageSide + (text_.isEmpty() ? 0 : kSpacing);
        w = std::max(w, kImageSide + 2 * kPadH);
        // Messages with a picture or the spinner keep a square of at least 100 points.
        w = std::max(w, 100.0);
        // A text measured at 120 by 18 with an image gives 152 wide and 18 + 24 + 28 + 8 = 78
        // high, and both are raised to 100.
        h = std::max(h, 100.0);
    }
    // Without a key window a 375 by 667 area is assumed.
    QSizeF area(375, 667);
    if (Window* win = Window::keyWindow()) area = win->size();
    const qreal cx = area.width() / 2 + offset_.x();
    // The box centre sits at 45% of the height, so in a 667-high area it is at y = 300 before
    // offset_ shifts it.
    const qreal cy = std::round(area.height() * 0.45) + offset_.y();
    return QRectF(cx - w / 2, cy - h / 2, w, h);
}

}  // namespace platform
