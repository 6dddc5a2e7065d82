#include "SocialProviders.h"

#include "Catalogue.h"
#include "Text.h"

#include <QJsonDocument>
#include <QUrl>
#include <QUrlQuery>

namespace {

// The leading slash makes section 0 empty, so "/oauth/qq/token" gives "token"; deeper paths still
// give section 3, which is why handle counts slashes.
QString endpointOf(const QString &path)
{
    return path.section(u'/', 3, 3);
}

// Section 2: "/oauth/weibo/userinfo" gives "weibo".
QString serviceOf(const QString &path)
{
    return path.section(u'/', 2, 2);
}

HttpReply jsonReply(const QJsonObject &object, int status = 200)
{
    return HttpReply::json(QJsonDocument(object).toJson(QJsonDocument::Compact), status);
}

// The body is {"error": error}, the shape every failure of token and userinfo takes.
HttpReply oauthError(int status, const QString &error)
{
    return jsonReply(QJsonObject{{"error", error}}, status);
}

// Only a listener of this machine may receive a code.
bool loopbackRedirect(const QUrl &url)
{
    return url.isValid() && url.scheme() == QLatin1String("http") &&
           (url.host() == QLatin1String("127.0.0.1") || url.host() == QLatin1String("localhost")) && url.port() > 0;
}

} // namespace

// Fields in order: clientId, clientSecret, uidKey, uid, sendsClientId, denied, userInfo; only QQ
// has sendsClientId on, so only its userinfo demands oauth_consumer_key.
SocialProviders::SocialProviders()
{
    // The clients the app ships with (its default settings).
    providers.insert(QStringLiteral("qq"),
                     {QStringLiteral("5827140386"), QStringLiteral("tWq3Lm8XbN2vHs6K"), QStringLiteral("openid"),
                      QStringLiteral("8A3F0C1D2E4B5A6978C0D1E2F3A4B5C6"), true, false, std::nullopt});
    providers.insert(QStringLiteral("weibo"),
                     {QStringLiteral("6417395824"), QStringLiteral("b7e1a45c09f3d2862ce4a1f05b93d7e6"),
                      QStringLiteral("uid"), QStringLiteral("5830174296"), false, false, std::nullopt});
}

// A prefix test only; service, depth and method are judged in handle.
bool SocialProviders::handles(const QString &path)
{
    return path.startsWith(QLatin1String("/oauth/"));
}

// Only "token" takes POST; every other endpoint name, known or not, takes GET or HEAD, so "POST
// /oauth/qq/authorize" is refused and "GET /oauth/qq/foo" reaches handle's final 404.
bool SocialProviders::allows(const QByteArray &method, const QString &path)
{
    const QString endpoint = endpointOf(path);
    if (endpoint == QLatin1String("token"))
        return method == "POST";
    return method == "GET" || method == "HEAD";
}

HttpReply SocialProviders::handle(const ServerRequest &request, const QString &base)
{
    const QString service = serviceOf(request.path);
    const QString endpoint = endpointOf(request.path);
    auto provider = providers.find(service);
    // Three slashes exactly: "/oauth/qq" (two) and "/oauth/qq/token/x" (four) both 404, and so
    // does a wrong method.
    if (provider == providers.end() || request.path.count(u'/') != 3 || !allows(request.method, request.path))
        return HttpReply::text(404, "not found\n");
    if (endpoint == QLatin1String("authorize"))
        return authorize(provider.value(), service, request);
    if (endpoint == QLatin1String("token"))
        return token(provider.value(), service, request);
    if (endpoint == QLatin1String("userinfo"))
        return userInfo(provider.value(), service, request, base);
    return HttpReply::text(404, "not found\n");
}

HttpReply SocialProviders::authorize(Provider &provider, const QString &service, const ServerRequest &request)
{
    // The client is judged before the response type and the redirect, so a request wrong on all
    // three gets "unknown client".
    if (request.param(QStringLiteral("client_id")) != provider.clientId)
        return HttpReply::text(400, "unknown client\n");
    if (request.param(QStringLiteral("response_type")) != QLatin1String("code"))
        return HttpReply::text(400, "unsupported response type\n");
    const QString redirectUri = request.param(QStringLiteral("redirect_uri"));
    QUrl redirect(redirectUri);
    if (!loopbackRedirect(redirect))
        return HttpReply::text(400, "redirect not allowed\n");
    QUrlQuery answer(redirect);
    if (provider.denied) {
        answer.addQueryItem(QStringLiteral("error"), QStringLiteral("access_denied"));
    } else {
        // Stored under redirectUri as sent, not normalised; token compares that text exactly.
        const QString code = Text::md5(Text::uuid()).left(20);
        codes.insert(code, {service, provider.clientId, redirectUri});
        answer.addQueryItem(QStringLiteral("code"), code);
    }
    // State is echoed in both cases, after error or code.
    answer.addQueryItem(QStringLiteral("state"), request.param(QStringLiteral("state")));
    redirect.setQuery(answer);
    return HttpReply::redirect(redirect.toEncoded());
}

