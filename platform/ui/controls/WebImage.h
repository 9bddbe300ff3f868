#pragma once

#include <QUrl>
#include <functional>

#include "platform/image/Image.h"
#include "platform/ui/controls/Button.h"

namespace platform {

class ImageView;

// Pictures from the network for image views and buttons, through ImageCache::shared(). The
// placeholder shows at once (unless the picture is in memory); the picture replaces it when it
// arrives, unless the view was given another address meanwhile (a reused row) or, for an image
// view, a picture set directly (ImageView::setImage: an uploaded avatar). `done` says whether
// the picture loaded; it is not called for a load that a newer one replaced, nor once the view
// or `owner` is gone (so it may capture the owner freely).
using WebImageCompletion = std::function<void(bool loaded)>;

//
// An image view given the size it shows the picture at (`shownSize`, in points) gets the picture
// decoded for that size (see ImageCache); without one, at its full resolution.
void setImageWithURL(ImageView* view, const QUrl& url, const Image& placeholder = Image());
void setImageWithURL(ImageView* view, const QUrl& url, const Image& placeholder,
                     const QSizeF& shownSize);
void setImageWithURL(ImageView* view, const QUrl& url, const Image& placeholder,
                     const QObject* owner, WebImageCompletion done,
                     const QSizeF& shownSize = QSizeF());
void setImageWithURL(Button* button, const QUrl& url, Button::State state,
                     const Image& placeholder = Image());
void setImageWithURL(Button* button, const QUrl& url, Button::State state, const Image& placeholder,
                     const QObject* owner, WebImageCompletion done);
void setBackgroundImageWithURL(Button* button, const QUrl& url, Button::State state,
                               const Image& placeholder = Image());
void setBackgroundImageWithURL(Button* button, const QUrl& url, Button::State state,
                               const Image& placeholder, const QObject* owner,
                               WebImageCompletion done);

}  // namespace platform
