// Paging scroll views (whole pages, one at a time, at rest reported), the horizontal flow of a
// grid, presentations with a screen's own animator and with cross-dissolve, saving to the album,
// the pan recognizer, a bar item that shows a widget of its own, and the album picker's grid.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <csignal>

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPointer>
#include <QSemaphore>
#include <QTemporaryDir>
#include <memory>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Paths.h"
#include "platform/image/PhotoAlbum.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/gestures/PanGesture.h"
#include "platform/ui/layout/Animation.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/CollectionViewCell.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/pickers/AssetPickerController.h"
#include "platform/ui/screens/NavigationController.h"
#include "platform/ui/screens/Transitioning.h"
#include "platform/ui/screens/ViewController.h"
#include "tests/support/Driver.h"
#include "tests/support/Pictures.h"

using platform::ViewController;

namespace {

// A 300-wide pager of four pages over the top of a screen.
struct Pager {
    // Each Pager builds its own driver and screen. The pager is 300 wide and its content is four
    // pages, so the only resting offsets are 0, 300, 600 and 900.
    zt::test::Driver d;
    ViewController* vc = new ViewController();
    platform::ScrollView* pager = nullptr;
    int rests = 0;
    Pager() {
        d.show(vc);
        pager = new platform::ScrollView(vc->view());
        pager->setGeometry(0, 100, 300, 200);
        pager->setContentSize({1200, 200});
        pager->setPagingEnabled(true);
        // With bouncing off, a drag at the first or last page stays exactly on that page.
        pager->setBounces(false);
        pager->show();
        // Counts every time the pager comes to rest after a drag or a wheel step.
        QObject::connect(pager, &platform::ScrollView::didEndDecelerating, [this] { ++rests; });
        d.settle();
    }
    // A drag across the pager by dx points (window coordinates).
    void drag(int dx) {
        // A leftward drag starts near the right side and a rightward one near the left, to leave
        // room for the swipe.
        const QPoint from(dx < 0 ? 250 : 50, 200);
        d.swipe(from, from + QPoint(dx, 0));
    }
};

TEST(PagingScrollView, ADragRestsOnWholePagesOneAtATimeWithoutBounce) {
    Pager p;
    // Traced in order: -50 is under the 60-point threshold and stays at 0. -80 turns to 300. -290
    // turns only one page, to 600. -200 reaches 900, and a second -200 stays there because it is
    // the last page. +50 is under the threshold. +100 goes back to 600, +290 to 300 and +250 to 0.
    // The final +200 stays at 0.
    struct Case {
        int dx;
        qreal restsAt;
    };
    // A fifth of a page (60) is needed; a long drag still turns one page; no page before 0 or
    // after the last.
    const QList<Case> cases = {{-50, 0},  {-80, 300}, {-290, 600}, {-200, 900}, {-200, 900},
                               {50, 900}, {100, 600}, {290, 300},  {250, 0},    {200, 0}};
    int expectedRests = 0;
    for (const Case& c : cases) {
        p.drag(c.dx);
        EXPECT_EQ(p.pager->contentOffset(), QPointF(c.restsAt, 0)) << "drag " << c.dx;
        // A rest is reported even when a drag leaves the offset where it was.
        EXPECT_EQ(p.rests, ++expectedRests) << "at rest once per drag";
    }
    // A horizontal wheel notch turns a page.
    QWheelEvent wheel(QPointF(150, 100), QPointF(150, 200), QPoint(), QPoint(-120, 0), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // The angle delta of (-120, 0) is one horizontal notch. From offset 0 the negative x delta
    // moves forward one page, to 300, and counts one more rest.
    QCoreApplication::sendEvent(p.pager, &wheel);
    EXPECT_EQ(p.pager->contentOffset(), QPointF(300, 0));
    EXPECT_EQ(p.rests, expectedRests + 1);
}

// Full-page items in a horizontal flow: one page each, side by side.
class Pages : public platform::CollectionViewDataSource {
public:
    // The item count is a plain field. Each cell is named page followed by its row, so a shown
    // cell can be told apart.
    int count = 5;
    int numberOfItems(platform::CollectionView*, int) override { return count; }
    platform::CollectionViewCell* cellForItem(platform::CollectionView* cv,
                                              const platform::IndexPath& ip) override {
        auto* cell = cv->dequeueReusableCell("page", ip);
        cell->setObjectName(QString("page%1").arg(ip.row));
        return cell;
    }
};

TEST(CollectionView, AHorizontalFlowLaysPagesSideBySideAndScrollsToAnItem) {
    zt::test::Driver d;
    auto* vc = new ViewController();
    d.show(vc);
    Pages source;
    auto* grid = new platform::CollectionView(vc->view());
    grid->setGeometry(0, 0, 375, 667);
    platform::FlowLayout layout;
    // Horizontal flow with items the size of the grid and no spacing, so item n starts at x = n ×
    // 375.
    layout.scrollDirection = platform::FlowLayout::ScrollDirection::Horizontal;
    layout.itemSize = QSizeF(375, 667);
    layout.minimumInteritemSpacing = 0;
    layout.minimumLineSpacing = 0;
    grid->registerCellClass<platform::CollectionViewCell>("page");
    grid->setFlowLayout(layout);
    grid->setDataSource(&source);
    grid->setPagingEnabled(true);
    grid->reloadData();
    // Five pages side by side: 5 × 375 = 1875 wide, one page high.
    EXPECT_EQ(grid->contentSize(), QSizeF(5 * 375, 667));
    EXPECT_EQ(grid->frameForItem({0, 3}), QRectF(3 * 375, 0, 375, 667));
    // Only the one page inside the 375-wide view gets a cell.
    EXPECT_EQ(grid->visibleCells().size(), 1) << "only the page in sight is made";

    // Item 2 starts at 2 × 375 = 750. The repeat call moves nothing because the item is already in
    // sight. Row 9 is past the five items and is ignored.
    grid->scrollToItem({0, 2});
    EXPECT_EQ(grid->contentOffset(), QPointF(750, 0));
    ASSERT_NE(grid->cellForItem({0, 2}), nullptr);
    grid->scrollToItem({0, 2});
    EXPECT_EQ(grid->contentOffset(), QPointF(750, 0)) << "in sight: no move";
    grid->scrollToItem({0, 9});
    EXPECT_EQ(grid->contentOffset(), QPointF(750, 0)) << "no such item";

    // Small items in columns of as many as fit top to bottom, columns to the right.
    layout.itemSize = QSizeF(100, 300);
    // In a horizontal flow the interitem spacing separates items down a column and the line
    // spacing separates columns. Two 300-high items plus 10 make 610, which fits in 667, but three
    // do not. So five items form columns of 2, 2 and 1, three columns 3 × 100 + 2 × 20 = 340 wide,
    // and item 2 opens the second column at 100 + 20 = 120.
    layout.minimumInteritemSpacing = 10;
    layout.minimumLineSpacing = 20;
    grid->setFlowLayout(layout);
    grid->reloadData();
    EXPECT_EQ(grid->frameForItem({0, 0}).topLeft(), QPointF(0, 0));
    EXPECT_EQ(grid->frameForItem({0, 1}).left(), 0) << "second item under the first";
    EXPECT_GT(grid->frameForItem({0, 1}).top(), 300);
    EXPECT_EQ(grid->frameForItem({0, 2}).left(), 120) << "next column, line spacing apart";
    EXPECT_EQ(grid->contentSize(), QSizeF(100 * 3 + 20 * 2, 667));
}

// A fade of its own, counting what it was asked for.
class Fade : public QObject,
             public platform::ViewControllerTransitioningDelegate,
             public platform::ViewControllerAnimatedTransitioning {
public:
    // Set by whichever delegate call came last. animateTransition uses it to check the context's
    // direction and to pick the view that moves.
    bool presenting = false;
    QStringList asked;
    ViewControllerAnimatedTransitioning* animationControllerForPresented(ViewController* presented,
                                                                         ViewController*,
                                                                         ViewController*) override {
        asked << "present:" + presented->objectName();
        presenting = true;
        return this;
    }
    ViewControllerAnimatedTransitioning* animationControllerForDismissed(
        ViewController* dismissed) override {
        asked << "dismiss:" + dismissed->objectName();
        presenting = false;
        return this;
    }
    // Gives the transition context a duration that matches the 400 ms opacity animation below.
    qint64 transitionDuration(platform::TransitionContext*) override { return 400; }
    void animateTransition(platform::TransitionContext* ctx) override {
        EXPECT_EQ(ctx->isPresenting(), presenting);
        EXPECT_NE(ctx->containerView(), nullptr);
        ViewController* moving = presenting ? ctx->toViewController() : ctx->fromViewController();
        // The completion runs later, so it completes only if the context still exists by then.
        QPointer<platform::TransitionContext> done(ctx);
        // When presenting, the view is first set fully transparent at once, so the fade starts
        // from invisible.
        if (presenting) platform::animateOpacity(moving->view(), 0, 0);
        platform::animateOpacity(moving->view(), presenting ? 1 : 0, 400, [done] {
            if (done) done->completeTransition();
        });
    }
};

TEST(Presentation, AScreensOwnAnimatorBringsItInAndOutAndTheCallsWaitForIt) {
    zt::test::Driver d;
    auto* base = new ViewController();
    d.show(base);
    Fade fade;
    auto* shown = new ViewController();
    shown->setObjectName("viewer");
    shown->setTransitioningDelegate(&fade);
    // A custom style together with the delegate. The checks below expect the base screen to stay
    // showing and visible under it.
    shown->setModalPresentationStyle(ViewController::PresentationStyle::Custom);
    bool presented = false;
    // The completion waits for the animator's 400 ms. It has not run right after the call, and it
    // has run once the time has passed.
    base->presentViewController(shown, true, [&] { presented = true; });
    EXPECT_EQ(fade.asked, QStringList{"present:viewer"});
    EXPECT_FALSE(presented);
    EXPECT_EQ(shown->appearance(), ViewController::Appearance::Appearing);
    // Halfway through, the opacity must be strictly between the ends. This shows a real fade
    // rather than a jump.
    d.advance(200);
    EXPECT_GT(platform::opacity(shown->view()), 0.1);
    EXPECT_LT(platform::opacity(shown->view()), 0.9);
    d.advance(200);
    EXPECT_TRUE(presented);
    EXPECT_EQ(shown->appearance(), ViewController::Appearance::Appeared);
    EXPECT_TRUE(base->isShowing()) << "a custom presentation lies over the screen";
    EXPECT_TRUE(base->view()->isVisible());

    QPointer<ViewController> gone(shown);
    bool dismissed = false;
    shown->dismissViewController(true, [&] { dismissed = true; });
    EXPECT_EQ(fade.asked.last(), "dismiss:viewer");
    // The later check that the delegate was asked only twice shows this repeat asks nothing and
    // starts nothing.
    shown->dismissViewController(true);  // a second ask while it goes changes nothing
    // The view stays up until the full 400 ms. After that and a settle, the completion has run,
    // the screen is deleted and base is on top again.
    d.advance(399);
    EXPECT_FALSE(dismissed);
    EXPECT_TRUE(shown->view()->isVisible());
    d.advance(1);
    d.settle();
    EXPECT_TRUE(dismissed);
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(d.topViewController(), base);

    // Without animation the animator is not asked.
    auto* quiet = new ViewController();
    // Not animated, so the delegate is not consulted: asked stays at two and the screen is
    // Appeared at once.
    quiet->setTransitioningDelegate(&fade);
    base->presentViewController(quiet, false);
    EXPECT_EQ(fade.asked.size(), 2);
    EXPECT_EQ(quiet->appearance(), ViewController::Appearance::Appeared);
}

// At the start the new screen has opacity 0 and base shows through. After kCrossDissolveMs base is
// hidden. On dismissal base is shown again immediately while the screen fades out over the same
// time.
TEST(Presentation, CrossDissolveFadesInThenCoversAndFadesOut) {
    zt::test::Driver d;
    auto* base = new ViewController();
    d.show(base);
    auto* shown = new ViewController();
    shown->setModalTransitionStyle(ViewController::ModalTransitionStyle::CrossDissolve);
    base->presentViewController(shown, true);
    EXPECT_EQ(platform::opacity(shown->view()), 0);
    EXPECT_TRUE(base->view()->isVisible()) << "seen through until the fade ends";
    d.advance(ViewController::kCrossDissolveMs);
    EXPECT_EQ(platform::opacity(shown->view()), 1);
    EXPECT_FALSE(base->isShowing());
    EXPECT_FALSE(base->view()->isVisible());

    shown->dismissViewController(true);
    EXPECT_TRUE(base->view()->isVisible());
    d.advance(ViewController::kCrossDissolveMs / 2);
    EXPECT_LT(platform::opacity(shown->view()), 1);
    d.advance(ViewController::kCrossDissolveMs / 2);
    EXPECT_EQ(d.topViewController(), base);
    EXPECT_TRUE(base->isShowing());
}

// Saves into an album folder emptied first, one result a save.
struct PhotoAlbum : ::testing::Test {
    using Done = std::function<void(std::optional<platform::Error>)>;
    zt::test::Driver d;
    // The album folder itself. SetUp removes it before each test, so file counts see only that
    // test's writes.
    const QString dir = platform::photoAlbum::folder();
    QObject owner;
    QList<std::optional<platform::Error>> results;
    void SetUp() override { QDir(dir).removeRecursively(); }
    // Runs one write and waits for its result.
    bool saved(const std::function<void(const QObject*, Done)>& write) {
        // Notes the count before the write, so the wait looks for this write's own result. A write
        // that never reports makes saved return false.
        const int before = int(results.size());
        write(&owner, [this](std::optional<platform::Error> e) { results << e; });
        return d.waitFor([&] { return results.size() > before; });
    }
};

TEST_F(PhotoAlbum, WritesANewJpegOfItsOwnNamingAndReportsWhatKeptItFromWriting) {
    auto save = [&](const platform::Image& image) {
        return saved([&](const QObject* owner, Done done) {
            platform::photoAlbum::writeImageToSavedPhotosAlbum(image, owner, std::move(done));
        });
    };
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const platform::Image image{QPixmap::fromImage(picture)};

    // The same image saved twice must give two files, so names are not derived from the picture
    // alone.
    ASSERT_TRUE(save(image));
    ASSERT_TRUE(save(image));
    EXPECT_FALSE(results[0].has_value());
    EXPECT_FALSE(results[1].has_value());
    const QStringList files = QDir(dir).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 2) << "two saves, two files";
    for (const QString& f : files) {
        EXPECT_TRUE(f.startsWith("IMG_") && f.endsWith(".jpg")) << f.toStdString();
        QImageReader reader(QDir(dir).filePath(f));
        EXPECT_EQ(reader.format(), "jpeg");
        EXPECT_EQ(reader.size(), QSize(40, 30));
    }

    // An empty Image has nothing to write and must report an error rather than succeed.
    ASSERT_TRUE(save(platform::Image()));
    EXPECT_TRUE(results.last().has_value()) << "nothing to write";

    // The folder cannot be made: a file stands in its place.
    QDir(dir).removeRecursively();
    // A plain file at the folder's path keeps the folder from being created, so the save reports
    // an error with a description.
    QFile blocker(dir);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ASSERT_TRUE(save(image));
    ASSERT_TRUE(results.last().has_value());
    EXPECT_FALSE(results.last()->localizedDescription().isEmpty());
    // Removes the blocking file, so it does not stay behind at the folder's path.
    QFile::remove(dir);

    // No result once the owner is gone.
    auto* shortLived = new QObject();
    bool called = false;
    // The owner is deleted right after the call. Waiting 300 ms on a condition that never holds
    // gives a late callback time to appear.
    platform::photoAlbum::writeImageToSavedPhotosAlbum(
        image, shortLived, [&](std::optional<platform::Error>) { called = true; });
    delete shortLived;
    d.waitFor([] { return false; }, 300);
    EXPECT_FALSE(called);
}

TEST_F(PhotoAlbum, TheOriginalBytesAreWrittenAsTheyAreUnderTheirFormatsExtension) {
    auto save = [&](const QByteArray& data) {
        return saved([&](const QObject* owner, Done done) {
            platform::photoAlbum::writeDataToSavedPhotosAlbum(data, owner, std::move(done));
        });
    };
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // Each format keeps its encoded bytes and gets its own extension: one .png file and one .jpg
    // file, both decoding to 40×30.
    for (const char* format : {"PNG", "JPEG"}) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, format);
        ASSERT_TRUE(save(bytes));
        EXPECT_FALSE(results.last().has_value()) << format;
    }
    const QStringList files = QDir(dir).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files.filter(".png").size(), 1);
    EXPECT_EQ(files.filter(".jpg").size(), 1);
    for (const QString& f : files) EXPECT_EQ(QImage(QDir(dir).filePath(f)).size(), QSize(40, 30));

    // Bytes from the network are a photo only as JPEG, PNG or GIF: a drawing or an icon that
    // another reader knows is no photo.
    for (const QByteArray& data :
         {QByteArray("not a picture"), QByteArray(),
          QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"/>"),
          zt::test::solidPicture(40, 30, Qt::red, "ICO")}) {
        ASSERT_TRUE(save(data));
        // The failure message shows the first eight bytes in hex, to tell the rejected inputs
        // apart.
        EXPECT_TRUE(results.last().has_value()) << data.left(8).toHex().toStdString();
    }
    EXPECT_EQ(QDir(dir).entryList(QDir::Files).size(), 2) << "nothing written for them";
}

