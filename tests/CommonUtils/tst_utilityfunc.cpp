/*
 * Tests three helpers: a 4-inch screen check that is fixed once per process, cancelling every
 * delayed call and notification observer registered for one object, and pausing and resuming a
 * repeating timer. TestClock drives Scheduler and the timers, so clock.advance runs whatever falls
 * due.
 */
#include "NotificationCenter.h"
#include "Scheduler.h"
#include "TimerAddition.h"
#include "UtilityFunc.h"

#include <QTest>

class UtilityFuncTest : public QObject
{
    Q_OBJECT
private slots:
    void fourInchScreenByDefault();
    void cancelsDelayedCallsAndObserversOfOneObject();
    void timerPauseAndResume();
    void invalidatedTimerIsLeftAlone();
};

void UtilityFuncTest::fourInchScreenByDefault()
{
    // With no screen height set, the check reports a 4-inch screen.
    QVERIFY(UtilityFunc::is4InchScreen());
    UtilityFunc::setMainScreenHeight(480);
    QVERIFY(UtilityFunc::is4InchScreen()); // decided once per process
}

void UtilityFuncTest::cancelsDelayedCallsAndObserversOfOneObject()
{
    TestClock clock;
    QObject leaving, staying;
    QStringList ran;
    // Two delayed calls, one per owner. "leaving" also observes two names, so cancelling must
    // remove all of its registrations.
    Scheduler::after(0.5, &leaving, [&] { ran << "leaving call"; });
    Scheduler::after(0.5, &staying, [&] { ran << "staying call"; });
    auto &center = NotificationCenter::defaultCenter();
    center.addObserver(&leaving, "showTimeOut", [&](const Notification &) { ran << "leaving note"; });
    center.addObserver(&leaving, "showWebErrorAlertView", [&](const Notification &) { ran << "leaving note"; });
    center.addObserver(&staying, "showTimeOut", [&](const Notification &) { ran << "staying note"; });

    UtilityFunc::cancelPerformRequestAndNotification(nullptr); // nothing happens
    // Only "leaving" is cancelled; the call and observer owned by "staying" must still run.
    UtilityFunc::cancelPerformRequestAndNotification(&leaving);
    // Advancing 1 s passes the 0.5 s delay, so the call from "staying" runs before the posts.
    clock.advance(1);
    center.post("showTimeOut");
    center.post("showWebErrorAlertView");
    QCOMPARE(ran, QStringList({"staying call", "staying note"}));
    // The default centre is shared, and this observer's lambda refers to the local list, so it is
    // removed before the test returns.
    center.removeObserver(&staying);
}

void UtilityFuncTest::timerPauseAndResume()
{
    TestClock clock;
    QObject player;
    int fired = 0;
    // A 1 s period; 2.5 s of clock gives fires at 1 s and 2 s.
    RepeatingTimer timer(1.0, &player, [&] { ++fired; });
    timer.start();
    clock.advance(2.5);
    QCOMPARE(fired, 2);
    TimerAddition::pauseTimer(&timer);
    clock.advance(10);
    QCOMPARE(fired, 2);
    // Resuming fires once at once, which advance(0) lets run, and then every second after that.
    TimerAddition::resumeTimer(&timer);
    clock.advance(0);
    QCOMPARE(fired, 3); // at once
    clock.advance(1);
    QCOMPARE(fired, 4); // then every second
    clock.advance(1);
    QCOMPARE(fired, 5);
    // Pausing or resuming a null timer is accepted.
    TimerAddition::pauseTimer(nullptr);
    TimerAddition::resumeTimer(nullptr);
}

void UtilityFuncTest::invalidatedTimerIsLeftAlone()
{
    TestClock clock;
    QObject player;
    int fired = 0;
    RepeatingTimer timer(1.0, &player, [&] { ++fired; });
    timer.start();
    // Once invalidated, the timer is neither marked paused nor restarted by resume, so 5 s pass
    // with no fires.
    timer.invalidate();
    TimerAddition::pauseTimer(&timer);
    QVERIFY(!timer.isPaused());
    TimerAddition::resumeTimer(&timer);
    clock.advance(5);
    QCOMPARE(fired, 0);
}

QTEST_GUILESS_MAIN(UtilityFuncTest)
#include "tst_utilityfunc.moc"
