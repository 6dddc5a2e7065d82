#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <vector>

struct Notification
{
    QString name;
    QPointer<QObject> object; // the sender, when it gave one
    QVariantMap userInfo;
};

// Process-wide notifications by name. Observers are bound to a QObject's lifetime: once
// the observer is destroyed its handlers are never called. Handlers always run on the main
// thread: a post from the main thread delivers before post() returns, a post from another
// thread is queued to the main thread.
class NotificationCenter : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void(const Notification &)>;

    static NotificationCenter &defaultCenter();

    // object: only notifications posted with this sender reach the handler (null: any sender).
    void addObserver(const QObject *observer, const QString &name, Handler handler, const QObject *object = nullptr);
    // Removes every handler of the observer, or only those for one name.
    void removeObserver(const QObject *observer, const QString &name = QString());
    void post(const QString &name, QObject *object = nullptr, const QVariantMap &userInfo = {});

    int observerCount(const QString &name) const;

private:
    NotificationCenter();
    void deliver(const Notification &note);

    struct Observer
    {
        QPointer<const QObject> observer;
        QString name;
        Handler handler;
        QPointer<const QObject> object;
        bool filtersObject = false;
        quint64 id = 0;
    };
    std::vector<Observer> observers;
    quint64 nextId = 1;
};
