#pragma once

#include <QImage>
#include <functional>

// What the camera screen needs of the camera, and what the camera module provides. The module
// (platform/modules/camera) links Qt Multimedia; nothing else does, so its libraries are loaded
// only when a screen first asks about the camera.
namespace platform::camera {

// A running camera: preview frames and captured photos arrive on the main thread.
class Session {
public:
    virtual ~Session() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
    // Takes a photo when the camera is ready for one; answers whether it was asked.
    virtual bool capture() = 0;
};

struct Engine {
    // Whether this machine has a camera.
    bool (*available)();
    // A session on the default camera, not started yet; the caller owns it.
    Session* (*open)(std::function<void(const QImage&)> frame,
                     std::function<void(const QImage&)> photo);
};

// The camera module, loaded on first call; null when it cannot be loaded.
const Engine* engine();

}  // namespace platform::camera

extern "C" const void* zt_camera_engine();