// Photos of distinct sizes and colours, oldest first, in a folder of their own.
struct AlbumFolder {
    // Five PNGs, each with its own size and colour. Their modification times are a minute apart in
    // index order, so p4 is the newest.
    QTemporaryDir dir;
    const QList<QSize> sizes = {{400, 300}, {300, 400}, {640, 480}, {1000, 2000}, {500, 500}};
    const QList<QColor> colors = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::magenta};
    AlbumFolder() {
        for (int i = 0; i < sizes.size(); ++i) {
            QImage image(sizes[i], QImage::Format_RGB32);
            image.fill(colors[i]);
            const QString path = QString("%1/p%2.png").arg(dir.path()).arg(i);
            image.save(path);
            QFile f(path);
            // The file is opened only so setFileTime can set the modification time on an open
            // file.
            f.open(QIODevice::ReadWrite);
            f.setFileTime(QDateTime::fromSecsSinceEpoch(1700000000 + i * 60),
                          QFileDevice::FileModificationTime);
        }
    }
};

TEST(AssetPickerController, TheGridShowsPlaceholdersFirstThenEachPhotosThumbnailNewestFirst) {
    zt::test::Driver d;
    AlbumFolder album;
    platform::AssetPickerController picker;
    picker.setFolder(album.dir.path());
    // Asking for the view starts the listing, and the test waits until the listing reports done.
    picker.view();
    ASSERT_TRUE(d.waitFor([&] { return picker.isListed(); }));
    platform::CollectionView* grid = picker.gridView();
    grid->resize(375, 600);
    grid->reloadData();
    // Gives a null Image when the item has no cell, as well as when its thumbnail has not arrived.
    auto thumbnailOf = [&](int item) {
        platform::CollectionViewCell* cell = grid->cellForItem({0, item});
        return cell ? cell->findChild<platform::ImageView*>()->image() : platform::Image();
    };
    const int count = int(album.sizes.size());
    ASSERT_EQ(grid->visibleCells().size(), count);
    // Nothing is read on the main thread: every cell starts as a placeholder.
    for (int i = 0; i < count; ++i) EXPECT_TRUE(thumbnailOf(i).isNull()) << i;

    ASSERT_TRUE(d.waitFor([&] {
        for (int i = 0; i < count; ++i) {
            if (thumbnailOf(i).isNull()) return false;
        }
        return true;
    }));
    for (int i = 0; i < count; ++i) {
        // The grid runs newest first, so item 0 shows p4. Each thumbnail fits inside 200×200
        // keeping its aspect: 1000×2000 becomes 100×200 and 400×300 becomes 200×150.
        const int photo = count - 1 - i;  // newest first
        const QImage thumbnail = thumbnailOf(i).toImage();
        EXPECT_EQ(thumbnail.pixelColor(thumbnail.width() / 2, thumbnail.height() / 2),
                  album.colors[photo])
            << i;
        EXPECT_EQ(thumbnail.size(), album.sizes[photo].scaled(200, 200, Qt::KeepAspectRatio)) << i;
    }
    // Made once: a reload shows them at once.
    grid->reloadData();
    for (int i = 0; i < count; ++i) EXPECT_FALSE(thumbnailOf(i).isNull()) << i;
}

