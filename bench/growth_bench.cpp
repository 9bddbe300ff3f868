// How the Square's cost grows with the work, against the stand-in on loopback:
// - a topic's detail opened with 13, 1,000 and 10,000 comments of 50 characters, stored in the
//   stand-in as students would have written them (from the push to its first comment row shown):
//   the time, the main thread's longest pause (how late a 1 ms timer came back), the memory it
//   took, and what is left once the screen has gone; and beside the time, the same "GetTopic"
//   sent again right after by a plain HTTP client and read to its last byte (the stand-in
//   building the reply and the transfer, nothing of the application), with the ratio of the two:
//   what the application adds on top of the reply's arrival. Each size is opened kOpenings times,
//   each opening followed by its plain request; the medians are printed;
// - a page of 100 topics appended to the feed with 100, 1,000 and 3,000 rows loaded: the main
//   thread's CPU time from the footer's load to the rows shown (the list scrolled to its end,
//   as a student pages in), median of five page-ins;
// - the feed scrolled as a student flicks through it, 150 points a frame of 16 ms, its footer
//   paging in as the end comes into view: the p99 of the main thread's longest pause in each
//   frame, over rows 0 to 300 and over rows 2,000 to 3,000;
// - the reply cache with 10,000 feed pages of 4.8 KB stored six days ago by an older build: the
//   file before and after the trim, and the trim's time.
// Each topic size and each feed run go in a process of their own. Every wait has a ceiling: a run
// that stalls says where and ends. The growth is printed last, each figure as a ratio to the
// smallest size's, with the machine's load beside it.
#include <sqlite3.h>
#include <unistd.h>

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>

#include "bench/FeedPage.h"
#include "bench/Load.h"
#include "bench/Measure.h"
#include "core/Constant.h"
#include "core/cache/ZTSQLitManager.h"
#include "core/cache/ZTSQLiteTool.h"
#include "core/model/ZTAccount.h"
#include "core/model/ZTTopicItem.h"
#include "core/model/ZTVersion.h"
#include "platform/ui/lists/LoadMoreFooter.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/screens/NavigationController.h"
#include "platform/ui/screens/ViewController.h"
#include "square/ZTSqaureController.h"
#include "square/ZTSquareDetailController.h"
#include "tests/support/Driver.h"
#include "tests/support/StandIn.h"
#include "tests/support/TestEnv.h"

namespace {

const QList<int> kCommentCounts{13, 1000, 10000};
const QList<int> kLoadedRows{100, 1000, 3000};
constexpr int kPageTopics = 100;
constexpr int kPageInsMeasured = 5;
constexpr int kCachePages = 10000;
constexpr int kCachePageBytes = 4800;
constexpr const char* kSession = "sid-growth-bench";
// Openings of each topic, each with its plain request after it.
constexpr int kOpenings = 5;
// The flick: points a frame, and the frame.
constexpr double kFlickStep = 150;
constexpr int kFrameMs = 16;
// The scrolled ranges of rows whose frames are compared.
constexpr int kEarlyRows = 300;
constexpr int kLateFirstRow = 2000;
constexpr int kLateLastRow = 3000;
// How long one step may take before the run counts as stalled: a page-in, an opening, a frame's
// progress. Generous for a loaded machine; a stall ends the run instead of waiting on.
constexpr int kStepCeilingMs = 120'000;
constexpr int kScenarioCeilingMs = 15 * 60'000;

// Where a run stalled: said on stderr, and the scenario's process ends without figures.
[[noreturn]] void stalled(const char* where) {
    std::fprintf(stderr, "stalled: %s did not happen within %d s\n", where, kStepCeilingMs / 1000);
    std::fflush(stderr);
    std::_Exit(2);
}

// A timer that ticks every millisecond on the main thread: the gap between two notes is how long
// the main thread did not answer. `longest` is the longest gap since it was last set to 0.
struct PauseProbe {
    QElapsedTimer clock;
    qint64 last = 0;
    double longest = 0;
    QTimer timer;

