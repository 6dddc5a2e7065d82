/*
 * Signs a user in to a social service through an OAuth 2 authorization-code flow redirected to a
 * loopback port, and shares by opening a service's web share page in the browser. getUserInfo
 * checks the platform's connector and answers at once when it cannot go on; otherwise it starts a
 * Session, which is kept in sessions under its platform and is a child of lifetime(). The session
 * either reuses a stored authorization or runs the browser flow, and then fetches the user. Every
 * session ends in end(), which calls finished(); that drops the session from sessions, keeps a
 * successful authorization and answers the handler.
 */
#include "OAuthShareKit.h"

#include "OAuthAnswer.h"

#include "Scheduler.h"
#include "Text.h"
#include "Window.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QOAuth2AuthorizationCodeFlow>
#include <QOAuthHttpServerReplyHandler>
#include <QTcpSocket>
#include <QUrlQuery>

#include <optional>

Q_LOGGING_CATEGORY(lcShare, "tolva.platform.share")

namespace {

using OAuthAnswer::Dialect;
using OAuthAnswer::dialectOf;

ShareKit::UserResult failure(ShareKit::ErrorCode code, const QString &description)
{
    return OAuthAnswer::failure(code, description);
}

} // namespace

// One sign-in of one platform: the listener, the flow and the user-information request. It
// ends exactly once, through end(), and is then deleted on a later turn.
class OAuthShareKit::Session : public QObject
{
public:
    // Precondition: the platform has a dialect. getUserInfo only builds sessions from
    // connectorFor, which checks that. Because the parent is kit.lifetime(), the kit's destructor
    // deletes any session that is left.
    Session(OAuthShareKit &kit, const Connector &connector, const QObject *asker, UserHandler handler)
        : QObject(kit.lifetime())
        , kit(kit)
        , connector(connector)
        , dialect(*dialectOf(connector.platform))
        , asker(asker)
        , handler(std::move(handler))
    {
        // network is declared before flow, so the flow's manager outlives the flow during
        // destruction.
        flow.setNetworkAccessManager(&network);
    }

    // Stops the loopback port from accepting a browser after the session goes.
    ~Session() override { closeListener(); }

