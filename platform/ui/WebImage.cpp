/*
 * Shows an image fetched from a URL on an image view, or as a button's image or background for one
 * state, with a placeholder until it arrives. Each entry point passes attachWebImage a setter
 * lambda and a property name. attachWebImage records the wanted address under that property on the
 * target and answers at once from the memory cache when it can. Otherwise it starts a load whose
 * callback applies the image only if the target still lives and still wants that address.
 */
#include "platform/ui/WebImage.h"

#include <QPointer>

#include "platform/ui/ImageCache.h"
#include "platform/ui/ImageView.h"

namespace platform {
namespace {

// Remembers on the target which address its slot shows now, so a late answer for an older
// address is dropped.
void attachWebImage(QObject* target, const QByteArray& slot, const QUrl& url,
                    const Image& placeholder, std::function<void(QObject*, const Image&)> apply,
                    WebImageCompletion done) {
    const QString wanted = url.toString(QUrl::FullyEncoded);
    // This is set before any early return, so a load started earlier for this slot sees a
    // different address and drops its answer.
    target->setProperty(slot.constData(), wanted);
    if (auto hit = ImageCache::shared().imageFromMemory(url)) {
        apply(target, *hit);
        if (done) done(true);
        return;
    }
    apply(target, placeholder);
    QPointer<QObject> guard(target);
    ImageCache::shared().load(
        url, target,
        [guard, slot, wanted, apply, done](const Image& image, const std::optional<Error>&) {
            if (!guard || guard->property(slot.constData()).toString() != wanted) return;
            // A failed load leaves the placeholder in place and still reports false to done.
            if (!image.isNull()) apply(guard, image);
            if (done) done(!image.isNull());
        });
}

// Each kind and state gets its own slot, so a button's states track separate addresses. For
// example, kind "image" with state 1 gives "_webImage_image1".
QByteArray slotName(const char* kind, int state) {
    return QByteArray("_webImage_") + kind + QByteArray::number(state);
}

}  // namespace

void setImageWithURL(ImageView* view, const QUrl& url, const Image& placeholder,
                     WebImageCompletion done) {
    attachWebImage(
        view, "_webImage_view", url, placeholder,
        [](QObject* t, const Image& image) { static_cast<ImageView*>(t)->setImage(image); },
        std::move(done));
}

void setImageWithURL(Button* button, const QUrl& url, Button::State state, const Image& placeholder,
                     WebImageCompletion done) {
    attachWebImage(
        button, slotName("image", state), url, placeholder,
        [state](QObject* t, const Image& image) {
            static_cast<Button*>(t)->setImage(image, state);
        },
        std::move(done));
}

void setBackgroundImageWithURL(Button* button, const QUrl& url, Button::State state,
                               const Image& placeholder, WebImageCompletion done) {
    attachWebImage(
        button, slotName("background", state), url, placeholder,
        [state](QObject* t, const Image& image) {
            static_cast<Button*>(t)->setBackgroundImage(image, state);
        },
        std::move(done));
}

}  // namespace platform
