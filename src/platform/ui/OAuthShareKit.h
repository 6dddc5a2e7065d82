#pragma once

#include "ShareKit.h"

#include <QHash>
#include <QPointer>

// The social sign-in on OAuth 2.0: the authorization-code flow in the system browser with
// a redirect to a listener on 127.0.0.1, then the service's user information. A platform
// signs in when its connection names the three addresses and the platform is one whose
// answers this component reads (QQ through QZone, Sina Weibo); the others count as not
// connected. The service's token stays in memory and never reaches the console.
class OAuthShareKit : public ShareKit
{
public:
    OAuthShareKit();
    ~OAuthShareKit() override;

    void registerApp(const QString &appKey) override;
    // A later connection of a platform replaces its keys and addresses; it keeps its place.
    void connect(const Connector &connector) override;
    // The services answer through the loopback listener, not through URLs the app is opened with.
    bool handleOpenURL(const QUrl &url, const QString &sourceApplication, const QVariant &annotation,
                       ShareResponseReceiver *receiver) override;

    QList<qint64> connectedPlatforms() const override;
    void cancelAuth(qint64 platform) override;
    void getUserInfo(qint64 platform, const AuthOptions &options, const QObject *asker, UserHandler handler) override;

    // A share opens the platform's web share page in the system browser and reports ShareBegin:
    // nothing comes back to confirm it. A platform without a share page (WeChat) reports ShareFail.
    void shareContent(qint64 platform, const ShareContent &content, const AuthOptions &options, bool statusBarTips,
                      const QObject *asker, ShareHandler handler) override;
    void clientShareContent(qint64 platform, const ShareContent &content, bool statusBarTips, const QObject *asker,
                            ShareHandler handler) override;
    // The page a share of the content opens; empty when the platform has none.
    QUrl sharePageFor(qint64 platform, const ShareContent &content) const;

    // The loopback port a running sign-in of the platform listens on; 0 when none runs.
    quint16 listeningPort(qint64 platform) const;

    // How long the token and the user-information requests may take, each.
    static constexpr double kRequestSeconds = 20;

private:
    class Session;
    friend class Session;
    struct Authorization
    {
        QString token, uid;
    };
    const Connector *connectorFor(qint64 platform) const;
    void finished(Session *session, const UserResult &result);

    std::vector<Connector> connectors;
    QHash<qint64, QPointer<Session>> sessions;   // the running sign-in of each platform
    QHash<qint64, Authorization> authorizations; // those of this run, in memory only
};
