/*
 * Test helpers for reading data files from the test data directory, and for turning the event loop
 * until a count stops changing. The second is applied to the sum of a simulated receiver's
 * counters.
 */
#include "Fixtures.h"

#include "SimulatedReceiver.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

namespace TestSupport {

QByteArray fixture(const QString &relativePath)
{
    QFile f(QStringLiteral(TOLVA_TEST_DATA_DIR "/") + relativePath);
    if (!f.open(QIODevice::ReadOnly)) {
        QTest::qFail(qPrintable(QStringLiteral("missing fixture %1").arg(f.fileName())), __FILE__, __LINE__);
        return {};
    }
    return f.readAll();
}

bool waitQuiet(const std::function<qsizetype()> &count, int quietMs, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    qsizetype seen = count();
    QElapsedTimer still;
    still.start();
    // Each change of the count restarts the quiet timer, so success needs quietMs with no change
    // at all. With quietMs 200, a count that last moves at 350 ms returns true near 550 ms, unless
    // the deadline has passed first.
    while (still.elapsed() < quietMs) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
        const qsizetype now = count();
        if (now != seen) {
            seen = now;
            still.restart();
        }
    }
    return true;
}

bool receiverSettled(const SimulatedReceiver &receiver)
{
    return waitQuiet([&receiver] {
        return receiver.journal().size() + receiver.connectionsAccepted() + receiver.connectionsClosed();
    });
}

} // namespace TestSupport
