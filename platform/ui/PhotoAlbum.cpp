#include "platform/ui/PhotoAlbum.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <atomic>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Paths.h"

namespace platform::photoAlbum {
namespace {
const QString kDomain = QStringLiteral("PhotoAlbumErrorDomain");
constexpr int kJpegQuality = 90;

Error albumError(qint64 code, const QString& text) {
    return Error(kDomain, code, {{kLocalizedDescriptionKey, text}});
}

// A name of our own: the time to the millisecond and a counter, so two saves never meet.
QString newFileName() {
    static std::atomic<int> counter{0};
    return QStringLiteral("IMG_%1_%2.jpg")
        .arg(Clock::current().now().toString(QStringLiteral("yyyyMMdd_HHmmsszzz")))
        .arg(++counter);
}

std::optional<Error> write(const QImage& picture, const QString& dir, const QString& name) {
    if (picture.isNull()) return albumError(1, QStringLiteral("没有图像"));
    if (!QDir().mkpath(dir) || !QFileInfo(dir).isDir())
        return albumError(2, QStringLiteral("相册无法写入"));
    QFile file(QDir(dir).filePath(name));
    // NewOnly: an existing file is never replaced.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return albumError(2, QStringLiteral("相册无法写入"));
    if (!picture.save(&file, "JPEG", kJpegQuality)) {
        file.remove();
        return albumError(3, QStringLiteral("保存图片失败"));
    }
    return std::nullopt;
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
    const QString name = newFileName();
    dispatch::backgroundThenMain<std::optional<Error>>(
        owner, [picture, dir, name] { return write(picture, dir, name); },
        [done = std::move(done)](std::optional<Error> result) {
            if (done) done(std::move(result));
        });
}

}  // namespace platform::photoAlbum
