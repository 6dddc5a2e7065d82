#pragma once

#include "Bonjour.h"

#include <QHash>
#include <QObject>
#include <QStringList>

#include <memory>

// Bonjour of the test's choosing instead of avahi, for the life of the object: the test
// announces services to the running browses and says where each one resolves to. Reports and
// resolves arrive from the event loop, as the real ones do.
class FakeBonjour
{
public:
    FakeBonjour();
    ~FakeBonjour(); // avahi again
    FakeBonjour(const FakeBonjour &) = delete;
    FakeBonjour &operator=(const FakeBonjour &) = delete;

    // One batch of reports to every browse of the type: all but the last say more are coming.
    void announce(const QStringList &names, const QString &type = QStringLiteral("_airplay._tcp"));
    // Where a service resolves to; a service without an address fails to resolve.
    void setAddress(const QString &name, const BonjourAddress &address);
    // Held resolves answer only when released (or never).
    void holdResolves(bool hold);
    void releaseResolves();

    int runningBrowses() const;
    // Resolves started and not yet answered or abandoned.
    int pendingResolves() const;
    // Names of every resolve started, in order.
    QStringList resolveRequests() const;

    class Backend;

private:
    std::shared_ptr<Backend> m_backend;
};
