// The social services' sign-in stand-ins of the sample service, as a browser and a client
// meet them over HTTP: the redirect with a code, the one-time code for a token, the user.
#include "SampleService.h"
#include "TestBrowser.h"

#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// One registered app client of a social sign-in service. The service name picks the endpoint URLs
// and the id and secret go to the authorize and token steps. The two key fields name where the
// user id and nickname sit in the answers: kQQ uses openid and nickname, kWeibo uses uid and name.
struct Client
{
    QString service, id, secret, uidKey, nicknameKey;
};

// The clients the app ships with.
const Client kQQ{u"qq"_s, u"5827140386"_s, u"tWq3Lm8XbN2vHs6K"_s, u"openid"_s, u"nickname"_s};
const Client kWeibo{u"weibo"_s, u"6417395824"_s, u"b7e1a45c09f3d2862ce4a1f05b93d7e6"_s, u"uid"_s, u"name"_s};
// Nothing listens here: the browser is not sent on.
const QString kRedirect = u"http://127.0.0.1:9/"_s;

// Any name other than kQQ's service gives kWeibo, so a misspelled name quietly tests kWeibo rather
// than failing.
Client clientNamed(const QString &service)
{
    return service == kQQ.service ? kQQ : kWeibo;
}

// What one HTTP exchange gave. status stays 0 when no HTTP status arrived, because toInt of an
// absent attribute is 0. json stays empty when the body is not a JSON object.
struct Answer
{
    int status = 0;
    QJsonObject json;
};

} // namespace

// One SampleService is started once in initTestCase and shared by every test function. It is
// reached through one QNetworkAccessManager, with a scripted browser for the authorize step.
class SocialProvidersTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void signInGivesCodeTokenAndUser_data();
    void signInGivesCodeTokenAndUser();
    void authorizeRefuses_data();
    void authorizeRefuses();
    void deniedSignInRedirectsWithTheError();
    void tokenChecksCodeClientAndSecret_data();
    void tokenChecksCodeClientAndSecret();
    void userInfoWantsTheTokenAndIsSettable();
    void endpointsAreTheServicesOwn();

private:
    // Builds the authorize request the way a client opens it in a browser. state and responseType
    // default to the values the passing tests expect back.
    QUrl authorizeUrl(const Client &client, const QString &redirect, const QString &state = u"S1x"_s,
                      const QString &responseType = u"code"_s) const;
    // The code of a sign-in, from the redirect's address.
    QString signIn(const Client &client, const QString &redirect = kRedirect);
    // Redeems a code at the client's token endpoint as a form post. secret and redirect are
    // separate parameters so a test can send ones that do not match the sign-in.
    Answer token(const Client &client, const QString &code, const QString &secret, const QString &redirect = kRedirect);
    // Asks the user-info endpoint, with the user id under the client's own uidKey.
    Answer userInfo(const Client &client, const QString &accessToken, const QString &uid);
    // Blocks until the reply ends or 10 s pass, then reads status and body.
    Answer wait(QNetworkReply *reply);

    // Shared by all test functions. Its deny switches are reset in init(), so a test that denies
    // one service does not leak into the next.
    SampleService service;
    QNetworkAccessManager network;
};

// Every later test assumes the service listens, so a failed start ends the run here.
void SocialProvidersTest::initTestCase()
{
    QVERIFY(service.start());
}

// Runs before each test function, so deniedSignInRedirectsWithTheError's switch is off again for
// the rest.
void SocialProvidersTest::init()
{
    service.setSocialSignInDenied(u"qq"_s, false);
    service.setSocialSignInDenied(u"weibo"_s, false);
}

QUrl SocialProvidersTest::authorizeUrl(const Client &client, const QString &redirect, const QString &state,
                                       const QString &responseType) const
{
    // socialSignInUrl gives the endpoint for a service and an endpoint name. setQuery then
    // replaces any query it had.
    QUrl url = service.socialSignInUrl(client.service, u"authorize"_s);
    // As Qt writes it: the redirect unescaped and an empty scope.
    url.setQuery(u"client_id=%1&redirect_uri=%2&response_type=%3&scope&state=%4"_s.arg(client.id, redirect,
                                                                                       responseType, state));
    return url;
}

