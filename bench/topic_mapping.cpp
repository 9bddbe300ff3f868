// Mapping a feed page of 100 topics, and a topic's detail with 10,000 comments, from their JSON
// bytes to the models, beside the bare cost of parsing the same bytes with QJsonDocument. Each
// runs 10 repetitions; the ratios of their medians are printed last, with the machine's load
// beside them (one repetition alone swings with the load).

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include <QJsonDocument>
#include <cstdio>
#include <map>
#include <string>
#include <thread>

#include "bench/FeedPage.h"
#include "bench/Load.h"
#include "bench/Measure.h"
#include "bench/TopicDetail.h"
#include "core/model/ZTTopicDetailResponse.h"
#include "core/model/ZTTopicList.h"

namespace {

const QByteArray& page() {
    static const QByteArray bytes = zt::bench::feedPage(100);
    return bytes;
}

void BM_QJsonDocumentParse(benchmark::State& state) {
    const QByteArray& bytes = page();
    for (auto _ : state) {
        QJsonDocument doc = QJsonDocument::fromJson(bytes);
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_QJsonDocumentParse)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_TopicPageToModels(benchmark::State& state) {
    const QByteArray& bytes = page();
    for (auto _ : state) {
        auto list = platform::fromJson<ZTTopicList>(bytes);
        if (!list || list->topicItems->size() != 100) state.SkipWithError("page did not map");
        benchmark::DoNotOptimize(list);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_TopicPageToModels)->Repetitions(10)->ReportAggregatesOnly(true);

const QByteArray& detail() {
    static const QByteArray bytes = zt::bench::topicDetail(10000);
    return bytes;
}

void BM_DetailQJsonDocumentParse(benchmark::State& state) {
    const QByteArray& bytes = detail();
    for (auto _ : state) {
        QJsonDocument doc = QJsonDocument::fromJson(bytes);
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_DetailQJsonDocumentParse)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

void BM_DetailToModels(benchmark::State& state) {
    const QByteArray& bytes = detail();
    for (auto _ : state) {
        auto topic = platform::fromJson<ZTTopicDetailResponse>(bytes);
        if (!topic || topic->commentAccountItems.size() != 10000)
            state.SkipWithError("detail did not map");
        benchmark::DoNotOptimize(topic);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_DetailToModels)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// The same as the application reads it: on a thread of its own, after the heap was handed back
// (a detail gives it back when it goes), so every page the models take is touched for the first
// time. The time is the reading thread's CPU (page faults included); "faults" counts them.
void BM_DetailToModelsOnFreshMemory(benchmark::State& state) {
    const QByteArray& bytes = detail();
    for (auto _ : state) {
        malloc_trim(0);  // what platform::memory::giveBackFreed does, here at once
        double cpuSeconds = 0;
        long faults = 0;
        std::thread reading([&] {
            auto topic = platform::fromJson<ZTTopicDetailResponse>(bytes);
            cpuSeconds = zt::bench::threadCpuMs() / 1000.0;
            rusage usage{};
            getrusage(RUSAGE_THREAD, &usage);
            faults = usage.ru_minflt;
            if (!topic || topic->commentAccountItems.size() != 10000)
                state.SkipWithError("detail did not map");
        });
        reading.join();
        state.SetIterationTime(cpuSeconds);
        state.counters["faults"] = double(faults);
    }
}
BENCHMARK(BM_DetailToModelsOnFreshMemory)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Keeps the median time per iteration over each benchmark's repetitions for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median" &&
                !r.error_occurred)
                perIteration[r.run_name.function_name] = r.GetAdjustedRealTime();
        }
    }
    std::map<std::string, double> perIteration;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto bare = reporter.perIteration.find("BM_QJsonDocumentParse");
    const auto mapped = reporter.perIteration.find("BM_TopicPageToModels");
    if (bare != reporter.perIteration.end() && mapped != reporter.perIteration.end() &&
        bare->second > 0) {
        std::printf(
            "100-topic page (%d bytes): mapping to models costs %.2f x QJsonDocument parsing "
            "(medians of 10 repetitions; load %s)\n",
            int(page().size()), mapped->second / bare->second,
            qPrintable(zt::bench::loadAverage()));
    }
    const auto detailBare = reporter.perIteration.find("BM_DetailQJsonDocumentParse");
    const auto detailMapped = reporter.perIteration.find("BM_DetailToModels");
    if (detailBare != reporter.perIteration.end() && detailMapped != reporter.perIteration.end() &&
        detailBare->second > 0) {
        std::printf(
            "10,000-comment detail (%d bytes): mapping to models costs %.2f x QJsonDocument "
            "parsing (medians of 10 repetitions; load %s)\n",
            int(detail().size()), detailMapped->second / detailBare->second,
            qPrintable(zt::bench::loadAverage()));
    }
    benchmark::Shutdown();
    return 0;
}
