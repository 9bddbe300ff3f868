#pragma once

#include <QWidget>

#include "platform/image/Image.h"

namespace platform {

// The property in which setImageWithURL (WebImage.h) records the address a view waits for.
inline constexpr char kWebImageViewSlot[] = "_webImage_view";

// Shows one image in its bounds, scaled as the content mode says.
class ImageView : public QWidget {
    Q_OBJECT
public:
    enum class ContentMode { ScaleToFill, AspectFit, AspectFill, Center };

    explicit ImageView(QWidget* parent = nullptr);
    explicit ImageView(const Image& image, QWidget* parent = nullptr);

    Image image() const { return image_; }
    // A picture still loading for the view through setImageWithURL is dropped when it arrives:
    // the picture set here stays.
    void setImage(const Image& image);
    ContentMode contentMode() const { return mode_; }
    void setContentMode(ContentMode mode);
    // Where the image is drawn, in the view's coordinates.
    QRectF imageRect() const;
    // A sharper picture of a part of the image, drawn over it where that part is (a zoomed
    // photo's part in sight): `part` in fractions of the image's width and height. Setting the
    // image lets it go; a null picture takes it away.
    void setDetail(const Image& detail, const QRectF& part);
    Image detail() const { return detail_; }
    QRectF detailPart() const { return detailPart_; }
    // The image is clipped to the bounds with corners of this radius (half the side: a circle).
    qreal cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(qreal radius);

    QSize sizeHint() const override;

signals:
    void imageChanged();

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    Image image_;
    Image detail_;
    QRectF detailPart_;
    ContentMode mode_ = ContentMode::ScaleToFill;
    qreal cornerRadius_ = 0;
};

}  // namespace platform