QString SocialProvidersTest::signIn(const Client &client, const QString &redirect)
{
    // The browser is not sent on to the Location. The code is read straight from that header, and
    // fromEncoded keeps its escapes as sent. An empty string comes back when the redirect carries
    // no code, as after a refusal or denial, so callers check isEmpty.
    const TestBrowser::Visit visit = TestBrowser::open(authorizeUrl(client, redirect), 0);
    const QUrlQuery answer(QUrl::fromEncoded(visit.location));
    return answer.queryItemValue(u"code"_s);
}

Answer SocialProvidersTest::wait(QNetworkReply *reply)
{
    // The spy exists before isFinished is read, so a finish that happens after the check is still
    // caught. On timeout, the status read below is 0.
    QSignalSpy done(reply, &QNetworkReply::finished);
    if (!reply->isFinished())
        done.wait(10000);
    // A body that is not a JSON object, or no body, gives an empty object. Callers then see
    // missing keys rather than a failure.
    return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
            QJsonDocument::fromJson(reply->readAll()).object()};
}

Answer SocialProvidersTest::token(const Client &client, const QString &code, const QString &secret,
                                  const QString &redirect)
{
    QUrlQuery form;
    // Each value is percent-escaped by hand before it goes into the query. A '+', '&' or '='
    // inside a code or redirect then arrives as an escape rather than as a separator.
    for (const auto &[key, value] : {std::pair{u"client_id"_s, client.id},
                                     {u"client_secret"_s, secret},
                                     {u"code"_s, code},
                                     {u"grant_type"_s, u"authorization_code"_s},
                                     {u"redirect_uri"_s, redirect}})
        form.addQueryItem(key, QString::fromLatin1(QUrl::toPercentEncoding(value)));
    QNetworkRequest request(service.socialSignInUrl(client.service, u"token"_s));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    // The unique_ptr deletes the reply when token() returns, after wait() has read everything from
    // it.
    std::unique_ptr<QNetworkReply> reply(network.post(request, form.query(QUrl::FullyEncoded).toLatin1()));
    return wait(reply.get());
}

Answer SocialProvidersTest::userInfo(const Client &client, const QString &accessToken, const QString &uid)
{
    QUrl url = service.socialSignInUrl(client.service, u"userinfo"_s);
    QUrlQuery query;
    query.addQueryItem(u"access_token"_s, accessToken);
    // Only kQQ's user-info request also names the client, under oauth_consumer_key.
    if (client.service == kQQ.service)
        query.addQueryItem(u"oauth_consumer_key"_s, client.id);
    query.addQueryItem(client.uidKey, uid);
    url.setQuery(query);
    std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(url)));
    return wait(reply.get());
}

void SocialProvidersTest::signInGivesCodeTokenAndUser_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("QQ") << kQQ.service;
    QTest::newRow("Sina Weibo") << kWeibo.service;
}

