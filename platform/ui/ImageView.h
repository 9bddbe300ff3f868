#pragma once

#include <QWidget>

#include "platform/ui/Image.h"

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
    ContentMode mode_ = ContentMode::ScaleToFill;
    qreal cornerRadius_ = 0;
};

}  // namespace platform
