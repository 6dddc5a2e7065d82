/*
 * Implements name-based notifications. addObserver stores each handler with a unique id. post
 * delivers at once when called on the center's thread and otherwise queues the delivery to that
 * thread. deliver gathers the matching ids first, then calls each handler, so handlers may add or
 * remove observers while it runs. Entries whose observer is destroyed are removed by
 * removeObserver and deliver, and observerCount skips them.
 */
#include "NotificationCenter.h"

#include <QCoreApplication>
#include <QThread>

NotificationCenter::NotificationCenter() = default;

NotificationCenter &NotificationCenter::defaultCenter()
{
    // The static local builds the center once, even under concurrent first calls. It moves to the
    // application's thread only if an application object exists at that moment; otherwise it stays
    // on the calling thread.
    static NotificationCenter *center = [] {
        auto *c = new NotificationCenter; // lives for the process
        if (QCoreApplication::instance())
            c->moveToThread(QCoreApplication::instance()->thread());
        return c;
    }();
    return *center;
}

void NotificationCenter::addObserver(const QObject *observer, const QString &name, Handler handler,
                                     const QObject *object)
{
    Q_ASSERT(QThread::currentThread() == thread());
    if (!observer || !handler)
        return;
    // filtersObject records whether a sender was given, so "any sender" stays distinct from a
    // specific sender.
    observers.push_back(Observer{QPointer<const QObject>(observer), name, std::move(handler),
                                 QPointer<const QObject>(object), object != nullptr, nextId++});
}

void NotificationCenter::removeObserver(const QObject *observer, const QString &name)
{
    Q_ASSERT(QThread::currentThread() == thread());
    std::erase_if(observers, [&](const Observer &o) {
        // Entries of destroyed observers are dropped too, whatever observer and name are passed.
        return o.observer.isNull() || (o.observer == observer && (name.isEmpty() || o.name == name));
    });
}

void NotificationCenter::post(const QString &name, QObject *object, const QVariantMap &userInfo)
{
    Notification note{name, QPointer<QObject>(object), userInfo};
    if (QThread::currentThread() == thread()) {
        deliver(note);
        return;
    }
    // The lambda holds a copy of note; its QPointer turns null if the sender dies before the
    // queued delivery runs.
    QMetaObject::invokeMethod(
        this, [this, note] { deliver(note); }, Qt::QueuedConnection);
}

int NotificationCenter::observerCount(const QString &name) const
{
    int n = 0;
    for (const Observer &o : observers)
        n += (!o.observer.isNull() && o.name == name) ? 1 : 0;
    return n;
}

void NotificationCenter::deliver(const Notification &note)
{
    std::erase_if(observers, [](const Observer &o) { return o.observer.isNull(); });
    // Handlers may add or remove observers; deliver to those registered now, by id.
    std::vector<quint64> ids;
    for (const Observer &o : observers) {
        if (o.name == note.name && (!o.filtersObject || o.object == note.object.data()))
            ids.push_back(o.id);
    }
    for (quint64 id : ids) {
        auto it = std::find_if(observers.begin(), observers.end(), [id](const Observer &o) { return o.id == id; });
        // An observer removed by an earlier handler is skipped; one added during delivery is not
        // in ids, so it waits for the next post.
        if (it == observers.end() || it->observer.isNull())
            continue;
        Handler handler = it->handler; // the vector may change while it runs
        handler(note);
    }
}
