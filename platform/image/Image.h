#pragma once

#include <QColor>
#include <QImage>
#include <QMarginsF>
#include <QPixmap>
#include <QSizeF>
#include <QString>
#include <memory>
#include <optional>

class QPainter;

namespace platform {

// A picture with a size in points, as the phone platform has it: the bitmap may hold more
// pixels than points (scale), and the image may be stretchable with caps that keep their shape.
class Image {
public:
    Image() = default;
    explicit Image(QPixmap pixmap);
    // Takes the picture's pixels over (a picture moved in is not copied).
    explicit Image(QImage image, qreal scale = 1.0);

    // A picture of the application's resources: ":/images/<name>.png", "@2x.png" or ".svg".
    // A null image when there is none.
    static Image named(const QString& name);
    // The pixel ratio drawn pictures (SVG) are made at: the application's device pixel ratio
    // unless set. Each picture is drawn once, at first use; set this before asking for any.
    static void setDrawingScale(qreal scale);
    static qreal drawingScale();
    // A picture of `size` points filled with one colour (a bitmap of scale 1).
    static Image withColor(const QColor& color, QSizeF size = QSizeF(1, 1));
    // The drawn picture `name` made ahead (at build time) as a bitmap of some pixel ratio: where
    // the picture is drawn onto exactly that many device pixels, on whole pixels and unscaled,
    // those pixels are copied into the frame instead of drawing its shapes. The bitmap's pixels
    // are not copied (they may lie in the program's read-only data).
    static void addPrerendered(const QString& name, QImage bitmap);
    // How many times a drawn picture has been drawn from its shapes (tests and diagnostics).
    static quint64 shapesDrawn();

    bool isNull() const;
    QSizeF size() const;
    qreal scale() const;
    const QPixmap& pixmap() const { return pixels(); }
    QImage toImage() const { return pixels().toImage(); }
    QString name() const { return name_; }

    // Stretchable copy: the `left` and `top` caps keep their shape, the one column after the left
    // cap and the one row after the top cap stretch, and the right and bottom parts keep theirs.
    Image stretchable(int leftCap, int topCap) const;
    bool isStretchable() const { return stretchable_; }
    int leftCapWidth() const { return leftCap_; }
    int topCapHeight() const { return topCap_; }
    QMarginsF capInsets() const;

    // Draws the whole image into target: stretched by its caps when stretchable, scaled otherwise.
    void draw(QPainter* painter, const QRectF& target) const;
    // The same picture with every opaque pixel in `color` (one-colour icons shown in a tint).
    Image tinted(const QColor& color) const;

    bool operator==(const Image& o) const;

private:
    struct Shapes;
    static Image load(const QString& name);
    // The pixels; a picture kept as its shapes makes them when first asked.
    const QPixmap& pixels() const;

    QPixmap pixmap_;
    // A large drawn picture, drawn from its shapes where it is shown rather than kept in pixels
    // (shared by the copies of the image).
    std::shared_ptr<Shapes> shapes_;
    QString name_;
    bool stretchable_ = false;
    int leftCap_ = 0;
    int topCap_ = 0;
};

// The picture written as `format` ("JPEG", "PNG"; quality -1 is the format's default), or nothing
// when there is no picture or it cannot be written: an upload never carries an empty file.
std::optional<QByteArray> encodedImage(const QImage& image, const char* format, int quality = -1);

}  // namespace platform
