#include "platform/image/Image.h"

#include <QtWidgets/qdrawutil.h>
#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>
#include <atomic>

#include "platform/image/ShapesDrawing.h"

namespace platform {
namespace {
// Drawn pictures are made once, at the pixel ratio of the screen they are shown on: twice that
// on a 1x screen would cost four times the pixels (and the time to fill them) for nothing.
qreal& drawingScaleSetting() {
    static qreal scale = 0;  // 0: not set, take the application's
    return scale;
}

QHash<QString, Image>& cache() {
    static QHash<QString, Image> c;
    return c;
}

QHash<QString, QImage>& prerendered() {
    static QHash<QString, QImage> bitmaps;
    return bitmaps;
}

std::atomic<quint64> g_shapesDrawn{0};

// Whether `target` falls on exactly `pixels` device pixels, on whole pixels and without scaling:
// a bitmap of that size is then copied as it is.
bool coversOneToOne(const QPainter& painter, const QRectF& target, QSize pixels) {
    const QTransform& device = painter.deviceTransform();
    if (device.type() > QTransform::TxTranslate) return false;
    const QRectF on = device.mapRect(target);
    const auto whole = [](qreal v) { return qFuzzyIsNull(v - qRound(v)); };
    return whole(on.x()) && whole(on.y()) && qFuzzyCompare(on.width(), qreal(pixels.width())) &&
           qFuzzyCompare(on.height(), qreal(pixels.height()));
}

// A drawn picture of at least this many square points (a third of the phone's screen) is kept
// as its shapes and drawn where it is shown: a bitmap of it would cost a screenful of memory, and
// the time to fill it, before the screen can show, only to be copied into the frame.
constexpr qreal kShapesArea = 375.0 * 667.0 / 3.0;

// The drawing in a new bitmap of its size in points times `scale`.
QPixmap rasterize(QSvgRenderer& svg, qreal scale) {
    QImage img(svg.defaultSize() * scale, QImage::Format_ARGB32_Premultiplied);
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
}  // namespace

struct Image::Shapes {
    QSvgRenderer svg;
    qreal scale;
    std::optional<QPixmap> pixmap;  // made only for a caller that asks for the pixels
    QImage prerendered;             // made ahead for one size in device pixels, or none

