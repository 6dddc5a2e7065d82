// The Live tab's mode switches against the sample service: the time of one switch with its
// reply in, and the resident memory after 50 switches against the memory after one warm-up
// round; it should come back within 5 %, since every switch releases the views of the mode it
// leaves. A round is five switches (on air, picks, on air, picks, channel list), so 50 end on
// the channel list like the round.
#include "AppManager.h"
#include "AppSettings.h"
#include "Controls.h"
#include "CustomNavigationController.h"
#include "ImageLoader.h"
#include "LiveViewController.h"
#include "RemoteServerManager.h"
#include "SampleService.h"
#include "ViewTestHelpers.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

LiveViewController *tab = nullptr;
int switches = 0;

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

// Runs the event loop until the replies and pictures are in and released views are gone.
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

constexpr int kRound[] = {11, 12, 11, 12, 10};

void switchMode()
{
    const int tag = kRound[switches++ % 5];
    auto *topBar = ui::viewWithTag(tab->view(), LiveViewController::kTopBarTag);
    if (auto *button = ui::viewWithTag<Button>(topBar, tag))
        tab->liveBtnClick(button);
    settle();
}

void BM_LiveModeSwitch(benchmark::State &state)
{
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        switchMode();
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SampleService service;
    if (!service.start()) {
        std::fprintf(stderr, "the sample service cannot listen\n");
        return 1;
    }
    AppSettings::setServers(AppSettings::completedWith({}, service.baseUrl()));
    RemoteServerManager::shareInstance().setApiServer(service.baseUrl());
    RemoteServerManager::setToastPresenter([](const QString &) {});
    AppManager::instance().prepareData();

    ViewTest::TestWindow window;
    auto owned = std::make_unique<LiveViewController>();
    tab = owned.get();
    window->setRootViewController(std::make_unique<CustomNavigationController>(std::move(owned)));
    settle();

    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("LiveModeSwitch", BM_LiveModeSwitch)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(30);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Rounds until the channel list shows again, one warm-up round, then 50 switches.
    while (switches % 5 != 0)
        switchMode();
    for (int i = 0; i < 5; ++i)
        switchMode();
    const qint64 warm = residentKiB();
    const qsizetype widgets = QApplication::allWidgets().size();
    for (int i = 0; i < 50; ++i)
        switchMode();
    const qint64 after = residentKiB();
    const qsizetype widgetsAfter = QApplication::allWidgets().size();
    const double change = warm > 0 ? 100.0 * double(after - warm) / double(warm) : 0;
    std::printf("live tab   VmRSS after one warm-up round %lld KiB, after 50 more mode switches %lld KiB (%+.1f %%): "
                "%s; widgets %lld before, %lld after\n",
                warm, after, change, qAbs(change) <= 5 ? "within 5 %" : "NOT within 5 %", qlonglong(widgets),
                qlonglong(widgetsAfter));
    return qAbs(change) <= 5 ? 0 : 1;
}
