#pragma once

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

#include "platform/foundation/Clock.h"
#include "platform/image/Image.h"

namespace platform {

class ViewController;
class Window;

// The application's one heads-up display, in the key window's top layer. A new message replaces
// whatever it shows. Its look settings (offset, colours, images) stay in force until changed.
// Error and success messages close by themselves after displayDurationMs of their text; the
// progress display stays until dismissed or replaced. A progress display belongs to an owner: it
// closes when the owner is destroyed or the owner's screen goes out of sight, and when the
// window's root is replaced; so a screen that is left never leaves the whole application blocked.
class ProgressHUD : public QObject {
    Q_OBJECT
public:
    enum class Kind { None, Error, Success, Progress };
    enum class MaskType {
        None,   // touches reach the screen behind
        Black,  // a black layer of 50% opacity over the window takes every touch
    };

    static ProgressHUD& shared();
    // The shared display if something has made it already, else null: asking costs nothing (making
    // it draws its icons).
    static ProgressHUD* sharedIfMade();

    // min(0.5 + 0.06 x length in UTF-16 code units, 5) seconds, in milliseconds.
    static qint64 displayDurationMs(const QString& text);

    // Look settings.
    void setOffsetFromCenter(QPointF offset) { offset_ = offset; }
    void resetOffsetFromCenter() { offset_ = {}; }
    QPointF offsetFromCenter() const { return offset_; }
    void setBackgroundColor(const QColor& c) { background_ = c; }
    QColor backgroundColor() const { return background_; }
    void setForegroundColor(const QColor& c) { foreground_ = c; }
    QColor foregroundColor() const { return foreground_; }
    // A null error image makes error messages text only.
    void setErrorImage(const Image& image) { errorImage_ = image; }
    Image errorImage() const { return errorImage_; }
    void setSuccessImage(const Image& image) { successImage_ = image; }
    Image successImage() const { return successImage_; }
    // Back to the settings of a fresh display (tests).
    void resetLook();

    void showError(const QString& text);
    void showSuccess(const QString& text);
    // The progress display of `owner`: a screen, or an object or widget of one (null: no screen's,
    // closed only by a dismissal or a root switch). Asked for while the owner's screen is out of
    // sight (covered, say), it waits and shows when that screen is back, unless dismissed first.
    void showProgress(const QString& status, MaskType mask, const QObject* owner);
    // Closes the progress display only while it is `owner`'s: a message shown since by someone
    // else stays for its reading time.
    void dismissProgress(const QObject* owner);
    // Closes a progress display, whoever's; other messages stay.
    void closeProgress();
    // Hides the display at once, whatever it shows.
    void dismiss();
    // What the display shows now, as a token: dismissIfStillShown(token) later hides that message
    // only, not one shown since (a progress display over a request still running, say).
    quint64 shownMessage() const { return generation_; }
    void dismissIfStillShown(quint64 message);

    bool isVisible() const { return kind_ != Kind::None; }
    Kind kind() const { return kind_; }
    QString text() const { return text_; }
    MaskType maskType() const { return mask_; }
    // The owner of the progress display shown (null for none or no owner).
    const QObject* progressOwner() const { return progressOwner_; }
    // The image shown with the message (tinted in the foreground colour), null for none.
    Image shownImage() const { return shownImage_; }
    // Where the display stands in the window, in points.
    QRectF frame() const;
    QWidget* widget() const { return layer_.data(); }

signals:
    void changed();

private:
    ProgressHUD() = default;
    void show(Kind kind, const QString& text, const Image& image, MaskType mask, bool autoClose);
    void place();
    void closeWithRootOf(Window* window);
    void bindProgressOwner(const QObject* owner, ViewController* screen);
    void forgetProgressOwner();
    void deferProgress(const QString& status, MaskType mask, const QObject* owner,
                       ViewController* screen);
    void forgetDeferredProgress();
    friend class HudLayer;

    QPointF offset_;
    QColor background_ = QColor(255, 255, 255);
    QColor foreground_ = QColor(0, 0, 0);
    Image errorImage_;
    Image successImage_;
    bool customErrorImage_ = false;

    Kind kind_ = Kind::None;
    QString text_;
    Image shownImage_;
    MaskType mask_ = MaskType::None;
    quint64 generation_ = 0;
    const QObject* progressOwner_ = nullptr;  // compared, never followed
    QPointer<QObject> ownerWatch_;            // its connections end the progress with its owner
    // A progress waiting for its screen to come back, with the look it was asked with.
    struct Deferred {
        const QObject* owner = nullptr;  // compared, never followed
        QString status;
        MaskType mask = MaskType::None;
        QPointF offset;
        QColor background, foreground;
        QPointer<QObject> watch;
    } deferred_;
    QPointer<QWidget> layer_;
    QPointer<Timer> spinner_;
    int spinnerStep_ = 0;
};

}  // namespace platform
