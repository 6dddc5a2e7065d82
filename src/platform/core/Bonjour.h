#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// One service a browse found, as it was announced.
struct BonjourService
{
    QString name;            // the instance name the user sees, e.g. "Living Room"
    QString type;            // "_airplay._tcp"
    QString domain;          // "local"
    int interfaceIndex = -1; // where it was seen; the resolve asks there (-1: anywhere)

    bool operator==(const BonjourService &) const = default;
};

// Where a resolved service listens.
struct BonjourAddress
{
    QString hostName; // fully qualified, with the closing dot: "Living-Room.local."
    quint16 port = 0;
    QString ipv4; // dotted text; empty when the service has no IPv4 address
};

// Finds services of a type on the local network (IPv4 only). Reports come in batches: every
// report but the last of a batch says that more are coming. Runs on the main thread; the
// reports arrive there too, never from inside searchForServices().
class BonjourBrowser : public QObject
{
    Q_OBJECT
public:
    // What browses and resolves: avahi unless another is installed (a fake in tests, the
    // sample receivers with the embedded sample service). Main thread only. An operation
    // reports from the event loop, never from inside the call that started it, and never
    // once it has been destroyed; it may be destroyed from inside its own report.
    class Backend
    {
    public:
        virtual ~Backend() = default;
        class Operation
        {
        public:
            virtual ~Operation() = default;
        };
        using Found = std::function<void(const BonjourService &service, bool moreComing)>;
        // Once; nothing means the resolve failed.
        using Resolved = std::function<void(const std::optional<BonjourAddress> &address)>;
        virtual std::unique_ptr<Operation> browse(const QString &type, const QString &domain, Found found) = 0;
        virtual std::unique_ptr<Operation> resolve(const BonjourService &service, Resolved resolved) = 0;
    };
    // Browsers and resolves made from now on use it; null goes back to avahi.
    static void install(std::shared_ptr<Backend> backend);
    static std::shared_ptr<Backend> backend();

    explicit BonjourBrowser(QObject *parent = nullptr);
    ~BonjourBrowser() override;

    // Starts a search, ending any earlier one; an empty domain means the default domains.
    void searchForServices(const QString &type, const QString &domain = {});
    void stop();
    bool isSearching() const { return m_browse != nullptr; }

signals:
    void serviceFound(const BonjourService &service, bool moreComing);

private:
    std::unique_ptr<Backend::Operation> m_browse;
};

// Resolves one service, or fails when it cannot or when the time-out has passed. The time-out
// runs on the Scheduler, so tests drive it with virtual time. Destroying it abandons the resolve.
class BonjourResolve : public QObject
{
    Q_OBJECT
public:
    explicit BonjourResolve(const BonjourService &service, QObject *parent = nullptr);
    ~BonjourResolve() override;

    const BonjourService &service() const { return m_service; }
    // Exactly one of the signals follows, on a later turn of the event loop.
    void start(double timeoutSeconds);
    bool isRunning() const { return m_operation != nullptr; }

signals:
    void resolved(const BonjourAddress &address);
    void failed();

private:
    void finish(const std::optional<BonjourAddress> &address);

    BonjourService m_service;
    std::unique_ptr<BonjourBrowser::Backend::Operation> m_operation;
    quint64 m_timeout = 0;
};

// avahi ends a burst of reports with one "all for now" instead of flagging each report, so a
// report is held until the next event tells whether more follow: it ends its batch when it is
// the last one before "all for now", or when it comes after it. "All for now" with nothing
// held reports nothing.
class BonjourBatch
{
public:
    explicit BonjourBatch(BonjourBrowser::Backend::Found out)
        : m_out(std::move(out))
    {}
    void found(const BonjourService &service);
    void allForNow();

private:
    BonjourBrowser::Backend::Found m_out;
    std::optional<BonjourService> m_held;
    bool m_pastAllForNow = false;
};

struct AvahiPoll;

namespace BonjourAvahi {
// The avahi-client back-end, on Qt's event loop.
std::shared_ptr<BonjourBrowser::Backend> make();
// avahi's watches and timeouts on Qt's event loop (main thread), for any avahi client of the
// process: its callbacks then run on the main thread.
const AvahiPoll *qtPoll();
} // namespace BonjourAvahi
