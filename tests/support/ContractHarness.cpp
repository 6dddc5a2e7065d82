// Linked into every test executable: a sample service that saw a request off the interface
// contract fails the test, without the test having to ask.
//
// A service hands its unannounced violations over when it ends. Inside a test function that
// function fails; a service that ends after the run (a member of the test object) makes the
// executable exit with a failure once everything else is done.
#include "SampleService.h"

#include <QCoreApplication>
#include <QHash>
#include <QTest>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

std::atomic<bool> failedAfterRun{false};

// Each distinct line once, in the order first seen, with how often it came.
void print(const QStringList &violations)
{
    std::fprintf(stderr, "FAIL!  : the sample service saw %d request(s) off the interface contract:\n",
                 int(violations.size()));
    QStringList lines;
    QHash<QString, int> times;
    for (const QString &line : violations)
        if (times[line]++ == 0)
            lines.append(line);
    for (const QString &line : std::as_const(lines)) {
        const int n = times.value(line);
        std::fprintf(stderr, "   %s%s\n", qPrintable(line),
                     n > 1 ? qPrintable(QStringLiteral(" [%1 times]").arg(n)) : "");
    }
    std::fflush(stderr);
}

void report(const QStringList &violations)
{
    print(violations);
    const bool mainThread = QCoreApplication::instance() && QThread::currentThread() == qApp->thread();
    if (mainThread && QTest::currentTestFunction()) {
        QTest::qFail("requests off the interface contract (listed above)", __FILE__, __LINE__);
        return;
    }
    failedAfterRun = true;
}

// Runs after main has returned: the test object, and with it its service, is gone by then.
void failIfReported()
{
    if (!failedAfterRun)
        return;
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

const bool installed = [] {
    SampleService::setContractReporter(report);
    std::atexit(failIfReported);
    return true;
}();

} // namespace
