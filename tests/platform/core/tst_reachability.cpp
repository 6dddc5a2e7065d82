#include "Reachability.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

namespace {

// Whether a thread of this process has the given name (the back-end's thread is "Reachability").
bool threadNamed(const QByteArray &name)
{
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == name)
            return true;
    }
    return false;
}

// Whether one of Qt's network information plugins is mapped into this process.
bool backEndLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/networkinformation/");
}

} // namespace

class ReachabilityTest : public QObject
{
    Q_OBJECT
private slots:
    void backEndLoadsOnTheFirstAskAndAWorkerWaitsForItsAnswer();
};

void ReachabilityTest::backEndLoadsOnTheFirstAskAndAWorkerWaitsForItsAnswer()
{
    // Nothing is loaded before the first ask: a launch that does not ask does not pay for it.
    QVERIFY(!threadNamed("Reachability"));
    QVERIFY(!backEndLoaded());

    std::atomic<int> seen = -1;
    std::unique_ptr<QThread> worker(QThread::create([&] { seen = int(Reachability::currentStatus()); }));
    worker->start();
    // The worker's ask hands the start to this thread, whose loop turns meanwhile.
    QTRY_VERIFY_WITH_TIMEOUT(worker->isFinished(), 10000);
    QVERIFY(threadNamed("Reachability"));
    QVERIFY(backEndLoaded());
    // The worker had the back-end's first answer, not the Unknown of before it.
    QCOMPARE(Reachability::Status(seen.load()), Reachability::currentStatus());
}

QTEST_GUILESS_MAIN(ReachabilityTest)
#include "tst_reachability.moc"
