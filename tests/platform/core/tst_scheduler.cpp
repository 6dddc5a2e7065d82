/*
 * Drives Scheduler and RepeatingTimer through a TestClock, whose advance moves time forward and
 * runs the calls that fall due. One test runs without a clock, to show a call running from the
 * real event loop. Each call is tied to a context QObject: calls run in due order, same-time calls
 * in the order they were scheduled, calls of a deleted context are dropped, and cancelAll removes
 * one context's calls only. The last test lets a dropped call own an object whose destructor
 * cancels other calls, so the queue changes while calls are being dropped, in each of three ways a
 * call can go.
 */
#include "Scheduler.h"

#include <QTest>

#include <memory>

class SchedulerTest : public QObject
{
    Q_OBJECT
private slots:
    void runsCallsInDueOrder();
    void dropsCallWhoseContextIsGone();
    void cancelAllOnlyTouchesThatContext();
    void callScheduledByACallRunsInsideTheWindow();
    void realTimeCallRunsFromTheEventLoop();
    void repeatingTimerPauseAndResume();
    void advancingInStepsReachesTheDueTime();
    void droppedCallMayOwnWhatCancelsOtherCalls_data();
    void droppedCallMayOwnWhatCancelsOtherCalls();
};

void SchedulerTest::runsCallsInDueOrder()
{
    TestClock clock;
    QObject owner;
    QStringList ran;
    Scheduler::after(2.0, &owner, [&] { ran << "toast gone"; });
    Scheduler::after(0.5, &owner, [&] { ran << "list updated"; });
    Scheduler::after(0.5, &owner, [&] { ran << "second at 0.5"; });
    clock.advance(0.4);
    QVERIFY(ran.isEmpty());
    clock.advance(0.1);
    // Both calls due at 0.5 run in the order they were scheduled, and only once the clock reaches
    // 0.4 + 0.1 = 0.5.
    QCOMPARE(ran, QStringList({"list updated", "second at 0.5"}));
    // At 2.0 the last call runs too, making three.
    clock.advance(1.5);
    QCOMPARE(ran.size(), 3);
}

void SchedulerTest::dropsCallWhoseContextIsGone()
{
    TestClock clock;
    bool ran = false;
    auto screen = std::make_unique<QObject>();
    Scheduler::after(1.0, screen.get(), [&] { ran = true; });
    // Deleting the context before its due time drops the call, so advancing well past it runs
    // nothing.
    screen.reset();
    clock.advance(5);
    QVERIFY(!ran);
}

void SchedulerTest::cancelAllOnlyTouchesThatContext()
{
    TestClock clock;
    QObject a, b;
    int ranA = 0, ranB = 0;
    Scheduler::after(1, &a, [&] { ++ranA; });
    Scheduler::after(2, &a, [&] { ++ranA; });
    Scheduler::after(1, &b, [&] { ++ranB; });
    // pendingCount counts one context's waiting calls; cancelAll on a leaves b's single call in
    // place, and it still runs at 1.
    QCOMPARE(Scheduler::pendingCount(&a), 2);
    Scheduler::cancelAll(&a);
    QCOMPARE(Scheduler::pendingCount(&a), 0);
    clock.advance(3);
    QCOMPARE(ranA, 0);
    QCOMPARE(ranB, 1);
}

void SchedulerTest::callScheduledByACallRunsInsideTheWindow()
{
    TestClock clock;
    QObject owner;
    QList<double> times;
    const double start = clock.now();
    Scheduler::after(1, &owner, [&] {
        times << clock.now() - start;
        // The first call runs at 1 and sees now() as 1, not 1.5 where the advance stops, so the
        // call it schedules is due at 2 and does not run in this advance.
        Scheduler::after(1, &owner, [&] { times << clock.now() - start; });
    });
    clock.advance(1.5);
    QCOMPARE(times.size(), 1);
    // The next 0.5 reaches 2, and the second call records 2.0, compared within a tolerance for
    // double rounding.
    clock.advance(0.5);
    QCOMPARE(times.size(), 2);
    QVERIFY(qAbs(times[1] - 2.0) < 1e-9);
}

void SchedulerTest::realTimeCallRunsFromTheEventLoop()
{
    QObject owner;
    bool ran = false;
    // No TestClock exists here, so the call waits for real time and runs only once QTRY_VERIFY
    // spins the event loop, not inside after itself.
    Scheduler::after(0.01, &owner, [&] { ran = true; });
    QVERIFY(!ran);
    QTRY_VERIFY_WITH_TIMEOUT(ran, 2000);
}

