#include "ShareKit.h"

#include "OutsideComponent.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcShare, "tolva.platform.share")

ShareKit &ShareKit::shared()
{
    return OutsideComponent<ShareKit, RecordingShareKit>::shared();
}

void ShareKit::install(std::unique_ptr<ShareKit> kit)
{
    OutsideComponent<ShareKit, RecordingShareKit>::install(std::move(kit));
}

void ShareKit::addAccountUpdateHandler(const QObject *context, AccountHandler handler)
{
    if (context && handler)
        subscriptions.push_back({QPointer<const QObject>(context), std::move(handler)});
}

void ShareKit::raiseAccountUpdate(qint64 platform, const AccountUser &user)
{
    std::erase_if(subscriptions, [](const Subscription &s) { return s.context.isNull(); });
    // A copy: a handler may subscribe another one.
    const std::vector<Subscription> current = subscriptions;
    for (const Subscription &s : current) {
        if (s.context)
            s.handler(platform, user);
    }
}

void RecordingShareKit::registerApp(const QString &key)
{
    appKey = key;
    qCInfo(lcShare) << "registered";
}

void RecordingShareKit::connect(const Connector &connector)
{
    connectors.push_back(connector);
    qCInfo(lcShare) << "connected platform" << connector.platform;
}

bool RecordingShareKit::handleOpenURL(const QUrl &url, const QString &sourceApplication, const QVariant &annotation,
                                      ShareResponseReceiver *receiver)
{
    bool claimed = false;
    for (const Connector &c : connectors)
        claimed = claimed || (!c.urlScheme.isEmpty() && url.scheme().compare(c.urlScheme, Qt::CaseInsensitive) == 0);
    openedUrls.push_back({url, sourceApplication, annotation, receiver != nullptr, claimed});
    return claimed;
}