    // With an authorisation of this run, only the user is fetched; otherwise the user signs
    // in through the browser first.
    void start(const std::optional<Authorization> &known)
    {
        // With a known authorization no listener is made, so port() stays 0.
        if (known) {
            authorization = *known;
            requestUser();
            return;
        }
        // The handler's default is every interface: the redirect is only ever for this machine.
        listener = new QOAuthHttpServerReplyHandler(QHostAddress::LocalHost, 0, this);
        // Port 0 lets the system pick a free port. If listening fails, the sign-in ends inside
        // start(); getUserInfo has already registered the session, so finished() can remove it.
        if (!listener->isListening()) {
            end(failure(Failed, QStringLiteral("no loopback port to listen on")));
            return;
        }
        flow.setReplyHandler(listener);
        flow.setAuthorizationUrl(connector.authorizeUrl);
        flow.setAccessTokenUrl(connector.tokenUrl);
        flow.setClientIdentifier(connector.appKey);
        flow.setClientIdentifierSharedKey(connector.appSecret);
        flow.setScope(QString::fromLatin1(dialect.scope));
        QObject::connect(&flow, &QAbstractOAuth::authorizeWithBrowser, this, [this](const QUrl &url) {
            if (!Application::shared().openURL(url))
                end(failure(Failed, QStringLiteral("the browser did not open")));
        });
        // Qt compares the redirect's state with its own and ignores a mismatch.
        QObject::connect(&flow, &QAbstractOAuth::statusChanged, this, [this](QAbstractOAuth::Status status) {
            // The deadline starts only once the code is back. The user's time in the browser is
            // not limited.
            if (status == QAbstractOAuth::Status::TemporaryCredentialsReceived)
                armDeadline(); // the code came back: the token request goes out now
        });
        QObject::connect(&flow, &QAbstractOAuth2::error, this,
                         [this](const QString &error, const QString &description, const QUrl &) {
                             // Only a denial by the user counts as Refused. When the service gives
                             // no description, the error code itself becomes the description.
                             const ErrorCode code = error == QLatin1String("access_denied") ? Refused : Failed;
                             end(failure(code, description.isEmpty() ? error : description));
                         });
        QObject::connect(&flow, &QAbstractOAuth::granted, this, [this] {
            // The user id comes from the token answer's extra fields, under the dialect's key:
            // "openid" for QZone and "uid" for Sina Weibo.
            authorization = {flow.token(), flow.extraTokens().value(QString::fromLatin1(dialect.uidKey)).toString()};
            if (authorization.uid.isEmpty()) {
                end(failure(Failed, QStringLiteral("the token answer names no user")));
                return;
            }
            requestUser();
        });
        // Qt leaves the flow waiting after a failed token request, an error answer or an answer
        // without a token: whatever reply is not the user's ends the sign-in unless it granted.
        QObject::connect(&network, &QNetworkAccessManager::finished, this, [this](QNetworkReply *reply) {
            // This sees every reply of the manager, the token request included. The user reply has
            // its own handler, and nothing counts once the session has ended.
            if (reply == userReply || done)
                return;
            if (reply->error() != QNetworkReply::NoError) {
                end(failure(Failed, QStringLiteral("the token request failed")));
                return;
            }
            // The check waits one turn, so the flow's own handling of the same reply can grant
            // first. Only a flow that is still not granted after that ends the sign-in.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (!done && flow.status() != QAbstractOAuth::Status::Granted)
                        end(failure(Failed, QStringLiteral("no token in the answer")));
                },
                Qt::QueuedConnection);
        });
        // Starts the flow, which asks for the authorization page through authorizeWithBrowser.
        flow.grant();
    }

    // Does nothing on a session that has already ended, because end() runs only once.
    void cancel() { end(failure(Cancelled, QStringLiteral("cancelled"))); }

    // 0 while reusing an authorization, and after end() has closed the listener.
    quint16 port() const { return listener && listener->isListening() ? listener->port() : 0; }

private:
    void armDeadline()
    {
        // Only one timer runs at a time. The token request and the user request each get a full
        // kRequestSeconds.
        Scheduler::cancel(deadline);
        deadline = Scheduler::after(kRequestSeconds, this, [this] {
            end(failure(TimedOut, QStringLiteral("the service did not answer in time")));
        });
    }

    void requestUser()
    {
        // Items are added to the query the user-information address already has. For QZone this
        // gives access_token, oauth_consumer_key and openid; Sina Weibo gets access_token and uid.
        QUrl url = connector.userInfoUrl;
        QUrlQuery query(url);
        query.addQueryItem(QStringLiteral("access_token"), authorization.token);
        if (dialect.sendsClientId)
            query.addQueryItem(QStringLiteral("oauth_consumer_key"), connector.appKey);
        query.addQueryItem(QString::fromLatin1(dialect.uidKey), authorization.uid);
        url.setQuery(query);
        // The deadline is armed before the request goes out, so a request that never finishes
        // still ends the session.
        armDeadline();
        userReply = network.get(QNetworkRequest(url));
        // The captured reply is compared with the current one, so a superseded reply is ignored.
        // end() sets done before aborting, so the finished that abort emits is ignored too.
        QObject::connect(userReply, &QNetworkReply::finished, this, [this, reply = userReply] {
            if (reply != userReply || done)
                return;
            userAnswered(reply);
        });
    }

    void userAnswered(QNetworkReply *reply)
    {
        if (reply->error() != QNetworkReply::NoError) {
            end(failure(Failed, QStringLiteral("the user request failed")));
            return;
        }
        // readUser decides success or failure from the body; a successful result carries the uid
        // from the token answer.
        end(OAuthAnswer::readUser(dialect, reply->readAll(), authorization.uid));
    }

    void closeListener()
    {
        // listener is a QPointer, so this is skipped when there is no listener or it is already
        // gone.
        if (listener)
            listener->close();
    }

    void end(const UserResult &result)
    {
        // Every outcome (error, timeout, cancel, answer) goes through here, so the handler is
        // answered exactly once.
        if (done)
            return;
        done = true;
        Scheduler::cancel(deadline);
        closeListener();
        if (userReply)
            userReply->abort();
        // The kit answers the handler and takes the session out of sessions while it is still
        // alive; deletion comes later.
        kit.finished(this, result);
        // This may run inside the listener's signal, before it writes its page to the browser:
        // the page leaves first, then the session goes.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Flushing pushes the redirect page to the browser before deleteLater takes the
                // listener and its sockets with the session.
                if (listener) {
                    for (QTcpSocket *browser : listener->findChildren<QTcpSocket *>())
                        browser->flush();
                }
                deleteLater();
            },
            Qt::QueuedConnection);
    }

