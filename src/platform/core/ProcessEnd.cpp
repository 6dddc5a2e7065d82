#include "ProcessEnd.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <vector>

namespace {

struct Pending
{
    ProcessEnd::Stage stage;
    ProcessEnd::Release release;
};

struct State
{
    QMutex mutex; // components are first asked for on worker threads too
    std::vector<Pending> pending;
    bool postRoutineAdded = false;
    bool running = false;
};

State &state()
{
    static Immortal<State> s;
    return *s;
}

// The next release to run: the earliest stage first, within it the latest registered.
ProcessEnd::Release takeNext()
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    if (s.pending.empty())
        return nullptr;
    auto next = s.pending.end() - 1;
    for (auto it = s.pending.end() - 1; it != s.pending.begin();) {
        --it;
        if (it->stage < next->stage)
            next = it;
    }
    const ProcessEnd::Release release = next->release;
    s.pending.erase(next);
    return release;
}

} // namespace

void ProcessEnd::atEnd(Stage stage, Release release)
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    if (std::any_of(s.pending.begin(), s.pending.end(), [release](const Pending &p) { return p.release == release; }))
        return;
    s.pending.push_back(Pending{stage, release});
    if (!s.postRoutineAdded) {
        s.postRoutineAdded = true;
        qAddPostRoutine(&ProcessEnd::run);
    }
}

void ProcessEnd::run()
{
    State &s = state();
    {
        QMutexLocker lock(&s.mutex);
        if (s.running)
            return;
        s.running = true;
    }
    // Each release runs with the lock free: releasing one object may ask for another, which
    // registers its own release, and that one still runs in its turn.
    while (const Release release = takeNext())
        release();
    QMutexLocker lock(&s.mutex);
    s.running = false;
}
