/*
 * Image helpers: a one-point colour image, stretchable images with their caps at the middle, and a
 * down-scaling for images wider than the screen.
 */
#include "core/ui/UIImageCommon.h"

#include <QPainter>
#include <cmath>

#include "core/Constant.h"

platform::Image UIImageCommon::imageWithColor(const QColor& color) {
    return platform::Image::withColor(color, QSizeF(1, 1));
}

platform::Image UIImageCommon::imageNamedWithCapInsets(const QString& name) {
    return imageWithCapInsets(platform::Image::named(name));
}

platform::Image UIImageCommon::imageWithCapInsets(const platform::Image& image) {
    // A null image comes back unchanged, with no caps set.
    if (image.isNull()) return image;
    const QSizeF s = image.size();
    // For a 21 x 11 image the caps are trunc(10.5) = 10 and trunc(5.5) = 5 points.
    return image.stretchable(int(std::trunc(s.width() * 0.5)), int(std::trunc(s.height() * 0.5)));
}

platform::Image UIImageCommon::imageScaleEqualOrLessScreenWidth(const platform::Image& image) {
    const double screenWidth = Constant::screenWidth();
    const QSizeF s = image.size();
    // Null images and images no wider than the screen come back as they are, so no bitmap is
    // drawn.
    if (image.isNull() || screenWidth >= s.width()) return image;
    // Computed in single precision, as the avatar upload always has been.
    const float ratio = float(screenWidth) / float(s.width());
    const float width = float(s.width()) * ratio;
    const float height = ratio * float(s.height());
    // Rounding up keeps every scaled pixel: a 1000 x 333 image on a 375-point screen has ratio
    // 0.375 and height 124.875, so the bitmap is 125 pixels high.
    QImage out(QSize(int(std::ceil(width)), int(std::ceil(height))),
               QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    image.draw(&p, QRectF(0, 0, width, height));
    p.end();
    return platform::Image(out, 1.0);
}