public:
    OAuthShareKit &kit;
    const Connector connector;
    // Points at a row of the static dialect table.
    const Dialect &dialect;
    // Becomes null if the asker is destroyed before the answer.
    QPointer<const QObject> asker;
    UserHandler handler;
    // Filled from the known authorization or the granted token. finished() stores it only when the
    // sign-in succeeds.
    Authorization authorization;

private:
    QNetworkAccessManager network; // declared before the flow, which uses it until it goes
    QOAuth2AuthorizationCodeFlow flow;
    QPointer<QOAuthHttpServerReplyHandler> listener;
    QPointer<QNetworkReply> userReply;
    quint64 deadline = 0;
    // Set by end(). The reply handlers test it, so nothing acts after the end.
    bool done = false;
};

OAuthShareKit::OAuthShareKit() = default;

OAuthShareKit::~OAuthShareKit()
{
    // A sign-in still running, or ending, goes with the component, unanswered (the sessions
    // are the only children of its lifetime object).
    const QObjectList left = lifetime()->children();
    // The sessions are deleted without end(), so their handlers get no answer.
    qDeleteAll(left);
}

void OAuthShareKit::registerApp(const QString &appKey)
{
    Q_UNUSED(appKey);
    // Logs only; the key is not used. Sign-in keys come from the connectors.
    qCInfo(lcShare) << "registered";
}

void OAuthShareKit::connect(const Connector &connector)
{
    // A platform keeps a single connector: connecting again replaces it in place and keeps its
    // position.
    for (Connector &known : connectors) {
        if (known.platform == connector.platform) {
            known = connector;
            return;
        }
    }
    connectors.push_back(connector);
}

bool OAuthShareKit::handleOpenURL(const QUrl &url, const QString &sourceApplication, const QVariant &annotation,
                                  ShareResponseReceiver *receiver)
{
    Q_UNUSED(url);
    Q_UNUSED(sourceApplication);
    Q_UNUSED(annotation);
    Q_UNUSED(receiver);
    // Nothing is handled here; the sign-in redirect reaches the loopback listener instead.
    return false;
}

const ShareKit::Connector *OAuthShareKit::connectorFor(qint64 platform) const
{
    // The first connector of the platform decides. It counts only if it can sign in, has an app
    // key and its platform has a dialect.
    for (const Connector &c : connectors) {
        if (c.platform == platform)
            return c.canSignIn() && !c.appKey.isEmpty() && dialectOf(platform) ? &c : nullptr;
    }
    return nullptr;
}

QList<qint64> OAuthShareKit::connectedPlatforms() const
{
    std::vector<Connector> usable;
    for (const Connector &c : connectors) {
        // Keeps only the connectors that connectorFor accepts, then passes them to
        // platformsInOrder.
        if (connectorFor(c.platform))
            usable.push_back(c);
    }
    return platformsInOrder(usable);
}

void OAuthShareKit::cancelAuth(qint64 platform)
{
    // The stored authorization is forgotten, so the next getUserInfo goes through the browser
    // again, or is refused without autoAuth. A running sign-in ends as Cancelled, and finished()
    // stores nothing from it.
    authorizations.remove(platform);
    if (Session *running = sessions.value(platform))
        running->cancel();
}

