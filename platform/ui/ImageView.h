#pragma once

#include <QWidget>

#include "platform/ui/Image.h"

namespace platform {

// Shows one image in its bounds, scaled as the content mode says.
class ImageView : public QWidget {
    Q_OBJECT
public:
    enum class ContentMode { ScaleToFill, AspectFit, AspectFill, Center };

    explicit ImageView(QWidget* parent = nullptr);
    explicit ImageView(const Image& image, QWidget* parent = nullptr);

    Image image() const { return image_; }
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
