// The carousel: its default set-up, automatic advance, swipes and taps, and a render for a person
// to look at (under <build>/screens).
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QTest>

#include "core/ui/ZTCarouselView.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/controls/PageControl.h"
#include "tests/support/Driver.h"
#include "tests/support/TestEnv.h"

using namespace platform;

namespace {

// A finger on a widget: press, move in steps, release (through the window, as real input).
void drag(QWidget* w, QPoint from, QPoint to, bool release = true) {
    QTest::mousePress(w, Qt::LeftButton, {}, from);
    const int steps = 8;
    for (int i = 1; i <= steps; ++i) {
        QTest::mouseMove(w, from + (to - from) * i / steps);
    }
    if (release) QTest::mouseRelease(w, Qt::LeftButton, {}, to);
}

struct ColouredSlides : CarouselDataSource {
    QList<QColor> colors = {QColor(3, 169, 245), QColor(255, 152, 0), QColor(76, 175, 80)};
    int numberOfItems(CarouselView*) override { return int(colors.size()); }
    QWidget* viewForItem(CarouselView*, int index, QWidget* reusing) override {
        auto* l = reusing ? static_cast<QLabel*>(reusing) : new QLabel();
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(
            QString("background: %1; color: white; font-size: 20px").arg(colors[index].name()));
        l->setText(QStringLiteral("第 %1 张轮播图").arg(index + 1));
        return l;
    }
};

}  // namespace

namespace {
struct Slides : CarouselDataSource, CarouselDelegate {
    int count = 3;
    QList<int> taps;
    int numberOfItems(CarouselView*) override { return count; }
    QWidget* viewForItem(CarouselView*, int index, QWidget* reusing) override {
        auto* l = reusing ? static_cast<QLabel*>(reusing) : new QLabel();
        l->setText(QString("slide %1").arg(index));
        return l;
    }
    void didSelectItem(CarouselView*, int index) override { taps << index; }
};

// The default carousel over three slides, shown, in virtual time.
struct ShownSlides {
    VirtualClock clock;
    Slides slides;
    std::unique_ptr<ZTCarouselView> carousel{ZTCarouselView::defaultConfigCarouselView()};
    ShownSlides() {
        Clock::install(&clock);
        carousel->resize(375, 135);
        carousel->setDataSource(&slides);
        carousel->setDelegate(&slides);
        carousel->show();
        carousel->reloadData();
    }
    ~ShownSlides() {
        carousel.reset();
        Clock::install(nullptr);
    }
};
}  // namespace

TEST(Carousel, DefaultSetUpAdvancesEveryThreeSecondsAndGoesRound) {
    ShownSlides shown;
    auto& [clock, slides, carousel] = shown;
    EXPECT_EQ(carousel->autoScrollInterval(), 3.0);
    // The dots: bottom edge, 18 high, as wide as three dots, centred.
    const QRect pc = carousel->pageControl()->geometry();
    EXPECT_EQ(pc.height(), 18);
    EXPECT_EQ(pc.bottom() + 1, 135);
    EXPECT_EQ(pc.width(), int(PageControl::widthForNumberOfPages(3)));
    EXPECT_NEAR(pc.center().x(), 187, 1);

    clock.advance(2999);
    EXPECT_EQ(carousel->currentIndex(), 0);
    clock.advance(1);
    EXPECT_EQ(carousel->currentIndex(), 1);
    EXPECT_EQ(carousel->pageControl()->currentPage(), 1);
    EXPECT_EQ(static_cast<QLabel*>(carousel->itemView(1))->text(), "slide 1");
    EXPECT_EQ(carousel->itemView(1)->geometry(), QRect(0, 0, 375, 135));
    clock.advance(6000);
    EXPECT_EQ(carousel->currentIndex(), 0);

    // A swipe to the left turns to the next page; a tap selects the page shown.
    drag(carousel.get(), {300, 60}, {100, 60});
    EXPECT_EQ(carousel->currentIndex(), 1);
    drag(carousel.get(), {100, 60}, {300, 60});
    drag(carousel.get(), {100, 60}, {300, 60});
    EXPECT_EQ(carousel->currentIndex(), 2);
    QTest::mouseClick(carousel.get(), Qt::LeftButton, {}, {50, 50});
    EXPECT_EQ(slides.taps, QList<int>{2});

    // One slide: no dots, no turning.
    slides.count = 1;
    carousel->reloadData();
    clock.advance(9000);
    EXPECT_EQ(carousel->currentIndex(), 0);
    EXPECT_FALSE(carousel->pageControl()->isVisible());
}

// A finger resting on a slide holds it: the turn that falls due under it waits, and the tap
// opens the slide that was pressed.
TEST(Carousel, APressHeldOverTheTurnOpensThePressedSlide) {
    ShownSlides shown;
    auto& [clock, slides, carousel] = shown;
    QTest::mousePress(carousel.get(), Qt::LeftButton, {}, {50, 50});
    clock.advance(3000);
    EXPECT_EQ(carousel->currentIndex(), 0);
    QTest::mouseRelease(carousel.get(), Qt::LeftButton, {}, {50, 50});
    EXPECT_EQ(slides.taps, QList<int>{0});
    clock.advance(3000);
    EXPECT_EQ(carousel->currentIndex(), 1) << "turning again once let go";
}

TEST(Carousel, AScreenReaderPressesAnyPageInSight) {
    ShownSlides shown;
    auto& [clock, slides, carousel] = shown;

    // The page beside the one shown is an item named by its text; its press brings it into
    // sight and selects it, as a swipe and a tap would.
    QAccessibleInterface* next = QAccessible::queryAccessibleInterface(carousel->itemView(1));
    ASSERT_TRUE(next && next->actionInterface());
    EXPECT_EQ(next->role(), QAccessible::ListItem);
    EXPECT_EQ(next->text(QAccessible::Name), "slide 1");
    next->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(carousel->currentIndex(), 1);
    EXPECT_EQ(slides.taps, QList<int>{1});

    // A page showing only a picture reads as its place among the pages.
    auto* picture = static_cast<QLabel*>(carousel->itemView(1));
    picture->setText(QString());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(picture)->text(QAccessible::Name),
              QStringLiteral("第2张，共3张"));
}

TEST(Carousel, Render) {
    zt::test::Driver driver;
    ColouredSlides slides;
    std::unique_ptr<ZTCarouselView> carousel(ZTCarouselView::defaultConfigCarouselView());
    carousel->resize(375, 135);
    carousel->setDataSource(&slides);
    carousel->reloadData();
    carousel->show();
    driver.advance(3000);
    EXPECT_EQ(carousel->currentIndex(), 1);
    driver.render(carousel.get(), "ui2_carousel");
}
