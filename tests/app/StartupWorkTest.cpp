// What the first screen waits for: the launch registrations (push, analytics, the network watch)
// come once the first screen after the launcher has been painted, in their order, and neither
// the web engine, the camera's libraries, the signing module, the keyring library nor the network
// watcher's libraries are loaded to show it, nor the progress display made (it draws its icons).
// A launcher request that fails before then asks for the watcher at once. A first start makes
// no sync to the disk on the main thread before the welcome screen is painted, nor waits for one.
// The launcher's and the welcome screen's large pictures are copied from bitmaps made ahead, the
// same pixels their shapes give. Signed in, only the tab in sight is made before the tabs' first
// frame, and the registrations and the slides (with their pictures) wait for the news rows.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstring>
#include <optional>

#include "app/PrerenderedPictures.h"
#include "app/ZTIndexController.h"
#include "app/ZTLauncherController.h"
#include "app/ZTRootViewController.h"
#include "core/cache/ZTSQLitManager.h"
#include "home/ZTHomeController.h"
#include "home/ZTHomeHeaderView.h"
#include "life/ZTLifeController.h"
#include "me/ZTMyController.h"
#include "platform/image/Image.h"
#include "platform/image/ShapesDrawing.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/lists/CarouselView.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/screens/NavigationController.h"
#include "platform/ui/screens/ProgressHUD.h"
#include "platform/ui/screens/TabBarController.h"
#include "platform/ui/screens/Window.h"
#include "square/ZTSqaureController.h"
#include "tests/app/AppFixture.h"
#include "tests/app/DiskSyncs.h"

using namespace zt::test;

namespace {

bool libraryLoaded(const char* name) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

// Runs `seen` at the first paint of a widget of class T.
template <class T>
class OnFirstPaint : public QObject {
public:
    explicit OnFirstPaint(std::function<void(T*)> seen) : seen_(std::move(seen)) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && seen_)
            if (auto* widget = qobject_cast<T*>(watched)) std::exchange(seen_, {})(widget);
        return false;
    }

private:
    std::function<void(T*)> seen_;
};

// The tabs' screens made so far, in tab order (null: not made yet).
QList<platform::ViewController*> tabScreens(platform::TabBarController* tabs) {
    QList<platform::ViewController*> out;
    for (platform::ViewController* stack : tabs->viewControllers())
        out << qobject_cast<platform::NavigationController*>(stack)->topViewController();
    return out;
}

}  // namespace

TEST_F(AppRun, LaunchWorkWaitsForTheFirstScreenAndNoWebEngineCameraSigningOrKeyringIsLoaded) {
    if (libraryLoaded("libQt6WebEngineCore") || libraryLoaded("libQt6Multimedia") ||
        libraryLoaded("libzt_signing") || libraryLoaded("libzt_keychain") ||
        libraryLoaded("/networkinformation/"))
        GTEST_SKIP() << "an earlier test in this process loaded them; run this test alone";

    Driver::Options o;
    o.makeWindow = false;
    driver = std::make_unique<Driver>(o);
    app = AppDelegate::launch();
    struct AtFirstFrame {
        int badgeResets = -1, analyticsStarts = -1;
        qsizetype registrations = -1;
        bool hudMade = true;
    } seen;
    QObject::connect(app->window(), &platform::Window::firstFramePainted, [&] {
        seen = {push.badgeResets, analytics.starts, push.registeredTypes.size(),
                platform::ProgressHUD::sharedIfMade() != nullptr};
    });
    // The launcher hands over to the welcome screen.
    struct AtFirstScreen {
        int analyticsStarts = -1;
        bool watcherLoaded = true;
    } atScreen;
    QObject::connect(app->window(), &platform::Window::rootViewControllerChanged, app, [&] {
        if (atScreen.analyticsStarts < 0)
            atScreen = {analytics.starts, libraryLoaded("/networkinformation/")};
    });
    ASSERT_TRUE(driver->waitFor([&] { return !push.launchOptions.isEmpty(); }, 10000));

    EXPECT_EQ(seen.analyticsStarts, 0);
    EXPECT_EQ(seen.registrations, 0);
    EXPECT_FALSE(seen.hudMade);
    EXPECT_EQ(atScreen.analyticsStarts, 0);
    EXPECT_FALSE(atScreen.watcherLoaded);
    EXPECT_TRUE(rootAs<ZTIndexController>());
    EXPECT_EQ(analytics.starts, 1);
    EXPECT_EQ(push.registeredTypes.size(), 1);
    EXPECT_FALSE(libraryLoaded("libQt6WebEngineCore"));
    EXPECT_FALSE(libraryLoaded("libQt6Multimedia"));
    EXPECT_FALSE(libraryLoaded("libzt_signing"));
    EXPECT_FALSE(libraryLoaded("libqt6keychain"));
}

