// The image view's drawing: the corner radius that makes round avatars; drawn pictures made once,
// at the drawing scale; screenful pictures drawn from their shapes as their pixels would show.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

#include "platform/image/Image.h"
#include "platform/ui/controls/ImageView.h"

namespace {

TEST(ImageView, CornerRadiusClipsThePicture) {
    QImage red(48, 48, QImage::Format_ARGB32_Premultiplied);
    red.fill(Qt::red);
    platform::ImageView view{platform::Image(red)};
    view.resize(48, 48);
    const auto drawn = [&view] {
        QImage out(48, 48, QImage::Format_ARGB32_Premultiplied);
        out.fill(Qt::transparent);
        view.render(&out, QPoint(), QRegion(), QWidget::DrawChildren);
        return out;
    };
    EXPECT_EQ(QColor(drawn().pixel(0, 0)), QColor(Qt::red)) << "no radius: square corners";
    view.setCornerRadius(24);
    const QImage round = drawn();
    EXPECT_EQ(qAlpha(round.pixel(1, 1)), 0) << "a circle leaves the corners out";
    EXPECT_EQ(qAlpha(round.pixel(46, 46)), 0);
    EXPECT_EQ(QColor(round.pixel(24, 24)), QColor(Qt::red));
    EXPECT_EQ(QColor(round.pixel(24, 1)), QColor(Qt::red)) << "the edge's middle stays";
}

TEST(Image, ADrawnPictureIsMadeOnceAtTheDrawingScale) {
    const qreal scale = platform::Image::drawingScale();
    const platform::Image first = platform::Image::named(QStringLiteral("launch_background"));
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.size(), QSizeF(375, 667)) << "its size stays in points";
    EXPECT_EQ(first.scale(), scale);
    EXPECT_EQ(first.pixmap().size(), QSize(qRound(375 * scale), qRound(667 * scale)));
    // Asked again, the same pixels: neither drawn anew nor copied.
    EXPECT_TRUE(platform::Image::named(QStringLiteral("launch_background")) == first);
    EXPECT_EQ(QColor(first.toImage().pixel(2, 2)).alpha(), 255) << "drawn, not left empty";
}

TEST(Image, AScreenfulDrawnPictureShowsAsItsPixelsWould) {
    // The welcome picture is drawn straight into the frame where it is shown; the view shows what
    // the picture's pixels (made on request) would, also where the view crops it.
    const platform::Image picture = platform::Image::named(QStringLiteral("backImage1"));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSizeF(375, 667));
    const qreal scale = platform::Image::drawingScale();
    for (const QSize viewSize : {QSize(375, 667), QSize(375, 600)}) {
        platform::ImageView view{picture};
        view.setContentMode(platform::ImageView::ContentMode::AspectFill);
        view.resize(viewSize);
        QImage shown(viewSize * scale, QImage::Format_ARGB32_Premultiplied);
        shown.setDevicePixelRatio(scale);
        shown.fill(Qt::white);
        view.render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);

        QImage expected(viewSize * scale, QImage::Format_ARGB32_Premultiplied);
        expected.setDevicePixelRatio(scale);
        expected.fill(Qt::white);
        QPainter p(&expected);
        p.drawPixmap(QPointF(0, (viewSize.height() - 667) / 2.0), picture.pixmap());
        p.end();

        int worst = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb a = shown.pixel(x, y), b = expected.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)),
                                  std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            }
        EXPECT_LE(worst, 2) << "view " << viewSize.width() << "x" << viewSize.height();
    }
}

}  // namespace
