// The reply cache's cost for one feed page of 100 topics, as the feed uses it: the reply mapped
// into its model is stored through ZTSQLitManager (model to JSON, its queue, transaction and
// table look-up), and read back and mapped into the model again. Beside it, bare sqlite3 does the
// same insert (in the same kind of transaction) and select of the same bytes on a file of the
// same schema, with the journal mode and synchronous level the cache's own connection reports,
// and the same mapping on both ends, so the ratio is what the cache adds. The "bytes" pairs leave
// the mapping out.
//
// The pairs above run on the disk, sync included: what the phone waits for. A write there is
// mostly the disk's time and swings with it, so the bytes-only write pair runs again in a second
// process of this program with both files on tmpfs (/dev/shm): its ratio compares the code of the
// two write paths. Wall time, median of 10 repetitions; the ratios come last, with the machine's
// load (read is what screens wait for).

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>

#include "bench/FeedPage.h"
#include "bench/Load.h"
#include "core/cache/ZTSQLitManager.h"
#include "core/model/ZTTopicList.h"
#include "tests/support/TestEnv.h"

namespace {

const QByteArray& reply() {
    static const QByteArray bytes = zt::bench::feedPage(100);
    return bytes;
}

// The reply as the feed holds it.
const ZTTopicList& model() {
    static const std::shared_ptr<ZTTopicList> list = [] {
        auto mapped = platform::fromJson<ZTTopicList>(reply());
        if (!mapped) {
            std::fprintf(stderr, "the sample page does not map into the feed's model\n");
            std::exit(1);
        }
        return mapped;
    }();
    return *list;
}

// The bytes the cache stores for that model.
QByteArray modelBytes(const ZTTopicList& list) {
    return QJsonDocument(QJsonObject::fromVariantMap(list.toMap())).toJson(QJsonDocument::Compact);
}

const QByteArray& page() {
    static const QByteArray bytes = modelBytes(model());
    return bytes;
}

ZTSQLitManager& cache() {
    static ZTSQLitManager& manager = [&]() -> ZTSQLitManager& {
        ZTSQLitManager& m = ZTSQLitManager::sharemanager();
        m.creatTable("kovari.sql");
        return m;
    }();
    return manager;
}

const QString kTable = ZTSQLitManager::kTopicListTable;

void CacheWrite(benchmark::State& state) {
    for (auto _ : state) {
        if (!cache().saveDateWithObject(model(), kTable, 1, "topicList"))
            state.SkipWithError("not stored");
    }
}

void CacheRead(benchmark::State& state) {
    cache().saveDateWithObject(model(), kTable, 1, "topicList");
    for (auto _ : state) {
        auto list = cache().readDateFromDateBaseWithObject<ZTTopicList>(kTable, 1, "topicList");
        if (!list || !list->topicItems || list->topicItems->size() != model().topicItems->size())
            state.SkipWithError("wrong page");
    }
}

void CacheReadBytes(benchmark::State& state) {
    cache().saveJson(page(), kTable, 1, "topicList");
    for (auto _ : state) {
        auto bytes = cache().readJson(kTable, 1, "topicList");
        if (!bytes || bytes->size() != page().size()) state.SkipWithError("wrong page");
    }
}

// How the cache's own connection is set: its journal mode and synchronous level, as SQLite
// reports them, so the bare side runs with the same.
struct Settings {
    QString journalMode;
    QString synchronous;
};

Settings cacheSettings() {
    Settings settings;
    const auto read = [](platform::Database& db, const char* pragma) {
        platform::ResultSet result = db.executeQuery(QString::fromLatin1(pragma));
        return result.ok() && result.next() ? result.value(0).toString() : QString();
    };
    if (platform::DatabaseQueue* queue = cache().queue()) {
        queue->inDatabase([&](platform::Database& db) {
            settings.journalMode = read(db, "PRAGMA journal_mode;");
            settings.synchronous = read(db, "PRAGMA synchronous;");
        });
    }
    return settings;
}

// The bare cost at its best: one connection, each statement prepared once, then bound, stepped
// and reset per iteration; a write in a transaction begun and committed as the cache does.
struct Bare {
    sqlite3* db = nullptr;
    sqlite3_stmt* insertRow = nullptr;
    sqlite3_stmt* selectRow = nullptr;
    explicit Bare(const QString& folder) {
        sqlite3_open((folder + "/bare.db").toUtf8().constData(), &db);
        const Settings settings = cacheSettings();
        const QByteArray pragmas = QStringLiteral("PRAGMA journal_mode=%1; PRAGMA synchronous=%2;")
                                       .arg(settings.journalMode, settings.synchronous)
                                       .toUtf8();
        if (settings.journalMode.isEmpty() || settings.synchronous.isEmpty() ||
            sqlite3_exec(db, pragmas.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "the cache's settings could not be read or copied\n");
            std::exit(1);
        }
        // The cache's own schema script: the same tables and indexes.
        QFile script(QStringLiteral(":/sql/kovari.sql"));
        if (!script.open(QIODevice::ReadOnly) ||
            sqlite3_exec(db, script.readAll().constData(), nullptr, nullptr, nullptr) !=
                SQLITE_OK) {
            std::fprintf(stderr, "the cache's schema could not be made\n");
            std::exit(1);
        }
        sqlite3_prepare_v2(db,
                           "INSERT OR REPLACE INTO \"T_Square_topicList\" (pageIndex,"
                           "\"topicList\",userID) VALUES (?,?,?);",
                           -1, &insertRow, nullptr);
        sqlite3_prepare_v2(db,
                           "SELECT \"topicList\" FROM \"T_Square_topicList\" WHERE pageIndex >= ? "
                           "ORDER BY pageIndex LIMIT 1;",
                           -1, &selectRow, nullptr);
    }
    ~Bare() {
        sqlite3_finalize(insertRow);
        sqlite3_finalize(selectRow);
        sqlite3_close(db);
    }
    // False when any step failed (a benchmark of a failing write would time nothing).
    bool insert(const QByteArray& bytes) {
        bool ok = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_bind_int64(insertRow, 1, 1);
        sqlite3_bind_blob64(insertRow, 2, bytes.constData(), sqlite3_uint64(bytes.size()),
                            SQLITE_TRANSIENT);
        sqlite3_bind_text(insertRow, 3, "0", 1, SQLITE_STATIC);
        ok = sqlite3_step(insertRow) == SQLITE_DONE && ok;
        sqlite3_reset(insertRow);
        return sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
    }
    QByteArray select() {
        sqlite3_bind_int64(selectRow, 1, 1);
        QByteArray out;
        if (sqlite3_step(selectRow) == SQLITE_ROW) {
            out = QByteArray(static_cast<const char*>(sqlite3_column_blob(selectRow, 0)),
                             sqlite3_column_bytes(selectRow, 0));
        }
        sqlite3_reset(selectRow);
        return out;
    }
};

// Next to the cache's file, so both sides write to the same file system.
Bare& bare() {
    static Bare b(QFileInfo(cache().path()).absolutePath());
    return b;
}

void BareWrite(benchmark::State& state) {
    for (auto _ : state) {
        if (!bare().insert(modelBytes(model()))) state.SkipWithError("not stored");
    }
}

void CacheWriteBytes(benchmark::State& state) {
    for (auto _ : state) {
        if (!cache().saveJson(page(), kTable, 1, "topicList")) state.SkipWithError("not stored");
    }
}

void BareWriteBytes(benchmark::State& state) {
    for (auto _ : state) {
        if (!bare().insert(page())) state.SkipWithError("not stored");
    }
}

void BareRead(benchmark::State& state) {
    bare().insert(page());
    for (auto _ : state) {
        auto list = platform::fromJson<ZTTopicList>(bare().select());
        if (!list || !list->topicItems || list->topicItems->size() != model().topicItems->size())
            state.SkipWithError("wrong page");
    }
}

void BareReadBytes(benchmark::State& state) {
    bare().insert(page());
    for (auto _ : state) {
        QByteArray bytes = bare().select();
        if (bytes.size() != page().size()) state.SkipWithError("wrong page");
    }
}

// Shows the runs as usual and keeps each benchmark's median time for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median" &&
                !r.error_occurred)
                times[r.run_name.function_name] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

