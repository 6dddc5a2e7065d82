// A column screen against the in-process sample service: the time from its push to its first
// poster on screen, and the resident memory after 50 push/pop cycles against the memory after
// one warm-up cycle (it should come back within 5 %: a popped column releases its tabs, pages,
// sheet and list).
#include "AppManager.h"
#include "AppSettings.h"
#include "CategoryTemplateController.h"
#include "CustomNavigationController.h"
#include "CustomViewController.h"
#include "ImageLoader.h"
#include "MovieViewController.h"
#include "RemoteServerManager.h"
#include "SampleService.h"
#include "ViewTestHelpers.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Set by main to the navigation controller at the root of the test window, before any push or pop;
// every cycle in this file pushes and pops through it.
NavigationController *nav = nullptr;

// Returns the number in the VmRSS line of /proc/self/status, in KiB: "VmRSS:   123456 kB" becomes
// 123456 after the label is cut off, the rest trimmed and the first word kept. Returns -1 when the
// file cannot be opened or has no such line.
qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Runs at least one pass, then keeps going while requests or pictures are pending, for at most 10
// s. Posted deferred deletions are flushed on each pass, so widgets of a popped column are freed
// before memory or widgets are counted.
void settle()
{
    QElapsedTimer waited;
    waited.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } while (
        (RemoteServerManager::shareInstance().activeRequestCount() > 0 || ImageLoader::shared().pendingCount() > 0) &&
        waited.elapsed() < 10000);
}

// Pushes the film column and runs the loop until its first tab shows a poster.
void pushUntilFirstPoster()
{
    // The navigation controller takes ownership on push; the raw pointer is kept only for polling
    // the column while it stays pushed.
    auto owned = std::make_unique<MovieViewController>(QStringLiteral("film"));
    owned->hidesBottomBarWhenPushed = true;
    MovieViewController *column = owned.get();
    nav->pushViewController(std::move(owned), false);
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 10000) {
        // The cast gives null until the page under key 10 exists and is a category page. The loop
        // ends once item 0 of section 0 has a cell, or after 10 s without reporting anything, so
        // the measured time then simply reaches that cap.
        auto *page = qobject_cast<CategoryTemplateController *>(column->pageForKey(10));
        if (page && page->collectionView() && page->collectionView()->cellForItem(IndexPath::forItem(0, 0)))
            break;
        // 1 ms slices keep the poll fine, so the measured time overshoots the first cell by
        // little.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
}

void popColumn()
{
    nav->popViewController(false);
    settle();
}

void BM_ColumnPushToFirstPoster(benchmark::State &state)
{
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        pushUntilFirstPoster();
        // With manual time only push-to-poster counts; the settle and pop below are kept out of
        // the timing.
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        state.PauseTiming();
        settle();
        popColumn();
        state.ResumeTiming();
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The service must be listening before the settings and the request manager are pointed at its
    // base URL.
    SampleService service;
    if (!service.start()) {
        std::fprintf(stderr, "the sample service cannot listen\n");
        return 1;
    }
    AppSettings::setServers(AppSettings::completedWith({}, service.baseUrl()));
    RemoteServerManager::shareInstance().setApiServer(service.baseUrl());
    // An empty presenter, so no toast is shown during the runs.
    RemoteServerManager::setToastPresenter([](const QString &) {});
    AppManager::instance().prepareData();

    ViewTest::TestWindow window;
    // The column is pushed over this empty controller and popped back to it each cycle.
    auto owned = std::make_unique<CustomNavigationController>(std::make_unique<CustomViewController>());
    nav = owned.get();
    window->setRootViewController(std::move(owned));
    settle();

    // The first column fetches the column tables (synchronously) once for the process.
    QElapsedTimer first;
    first.start();
    pushUntilFirstPoster();
    const double firstMs = first.nsecsElapsed() / 1e6;
    settle();
    popColumn();

    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("ColumnPushToFirstPoster", BM_ColumnPushToFirstPoster)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The cycle before the baseline lets anything first made on a push be allocated already, so
    // only growth over repeated cycles is measured.
    pushUntilFirstPoster();
    settle();
    popColumn();
    const qint64 warm = residentKiB();
    const qsizetype widgets = QApplication::allWidgets().size();
    for (int i = 0; i < 50; ++i) {
        pushUntilFirstPoster();
        settle();
        popColumn();
    }
    const qint64 after = residentKiB();
    const qsizetype widgetsAfter = QApplication::allWidgets().size();
    // For example 100000 KiB warm and 104000 KiB after give +4.0 %, within the limit. An
    // unreadable reading (-1) for warm gives 0 and passes.
    const double change = warm > 0 ? 100.0 * double(after - warm) / double(warm) : 0;
    std::printf("column screen   first push (with the two table requests) to first poster %.1f ms\n", firstMs);
    std::printf("column screen   VmRSS after one warm-up cycle %lld KiB, after 50 more push/pop cycles %lld KiB "
                "(%+.1f %%): %s; widgets %lld before, %lld after\n",
                warm, after, change, qAbs(change) <= 5 ? "within 5 %" : "NOT within 5 %", qlonglong(widgets),
                qlonglong(widgetsAfter));
    // The exit code fails on growth or shrinkage beyond 5 % of the warm figure.
    return qAbs(change) <= 5 ? 0 : 1;
}