TEST_F(AppRun, ALauncherRequestThatFailsStartsTheNetworkWatchAndEndsAtTheAlert) {
    platform::Config::shared().set(QStringLiteral("api/host"), QStringLiteral("127.0.0.1:1"));
    launch();
    ASSERT_TRUE(waitForAlert());
    EXPECT_TRUE(rootAs<ZTLauncherController>());
    EXPECT_TRUE(platform::ReachabilityMonitor::shared().isMonitoring());
    EXPECT_EQ(analytics.starts, 1);
}

// A first start (new settings and data folders): the new session id is written while every sync
// of another thread waits, as on a slow disk, until the welcome screen has been painted; the
// cache is made only after that frame. The main thread syncs nothing and waits for none of them;
// what was written then reaches the files.
TEST_F(AppRun, AFirstStartPaintsTheWelcomeScreenWithoutWaitingForTheDisk) {
    namespace syncs = diskSyncs;
    Driver::Options o;
    o.makeWindow = false;
    driver = std::make_unique<Driver>(o);
    std::optional<syncs::Counts> atWelcome;
    bool cacheMadeBeforeWelcome = true;
    syncs::watch(std::chrono::seconds(10));
    app = AppDelegate::launch();
    QObject::connect(app->window(), &platform::Window::rootViewControllerChanged, app, [&] {
        if (rootAs<ZTIndexController>())
            app->window()->afterNextFrame(app, [&] {
                cacheMadeBeforeWelcome = QFile::exists(ZTSQLitManager::sharemanager().path());
                atWelcome = syncs::sofar();
            });
    });
    const bool painted = driver->waitFor([&] { return atWelcome.has_value(); }, 20000);
    // The registrations (the network watcher among them) come while the disk still holds the
    // syncs back: they do not wait for the cache being made.
    const bool registered = painted && driver->waitFor([&] { return analytics.starts == 1; }, 5000);
    syncs::release();
    ASSERT_TRUE(painted);
    EXPECT_TRUE(registered);
    EXPECT_EQ(atWelcome->onMainThread, 0);
    EXPECT_EQ(atWelcome->heldTooLong, 0);
    // The cache is made once the welcome screen is up, and the version record waits for it.
    EXPECT_FALSE(cacheMadeBeforeWelcome);

    const QString sid = Constant::sessionID();
    ASSERT_FALSE(sid.isEmpty());
    auto& defaults = platform::UserDefaults::standard();
    defaults.synchronize();
    QFile file(defaults.filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("SESSION_ID=" + sid.toUtf8()));
    EXPECT_TRUE(ZTSQLitManager::sharemanager().readJson("T_Verson", 0, "verson"));
    // The settings file's write (and the cache's creation, when this process had not made it
    // yet) synced, on other threads: the watch saw them.
    EXPECT_GT(syncs::stop().elsewhere, 0);
}