// The second process: the bytes-only write pair with its files on tmpfs. It is this program
// again, told where to leave its medians.
constexpr char kTmpfsMedians[] = "ZT_CACHE_BENCH_TMPFS_MEDIANS";

void registerRuns(const std::vector<std::pair<const char*, void (*)(benchmark::State&)>>& runs) {
    for (const auto& [name, fn] : runs)
        benchmark::RegisterBenchmark(name, fn)
            ->UseRealTime()
            ->Repetitions(10)
            ->ReportAggregatesOnly(true);
}

// A folder on tmpfs where the system has one, else the temporary folder (said in the output).
std::unique_ptr<QTemporaryDir> tmpfsFolder() {
    if (QFileInfo(QStringLiteral("/dev/shm")).isWritable()) {
        auto dir =
            std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/zt-cache-bench-XXXXXX"));
        if (dir->isValid()) return dir;
    }
    std::printf("no tmpfs at /dev/shm: the bytes-only write pair runs in the temporary folder\n");
    return std::make_unique<QTemporaryDir>();
}

// Runs the bytes-only write pair in the second process, its output shown as it comes, and adds
// its medians to `times`.
void runOnTmpfs(const QStringList& arguments, std::map<std::string, double>& times) {
    QTemporaryDir out;
    const QString medians = out.filePath(QStringLiteral("medians"));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kTmpfsMedians), medians);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    std::cout.flush();
    std::fflush(stdout);
    child.start(QCoreApplication::applicationFilePath(), arguments.mid(1));
    if (!child.waitForFinished(-1) || child.exitCode() != 0) {
        std::printf("the bytes-only write pair did not run\n");
        return;
    }
    QFile file(medians);
    if (!file.open(QIODevice::ReadOnly)) return;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() == 2) times[fields[0].toStdString()] = fields[1].toDouble();
    }
}

}  // namespace

