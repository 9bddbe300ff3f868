#pragma once

// How a drawn picture (SVG) is painted, wherever its pixels are made: in a screen
// (platform::Image::draw) and ahead of time, at build time (tools/prerender_pictures.cpp). One
// recipe, so that the pixels made ahead are the ones a screen would have drawn.
// Header only: the build-time tool links Qt alone.

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace platform {

// Paints `svg` into `target` (points) with the hints every drawn picture gets.
inline void drawShapes(QPainter& painter, QSvgRenderer& svg, const QRectF& target) {
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter, target);
    painter.restore();
}

// The drawing alone as a screen gets it on a backdrop of `fill`: a new bitmap of its size in
// points times `scale`, in `format`.
inline QImage drawingOnBackdrop(QSvgRenderer& svg, qreal scale, QImage::Format format,
                                const QColor& fill) {
    const QSizeF points = svg.defaultSize();
    QImage image((points * scale).toSize(), format);
    image.setDevicePixelRatio(scale);
    image.fill(fill);
    QPainter painter(&image);
    drawShapes(painter, svg, QRectF(QPointF(0, 0), points));
    return image;
}

}  // namespace platform
