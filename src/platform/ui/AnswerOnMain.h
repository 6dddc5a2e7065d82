#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>

// The libraries that read the phone's own files (photos, songs, videos) do their reading on a
// pool of their own and answer on the main thread, to a context object that still exists.
namespace AnswerOnMain {

// Runs the work on the pool and hands its result to `done` on the main thread while the
// context lives. Work whose context has gone before it started is skipped. `pending` counts
// the questions not yet answered or dropped (the tour waits for them).
template<class Result>
void run(QThreadPool &pool, const std::shared_ptr<std::atomic_int> &pending, const QObject *context,
         std::function<Result()> work, std::function<void(const Result &)> done)
{
    if (!context)
        return;
    auto wanted = std::make_shared<std::atomic_bool>(true);
    const QMetaObject::Connection watch =
        QObject::connect(context, &QObject::destroyed, [wanted] { wanted->store(false); });
    auto guard = std::make_shared<QPointer<const QObject>>(context);
    ++*pending;
    pool.start([pending, wanted, watch, guard, work = std::move(work), done = std::move(done)]() mutable {
        if (!wanted->load()) {
            --*pending;
            return;
        }
        Result result = work();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [pending, watch, guard, result = std::move(result), done = std::move(done)] {
                --*pending;
                QObject::disconnect(watch);
                if (*guard && done)
                    done(result);
            },
            Qt::QueuedConnection);
    });
}

} // namespace AnswerOnMain