    explicit PauseProbe(std::function<void()> onTick = {}) {
        clock.start();
        last = clock.nsecsElapsed();
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(1);
        QObject::connect(&timer, &QTimer::timeout, [this, onTick = std::move(onTick)] {
            note();
            if (onTick) onTick();
        });
    }
    void note() {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, double(now - last) / 1e6);
        last = now;
    }
};

// Runs the event loop until `done` answers true; answers the main thread's longest pause (ms).
// Past the ceiling the run stalls, naming `what`.
double runUntil(const char* what, const std::function<bool()>& done,
                int ceilingMs = kStepCeilingMs) {
    QEventLoop loop;
    QElapsedTimer waited;
    waited.start();
    bool timedOut = false;
    PauseProbe probe([&] {
        if (done()) {
            loop.quit();
        } else if (waited.elapsed() > ceilingMs) {
            timedOut = true;
            loop.quit();
        }
    });
    probe.timer.start();
    loop.exec();
    if (timedOut) stalled(what);
    return probe.longest;
}

// Lets the event loop run for `ms` (the heap handed back on a background thread, say).
void runFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    runUntil("a pause", [&] { return clock.elapsed() >= ms; });
}

// The signed-in sample student against a stand-in, as the Square's tests set it up.
struct Session {
    zt::test::StandIn standin;
    std::unique_ptr<zt::test::Driver> driver;
    Session() {
        auto version = std::make_shared<ZTVersion>();
        version->baseAddress = standin.baseUrl() + "/api";
        Constant::setGlobalVersion(version);
        Constant::setSessionID(kSession);
        auto account = std::make_shared<ZTAccount>();
        account->accountID = QStringLiteral("10001");
        account->nickname = QStringLiteral("小明");
        Constant::setGlobalAccount(account);
        standin.signIn(kSession, zt::test::StandIn::kSamplePhone);
        ZTSQLitManager::sharemanager().creatTable(QStringLiteral("kovari.sql"));
        ZTSQLiteTool::shareTool().setNetFlag(true);
        driver = std::make_unique<zt::test::Driver>();
    }
};

// A topic of 小红's, liked by 阿杰, with `count` comments of 50 characters written into the
// stand-in's store as the service keeps what students write: every third 小明's reply to 阿杰,
// the others 阿杰's and 小雨's comments on the topic. Answers the topic's id.
qint64 storeTopicWithComments(const zt::test::StandIn& standin, int count) {
    sqlite3* db = nullptr;
    sqlite3_open((standin.dataDir() + "/standin.db").toUtf8().constData(), &db);
    sqlite3_busy_timeout(db, 10'000);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const QString sql =
        QStringLiteral(
            "BEGIN;"
            "INSERT INTO topics (account_id, content, created_at) VALUES ('10002', "
            "'周末的讲座大家觉得怎么样？', %1);"
            "INSERT INTO likes (topic_id, account_id, created_at) VALUES (last_insert_rowid(), "
            "'10003', %1);"
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < %2) "
            "INSERT INTO comments (topic_id, source_account_id, target_account_id, content, "
            "created_at) SELECT (SELECT MAX(id) FROM topics), "
            "CASE i % 3 WHEN 0 THEN '10001' WHEN 1 THEN '10003' ELSE '10004' END, "
            "CASE i % 3 WHEN 0 THEN '10003' WHEN 1 THEN '10003' ELSE '10004' END, "
            "'今天的讲座太精彩了，老师讲到的例子我都记下来了，下次还想再去听一次，有没有同学一起', "
            "%1 + i FROM n;"
            "COMMIT;")
            .arg(now)
            .arg(count);
    char* message = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::fprintf(stderr, "storing the comments failed: %s\n", message ? message : "?");
        std::_Exit(2);
    }
    sqlite3_stmt* last = nullptr;
    sqlite3_prepare_v2(db, "SELECT MAX(id) FROM topics", -1, &last, nullptr);
    sqlite3_step(last);
    const qint64 id = sqlite3_column_int64(last, 0);
    sqlite3_finalize(last);
    sqlite3_close(db);
    return id;
}

