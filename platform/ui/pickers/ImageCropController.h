#pragma once

#include <QPointer>
#include <QRectF>

#include "platform/foundation/Weak.h"
#include "platform/image/Image.h"
#include "platform/ui/screens/ViewController.h"

class QLabel;

namespace platform {

class Button;
class ImageCropController;
class ZoomScrollView;

class ImageCropControllerDelegate : public Trackable {
public:
    // The part of the picture under the square, and where it lies in the picture (pixels).
    virtual void imageCropDidFinish(ImageCropController* controller, const Image& cropped,
                                    const QRectF& cropRect) = 0;
    virtual void imageCropDidCancel(ImageCropController* controller) = 0;
};

// The square crop screen: the picture under a square frame as wide as the screen, moved with a
// drag and zoomed with a pinch (or Ctrl + wheel), never leaving the frame uncovered. A hint above
// the frame and the titles of both buttons can be set. "选取" reports the picture under the frame
// and its rectangle; "取消" reports a cancel. The screen closes nothing itself.
class ImageCropController : public ViewController {
    Q_OBJECT
public:
    static constexpr qreal kMaximumZoom = 3;
    static constexpr int kBottomBarHeight = 64;

    explicit ImageCropController(const Image& image, QObject* parent = nullptr);

    // Not owned; a delegate that is destroyed is never called again.
    void setDelegate(ImageCropControllerDelegate* delegate);
    ImageCropControllerDelegate* delegate() const;

    void setMoveAndScaleHint(const QString& text);
    QString moveAndScaleHint() const { return hint_; }
    void setChooseButtonTitle(const QString& title);
    void setCancelButtonTitle(const QString& title);

    // The square the picture is cropped to, in the view.
    QRect cropFrame() const;
    // The picture's part under the square now, in picture pixels.
    QRectF cropRect() const;
    ZoomScrollView* zoomView() const { return zoom_; }
    Button* chooseButton() const { return choose_; }
    Button* cancelButton() const { return cancel_; }

    void choose();
    void cancel();

protected:
    void loadView() override;

private:
    void layout();
    void fitPicture();

    Image image_;
    QString hint_ = QStringLiteral("移动和缩放");
    QString chooseTitle_ = QStringLiteral("选取");
    QString cancelTitle_ = QStringLiteral("取消");
    Weak<ImageCropControllerDelegate> delegate_;
    ZoomScrollView* zoom_ = nullptr;
    QLabel* hintLabel_ = nullptr;
    QWidget* frame_ = nullptr;
    Button* choose_ = nullptr;
    Button* cancel_ = nullptr;
};

}  // namespace platform
