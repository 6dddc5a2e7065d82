// Frame time of scrolling offscreen: a 200-cell poster grid, and the filled home (banner,
// recently watched, both modules and the eight sections, against the sample service). Each
// frame moves the content by 12 points (720 points a second at 60 frames) and paints the
// whole window.
#include "AppManager.h"
#include "AppSettings.h"
#include "BenchSupport.h"
#include "CollectionView.h"
#include "CustomNavigationController.h"
#include "CustomTagModel.h"
#include "ImageLoader.h"
#include "RecommendViewController.h"
#include "RemoteServerManager.h"
#include "RequestQuery.h"
#include "SampleService.h"
#include "ToolkitDemo.h"
#include "UserDefaults.h"
#include "Window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

// Always 200 items. Row r gets title number r + 1 and play-count text "(r % 9 + 1).(r % 10)"; for
// example, row 23 gives title 24 and "6.3".
class PosterGrid : public QObject, public CollectionViewDataSource
{
public:
    int numberOfItems(CollectionView *, int) override { return 200; }
    CollectionViewCell *cellForItem(CollectionView *cv, const IndexPath &p) override
    {
        auto *cell = static_cast<DemoPosterCell *>(cv->dequeueReusableCell(QStringLiteral("MovieCell"), p));
        cell->fill(QStringLiteral("示例影片 %1").arg(p.row + 1),
                   QStringLiteral("%1.%2万次播放").arg(p.row % 9 + 1).arg(p.row % 10));
        return cell;
    }
};

void BM_ScrollPosterGrid(benchmark::State &state)
{
    Window window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.show();
    // Three 97-point items with two 4-point gaps and 7-point insets take 7 + 291 + 8 + 7 = 313 of
    // the 320 points, while four would need 414.
    FlowLayout layout;
    layout.itemSize = QSizeF(97, 164);
    layout.sectionInset = QMarginsF(7, 10, 7, 10);
    layout.minimumInteritemSpacing = 4;
    layout.minimumLineSpacing = 8;
    CollectionView grid(QRectF(0, 64, 320, 568 - 64 - 49), layout, &window);
    // Registered before reloadData so that dequeuing "MovieCell" can build DemoPosterCells.
    grid.registerClass(QStringLiteral("MovieCell"), [] { return new DemoPosterCell; });
    PosterGrid source;
    grid.setDataSource(&source);
    grid.reloadData();
    grid.show();
    // Allocated once at twice the window size with device pixel ratio 2, so each frame renders at
    // 2× into the same buffer.
    QImage frame(window.size() * 2, QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(2);
    // Read once after reloadData, when the 200 items give the content its height.
    const qreal bottom = grid.maximumOffset().y();
    qreal y = 0;
    std::vector<double> times;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // Steps 12 points a frame and jumps back to 0 when the next step would pass bottom; with a
        // bottom of 100, the offset goes 96, then 0. The scroll therefore repeats top to bottom
        // across the 600 frames and can stop up to 12 points short of the end.
        y = y + 12 > bottom ? 0 : y + 12;
        grid.setContentOffset(QPointF(0, y));
        {
            // The painter is scoped so it finishes painting before the timer is read.
            QPainter painter(&frame);
            window.render(&painter);
        }
        times.push_back(timer.nsecsElapsed() / 1e6);
        // Using the pixels keeps the render from being optimised away.
        benchmark::DoNotOptimize(frame.bits());
    }
    std::sort(times.begin(), times.end());
    // The middle of the sorted frame times, index 300 of 600.
    state.counters["median_ms"] = times.empty() ? 0 : times[times.size() / 2];
    // The number of cells the grid built across the whole scroll.
    state.counters["cells_made"] = grid.createdCellCount();
}
BENCHMARK(BM_ScrollPosterGrid)->Unit(benchmark::kMillisecond)->Iterations(600);

// Runs the event loop until the home's replies and pictures are in (or 10 s have passed).
void settle()
{
    QElapsedTimer waited;
    waited.start();
    // Runs events in 20 ms slices while any request or image load is outstanding, stopping at 10 s
    // either way.
    while (
        (RemoteServerManager::shareInstance().activeRequestCount() > 0 || ImageLoader::shared().pendingCount() > 0) &&
        waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void BM_ScrollFilledHome(benchmark::State &state)
{
    SampleService service;
    if (!service.start()) {
        state.SkipWithError("the sample service cannot listen");
        return;
    }
    // Settings and the API server point at the local service before prepareData; the two behaviour
    // and recommendation names are then mapped in urlDictionary to the service's URLs.
    AppSettings::setServers(AppSettings::completedWith({}, service.baseUrl()));
    RemoteServerManager::shareInstance().setApiServer(service.baseUrl());
    AppManager &app = AppManager::instance();
    app.prepareData();
    for (const char *name : {"behavior.behavioral", "recmd.itu.mix"})
        app.urlDictionary.insert(QString::fromLatin1(name), service.serviceUrl(QString::fromLatin1(name)).toString());
    // Signed in, two videos watched, a tag chosen: every module shows.
    service.addUser(QStringLiteral("bench"), QStringLiteral("bench1"));
    service.setBehaviors(QStringLiteral("bench"), QStringLiteral("history"),
                         {service.sampleVideoId(QStringLiteral("film")), service.sampleVideoId(QStringLiteral("tv"))});
    app.accessToken = service.signIn(QStringLiteral("bench"));
    app.isUserLogin = true;
    UserDefaults::standard().setBool(QStringLiteral("everLaunched"), true);
    // The chosen-tag file gets one tag whose URL is tagvideo.json with tagid=4.
    TagFiles::write(TagFiles::chosenPath(),
                    {TouchViewModel(QStringLiteral("古装"), RequestQuery(service.baseUrl().toString() +
                                                                         QStringLiteral("/api/v1/tag/tagvideo.json"))
                                                                .keyPair()
                                                                .add(QStringLiteral("tagid"), 4)
                                                                .url())});

    Window window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    // A raw pointer is kept before ownership moves into the navigation controller, which the
    // window then owns, so home stays valid while the window lives.
    auto owned = std::make_unique<RecommendViewController>();
    RecommendViewController *home = owned.get();
    window.setRootViewController(std::make_unique<CustomNavigationController>(std::move(owned)));
    window.show();
    // Settling before reading maximumOffset lets the loaded modules and images set the content
    // height.
    settle();
    ScrollView *scroll = home->rScrollView();
    QImage frame(window.size() * 2, QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(2);
    const qreal bottom = scroll->maximumOffset().y();
    qreal y = 0;
    std::vector<double> times;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        y = y + 12 > bottom ? 0 : y + 12;
        scroll->setContentOffset(QPointF(0, y));
        {
            QPainter painter(&frame);
            window.render(&painter);
        }
        times.push_back(timer.nsecsElapsed() / 1e6);
        benchmark::DoNotOptimize(frame.bits());
    }
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times.empty() ? 0 : times[times.size() / 2];
    // content_pt is the scrolled height; modules counts which of the three views exist, from 0 to
    // 3.
    state.counters["content_pt"] = scroll->contentSize().height();
    state.counters["modules"] =
        (home->recentlyWatchView() ? 1 : 0) + (home->customView() ? 1 : 0) + (home->recommendView() ? 1 : 0);
}
// 300 frames: top to bottom once (3619 points at 12 a frame).
BENCHMARK(BM_ScrollFilledHome)->Unit(benchmark::kMillisecond)->Iterations(300);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
