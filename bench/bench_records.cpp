// Records built per second against QJsonDocument's own parse time of the same bytes:
// a 30-item video list and the sample service's channel reply with every group (the largest
// live reply).
#include "LiveModels.h"
#include "MovieModel.h"
#include "RequestQuery.h"
#include "SampleService.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <cstdio>
#include <memory>

#include <benchmark/benchmark.h>

namespace {

// One list item with every field filled. For i = 7: id 10007, score 7.5 + 2/10 = 7.7, playCount
// "8638". updateTime uses the later date only when i % 3 is 0 (i = 0, 3, 6 …), and each item has
// two details.
QJsonObject video(int i)
{
    const QString n = QString::number(i);
    return QJsonObject{
        {"classId", "M"},
        {"id", 10000 + i},
        {"title", "示例影片" + n},
        {"alias", "别名" + n},
        {"imageLink", "http://img.example/v/" + n + ".jpg"},
        {"desc", QString("一段较长的剧情介绍，").repeated(8)},
        {"bpic", "http://img.example/b/" + n + ".jpg"},
        {"lpic", "http://img.example/l/" + n + ".jpg"},
        {"year", "2014"},
        {"score", 7.5 + (i % 5) / 10.0},
        {"videoId", "vid" + n},
        {"videoType", "film"},
        {"updateTime", i % 3 ? "2015-03-01 10:00:00" : "2015-03-02 10:00:00"},
        {"playCount", QString::number(i * 1234)},
        {"director", "导演" + n},
        {"actor", "演员甲|演员乙|演员丙"},
        {"type", "剧情"},
        {"origion", "本地"},
        {"webSites", QJsonArray{"siteA", "siteB"}},
        {"details", QJsonArray{QJsonObject{{"key", "站点甲"}, {"key_en", "siteA"}, {"link", "http://a.example/" + n}},
                               QJsonObject{{"key", "站点乙"}, {"key_en", "siteB"}, {"link", "http://b.example/" + n}}}},
    };
}

QByteArray movieReply()
{
    QJsonArray list;
    for (int i = 0; i < 30; ++i)
        list.append(video(i));
    // Numeric fields are strings here, as the service sends them.
    QJsonObject tolva{{"totalPage", "5"},
                      {"currentPage", "1"},
                      {"pageSize", "30"},
                      {"totalrecords", "150"},
                      {"systemTime", "2015-03-02 12:00:00"},
                      {"type", "M"},
                      {"list", list}};
    // The 30 items and paging fields sit under "tolva", where unwrap looks for them.
    return QJsonDocument(QJsonObject{{"tolva", tolva}}).toJson(QJsonDocument::Compact);
}

// The largest channel reply the sample service serves: the live tab's groups without a
// filter, every channel with its play addresses and the programmes on air. Fetched once
// before the benchmarks run, so the figures follow the service's real shape.
QByteArray &channelReply()
{
    // A function-local static that main fills once before the benchmarks run; each benchmark then
    // copies it.
    static QByteArray bytes;
    return bytes;
}

QByteArray fetchChannelReply()
{
    SampleService service;
    if (!service.start())
        return {};
    const QString url = RequestQuery(service.serviceUrl(QStringLiteral("epg.liveCate")).toString()).keyPair().url();
    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(QUrl(url))));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A 10 s timeout: whichever of finished and this timer fires first ends the loop.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    // A timeout or a network error gives an empty array, which main treats as failure.
    return reply->isFinished() && reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
}

QJsonValue unwrap(const QByteArray &bytes)
{
    // Bytes that fail to parse give an empty document, so "tolva" comes back undefined.
    return QJsonDocument::fromJson(bytes).object().value(QLatin1String("tolva"));
}

int recordCount(const MovieModel &model)
{
    // Counts the model as 1, plus each item and its details. If all 30 items keep their two
    // details, that is 1 + 30 × 3 = 91.
    int n = 1;
    for (const auto &item : model.listArray)
        n += 1 + (item.details ? int(item.details->size()) : 0);
    return n;
}

int recordCount(const ChannelModel &model)
{
    int n = 1;
    // Counts the model, each group in all four arrays, each channel and each of its programmes.
    for (const auto *groups : {&model.liveDataArray, &model.cctvArray, &model.tvArray, &model.localArray}) {
        for (const auto &group : *groups) {
            n += 1;
            for (const auto &channel : group.channelsArray)
                n += 1 + int(channel.epgsArr.size());
        }
    }
    return n;
}

void report(benchmark::State &state, const QByteArray &bytes, int records)
{
    // Bytes per second come from the byte count times iterations. records/s is multiplied by
    // iterations and divided by time, so the parse-only runs, which pass 0, report only bytes per
    // second.
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
    state.counters["records/s"] = benchmark::Counter(double(records), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ParseMovieReply(benchmark::State &state)
{
    const QByteArray bytes = movieReply();
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(bytes));
    report(state, bytes, 0);
}

void BM_BuildMovieModel(benchmark::State &state)
{
    const QByteArray bytes = movieReply();
    // Parsed once outside the loop, so the timing covers building the model only.
    const QJsonValue tolva = unwrap(bytes);
    // A fixed time equal to the reply's systemTime, so each run builds against the same clock.
    const QDateTime today(QDate(2015, 3, 2), QTime(12, 0));
    int records = 0;
    for (auto _ : state) {
        MovieModel model(tolva, today);
        records = recordCount(model);
        benchmark::DoNotOptimize(model);
    }
    report(state, bytes, records);
}

void BM_ParseAndBuildMovieModel(benchmark::State &state)
{
    const QByteArray bytes = movieReply();
    const QDateTime today(QDate(2015, 3, 2), QTime(12, 0));
    int records = 0;
    for (auto _ : state) {
        // Parsing inside the loop makes this time the sum of parse and build.
        MovieModel model(unwrap(bytes), today);
        records = recordCount(model);
        benchmark::DoNotOptimize(model);
    }
    report(state, bytes, records);
}

void BM_ParseChannelReply(benchmark::State &state)
{
    const QByteArray bytes = channelReply();
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(bytes));
    report(state, bytes, 0);
}

void BM_BuildChannelModel(benchmark::State &state)
{
    const QByteArray bytes = channelReply();
    const QJsonValue tolva = unwrap(bytes);
    int records = 0;
    for (auto _ : state) {
        // ChannelModel is built from the value alone, with no date.
        ChannelModel model(tolva);
        records = recordCount(model);
        benchmark::DoNotOptimize(model);
    }
    report(state, bytes, records);
}

void BM_ParseAndBuildChannelModel(benchmark::State &state)
{
    const QByteArray bytes = channelReply();
    int records = 0;
    for (auto _ : state) {
        ChannelModel model(unwrap(bytes));
        records = recordCount(model);
        benchmark::DoNotOptimize(model);
    }
    report(state, bytes, records);
}

} // namespace

BENCHMARK(BM_ParseMovieReply);
BENCHMARK(BM_BuildMovieModel);
BENCHMARK(BM_ParseAndBuildMovieModel);
BENCHMARK(BM_ParseChannelReply);
BENCHMARK(BM_BuildChannelModel);
BENCHMARK(BM_ParseAndBuildChannelModel);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The reply is fetched before benchmark::Initialize, so an empty fetch stops the program
    // before any benchmark runs.
    channelReply() = fetchChannelReply();
    if (channelReply().isEmpty()) {
        std::fprintf(stderr, "bench_records: the sample service gave no channel reply\n");
        return 1;
    }
    std::fprintf(stderr, "channel reply: %lld bytes\n", static_cast<long long>(channelReply().size()));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