void OAuthShareKit::getUserInfo(qint64 platform, const AuthOptions &options, const QObject *asker, UserHandler handler)
{
    const Connector *connector = connectorFor(platform);
    // Unusable platforms are answered at once, and no session is made.
    if (!connector) {
        answer(platform, asker, std::move(handler), failure(NotConnected, QStringLiteral("platform not connected")));
        return;
    }
    std::optional<Authorization> known;
    if (authorizations.contains(platform))
        known = authorizations.value(platform);
    // Without a stored authorization, the browser is used only when autoAuth allows it.
    if (!known && !options.autoAuth) {
        answer(platform, asker, std::move(handler), failure(Refused, QStringLiteral("not authorised")));
        return;
    }
    // One sign-in per platform. The running one ends as Cancelled, and finished() removes it
    // before the new one is inserted.
    if (Session *running = sessions.value(platform))
        running->cancel();
    auto *session = new Session(*this, *connector, asker, std::move(handler));
    // The session is inserted before start(), because start() may end synchronously and finished()
    // must find the entry to remove it.
    sessions.insert(platform, session);
    session->start(known);
}

void OAuthShareKit::finished(Session *session, const UserResult &result)
{
    const qint64 platform = session->connector.platform;
    // The entry is removed only while it still names this session, so an ended session never drops
    // another one.
    if (sessions.value(platform) == session)
        sessions.remove(platform);
    // A stored authorization lets later calls skip the browser until cancelAuth.
    if (result.success)
        authorizations.insert(platform, session->authorization);
    qCInfo(lcShare) << "sign-in of platform" << platform << (result.success ? "done" : "ended:")
                    << result.errorDescription;
    answer(platform, session->asker, session->handler, result);
}

QUrl OAuthShareKit::sharePageFor(qint64 platform, const ShareContent &content) const
{
    QUrl page;
    // If several connectors share the platform, the last one's share page is used.
    for (const Connector &c : connectors) {
        if (c.platform == platform)
            page = c.sharePage;
    }
    if (page.isEmpty())
        return {};
    // Sina Weibo's page takes the whole text as its title; the others a title and a summary.
    const QString text = content.content.isEmpty() ? content.defaultContent : content.content;
    QList<std::pair<QString, QString>> pairs;
    if (!content.url.isEmpty())
        pairs.append({QStringLiteral("url"), content.url});
    if (platform == SinaWeibo) {
        pairs.append({QStringLiteral("title"), text});
    } else {
        pairs.append({QStringLiteral("title"), content.title});
        pairs.append({QStringLiteral("summary"), text});
    }
    if (!content.description.isEmpty())
        pairs.append({QStringLiteral("desc"), content.description});
    QStringList query;
    // Each key and value goes through Text::escapeComponent, and the query is set in StrictMode so
    // those escapes are kept as they are.
    for (const auto &[key, value] : pairs)
        query << Text::escapeComponent(key) + u'=' + Text::escapeComponent(value);
    page.setQuery(query.join(u'&'), QUrl::StrictMode);
    return page;
}

void OAuthShareKit::shareContent(qint64 platform, const ShareContent &content, const AuthOptions &options,
                                 bool statusBarTips, const QObject *asker, ShareHandler handler)
{
    Q_UNUSED(options);
    Q_UNUSED(statusBarTips);
    const QUrl page = sharePageFor(platform, content);
    // Success means only that the browser opened the page. ShareBegin is the only success answer;
    // no later result is reported.
    const bool opened = !page.isEmpty() && Application::shared().openURL(page);
    qCInfo(lcShare) << "share to platform" << platform << (opened ? "opened its page" : "has no share page");
    answerShare(platform, asker, std::move(handler), opened ? ShareBegin : ShareFail);
}

void OAuthShareKit::clientShareContent(qint64 platform, const ShareContent &content, bool statusBarTips,
                                       const QObject *asker, ShareHandler handler)
{
    // No service's client application is here: its web page stands in for it.
    shareContent(platform, content, {}, statusBarTips, asker, std::move(handler));
}

quint16 OAuthShareKit::listeningPort(qint64 platform) const
{
    const Session *running = sessions.value(platform);
    // 0 when no sign-in is running for the platform, or when it has no listener.
    return running ? running->port() : 0;
}
