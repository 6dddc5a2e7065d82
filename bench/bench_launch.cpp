// Launch time: from process start to the tab bar on screen, against the in-process sample
// service, beside the time an empty Qt Widgets window takes to appear on the same machine.
//
// Each iteration starts this program again as a child ("--launch-child app|empty") and times
// it from the start of the process to the line the child prints once its window is exposed.
// The loading image's picture and its three seconds are not waited for.

#include "AppDelegate.h"
#include "AppSettings.h"
#include "SampleService.h"
#include "Window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

namespace {

const char *kChildFlag = "--launch-child";

void report(double sampleServiceSeconds)
{
    std::printf("shown %.6f\n", sampleServiceSeconds);
    std::fflush(stdout);
}

int launchApp(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    SampleService service;
    if (!service.start())
        return 1;
    AppSettings::setServers(AppSettings::completedWith({}, service.baseUrl()));
    auto delegate = std::make_unique<AppDelegate>();
    AppDelegate *appDelegate = delegate.get();
    Application::shared().setDelegate(std::move(delegate));
    Application::shared().launch();
    if (!appDelegate->window() || !QTest::qWaitForWindowExposed(appDelegate->window()))
        return 1;
    report(service.startupSeconds());
    Application::shared().setDelegate(nullptr);
    return 0;
}

int emptyWindow(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(320, 568);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    report(0);
    return 0;
}

// Seconds from starting the child to its "shown" line; the sample service's own start-up
// seconds go to *serviceSeconds. Negative when the child failed.
double timeChild(const char *mode, double *serviceSeconds)
{
    QProcess child;
    child.setStandardErrorFile(QProcess::nullDevice()); // the app's console lines would drown the table
    QElapsedTimer timer;
    timer.start();
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kChildFlag), QString::fromLatin1(mode)});
    QByteArray line;
    while (!line.contains('\n') && child.waitForReadyRead(60000))
        line += child.readAllStandardOutput();
    const double seconds = timer.nsecsElapsed() / 1e9;
    child.waitForFinished(60000);
    if (!line.startsWith("shown "))
        return -1;
    *serviceSeconds = line.mid(6).trimmed().toDouble();
    return seconds;
}

void runChildren(benchmark::State &state, const char *mode)
{
    double serviceTotal = 0;
    for (auto _ : state) {
        double service = 0;
        const double seconds = timeChild(mode, &service);
        if (seconds < 0) {
            state.SkipWithError("the child did not show its window");
            return;
        }
        serviceTotal += service;
        state.SetIterationTime(seconds);
    }
    state.counters["sample_service_s"] = benchmark::Counter(serviceTotal, benchmark::Counter::kAvgIterations);
}

void BM_LaunchToTabBar(benchmark::State &state)
{
    runChildren(state, "app");
}
BENCHMARK(BM_LaunchToTabBar)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_EmptyWidgetsWindow(benchmark::State &state)
{
    runChildren(state, "empty");
}
BENCHMARK(BM_EmptyWidgetsWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 3 && std::strcmp(argv[1], kChildFlag) == 0)
        return std::strcmp(argv[2], "app") == 0 ? launchApp(argc, argv) : emptyWindow(argc, argv);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
