// The Bonjour back-end on avahi-client, driven by Qt's event loop: avahi's watches are socket
// notifiers and its timeouts are timers, so every callback runs on the main thread.
#include "Bonjour.h"

#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QTimer>

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-common/error.h>
#include <avahi-common/timeval.h>
#include <avahi-common/watch.h>

#include <memory>
#include <vector>

Q_DECLARE_LOGGING_CATEGORY(lcBonjour)

// avahi declares these types and leaves their content to the poll implementation.
struct AvahiWatch
{
    int fd = -1;
    AvahiWatchCallback callback = nullptr;
    void *userdata = nullptr;
    std::unique_ptr<QSocketNotifier> in, out;
    AvahiWatchEvent happened = AvahiWatchEvent(0);
    bool dispatching = false;
    bool freed = false;
};

struct AvahiTimeout
{
    AvahiTimeoutCallback callback = nullptr;
    void *userdata = nullptr;
    std::unique_ptr<QTimer> timer;
    bool dispatching = false;
    bool freed = false;
};

namespace {

// avahi may free a watch or timeout from inside its own callback; the object then goes once
// the callback has returned, its notifier or timer (the sender) on the next turn.
void releaseAfterDispatch(AvahiWatch *w)
{
    w->in.release()->deleteLater();
    w->out.release()->deleteLater();
    delete w;
}

void releaseAfterDispatch(AvahiTimeout *t)
{
    t->timer.release()->deleteLater();
    delete t;
}

void dispatch(AvahiWatch *w, AvahiWatchEvent event)
{
    w->dispatching = true;
    w->happened = event;
    w->callback(w, w->fd, event, w->userdata);
    w->dispatching = false;
    w->happened = AvahiWatchEvent(0);
    if (w->freed)
        releaseAfterDispatch(w);
}

void watchUpdate(AvahiWatch *w, AvahiWatchEvent event)
{
    w->in->setEnabled(!w->freed && (event & AVAHI_WATCH_IN));
    w->out->setEnabled(!w->freed && (event & AVAHI_WATCH_OUT));
}

AvahiWatch *watchNew(const AvahiPoll *, int fd, AvahiWatchEvent event, AvahiWatchCallback callback, void *userdata)
{
    auto *w = new AvahiWatch;
    w->fd = fd;
    w->callback = callback;
    w->userdata = userdata;
    w->in = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    w->out = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
    QObject::connect(w->in.get(), &QSocketNotifier::activated, w->in.get(), [w] { dispatch(w, AVAHI_WATCH_IN); });
    QObject::connect(w->out.get(), &QSocketNotifier::activated, w->out.get(), [w] { dispatch(w, AVAHI_WATCH_OUT); });
    watchUpdate(w, event);
    return w;
}

AvahiWatchEvent watchGetEvents(AvahiWatch *w)
{
    return w->happened;
}

void watchFree(AvahiWatch *w)
{
    watchUpdate(w, AvahiWatchEvent(0));
    if (w->dispatching) {
        w->freed = true;
        return;
    }
    delete w;
}

void timeoutUpdate(AvahiTimeout *t, const struct timeval *tv)
{
    if (!tv || t->freed) {
        t->timer->stop();
        return;
    }
    // avahi's times are absolute, on the wall clock; a due time in the past fires at once.
    const AvahiUsec wait = -avahi_age(tv);
    t->timer->start(wait <= 0 ? 0 : int(std::min<AvahiUsec>((wait + 999) / 1000, 24 * 3600 * 1000)));
}

AvahiTimeout *timeoutNew(const AvahiPoll *, const struct timeval *tv, AvahiTimeoutCallback callback, void *userdata)
{
    auto *t = new AvahiTimeout;
    t->callback = callback;
    t->userdata = userdata;
    t->timer = std::make_unique<QTimer>();
    t->timer->setSingleShot(true);
    QObject::connect(t->timer.get(), &QTimer::timeout, t->timer.get(), [t] {
        t->dispatching = true;
        t->callback(t, t->userdata);
        t->dispatching = false;
        if (t->freed)
            releaseAfterDispatch(t);
    });
    timeoutUpdate(t, tv);
    return t;
}

void timeoutFree(AvahiTimeout *t)
{
    t->timer->stop();
    if (t->dispatching) {
        t->freed = true;
        return;
    }
    delete t;
}

const AvahiPoll onQt = {
    nullptr, watchNew, watchUpdate, watchGetEvents, watchFree, timeoutNew, timeoutUpdate, timeoutFree,
};

// One client connection to the daemon for the process. A client whose daemon went away is
// replaced on the next use; the dead one is kept, since it may still be in its own callback.
class Connection
{
public:
    AvahiClient *client()
    {
        if (m_client && avahi_client_get_state(m_client) == AVAHI_CLIENT_FAILURE) {
            m_retired.push_back(m_client);
            m_client = nullptr;
        }
        if (!m_client) {
            int error = 0;
            m_client = avahi_client_new(&onQt, AvahiClientFlags(0), &Connection::stateChanged, nullptr, &error);
            if (!m_client)
                qCInfo(lcBonjour).noquote() << "no mDNS daemon to ask:" << avahi_strerror(error);
        }
        return m_client;
    }

private:
    static void stateChanged(AvahiClient *client, AvahiClientState state, void *)
    {
        if (state == AVAHI_CLIENT_FAILURE)
            qCWarning(lcBonjour).noquote() << "mDNS daemon lost:" << avahi_strerror(avahi_client_errno(client));
    }

