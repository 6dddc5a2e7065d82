/*
 * Wraps one avahi client and a single entry group driven by Qt's poll. The constructor connects
 * and creates the group, keeping avahi's error text when either step fails. Entries go in through
 * addAddress and addService, then commit() announces them, and every call reports failure through
 * check(). Freeing the client in the destructor withdraws the whole group.
 */
#include "AvahiPublisher.h"

#include "Bonjour.h"

#include <avahi-client/client.h>
#include <avahi-client/publish.h>
#include <avahi-common/address.h>
#include <avahi-common/error.h>

namespace {

// State changes are ignored; callers poll isEstablished() instead.
void groupChanged(AvahiEntryGroup *, AvahiEntryGroupState, void *) {}

} // namespace

AvahiPublisher::AvahiPublisher()
{
    int error = 0;
    // With no flags, the client fails at once when no daemon is reachable, instead of waiting for
    // one.
    m_client = avahi_client_new(BonjourAvahi::qtPoll(), AvahiClientFlags(0), nullptr, nullptr, &error);
    if (!m_client) {
        m_error = QString::fromUtf8(avahi_strerror(error));
        return;
    }
    m_group = avahi_entry_group_new(m_client, groupChanged, nullptr);
    // When only the group fails, m_client stays set, so isConnected() is true while every add and
    // commit returns false.
    if (!m_group)
        m_error = QString::fromUtf8(avahi_strerror(avahi_client_errno(m_client)));
}

AvahiPublisher::~AvahiPublisher()
{
    if (m_client)
        avahi_client_free(m_client); // frees the group too
}

bool AvahiPublisher::check(int result, const char *what)
{
    // avahi reports errors as negative codes.
    if (result >= 0)
        return true;
    m_error = QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromUtf8(avahi_strerror(result)));
    return false;
}

bool AvahiPublisher::addAddress(const QString &hostName, const QString &ipv4)
{
    if (!m_group)
        return false;
    AvahiAddress address;
    if (!avahi_address_parse(ipv4.toUtf8().constData(), AVAHI_PROTO_INET, &address))
        return check(AVAHI_ERR_INVALID_ADDRESS, "address");
    // No reverse entry: the daemon's own host name already owns the address's one.
    return check(avahi_entry_group_add_address(m_group, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET, AVAHI_PUBLISH_NO_REVERSE,
                                               hostName.toUtf8().constData(), &address),
                 "host name");
}

bool AvahiPublisher::addService(const QString &name, const QString &type, quint16 port, const QString &hostName)
{
    if (!m_group)
        return false;
    const QByteArray host = hostName.toUtf8();
    // An empty host name becomes null, so the daemon uses its own host name; the domain and TXT
    // record are left null.
    return check(avahi_entry_group_add_service(m_group, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET, AvahiPublishFlags(0),
                                               name.toUtf8().constData(), type.toUtf8().constData(), nullptr,
                                               host.isEmpty() ? nullptr : host.constData(), port, nullptr),
                 "service");
}

bool AvahiPublisher::commit()
{
    return m_group && check(avahi_entry_group_commit(m_group), "commit");
}

bool AvahiPublisher::isEstablished() const
{
    return m_group && avahi_entry_group_get_state(m_group) == AVAHI_ENTRY_GROUP_ESTABLISHED;
}
