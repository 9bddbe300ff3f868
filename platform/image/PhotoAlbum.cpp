#include "platform/image/PhotoAlbum.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <atomic>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Paths.h"
#include "platform/image/PictureReader.h"

namespace platform::photoAlbum {
namespace {
const QString kDomain = QStringLiteral("PhotoAlbumErrorDomain");
constexpr int kJpegQuality = 90;

Error albumError(qint64 code, const QString& text) {
    return Error(kDomain, code, {{kLocalizedDescriptionKey, text}});
}

// A name of our own: the time to the millisecond and a counter, so two saves never meet.
QString newFileName(const QString& suffix) {
    static std::atomic<int> counter{0};
    return QStringLiteral("IMG_%1_%2.%3")
        .arg(Clock::current().now().toString(QStringLiteral("yyyyMMdd_HHmmsszzz")))
        .arg(++counter)
        .arg(suffix);
}

// Writes a new file of the album with `fill`; an existing file is never replaced (NewOnly).
std::optional<Error> writeNew(const QString& dir, const QString& name,
                              const std::function<bool(QFile&)>& fill) {
    if (!QDir().mkpath(dir) || !QFileInfo(dir).isDir())
        return albumError(2, QStringLiteral("相册无法写入"));
    QFile file(QDir(dir).filePath(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return albumError(2, QStringLiteral("相册无法写入"));
    // The file keeps the last bytes written in its buffer until it is flushed: a write that
    // fails there (a full disk) fails the save as well.
    if (!fill(file) || !file.flush()) {
        // Closed first: a file that could not be flushed is not removed through itself.
        file.close();
        QFile::remove(file.fileName());
        return albumError(3, QStringLiteral("保存图片失败"));
    }
    return std::nullopt;
}

Error noPicture() {
    return albumError(1, QStringLiteral("没有图像"));
}

// The file extension for a picture's bytes from the network; empty when they are no picture
// accepted from there.
QString suffixFor(const QByteArray& data) {
    const picture::Picture picture(data);
    if (!picture.isAccepted()) return {};
    return picture.format() == "jpeg" ? QStringLiteral("jpg")
                                      : QString::fromLatin1(picture.format());
}

void inBackground(const QObject* owner, std::function<std::optional<Error>()> work,
                  std::function<void(std::optional<Error>)> done) {
    dispatch::backgroundThenMain<std::optional<Error>>(
        owner, std::move(work), [done = std::move(done)](std::optional<Error> result) {
            if (done) done(std::move(result));
        });
}
}  // namespace

QString folder() {
    return paths::picturesDir();
}

void writeImageToSavedPhotosAlbum(const Image& image, const QObject* owner,
                                  std::function<void(std::optional<Error>)> done) {
    // Pixmaps stay on the main thread; the copy that travels is a plain picture.
    const QImage picture = image.isNull() ? QImage() : image.toImage();
    const QString dir = folder();
    const QString name = newFileName(QStringLiteral("jpg"));
    inBackground(
        owner,
        [picture, dir, name]() -> std::optional<Error> {
            if (picture.isNull()) return noPicture();
            return writeNew(dir, name,
                            [&](QFile& file) { return picture.save(&file, "JPEG", kJpegQuality); });
        },
        std::move(done));
}

void writeDataToSavedPhotosAlbum(const QByteArray& data, const QObject* owner,
                                 std::function<void(std::optional<Error>)> done) {
    const QString dir = folder();
    // The name without its extension: the data is measured in the background (measuring a PNG
    // inflates it), and its format gives the extension there.
    const QString name = newFileName(QString());
    inBackground(
        owner,
        [data, dir, name]() -> std::optional<Error> {
            const QString suffix = suffixFor(data);
            if (suffix.isEmpty()) return noPicture();
            return writeNew(dir, name + suffix,
                            [&](QFile& file) { return file.write(data) == data.size(); });
        },
        std::move(done));
}

}  // namespace platform::photoAlbum
