#pragma once

#include <QApplication>

#include <benchmark/benchmark.h>

// The whole main of a benchmark of widgets that needs nothing else set up: offscreen unless a
// platform is named, one application object, then the registered benchmarks.
inline int runWidgetBenchmarks(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
