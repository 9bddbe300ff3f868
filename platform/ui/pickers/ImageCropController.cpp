/*
 * Builds the square crop screen. loadView creates a zoom view holding the picture, an outline over
 * it, a hint label and two buttons, then lays them out and fits the picture once. layout puts the
 * square as wide as the view, centred in the height left above the bottom bar; CropRoot reruns it
 * on every resize. cropRect maps the zoom view's current offset and scale back into picture
 * pixels. choose copies those pixels and sends them, with the rectangle, to the delegate; cancel
 * only reports.
 */
#include "platform/ui/pickers/ImageCropController.h"

#include <QLabel>
#include <QPainter>
#include <functional>

#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Font.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/layout/ViewAdditions.h"
#include "platform/ui/lists/ZoomScrollView.h"
#include "platform/ui/screens/Window.h"

namespace platform {
namespace {
constexpr int kHintHeight = 40;

// The screen's view: lays its parts out again whenever it is resized (a navigation controller
// gives it the room under its bar).
class CropRoot : public QWidget {
public:
    // Set only after setView in loadView, so any resize before that lays nothing out.
    std::function<void()> onResize;

protected:
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        // Runs after the base handler, so layout reads the new size.
        if (onResize) onResize();
    }
};

// The white outline of the square; lets every touch through to the picture.
class CropFrame : public QWidget {
public:
    explicit CropFrame(QWidget* parent) : QWidget(parent) {
        // The outline is raised above the zoom view, so without this it would swallow the drags
        // and pinches meant for the picture.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(QPen(QColor(255, 255, 255, 200), 1));
        // The half-pixel inset puts the 1-pixel pen on pixel centres, so all four sides are drawn
        // inside the widget.
        p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};
}  // namespace

ImageCropController::ImageCropController(const Image& image, QObject* parent)
    : ViewController(parent), image_(image) {}

void ImageCropController::setDelegate(ImageCropControllerDelegate* delegate) {
    delegate_ = delegate;
}

ImageCropControllerDelegate* ImageCropController::delegate() const {
    return delegate_.get();
}

// Each setter keeps the text for loadView and also updates the widget when the view is already
// built.
void ImageCropController::setMoveAndScaleHint(const QString& text) {
    hint_ = text;
    if (hintLabel_) hintLabel_->setText(text);
}

void ImageCropController::setChooseButtonTitle(const QString& title) {
    chooseTitle_ = title;
    if (choose_) choose_->setTitle(title);
}

void ImageCropController::setCancelButtonTitle(const QString& title) {
    cancelTitle_ = title;
    if (cancel_) cancel_->setTitle(title);
}

void ImageCropController::loadView() {
    auto* root = new CropRoot();
    setBackgroundColor(root, Qt::black);

    zoom_ = new ZoomScrollView(root);
    zoom_->setObjectName(QStringLiteral("cropZoom"));
    auto* picture = new ImageView(image_);
    picture->setObjectName(QStringLiteral("cropPicture"));
    zoom_->setZoomView(picture);
    frame_ = new CropFrame(root);

    hintLabel_ = new QLabel(hint_, root);
    hintLabel_->setTextFormat(Qt::PlainText);
    hintLabel_->setAlignment(Qt::AlignCenter);
    hintLabel_->setFont(systemFont(17));
    QPalette hp = hintLabel_->palette();
    hp.setColor(QPalette::WindowText, Qt::white);
    hintLabel_->setPalette(hp);

    cancel_ = new Button(root);
    cancel_->setObjectName(QStringLiteral("cropCancelButton"));
    cancel_->setTitle(cancelTitle_);
    cancel_->setTitleColor(Qt::white);
    connect(cancel_, &QAbstractButton::clicked, this, [this] { cancel(); });
    choose_ = new Button(root);
    choose_->setObjectName(QStringLiteral("cropChooseButton"));
    choose_->setTitle(chooseTitle_);
    choose_->setTitleColor(Qt::white);
    connect(choose_, &QAbstractButton::clicked, this, [this] { choose(); });

    setView(root);
    // The resize hook is set after setView; the explicit resize and layout call below do the first
    // placement.
    root->onResize = [this] { layout(); };
    root->resize(Window::logicalScreenSize());
    layout();
    // Must follow layout: it reads the square's side from the zoom view's width. It runs only
    // here, so later resizes move the square without refitting the picture.
    fitPicture();
}

void ImageCropController::layout() {
    QWidget* root = view();
    const int w = root->width();
    const int h = root->height();
    const int side = w;
    // The square is centred in the height above the bar, but never starts higher than the hint's
    // height. At 320 x 568: top = max(40, (568 - 64 - 320) / 2) = 92. At 320 x 400: (400 - 64 -
    // 320) / 2 = 8, so top = 40.
    const int top = std::max(kHintHeight, (h - kBottomBarHeight - side) / 2);
    zoom_->setGeometry(0, top, side, side);
    frame_->setGeometry(zoom_->geometry());
    frame_->raise();
    hintLabel_->setGeometry(0, top - kHintHeight, w, kHintHeight);
    cancel_->setGeometry(12, h - kBottomBarHeight, 80, kBottomBarHeight);
    // Each button is 80 wide and 12 in from its edge: w - 92 = w - 12 - 80.
    choose_->setGeometry(w - 92, h - kBottomBarHeight, 80, kBottomBarHeight);
}

void ImageCropController::fitPicture() {
    const int side = zoom_->width();
    // At scale 1 the picture just covers the square (its shorter side fills it), centred.
    const QSizeF size = image_.size();
    if (size.isEmpty()) return;
    // A 1200 x 800 picture in a 320 square gives fill = 320 / 800 = 0.4, base 480 x 320, and
    // offset (80, 0), which hides 80 on each side.
    const qreal fill = side / std::min(size.width(), size.height());
    const QSizeF base = size * fill;
    zoom_->setContentSizeAtScaleOne(base);
    zoom_->setMinimumZoomScale(1);
    zoom_->setMaximumZoomScale(kMaximumZoom);
    zoom_->setZoomScale(1);
    zoom_->setContentOffset(QPointF((base.width() - side) / 2, (base.height() - side) / 2));
}

QRect ImageCropController::cropFrame() const {
    return zoom_ ? zoom_->geometry() : QRect();
}

QRectF ImageCropController::cropRect() const {
    // Before the view loads, for a null image, or when fitPicture gave no base size, the rectangle
    // is empty.
    if (!zoom_ || image_.isNull()) return {};
    const QSizeF base = zoom_->contentSizeAtScaleOne();
    const QSizeF pixels = image_.pixmap().size();
    if (base.isEmpty()) return {};
    const QRectF frame = zoom_->zoomViewFrame();
    const qreal scale = zoom_->zoomScale();
    // The square in the picture at scale 1, then in its pixels.
    const QRectF inBase(-frame.topLeft() / scale, QSizeF(zoom_->size()) / scale);
    // A single factor serves both axes because base keeps the picture's proportions. Continuing
    // the example with base 480 and a 1200-wide pixmap: 2.5, giving (250, 125, 400, 400).
    const qreal toPixels = pixels.width() / base.width();
    const QRectF r(inBase.topLeft() * toPixels, inBase.size() * toPixels);
    // Clipped to the pixmap so the result never reaches past the picture's edges.
    return r.intersected(QRectF(QPointF(), pixels));
}

void ImageCropController::choose() {
    const QRectF r = cropRect();
    // The copied pixels are rounded outward to whole pixels, while the reported rectangle keeps
    // its fractions.
    const Image cropped(image_.pixmap().copy(r.toAlignedRect()));
    if (ImageCropControllerDelegate* d = delegate()) d->imageCropDidFinish(this, cropped, r);
}

void ImageCropController::cancel() {
    if (ImageCropControllerDelegate* d = delegate()) d->imageCropDidCancel(this);
}

}  // namespace platform
