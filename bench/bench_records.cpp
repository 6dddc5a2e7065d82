// Records built per second against QJsonDocument's own parse time of the same bytes:
// a 30-item video list and a channel reply with every group (the largest live reply).
#include "LiveModels.h"
#include "MovieModel.h"

#include <QJsonDocument>

#include <benchmark/benchmark.h>

namespace {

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
    QJsonObject tolva{{"totalPage", "5"},
                      {"currentPage", "1"},
                      {"pageSize", "30"},
                      {"totalrecords", "150"},
                      {"systemTime", "2015-03-02 12:00:00"},
                      {"type", "M"},
                      {"list", list}};
    return QJsonDocument(QJsonObject{{"tolva", tolva}}).toJson(QJsonDocument::Compact);
}

// Every channel group with its channels, each channel with its play addresses and a few
// programmes: the shape of the live tab's reply without a group filter.
QByteArray channelReply()
{
    QJsonArray groups;
    const int channelsPerGroup[] = {20, 25, 40, 30, 30, 30};
    int id = 0;
    for (int g = 0; g < 6; ++g) {
        QJsonArray channels;
        for (int c = 0; c < channelsPerGroup[g]; ++c, ++id) {
            const QString n = QString::number(id);
            QJsonArray epgs;
            for (int e = 0; e < 3; ++e)
                epgs.append(QJsonObject{{"startTime", QString("%1:00").arg(18 + e)},
                                        {"endTime", QString("%1:00").arg(19 + e)},
                                        {"title", "节目" + n + "-" + QString::number(e)},
                                        {"englishName", "ch" + n},
                                        {"chaneseName", "频道" + n},
                                        {"percentage", 40}});
            channels.append(QJsonObject{
                {"channelId", "ch" + n},
                {"zh_name", "频道" + n},
                {"en_name", "ch" + n},
                {"icon", "http://img.example/ch/" + n + ".png"},
                {"city", "城" + QString::number(id % 9)},
                {"m3u8", QJsonArray{"http://live.example/" + n + "/a.m3u8", "http://live.example/" + n + "/b.m3u8"}},
                {"epgs", epgs},
            });
        }
        groups.append(QJsonObject{
            {"type", QString::number(g)}, {"zh_name", "分组" + QString::number(g)}, {"channels", channels}});
    }
    QJsonObject tolva{{"totalPage", "1"}, {"type", "liveCate"}, {"list", groups}};
    return QJsonDocument(QJsonObject{{"tolva", tolva}}).toJson(QJsonDocument::Compact);
}

QJsonValue unwrap(const QByteArray &bytes)
{
    return QJsonDocument::fromJson(bytes).object().value(QLatin1String("tolva"));
}

int recordCount(const MovieModel &model)
{
    int n = 1;
    for (const auto &item : model.listArray)
        n += 1 + (item.details ? int(item.details->size()) : 0);
    return n;
}

int recordCount(const ChannelModel &model)
{
    int n = 1;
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
    const QJsonValue tolva = unwrap(bytes);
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

BENCHMARK_MAIN();