// The time the topic's reply takes to arrive whole by itself (ms): "GetTopic" sent by a plain
// HTTP client and read to its last byte (the stand-in building it and the transfer, without the
// application).
double replyArrival(Session& s, qint64 topicId) {
    QNetworkAccessManager manager;
    QNetworkRequest request(
        QUrl(s.standin.baseUrl() + QStringLiteral("/api/GetTopic?TopicID=%1").arg(topicId)));
    request.setRawHeader("SID", kSession);
    QByteArray body;
    QElapsedTimer clock;
    clock.start();
    QNetworkReply* reply = manager.get(request);
    QObject::connect(reply, &QNetworkReply::readyRead, [&] { body += reply->readAll(); });
    runUntil("the bare reply", [&] { return reply->isFinished(); });
    body += reply->readAll();
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    if (body.isEmpty()) stalled("a reply with a body");
    reply->deleteLater();
    return ms;
}

struct DetailFigures {
    double openMs = 0;
    double longestPauseMs = 0;
    double openMb = 0;   // memory taken while it is open
    double afterMb = 0;  // left once it has gone
    double replyMs = 0;  // the reply by itself
    double ratio = 0;    // the opening against the reply by itself
};

// Opens the detail of `topicId` on top of a screen and goes back.
DetailFigures openAndLeave(Session& s, platform::NavigationController* nav, qint64 topicId) {
    DetailFigures f;
    const double before = zt::bench::residentMb();
    QElapsedTimer clock;
    clock.start();
    QPointer<ZTSquareDetailController> detail =
        new ZTSquareDetailController(QString::number(topicId));
    nav->pushViewController(detail, false);
    f.longestPauseMs = runUntil("the first comment row", [&] {
        return detail && detail->commentTableView() &&
               detail->commentTableView()->cellForRow({0, 0}) &&
               detail->commentTableView()->cellForRow({0, 0})->isVisible();
    });
    f.openMs = double(clock.nsecsElapsed()) / 1e6;
    s.driver->settle();
    f.openMb = zt::bench::residentMb() - before;
    nav->popViewController(false);
    runUntil("the detail's going", [&] { return detail.isNull(); });
    s.driver->settle();
    // The heap is handed back on a background thread once the screen has gone.
    runFor(500);
    f.afterMb = zt::bench::residentMb() - before;
    f.replyMs = replyArrival(s, topicId);
    return f;
}

void detailScenario(int count) {
    Session s;
    const qint64 warmUp = storeTopicWithComments(s.standin, 13);
    const qint64 measured = storeTopicWithComments(s.standin, count);
    auto* nav = s.driver->showInNavigation(new platform::ViewController());
    s.driver->settle();
    openAndLeave(s, nav, warmUp);  // fonts, first widgets: what every opening has after the first
    // The memory of the first opening; the medians of the times.
    DetailFigures f = openAndLeave(s, nav, measured);
    std::vector<double> open{f.openMs}, pause{f.longestPauseMs}, reply{f.replyMs},
        ratios{f.openMs / f.replyMs};
    for (int i = 1; i < kOpenings; ++i) {
        const DetailFigures again = openAndLeave(s, nav, measured);
        open.push_back(again.openMs);
        pause.push_back(again.longestPauseMs);
        reply.push_back(again.replyMs);
        ratios.push_back(again.openMs / again.replyMs);
    }
    std::printf("figures %f %f %f %f %f %f\n", zt::bench::median(open), zt::bench::median(pause),
                f.openMb, f.afterMb, zt::bench::median(reply), zt::bench::median(ratios));
}

// Feed pages of 100 topics, numbered from 1.
QString feedPageReply(qint64 index) {
    QJsonObject reply = QJsonDocument::fromJson(zt::bench::feedPage(kPageTopics)).object();
    reply["PageIndex"] = index;
    return QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact));
}

