/*
 * Runs each secret-store request as a QtKeychain job on one shared worker thread, and blocks the
 * caller until the job reports back or the wait limit passes. set, get and remove all go through
 * run, which posts a lambda to the anchor object of KeychainThread. That lambda builds the job and
 * connects its finished signal to a handler. The handler maps the error, fills a shared Wait
 * record under its mutex and wakes the caller. After most failures the handler probes the session
 * bus with secretServiceReachable, so a missing service is reported as such.
 */
#include "SecretStore.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QLoggingCategory>
#include <QThread>

#include <qt6keychain/keychain.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>

Q_LOGGING_CATEGORY(lcSecrets, "tolva.platform.secrets")

namespace {

// The keychain library queues every job on one executor object made in the thread of the
// first job, so all jobs run on this one thread, which lives until the application ends.
class KeychainThread
{
public:
    // Creates the thread on first use from any thread; call_once makes concurrent first calls
    // build a single instance. Once the application's post routine has deleted it, instance is
    // null and this returns null, which run turns into an error.
    static QObject *context()
    {
        static std::once_flag once;
        std::call_once(once, [] {
            instance = new KeychainThread;
            // qAddPostRoutine runs when QCoreApplication is destroyed. exchange clears the pointer
            // before the delete, so a later context() sees null rather than a destroyed object.
            qAddPostRoutine([] { delete std::exchange(instance, nullptr); });
        });
        return instance ? instance->anchor : nullptr;
    }

private:
    KeychainThread()
    {
        thread.setObjectName(QStringLiteral("SecretStore"));
        anchor = new QObject;
        anchor->moveToThread(&thread);
        // The anchor is scheduled for deletion once the thread finishes.
        QObject::connect(&thread, &QThread::finished, anchor, &QObject::deleteLater);
        thread.start();
    }
    // Ends the event loop and blocks until the thread has stopped, so no job can still be running
    // on it afterwards.
    ~KeychainThread()
    {
        thread.quit();
        thread.wait();
    }

    QThread thread;
    QObject *anchor = nullptr; // lives on the thread; jobs are started in its context
    static inline KeychainThread *instance = nullptr;
};

// Only asked after a failure: tells "the service is missing" apart from other refusals.
bool secretServiceReachable()
{
    // A separate connection under its own name, so the probe does not touch the application's
    // default session-bus connection; it is dropped again at the end whatever the outcome.
    QDBusConnection bus =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("tolva-secrets-probe"));
    bool reachable = false;
    if (bus.isConnected() && bus.interface()) {
        const QString name = QStringLiteral("org.freedesktop.secrets");
        const QDBusReply<bool> registered = bus.interface()->isServiceRegistered(name);
        if (registered.isValid() && registered.value()) {
            reachable = true;
        } else {
            // A service that is not running yet but that the bus can start on demand also counts
            // as reachable.
            const QDBusMessage call = QDBusMessage::createMethodCall(
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListActivatableNames"));
            const QDBusReply<QStringList> activatable = bus.call(call);
            reachable = activatable.isValid() && activatable.value().contains(name);
        }
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("tolva-secrets-probe"));
    return reachable;
}

// CouldNotDeleteEntry and OtherError fall through to Other, as does any value the switch does not
// name.
SecretStore::Error mapError(QKeychain::Error error)
{
    switch (error) {
    case QKeychain::NoError:
        return SecretStore::Error::None;
    case QKeychain::EntryNotFound:
        return SecretStore::Error::NotFound;
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
        return SecretStore::Error::AccessDenied;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        return SecretStore::Error::NoSecretService;
    case QKeychain::CouldNotDeleteEntry:
    case QKeychain::OtherError:
        break;
    }
    return SecretStore::Error::Other;
}

} // namespace

SecretStore::SecretStore(const QString &service, int waitLimitMs)
    : service(service)
    , waitLimitMs(waitLimitMs)
{}

SecretStore::Result SecretStore::set(const QString &key, const QString &secret) const
{
    return run(Op::Set, key, secret);
}

SecretStore::Result SecretStore::get(const QString &key) const
{
    return run(Op::Get, key, {});
}

SecretStore::Result SecretStore::remove(const QString &key) const
{
    Result result = run(Op::Remove, key, {});
    if (result.error == Error::NotFound)
        result = Result{Error::None, {}, {}}; // already gone is what was asked
    return result;
}

SecretStore::Result SecretStore::run(Op op, const QString &key, const QString &secret) const
{
    // Null only once the application has begun tearing down.
    QObject *context = KeychainThread::context();
    if (!context)
        return {Error::Other, QStringLiteral("the secret store has shut down"), {}};

    struct Wait
    {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        Result result;
    };
    // Shared between the caller and the job's finished handler: if the caller times out and
    // returns, the handler still writes into a live record.
    auto wait = std::make_shared<Wait>();
    // Copied so that the lambda carries the name by value and does not capture this.
    const QString serviceName = service;

    // Queued onto the keychain thread, so the job is created there and its signals and deletion
    // run on that thread's event loop.
    QMetaObject::invokeMethod(
        context,
        [op, key, secret, serviceName, wait] {
            QKeychain::Job *job = nullptr;
            if (op == Op::Set) {
                auto *write = new QKeychain::WritePasswordJob(serviceName);
                write->setTextData(secret);
                job = write;
            } else if (op == Op::Get) {
                job = new QKeychain::ReadPasswordJob(serviceName);
            } else {
                job = new QKeychain::DeletePasswordJob(serviceName);
            }
            // With auto-delete the job is freed after finished is emitted, so the handler takes
            // everything it needs from finished before it returns.
            job->setAutoDelete(true);
            job->setInsecureFallback(false); // never a plain-text file
            job->setKey(key);
            QObject::connect(job, &QKeychain::Job::finished, job, [op, wait](QKeychain::Job *finished) {
                Result result;
                result.error = mapError(finished->error());
                if (result.error != Error::None && result.error != Error::NotFound &&
                    result.error != Error::NoSecretService && !secretServiceReachable())
                    result.error = Error::NoSecretService;
                if (result.error == Error::NoSecretService)
                    result.message = QStringLiteral("no secret service is available (%1)").arg(finished->errorString());
                else if (result.error != Error::None)
                    result.message = finished->errorString();
                // Only read jobs carry text, so the cast is made only for Get and only on success.
                if (op == Op::Get && result.error == Error::None)
                    result.value = static_cast<QKeychain::ReadPasswordJob *>(finished)->textData();
                // Published under the mutex, so the waiting caller sees finished and result
                // together.
                std::lock_guard lock(wait->mutex);
                wait->result = std::move(result);
                wait->finished = true;
                wait->done.notify_all();
            });
            job->start();
        },
        Qt::QueuedConnection);

    std::unique_lock lock(wait->mutex);
    // The predicate covers spurious wake-ups and a handler that finished before the wait began.
    // With the default limit of 30000 ms, a job still running after 30 seconds gives TimedOut; its
    // later result lands in the shared record and is discarded.
    if (!wait->done.wait_for(lock, std::chrono::milliseconds(waitLimitMs), [&] { return wait->finished; })) {
        qCWarning(lcSecrets) << "secret store did not answer in" << waitLimitMs << "ms";
        return {Error::TimedOut, QStringLiteral("the secret service did not answer"), {}};
    }
    // NotFound is an expected answer for get and remove, so it is not logged.
    if (!wait->result.ok() && wait->result.error != Error::NotFound)
        qCWarning(lcSecrets).noquote() << "secret store:" << wait->result.message;
    return wait->result;
}
