#include "Reachability.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QNetworkInformation>
#include <QThread>

#include <atomic>
#include <mutex>

Q_LOGGING_CATEGORY(lcReachability, "tolva.platform.reachability")

namespace {

// The system's answer is cached here on the main thread, where the back-end lives, so that
// worker threads (the synchronous sender) read it without touching the back-end object.
std::atomic<int> systemStatus{int(Reachability::Status::Unknown)};
std::atomic<bool> started{false};

// An installed provider; the lock only guards the pointer, so a call in progress keeps its
// provider alive through its own reference.
std::mutex providerLock;
std::shared_ptr<const Reachability::Provider> installedProvider;

std::shared_ptr<const Reachability::Provider> provider()
{
    std::lock_guard guard(providerLock);
    return installedProvider;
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

} // namespace

void Reachability::start()
{
    auto *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread() || started.exchange(true))
        return;
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        qCInfo(lcReachability) << "no network information back-end; reachability unknown";
        return;
    }
    auto *info = QNetworkInformation::instance();
    QObject::connect(info, &QNetworkInformation::reachabilityChanged, app, [] { refresh(); });
    QObject::connect(info, &QNetworkInformation::transportMediumChanged, app, [] { refresh(); });
    refresh();
}

Reachability::Status Reachability::currentStatus()
{
    if (const auto other = provider())
        return other->currentStatus();
    return Status(systemStatus.load());
}

bool Reachability::isReachable()
{
    return currentStatus() != Status::NotReachable;
}

void Reachability::install(std::shared_ptr<const Provider> provider)
{
    std::lock_guard guard(providerLock);
    installedProvider = std::move(provider);
}
