#pragma once

#include <QString>

// Publishes services and host names through the mDNS daemon (one avahi-client entry group),
// for the tests that run in the mDNS test namespace (run-test.sh mdns): never elsewhere.
// Main thread; avahi's callbacks come through Qt's event loop.
class AvahiPublisher
{
public:
    AvahiPublisher();
    ~AvahiPublisher(); // withdraws everything
    AvahiPublisher(const AvahiPublisher &) = delete;
    AvahiPublisher &operator=(const AvahiPublisher &) = delete;

    // Whether the daemon answered; else why not.
    bool isConnected() const { return m_client != nullptr; }
    QString error() const { return m_error; }

    // A host name ("Living-Room-TV-2.local") for an IPv4 address.
    bool addAddress(const QString &hostName, const QString &ipv4);
    // A service on a host (empty: the daemon's own host name).
    bool addService(const QString &name, const QString &type, quint16 port, const QString &hostName = {});
    // Announces what was added; isEstablished() tells when the daemon has.
    bool commit();
    bool isEstablished() const;

private:
    bool check(int result, const char *what);

    struct AvahiClient *m_client = nullptr;
    struct AvahiEntryGroup *m_group = nullptr;
    QString m_error;
};
