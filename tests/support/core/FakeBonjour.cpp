/*
 * Stands in for the Bonjour backend by installing a shared Backend into BonjourBrowser. Each
 * browse and resolve makes a FakeOperation and records it, and the operation's destructor removes
 * that record through a weak pointer to the backend. Announcements and resolve answers are posted
 * through the operation's timer, so they arrive from the event loop and are dropped once the
 * operation is gone. With hold set, answers wait for releaseResolves().
 */
#include "FakeBonjour.h"

#include <QPointer>
#include <QTimer>

#include <vector>

namespace {

// An operation is a QObject so that a report queued for it is dropped once it is gone.
class FakeOperation : public QObject, public BonjourBrowser::Backend::Operation
{
public:
    explicit FakeOperation(std::function<void(FakeOperation *)> ended)
        : m_ended(std::move(ended))
    {}
    ~FakeOperation() override { m_ended(this); }

    // Runs fn from the event loop, unless this operation is gone by then.
    void later(std::function<void()> fn) { QTimer::singleShot(0, this, std::move(fn)); }

private:
    std::function<void(FakeOperation *)> m_ended;
};

} // namespace

class FakeBonjour::Backend : public BonjourBrowser::Backend, public std::enable_shared_from_this<Backend>
{
public:
    struct Browse
    {
        FakeOperation *operation;
        QString type;
        Found found;
    };
    struct Resolve
    {
        FakeOperation *operation;
        BonjourService service;
        Resolved resolved;
    };

    std::unique_ptr<Operation> browse(const QString &type, const QString &, Found found) override
    {
        // An operation may outlive the fake (a browser the test leaves behind).
        auto operation = std::make_unique<FakeOperation>([weak = weak_from_this()](FakeOperation *gone) {
            if (auto self = weak.lock())
                std::erase_if(self->browses, [gone](const Browse &b) { return b.operation == gone; });
        });
        browses.push_back({operation.get(), type, std::move(found)});
        return operation;
    }

    std::unique_ptr<Operation> resolve(const BonjourService &service, Resolved resolved) override
    {
        auto operation = std::make_unique<FakeOperation>([weak = weak_from_this()](FakeOperation *gone) {
            if (auto self = weak.lock())
                std::erase_if(self->resolves, [gone](const Resolve &r) { return r.operation == gone; });
        });
        // requests keeps every name ever asked for, while resolves loses entries as they are
        // answered or abandoned.
        requests.append(service.name);
        resolves.push_back({operation.get(), service, std::move(resolved)});
        if (!hold)
            answer(resolves.back());
        return operation;
    }

    void answer(const Resolve &resolve)
    {
        FakeOperation *operation = resolve.operation;
        // The address is looked up when the answer is queued, not when it is delivered. A name
        // with no address yields nullopt, which reports a failed resolve.
        const std::optional<BonjourAddress> address = addresses.contains(resolve.service.name)
                                                          ? std::optional(addresses.value(resolve.service.name))
                                                          : std::nullopt;
        operation->later([weak = weak_from_this(), operation, address] {
            auto self = weak.lock();
            if (!self)
                return;
            auto &pending = self->resolves;
            // The record is looked up again because it may be gone by delivery. Releasing twice
            // queues two answers, and only the first still finds the record.
            auto it = std::find_if(pending.begin(), pending.end(),
                                   [operation](const Resolve &r) { return r.operation == operation; });
            if (it == pending.end())
                return;
            // The callback is copied before the record is erased, since erasing destroys it.
            Resolved resolved = it->resolved;
            pending.erase(it);
            resolved(address);
        });
    }

    std::vector<Browse> browses;
    std::vector<Resolve> resolves;
    QHash<QString, BonjourAddress> addresses;
    QStringList requests;
    bool hold = false;
};

FakeBonjour::FakeBonjour()
    : m_backend(std::make_shared<Backend>())
{
    BonjourBrowser::install(m_backend);
}

FakeBonjour::~FakeBonjour()
{
    BonjourBrowser::install(nullptr);
}

void FakeBonjour::announce(const QStringList &names, const QString &type)
{
    for (const Backend::Browse &browse : m_backend->browses) {
        if (browse.type != type)
            continue;
        // The QPointer lets the loop stop as soon as a report destroys the operation.
        QPointer<FakeOperation> operation(browse.operation);
        Backend::Found found = browse.found;
        browse.operation->later([operation, found, names, type] {
            // A receiver may end the browse in the middle of the batch.
            for (qsizetype i = 0; i < names.size() && operation; ++i)
                found(BonjourService{names[i], type, QStringLiteral("local"), 1}, i + 1 < names.size());
        });
    }
}

void FakeBonjour::setAddress(const QString &name, const BonjourAddress &address)
{
    m_backend->addresses.insert(name, address);
}

void FakeBonjour::holdResolves(bool hold)
{
    m_backend->hold = hold;
}

void FakeBonjour::releaseResolves()
{
    // answer() only queues work, so resolves does not change during this loop; each entry stays
    // pending until its answer is delivered.
    for (const Backend::Resolve &resolve : m_backend->resolves)
        m_backend->answer(resolve);
}

int FakeBonjour::runningBrowses() const
{
    return int(m_backend->browses.size());
}

int FakeBonjour::pendingResolves() const
{
    return int(m_backend->resolves.size());
}

QStringList FakeBonjour::resolveRequests() const
{
    return m_backend->requests;
}
