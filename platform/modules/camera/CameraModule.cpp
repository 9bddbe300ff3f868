// The camera module: Qt Multimedia behind the plain interface of
// platform/ui/pickers/CameraEngine.h. It is a shared library of its own, loaded when a screen first
// asks about the camera.
#include <QCamera>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

#include "platform/ui/pickers/CameraEngine.h"

namespace {

// Each session owns one camera, wired through a capture session to an image capture and a video
// sink. Frames and photos reach the caller only through the two callbacks.
class CameraSession final : public platform::camera::Session {
public:
    CameraSession(std::function<void(const QImage&)> frame,
                  std::function<void(const QImage&)> photo) {
        // Owned here, not by a parent: the session goes with the screen that holds it.
        camera_ = new QCamera(QMediaDevices::defaultVideoInput());
        session_ = new QMediaCaptureSession();
        capture_ = new QImageCapture();
        sink_ = new QVideoSink();
        session_->setCamera(camera_);
        session_->setImageCapture(capture_);
        session_->setVideoSink(sink_);
        // The sink is the connection's context, so the connection ends when the destructor deletes
        // the sink. A frame that converts to a null image is dropped, and an empty callback is
        // skipped.
        QObject::connect(sink_, &QVideoSink::videoFrameChanged, sink_,
                         [frame = std::move(frame)](const QVideoFrame& f) {
                             const QImage image = f.toImage();
                             if (!image.isNull() && frame) frame(image);
                         });
        QObject::connect(capture_, &QImageCapture::imageCaptured, capture_,
                         [photo = std::move(photo)](int, const QImage& image) {
                             if (photo) photo(image);
                         });
    }
    // The camera stops before the parts it feeds are deleted. session_, which was given all three
    // parts, is deleted just before the camera.
    ~CameraSession() override {
        camera_->stop();
        delete sink_;
        delete capture_;
        delete session_;
        delete camera_;
    }
    void start() override { camera_->start(); }
    void stop() override { camera_->stop(); }
    // Answers false without capturing when the image capture is not ready. Otherwise the photo
    // arrives later through the callback.
    bool capture() override {
        if (!capture_->isReadyForCapture()) return false;
        capture_->capture();
        return true;
    }

private:
    QCamera* camera_;
    QMediaCaptureSession* session_;
    QImageCapture* capture_;
    QVideoSink* sink_;
};

bool available() {
    return !QMediaDevices::videoInputs().isEmpty();
}

// The caller owns the returned session and deletes it to release the camera.
platform::camera::Session* open(std::function<void(const QImage&)> frame,
                                std::function<void(const QImage&)> photo) {
    return new CameraSession(std::move(frame), std::move(photo));
}

const platform::camera::Engine kEngine{&available, &open};

}  // namespace

// Declared extern "C" so the name is not mangled. kEngine is a static constant, so the pointer
// stays valid while the library is loaded.
extern "C" Q_DECL_EXPORT const void* zt_camera_engine() {
    return &kEngine;
}
