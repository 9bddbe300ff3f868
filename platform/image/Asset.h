#pragma once

#include <QDateTime>
#include <QImage>
#include <QSize>
#include <QString>
#include <memory>

#include "platform/image/Image.h"

namespace platform {

// One photo of the user's album (a picture file of the Pictures folder).
class Asset {
public:
    Asset() = default;
    explicit Asset(QString path);

    QString path() const { return path_; }
    QDateTime date() const { return date_; }
    // The picture's size in pixels (invalid when the file is no readable picture).
    QSize pixelSize() const { return size_; }

    // The picture scaled down, aspect kept, to fit `screen`, the logical screen (the window's
    // Window::logicalScreenSize()), never scaled up; a null image when the file cannot be read or
    // is refused as pictures from the network are (past the limits of pixels, memory and work of
    // platform/image/PictureReader.h).
    Image fullScreenImage(QSize screen) const;
    // The picture at full size; the full-screen picture when the reader refuses the full size
    // (more pixels than its allocation limit lets it hold); a null image when neither reads.
    Image originalImage(QSize screen) const;
    // The picture at full size as a plain picture, which any thread may make; null when the
    // reader refuses it.
    QImage originalPicture() const;
    // The pixels of the logical screen `screen` (its points times the display's pixel ratio): what
    // fullScreenImage fits the picture in.
    static QSize fullScreenPixels(QSize screen);
    // The picture fullScreenImage reads for a screen of `pixels` (fullScreenPixels), as a plain
    // picture which any thread may make (a camera photo takes up to a second to read, too long for
    // the main thread); null when it cannot be read.
    QImage fullScreenPicture(QSize pixels) const;
    // Keeps that picture, read on another thread, for fullScreenImage to hand over as it is (a
    // null picture: forgets it).
    void keepFullScreenPicture(QSize pixels, QImage picture);
    // A small picture, aspect kept, whose longer side is at most `side` points.
    Image aspectRatioThumbnail(int side = 150) const;
    // The same as a plain picture, which any thread may make (a camera photo takes tens of
    // milliseconds to read, too long for the main thread).
    QImage aspectRatioThumbnailPicture(int side = 150) const;

    bool operator==(const Asset& o) const { return path_ == o.path_; }

    // The photos of a folder (and its subfolders), newest first.
    static QList<Asset> assetsInFolder(const QString& folder);

private:
    QString path_;
    QDateTime date_;
    QSize size_;
    struct Kept {
        QSize pixels;
        QImage picture;
    };
    std::shared_ptr<const Kept> fullScreen_;
};

}  // namespace platform