// Four columns at the same places on every line, as photo pickers show them: a last line that
// is not full stands at the left. An empty album says so in the middle of the grid, also when
// the grid was filled before the picker came into sight.
TEST(AssetPickerController, ALastLineKeepsTheColumnsAndAnEmptyAlbumSaysSoInTheMiddle) {
    // The counts 14 and 13 leave a last line of two and one, 5 leaves one past a full line, 1 is a
    // single item and 0 is empty.
    for (const int photos : {14, 13, 5, 1, 0}) {
        SCOPED_TRACE(photos);
        zt::test::Driver d;
        QTemporaryDir dir;
        for (int i = 0; i < photos; ++i) {
            QImage image(40, 30, QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            ASSERT_TRUE(image.save(QString("%1/p%2.png").arg(dir.path()).arg(i)));
        }
        auto* picker = new platform::AssetPickerController();
        picker->setFolder(dir.path());
        d.show(picker);
        ASSERT_TRUE(d.waitFor([&] { return picker->isListed(); }));
        d.settle();
        platform::CollectionView* grid = picker->gridView();
        ASSERT_EQ(grid->numberOfItems(0), photos);
        for (int i = 0; i < photos; ++i) {
            const QRectF frame = grid->frameForItem({0, i});
            // Item i shares its left edge with item i % 4 on the first line and its top with item
            // i - i % 4, the first item of its line. Item 13, for example, lines up with item 1's
            // column and item 12's line.
            EXPECT_EQ(frame.left(), grid->frameForItem({0, i % 4}).left()) << i;
            EXPECT_EQ(frame.top(), grid->frameForItem({0, i - i % 4}).top()) << i;
            EXPECT_LE(frame.right(), grid->width()) << i;
        }
        // The gaps at the left and right of a full line may differ by at most 3, so the four
        // columns are centred.
        if (photos >= 4) {
            const qreal left = grid->frameForItem({0, 0}).left();
            const qreal right = grid->width() - grid->frameForItem({0, 3}).right();
            EXPECT_LE(std::abs(left - right), 3) << "the full lines stand in the middle";
        }
        if (photos == 14) d.renderWindow("album-picker-last-line");

        QLabel* empty = nullptr;
        // Looks only for a visible label with the empty-album text. Albums with photos must have
        // none.
        for (auto* label : grid->findChildren<QLabel*>())
            if (label->isVisible() && label->text() == QStringLiteral("没有照片")) empty = label;
        if (photos > 0) {
            EXPECT_EQ(empty, nullptr);
            continue;
        }
        ASSERT_NE(empty, nullptr);
        const QRect shown(empty->mapTo(grid, QPoint(0, 0)), empty->size());
        EXPECT_TRUE(grid->rect().contains(shown)) << "inside the grid, clear of the bar";
        // Centred within 1 point both ways, and at least half the grid wide.
        EXPECT_LE(std::abs(shown.center().x() - grid->width() / 2), 1);
        EXPECT_LE(std::abs(shown.center().y() - grid->height() / 2), 1);
        EXPECT_GE(shown.width(), grid->width() / 2) << "the text on one wide line";
        d.renderWindow("album-picker-empty");
    }
}

// The album lists its photos from their headers and reads a tapped one on a picture thread, the
// main thread free meanwhile (with both picture threads held, neither happens until they are
// let go). A PNG's size comes from its header chunk, its texts never inflated; the student's
// 24-megapixel progressive camera photo is chosen; a photo that cannot be read is not.
TEST(AssetPickerController, TheAlbumListsAndReadsATappedPhotoOnAPictureThread) {
    zt::test::Driver d;
    QTemporaryDir dir;
    // Sets each file's modification time a chosen number of minutes after a fixed base, which
    // fixes the listing order.
    const auto write = [&dir](const QString& name, const QByteArray& bytes, int minute) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.setFileTime(QDateTime::fromSecsSinceEpoch(1700000000 + minute * 60),
                      QFileDevice::FileModificationTime);
    };
    write("texts.png", zt::test::pngWithCompressedTexts(100, 8'000'000), 0);
    write("camera.jpg", zt::test::streamedPhoto({6000, 4000}, true), 1);

    // While picture threads are held, the listing cannot finish: the picker is shown but not yet
    // listed and has no assets.
    auto held = std::make_unique<zt::test::HeldPictureThreads>();
    auto* picker = new platform::AssetPickerController();
    picker->setFolder(dir.path());
    picker->setMaximumNumberOfSelection(9);
    d.show(picker);
    EXPECT_FALSE(picker->isListed());
    EXPECT_TRUE(picker->assets().isEmpty());
    held->release();
    ASSERT_TRUE(d.waitFor([&] { return picker->isListed(); }));
    const QList<platform::Asset> assets = picker->assets();
    ASSERT_EQ(assets.size(), 2);
    EXPECT_TRUE(assets[0].path().endsWith("/camera.jpg")) << "newest first";
    EXPECT_EQ(assets[0].pixelSize(), QSize(6000, 4000));
    // camera.jpg has the later time, so it comes first. Each size is the one checked for it here.
    EXPECT_EQ(assets[1].pixelSize(), QSize(1, 1));

    // Holds the picture threads again, so taps start reads that cannot finish yet.
    held = std::make_unique<zt::test::HeldPictureThreads>();
    // A tap returns false while its photo still has to be read. A second tap on item 0 during the
    // read selects nothing and leaves it reading.
    EXPECT_FALSE(picker->tapAsset(0));
    EXPECT_FALSE(picker->tapAsset(1));
    EXPECT_FALSE(picker->tapAsset(0)) << "a tap on a photo being read waits for it";
    EXPECT_TRUE(picker->isReading(0));
    EXPECT_TRUE(picker->isReading(1));
    EXPECT_EQ(picker->selectedCount(), 0);
    // The cell of the photo being read shows a running activity indicator, which stops once the
    // read ends.
    platform::CollectionViewCell* cell = picker->gridView()->cellForItem({0, 0});
    ASSERT_NE(cell, nullptr);
    auto* wheel = cell->findChild<platform::ActivityIndicatorView*>();
    ASSERT_NE(wheel, nullptr);
    EXPECT_TRUE(wheel->isAnimating()) << "the cell shows it is being read";
    held->release();
    ASSERT_TRUE(d.waitFor([&] { return !picker->isReading(0) && !picker->isReading(1); }));
    // Only the camera photo is selected. The other read fails and is reported through a HUD.
    EXPECT_EQ(picker->selectedAssets(), QList<platform::Asset>{assets[0]});
    EXPECT_FALSE(wheel->isAnimating());
    EXPECT_TRUE(d.waitForHud(QStringLiteral("无法读取这张照片")));
}

