#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>

class QTimer;

// Every delayed call of the app goes through here. A call is bound to a context object:
// when the context is destroyed first, the call is dropped. Calls run on the main thread.
//
// Time is real by default. A TestClock switches the scheduler to virtual time, which moves
// only when the test advances it, so no test sleeps through a toast or a delayed reload.
class Scheduler : public QObject
{
    Q_OBJECT
public:
    static Scheduler &instance();

    // Runs fn after the given seconds (0 = on a later turn of the event loop) unless
    // the context is gone by then. Returns an id for cancel().
    static quint64 after(double seconds, const QObject *context, std::function<void()> fn);
    static void cancel(quint64 id);
    // Cancels every delayed call bound to the context.
    static void cancelAll(const QObject *context);
    // Pending calls bound to the context (tests use this).
    static int pendingCount(const QObject *context);

    // Seconds since the scheduler started, in real or virtual time.
    static double now();

private:
    friend class TestClock;
    Scheduler();

    struct Entry
    {
        quint64 id;
        QPointer<const QObject> context;
        std::function<void()> fn;
    };

    void arm();
    void dropIf(const std::function<bool(const Entry &)> &pred);
    void runDue(double upTo);
    double realNow() const;

    std::multimap<double, Entry> queue; // by due time, then by insertion order
    quint64 nextId = 1;
    bool virtualTime = false;
    double virtualNow = 0;
    QTimer *timer = nullptr;
};

// Virtual time for tests. While one exists, delayed calls run only inside advance().
class TestClock
{
public:
    TestClock();
    ~TestClock();
    TestClock(const TestClock &) = delete;
    TestClock &operator=(const TestClock &) = delete;

    // Moves time forward, running every call that falls due, in order; calls scheduled
    // by those calls run too when they fall inside the window.
    void advance(double seconds);
    double now() const;
};

// A repeating timer bound to a context. pause() stops it firing at all; resume() fires it
// at once (on the next turn) and then every interval again.
class RepeatingTimer
{
public:
    RepeatingTimer(double intervalSeconds, const QObject *context, std::function<void()> fn);
    ~RepeatingTimer();
    RepeatingTimer(const RepeatingTimer &) = delete;
    RepeatingTimer &operator=(const RepeatingTimer &) = delete;

    void start(); // first fire after one interval
    void pause();
    void resume();
    void invalidate();
    bool isValid() const { return valid; }
    bool isPaused() const { return paused; }
    double interval() const { return seconds; }

private:
    void schedule(double delay);

    double seconds;
    QPointer<const QObject> context;
    std::function<void()> fn;
    quint64 pending = 0;
    bool valid = true;
    bool paused = false;
};
