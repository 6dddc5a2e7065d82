#include "Scheduler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <cmath>
#include <vector>

namespace {

QElapsedTimer &startTime()
{
    static QElapsedTimer t = [] {
        QElapsedTimer e;
        e.start();
        return e;
    }();
    return t;
}

} // namespace

Scheduler::Scheduler()
{
    startTime();
    timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, [this] {
        runDue(realNow());
        arm();
    });
}

Scheduler &Scheduler::instance()
{
    static Scheduler *s = new Scheduler; // lives for the process, like the event loop
    return *s;
}

double Scheduler::realNow() const
{
    return startTime().nsecsElapsed() / 1e9;
}

double Scheduler::now()
{
    Scheduler &s = instance();
    return s.virtualTime ? s.virtualNow : s.realNow();
}

quint64 Scheduler::after(double seconds, const QObject *context, std::function<void()> fn)
{
    Scheduler &s = instance();
    Q_ASSERT_X(QThread::currentThread() == s.thread(), "Scheduler::after", "delayed calls are made on the main thread");
    if (!context || !fn)
        return 0;
    if (!(seconds > 0) || !std::isfinite(seconds))
        seconds = std::isfinite(seconds) ? 0 : 1e12;
    const quint64 id = s.nextId++;
    s.queue.emplace(now() + seconds, Entry{id, QPointer<const QObject>(context), std::move(fn)});
    s.arm();
    return id;
}

void Scheduler::cancel(quint64 id)
{
    Scheduler &s = instance();
    for (auto it = s.queue.begin(); it != s.queue.end(); ++it) {
        if (it->second.id == id) {
            s.queue.erase(it);
            break;
        }
    }
    s.arm();
}

void Scheduler::cancelAll(const QObject *context)
{
    Scheduler &s = instance();
    s.dropIf([context](const Entry &entry) { return entry.context == context; });
    s.arm();
}

// Dropped calls are taken out of the queue before they are destroyed: a call may own objects
// (a controller released later) whose destructors cancel their own calls, re-entering here.
void Scheduler::dropIf(const std::function<bool(const Entry &)> &pred)
{
    std::vector<decltype(queue)::node_type> dropped;
    for (auto it = queue.begin(); it != queue.end();) {
        auto next = std::next(it);
        if (pred(it->second))
            dropped.push_back(queue.extract(it));
        it = next;
    }
    // `dropped` dies here, with the queue already consistent.
}

int Scheduler::pendingCount(const QObject *context)
{
    int n = 0;
    for (const auto &item : instance().queue)
        n += item.second.context == context ? 1 : 0;
    return n;
}

void Scheduler::arm()
{
    // Drop calls whose context died, so the queue never holds dead work.
    dropIf([](const Entry &entry) { return entry.context.isNull(); });
    if (virtualTime || queue.empty()) {
        timer->stop();
        return;
    }
    const double wait = queue.begin()->first - realNow();
    const auto ms = wait <= 0 ? 0 : static_cast<qint64>(std::ceil(wait * 1000.0));
    timer->start(static_cast<int>(std::min<qint64>(ms, 24 * 3600 * 1000)));
}

void Scheduler::runDue(double upTo)
{
    while (!queue.empty() && queue.begin()->first <= upTo) {
        auto node = queue.extract(queue.begin());
        Entry &entry = node.mapped();
        if (virtualTime)
            virtualNow = std::max(virtualNow, node.key());
        if (entry.context.isNull())
            continue;
        entry.fn();
    }
}

TestClock::TestClock()
{
    Scheduler &s = Scheduler::instance();
    s.virtualTime = true;
    s.virtualNow = s.realNow();
    s.timer->stop();
}

TestClock::~TestClock()
{
    Scheduler &s = Scheduler::instance();
    // What a test left pending must not fire in the next test. Moved out first: destroying a
    // call may cancel others.
    auto left = std::move(s.queue);
    s.queue.clear();
    left.clear();
    s.virtualTime = false;
    s.arm();
}

void TestClock::advance(double seconds)
{
    Scheduler &s = Scheduler::instance();
    const double target = s.virtualNow + std::max(0.0, seconds);
    // Due times and targets are sums of doubles: 0.4 + 0.1 may land a hair before a call due
    // at 0.5. A nanosecond of slack keeps "advance to the due time" from missing it.
    s.runDue(target + 1e-9);
    s.virtualNow = target;
    // Widgets that animate or repaint on posted events catch up with the new time.
    QCoreApplication::sendPostedEvents();
}

double TestClock::now() const
{
    return Scheduler::now();
}

RepeatingTimer::RepeatingTimer(double intervalSeconds, const QObject *context, std::function<void()> fn)
    : seconds(intervalSeconds > 0 ? intervalSeconds : 0.001)
    , context(context)
    , fn(std::move(fn))
{}

RepeatingTimer::~RepeatingTimer()
{
    invalidate();
}

void RepeatingTimer::schedule(double delay)
{
    if (pending)
        Scheduler::cancel(pending);
    pending = 0;
    if (!valid || paused || context.isNull())
        return;
    pending = Scheduler::after(delay, context, [this] {
        pending = 0;
        schedule(seconds); // re-arm first, so a callback that pauses or invalidates wins
        fn();
    });
}

void RepeatingTimer::start()
{
    paused = false;
    schedule(seconds);
}

void RepeatingTimer::pause()
{
    paused = true;
    schedule(0);
}

void RepeatingTimer::resume()
{
    paused = false;
    schedule(0);
}

void RepeatingTimer::invalidate()
{
    valid = false;
    if (pending)
        Scheduler::cancel(pending);
    pending = 0;
}
