#include "platform/image/Asset.h"

#include <QBuffer>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>
#include <algorithm>

#include "platform/image/PictureReader.h"

namespace platform {
namespace {

// The size to decode a picture of `size` at to fit `bound`, aspect kept; empty (the whole
// picture) when it fits already or `bound` is empty.
QSize fitted(QSize size, QSize bound) {
    if (bound.isEmpty() || !size.isValid() ||
        (size.width() <= bound.width() && size.height() <= bound.height()))
        return {};
    return size.scaled(bound, Qt::KeepAspectRatio);
}

// The picture file fitted into `bound`, or whole when `bound` is empty; read as an album's photo
// (platform's picture reader: the limits of pixels, memory and work of pictures from the network).
QImage readScaledPicture(const QString& path, QSize bound) {
    const picture::Picture picture = picture::Picture::fromFile(path);
    return picture.read(fitted(picture.size(), bound));
}

Image readScaled(const QString& path, QSize bound) {
    QImage image = readScaledPicture(path, bound);
    return image.isNull() ? Image() : Image(std::move(image), 1.0);
}

}  // namespace

Asset::Asset(QString path) : path_(std::move(path)) {
    const QFileInfo fi(path_);
    date_ = fi.lastModified();
    size_ = picture::headerSize(path_);
}

QSize Asset::fullScreenPixels(QSize screen) {
    return (QSizeF(screen) * (qApp ? qApp->devicePixelRatio() : 1.0)).toSize();
}

Image Asset::fullScreenImage(QSize screen) const {
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    const QSize bound = fullScreenPixels(screen);
    QImage picture = fullScreen_ && fullScreen_->pixels == bound ? fullScreen_->picture
                                                                 : readScaledPicture(path_, bound);
    return picture.isNull() ? Image() : Image(std::move(picture), dpr);
}

QImage Asset::fullScreenPicture(QSize pixels) const {
    return readScaledPicture(path_, pixels);
}

void Asset::keepFullScreenPicture(QSize pixels, QImage picture) {
    fullScreen_ =
        picture.isNull() ? nullptr : std::make_shared<const Kept>(Kept{pixels, std::move(picture)});
}

QImage Asset::originalPicture() const {
    return readScaledPicture(path_, QSize());
}

Image Asset::originalImage(QSize screen) const {
    QImage image = originalPicture();
    return image.isNull() ? fullScreenImage(screen) : Image(std::move(image), 1.0);
}

Image Asset::aspectRatioThumbnail(int side) const {
    return readScaled(path_, QSize(side, side));
}

QImage Asset::aspectRatioThumbnailPicture(int side) const {
    return readScaledPicture(path_, QSize(side, side));
}

QList<Asset> Asset::assetsInFolder(const QString& folder) {
    QList<Asset> out;
    QDirIterator it(
        folder,
        {"*.jpg", "*.jpeg", "*.png", "*.gif", "*.bmp", "*.webp", "*.JPG", "*.JPEG", "*.PNG"},
        QDir::Files | QDir::Readable, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        Asset a(it.next());
        if (a.pixelSize().isValid()) out.append(a);
    }
    std::stable_sort(out.begin(), out.end(), [](const Asset& a, const Asset& b) {
        return a.date() != b.date() ? a.date() > b.date() : a.path() < b.path();
    });
    return out;
}

}  // namespace platform
