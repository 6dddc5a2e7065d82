#pragma once

#include <QList>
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
// to each service with that service's keys. It signs a user in with a service and fetches
// that user, reports fresh account information as an event and claims the URLs the app is
// opened with when they come back from a service.
class ShareKit
{
public:
    // The component's platform numbers (Sina Weibo 1 and QZone 6 are stored in the account cache;
    // QQ sign-in goes through QZone).
    enum Platform : qint64 {
        SinaWeibo = 1,
        QZone = 6,
        WeChatSession = 22,
        WeChatTimeline = 23,
        QQ = 30,
    };

    // One connection as the app makes it.
    struct Connector
    {
        Platform platform = SinaWeibo;
        QString appKey; // the service's application key or id (the sign-in's client id)
        QString appSecret;
        QString redirectUri;
        QStringList connectorClasses; // the service's own pieces the connection goes through
        QString urlScheme;            // the scheme of the URLs the service sends back
        // Where the service signs users in; a connection without all three cannot sign in.
        QUrl authorizeUrl, tokenUrl, userInfoUrl;
        // The service's web page that takes a share; none: the platform cannot share that way.
        QUrl sharePage;

        bool canSignIn() const { return !authorizeUrl.isEmpty() && !tokenUrl.isEmpty() && !userInfoUrl.isEmpty(); }
    };

    // What the account event carries: the platform and the account's user object.
    struct AccountUser
    {
        QString nickname; // null when the service reported none
        QVariantMap raw;
    };
    using AccountHandler = std::function<void(qint64 platform, const AccountUser &user)>;

    // How a sign-in goes; the component may show its own view for it.
    struct AuthOptions
    {
        bool autoAuth = false;      // sign in when the user is not yet authorised
        bool allowCallback = false; // the service may answer through a redirect to the app
        int viewStyle = 0;          // the component's look of its sign-in view
    };

    // The answer of a user fetch.
    struct PlatformUser
    {
        QString uid;
        QString nickname;       // null when the service reported none
        QVariantMap sourceData; // the service's own user dictionary
    };
    enum ErrorCode {
        NoError = 0,
        NotConnected = 1, // the platform was never connected, or cannot sign in
        Cancelled = 2,    // cancelAuth, or another sign-in of the platform took its place
        Refused = 3,      // the user or the service said no
        Failed = 4,       // a request failed or its answer made no sense
        TimedOut = 5,
    };
    struct UserResult
    {
        bool success = false;
        PlatformUser user;
        ErrorCode errorCode = NoError;
        QString errorDescription;
    };
    using UserHandler = std::function<void(const UserResult &result)>;

    // What a share carries.
    struct ShareContent
    {
        QString content;
        QString defaultContent;    // what the service shows when the content is empty
        QString image;             // the app picture's name
        QString imageUrl;          // or an attachment made from a picture's address
        double imageQuality = 1.0; // the picture goes out as JPEG at this quality
        QString title;
        QString url;
        QString description;
        int mediaType = 0; // 2: news
    };
    // The state a share ends in.
    enum ShareState {
        ShareBegin = 0,
        ShareSuccess = 1,
        ShareFail = 2,
        ShareCancel = 3,
    };
    using ShareHandler = std::function<void(qint64 platform, ShareState state)>;

    ShareKit();
    virtual ~ShareKit();
    ShareKit(const ShareKit &) = delete;
    ShareKit &operator=(const ShareKit &) = delete;

    virtual void registerApp(const QString &appKey) = 0;
    virtual void connect(const Connector &connector) = 0;
    // True when the URL belongs to a connected service (it is then handled).
    virtual bool handleOpenURL(const QUrl &url, const QString &sourceApplication, const QVariant &annotation,
                               ShareResponseReceiver *receiver) = 0;

    // The connected platforms, each once, in the order of their first connection.
    virtual QList<qint64> connectedPlatforms() const = 0;
    // Whether the service's own client app can share in one step (none can here).
    virtual bool supportsOneKeyShare(qint64 platform) const;
    // Forgets the platform's authorisation, so the next fetch signs the user in afresh; a
    // sign-in of the platform still running ends with Cancelled.
    virtual void cancelAuth(qint64 platform) = 0;
    virtual AuthOptions authOptions(bool autoAuth, bool allowCallback, int viewStyle);
    // Signs the user in with the platform as needed and fetches that user. The answer comes
    // later on the main thread, and only while the asker exists; a success also raises the
    // account event.
    virtual void getUserInfo(qint64 platform, const AuthOptions &options, const QObject *asker,
                             UserHandler handler) = 0;

    // Shares the content to the platform through the service's interface. The state comes back
    // once, on a later turn of the main thread, only while the asker exists.
    virtual void shareContent(qint64 platform, const ShareContent &content, const AuthOptions &options,
                              bool statusBarTips, const QObject *asker, ShareHandler handler) = 0;
    // Shares through the service's own client application; answered like shareContent.
    virtual void clientShareContent(qint64 platform, const ShareContent &content, bool statusBarTips,
                                    const QObject *asker, ShareHandler handler) = 0;

    // The handler runs for every account event while the context exists.
    void addAccountUpdateHandler(const QObject *context, AccountHandler handler);
    // Raised by the component when a service reported the account (sign-in, profile fetch).
    void raiseAccountUpdate(qint64 platform, const AccountUser &user);

    // The installed component (an OAuthShareKit until another is installed).
    static ShareKit &shared();
    static void install(std::unique_ptr<ShareKit> kit);

protected:
    // The one way a fetch is answered: on a later turn of the main thread, the account event
    // first on success, then the asker's handler while the asker exists. Nothing is delivered
    // once this component is gone.
    void answer(qint64 platform, const QObject *asker, UserHandler handler, const UserResult &result);
    // The one way a share is answered: on a later turn of the main thread, while the asker exists.
    void answerShare(qint64 platform, const QObject *asker, ShareHandler handler, ShareState state);
    // The platforms of the connections, each once, in the order of the first connection.
    static QList<qint64> platformsInOrder(const std::vector<Connector> &connectors);
    // Lives as long as this component: the parent and context of its pending work.
    QObject *lifetime() const { return answers.get(); }

private:
    struct Subscription
    {
        QPointer<const QObject> context;
        AccountHandler handler;
    };
    std::vector<Subscription> subscriptions;
    std::unique_ptr<QObject> answers; // the context of the queued answers
};
