#include "Bonjour.h"

#include "ProcessEnd.h"
#include "Scheduler.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcBonjour, "tolva.platform.bonjour")

namespace {

std::shared_ptr<BonjourBrowser::Backend> &installedBackend()
{
    static Immortal<std::shared_ptr<BonjourBrowser::Backend>> backend;
    return *backend;
}

} // namespace

void BonjourBrowser::install(std::shared_ptr<Backend> backend)
{
    if (backend)
        ProcessEnd::atEnd(ProcessEnd::Stage::Components, [] { installedBackend().reset(); });
    installedBackend() = std::move(backend);
}

std::shared_ptr<BonjourBrowser::Backend> BonjourBrowser::backend()
{
    if (auto installed = installedBackend())
        return installed;
    // Made on first use and never destroyed: its client connection lives as long as the
    // process, and is left to the system at exit.
    static const auto *avahi = new std::shared_ptr<Backend>(BonjourAvahi::make());
    return *avahi;
}

BonjourBrowser::BonjourBrowser(QObject *parent)
    : QObject(parent)
{}

BonjourBrowser::~BonjourBrowser() = default;

void BonjourBrowser::searchForServices(const QString &type, const QString &domain)
{
    m_browse.reset();
    // A receiver of the report may destroy this browser, so nothing here runs after the emit.
    m_browse = backend()->browse(type, domain, [this](const BonjourService &service, bool moreComing) {
        emit serviceFound(service, moreComing);
    });
}

void BonjourBrowser::stop()
{
    m_browse.reset();
}

BonjourResolve::BonjourResolve(const BonjourService &service, QObject *parent)
    : QObject(parent)
    , m_service(service)
{}

BonjourResolve::~BonjourResolve()
{
    if (m_timeout)
        Scheduler::cancel(m_timeout);
}

void BonjourResolve::start(double timeoutSeconds)
{
    if (m_operation)
        return;
    m_operation = BonjourBrowser::backend()->resolve(
        m_service, [this](const std::optional<BonjourAddress> &address) { finish(address); });
    m_timeout = Scheduler::after(timeoutSeconds, this, [this] {
        m_timeout = 0;
        qCDebug(lcBonjour).noquote() << "resolve timed out:" << m_service.name;
        finish(std::nullopt);
    });
}

void BonjourResolve::finish(const std::optional<BonjourAddress> &address)
{
    if (!m_operation)
        return;
    m_operation.reset(); // it may be the caller: backends allow that
    if (m_timeout)
        Scheduler::cancel(m_timeout);
    m_timeout = 0;
    if (address)
        emit resolved(*address);
    else
        emit failed();
}

void BonjourBatch::found(const BonjourService &service)
{
    auto out = m_out; // a receiver may destroy this batch's owner
    if (m_pastAllForNow) {
        out(service, false);
        return;
    }
    const std::optional<BonjourService> previous = std::exchange(m_held, service);
    if (previous)
        out(*previous, true);
}

void BonjourBatch::allForNow()
{
    auto out = m_out;
    m_pastAllForNow = true;
    const std::optional<BonjourService> held = std::exchange(m_held, std::nullopt);
    if (held)
        out(*held, false);
}
