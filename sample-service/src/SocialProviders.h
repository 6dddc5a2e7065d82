#pragma once

#include "HttpServer.h"

#include <QHash>
#include <QJsonObject>
#include <QString>

#include <optional>

// Stand-ins of the two social services' sign-in, OAuth 2.0 with an authorization code, under
// /oauth/<service>/ ("qq", "weibo"): not requests of the API the client speaks, but pages and
// endpoints of other services, like the pictures and media.
//
//   GET  authorize  client_id, redirect_uri, response_type=code, scope, state: a redirect at
//                   once to redirect_uri (an http address on 127.0.0.1 only) with code and state,
//                   or error=access_denied while the service is switched to refuse; an unknown
//                   client or another redirect gets 400 and no redirect.
//   POST token      grant_type=authorization_code, code (once), redirect_uri, client_id,
//                   client_secret: access_token, expires_in, refresh_token and the user's id
//                   ("openid" for QQ, "uid" for Weibo).
//   GET  userinfo   access_token and the user's id (QQ also oauth_consumer_key): the user's
//                   dictionary, which tests may replace.
//
// Not thread-safe by itself: the sample service calls it under its lock.
class SocialProviders
{
public:
    SocialProviders();

    static bool handles(const QString &path);
    // The methods each endpoint takes; anything else is off the service's own interface.
    static bool allows(const QByteArray &method, const QString &path);
    HttpReply handle(const ServerRequest &request, const QString &base);

    void setUserInfo(const QString &service, const QJsonObject &info);
    void setDenied(const QString &service, bool denied);
    QString uid(const QString &service) const;

private:
    struct Provider
    {
        QString clientId, clientSecret, uidKey, uid;
        bool sendsClientId = false;
        bool denied = false;
        std::optional<QJsonObject> userInfo; // the default is made with the service's address
    };
    struct Grant
    {
        QString service, clientId, redirectUri;
    };

    HttpReply authorize(Provider &provider, const QString &service, const ServerRequest &request);
    HttpReply token(Provider &provider, const QString &service, const ServerRequest &request);
    HttpReply userInfo(const Provider &provider, const QString &service, const ServerRequest &request,
                       const QString &base);
    static QJsonObject defaultUserInfo(const QString &service, const QString &uid, const QString &base);

    QHash<QString, Provider> providers; // by service
    QHash<QString, Grant> codes;        // one-time codes
    QHash<QString, QString> tokens;     // access token -> service
};