// The redirect has a path here, so the check below shows the path comes back unchanged and the
// code and state are only added as a query.
void SocialProvidersTest::signInGivesCodeTokenAndUser()
{
    QFETCH(QString, name);
    const Client client = clientNamed(name);
    const QString redirect = u"http://127.0.0.1:9/back"_s;

    const TestBrowser::Visit visit = TestBrowser::open(authorizeUrl(client, redirect), 0);
    QCOMPARE(visit.status, 302);
    const QUrl back = QUrl::fromEncoded(visit.location);
    // With the query removed, the Location must equal the registered redirect exactly: same
    // scheme, host, port and path.
    QCOMPARE(back.adjusted(QUrl::RemoveQuery), QUrl(redirect));
    const QUrlQuery answer(back);
    QCOMPARE(answer.queryItemValue(u"state"_s), u"S1x"_s);
    const QString code = answer.queryItemValue(u"code"_s);
    QVERIFY(!code.isEmpty());

    const Answer granted = token(client, code, client.secret, redirect);
    QCOMPARE(granted.status, 200);
    const QString accessToken = granted.json.value("access_token").toString();
    QVERIFY(!accessToken.isEmpty());
    // The token answer carries the user id under the client's uidKey. It must match the id the
    // service signs everybody in as.
    QCOMPARE(granted.json.value(client.uidKey).toString(), service.socialUid(name));

    const Answer user = userInfo(client, accessToken, service.socialUid(name));
    QCOMPARE(user.status, 200);
    // Only the nickname is checked, because its key differs per service: kQQ's nickname, kWeibo's
    // name.
    QVERIFY(!user.json.value(client.nicknameKey).toString().isEmpty());
}

void SocialProvidersTest::authorizeRefuses_data()
{
    QTest::addColumn<QString>("clientId");
    QTest::addColumn<QString>("redirect");
    QTest::addColumn<QString>("responseType");
    QTest::newRow("unknown client") << u"1234"_s << kRedirect << u"code"_s;
    QTest::newRow("the other service's client") << kWeibo.id << kRedirect << u"code"_s;
    QTest::newRow("redirect to another host") << kQQ.id << u"http://example.com:8080/"_s << u"code"_s;
    QTest::newRow("redirect over https") << kQQ.id << u"https://127.0.0.1:9/"_s << u"code"_s;
    QTest::newRow("redirect to an app scheme") << kQQ.id << u"tencent5827140386://auth"_s << u"code"_s;
    QTest::newRow("no redirect") << kQQ.id << QString() << u"code"_s;
    QTest::newRow("implicit grant") << kQQ.id << kRedirect << u"token"_s;
}

// Each row is started from kQQ with only the id swapped. So "the other service's client" sends
// kWeibo's id to kQQ's authorize endpoint.
void SocialProvidersTest::authorizeRefuses()
{
    QFETCH(QString, clientId);
    QFETCH(QString, redirect);
    QFETCH(QString, responseType);
    Client client = kQQ;
    client.id = clientId;

    const TestBrowser::Visit visit = TestBrowser::open(authorizeUrl(client, redirect, u"S1x"_s, responseType), 0);

    // A refusal is answered to the browser as a 400 with no Location. None of these requests is
    // redirected anywhere.
    QCOMPARE(visit.status, 400);
    QVERIFY(visit.location.isEmpty());
}

void SocialProvidersTest::deniedSignInRedirectsWithTheError()
{
    // Only kWeibo is denied. init() clears the switch before the next test function.
    service.setSocialSignInDenied(kWeibo.service, true);

    const TestBrowser::Visit visit = TestBrowser::open(authorizeUrl(kWeibo, kRedirect), 0);

    QCOMPARE(visit.status, 302);
    const QUrlQuery answer(QUrl::fromEncoded(visit.location));
    // The denial still goes back to the redirect with the state, as an error instead of a code.
    QCOMPARE(answer.queryItemValue(u"error"_s), u"access_denied"_s);
    QCOMPARE(answer.queryItemValue(u"state"_s), u"S1x"_s);
    QVERIFY(!answer.hasQueryItem(u"code"_s));
    // The other service still signs in.
    QVERIFY(!signIn(kQQ).isEmpty());
}

void SocialProvidersTest::tokenChecksCodeClientAndSecret_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");
    QTest::newRow("wrong secret") << u"secret"_s << 401 << u"invalid_client"_s;
    QTest::newRow("code used twice") << u"twice"_s << 400 << u"invalid_grant"_s;
    QTest::newRow("another redirect than the sign-in's") << u"redirect"_s << 400 << u"invalid_grant"_s;
    QTest::newRow("the other service's code") << u"service"_s << 400 << u"invalid_grant"_s;
    QTest::newRow("made-up code") << u"made up"_s << 400 << u"invalid_grant"_s;
}

