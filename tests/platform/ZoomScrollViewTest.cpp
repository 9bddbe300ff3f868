// The zoom container: limits, centring, zoom to a rectangle, pinch and Ctrl + wheel around the
// pointer, panning only zoomed content (otherwise the press goes to what lies behind).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWheelEvent>

#include "platform/ui/controls/ImageView.h"
#include "platform/ui/gestures/TapGesture.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/lists/ZoomScrollView.h"
#include "platform/ui/screens/ViewController.h"
#include "tests/support/Driver.h"

namespace {

using platform::ZoomScrollView;

// A 375 x 667 page showing a picture fitted to the width, 375 x 167 (a quarter of the page).
struct Page {
    // The driver is declared first, so it is built before the screen it shows and the container
    // added to that screen.
    zt::test::Driver d;
    platform::ViewController* vc = new platform::ViewController();
    ZoomScrollView* zoom = nullptr;
    platform::ImageView* image = nullptr;

    // The maximum scale 667 / 167 is the one at which the picture is exactly as tall as the page;
    // the minimum lets it shrink to 300 x 133.6.
    Page() {
        d.show(vc);
        zoom = new ZoomScrollView(vc->view());
        zoom->setGeometry(0, 0, 375, 667);
        image = new platform::ImageView();
        zoom->setZoomView(image);
        zoom->setContentSizeAtScaleOne(QSizeF(375, 167));
        zoom->setMinimumZoomScale(0.8);
        zoom->setMaximumZoomScale(667.0 / 167);
        zoom->show();
        d.settle();
    }
    // The content point (scale 1) under a container point.
    QPointF contentAt(QPointF p) const {
        // Undoes the frame's mapping: at scale 1 the frame starts at (0, 250), so container point
        // (300, 300) gives content point (300, 50).
        const QRectF f = zoom->zoomViewFrame();
        return (p - f.topLeft()) / zoom->zoomScale();
    }
};

TEST(ZoomScrollView, CentresWhatFitsAndKeepsTheScaleWithinItsLimits) {
    Page p;
    // The picture fits at scale 1, so it is centred: (667 - 167) / 2 = 250 above and below.
    EXPECT_EQ(p.zoom->zoomViewFrame(), QRectF(0, 250, 375, 167)) << "centred vertically";
    EXPECT_EQ(p.image->geometry(), QRect(0, 250, 375, 167));

    // Past the maximum the scale is clamped, so the picture's height is 167 × 667 / 167 = 667.
    p.zoom->setZoomScale(10);
    EXPECT_NEAR(p.zoom->zoomScale(), 667.0 / 167, 1e-9);
    EXPECT_NEAR(p.zoom->contentSize().height(), 667, 0.01);
    // Below the minimum the scale is clamped to 0.8, and the 300 x 133.6 frame sits in the middle
    // of the page both ways.
    p.zoom->setZoomScale(0.1);
    EXPECT_NEAR(p.zoom->zoomScale(), 0.8, 1e-9);
    EXPECT_NEAR(p.zoom->zoomViewFrame().center().x(), 187.5, 0.01) << "smaller: centred both ways";
    EXPECT_NEAR(p.zoom->zoomViewFrame().center().y(), 333.5, 0.01);
}

TEST(ZoomScrollView, ZoomsToARectangleAroundItsPointAnimated) {
    Page p;
    QList<qreal> scales;
    QObject::connect(p.zoom, &ZoomScrollView::didZoom, [&](qreal s) { scales << s; });
    // At scale 1 this point maps to content (300, 50).
    const QPointF tapped(300, 300);  // a container point on the picture
    const QPointF content = p.contentAt(tapped);
    // Fitting a 10 x 10 rectangle to the page would need a scale far above the maximum, so the
    // zoom stops at the maximum.
    p.zoom->zoomToRect(QRectF(content - QPointF(5, 5), QSizeF(10, 10)), true);
    EXPECT_EQ(p.zoom->zoomScale(), 1.0) << "animated: nothing yet";
    // Advancing the driver's clock by the full duration runs every step of the animation.
    p.d.advance(ZoomScrollView::kZoomDurationMs);
    ASSERT_GT(scales.size(), 3) << "each step reported";
    EXPECT_NEAR(p.zoom->zoomScale(), 667.0 / 167, 1e-9) << "as far as the maximum allows";
    // The point is brought to the middle as far as the content's edges allow: sideways there is
    // room; the picture is now exactly as tall as the page, so it cannot move up or down.
    const QPointF now = p.zoom->zoomViewFrame().topLeft() + content * p.zoom->zoomScale();
    EXPECT_NEAR(now.x(), 187.5, 1);
    EXPECT_NEAR(now.y(), content.y() * p.zoom->zoomScale(), 1);
    EXPECT_EQ(p.zoom->contentOffset().y(), 0);

    // Animating back to scale 1 must restore the centred frame from the first test.
    p.zoom->setZoomScale(1.0, true);
    p.d.advance(ZoomScrollView::kZoomDurationMs);
    EXPECT_EQ(p.zoom->zoomScale(), 1.0);
    EXPECT_EQ(p.zoom->zoomViewFrame(), QRectF(0, 250, 375, 167));
}

TEST(ZoomScrollView, PinchAndCtrlWheelZoomAroundThePointer) {
    Page p;
    // At scale 1 this point maps to content (100, 70), and the pinch keeps it under the pointer.
    const QPoint at(100, 320);
    const QPointF content = p.contentAt(at);
    p.d.pinch(p.zoom, 2.0, at);
    EXPECT_NEAR(p.zoom->zoomScale(), 2.0, 1e-9);
    const QPointF after = p.contentAt(at);
    EXPECT_NEAR(after.x(), content.x(), 0.5) << "the point under the fingers stays";

    const QPointF where(at);
    // One notch forward (120) with Ctrl held is read as a zoom in around the pointer.
    QWheelEvent in(where, where, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                   Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(p.zoom, &in);
    EXPECT_GT(p.zoom->zoomScale(), 2.0);
    // A pinch factor of 0.01 would take the scale to 0.02, which the minimum clamps.
    p.d.pinch(p.zoom, 0.01, at);
    EXPECT_NEAR(p.zoom->zoomScale(), 0.8, 1e-9) << "no smaller than the minimum";
}

TEST(ZoomScrollView, DragsZoomedContentAndLeavesFittingContentToThePager) {
    zt::test::Driver d;
    auto* vc = new platform::ViewController();
    d.show(vc);
    auto* pager = new platform::ScrollView(vc->view());
    pager->setGeometry(0, 0, 375, 667);
    // Three pages side by side with no bounce, so a horizontal drag the container passes on turns
    // the pager.
    pager->setContentSize(QSizeF(375 * 3, 667));
    pager->setBounces(false);
    auto* zoom = new ZoomScrollView(pager->contentView());
    zoom->setGeometry(0, 0, 375, 667);
    zoom->setZoomView(new platform::ImageView());
    // 375 x 500 fits the 375 x 667 container at scale 1, so there is nothing to pan.
    zoom->setContentSizeAtScaleOne(QSizeF(375, 500));
    zoom->setMaximumZoomScale(3);
    pager->show();
    zoom->show();
    int taps = 0;
    auto* tap = new platform::TapGesture(zoom);
    QObject::connect(tap, &platform::TapGesture::recognized, [&] { ++taps; });
    d.settle();

    d.swipe(QPoint(300, 300), QPoint(100, 300));
    EXPECT_GT(pager->contentOffset().x(), 100) << "fitting content: the pager turns";
    pager->setContentOffset(QPointF(0, 0));
    d.tap(zoom);
    EXPECT_EQ(taps, 1) << "a recognizer on the container hears the taps";

    // At scale 2 the content is 750 x 1000, larger than the container, so it can be dragged.
    zoom->setZoomScale(2);
    const QPointF before = zoom->contentOffset();
    // The finger moves by (-100, -50), so the content offset grows by (100, 50) while the pager
    // stays.
    d.swipe(QPoint(300, 300), QPoint(200, 250));
    EXPECT_EQ(pager->contentOffset().x(), 0) << "zoomed content takes the drag";
    EXPECT_NEAR(zoom->contentOffset().x(), before.x() + 100, 0.5);
    EXPECT_NEAR(zoom->contentOffset().y(), before.y() + 50, 0.5);
    // A drag toward the top-left edge would push the offset below zero, and it stops at the
    // content's edge.
    d.swipe(QPoint(10, 10), QPoint(370, 600));
    EXPECT_EQ(zoom->contentOffset(), QPointF(0, 0)) << "no further than the content's edge";
}

}  // namespace
