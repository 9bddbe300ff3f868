#include "platform/ui/lists/ZoomedPicture.h"

#include <algorithm>

#include "platform/foundation/Dispatch.h"
#include "platform/image/ImageCache.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/lists/ZoomScrollView.h"

namespace platform {

ZoomedPicture::ZoomedPicture(ZoomScrollView* zoom, ImageView* view)
    : QObject(zoom), zoom_(zoom), view_(view) {
    connect(zoom, &ZoomScrollView::didZoom, this, &ZoomedPicture::viewChanged);
    connect(zoom, &ZoomScrollView::didScroll, this, &ZoomedPicture::viewChanged);
    // Another whole picture takes the part drawn over the last one with it.
    connect(view, &ImageView::imageChanged, this, [this] { shown_.reset(); });
}

void ZoomedPicture::setUrl(const QUrl& url) {
    if (url == url_) return;
    letGo();
    url_ = url;
    viewChanged();
}

void ZoomedPicture::letGo() {
    ++generation_;
    picture_ = picture::Picture(QByteArray());
    loadingBytes_ = false;
    bytesFailed_ = false;
    next_.reset();
    if (shown_) {
        shown_.reset();
        if (view_) view_->setDetail(Image(), QRectF());
    }
}

bool ZoomedPicture::wholeSuffices() const {
    const Image whole = view_ ? view_->image() : Image();
    if (whole.isNull()) return true;
    const int wholePixels = whole.pixmap().width();
    // Its pixels cover the screen's where it is shown, or it has all the picture's.
    return zoom_->zoomViewFrame().width() * view_->devicePixelRatioF() <= wholePixels + 0.5 ||
           (picture_.isAccepted() && wholePixels >= picture_.size().width());
}

std::optional<ZoomedPicture::Part> ZoomedPicture::partInSight() const {
    const QSize whole = picture_.size();
    const QRectF frame = zoom_->zoomViewFrame();
    const QRectF inSight = frame.intersected(QRectF(zoom_->rect()));
    if (whole.isEmpty() || frame.isEmpty() || inSight.isEmpty()) return std::nullopt;
    // The picture's pixels per point of the zoomed view.
    const qreal sx = whole.width() / frame.width();
    const qreal sy = whole.height() / frame.height();
    const QRect region = QRectF((inSight.x() - frame.x()) * sx, (inSight.y() - frame.y()) * sy,
                                inSight.width() * sx, inSight.height() * sy)
                             .toAlignedRect()
                             .intersected(QRect(QPoint(), whole));
    if (region.isEmpty()) return std::nullopt;
    // The screen's pixels per pixel of the picture: the full resolution only where the screen
    // shows it.
    const qreal f = std::min<qreal>(1.0, view_->devicePixelRatioF() / sx);
    const QSize pixels(std::clamp(qRound(region.width() * f), 1, region.width()),
                       std::clamp(qRound(region.height() * f), 1, region.height()));
    return Part{region, pixels};
}

void ZoomedPicture::viewChanged() {
    if (url_.isEmpty() || wholeSuffices()) {
        letGo();
        return;
    }
    if (!picture_.isAccepted()) {
        loadBytes();
        return;
    }
    const std::optional<Part> part = partInSight();
    if (!part) return;
    if (decoding_) {
        // Only the latest view is decoded next.
        next_ = part == decoding_ && decodingGeneration_ == generation_ ? std::nullopt : part;
        return;
    }
    if (part != shown_) decode(*part);
}

void ZoomedPicture::loadBytes() {
    if (loadingBytes_ || bytesFailed_) return;
    loadingBytes_ = true;
    const int generation = generation_;
    ImageCache::shared().loadData(
        url_, this, [this, generation](const QByteArray& bytes, const std::optional<Error>& error) {
            if (generation != generation_) return;
            // Measured where the parts are decoded: measuring a PNG inflates it.
            dispatch::serialThenMain<picture::Picture>(
                this, [bytes = error ? QByteArray() : bytes] { return picture::Picture(bytes); },
                [this, generation](picture::Picture picture) {
                    if (generation != generation_) return;
                    loadingBytes_ = false;
                    if (!picture.isAccepted()) {
                        bytesFailed_ = true;  // until the view is back at the whole picture
                        return;
                    }
                    picture_ = std::move(picture);
                    viewChanged();
                });
        });
}

void ZoomedPicture::decode(const Part& part) {
    decoding_ = part;
    const int generation = decodingGeneration_ = generation_;
    const QSize whole = picture_.size();
    // One part after another on one thread: what a decoding frees is kept for that thread alone.
    dispatch::serialThenMain<QImage>(
        this, [picture = picture_, part] { return picture.read(part.pixels, part.region); },
        [this, generation, part, whole](QImage image) {
            decoding_.reset();
            if (generation == generation_ && !image.isNull() && view_) {
                shown_ = part;
                view_->setDetail(Image(std::move(image)),
                                 QRectF(qreal(part.region.x()) / whole.width(),
                                        qreal(part.region.y()) / whole.height(),
                                        qreal(part.region.width()) / whole.width(),
                                        qreal(part.region.height()) / whole.height()));
                emit regionShown();
            }
            if (!next_) return;
            const Part latest = *next_;
            next_.reset();
            if (latest != shown_) decode(latest);
        });
}

}  // namespace platform
