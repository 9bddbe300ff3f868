#pragma once

#include <QPointer>
#include <QVariantMap>
#include <memory>

#include "platform/foundation/Weak.h"
#include "platform/image/Image.h"
#include "platform/ui/pickers/AssetPickerController.h"
#include "platform/ui/pickers/CameraEngine.h"
#include "platform/ui/screens/ViewController.h"

namespace platform {

class ImagePickerController;
class ImageView;

class ImagePickerControllerDelegate : public Trackable {
public:
    // info holds the photo under kOriginalImageKey (a QPixmap). The camera stays open: the
    // delegate closes it (the library closes itself once this returns).
    virtual void imagePickerDidFinishPicking(ImagePickerController* picker,
                                             const QVariantMap& info) = 0;
    // The picker closes itself on cancel.
    virtual void imagePickerDidCancel(ImagePickerController* picker) { Q_UNUSED(picker); }
};

// The camera screen: the camera's picture live, a shutter and "取消", through Qt Multimedia.
// Only usable where a camera exists (isSourceTypeAvailable). With the photo-library source it is
// the album grid of the Pictures folder instead, for one photo: "完成" hands back that photo's
// original picture (full size), read on a picture thread while the grid stays, and the library
// closes, as "取消" closes it.
class ImagePickerController : public ViewController, public AssetPickerControllerDelegate {
    Q_OBJECT
public:
    enum class SourceType { PhotoLibrary = 0, Camera = 1 };
    enum class BarStyle { Default, BlackTranslucent };
    static inline const QString kOriginalImageKey =
        QStringLiteral("UIImagePickerControllerOriginalImage");

    explicit ImagePickerController(QObject* parent = nullptr);
    ~ImagePickerController() override;

    static bool isSourceTypeAvailable(SourceType type);

    SourceType sourceType() const { return source_; }
    void setSourceType(SourceType type) { source_ = type; }
    BarStyle barStyle() const { return barStyle_; }
    void setBarStyle(BarStyle style) { barStyle_ = style; }
    // The picture the bar is filled with (tiled: a 1 x 1 picture gives a plain colour); set
    // before the view loads.
    Image barBackgroundImage() const { return barBackground_; }
    void setBarBackgroundImage(const Image& image) { barBackground_ = image; }
    // The library's album grid (photo-library source, once the view loaded), else null.
    AssetPickerController* library() const { return library_.data(); }

    // The delegate is not owned; one that is destroyed is never called again.
    void setDelegate(ImagePickerControllerDelegate* delegate);
    ImagePickerControllerDelegate* delegate() const;

    // What the shutter does once the camera has taken the picture.
    void deliverPhoto(const Image& photo);
    void cancel();

    void assetPickerDidFinishPicking(AssetPickerController* picker,
                                     const QList<Asset>& assets) override;
    void assetPickerDidCancel(AssetPickerController* picker) override;

protected:
    void loadView() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void shoot();
    void loadLibrary(QWidget* root);

    SourceType source_ = SourceType::PhotoLibrary;
    BarStyle barStyle_ = BarStyle::Default;
    Image barBackground_;
    QPointer<AssetPickerController> library_;
    Weak<ImagePickerControllerDelegate> delegate_;
    // The camera, from the camera module loaded when this screen first appears.
    std::unique_ptr<camera::Session> camera_;
    ImageView* preview_ = nullptr;
};

}  // namespace platform
