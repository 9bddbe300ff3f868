/*
 * Puts pictures from the network on image views and on button states through one helper,
 * attachWebImage. Each public overload calls it with a property name, the slot, and a function
 * that applies a picture. The helper shows the picture cached in memory, or else the placeholder,
 * at once. It then starts a load on ImageCache::shared(); when the picture arrives, the callback
 * applies it only if the slot still holds the address it asked for. Button images and background
 * images get one slot for each kind and state, so they do not override each other, while every
 * image view shares kViewSlot.
 */
#include "platform/ui/controls/WebImage.h"

#include <QPointer>

#include "platform/image/ImageCache.h"
#include "platform/ui/controls/ImageView.h"

namespace platform {
namespace {

// Remembers on the target which address its slot shows now, so a late answer for an older
// address is dropped.
void attachWebImage(QObject* target, const QByteArray& slot, const QUrl& url,
                    const Image& placeholder, std::function<void(QObject*, const Image&)> apply,
                    const QObject* owner = nullptr, WebImageCompletion done = {},
                    const QSizeF& shownSize = QSizeF()) {
    if (done) {
        // done runs only while owner lives; with a null owner the QPointer is null from the start,
        // so done is never called.
        done = [owner = QPointer<const QObject>(owner), done = std::move(done)](bool loaded) {
            if (owner) done(loaded);
        };
    }
    // The fully encoded string is the value stored in the slot and compared later.
    const QString wanted = url.toString(QUrl::FullyEncoded);
    // Recorded after each picture the helper sets: an image view given a picture any other way
    // forgets the address (ImageView::setImage), and the late picture is dropped.
    const auto show = [slot, wanted, apply](QObject* t, const Image& image) {
        apply(t, image);
        t->setProperty(slot.constData(), wanted);
    };
    const auto hit = ImageCache::shared().imageFromMemory(url, shownSize);
    // show also records the address after the placeholder, so the load that follows is not taken
    // for a stale one.
    show(target, hit ? *hit : placeholder);
    if (hit) {
        if (done) done(true);
        return;
    }
    QPointer<QObject> guard(target);
    ImageCache::shared().load(
        url, shownSize, target,
        [guard, slot, wanted, show, done](const Image& image, const std::optional<Error>&) {
            // Example: a reused row is given address A and then B; the slot now holds B, so A's
            // late answer is dropped and its done is not called.
            if (!guard || guard->property(slot.constData()).toString() != wanted) return;
            // A failed load leaves the placeholder in place and reports done(false).
            if (!image.isNull()) show(guard, image);
            if (done) done(!image.isNull());
        });
}

QByteArray slotName(const char* kind, int state) {
    // Example: kind "image" and state 2 give "_webImage_image2".
    return QByteArray("_webImage_") + kind + QByteArray::number(state);
}

void applyToView(QObject* t, const Image& image) {
    // Only the ImageView overloads pass this function, so the cast matches the target.
    static_cast<ImageView*>(t)->setImage(image);
}

std::function<void(QObject*, const Image&)> applyToButton(Button::State state) {
    return [state](QObject* t, const Image& image) {
        static_cast<Button*>(t)->setImage(image, state);
    };
}

std::function<void(QObject*, const Image&)> applyToBackground(Button::State state) {
    return [state](QObject* t, const Image& image) {
        static_cast<Button*>(t)->setBackgroundImage(image, state);
    };
}

const QByteArray kViewSlot(kWebImageViewSlot);

}  // namespace

void setImageWithURL(ImageView* view, const QUrl& url, const Image& placeholder) {
    attachWebImage(view, kViewSlot, url, placeholder, applyToView);
}

void setImageWithURL(ImageView* view, const QUrl& url, const Image& placeholder,
                     const QSizeF& shownSize) {
    attachWebImage(view, kViewSlot, url, placeholder, applyToView, nullptr, {}, shownSize);
}

void setImageWithURL(ImageView* view, const QUrl& url, const Image& placeholder,
                     const QObject* owner, WebImageCompletion done, const QSizeF& shownSize) {
    attachWebImage(view, kViewSlot, url, placeholder, applyToView, owner, std::move(done),
                   shownSize);
}

void setImageWithURL(Button* button, const QUrl& url, Button::State state,
                     const Image& placeholder) {
    attachWebImage(button, slotName("image", state), url, placeholder, applyToButton(state));
}

void setImageWithURL(Button* button, const QUrl& url, Button::State state, const Image& placeholder,
                     const QObject* owner, WebImageCompletion done) {
    attachWebImage(button, slotName("image", state), url, placeholder, applyToButton(state), owner,
                   std::move(done));
}

void setBackgroundImageWithURL(Button* button, const QUrl& url, Button::State state,
                               const Image& placeholder) {
    attachWebImage(button, slotName("background", state), url, placeholder,
                   applyToBackground(state));
}

void setBackgroundImageWithURL(Button* button, const QUrl& url, Button::State state,
                               const Image& placeholder, const QObject* owner,
                               WebImageCompletion done) {
    attachWebImage(button, slotName("background", state), url, placeholder,
                   applyToBackground(state), owner, std::move(done));
}

}  // namespace platform
