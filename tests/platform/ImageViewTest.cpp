// The image view's drawing: the corner radius that makes round avatars; drawn pictures made once,
// at the drawing scale.
#include <gtest/gtest.h>

#include <QImage>

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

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

}  // namespace
