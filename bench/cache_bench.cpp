// The reply cache's cost for one feed page of 100 topics, as the feed uses it: the reply mapped
// into its model is stored through ZTSQLitManager (model to JSON, its queue, transaction and
// table look-up), and read back and mapped into the model again. Beside it, bare sqlite3 does the
// same insert and select of the same bytes on a file of the same schema, with the same mapping
// on both ends, so the ratio is what the cache adds. The "bytes" pair leaves the mapping out.
// Wall time, median of 10 repetitions; the ratios come last (read is what screens wait for).

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "bench/FeedPage.h"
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
        bool ok = cache().saveDateWithObject(model(), kTable, 1, "topicList");
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(CacheWrite)->UseRealTime()->Repetitions(10)->ReportAggregatesOnly(true);

void CacheRead(benchmark::State& state) {
    cache().saveDateWithObject(model(), kTable, 1, "topicList");
    for (auto _ : state) {
        auto list = cache().readDateFromDateBaseWithObject<ZTTopicList>(kTable, 1, "topicList");
        if (!list || !list->topicItems || list->topicItems->size() != model().topicItems->size())
            state.SkipWithError("wrong page");
    }
}
BENCHMARK(CacheRead)->UseRealTime()->Repetitions(10)->ReportAggregatesOnly(true);

void CacheReadBytes(benchmark::State& state) {
    cache().saveJson(page(), kTable, 1, "topicList");
    for (auto _ : state) {
        auto bytes = cache().readJson(kTable, 1, "topicList");
        if (!bytes || bytes->size() != page().size()) state.SkipWithError("wrong page");
    }
}
BENCHMARK(CacheReadBytes)->UseRealTime()->Repetitions(10)->ReportAggregatesOnly(true);

// The bare cost at its best: one connection, each statement prepared once, then bound, stepped
// and reset per iteration.
struct Bare {
    sqlite3* db = nullptr;
    sqlite3_stmt* insertRow = nullptr;
    sqlite3_stmt* selectRow = nullptr;
    Bare() {
        static QTemporaryDir dir;
        sqlite3_open((dir.path() + "/bare.db").toUtf8().constData(), &db);
        sqlite3_exec(db,
                     "CREATE TABLE IF NOT EXISTS T_Square_topicList (pageIndex INTEGER PRIMARY KEY "
                     "NOT NULL, topicList BLOB, userID TEXT, createTime TEXT NOT NULL DEFAULT "
                     "(datetime('now', 'localtime')));",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db,
                           "INSERT OR REPLACE INTO T_Square_topicList (pageIndex, topicList, "
                           "userID) VALUES (?, ?, ?)",
                           -1, &insertRow, nullptr);
        sqlite3_prepare_v2(db,
                           "SELECT topicList FROM T_Square_topicList WHERE pageIndex >= ? "
                           "ORDER BY pageIndex LIMIT 1",
                           -1, &selectRow, nullptr);
    }
    ~Bare() {
        sqlite3_finalize(insertRow);
        sqlite3_finalize(selectRow);
        sqlite3_close(db);
    }
    void insert(const QByteArray& bytes) {
        sqlite3_bind_int64(insertRow, 1, 1);
        sqlite3_bind_blob(insertRow, 2, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insertRow, 3, "0", 1, SQLITE_STATIC);
        sqlite3_step(insertRow);
        sqlite3_reset(insertRow);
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

Bare& bare() {
    static Bare b;
    return b;
}

void BareWrite(benchmark::State& state) {
    for (auto _ : state) bare().insert(modelBytes(model()));
}
BENCHMARK(BareWrite)->UseRealTime()->Repetitions(10)->ReportAggregatesOnly(true);

void BareRead(benchmark::State& state) {
    bare().insert(page());
    for (auto _ : state) {
        auto list = platform::fromJson<ZTTopicList>(bare().select());
        if (!list || !list->topicItems || list->topicItems->size() != model().topicItems->size())
            state.SkipWithError("wrong page");
    }
}
BENCHMARK(BareRead)->UseRealTime()->Repetitions(10)->ReportAggregatesOnly(true);

void BareReadBytes(benchmark::State& state) {
    bare().insert(page());
    for (auto _ : state) {
        QByteArray bytes = bare().select();
        if (bytes.size() != page().size()) state.SkipWithError("wrong page");
    }
}
BENCHMARK(BareReadBytes)->UseRealTime()->Repetitions(10)->ReportAggregatesOnly(true);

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

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    zt::test::useHome(home.path());
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("campus");
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ratio = [&](const char* a, const char* b) {
        if (!reporter.times.count(a) || !reporter.times.count(b) || reporter.times[b] <= 0) return;
        std::printf("ratio %-14s / %-13s = %.2f (medians, %zu-byte page of 100 topics)\n", a, b,
                    reporter.times[a] / reporter.times[b], size_t(page().size()));
    };
    ratio("CacheReadBytes", "BareReadBytes");
    ratio("CacheWrite", "BareWrite");
    ratio("CacheRead", "BareRead");
    benchmark::Shutdown();
    return 0;
}
