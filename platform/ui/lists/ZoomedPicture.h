#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QUrl>
#include <optional>

#include "platform/image/PictureReader.h"

namespace platform {

class ImageView;
class ZoomScrollView;

// The part in sight of a large picture, sharp, in a zoom container whose zoom view (an image
// view) shows the whole picture at a lower resolution (a photo decoded for the page's width).
// Zoomed past what that resolution shows, the part in sight is decoded from the picture's bytes
// (the image cache's: from the disk, else the network) with picture::Picture::read, on the serial
// background thread (dispatch::serial), at the pixels the screen shows it at and never more than
// the picture's own, and drawn over the whole picture (ImageView::setDetail); again as the view
// pans or zooms. One decoding runs at a time, and only the latest view is decoded after it;
// until a part arrives the whole picture shows, scaled, and a part shown stays where it belongs
// in the picture. Back at a zoom the whole picture suffices for, the part and the bytes are let
// go. So a zoom holds about a screenful of pixels and the photo's bytes, never the decoded photo.
class ZoomedPicture : public QObject {
    Q_OBJECT
public:
    // Follows `zoom`'s zooms and scrolls, and draws into `view`, its zoom view. A child of `zoom`.
    ZoomedPicture(ZoomScrollView* zoom, ImageView* view);

    // The address of the picture the view shows whole (set once the view shows it); an empty
    // address, none.
    void setUrl(const QUrl& url);

    // The part of the picture shown sharp (pixels of the picture as shown) and the pixels it was
    // decoded at; empty while the whole picture shows alone.
    QRect shownRegion() const { return shown_ ? shown_->region : QRect(); }
    QSize shownPixels() const { return shown_ ? shown_->pixels : QSize(); }

signals:
    // A sharper part is drawn.
    void regionShown();

private:
    struct Part {
        QRect region;  // of the picture as shown, in its pixels
        QSize pixels;  // decoded at
        bool operator==(const Part&) const = default;
    };
    // The part in sight, when the whole picture in the view shows fewer pixels than the screen.
    std::optional<Part> partInSight() const;
    bool wholeSuffices() const;
    void viewChanged();
    void loadBytes();
    void decode(const Part& part);
    // Lets the part, the bytes and any decoding on its way go.
    void letGo();

    ZoomScrollView* zoom_;
    QPointer<ImageView> view_;
    QUrl url_;
    picture::Picture picture_{QByteArray()};
    bool loadingBytes_ = false;
    bool bytesFailed_ = false;
    // The part on its way, and the view's latest part, waiting for it.
    std::optional<Part> decoding_;
    int decodingGeneration_ = 0;
    std::optional<Part> next_;
    std::optional<Part> shown_;
    // Counts the pictures and views let go: a decoding of an earlier one is not shown.
    int generation_ = 0;
};

}  // namespace platform
