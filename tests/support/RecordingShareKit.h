#pragma once

#include "ShareKit.h"

#include <QMap>
#include <QStringList>

#include <optional>

// The share component of the screen tests, installed through ShareKit::install: it keeps the
// registration, the connections and every URL offered in the order made, lists every call a
// screen makes of it ("cancelAuth 6", "authOptions 1 1 2", "getUserInfo 6") and answers user
// fetches with the results the test scripted (an unscripted platform fails); every share is
// kept and answered with the state the test set.
// A URL is claimed when its scheme is one a connection declared; every connected platform
// counts as connected.
class RecordingShareKit : public ShareKit
{
public:
    void registerApp(const QString &appKey) override;
    void connect(const Connector &connector) override;
    bool handleOpenURL(const QUrl &url, const QString &sourceApplication, const QVariant &annotation,
                       ShareResponseReceiver *receiver) override;

    QList<qint64> connectedPlatforms() const override;
    void cancelAuth(qint64 platform) override;
    AuthOptions authOptions(bool autoAuth, bool allowCallback, int viewStyle) override;
    void getUserInfo(qint64 platform, const AuthOptions &options, const QObject *asker, UserHandler handler) override;
    // Recorded as "shareContent 6" and "clientShareContent 1", answered with shareState.
    void shareContent(qint64 platform, const ShareContent &content, const AuthOptions &options, bool statusBarTips,
                      const QObject *asker, ShareHandler handler) override;
    void clientShareContent(qint64 platform, const ShareContent &content, bool statusBarTips, const QObject *asker,
                            ShareHandler handler) override;

    // The answer of the next fetches of a platform.
    void scriptUser(qint64 platform, const UserResult &result) { scripted[platform] = result; }
    static UserResult signedIn(const QString &uid, const QString &nickname, const QVariantMap &sourceData);
    static UserResult failed(ErrorCode code, const QString &description);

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
    QStringList calls;
    QList<AuthOptions> fetchOptions; // the options of every fetch, in order

    // Every share, in order; shareOptions is empty for a share through the client.
    struct Share
    {
        qint64 platform = 0;
        ShareContent content;
        std::optional<AuthOptions> shareOptions;
        bool statusBarTips = false;
    };
    std::vector<Share> shares;
    ShareState shareState = ShareSuccess; // the answer of every share

private:
    QMap<qint64, UserResult> scripted;
};
