/*
 * Keeps one shared atomic count of work in flight. start() and toMain() raise it before handing
 * the function off and lower it only after the function has run and been released. pendingCount()
 * therefore reaches zero only once nothing is queued or running.
 */
#include "Background.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>

#include <atomic>

namespace {

std::atomic<int> &pending()
{
    static std::atomic<int> count{0};
    return count;
}

} // namespace

namespace Background {

void start(std::function<void()> body)
{
    ++pending();
    QThreadPool::globalInstance()->start([body]() mutable {
        body();
        body = nullptr; // what it holds goes before the count says it is done
        --pending();
    });
}

void toMain(std::function<void()> fn)
{
    ++pending();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [fn]() mutable {
            fn();
            fn = nullptr;
            --pending();
        },
        Qt::QueuedConnection);
}

int pendingCount()
{
    return pending();
}

} // namespace Background