// The feed on its first page, with the next `pages` pages scripted in order, so that a student's
// page-in never waits on a control call (which would stop the main thread).
ZTSqaureController* showFeed(Session& s, int pages) {
    for (qint64 index = 1; index <= pages + 1; ++index)
        s.standin.script("GetTopicList", 200, feedPageReply(index));
    auto* feed = new ZTSqaureController();
    s.driver->showInNavigation(feed);
    runUntil("the feed's first page",
             [&] { return feed->tableView()->numberOfRows(0) == kPageTopics; });
    s.driver->settle();
    return feed;
}

// One page-in as a student asks for it: the list scrolled to its end, where the footer loads the
// next page (only the footer asks: one request a page, each taking its own scripted reply).
void pageIn(ZTSqaureController* feed) {
    platform::TableView* table = feed->tableView();
    const int rows = table->numberOfRows(0);
    table->setContentOffset({0, table->maxOffsetY()});
    // Rows measured on the way may have moved the end; the footer starts as a drag released
    // there would start it (nothing when the scroll already has).
    feed->loadMoreFooter()->beginRefreshing();
    runUntil("a page-in", [&] { return table->numberOfRows(0) > rows; });
}

// The median CPU time of five page-ins once `loaded` rows are in, for each size in turn.
void feedScenario() {
    Session s;
    const int pages = (kLoadedRows.last() + kPageInsMeasured * kPageTopics) / kPageTopics;
    ZTSqaureController* feed = showFeed(s, pages);
    platform::TableView* table = feed->tableView();
    for (int loaded : kLoadedRows) {
        std::vector<double> cpu;
        while (table->numberOfRows(0) < loaded + kPageInsMeasured * kPageTopics) {
            const int rows = table->numberOfRows(0);
            const double start = zt::bench::threadCpuMs();
            pageIn(feed);
            const double spent = zt::bench::threadCpuMs() - start;
            if (rows >= loaded) cpu.push_back(spent);
        }
        std::printf("figures %d %f\n", loaded, zt::bench::median(cpu));
    }
}

// The first row in sight.
int firstVisibleRow(platform::TableView* table) {
    const auto rows = table->indexPathsForVisibleRows();
    return rows.isEmpty() ? -1 : rows.first().row;
}

// Flicks the feed down a frame at a time until `lastRow` is the first row in sight, the footer
// paging in as the end comes into view; answers the main thread's longest pause of each frame
// that moved the list or showed a page.
std::vector<double> flickUntil(ZTSqaureController* feed, int lastRow) {
    platform::TableView* table = feed->tableView();
    std::vector<double> frames;
    PauseProbe probe;  // its longest: this frame's
    const QElapsedTimer& clock = probe.clock;
    QTimer frame;
    frame.setTimerType(Qt::PreciseTimer);
    frame.setInterval(kFrameMs);
    double offset = table->contentOffset().y();
    int rows = table->numberOfRows(0);
    bool moved = false;
    qint64 progressAt = clock.elapsed();
    QEventLoop loop;
    QObject::connect(&frame, &QTimer::timeout, [&] {
        probe.note();
        // The frame that ends here: counted when the list moved or a page came in.
        const bool paged = table->numberOfRows(0) != rows;
        if (moved || paged) {
            frames.push_back(probe.longest);
            progressAt = clock.elapsed();
        }
        rows = table->numberOfRows(0);
        probe.longest = 0;
        if (firstVisibleRow(table) >= lastRow) {
            loop.quit();
            return;
        }
        if (clock.elapsed() - progressAt > kStepCeilingMs) stalled("a frame of the flick");
        const double target = std::min(offset + kFlickStep, table->maxOffsetY());
        moved = target > table->contentOffset().y();
        if (moved) {
            offset = target;
            table->setContentOffset({0, offset});
        } else if (!feed->loadMoreFooter()->isRefreshing()) {
            // At the end and nothing on its way: the finger's release there asks for the next page.
            feed->loadMoreFooter()->beginRefreshing();
        }
        offset = table->contentOffset().y();
    });
    probe.timer.start();
    frame.start();
    loop.exec();
    return frames;
}

