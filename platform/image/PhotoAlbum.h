#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "platform/foundation/Error.h"
#include "platform/image/Image.h"

namespace platform {

// The phone's photo album: the user's Pictures folder, which the album picker shows.
namespace photoAlbum {

// Writes the picture as a new JPEG file into the album, in the background. The file's name is
// made here from the time and a counter (never from where the picture came from), so nothing
// outside can choose the path. `done` runs later on the main thread with nothing, or with the
// error that kept the file from being written (a null picture, a folder that cannot be made or
// written); not once `owner` is gone.
void writeImageToSavedPhotosAlbum(const Image& image, const QObject* owner,
                                  std::function<void(std::optional<Error>)> done);

// Writes a picture file's bytes into the album as they are (the original, not a new encoding),
// named as above with the extension of its format. Data that is no JPEG, PNG or GIF picture (read
// as pictures from the network are, platform/image/PictureReader.h) is refused with an error, like
// a null picture.
void writeDataToSavedPhotosAlbum(const QByteArray& data, const QObject* owner,
                                 std::function<void(std::optional<Error>)> done);

// The folder written to (the user's Pictures folder).
QString folder();

}  // namespace photoAlbum
}  // namespace platform
