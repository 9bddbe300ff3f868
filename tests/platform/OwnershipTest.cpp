// Who owns a screen from the line that makes it, and callbacks that die with their owner.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "platform/foundation/Clock.h"
#include "platform/image/ImageCache.h"
#include "platform/net/DataTask.h"
#include "platform/net/HTTPSessionManager.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/WebImage.h"
#include "platform/ui/layout/Column.h"
#include "platform/ui/layout/FollowGeometry.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/screens/AlertController.h"
#include "platform/ui/screens/NavigationController.h"
#include "tests/support/Driver.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/Pictures.h"
#include "tests/support/TestEnv.h"

using namespace platform;

namespace {

// A screen that counts the live ones.
class Counted : public ViewController {
public:
    static inline int live = 0;
    Counted() { ++live; }
    ~Counted() override { --live; }
};

void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

TEST(Ownership, APushOrPresentThatCannotBeDoneLeavesNoScreenBehind) {
    zt::test::Driver d;
    auto* host = new Counted();
    d.show(host);
    ASSERT_EQ(Counted::live, 1);

    host->push(new Counted(), false);  // no navigation controller
    auto* presented = new Counted();
    host->presentViewController(presented, false);
    host->presentViewController(new Counted(), false);  // already presenting one
    flushDeletes();
    EXPECT_EQ(Counted::live, 2);

    // Inside a stack the push is kept and the stack owns the screen.
    host->dismissViewController(false);
    flushDeletes();
    auto* nav = d.showInNavigation(new Counted());
    nav->topViewController()->push(new Counted(), false);
    EXPECT_EQ(nav->viewControllers().size(), 2);
    d.window()->setRootViewController(nullptr);
    flushDeletes();
    EXPECT_EQ(Counted::live, 0);
}

TEST(Ownership, ADestroyedDataSourceIsNeverAskedAgain) {
    struct Rows : TableViewDataSource {
        int asked = 0;
        int numberOfRows(TableView*, int) override { return ++asked, 3; }
        TableViewCell* cellForRow(TableView* t, const IndexPath& ip) override {
            return t->dequeueReusableCell("c", ip);
        }
    };
    TableView table;
    table.resize(320, 400);
    table.registerCellClass<TableViewCell>("c");
    auto rows = std::make_unique<Rows>();
    table.setDataSource(rows.get());
    table.reloadData();
    EXPECT_GT(rows->asked, 0);
    rows.reset();
    EXPECT_EQ(table.dataSource(), nullptr);
    table.reloadData();  // would call into freed memory if the table kept a plain pointer
    EXPECT_EQ(table.numberOfSections(), 0);
}

// Each kind of delayed callback, made by a screen that closes before it is due: none runs.
TEST(Ownership, CallbacksOfAClosedScreenNeverRun) {
    zt::test::LoopbackServer server;
    server.server().Get("/slow.png", [&](const httplib::Request&, httplib::Response& res) {
        server.hold(300);
        res.set_content(zt::test::solidPng(4, 4, Qt::red).toStdString(), "image/png");
    });
    server.start();
    zt::test::Driver d;
    auto* host = new ViewController();
    d.show(host);

    QStringList ran;
    QPointer<ViewController> screen = new ViewController();
    auto* alert = new AlertController("t", "m");
    alert->addAction("确定", AlertAction::Style::Default, screen, [&] { ran << "alert"; });
    host->presentViewController(alert, false);
    after(1000, screen, [&] { ran << "after"; });
    (new Timer(screen, [&] { ran << "timer"; }))->start(1000);
    ImageView view;  // outlives the screen: only the owner ends the completion
    setImageWithURL(&view, QUrl(server.url("/slow.png")), Image(), screen,
                    [&](bool) { ran << "image"; });
    HTTPSessionManager().GET(
        server.url("/slow.png"), {}, screen,
        [&](const std::shared_ptr<DataTask>&, const QByteArray&) { ran << "request"; },
        [&](const std::shared_ptr<DataTask>&, const Error&) { ran << "request failed"; });

    delete screen.data();
    ASSERT_TRUE(d.tapAlertAction("确定"));
    d.advance(3000);
    // Both held requests answered and handed on, however long the server took.
    EXPECT_TRUE(d.waitFor(
        [&] {
            return server.requestCount() == 2 && DataTask::unfinishedCount() == 0 &&
                   ImageCache::shared().loadingCount() == 0;
        },
        20000));
    d.settle();
    EXPECT_EQ(ran, QStringList());
    EXPECT_EQ(view.image().size(), QSizeF(4, 4));  // the picture itself still arrives
}

TEST(Ownership, GeometryFollowsUntilTheOwnerGoes) {
    QWidget row;
    auto* field = new QWidget(&row);
    auto owner = std::make_unique<QObject>();
    row.show();
    followGeometry({&row}, owner.get(), [&] { field->setGeometry(row.rect()); });
    row.resize(200, 44);
    EXPECT_EQ(field->geometry(), QRect(0, 0, 200, 44));
    owner.reset();
    row.resize(300, 50);
    EXPECT_EQ(field->geometry(), QRect(0, 0, 200, 44));
}

TEST(Ownership, AColumnPlacesRowsAtTheMetricsAndGaps) {
    QWidget form;
    auto* field = new QLabel(&form);
    auto* centred = new QLabel(QStringLiteral("标题"), &form);
    auto* left = new QLabel(QStringLiteral("左"), &form);
    auto* right = new QLabel(QStringLiteral("右"), &form);
    Column(&form, {15, 40}).gap(10).row(field).gap(5).centred(centred).ends(left, right).end();
    form.resize(300, 400);
    form.layout()->activate();
    EXPECT_EQ(field->geometry(), QRect(15, 10, 270, 40));
    EXPECT_NEAR(centred->x() + centred->width() / 2.0, 150, 1);
    EXPECT_EQ(centred->y(), 55);
    EXPECT_EQ(left->x(), 15);
    EXPECT_EQ(right->geometry().right(), 300 - 15 - 1);
}

// Bands and panels run edge to edge, a wrapping text takes its own height between the sides, a
// stretch keeps what follows at the bottom, and fill hands the rest of the height to one widget.
TEST(Ownership, AColumnStacksBandsTextsAndTheRestOfTheHeight) {
    QWidget form;
    auto* band = new QWidget(&form);
    auto* text = new QLabel(QStringLiteral("一行\n两行"), &form);
    auto* button = new QWidget(&form);
    Column(&form, {15, 40}).block(band, 30).wide(text).stretch().row(button).gap(10);
    form.resize(300, 400);
    form.layout()->activate();
    EXPECT_EQ(band->geometry(), QRect(0, 0, 300, 30));
    EXPECT_EQ(text->geometry(), QRect(15, 30, 270, text->sizeHint().height()));
    EXPECT_EQ(button->geometry(), QRect(15, 400 - 10 - 40, 270, 40));

    QWidget page;
    auto* top = new QWidget(&page);
    top->setFixedHeight(50);
    auto* rest = new QWidget(&page);
    Column(&page).block(top).fill(rest);
    page.resize(200, 300);
    page.layout()->activate();
    EXPECT_EQ(top->geometry(), QRect(0, 0, 200, 50));
    EXPECT_EQ(rest->geometry(), QRect(0, 50, 200, 250));
}

TEST(Ownership, AColumnSetsAFieldBesideItsButton) {
    QWidget form;
    auto* field = new QWidget(&form);
    field->setFixedHeight(36);
    auto* button = new QWidget(&form);
    button->setFixedSize(80, 36);
    Column(&form, {10, 44}).gap(10).beside(field, button, 10).end();
    form.resize(300, 400);
    form.layout()->activate();
    EXPECT_EQ(button->geometry(), QRect(300 - 10 - 80, 10, 80, 36));
    EXPECT_EQ(field->geometry(), QRect(10, 10, 300 - 10 - 80 - 10 - 10, 36));
}