double p99(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(double(values.size()) * 0.99))];
}

// A student flicking through the feed: rows 0 to 300, then (paged in without counting) rows
// 2,000 to 3,000. Prints the p99 of the frames' longest pauses of each range, and their count.
void scrollScenario() {
    Session s;
    ZTSqaureController* feed = showFeed(s, kLateLastRow / kPageTopics + 5);
    platform::TableView* table = feed->tableView();
    const std::vector<double> early = flickUntil(feed, kEarlyRows);
    while (table->numberOfRows(0) < kLateFirstRow + kPageTopics) pageIn(feed);
    table->scrollToRow(platform::IndexPath::forRow(kLateFirstRow));
    s.driver->settle();
    const std::vector<double> late = flickUntil(feed, kLateLastRow);
    std::printf("figures %f %zu %f %zu\n", p99(early), early.size(), p99(late), late.size());
}

qint64 fileSize(const QString& path) {
    return QFileInfo(path).size() + QFileInfo(path + "-wal").size();
}

// 10,000 pages of an older build, six days old, then the trim.
void cacheScenario() {
    const QString path = ZTSQLitManager::sharemanager().path();
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    QFile schema(":/sql/kovari.sql");
    schema.open(QIODevice::ReadOnly);
    sqlite3_exec(db, schema.readAll().constData(), nullptr, nullptr, nullptr);
    const QString sql =
        QStringLiteral(
            "BEGIN; WITH RECURSIVE p(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM p WHERE i < %1) "
            "INSERT INTO T_Square_topicList (pageIndex, topicList, userID, createTime) SELECT i, "
            "randomblob(%2), '0', datetime('now', 'localtime', '-6 days') FROM p; COMMIT;")
            .arg(kCachePages)
            .arg(kCachePageBytes);
    sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    const qint64 before = fileSize(path);
    QElapsedTimer clock;
    clock.start();
    const int deleted = ZTSQLitManager::sharemanager().clearCache();
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    std::printf("figures %lld %lld %d %f\n", before, fileSize(path), deleted, ms);
}

