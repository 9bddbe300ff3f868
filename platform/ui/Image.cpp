/*
 * Image wraps a QPixmap with a device pixel ratio, so size() is in points. named() loads bundled
 * images once by name and keeps them in a process-wide cache. Images can carry stretch caps, which
 * draw() uses to paint a nine-part border image. tinted() recolors an image while keeping its name
 * and caps, and encodedImage serializes a QImage.
 */
#include "platform/ui/Image.h"

#include <QtWidgets/qdrawutil.h>
#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace platform {
namespace {
// Drawn pictures are made once, at the pixel ratio of the screen they are shown on: twice that
// on a 1x screen would cost four times the pixels (and the time to fill them) for nothing.
qreal& drawingScaleSetting() {
    static qreal scale = 0;  // 0: not set, take the application's
    return scale;
}

// Failed loads are cached too, as null pixmaps, so a missing name is looked up on disk only once.
QHash<QString, QPixmap>& cache() {
    static QHash<QString, QPixmap> c;
    return c;
}

// Lookup order is @2x PNG at ratio 2, plain PNG at ratio 1, SVG drawn at drawingScale(), and
// finally name as a file path. A null pixmap is returned when none of these exists.
QPixmap load(const QString& name) {
    const QString base = QStringLiteral(":/images/") + name;
    if (QFile::exists(base + QStringLiteral("@2x.png"))) {
        QPixmap p(base + QStringLiteral("@2x.png"));
        p.setDevicePixelRatio(2.0);
        return p;
    }
    if (QFile::exists(base + QStringLiteral(".png"))) return QPixmap(base + QStringLiteral(".png"));
    if (QFile::exists(base + QStringLiteral(".svg"))) {
        QSvgRenderer svg(base + QStringLiteral(".svg"));
        if (!svg.isValid()) return {};
        const qreal scale = Image::drawingScale();
        const QSize points = svg.defaultSize();
        // Example: a 24x24 SVG at scale 2 renders 48x48 pixels, and with ratio 2 that still
        // reports 24x24 points.
        QImage img(points * scale, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        svg.render(&p);
        p.end();
        // Moved in: the pixmap takes the image's pixels instead of copying them.
        QPixmap pm = QPixmap::fromImage(std::move(img));
        pm.setDevicePixelRatio(scale);
        return pm;
    }
    if (QFile::exists(name)) return QPixmap(name);
    return {};
}
}  // namespace

// A scale of 0 or below returns to the application's ratio. SVGs already in the cache keep the
// scale they were drawn at.
void Image::setDrawingScale(qreal scale) {
    drawingScaleSetting() = scale;
}

qreal Image::drawingScale() {
    if (drawingScaleSetting() > 0) return drawingScaleSetting();
    // Never below 1, so a fractional ratio such as 0.5 is not allowed to shrink the rendering.
    return qGuiApp ? qMax<qreal>(1.0, qGuiApp->devicePixelRatio()) : 1.0;
}

Image::Image(QPixmap pixmap) : pixmap_(std::move(pixmap)) {}

Image::Image(QImage image, qreal scale) : pixmap_(QPixmap::fromImage(std::move(image))) {
    pixmap_.setDevicePixelRatio(scale);
}

Image Image::named(const QString& name) {
    // An empty name returns a null image and is not cached.
    if (name.isEmpty()) return {};
    auto it = cache().find(name);
    if (it == cache().end()) it = cache().insert(name, load(name));
    Image img(*it);
    img.name_ = name;
    return img;
}

Image Image::withColor(const QColor& color, QSizeF size) {
    // Sizes under one pixel are widened to 1x1, so the image is never null.
    QImage img(size.toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    img.fill(color);
    return Image(img, 1.0);
}

QSizeF Image::size() const {
    if (pixmap_.isNull()) return {0, 0};
    // Example: a 48x48 pixmap at ratio 2 is 24x24 points.
    return QSizeF(pixmap_.size()) / pixmap_.devicePixelRatio();
}

Image Image::stretchable(int leftCap, int topCap) const {
    Image copy = *this;
    copy.stretchable_ = true;
    // Negative caps are clamped to 0.
    copy.leftCap_ = qMax(0, leftCap);
    copy.topCap_ = qMax(0, topCap);
    return copy;
}

QMarginsF Image::capInsets() const {
    if (!stretchable_) return {};
    const QSizeF s = size();
    // The stretching part is one point wide and high, right after the left and top caps.
    const qreal right = leftCap_ > 0 ? qMax<qreal>(0, s.width() - leftCap_ - 1) : 0;
    const qreal bottom = topCap_ > 0 ? qMax<qreal>(0, s.height() - topCap_ - 1) : 0;
    return QMarginsF(leftCap_, topCap_, right, bottom);
}

void Image::draw(QPainter* painter, const QRectF& target) const {
    if (pixmap_.isNull() || target.isEmpty()) return;
    // State is saved and restored so the smoothing hint does not leak into the caller's painter.
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    if (!stretchable_) {
        // The source rect is in pixels, so the whole bitmap is scaled to the target regardless of
        // its ratio.
        painter->drawPixmap(target, pixmap_, QRectF(QPointF(0, 0), QSizeF(pixmap_.size())));
    } else {
        const QMarginsF caps = capInsets();
        // Caps larger than the target shrink proportionally, as the phone platform does.
        qreal sx = 1, sy = 1;
        // Example: caps of 9 and 10 on a 10-wide target give sx = 10/19, so the two caps together
        // fill exactly the target width.
        if (caps.left() + caps.right() > target.width())
            sx = target.width() / qMax<qreal>(1, caps.left() + caps.right());
        if (caps.top() + caps.bottom() > target.height())
            sy = target.height() / qMax<qreal>(1, caps.top() + caps.bottom());
        const QMargins targetMargins(qRound(caps.left() * sx), qRound(caps.top() * sy),
                                     qRound(caps.right() * sx), qRound(caps.bottom() * sy));
        // The source side is in the bitmap's pixels.
        const qreal dpr = pixmap_.devicePixelRatio();
        // Example: a 9-point cap at ratio 2 takes 18 source pixels.
        const QMargins sourceMargins(qRound(caps.left() * dpr), qRound(caps.top() * dpr),
                                     qRound(caps.right() * dpr), qRound(caps.bottom() * dpr));
        qDrawBorderPixmap(painter, target.toRect(), targetMargins, pixmap_, pixmap_.rect(),
                          sourceMargins);
    }
    painter->restore();
}

Image Image::tinted(const QColor& color) const {
    if (pixmap_.isNull()) return {};
    QImage img = pixmap_.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    // SourceIn keeps the existing alpha and replaces every color with the tint, so the shape stays
    // and only its color changes.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(img.rect(), color);
    p.end();
    Image out(img, pixmap_.devicePixelRatio());
    out.name_ = name_;
    out.stretchable_ = stretchable_;
    out.leftCap_ = leftCap_;
    out.topCap_ = topCap_;
    return out;
}

// Returns nullopt for a null image, a failed save, or empty output. quality is passed to
// QImage::save unchanged.
std::optional<QByteArray> encodedImage(const QImage& image, const char* format, int quality) {
    if (image.isNull()) return std::nullopt;
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format, quality) || data.isEmpty()) return std::nullopt;
    return data;
}

}  // namespace platform
