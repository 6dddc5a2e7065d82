#include "SampleReceivers.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

Q_DECLARE_LOGGING_CATEGORY(lcSample)

namespace {

// An operation is a QObject so that a report queued for it is dropped once it is gone.
class Lookup : public QObject, public BonjourBrowser::Backend::Operation
{};

} // namespace

class SampleReceivers::Directory : public BonjourBrowser::Backend
{
public:
    struct Entry
    {
        QString name;
        BonjourAddress address;
    };

    std::unique_ptr<BonjourBrowser::Backend::Operation> browse(const QString &type, const QString &,
                                                               Found found) override
    {
        auto operation = std::make_unique<Lookup>();
        if (type != kServiceType || entries.empty())
            return operation;
        QPointer<Lookup> running(operation.get());
        QTimer::singleShot(0, operation.get(), [running, found, entries = entries, type] {
            // The receiver of a report may end the browse in the middle of the batch.
            for (size_t i = 0; i < entries.size() && running; ++i)
                found(BonjourService{entries[i].name, type, QStringLiteral("local"), 1}, i + 1 < entries.size());
        });
        return operation;
    }

    std::unique_ptr<BonjourBrowser::Backend::Operation> resolve(const BonjourService &service,
                                                                Resolved resolved) override
    {
        auto operation = std::make_unique<Lookup>();
        std::optional<BonjourAddress> address;
        for (const Entry &entry : entries)
            if (entry.name == service.name && service.type == kServiceType)
                address = entry.address;
        QTimer::singleShot(0, operation.get(), [resolved, address] { resolved(address); });
        return operation;
    }

    std::vector<Entry> entries;
};

SampleReceivers::SampleReceivers()
    : directory(std::make_shared<Directory>())
{
    // A television, and the dongle: its service name begins with "Beamo", its host name with
    // "TolvaTV".
    all.push_back(
        std::make_unique<SimulatedReceiver>(QStringLiteral("客厅电视"), QStringLiteral("Living-Room-TV.local.")));
    all.push_back(
        std::make_unique<SimulatedReceiver>(QStringLiteral("Beamo-Sample"), QStringLiteral("TolvaTV-Sample.local.")));
    // A video pushed to the dongle starts it; its position then moves on as it plays.
    remote = std::make_unique<SimulatedDongle>();
    remote->setAdvancesWithTime(true);
    SimulatedDongle *dongle = remote.get();
    all.back()->setRequestObserver([dongle](const SimulatedReceiver::Request &request) {
        if (request.method == "POST" && request.path == QLatin1String("/play"))
            dongle->startPlaying();
    });
}

SampleReceivers::~SampleReceivers()
{
    directory->entries.clear();
    // The dongle's receiver tells the dongle of pushes from its own thread: it stops first.
    all.clear();
}

std::shared_ptr<BonjourBrowser::Backend> SampleReceivers::bonjour() const
{
    return directory;
}

bool SampleReceivers::start()
{
    // Casting works without the remote-control side: its port stays 0 then.
    if (!remote->start())
        qCWarning(lcSample) << "the simulated dongle cannot bind its command port";
    directory->entries.clear();
    for (const auto &receiver : all) {
        if (!receiver->start())
            return false;
        directory->entries.push_back(
            {receiver->name(), BonjourAddress{receiver->hostName(), receiver->port(), QStringLiteral("127.0.0.1")}});
    }
    return true;
}
