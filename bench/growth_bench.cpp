// How the Square's cost grows with the work, against the stand-in on loopback:
// - a topic's detail opened with 13, 1,000 and 10,000 comments of 50 characters (from the push
//   to its first comment row shown): the time, the main thread's longest pause (how late a 1 ms
//   timer came back), the memory it took, and what is left once the screen has gone;
// - a page of 100 topics appended to the feed with 100, 1,000 and 3,000 rows loaded: the main
//   thread's CPU time from the footer's load to the rows shown (the list scrolled to its end,
//   as a student pages in), median of five page-ins;
// - the reply cache with 10,000 feed pages of 4.8 KB stored six days ago by an older build: the
//   file before and after the trim, and the trim's time.
// Each topic size and the feed run in a process of their own. The growth is printed last, each
// figure as a ratio to the smallest size's, with the machine's load beside it.
#include <sqlite3.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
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

// Runs the event loop until `done` answers true; answers the main thread's longest pause (ms).
double runUntil(const std::function<bool()>& done, int timeoutMs = 600'000) {
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    double longest = 0;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(1);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, double(now - last) / 1e6);
        last = now;
        if (done() || clock.elapsed() > timeoutMs) loop.quit();
    });
    probe.start();
    loop.exec();
    return longest;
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

// A "GetTopic" reply with `count` comments of 50 characters, every third a reply.
QString topicWithComments(int count) {
    QJsonArray comments;
    const QString text = QStringLiteral(
        "今天的讲座太精彩了，老师讲到的例子我都记下来了，下次还想再去听一次，有没有同学一起");
    for (int i = 0; i < count; ++i) {
        const bool reply = i % 3 == 0;
        comments.append(QJsonObject{{"AvatarUrl", ""},
                                    {"SourceAccountName", QStringLiteral("同学%1").arg(i % 50)},
                                    {"SourceAccountID", QString::number(20000 + i % 50)},
                                    {"TargetAccountName", reply ? "阿杰" : "小雨"},
                                    {"TargetAccountID", reply ? "10003" : "10002"},
                                    {"Content", text.left(50)},
                                    {"CommentTime", "12月1日 上午9:5"}});
    }
    const QJsonObject detail{
        {"Status", 0},
        {"Msg", ""},
        {"Topic", QJsonObject{{"TopicID", "25"},
                              {"Content", "周末的讲座大家觉得怎么样？"},
                              {"Time", "2026-12-14 13:55"},
                              {"IsLike", false},
                              {"IsComment", false},
                              {"ImagePath", QJsonArray()}}},
        {"TopicAccount", QJsonObject{{"AccountID", "10002"},
                                     {"Nickname", "小雨"},
                                     {"AvatarUrl", ""},
                                     {"Gender", 2},
                                     {"SchoolName", "示例大学"},
                                     {"DepartmentName", "外国语学院"},
                                     {"ProfessionName", "英语"},
                                     {"Grade", "2014"}}},
        {"LikeAccountItems", QJsonArray{QJsonObject{{"ID", "10003"}, {"AvatarUrl", ""}}}},
        {"CommentAccountItems", comments},
    };
    return QString::fromUtf8(QJsonDocument(detail).toJson(QJsonDocument::Compact));
}

struct DetailFigures {
    double openMs = 0;
    double longestPauseMs = 0;
    double openMb = 0;   // memory taken while it is open
    double afterMb = 0;  // left once it has gone
};

// Opens the detail on top of a screen and goes back; `count` comments.
DetailFigures openAndLeave(Session& s, platform::NavigationController* nav, int count) {
    s.standin.script("GetTopic", 200, topicWithComments(count));
    DetailFigures f;
    const double before = zt::bench::residentMb();
    QElapsedTimer clock;
    clock.start();
    QPointer<ZTSquareDetailController> detail = new ZTSquareDetailController("25");
    nav->pushViewController(detail, false);
    f.longestPauseMs = runUntil([&] {
        return detail && detail->commentTableView() &&
               detail->commentTableView()->cellForRow({0, 0}) &&
               detail->commentTableView()->cellForRow({0, 0})->isVisible();
    });
    f.openMs = double(clock.nsecsElapsed()) / 1e6;
    s.driver->settle();
    f.openMb = zt::bench::residentMb() - before;
    nav->popViewController(false);
    runUntil([&] { return detail.isNull(); });
    s.driver->settle();
    // The heap is handed back on a background thread once the screen has gone.
    QElapsedTimer settle;
    settle.start();
    runUntil([&] { return settle.elapsed() > 500; });
    f.afterMb = zt::bench::residentMb() - before;
    return f;
}

