/*
 * Keeps a table of running animations keyed by id and drives each one through the Scheduler.
 * animate records the start and duration, calls step(0) and schedules tick. Each tick computes
 * progress from the scheduler clock, calls step, and then either reschedules itself or removes the
 * entry and calls done. Entries whose context has died are dropped by tick or by the next animate.
 */
#include "Animation.h"

#include "ProcessEnd.h"
#include "Scheduler.h"

#include <QHash>
#include <QPointer>

#include <algorithm>
#include <memory>

namespace {

struct Running
{
    QPointer<const QObject> context;
    double start = 0;
    double seconds = 0;
    std::function<void(double)> step;
    std::function<void()> done;
    quint64 pending = 0;
};

QHash<quint64, std::shared_ptr<Running>> &running()
{
    // What an animation holds may be reached while the program ends.
    static Immortal<QHash<quint64, std::shared_ptr<Running>>> r;
    return *r;
}

quint64 nextId = 1;

void tick(quint64 id)
{
    auto it = running().find(id);
    if (it == running().end())
        return;
    // A copy of the pointer keeps the entry alive after it is removed from the table before done
    // runs.
    std::shared_ptr<Running> a = *it;
    if (!a->context) {
        running().remove(id);
        return;
    }
    const double elapsed = Scheduler::now() - a->start;
    // With seconds 0.5 and elapsed 0.25, t is 0.5.
    const double t = a->seconds > 0 ? std::clamp(elapsed / a->seconds, 0.0, 1.0) : 1.0;
    // Within a hair of the end counts as the end, so float rounding never leaves a frame over.
    const bool last = t >= 1.0 || a->seconds - elapsed < 1e-6;
    if (a->step)
        a->step(last ? 1.0 : t);
    if (last) {
        running().remove(id);
        if (a->done && a->context)
            a->done();
        return;
    }
    const double remaining = a->seconds - elapsed;
    // The last wait is cut to what remains: a 0.02 s animation waits about 0.0167 s and then about
    // 0.0033 s.
    a->pending = Scheduler::after(std::min(ui::kFrame, remaining), a->context, [id] { tick(id); });
}

} // namespace

namespace ui {

quint64 animate(const QObject *context, double seconds, std::function<void(double t)> step, std::function<void()> done)
{
    if (!context)
        return 0;
    // Animations whose context died between frames would otherwise stay listed for ever.
    for (auto it = running().begin(); it != running().end();) {
        if (!(*it)->context)
            it = running().erase(it);
        else
            ++it;
    }
    const quint64 id = nextId++;
    auto a = std::make_shared<Running>();
    a->context = context;
    a->start = Scheduler::now();
    a->seconds = std::max(0.0, seconds);
    a->step = std::move(step);
    a->done = std::move(done);
    running().insert(id, a);
    // tick runs step(1) and done before animate returns, so the returned id is already gone from
    // the table.
    if (a->seconds == 0) {
        tick(id);
        return id;
    }
    if (a->step)
        a->step(0);
    a->pending = Scheduler::after(std::min(kFrame, a->seconds), context, [id] { tick(id); });
    return id;
}

void cancelAnimation(quint64 id)
{
    auto a = running().take(id);
    if (a && a->pending)
        Scheduler::cancel(a->pending);
}

double easeInOut(double t)
{
    // Two parabolas meet at (0.5, 0.5): t 0.25 gives 0.125, and t 0.75 gives 0.875.
    return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
}

double easeOut(double t)
{
    return 1 - (1 - t) * (1 - t);
}

} // namespace ui