TEST_F(AppRun, TheLauncherAndTheWelcomeScreenDrawNoShapes) {
    const quint64 before = platform::Image::shapesDrawn();
    Driver::Options o;
    o.makeWindow = false;
    driver = std::make_unique<Driver>(o);
    bool painted = false;
    app = AppDelegate::launch();
    ASSERT_EQ(app->window()->devicePixelRatio(), 1.0);
    QObject::connect(app->window(), &platform::Window::rootViewControllerChanged, app, [&] {
        if (rootAs<ZTIndexController>())
            app->window()->afterNextFrame(app, [&] { painted = true; });
    });
    ASSERT_TRUE(driver->waitFor([&] { return painted; }, 20000));
    EXPECT_TRUE(app->window()->hasPainted());
    EXPECT_EQ(platform::Image::shapesDrawn(), before);
}

// Drawn one to one the bitmap gives what the shapes give; drawn at twice the pixels the shapes
// are drawn (a bitmap stretched would blur).
TEST_F(AppRun, ThePicturesMadeAheadShowWhatTheirShapesShow) {
    launch();
    for (const QString name : {"launch_background", "backImage1"}) {
        SCOPED_TRACE(name.toStdString());
        const platform::Image picture = platform::Image::named(name);
        QSvgRenderer svg(QStringLiteral(":/images/%1.svg").arg(name));
        for (const qreal ratio : {1.0, 2.0}) {
            const auto draw = [&](const std::function<void(QPainter&, const QRectF&)>& fn) {
                QImage image((svg.defaultSize() * ratio), QImage::Format_RGB32);
                image.setDevicePixelRatio(ratio);
                image.fill(Qt::white);
                QPainter painter(&image);
                painter.setRenderHint(QPainter::SmoothPixmapTransform);
                fn(painter, QRectF(QPointF(0, 0), svg.defaultSize()));
                return image;
            };
            const quint64 shapes = platform::Image::shapesDrawn();
            const QImage drawn =
                draw([&](QPainter& p, const QRectF& target) { picture.draw(&p, target); });
            EXPECT_EQ(platform::Image::shapesDrawn() - shapes, ratio == 1.0 ? 0u : 1u);
            const QImage expected = draw(
                [&](QPainter& p, const QRectF& target) { platform::drawShapes(p, svg, target); });
            EXPECT_EQ(drawn, expected) << "at " << ratio;
        }
    }
}

// The bitmaps embedded at build time are, byte for byte, what platform::Image draws from the
// pictures' shapes onto the default window (a pixel ratio of 1): the build's tool and the screens
// paint with one recipe. Nothing is registered in this process, so Image draws the shapes.
TEST(PrerenderedPictures, AreWhatImageDrawsFromTheShapes) {
    const auto pictures = prerenderedPictures();
    ASSERT_EQ(pictures.size(), 2);
    for (const auto& [name, embedded] : pictures) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_EQ(embedded.format(), QImage::Format_RGB32);
        const platform::Image picture = platform::Image::named(name);
        ASSERT_FALSE(picture.isNull());
        QImage drawn(embedded.size(), QImage::Format_RGB32);
        drawn.fill(Qt::black);  // the backdrop the tool draws on; the pictures are opaque
        const quint64 shapes = platform::Image::shapesDrawn();
        {
            QPainter painter(&drawn);
            picture.draw(&painter, QRectF(QPointF(0, 0), QSizeF(embedded.size())));
        }
        EXPECT_EQ(platform::Image::shapesDrawn() - shapes, 1u);
        bool same = true;
        for (int y = 0; y < drawn.height() && same; ++y)
            same = std::memcmp(drawn.constScanLine(y), embedded.constScanLine(y),
                               size_t(drawn.width()) * 4) == 0;
        EXPECT_TRUE(same) << "the embedded bitmap differs from the drawing";
    }
}

