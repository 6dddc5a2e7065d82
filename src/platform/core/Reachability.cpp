#include "Reachability.h"

#include "ProcessEnd.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QNetworkInformation>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

Q_LOGGING_CATEGORY(lcReachability, "tolva.platform.reachability")

namespace {

constexpr std::chrono::milliseconds kFirstAnswerWait{2000};

// The system's answer is cached here on the main thread, where the back-end lives, so that
// worker threads (the synchronous sender) read it without touching the back-end object.
std::atomic<int> systemStatus{int(Reachability::Status::Unknown)};
std::atomic<bool> started{false};

// Set once the back-end has loaded and given its first answer, or failed to load.
std::mutex answerLock;
Immortal<std::condition_variable> answerCame;
bool answered = false;

void markAnswered()
{
    {
        std::lock_guard guard(answerLock);
        answered = true;
    }
    answerCame->notify_all();
}

// An installed provider; the lock only guards the pointer, so a call in progress keeps its
// provider alive through its own reference. A worker may still ask while the program ends.
std::mutex providerLock;
Immortal<std::shared_ptr<const Reachability::Provider>> installedProvider;

std::shared_ptr<const Reachability::Provider> provider()
{
    std::lock_guard guard(providerLock);
    return *installedProvider;
}

Reachability::Status fromSystem(const QNetworkInformation &info)
{
    using R = QNetworkInformation::Reachability;
    using M = QNetworkInformation::TransportMedium;
    switch (info.reachability()) {
    case R::Unknown:
        return Reachability::Status::Unknown;
    case R::Disconnected:
    case R::Local:
    case R::Site:
        return Reachability::Status::NotReachable;
    case R::Online:
        break;
    }
    switch (info.transportMedium()) {
    case M::WiFi:
        return Reachability::Status::ReachableViaWiFi;
    case M::Cellular:
        return Reachability::Status::ReachableViaWWAN;
    default:
        return Reachability::Status::ReachableOther;
    }
}

void refresh()
{
    if (auto *info = QNetworkInformation::instance())
        systemStatus = int(fromSystem(*info));
}

// Loading the system's back-end opens plugins and asks the system, which takes a while: it
// happens on this thread, beside whatever the app is doing, and the back-end lives here, so its
// answers land in systemStatus here. Until the first answer the status is Unknown (counted as
// reachable).
class Watcher : public QThread
{
public:
    explicit Watcher(QThread *main)
        : m_main(main)
    {
        setObjectName(QStringLiteral("Reachability"));
    }

    // The application is going: this thread ends, and the back-end's clean-up, handed to it
    // and not yet run, runs here on the main thread.
    void stop()
    {
        quit();
        wait();
        if (auto *info = QNetworkInformation::instance())
            QCoreApplication::sendPostedEvents(info, QEvent::MetaCall);
    }

protected:
    void run() override
    {
        if (QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
            auto *info = QNetworkInformation::instance();
            QObject::connect(info, &QNetworkInformation::reachabilityChanged, info, [] { refresh(); });
            QObject::connect(info, &QNetworkInformation::transportMediumChanged, info, [] { refresh(); });
            refresh();
        } else {
            qCInfo(lcReachability) << "no network information back-end; reachability unknown";
        }
        markAnswered();
        exec();
        // What is left of the back-end goes to the main thread, which deletes it with the
        // application (its events waiting here go along).
        if (auto *info = QNetworkInformation::instance(); info && info->thread() == this)
            info->moveToThread(m_main);
    }

private:
    QThread *const m_main;
};

Watcher *watcher = nullptr;

} // namespace

void Reachability::start()
{
    auto *app = QCoreApplication::instance();
    if (!app || started)
        return;
    if (QThread::currentThread() != app->thread()) {
        QMetaObject::invokeMethod(
            app, [] { start(); }, Qt::QueuedConnection);
        return;
    }
    if (started.exchange(true))
        return;
    // Registered before the back-end's own clean-up, so it runs after that has been handed over.
    qAddPostRoutine([] {
        if (!watcher)
            return;
        watcher->stop();
        delete watcher;
        watcher = nullptr;
        started = false;
    });
    watcher = new Watcher(app->thread());
    watcher->start();
}

Reachability::Status Reachability::currentStatus()
{
    if (const auto other = provider())
        return other->currentStatus();
    start();
    // A worker (the synchronous sender) may wait a moment for the back-end's first answer,
    // which its ask has just sent for; the main thread never waits.
    auto *app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        std::unique_lock guard(answerLock);
        answerCame->wait_for(guard, kFirstAnswerWait, [] { return answered; });
    }
    return Status(systemStatus.load());
}

bool Reachability::isReachable()
{
    return currentStatus() != Status::NotReachable;
}

void Reachability::install(std::shared_ptr<const Provider> provider)
{
    std::lock_guard guard(providerLock);
    *installedProvider = std::move(provider);
}