TEST(PanGesture, ADragOverTheViewOrWhatItLeavesToItIsRecognisedATapIsNot) {
    zt::test::Driver d;
    auto* vc = new ViewController();
    d.show(vc);
    auto* label = new platform::Label(vc->view());
    label->setText("文字");
    label->setGeometry(0, 100, 375, 100);
    label->show();
    auto* pan = new platform::PanGesture(vc->view());
    QList<platform::PanGesture::State> states;
    QObject::connect(pan, &platform::PanGesture::recognized,
                     [&](platform::PanGesture::State s, QPointF) { states << s; });
    // A tap on the label below the recognizer must produce no states at all.
    d.tap(label);
    EXPECT_TRUE(states.isEmpty());
    // A vertical swipe starting over the label must begin once and end last, with any change
    // states in between.
    d.swipe(QPoint(100, 150), QPoint(100, 300));
    ASSERT_GE(states.size(), 2);
    EXPECT_EQ(states.first(), platform::PanGesture::State::Began);
    EXPECT_EQ(states.last(), platform::PanGesture::State::Ended);
    EXPECT_EQ(states.count(platform::PanGesture::State::Began), 1);
}

TEST(BarButtonItem, AnItemsOwnWidgetShowsInTheBarAndSurvivesRebuilds) {
    zt::test::Driver d;
    auto* vc = new ViewController();
    d.showInNavigation(vc);
    auto* button = new platform::Button();
    button->setTitle("拍");
    int taps = 0;
    QObject::connect(button, &platform::Button::clicked, [&] { ++taps; });
    QPointer<platform::Button> alive(button);
    // The bar item wraps the button itself, so the button shown in the bar is the one the test
    // taps.
    vc->navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(button));
    d.settle();
    ASSERT_TRUE(button->isVisible());
    d.tap(button);
    EXPECT_EQ(taps, 1);
    // A title change rebuilds the bar. The same widget must survive and stay visible.
    vc->navigationItem()->setTitle("换标题");  // the bar rebuilds its items
    d.settle();
    ASSERT_FALSE(alive.isNull());
    EXPECT_TRUE(button->isVisible());
    // Removing the item deletes its widget, which the QPointer shows as null.
    vc->navigationItem()->setRightBarButtonItem(nullptr);
    d.settle();
    EXPECT_TRUE(alive.isNull()) << "the replaced item took its widget along";
}

}  // namespace