HttpReply SocialProviders::token(Provider &provider, const QString &service, const ServerRequest &request)
{
    // Client credentials are checked before the grant type, so a wrong secret gives 401 whatever
    // else is sent.
    if (request.param(QStringLiteral("client_id")) != provider.clientId ||
        request.param(QStringLiteral("client_secret")) != provider.clientSecret)
        return oauthError(401, QStringLiteral("invalid_client"));
    if (request.param(QStringLiteral("grant_type")) != QLatin1String("authorization_code"))
        return oauthError(400, QStringLiteral("unsupported_grant_type"));
    // A code is good once, for the client and the redirect it was given with.
    const auto grant = codes.find(request.param(QStringLiteral("code")));
    if (grant == codes.end())
        return oauthError(400, QStringLiteral("invalid_grant"));
    // Copied before the erase, which would leave the iterator dangling; the code is spent even
    // when the match below fails.
    const Grant given = grant.value();
    codes.erase(grant);
    if (given.service != service || given.clientId != provider.clientId ||
        given.redirectUri != request.param(QStringLiteral("redirect_uri")))
        return oauthError(400, QStringLiteral("invalid_grant"));
    const QString accessToken = Text::md5(Text::uuid());
    tokens.insert(accessToken, service);
    // expires_in is 7776000 seconds, 90 days of 86400; the refresh token is never stored, so
    // nothing accepts it.
    return jsonReply(QJsonObject{{"access_token", accessToken},
                                 {"expires_in", 7776000},
                                 {"refresh_token", Text::md5(Text::uuid())},
                                 {provider.uidKey, provider.uid}});
}

HttpReply SocialProviders::userInfo(const Provider &provider, const QString &service, const ServerRequest &request,
                                    const QString &base)
{
    // An unknown token looks up an empty string, which never equals a service name; a QQ token
    // shown to Weibo fails too.
    const bool tokenValid = tokens.value(request.param(QStringLiteral("access_token"))) == service;
    const bool clientNamed =
        !provider.sendsClientId || request.param(QStringLiteral("oauth_consumer_key")) == provider.clientId;
    if (!tokenValid || !clientNamed)
        return oauthError(401, QStringLiteral("invalid_token"));
    if (request.param(provider.uidKey) != provider.uid)
        return oauthError(400, QStringLiteral("invalid_user"));
    // defaultUserInfo is built on every call, even when an override is set.
    return jsonReply(provider.userInfo.value_or(defaultUserInfo(service, provider.uid, base)));
}

QJsonObject SocialProviders::defaultUserInfo(const QString &service, const QString &uid, const QString &base)
{
    auto avatar = [&](int size) { return Catalogue::imageUrl(base, QStringLiteral("avatar"), service, size, size); };
    // Any service other than "qq" gets the Weibo shape.
    if (service == QLatin1String("qq"))
        return QJsonObject{{"ret", 0},
                           {"msg", ""},
                           {"nickname", "澜图QQ用户"},
                           {"gender", "男"},
                           {"city", "杭州"},
                           {"is_lost", 0},
                           {"figureurl", avatar(30)},
                           {"figureurl_qq_1", avatar(40)},
                           {"figureurl_qq_2", avatar(100)}};
    // id is numeric; a uid that is not a number becomes 0.
    return QJsonObject{{"id", uid.toLongLong()},
                       {"idstr", uid},
                       {"name", "澜图微博用户"},
                       {"gender", "m"},
                       {"city", "1"},
                       {"created_at", "Mon Mar 02 09:00:00 +0800 2015"},
                       {"avatar_large", avatar(180)},
                       {"avatar_hd", avatar(640)}};
}

// An unknown service is ignored; once set, the override stays until replaced, since nothing clears
// it back to the default.
void SocialProviders::setUserInfo(const QString &service, const QJsonObject &info)
{
    if (auto provider = providers.find(service); provider != providers.end())
        provider->userInfo = info;
}

void SocialProviders::setDenied(const QString &service, bool denied)
{
    if (auto provider = providers.find(service); provider != providers.end())
        provider->denied = denied;
}

// An unknown service yields a default Provider, so the uid is empty.
QString SocialProviders::uid(const QString &service) const
{
    return providers.value(service).uid;
}