QList<QStringList> runScenario(const QStringList& args) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), QStringList{"--scenario"} + args);
    if (!child.waitForFinished(kScenarioCeilingMs)) {
        std::fprintf(stderr, "%s: still running after %d minutes, stopped\n",
                     qPrintable(args.join(' ')), kScenarioCeilingMs / 60'000);
        child.kill();
        child.waitForFinished(10'000);
    }
    QList<QStringList> out;
    for (const QString& line : QString::fromLatin1(child.readAllStandardOutput()).split('\n'))
        if (line.startsWith(QStringLiteral("figures ")))
            out << line.mid(8).split(' ', Qt::SkipEmptyParts);
    if (out.isEmpty())
        std::fprintf(stderr, "%s: no figures (exit code %d)\n", qPrintable(args.join(' ')),
                     child.exitCode());
    return out;
}

double ratio(double value, double base) {
    return base > 0 ? value / base : 0;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("QT_QPA_PLATFORM", "offscreen").toUtf8());
    QTemporaryDir home;
    zt::test::useHome(home.path());
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--scenario"));
    if (at > 0 && at + 1 < args.size()) {
        const QString name = args[at + 1];
        if (name == "detail" && at + 2 < args.size())
            detailScenario(args[at + 2].toInt());
        else if (name == "feed")
            feedScenario();
        else if (name == "scroll")
            scrollScenario();
        else if (name == "cache")
            cacheScenario();
        return 0;
    }

    const QString loadBefore = zt::bench::loadAverage();
    QList<QStringList> detail;
    for (int count : kCommentCounts) {
        const auto rows = runScenario({"detail", QString::number(count)});
        detail << (rows.isEmpty() ? QStringList{"0", "0", "0", "0", "0", "0"} : rows.first());
    }
    const QList<QStringList> feed = runScenario({"feed"});
    const QList<QStringList> scroll = runScenario({"scroll"});
    const QList<QStringList> cache = runScenario({"cache"});

    std::printf("\ngrowth (load before %s, after %s)\n", qPrintable(loadBefore),
                qPrintable(zt::bench::loadAverage()));
    std::printf(
        "topic detail, opened and left (50-character comments; times: medians of %d openings, "
        "each against the same GetTopic sent right after by a plain HTTP client and read to its "
        "last byte):\n",
        kOpenings);
    const double openBase = detail.first().value(0).toDouble();
    for (int i = 0; i < detail.size(); ++i) {
        const QStringList& f = detail[i];
        std::printf(
            "  %6d comments  open %8.1f ms (%5.2fx)  plain GetTopic %6.1f ms (open / plain "
            "%5.2fx)  longest pause %7.1f ms  memory open %+6.1f MB  after leaving %+6.1f MB\n",
            kCommentCounts[i], f.value(0).toDouble(), ratio(f.value(0).toDouble(), openBase),
            f.value(4).toDouble(), f.value(5).toDouble(), f.value(1).toDouble(),
            f.value(2).toDouble(), f.value(3).toDouble());
    }
    std::printf("feed page-in of %d topics (main-thread CPU, median of %d):\n", kPageTopics,
                kPageInsMeasured);
    const double pageBase = feed.isEmpty() ? 0 : feed.first().value(1).toDouble();
    for (const QStringList& f : feed)
        std::printf("  %6d rows loaded  %7.2f ms (%5.2fx)\n", f.value(0).toInt(),
                    f.value(1).toDouble(), ratio(f.value(1).toDouble(), pageBase));
    const QStringList flick = scroll.isEmpty() ? QStringList() : scroll.first();
    const double earlyP99 = flick.value(0).toDouble();
    const double lateP99 = flick.value(2).toDouble();
    if (!flick.isEmpty())
        std::printf(
            "feed flicked %.0f points a %d ms frame, paging in at the end (p99 of each frame's "
            "longest main-thread pause):\n  rows %d-%d  %6.1f ms (%d frames)\n  rows %d-%d  "
            "%6.1f ms (%d frames, %.2fx)\n",
            kFlickStep, kFrameMs, 0, kEarlyRows, earlyP99, flick.value(1).toInt(), kLateFirstRow,
            kLateLastRow, lateP99, flick.value(3).toInt(), ratio(lateP99, earlyP99));
    if (!cache.isEmpty()) {
        const QStringList& f = cache.first();
        const double before = f.value(0).toDouble() / (1024 * 1024);
        const double after = f.value(1).toDouble() / (1024 * 1024);
        std::printf(
            "reply cache, %d pages of %d bytes six days old: %.1f MB before, %.2f MB "
            "after the trim (%.4fx), %d pages deleted in %.0f ms\n",
            kCachePages, kCachePageBytes, before, after, ratio(after, before), f.value(2).toInt(),
            f.value(3).toDouble());
    }
    std::printf(
        "goals: 10,000 comments open within 3x of a plain GetTopic read to its last byte "
        "(%.2fx); within 5x of 13 (%.2fx), +30 MB open (%+.1f), "
        "+10 MB after leaving (%+.1f), no pause over 250 ms (%.1f); page-in flat (%.2fx at "
        "%d rows); flick pause p99 at rows %d-%d within 2x of rows 0-%d (%.2fx); cache file at "
        "most 5 MB after the trim\n",
        detail.last().value(5).toDouble(), ratio(detail.last().value(0).toDouble(), openBase),
        detail.last().value(2).toDouble(), detail.last().value(3).toDouble(),
        detail.last().value(1).toDouble(),
        feed.isEmpty() ? 0 : ratio(feed.last().value(1).toDouble(), pageBase), kLoadedRows.last(),
        kLateFirstRow, kLateLastRow, kEarlyRows, ratio(lateP99, earlyP99));
    return 0;
}
