// Mapping a feed page of 100 topics from its JSON bytes to the models, beside the bare cost of
// parsing the same bytes with QJsonDocument. Prints the ratio of the two after the runs.

#include <benchmark/benchmark.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <map>
#include <string>

#include "core/model/ZTTopicList.h"

namespace {

QByteArray topicPage(int topics) {
    QJsonArray items;
    for (int i = 0; i < topics; ++i) {
        QJsonArray photos;
        for (int p = 0; p < i % 10; ++p)
            photos.append(
                QStringLiteral("http://127.0.0.1:8000/files/image?id=%1").arg(i * 10 + p));
        items.append(QJsonObject{
            {"ID", QString::number(1000 + i)},
            {"Content", QStringLiteral("图书馆四楼的窗边是最好的自习位置，第%1条话题。").arg(i)},
            {"Time", "2015-10-01 12:00"},
            {"LikeNumber", i % 17},
            {"CommentNumber", i % 5},
            {"IsLike", i % 2 == 0},
            {"IsComment", i % 3 == 0},
            {"ImagePath", photos},
            {"TopicAccountItem",
             QJsonObject{{"ID", QString::number(10000 + i % 7)},
                         {"AvatarUrl", "http://127.0.0.1:8000/files/image?id=1"},
                         {"Nickname", "小明"},
                         {"Gender", 1 + i % 2},
                         {"SchoolName", "示例大学"},
                         {"DepartmentName", "计算机学院"},
                         {"ProfessionName", "软件工程"},
                         {"Grade", "2015"}}},
        });
    }
    return QJsonDocument(QJsonObject{{"Status", 0},
                                     {"Msg", ""},
                                     {"PageIndex", 1},
                                     {"NewInfoNumber", 3},
                                     {"TopicItems", items}})
        .toJson(QJsonDocument::Compact);
}

const QByteArray& page() {
    static const QByteArray bytes = topicPage(100);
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
BENCHMARK(BM_QJsonDocumentParse);

void BM_TopicPageToModels(benchmark::State& state) {
    const QByteArray& bytes = page();
    for (auto _ : state) {
        auto list = platform::fromJson<ZTTopicList>(bytes);
        if (!list || list->topicItems->size() != 100) state.SkipWithError("page did not map");
        benchmark::DoNotOptimize(list);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_TopicPageToModels);

// Keeps the time per iteration of every run so the ratio can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.iterations == 0) continue;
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
            "100-topic page (%d bytes): mapping to models costs %.2f x QJsonDocument parsing\n",
            int(page().size()), mapped->second / bare->second);
    }
    benchmark::Shutdown();
    return 0;
}
