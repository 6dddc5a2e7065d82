#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

// Receives requests and responses that a messaging client sends back through an open-URL.
class ShareResponseReceiver
{
public:
    virtual ~ShareResponseReceiver() = default;
    virtual void onReq(const QVariantMap &request) { Q_UNUSED(request); }
    virtual void onResp(const QVariantMap &response) { Q_UNUSED(response); }
};

// The social share-and-login component: registered once with the app's key, then connected
// to each service with that service's keys. It reports fresh account information as an event
// and claims the URLs the app is opened with when they come back from a service.
class ShareKit
{
public:
    // The component's platform numbers (Sina Weibo 1 and QZone 6 are stored in the account cache).
    enum Platform : qint64 {
        SinaWeibo = 1,
        QZone = 6,
        QQ = 30,
        WeChatSession = 40,
        WeChatTimeline = 41,
    };

    // One connection as the app makes it.
    struct Connector
    {
        Platform platform = SinaWeibo;
        QString appKey; // the service's application key or id
        QString appSecret;
        QString redirectUri;
        QStringList connectorClasses; // the service's own pieces the connection goes through
        QString urlScheme;            // the scheme of the URLs the service sends back
    };

    // What the event carries: the platform and the account's user object.
    struct AccountUser
    {
        QString nickname; // null when the service reported none
        QVariantMap raw;
    };
    using AccountHandler = std::function<void(qint64 platform, const AccountUser &user)>;

    virtual ~ShareKit() = default;

    virtual void registerApp(const QString &appKey) = 0;
    virtual void connect(const Connector &connector) = 0;
    // True when the URL belongs to a connected service (it is then handled).
    virtual bool handleOpenURL(const QUrl &url, const QString &sourceApplication, const QVariant &annotation,
                               ShareResponseReceiver *receiver) = 0;

    // The handler runs for every account event while the context exists.
    void addAccountUpdateHandler(const QObject *context, AccountHandler handler);
    // Raised by the component when a service reported the account (sign-in, profile fetch).
    void raiseAccountUpdate(qint64 platform, const AccountUser &user);

    // The installed component (a RecordingShareKit until another is installed).
    static ShareKit &shared();
    static void install(std::unique_ptr<ShareKit> kit);

private:
    struct Subscription
    {
        QPointer<const QObject> context;
        AccountHandler handler;
    };
    std::vector<Subscription> subscriptions;
};

// Keeps the registration and the connections in the order made, and every URL offered.
// A URL is claimed when its scheme is one a connection declared.
class RecordingShareKit : public ShareKit
{
public:
    void registerApp(const QString &appKey) override;
    void connect(const Connector &connector) override;
    bool handleOpenURL(const QUrl &url, const QString &sourceApplication, const QVariant &annotation,
                       ShareResponseReceiver *receiver) override;

    struct OpenedUrl
    {
        QUrl url;
        QString sourceApplication;
        QVariant annotation;
        bool receiverGiven = false;
        bool claimed = false;
    };

    QString appKey; // empty until registerApp
    std::vector<Connector> connectors;
    std::vector<OpenedUrl> openedUrls;
};