void detailScenario(int count) {
    Session s;
    auto* nav = s.driver->showInNavigation(new platform::ViewController());
    s.driver->settle();
    openAndLeave(s, nav, 13);  // fonts, first widgets: what every opening has after the first
    const DetailFigures f = openAndLeave(s, nav, count);
    std::printf("figures %f %f %f %f\n", f.openMs, f.longestPauseMs, f.openMb, f.afterMb);
}

// The feed with pages of 100 topics: the median CPU time of five page-ins once `loaded` rows
// are in, for each size in turn.
void feedScenario() {
    Session s;
    const auto page = [](qint64 index) {
        QJsonObject reply = QJsonDocument::fromJson(zt::bench::feedPage(kPageTopics)).object();
        reply["PageIndex"] = index;
        return QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact));
    };
    s.standin.script("GetTopicList", 200, page(1));
    auto* feed = new ZTSqaureController();
    s.driver->showInNavigation(feed);
    platform::TableView* table = feed->tableView();
    runUntil([&] { return table->numberOfRows(0) == kPageTopics; });
    s.driver->settle();
    qint64 next = 2;
    for (int loaded : kLoadedRows) {
        std::vector<double> cpu;
        while (table->numberOfRows(0) < loaded + kPageInsMeasured * kPageTopics) {
            const int rows = table->numberOfRows(0);
            table->setContentOffset({0, table->maxOffsetY()});
            s.standin.script("GetTopicList", 200, page(next++));
            const double start = zt::bench::threadCpuMs();
            feed->loadMoreData();
            runUntil([&] { return table->numberOfRows(0) > rows; });
            const double spent = zt::bench::threadCpuMs() - start;
            if (rows >= loaded) cpu.push_back(spent);
        }
        std::sort(cpu.begin(), cpu.end());
        std::printf("figures %d %f\n", loaded, cpu.empty() ? 0.0 : cpu[cpu.size() / 2]);
    }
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
    child.waitForFinished(-1);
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
        else if (name == "cache")
            cacheScenario();
        return 0;
    }

    const QString loadBefore = zt::bench::loadAverage();
    QList<QStringList> detail;
    for (int count : kCommentCounts) {
        const auto rows = runScenario({"detail", QString::number(count)});
        detail << (rows.isEmpty() ? QStringList{"0", "0", "0", "0"} : rows.first());
    }
    const QList<QStringList> feed = runScenario({"feed"});
    const QList<QStringList> cache = runScenario({"cache"});

    std::printf("\ngrowth (load before %s, after %s)\n", qPrintable(loadBefore),
                qPrintable(zt::bench::loadAverage()));
    std::printf("topic detail, opened and left (50-character comments):\n");
    const double openBase = detail.first().value(0).toDouble();
    for (int i = 0; i < detail.size(); ++i) {
        const QStringList& f = detail[i];
        std::printf(
            "  %6d comments  open %8.1f ms (%5.2fx)  longest pause %7.1f ms  memory open %+6.1f MB"
            "  after leaving %+6.1f MB\n",
            kCommentCounts[i], f.value(0).toDouble(), ratio(f.value(0).toDouble(), openBase),
            f.value(1).toDouble(), f.value(2).toDouble(), f.value(3).toDouble());
    }
    std::printf("feed page-in of %d topics (main-thread CPU, median of %d):\n", kPageTopics,
                kPageInsMeasured);
    const double pageBase = feed.isEmpty() ? 0 : feed.first().value(1).toDouble();
    for (const QStringList& f : feed)
        std::printf("  %6d rows loaded  %7.2f ms (%5.2fx)\n", f.value(0).toInt(),
                    f.value(1).toDouble(), ratio(f.value(1).toDouble(), pageBase));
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
        "goals: 10,000 comments open within 5x of 13 (%.2fx), +30 MB open (%+.1f), "
        "+10 MB after leaving (%+.1f), no pause over 250 ms (%.1f); page-in flat (%.2fx at "
        "%d rows); cache file at most 5 MB after the trim\n",
        ratio(detail.last().value(0).toDouble(), openBase), detail.last().value(2).toDouble(),
        detail.last().value(3).toDouble(), detail.last().value(1).toDouble(),
        feed.isEmpty() ? 0 : ratio(feed.last().value(1).toDouble(), pageBase), kLoadedRows.last());
    return 0;
}