TEST_F(PhotoAlbum, ADiskThatFillsUpLeavesNoCutFileAndReportsTheFailure) {
    // Files of this process may grow to 1 KB: a write past it fails as on a full disk.
    struct FileSizeLimit {
        // Keeps the previous limit and the previous SIGXFSZ disposition, so the destructor can put
        // both back.
        rlimit before{};
        void (*handler)(int) = nullptr;
        FileSizeLimit() {
            getrlimit(RLIMIT_FSIZE, &before);
            // By default SIGXFSZ ends a process that writes past RLIMIT_FSIZE. Ignored, the write
            // fails instead, so the album code sees an error.
            handler = signal(SIGXFSZ, SIG_IGN);
            rlimit small = before;
            // Only the soft limit drops to 1 KB. The hard limit stays as it was, so the old value
            // can be restored.
            small.rlim_cur = 1024;
            setrlimit(RLIMIT_FSIZE, &small);
        }
        ~FileSizeLimit() {
            setrlimit(RLIMIT_FSIZE, &before);
            signal(SIGXFSZ, handler);
        }
    };
    const QByteArray photo = zt::test::jpegStoredOnItsSide(200, 200);
    // More than twice the limit, so writing these bytes must cross it.
    ASSERT_GT(photo.size(), 2048);
    // Creates the folder before the limit is set, so only the file writes can fail.
    QDir().mkpath(dir);
    {
        // The limit lasts for this block only and is lifted before the results are checked.
        FileSizeLimit limit;
        ASSERT_TRUE(saved([&](const QObject* owner, Done done) {
            platform::photoAlbum::writeDataToSavedPhotosAlbum(photo, owner, std::move(done));
        }));
        ASSERT_TRUE(saved([&](const QObject* owner, Done done) {
            platform::photoAlbum::writeImageToSavedPhotosAlbum(
                platform::Image(QImage::fromData(photo), 1.0), owner, std::move(done));
        }));
    }
    ASSERT_EQ(results.size(), 2);
    EXPECT_TRUE(results[0].has_value()) << "the original bytes";
    EXPECT_TRUE(results[1].has_value()) << "the picture";
    // Joining the names gives an empty string only when no file, whole or cut off, is left in the
    // folder.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files).join(' ').toStdString(), "")
        << "no cut-off file is left";
}
