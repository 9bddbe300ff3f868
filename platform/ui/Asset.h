#pragma once

#include <QDateTime>
#include <QSize>
#include <QString>

#include "platform/ui/Image.h"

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

    // The picture scaled down, aspect kept, to fit the logical screen (never scaled up); a null
    // image when the file cannot be read.
    Image fullScreenImage() const;
    // A small picture, aspect kept, whose longer side is at most `side` points.
    Image aspectRatioThumbnail(int side = 150) const;

    bool operator==(const Asset& o) const { return path_ == o.path_; }

    // The photos of a folder (and its subfolders), newest first.
    static QList<Asset> assetsInFolder(const QString& folder);
    // The size full-screen images fit in: the key window's logical size, else 375 x 667.
    static QSize logicalScreenSize();

private:
    QString path_;
    QDateTime date_;
    QSize size_;
};

}  // namespace platform
