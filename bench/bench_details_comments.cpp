// Frame time of the details and comments module with 200 comments, against the sample
// service: a frame is a reload of the table (as after a page or a fold) or a 12-point scroll
// step (720 points a second at 60 frames), each followed by painting the whole window. The
// report is the 99th percentile against the 16.7 ms budget of one frame at 60 Hz.
#include "AppManager.h"
#include "AppSettings.h"
#include "DetailsAndCommentsViewController.h"
#include "ImageLoader.h"
#include "RemoteServerManager.h"
#include "SampleService.h"
#include "Window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr double kBudgetMs = 16.7;

// 200 comments of one to four lines.
QByteArray twoHundredComments()
{
    QJsonArray list;
    for (int i = 0; i < 200; ++i)
        list.append(QJsonObject{
            {"user_nick", QStringLiteral("观众%1").arg(i)},
            {"time", "2015-03-02 10:20:30.0"},
            {"content", QString(QStringLiteral("第%1条评论，剧情紧凑，演员很用心。").arg(i)).repeated(1 + i % 4)},
            {"avatar", ""}});
    return QJsonDocument(QJsonObject{{"tolva", QJsonObject{{"list", list}, {"totalPage", 1}}}})
        .toJson(QJsonDocument::Compact);
}

void settle()
{
    QElapsedTimer waited;
    waited.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    } while (
        (RemoteServerManager::shareInstance().activeRequestCount() > 0 || ImageLoader::shared().pendingCount() > 0) &&
        waited.elapsed() < 10000);
}

double percentile(std::vector<double> times, double p)
{
    if (times.empty())
        return 0;
    std::sort(times.begin(), times.end());
    return times[std::min(times.size() - 1, size_t(p * double(times.size())))];
}

struct Stage
{
    Window window;
    DetailsAndCommentsViewController *module = nullptr;
    QImage frame;

    Stage()
        : window(DeviceProfile::current())
    {
        window.setAttribute(Qt::WA_DontShowOnScreen);
        auto owned = std::make_unique<DetailsAndCommentsViewController>(568 - 20 - 180 - 36);
        module = owned.get();
        window.setRootViewController(std::move(owned));
        window.show();
        module->requestDetailsWithType(QStringLiteral("film"), QStringLiteral("100001"), QStringLiteral("DETAIL_TYPE"));
        module->requestUserCommentsWithType(QStringLiteral("film"), QStringLiteral("100001"),
                                            QStringLiteral("USER_COMMENT_TYPE"));
        settle();
        frame = QImage(window.size() * 2, QImage::Format_ARGB32_Premultiplied);
        frame.setDevicePixelRatio(2);
    }

    void paint()
    {
        QPainter painter(&frame);
        window.render(&painter);
    }
};

std::vector<double> g_reload, g_scroll;

void BM_ReloadDetailsTable(benchmark::State &state)
{
    Stage stage;
    if (stage.module->commentArr().size() != 200) {
        state.SkipWithError("the 200 comments did not arrive");
        return;
    }
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        stage.module->tableView()->reloadData();
        stage.paint();
        g_reload.push_back(timer.nsecsElapsed() / 1e6);
        benchmark::DoNotOptimize(stage.frame.bits());
    }
    state.counters["p99_ms"] = percentile(g_reload, 0.99);
}
BENCHMARK(BM_ReloadDetailsTable)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_ScrollDetailsTable(benchmark::State &state)
{
    Stage stage;
    TableView *table = stage.module->tableView();
    const qreal bottom = table->maximumOffset().y();
    qreal y = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        y = y + 12 > bottom ? 0 : y + 12;
        table->setContentOffset(QPointF(0, y));
        stage.paint();
        g_scroll.push_back(timer.nsecsElapsed() / 1e6);
        benchmark::DoNotOptimize(stage.frame.bits());
    }
    state.counters["p99_ms"] = percentile(g_scroll, 0.99);
    state.counters["content_pt"] = table->contentSize().height();
    state.counters["cells_made"] = table->createdCellCount();
}
// Top to bottom and round again: the content is about 14 000 points.
BENCHMARK(BM_ScrollDetailsTable)->Unit(benchmark::kMillisecond)->Iterations(1500);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The date parser's debug line per comment row would measure the console, not the table.
    QLoggingCategory::setFilterRules(QStringLiteral("tolva.*.debug=false"));
    SampleService service;
    if (!service.start()) {
        std::fprintf(stderr, "the sample service cannot listen\n");
        return 1;
    }
    AppSettings::setServers(AppSettings::completedWith({}, service.baseUrl()));
    RemoteServerManager::shareInstance().setApiServer(service.baseUrl());
    RemoteServerManager::setToastPresenter([](const QString &) {});
    AppManager::instance().prepareData();
    service.setReplyBody(service.serviceUrl(QStringLiteral("video.comment")).path(), twoHundredComments());

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Each kind of frame is judged on its own: the many cheap scroll frames must not hide slow reloads.
    const double reload = percentile(g_reload, 0.99), scroll = percentile(g_scroll, 0.99);
    const double p99 = std::max(reload, scroll);
    std::printf("details table, 200 comments: p99 frame: reload %.2f ms, scroll %.2f ms, against %.1f ms: %s\n", reload,
                scroll, kBudgetMs, p99 <= kBudgetMs ? "within budget" : "OVER budget");
    return p99 <= kBudgetMs ? 0 : 1;
}
