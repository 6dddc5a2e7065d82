/*
 * Records what the code under test asks of ShareKit, for tests to check afterwards. Calls are
 * logged as text in `calls`, while shares, fetch options and opened URLs are kept whole.
 * getUserInfo answers with the result scripted for its platform. Both share calls answer with the
 * shared shareState.
 */
#include "RecordingShareKit.h"

void RecordingShareKit::registerApp(const QString &key)
{
    appKey = key;
}

void RecordingShareKit::connect(const Connector &connector)
{
    connectors.push_back(connector);
}

// A URL is claimed when a registered connector's non-empty scheme matches the URL's scheme,
// ignoring case. Every URL is logged with its claim and whether a receiver came with it.
bool RecordingShareKit::handleOpenURL(const QUrl &url, const QString &sourceApplication, const QVariant &annotation,
                                      ShareResponseReceiver *receiver)
{
    bool claimed = false;
    for (const Connector &c : connectors)
        claimed = claimed || (!c.urlScheme.isEmpty() && url.scheme().compare(c.urlScheme, Qt::CaseInsensitive) == 0);
    openedUrls.push_back({url, sourceApplication, annotation, receiver != nullptr, claimed});
    return claimed;
}

QList<qint64> RecordingShareKit::connectedPlatforms() const
{
    return platformsInOrder(connectors);
}

void RecordingShareKit::cancelAuth(qint64 platform)
{
    calls << QStringLiteral("cancelAuth %1").arg(platform);
}

// Logs the flags as 0/1, then returns what the base ShareKit builds.
ShareKit::AuthOptions RecordingShareKit::authOptions(bool autoAuth, bool allowCallback, int viewStyle)
{
    calls << QStringLiteral("authOptions %1 %2 %3").arg(int(autoAuth)).arg(int(allowCallback)).arg(viewStyle);
    return ShareKit::authOptions(autoAuth, allowCallback, viewStyle);
}

// A platform with nothing scripted gets a Failed result described as "nothing scripted".
void RecordingShareKit::getUserInfo(qint64 platform, const AuthOptions &options, const QObject *asker,
                                    UserHandler handler)
{
    calls << QStringLiteral("getUserInfo %1").arg(platform);
    fetchOptions << options;
    answer(platform, asker, std::move(handler),
           scripted.value(platform, failed(Failed, QStringLiteral("nothing scripted"))));
}

void RecordingShareKit::shareContent(qint64 platform, const ShareContent &content, const AuthOptions &options,
                                     bool statusBarTips, const QObject *asker, ShareHandler handler)
{
    calls << QStringLiteral("shareContent %1").arg(platform);
    shares.push_back({platform, content, options, statusBarTips});
    answerShare(platform, asker, std::move(handler), shareState);
}

void RecordingShareKit::clientShareContent(qint64 platform, const ShareContent &content, bool statusBarTips,
                                           const QObject *asker, ShareHandler handler)
{
    calls << QStringLiteral("clientShareContent %1").arg(platform);
    // Client shares take no auth options, so nullopt is recorded in their place.
    shares.push_back({platform, content, std::nullopt, statusBarTips});
    answerShare(platform, asker, std::move(handler), shareState);
}

// Builds a successful result for scripting getUserInfo answers.
ShareKit::UserResult RecordingShareKit::signedIn(const QString &uid, const QString &nickname,
                                                 const QVariantMap &sourceData)
{
    UserResult result;
    result.success = true;
    result.user = {uid, nickname, sourceData};
    return result;
}

// Builds a failure result for scripting; success keeps its default.
ShareKit::UserResult RecordingShareKit::failed(ErrorCode code, const QString &description)
{
    UserResult result;
    result.errorCode = code;
    result.errorDescription = description;
    return result;
}
