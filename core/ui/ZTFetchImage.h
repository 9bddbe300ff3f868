#pragma once

#include <QObject>
#include <QSizeF>
#include <functional>
#include <optional>

#include "platform/image/Asset.h"
#include "platform/image/Image.h"

// One picked photo: the photo itself and, where a picker keeps it, its album entry (the photo
// sources of the application leave the entry absent).
class ZTFetchImage {
public:
    ZTFetchImage() = default;
    ZTFetchImage(std::optional<platform::Asset> phoAsset, platform::Image oringalImage)
        : photoAsset(std::move(phoAsset)), oringalImage(std::move(oringalImage)) {}

    // Calls handler at once with the full picture (the entry's full-screen image when an entry
    // is kept, else the stored photo).
    void sourceImageWithHandler(const std::function<void(const platform::Image&)>& handler) const;
    // The size is not used. Without an entry the handler gets the stored photo on the next turn
    // of the main queue (never before this returns, and not once `owner` is gone); with one, the
    // entry's thumbnail at once.
    void thumbnailImageWtihSize(QSizeF size, const QObject* owner,
                                std::function<void(const platform::Image&)> handler) const;

    std::optional<platform::Asset> photoAsset;
    platform::Image oringalImage;
};