// Each fault spoils one part of an otherwise good exchange at kQQ's token endpoint. "service"
// redeems a kWeibo code there. "twice" first spends the code successfully. "made up" swaps in a
// code nobody issued. "secret" sends kWeibo's secret with kQQ's id. "redirect" names another port
// than the sign-in did.
void SocialProvidersTest::tokenChecksCodeClientAndSecret()
{
    QFETCH(QString, fault);
    QFETCH(int, status);
    QFETCH(QString, error);
    QString code = signIn(fault == u"service"_s ? kWeibo : kQQ);
    QVERIFY(!code.isEmpty());
    if (fault == u"twice"_s)
        QCOMPARE(token(kQQ, code, kQQ.secret).status, 200);
    if (fault == u"made up"_s)
        code = u"0123456789abcdef0123"_s;

    const Answer answer = token(kQQ, code, fault == u"secret"_s ? kWeibo.secret : kQQ.secret,
                                fault == u"redirect"_s ? u"http://127.0.0.1:10/"_s : kRedirect);

    // A bad client secret is 401 invalid_client, while every fault in the code or its binding is
    // 400 invalid_grant. No failure hands out a token.
    QCOMPARE(answer.status, status);
    QCOMPARE(answer.json.value("error").toString(), error);
    QVERIFY(!answer.json.contains("access_token"));
}

void SocialProvidersTest::userInfoWantsTheTokenAndIsSettable()
{
    // Gets a real kQQ token through the full sign-in; the later checks need one that the service
    // did issue.
    const QString accessToken = token(kQQ, signIn(kQQ), kQQ.secret).json.value("access_token").toString();
    const QString uid = service.socialUid(kQQ.service);
    // Both forged tokens and a real token taken to the other service's user-info endpoint are
    // refused with 401.
    QCOMPARE(userInfo(kQQ, u"forged"_s, uid).status, 401);
    QCOMPARE(userInfo(kWeibo, accessToken, service.socialUid(kWeibo.service)).status, 401);

    const QJsonObject custom{{"ret", 0}, {"nickname", "青蛙王子"}, {"gender", "女"}};
    // The set object replaces the user-info answer wholesale, so the reply must equal it key for
    // key.
    service.setSocialUserInfo(kQQ.service, custom);
    const Answer answer = userInfo(kQQ, accessToken, uid);

    QCOMPARE(answer.status, 200);
    QCOMPARE(answer.json, custom);
}

void SocialProvidersTest::endpointsAreTheServicesOwn()
{
    // Violations are cleared first, so the size checks below count only this test's requests.
    service.clearContractViolations();
    const QString code = signIn(kWeibo);
    const QString accessToken = token(kWeibo, code, kWeibo.secret).json.value("access_token").toString();
    QCOMPARE(userInfo(kWeibo, accessToken, service.socialUid(kWeibo.service)).status, 200);
    // A full sign-in, token and user-info exchange for kWeibo must match the recorded interface,
    // leaving no violation.
    QVERIFY2(service.contractViolations().isEmpty(), qPrintable(service.contractViolations().join(u'\n')));

    // Another method than an endpoint's is off the service's interface.
    SampleService::OffContract announced(service, u"/oauth/qq/authorize"_s);
    // A POST to the authorize endpoint, which the browser reaches by GET, is answered 404. It is
    // recorded as exactly one violation under the path announced above.
    std::unique_ptr<QNetworkReply> reply(
        network.post(QNetworkRequest(service.socialSignInUrl(kQQ.service, u"authorize"_s)), QByteArray()));
    QCOMPARE(wait(reply.get()).status, 404);
    QCOMPARE(service.contractViolations().size(), 1);
}

QTEST_GUILESS_MAIN(SocialProvidersTest)
#include "tst_socialproviders.moc"