void SchedulerTest::repeatingTimerPauseAndResume()
{
    TestClock clock;
    QObject owner;
    int fired = 0;
    RepeatingTimer timer(1.0, &owner, [&] { ++fired; });
    timer.start();
    // The timer first fires one interval after start.
    clock.advance(1.0);
    QCOMPARE(fired, 1);
    timer.pause();
    clock.advance(10);
    QCOMPARE(fired, 1); // paused never fires
    timer.resume();
    // A zero advance runs what is due now without moving time.
    clock.advance(0);
    QCOMPARE(fired, 2); // resume fires at once
    clock.advance(1.0);
    QCOMPARE(fired, 3); // then every interval
    // invalidate stops the timer for good: five more intervals add nothing.
    timer.invalidate();
    clock.advance(5);
    QCOMPARE(fired, 3);
}

void SchedulerTest::advancingInStepsReachesTheDueTime()
{
    // Each clock starts at another real moment; ten steps of 0.1 s must reach a call due in 1 s
    // although the sum of the doubles may fall a hair short.
    for (int i = 0; i < 50; ++i) {
        // A fresh clock, context and flag each round; the message names the round that failed.
        TestClock clock;
        QObject owner;
        bool ran = false;
        Scheduler::after(1.0, &owner, [&] { ran = true; });
        for (int step = 0; step < 10; ++step)
            clock.advance(0.1);
        QVERIFY2(ran, qPrintable(QString::number(i)));
    }
}

namespace {
// Owned by a pending call, as a released screen is: going, it cancels the calls of its parts.
struct PartsCanceller
{
    std::vector<QObject *> parts;
    // Runs when the last copy of the owning lambda is destroyed, that is, when the scheduler drops
    // that call, and cancels every part's calls from inside that drop.
    ~PartsCanceller()
    {
        for (QObject *part : parts)
            Scheduler::cancelAll(part);
    }
};
} // namespace

void SchedulerTest::droppedCallMayOwnWhatCancelsOtherCalls_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("its context cancelled") << "cancelAll";
    QTest::newRow("its context gone") << "contextGone";
    QTest::newRow("the test clock ended") << "clockEnded";
}

void SchedulerTest::droppedCallMayOwnWhatCancelsOtherCalls()
{
    QFETCH(QString, how);
    auto clock = std::make_unique<TestClock>();
    auto holder = std::make_unique<QObject>();
    QObject parts[4], bystander;
    int partCalls = 0, bystanderCalls = 0;
    // The parts' calls sit on both sides of the owning call in the queue.
    for (int i = 0; i < 12; ++i)
        Scheduler::after(0.1 * i, &parts[i % 4], [&] { ++partCalls; });
    // The parts' twelve calls are due from 0.0 to 1.1 in steps of 0.1, three per part; the owning
    // call at 0.55 sits between the ones at 0.5 and 0.6.
    auto canceller = std::make_shared<PartsCanceller>();
    for (QObject &part : parts)
        canceller->parts.push_back(&part);
    Scheduler::after(0.55, holder.get(), [canceller] {});
    // Dropping the local pointer leaves the lambda's copy as the only owner, so the PartsCanceller
    // dies exactly when that call is destroyed.
    canceller.reset();
    for (int i = 0; i < 3; ++i)
        Scheduler::after(0.2 * i + 0.05, &bystander, [&] { ++bystanderCalls; });

    // Bystander calls due at 0.05, 0.25 and 0.45 share the queue with everything the canceller
    // removes; each row now drops the owning call in its own way.
    if (how == "cancelAll")
        Scheduler::cancelAll(holder.get());
    else if (how == "contextGone") {
        holder.reset();
        Scheduler::after(10, &bystander, [] {}); // every change of the queue drops dead calls
    } else
        clock.reset();
    // With the clock gone there is nothing to advance, so that row passes once dropping its calls
    // completes; the other rows check that every part's call went and all three bystander calls
    // still run.
    if (how != "clockEnded") {
        QCOMPARE(Scheduler::pendingCount(&parts[0]), 0);
        clock->advance(2);
        QCOMPARE(partCalls, 0);
        QCOMPARE(bystanderCalls, 3);
    }
}

QTEST_GUILESS_MAIN(SchedulerTest)
#include "tst_scheduler.moc"
