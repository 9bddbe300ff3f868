// The shared widgets and the small additions every screen uses.
#include <gtest/gtest.h>

#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

#include "core/Constant.h"
#include "core/ui/CustomBigButton.h"
#include "core/ui/NSStringExtension.h"
#include "core/ui/UIBarButtonItemThemeButton.h"
#include "core/ui/UIButtonExtension.h"
#include "core/ui/UIColorExtension.h"
#include "core/ui/UIImageCommon.h"
#include "core/ui/UILabelStyle.h"
#include "core/ui/UITextFieldExtension.h"
#include "core/ui/UIViewExtension.h"
#include "core/ui/ZTBlueButton.h"
#include "core/ui/ZTErrorViewController.h"
#include "core/ui/ZTRedButton.h"
#include "core/ui/ZTSubTitleLabel.h"
#include "core/ui/ZTTitleLabel.h"
#include "platform/ui/controls/Font.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/controls/TextMeasure.h"
#include "platform/ui/screens/NavigationController.h"
#include "platform/ui/screens/ViewController.h"
#include "tests/support/Driver.h"

namespace {

// A touch at a point relative to the button's top-left corner.
struct Touch {
    // The button's width and height, the tap position relative to its top-left corner, and whether
    // that tap must produce exactly one click.
    QSize size;
    QPoint offset;
    bool accepted;
};

TEST(SharedWidgets, CustomBigButtonTakesTouchesWithinFortyFourPoints) {
    // The cases bear out a hit area grown to at least 44 on each axis, split evenly on both sides.
    // A 20-wide button reaches 12 out, so -11 and 31 hit while -13 misses; the same holds for y,
    // where 33 misses. A 60 x 30 button gains nothing across, so -1 and 61 miss, and 7 up and
    // down, so -7 and 37 hit while -9 and 39 miss. A 44 x 44 button gains nothing.
    const QList<Touch> cases = {
        {{20, 20}, {-11, 10}, true}, {{20, 20}, {-13, 10}, false}, {{20, 20}, {31, 10}, true},
        {{20, 20}, {10, -12}, true}, {{20, 20}, {10, 33}, false},  {{60, 30}, {-1, 15}, false},
        {{60, 30}, {61, 15}, false}, {{60, 30}, {30, -7}, true},   {{60, 30}, {30, 37}, true},
        {{60, 30}, {30, -9}, false}, {{60, 30}, {30, 39}, false},  {{44, 44}, {-1, 20}, false},
    };
    zt::test::Driver d;
    auto* screen = new platform::ViewController();
    d.show(screen);
    // A fresh button is placed at (150, 300) for each case and tapped at that corner plus the
    // offset. It is deleted afterwards so the next case's button is the only one there.
    for (const auto& c : cases) {
        auto* b = new CustomBigButton(screen->view());
        b->setGeometry(150, 300, c.size.width(), c.size.height());
        b->show();
        int taps = 0;
        QObject::connect(b, &QAbstractButton::clicked, [&]() { ++taps; });
        d.tapAt(QPoint(150, 300) + c.offset);
        EXPECT_EQ(taps, c.accepted ? 1 : 0) << c.size.width() << "x" << c.size.height() << " at "
                                            << c.offset.x() << "," << c.offset.y();
        delete b;
    }
}

// Each cap is half the side, truncated: 11 / 2 = 5.5 gives 5, and 7 / 2 = 3.5 gives 3. The same
// inset is used on both opposite sides.
TEST(SharedWidgets, StretchCapsAreHalfTheSizeTruncated) {
    QImage img(11, 7, QImage::Format_ARGB32);
    img.fill(Qt::red);
    const platform::Image s = UIImageCommon::imageWithCapInsets(platform::Image(img));
    EXPECT_TRUE(s.isStretchable());
    EXPECT_EQ(s.leftCapWidth(), 5);
    EXPECT_EQ(s.topCapHeight(), 3);
    EXPECT_EQ(s.capInsets(), QMarginsF(5, 3, 5, 3));

    // A bundled picture loaded by name follows the same halving rule.
    const platform::Image btn = UIImageCommon::imageNamedWithCapInsets("btn");
    ASSERT_FALSE(btn.isNull());
    EXPECT_EQ(btn.leftCapWidth(), int(btn.size().width() / 2));
    EXPECT_EQ(btn.topCapHeight(), int(btn.size().height() / 2));
}

// With 5 x 5 the caps are 2, leaving only column 2 and row 2 to stretch. Drawn into 40 x 20, the 2
// x 2 corners stay red, including (1, 1). The column at x 20 and the row at y 10 come from the
// blue middle.
TEST(SharedWidgets, StretchedImageKeepsItsCornersAndStretchesTheMiddle) {
    // A 5 x 5 picture: red corners, a blue middle column and row.
    QImage img(5, 5, QImage::Format_ARGB32);
    img.fill(Qt::red);
    for (int i = 0; i < 5; ++i) {
        img.setPixelColor(2, i, Qt::blue);
        img.setPixelColor(i, 2, Qt::blue);
    }
    const platform::Image s = UIImageCommon::imageWithCapInsets(platform::Image(img));
    QImage out(40, 20, QImage::Format_ARGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    s.draw(&p, QRectF(0, 0, 40, 20));
    p.end();
    EXPECT_EQ(out.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(out.pixelColor(39, 19), QColor(Qt::red));
    EXPECT_EQ(out.pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(out.pixelColor(20, 1), QColor(Qt::blue)) << "the middle column stretches";
    EXPECT_EQ(out.pixelColor(1, 10), QColor(Qt::blue)) << "the middle row stretches";
}

// Every picture name that the screens load must resolve to a non-empty image. "sanj" is also
// checked for its exact 8 x 15 size, and an unknown name gives a null image rather than failing.
TEST(SharedWidgets, EveryImageTheScreensNameExists) {
    const QStringList names = {"btn",
                               "btn_highlight",
                               "btn_disable",
                               "btn_red",
                               "btn_red_hightlight",
                               "webErrorImage",
                               "avator_placeholder",
                               "loading",
                               "like_press",
                               "male",
                               "female",
                               "input_background_white",
                               "tab",
                               "tab_home",
                               "tab_home_pre",
                               "tab_square",
                               "tab_square_pre",
                               "tab_life",
                               "tab_life_pre",
                               "tab_my",
                               "tab_my_pre",
                               "sanj",
                               "school_wif",
                               "lian_wif",
                               "backImage1",
                               "backimageview_4s"};
    for (const QString& n : names) {
        const platform::Image img = platform::Image::named(n);
        EXPECT_FALSE(img.isNull()) << n.toStdString();
        EXPECT_GT(img.size().width(), 0) << n.toStdString();
    }
    EXPECT_EQ(platform::Image::named("sanj").size(), QSizeF(8, 15));
    EXPECT_TRUE(platform::Image::named("no_such_picture").isNull());
}

// An image exactly the screen width comes back equal. One twice as wide is halved on both axes, so
// 2W x 300 becomes W x 150, with scale 1.
TEST(SharedWidgets, ScalingToTheScreenWidth) {
    const int W = int(Constant::screenWidth());
    QImage same(W, 100, QImage::Format_ARGB32);
    same.fill(Qt::green);
    const platform::Image a(same);
    EXPECT_TRUE(UIImageCommon::imageScaleEqualOrLessScreenWidth(a) == a) << "the same image";
    QImage twice(2 * W, 300, QImage::Format_ARGB32);
    twice.fill(Qt::green);
    const platform::Image b =
        UIImageCommon::imageScaleEqualOrLessScreenWidth(platform::Image(twice));
    EXPECT_EQ(b.size(), QSizeF(W, 150));
    EXPECT_EQ(b.scale(), 1.0);
}

// The alpha is given as a fraction and compared within 1e-4, since QColor stores alpha in integer
// steps. imageWithColor produces a single pixel of the colour.
TEST(SharedWidgets, ColoursFromComponents) {
    EXPECT_EQ(UIColorExtension::colorWithRGB(3, 169, 245), QColor(3, 169, 245));
    const QColor c = UIColorExtension::colorWithRGB(117, 117, 117, 0.5);
    EXPECT_EQ(c.red(), 117);
    EXPECT_NEAR(c.alphaF(), 0.5, 1e-4);
    const platform::Image one = UIImageCommon::imageWithColor(QColor(3, 169, 245));
    EXPECT_EQ(one.size(), QSizeF(1, 1));
    EXPECT_EQ(one.toImage().pixelColor(0, 0), QColor(3, 169, 245));
}

// Rows compute their heights with sizeWithWidth; a label showing the same text in the same
// font and width must be exactly that tall.
TEST(SharedWidgets, MeasuringAndLabelsAgree) {
    // Covers empty text, one character, 300 repeats of one character, newlines including an empty
    // line, an unbroken long word, and mixed scripts with an emoji. Each is tried at three widths,
    // because a row's computed height must match what its label then lays out.
    const QStringList texts = {"",
                               "一",
                               "今天天气不错，一起去图书馆自习吧！",
                               QString(300, QChar(0x5b57)),
                               "short\nlines\n\nthree",
                               "averyveryveryveryveryveryveryverylongwordwithoutanyspace",
                               "混合 mixed 文字 text 😀 表情"};
    for (const QString& t : texts) {
        for (qreal width : {100.0, 200.0, 355.0}) {
            const QSizeF s = NSStringExtension::sizeWithWidth(t, width, 15);
            EXPECT_LE(s.width(), width + 0.01) << t.toStdString();
            platform::Label label;
            label.setFont(platform::systemFont(15));
            label.setNumberOfLines(0);
            label.setText(t);
            // The label's integer height must equal the measured height rounded up. For example, a
            // measured 20.3 must give a label height of 21.
            EXPECT_EQ(label.heightForWidth(int(width)), int(std::ceil(s.height())));
        }
    }
    EXPECT_EQ(NSStringExtension::sizeWithWidth("", 100, 15), QSizeF(0, 0));
    const QSizeF one = platform::sizeWithWidth("一", 100, 15);
    // Forty characters at width 100 must need more than five single-line heights, which shows that
    // text with no spaces still wraps.
    const QSizeF two = platform::sizeWithWidth(QString(40, QChar(0x4e00)), 100, 15);
    EXPECT_GT(two.height(), one.height() * 5) << "long Chinese text wraps within the width";
}

// Markup is stored and shown literally. The hint must be wider than the bare characters measured
// at width 0 in size 17, because the tags and entity take up room as text.
TEST(SharedWidgets, LabelsShowMarkupAsText) {
    platform::Label l;
    l.setText("<b>粗</b>&amp;");
    EXPECT_EQ(l.text(), "<b>粗</b>&amp;");
    EXPECT_GT(l.sizeHint().width(), platform::sizeWithWidth("粗&", 0, 17).width());
}

TEST(SharedWidgets, TitleLabelsAndUserInfoStyle) {
    ZTTitleLabel t;
    EXPECT_EQ(t.font().pixelSize(), 15);
    ZTSubTitleLabel s;
    EXPECT_EQ(s.font().pixelSize(), 12);
    EXPECT_EQ(s.textColor(), QColor(153, 153, 153));
    platform::Label u;
    UILabelStyle::userInfoStyle(&u);
    EXPECT_EQ(u.font().pixelSize(), 14);
    EXPECT_EQ(u.textColor(), QColor(102, 102, 102));
    EXPECT_EQ(u.font().family(), QStringLiteral("Noto Sans CJK SC"));
}

TEST(SharedWidgets, BlueAndRedButtonsUseTheirPicturesPerState) {
    ZTBlueButton blue;
    EXPECT_EQ(blue.backgroundImage(platform::Button::Normal).name(), "btn");
    EXPECT_EQ(blue.backgroundImage(platform::Button::Highlighted).name(), "btn_highlight");
    EXPECT_EQ(blue.backgroundImage(platform::Button::Disabled).name(), "btn_disable");
    EXPECT_TRUE(blue.backgroundImage().isStretchable());
    EXPECT_EQ(blue.titleColor(), QColor(Qt::white));
    blue.setTitle("登录");
    blue.setEnabled(false);
    EXPECT_EQ(blue.currentBackgroundImage().name(), "btn_disable");
    // Only the normal title colour is set, so the disabled button still reports white.
    EXPECT_EQ(blue.currentTitleColor(), QColor(Qt::white)) << "other states take the normal colour";
    ZTRedButton red;
    EXPECT_EQ(red.backgroundImage().name(), "btn_red");
    EXPECT_EQ(red.backgroundImage(platform::Button::Highlighted).name(), "btn_red_hightlight");
}

TEST(SharedWidgets, CenterButtonAndImageSpace) {
    platform::Button b;
    b.setImage(platform::Image::named("like_press"));
    b.setTitle("12");
    b.setTitleColor(Qt::black);
    const QSize before = b.sizeHint();
    // A spacing of 5 widens the hint by 2 x 5 = 10. The title then starts 10 after the image ends,
    // and the content insets become 5 on the left and right.
    UIButtonExtension::centerButtonAndImageSpace(&b, 5);
    EXPECT_EQ(b.sizeHint().width(), before.width() + 10);
    b.resize(b.sizeHint());
    EXPECT_NEAR(b.titleRect().left() - b.imageRect().right(), 10, 0.01) << "2 s apart";
    EXPECT_EQ(b.contentEdgeInsets(), QMarginsF(5, 0, 5, 0));
}

TEST(SharedWidgets, AddPaddingReplacesTheLeftView) {
    platform::TextField f;
    auto* old = new QWidget();
    QPointer<QWidget> guard(old);
    f.setLeftView(old);
    // The old left view is replaced and scheduled for deferred deletion. Delivering the pending
    // DeferredDelete events destroys it, which the QPointer guard detects by becoming null.
    UITextFieldExtension::addPadding(&f);
    ASSERT_NE(f.leftView(), nullptr);
    EXPECT_NE(f.leftView(), old);
    EXPECT_EQ(f.leftView()->size(), QSize(5, 20));
    EXPECT_EQ(f.textMargins().left(), 5);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

TEST(SharedWidgets, ViewFrameHelpersAndSeparator) {
    QWidget host;
    host.resize(300, 300);
    QWidget& v = *new QWidget(&host);
    v.setGeometry(3, 4, 100, 50);
    host.show();
    // setY moves only the top edge, so x, width and height keep 3, 100 and 50.
    UIViewExtension::setY(&v, 40);
    EXPECT_EQ(v.geometry(), QRect(3, 40, 100, 50));
    EXPECT_EQ(UIViewExtension::getY(&v), 40);
    QWidget* line = UIViewExtension::appendSeparator(&v);
    // The separator is one unit high along the bottom edge (y 49 for a height of 50). After the
    // resize to 200 x 80 it follows to y 79 and width 200.
    EXPECT_EQ(line->geometry(), QRect(0, 49, 100, 1));
    v.resize(200, 80);
    EXPECT_EQ(line->geometry(), QRect(0, 79, 200, 1));

    // Drawn at 1x and 2x: one device pixel (a point at 1x, half a point at 2x).
    for (const qreal scale : {1.0, 2.0}) {
        QImage shot(QSize(200, 80) * scale, QImage::Format_ARGB32);
        shot.setDevicePixelRatio(scale);
        shot.fill(Qt::white);
        v.render(&shot);
        // At 2x the image is 400 x 160, so bottom is row 159. Column 100 lies inside the line at
        // either scale.
        const int bottom = shot.height() - 1;
        EXPECT_EQ(shot.pixelColor(100, bottom), Constant::separtorColor()) << scale;
        EXPECT_NE(shot.pixelColor(100, bottom - 1), Constant::separtorColor()) << scale;
    }
}

TEST(SharedWidgets, ThemeBarButtonIsWhiteAndBoundToItsTarget) {
    int hits = 0;
    auto* target = new QObject();
    std::unique_ptr<platform::BarButtonItem> item(
        UIBarButtonItemThemeButton::themeButtonWith("提交", target, [&]() { ++hits; }));
    EXPECT_EQ(item->title(), "提交");
    EXPECT_EQ(item->tintColor(), QColor(Qt::white));
    // The first trigger runs the callback. After the target is deleted, the second trigger does
    // not, so hits stays at 1.
    item->trigger();
    delete target;
    item->trigger();
    EXPECT_EQ(hits, 1);
}

TEST(SharedWidgets, ImageAddressesPassThroughUnchanged) {
    // Null, empty and a query-bearing address all come back unchanged whatever size is asked for.
    for (const QString& s : {QString(), QString(""), QString("http://a.b/c.png?x=1")})
        EXPECT_EQ(NSStringExtension::imageSizeFitUrlWithSize(s, QSizeF(10, 10)), s);
    EXPECT_EQ(NSStringExtension::imageSizeFitUrlWithHeight("http://a.b/i.png", 20),
              QUrl("http://a.b/i.png"));
    EXPECT_TRUE(NSStringExtension::imageSizeFitUrlWithHeight("", 20).isEmpty());
    // An empty string, and an address with a space in the host and a bad percent escape, both give
    // an empty QUrl.
    EXPECT_TRUE(NSStringExtension::imageSizeFitUrlWithHeight("http://a b/%zz", 20).isEmpty());
}

TEST(SharedWidgets, ErrorScreenShowsOnlyThePictureFittedToTheView) {
    zt::test::Driver d;
    auto* err = new ZTErrorViewController();
    // The error screen is pushed onto a navigation stack, so swiping back at the end must pop it
    // and leave only the root.
    d.showInNavigation(new platform::ViewController())->pushViewController(err, false);
    d.settle();
    platform::ImageView* iv = err->imageView();
    EXPECT_EQ(iv->geometry(), err->view()->rect());
    EXPECT_EQ(iv->contentMode(), platform::ImageView::ContentMode::AspectFit);
    EXPECT_EQ(iv->image().name(), "webErrorImage");
    EXPECT_TRUE(err->title().isEmpty());
    d.swipeBack();
    EXPECT_EQ(d.navigationStack().size(), 1);
}

}  // namespace