int main(int argc, char** argv) {
    const QString mediansFile = qEnvironmentVariable(kTmpfsMedians);
    const bool onTmpfs = !mediansFile.isEmpty();
    std::unique_ptr<QTemporaryDir> home =
        onTmpfs ? tmpfsFolder() : std::make_unique<QTemporaryDir>();
    zt::test::useHome(home->path());
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("campus");
    const QStringList arguments = QCoreApplication::arguments();
    benchmark::Initialize(&argc, argv);
    if (onTmpfs) {
        registerRuns({{"CacheWriteBytes", CacheWriteBytes}, {"BareWriteBytes", BareWriteBytes}});
    } else {
        registerRuns({{"CacheWrite", CacheWrite},
                      {"CacheRead", CacheRead},
                      {"CacheReadBytes", CacheReadBytes},
                      {"BareWrite", BareWrite},
                      {"BareRead", BareRead},
                      {"BareReadBytes", BareReadBytes}});
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const Settings settings = cacheSettings();
    if (onTmpfs) {
        QFile file(mediansFile);
        if (!file.open(QIODevice::WriteOnly)) return 1;
        for (const auto& [name, time] : reporter.times)
            file.write(QByteArray::fromStdString(name) + ' ' + QByteArray::number(time, 'g', 17) +
                       '\n');
        benchmark::Shutdown();
        return 0;
    }
    runOnTmpfs(arguments, reporter.times);
    std::printf("\ncache settings: journal_mode %s, synchronous %s (bare sqlite3 the same)\n",
                qPrintable(settings.journalMode), qPrintable(settings.synchronous));
    const auto ratio = [&](const char* a, const char* b, const char* where) {
        if (!reporter.times.count(a) || !reporter.times.count(b) || reporter.times[b] <= 0) return;
        std::printf("ratio %-15s / %-14s = %.2f (medians, %zu-byte page of 100 topics, %s)\n", a, b,
                    reporter.times[a] / reporter.times[b], size_t(page().size()), where);
    };
    ratio("CacheReadBytes", "BareReadBytes", "disk");
    ratio("CacheRead", "BareRead", "disk");
    ratio("CacheWrite", "BareWrite", "disk, sync included");
    ratio("CacheWriteBytes", "BareWriteBytes", "tmpfs: code, not the disk");
    std::printf("load %s\n", qPrintable(zt::bench::loadAverage()));
    benchmark::Shutdown();
    return 0;
}
