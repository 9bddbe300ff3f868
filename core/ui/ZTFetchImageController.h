#pragma once

#include <QObject>

#include "core/ui/ZTFetchImageControllerDelegate.h"
#include "platform/ui/pickers/AssetPickerController.h"
#include "platform/ui/pickers/ImagePickerController.h"

namespace platform {
class AlertController;
}

// Asks the user for photos: an action sheet offers the camera and the album, the matching picker
// is handed to the delegate to present, and the chosen photos come back to the delegate as
// ZTFetchImage objects (album photos one second after the choice).
class ZTFetchImageController : public QObject,
                               public platform::ImagePickerControllerDelegate,
                               public platform::AssetPickerControllerDelegate {
    Q_OBJECT
public:
    explicit ZTFetchImageController(QObject* parent = nullptr);
    ~ZTFetchImageController() override;

    // Not retained; a delegate that is destroyed is never called again.
    void setDelegate(ZTFetchImageControllerDelegate* delegate);
    ZTFetchImageControllerDelegate* delegate() const;
    // The most photos the album picker lets the user select (truncated when the picker is made).
    double maxSelectAsset() const { return maxSelectAsset_; }
    void setMaxSelectAsset(double max) { maxSelectAsset_ = max; }

    // A new sheet: "拍照" (camera), "从手机相册选择" (album), "取消". The caller presents it.
    platform::AlertController* selectPhotoSheet();
    // 1: camera, 0: album; anything else does nothing.
    void presentToImagePickControllerWithType(int type);

    // Camera picker.
    void imagePickerDidFinishPicking(platform::ImagePickerController* picker,
                                     const QVariantMap& info) override;
    // Album picker.
    void assetPickerDidFinishPicking(platform::AssetPickerController* picker,
                                     const QList<platform::Asset>& assets) override;
    void assetPickerDidMaximum(platform::AssetPickerController* picker) override;

private:
    platform::ViewController* makeCamera();
    platform::ViewController* makeAlbum();

    platform::Weak<ZTFetchImageControllerDelegate> delegate_;
    double maxSelectAsset_ = 0;
};