    AvahiClient *m_client = nullptr;
    std::vector<AvahiClient *> m_retired;
};

QString text(const char *s)
{
    return s ? QString::fromUtf8(s) : QString();
}

class Browse : public BonjourBrowser::Backend::Operation
{
public:
    Browse(AvahiClient *client, const QString &type, const QString &domain, BonjourBrowser::Backend::Found found)
        : m_batch(std::move(found))
    {
        const QByteArray typeBytes = type.toUtf8(), domainBytes = domain.toUtf8();
        // IPv4 only: the receivers are reached over IPv4.
        m_browser = avahi_service_browser_new(client, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET, typeBytes.constData(),
                                              domain.isEmpty() ? nullptr : domainBytes.constData(), AvahiLookupFlags(0),
                                              &Browse::event, this);
        if (!m_browser)
            qCWarning(lcBonjour).noquote()
                << "cannot browse" << type << ":" << avahi_strerror(avahi_client_errno(client));
    }
    ~Browse() override
    {
        if (m_browser)
            avahi_service_browser_free(m_browser);
    }

private:
    static void event(AvahiServiceBrowser *, AvahiIfIndex interface, AvahiProtocol, AvahiBrowserEvent event,
                      const char *name, const char *type, const char *domain, AvahiLookupResultFlags, void *userdata)
    {
        auto *self = static_cast<Browse *>(userdata);
        switch (event) {
        case AVAHI_BROWSER_NEW:
            self->m_batch.found({text(name), text(type), text(domain), int(interface)});
            break;
        case AVAHI_BROWSER_ALL_FOR_NOW:
            self->m_batch.allForNow();
            break;
        case AVAHI_BROWSER_FAILURE:
            // Nothing more will come: what is held ends its batch.
            qCWarning(lcBonjour) << "browse failed";
            self->m_batch.allForNow();
            break;
        case AVAHI_BROWSER_REMOVE: // a service once reported stays reported
        case AVAHI_BROWSER_CACHE_EXHAUSTED:
            break;
        }
    }

    BonjourBatch m_batch;
    AvahiServiceBrowser *m_browser = nullptr;
};

class Resolve : public BonjourBrowser::Backend::Operation
{
public:
    Resolve(AvahiClient *client, const BonjourService &service, BonjourBrowser::Backend::Resolved resolved)
        : m_resolved(std::move(resolved))
    {
        const QByteArray name = service.name.toUtf8(), type = service.type.toUtf8(), domain = service.domain.toUtf8();
        if (client)
            m_resolver = avahi_service_resolver_new(
                client, service.interfaceIndex < 0 ? AVAHI_IF_UNSPEC : AvahiIfIndex(service.interfaceIndex),
                AVAHI_PROTO_INET, name.constData(), type.constData(), domain.isEmpty() ? nullptr : domain.constData(),
                AVAHI_PROTO_INET, AvahiLookupFlags(0), &Resolve::event, this);
        if (!m_resolver) {
            if (client)
                qCWarning(lcBonjour).noquote()
                    << "cannot resolve" << service.name << ":" << avahi_strerror(avahi_client_errno(client));
            failSoon();
        }
    }
    ~Resolve() override
    {
        if (m_resolver)
            avahi_service_resolver_free(m_resolver);
    }

private:
    // A resolve that cannot start reports its failure from the event loop, as any report.
    void failSoon()
    {
        m_failLater = std::make_unique<QTimer>();
        m_failLater->setSingleShot(true);
        QObject::connect(m_failLater.get(), &QTimer::timeout, m_failLater.get(), [this] { report(std::nullopt); });
        m_failLater->start(0);
    }

    static void event(AvahiServiceResolver *, AvahiIfIndex, AvahiProtocol, AvahiResolverEvent event, const char *name,
                      const char *, const char *, const char *hostName, const AvahiAddress *address, uint16_t port,
                      AvahiStringList *, AvahiLookupResultFlags, void *userdata)
    {
        auto *self = static_cast<Resolve *>(userdata);
        if (event != AVAHI_RESOLVER_FOUND || !address || address->proto != AVAHI_PROTO_INET) {
            qCDebug(lcBonjour).noquote() << "resolve failed:" << text(name);
            self->report(std::nullopt);
            return;
        }
        char ip[AVAHI_ADDRESS_STR_MAX] = {};
        avahi_address_snprint(ip, sizeof ip, address);
        // Host names come as "name.local"; the absolute form ends with the root's dot.
        QString host = text(hostName);
        if (!host.isEmpty() && !host.endsWith(u'.'))
            host += u'.';
        self->report(BonjourAddress{host, port, text(ip)});
    }

    void report(const std::optional<BonjourAddress> &address)
    {
        if (m_done)
            return;
        m_done = true;
        auto resolved = m_resolved; // the receiver may destroy this operation
        resolved(address);
    }

    BonjourBrowser::Backend::Resolved m_resolved;
    AvahiServiceResolver *m_resolver = nullptr;
    std::unique_ptr<QTimer> m_failLater;
    bool m_done = false;
};

// A browse without a daemon finds nothing; it has nothing to report.
class Nothing : public BonjourBrowser::Backend::Operation
{};

class AvahiBackend : public BonjourBrowser::Backend
{
public:
    std::unique_ptr<Operation> browse(const QString &type, const QString &domain, Found found) override
    {
        AvahiClient *client = m_connection.client();
        if (!client)
            return std::make_unique<Nothing>();
        return std::make_unique<Browse>(client, type, domain, std::move(found));
    }

    std::unique_ptr<Operation> resolve(const BonjourService &service, Resolved resolved) override
    {
        // Without a daemon the resolve fails (from the event loop, as any report).
        return std::make_unique<Resolve>(m_connection.client(), service, std::move(resolved));
    }

private:
    Connection m_connection;
};

} // namespace

std::shared_ptr<BonjourBrowser::Backend> BonjourAvahi::make()
{
    return std::make_shared<AvahiBackend>();
}

const AvahiPoll *BonjourAvahi::qtPoll()
{
    return &onQt;
}