TEST_F(AppRun, SignedInOnlyTheTabInSightIsMadeBeforeTheTabsFirstFrame) {
    const QString sid = QStringLiteral("startup-tabs-session");
    standin.signIn(sid, StandIn::kSamplePhone);
    Constant::setSessionID(sid);
    QList<platform::ViewController*> atFirstFrame;
    QStringList picturesAtFirstFrame;
    OnFirstPaint<platform::TabBar> watch([&](platform::TabBar*) {
        auto* tabs = rootAs<ZTRootViewController>();
        atFirstFrame = tabScreens(tabs);
        for (platform::ViewController* stack : tabs->viewControllers())
            picturesAtFirstFrame << stack->tabBarItem()->image().name() + "/" +
                                        stack->tabBarItem()->selectedImage().name();
    });
    launch();
    ASSERT_TRUE(driver->waitFor([&] { return !atFirstFrame.isEmpty(); }));
    ASSERT_EQ(atFirstFrame.size(), 4);
    EXPECT_TRUE(qobject_cast<ZTHomeController*>(atFirstFrame[0]));
    EXPECT_EQ(atFirstFrame.mid(1), (QList<platform::ViewController*>{nullptr, nullptr, nullptr}));
    EXPECT_EQ(picturesAtFirstFrame,
              (QStringList{"/tab_home_pre", "tab_square/", "tab_life/", "tab_my/"}));

    // The rest comes after that frame, each screen titled and each item with both pictures.
    auto* tabs = rootAs<ZTRootViewController>();
    ASSERT_TRUE(driver->waitFor([&] { return !tabScreens(tabs).contains(nullptr); }));
    const QList<platform::ViewController*> screens = tabScreens(tabs);
    EXPECT_TRUE(qobject_cast<ZTSqaureController*>(screens[1]));
    EXPECT_TRUE(qobject_cast<ZTLifeController*>(screens[2]));
    EXPECT_TRUE(qobject_cast<ZTMyController*>(screens[3]));
    EXPECT_EQ(screens[3]->title(), "我的");
    EXPECT_EQ(tabs->viewControllers()[0]->tabBarItem()->image().name(), "tab_home");
    EXPECT_EQ(tabs->viewControllers()[2]->tabBarItem()->selectedImage().name(), "tab_life_pre");
    EXPECT_EQ(tabs->selectedIndex(), 0);

    // A tab chosen before the rest has come is made on the spot.
    auto* fresh = new ZTRootViewController();
    app->window()->setRootViewController(fresh);
    ASSERT_TRUE(tabScreens(fresh).contains(nullptr));
    fresh->setSelectedIndex(3);
    EXPECT_TRUE(qobject_cast<ZTMyController*>(tabScreens(fresh)[3]));
    EXPECT_EQ(driver->topViewController(), tabScreens(fresh)[3]);
    EXPECT_FALSE(tabScreens(fresh).contains(nullptr));
}

TEST_F(AppRun, SignedInTheRegistrationsAndTheSlidesWaitForTheNewsRows) {
    const QString sid = QStringLiteral("startup-news-first");
    standin.signIn(sid, StandIn::kSamplePhone);
    Constant::setSessionID(sid);
    standin.hold("GetNewsList");
    launch();
    ASSERT_TRUE(waitForRoot<ZTRootViewController>());
    ASSERT_TRUE(driver->waitFor([&] { return standin.countOf("Slide") == 1; }));
    driver->pause(50);
    auto* home = qobject_cast<ZTHomeController*>(driver->topViewController());
    ASSERT_TRUE(home);
    EXPECT_EQ(home->tableHeaderView()->carouselView()->numberOfItems(), 0);
    EXPECT_EQ(platform::ImageCache::shared().loadingCount(), 0);
    EXPECT_EQ(analytics.starts, 0);
    EXPECT_TRUE(push.registeredTypes.isEmpty());

    standin.release("GetNewsList");
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(home->tableView()->numberOfRows(0), 10);
    EXPECT_EQ(home->tableHeaderView()->carouselView()->numberOfItems(), 3);
    // Without a cache file the preparing thread makes it before the registrations.
    EXPECT_TRUE(driver->waitFor([&] { return analytics.starts == 1; }));
    EXPECT_EQ(push.registeredTypes.size(), 1);
}
