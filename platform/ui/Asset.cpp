/*
 * Reads album pictures from disk. Each Asset records its path, modification date and the pixel
 * size reported by picture::prepare. Images are read on demand and scaled down, never up, to a
 * bound. The full-screen bound is the logical screen size times the device pixel ratio.
 * assetsInFolder gathers readable pictures recursively and orders them newest first.
 */
#include "platform/ui/Asset.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>
#include <algorithm>

#include "platform/ui/PictureReader.h"
#include "platform/ui/Window.h"

namespace platform {
namespace {

QImage readScaledPicture(const QString& path, QSize bound) {
    QImageReader reader(path);
    QSize size = picture::prepare(reader);
    // Example: a 4000x3000 file with a 750x1334 bound scales to 750x562. A file already inside the
    // bound, or one whose size is unknown, is read as is.
    if (size.isValid() && (size.width() > bound.width() || size.height() > bound.height())) {
        size.scale(bound, Qt::KeepAspectRatio);
        return picture::read(reader, size);
    }
    return reader.read();
}

Image readScaled(const QString& path, QSize bound) {
    QImage image = readScaledPicture(path, bound);
    return image.isNull() ? Image() : Image(std::move(image), 1.0);
}

}  // namespace

Asset::Asset(QString path) : path_(std::move(path)) {
    const QFileInfo fi(path_);
    date_ = fi.lastModified();
    QImageReader reader(path_);
    size_ = picture::prepare(reader);
}

QSize Asset::logicalScreenSize() {
    if (Window* w = Window::keyWindow()) return w->size();
    return QSize(375, 667);
}

Image Asset::fullScreenImage() const {
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    // Example: 375x667 points at ratio 2 gives a 750x1334 pixel bound.
    const QSize bound = (QSizeF(logicalScreenSize()) * dpr).toSize();
    Image image = readScaled(path_, bound);
    if (image.isNull() || dpr == 1.0) return image;
    // The picture is wrapped again at the screen ratio so that its point size fits the logical
    // screen.
    return Image(image.toImage(), dpr);
}

Image Asset::originalImage() const {
    QImageReader reader(path_);
    // Applies the orientation stored in the file's metadata.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    return image.isNull() ? fullScreenImage() : Image(image, 1.0);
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
        // Files that match a name filter but give no valid size are dropped.
        if (a.pixelSize().isValid()) out.append(a);
    }
    std::stable_sort(out.begin(), out.end(), [](const Asset& a, const Asset& b) {
        // Equal dates fall back to path order, so the result does not depend on the order in which
        // the directory was listed.
        return a.date() != b.date() ? a.date() > b.date() : a.path() < b.path();
    });
    return out;
}

}  // namespace platform