    Shapes(const QString& path, qreal scale) : svg(path), scale(scale) {}
    const QPixmap& pixels() {
        if (!pixmap) pixmap = rasterize(svg, scale);
        return *pixmap;
    }
};

Image Image::load(const QString& name) {
    const QString base = QStringLiteral(":/images/") + name;
    if (QFile::exists(base + QStringLiteral("@2x.png"))) {
        QPixmap p(base + QStringLiteral("@2x.png"));
        p.setDevicePixelRatio(2.0);
        return Image(p);
    }
    if (QFile::exists(base + QStringLiteral(".png")))
        return Image(QPixmap(base + QStringLiteral(".png")));
    if (QFile::exists(base + QStringLiteral(".svg"))) {
        auto shapes = std::make_shared<Shapes>(base + QStringLiteral(".svg"), drawingScale());
        if (!shapes->svg.isValid()) return {};
        const QSizeF points = shapes->svg.defaultSize();
        if (points.width() * points.height() < kShapesArea)
            return Image(rasterize(shapes->svg, shapes->scale));
        shapes->prerendered = prerendered().value(name);
        Image drawn;
        drawn.shapes_ = std::move(shapes);
        return drawn;
    }
    if (QFile::exists(name)) return Image(QPixmap(name));
    return {};
}

void Image::addPrerendered(const QString& name, QImage bitmap) {
    // A picture asked for already takes it too: its copies share the shapes.
    if (const auto it = cache().constFind(name); it != cache().constEnd() && it->shapes_)
        it->shapes_->prerendered = bitmap;
    prerendered().insert(name, std::move(bitmap));
}

quint64 Image::shapesDrawn() {
    return g_shapesDrawn.load();
}

void Image::setDrawingScale(qreal scale) {
    drawingScaleSetting() = scale;
}

qreal Image::drawingScale() {
    if (drawingScaleSetting() > 0) return drawingScaleSetting();
    return qGuiApp ? qMax<qreal>(1.0, qGuiApp->devicePixelRatio()) : 1.0;
}

Image::Image(QPixmap pixmap) : pixmap_(std::move(pixmap)) {}

Image::Image(QImage image, qreal scale) : pixmap_(QPixmap::fromImage(std::move(image))) {
    pixmap_.setDevicePixelRatio(scale);
}

Image Image::named(const QString& name) {
    if (name.isEmpty()) return {};
    auto it = cache().find(name);
    if (it == cache().end()) {
        Image made = load(name);
        made.name_ = name;
        it = cache().insert(name, made);
    }
    return *it;
}

bool Image::isNull() const {
    return !shapes_ && pixels().isNull();
}

qreal Image::scale() const {
    if (shapes_) return shapes_->scale;
    return pixels().isNull() ? 1.0 : pixels().devicePixelRatio();
}

bool Image::operator==(const Image& o) const {
    if (shapes_ || o.shapes_) return shapes_ == o.shapes_;
    return pixels().cacheKey() == o.pixels().cacheKey();
}

const QPixmap& Image::pixels() const {
    return shapes_ ? shapes_->pixels() : pixmap_;
}

Image Image::withColor(const QColor& color, QSizeF size) {
    QImage img(size.toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    img.fill(color);
    return Image(img, 1.0);
}

QSizeF Image::size() const {
    if (shapes_) return shapes_->svg.defaultSize();
    if (pixels().isNull()) return {0, 0};
    return QSizeF(pixels().size()) / pixels().devicePixelRatio();
}

Image Image::stretchable(int leftCap, int topCap) const {
    Image copy = *this;
    copy.stretchable_ = true;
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
    if (isNull() || target.isEmpty()) return;
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    if (shapes_ && !stretchable_) {
        const QImage& ahead = shapes_->prerendered;
        if (!ahead.isNull() && coversOneToOne(*painter, target, ahead.size())) {
            painter->drawImage(target.topLeft(), ahead);
        } else {
            ++g_shapesDrawn;
            drawShapes(*painter, shapes_->svg, target);
        }
    } else if (!stretchable_) {
        painter->drawPixmap(target, pixels(), QRectF(QPointF(0, 0), QSizeF(pixels().size())));
    } else {
        const QMarginsF caps = capInsets();
        // Caps larger than the target shrink proportionally, as the phone platform does.
        qreal sx = 1, sy = 1;
        if (caps.left() + caps.right() > target.width())
            sx = target.width() / qMax<qreal>(1, caps.left() + caps.right());
        if (caps.top() + caps.bottom() > target.height())
            sy = target.height() / qMax<qreal>(1, caps.top() + caps.bottom());
        const QMargins targetMargins(qRound(caps.left() * sx), qRound(caps.top() * sy),
                                     qRound(caps.right() * sx), qRound(caps.bottom() * sy));
        // The source side is in the bitmap's pixels.
        const qreal dpr = pixels().devicePixelRatio();
        const QMargins sourceMargins(qRound(caps.left() * dpr), qRound(caps.top() * dpr),
                                     qRound(caps.right() * dpr), qRound(caps.bottom() * dpr));
        qDrawBorderPixmap(painter, target.toRect(), targetMargins, pixels(), pixels().rect(),
                          sourceMargins);
    }
    painter->restore();
}

Image Image::tinted(const QColor& color) const {
    if (pixels().isNull()) return {};
    QImage img = pixels().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(img.rect(), color);
    p.end();
    Image out(img, pixels().devicePixelRatio());
    out.name_ = name_;
    out.stretchable_ = stretchable_;
    out.leftCap_ = leftCap_;
    out.topCap_ = topCap_;
    return out;
}

std::optional<QByteArray> encodedImage(const QImage& image, const char* format, int quality) {
    if (image.isNull()) return std::nullopt;
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format, quality) || data.isEmpty()) return std::nullopt;
    return data;
}

}  // namespace platform
