// The share component's own rules: which platforms count as connected, how a fetch is answered
// (later, only to an asker that still exists, the account event on success) and what cancelling
// a running sign-in leaves behind. The sign-in itself is driven through the login screen's tests.
#include "OAuthShareKit.h"
#include "RecordingShareKit.h"
#include "Window.h"

#include <QTcpSocket>
#include <QTest>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {

// Builds one connector for a platform with fixed keys; with signsIn false its authorize, token and
// user-info addresses stay empty, which connectedPlatforms_data treats as a platform that is not
// connected.
ShareKit::Connector connector(ShareKit::Platform platform, bool signsIn)
{
    ShareKit::Connector c;
    c.platform = platform;
    c.appKey = u"client"_s;
    c.appSecret = u"secret"_s;
    if (signsIn) {
        // Nothing listens there: only the browser would go, and tests only record its address.
        c.authorizeUrl = QUrl(u"http://127.0.0.1:9/authorize"_s);
        c.tokenUrl = QUrl(u"http://127.0.0.1:9/token"_s);
        c.userInfoUrl = QUrl(u"http://127.0.0.1:9/userinfo"_s);
    }
    return c;
}

// Collects every UserResult handed to its handler, in arrival order; the handler captures this, so
// an Answers must outlive any request that may still answer.
struct Answers
{
    QList<ShareKit::UserResult> results;
    ShareKit::UserHandler handler()
    {
        return [this](const ShareKit::UserResult &result) { results << result; };
    }
};

} // namespace

// Lets QList<qint64> serve as the type of the "connected" data column below.
Q_DECLARE_METATYPE(QList<qint64>)

class ShareKitTest : public QObject
{
    Q_OBJECT
private slots:
    void connectedPlatforms_data();
    void connectedPlatforms();
    void fetchAnswersLaterAndOnlyALivingAsker_data();
    void fetchAnswersLaterAndOnlyALivingAsker();
    void cancelEndsARunningSignIn();
    void unconnectedOrUnauthorisedFetchOpensNothing_data();
    void unconnectedOrUnauthorisedFetchOpensNothing();
    void shareOpensTheServicePage_data();
    void shareOpensTheServicePage();
};

void ShareKitTest::connectedPlatforms_data()
{
    QTest::addColumn<QList<int>>("platforms"); // a negative number: that platform without addresses
    QTest::addColumn<QList<qint64>>("connected");
    // 1 and 6 get addresses and connect; 30 and 22 have none and drop out, so the expected list is
    // {1, 6}, in the order they were connected.
    QTest::newRow("the two that sign in, in order") << QList<int>{1, -30, 6, -22} << QList<qint64>{1, 6};
    QTest::newRow("no addresses, not connected") << QList<int>{-1, -6} << QList<qint64>{};
    // A later connection replaces the keys but keeps the first place.
    QTest::newRow("connected again") << QList<int>{-1, 6, 1} << QList<qint64>{1, 6};
    // Both numbers are positive, so these connectors do carry addresses, yet the expected list is
    // empty: addresses alone do not make an unknown platform connected.
    QTest::newRow("a platform it cannot read") << QList<int>{30, 22} << QList<qint64>{};
}

void ShareKitTest::connectedPlatforms()
{
    QFETCH(QList<int>, platforms);
    QFETCH(QList<qint64>, connected);
    OAuthShareKit kit;
    // qAbs gives the platform and the sign decides whether the connector gets sign-in addresses.
    for (int p : platforms)
        kit.connect(connector(ShareKit::Platform(qAbs(p)), p > 0));

    // The comparison is ordered, so the order of first connection is checked as well as
    // membership.
    QCOMPARE(kit.connectedPlatforms(), connected);
}

void ShareKitTest::fetchAnswersLaterAndOnlyALivingAsker_data()
{
    QTest::addColumn<bool>("askerStays");
    QTest::addColumn<bool>("success");
    QTest::newRow("success to a living asker") << true << true;
    QTest::newRow("success after the asker went") << false << true;
    QTest::newRow("failure") << true << false;
}

void ShareKitTest::fetchAnswersLaterAndOnlyALivingAsker()
{
    QFETCH(bool, askerStays);
    QFETCH(bool, success);
    RecordingShareKit kit;
    // On success the scripted user carries uid U1 and a nickname; on failure the answer is Refused
    // with a message.
    kit.scriptUser(ShareKit::QZone, success ? RecordingShareKit::signedIn(u"U1"_s, u"昵称"_s, {{"nickname", u"昵称"_s}})
                                            : RecordingShareKit::failed(ShareKit::Refused, u"no"_s));
    QObject subscriber;
    QStringList events;
    kit.addAccountUpdateHandler(&subscriber, [&](qint64 platform, const ShareKit::AccountUser &user) {
        events << u"%1 %2"_s.arg(platform).arg(user.nickname);
    });
    Answers answers;
    auto asker = std::make_unique<QObject>();

    // The answer must not come back inside getUserInfo itself, hence the empty check right after
    // the call.
    kit.getUserInfo(ShareKit::QZone, kit.authOptions(true, true, 2), asker.get(), answers.handler());
    QVERIFY(answers.results.isEmpty());
    // Destroying the asker before the event loop runs checks that a gone asker gets no answer.
    if (!askerStays)
        asker.reset();
    // A single turn of the event loop is enough to deliver both the answer and the account event.
    QCoreApplication::processEvents();

    // The component reports a signed-in account whoever asked.
    QCOMPARE(events, success ? QStringList{u"6 昵称"_s} : QStringList());
    QCOMPARE(answers.results.size(), askerStays ? 1 : 0);
    if (askerStays) {
        QCOMPARE(answers.results.first().success, success);
        QCOMPARE(answers.results.first().user.uid, success ? u"U1"_s : QString());
    }
}

void ShareKitTest::cancelEndsARunningSignIn()
{
    OAuthShareKit kit;
    kit.connect(connector(ShareKit::QZone, true));
    Answers answers;
    QObject asker;
    // Recording the last opened address first lets the test prove that getUserInfo opened a new
    // one.
    const QUrl before = Application::shared().lastOpenedURL();

    kit.getUserInfo(ShareKit::QZone, kit.authOptions(true, true, 2), &asker, answers.handler());

    // The sign-in page opened in the browser, sending the user back to a loopback listener.
    const QUrl page = Application::shared().lastOpenedURL();
    QVERIFY(page != before);
    QCOMPARE(page.adjusted(QUrl::RemoveQuery), QUrl(u"http://127.0.0.1:9/authorize"_s));
    const QUrlQuery query(page);
    QCOMPARE(query.queryItemValue(u"client_id"_s), u"client"_s);
    QCOMPARE(query.queryItemValue(u"response_type"_s), u"code"_s);
    QVERIFY(!query.queryItemValue(u"state"_s).isEmpty());
    // The redirect is decoded fully so it parses as a URL whose port can be read.
    const QUrl redirect(query.queryItemValue(u"redirect_uri"_s, QUrl::FullyDecoded));
    const quint16 port = kit.listeningPort(ShareKit::QZone);
    QVERIFY(port != 0);
    // The redirect must point at the very port the kit listens on for this platform.
    QCOMPARE(redirect.port(), int(port));

    kit.cancelAuth(ShareKit::QZone);

    // After cancelAuth the kit reports no listening port, and the probe below confirms nothing
    // accepts connections on the old one within two seconds.
    QCOMPARE(kit.listeningPort(ShareKit::QZone), 0);
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(!probe.waitForConnected(2000));
    // The Cancelled answer may arrive after cancelAuth returns, so it is awaited rather than
    // checked at once.
    QTRY_COMPARE(answers.results.size(), 1);
    QVERIFY(!answers.results.first().success);
    QCOMPARE(answers.results.first().errorCode, ShareKit::Cancelled);
}

void ShareKitTest::unconnectedOrUnauthorisedFetchOpensNothing_data()
{
    QTest::addColumn<bool>("connected");
    QTest::addColumn<bool>("autoAuth");
    QTest::addColumn<int>("error");
    // A connector without addresses answers NotConnected even though automatic sign-in is allowed.
    QTest::newRow("not connected") << false << true << int(ShareKit::NotConnected);
    // A connected platform that may not sign in by itself answers Refused.
    QTest::newRow("no authorisation, none asked for") << true << false << int(ShareKit::Refused);
}

void ShareKitTest::unconnectedOrUnauthorisedFetchOpensNothing()
{
    QFETCH(bool, connected);
    QFETCH(bool, autoAuth);
    QFETCH(int, error);
    OAuthShareKit kit;
    kit.connect(connector(ShareKit::SinaWeibo, connected));
    Answers answers;
    QObject asker;
    const QUrl before = Application::shared().lastOpenedURL();

    kit.getUserInfo(ShareKit::SinaWeibo, kit.authOptions(autoAuth, true, 2), &asker, answers.handler());

    // Neither case may start a loopback listener or open a browser page.
    QCOMPARE(kit.listeningPort(ShareKit::SinaWeibo), 0);
    QCOMPARE(Application::shared().lastOpenedURL(), before);
    QTRY_COMPARE(answers.results.size(), 1);
    QCOMPARE(int(answers.results.first().errorCode), error);
}

void ShareKitTest::shareOpensTheServicePage_data()
{
    QTest::addColumn<qint64>("platform");
    QTest::addColumn<bool>("throughClient");
    QTest::addColumn<bool>("askerStays");
    QTest::addColumn<QString>("opened"); // empty: nothing opens
    QTest::addColumn<int>("state");      // -1: no answer
    const QString share = u"http://127.0.0.1:9/share/"_s;
    // "&" and blanks inside a value are escaped once, so they cannot add keys.
    QTest::newRow("QZone") << qint64(ShareKit::QZone) << false << true
                           << share +
                                  u"qzone?url=http%3A%2F%2Fm.test%2Fa%3Fb%3D1%26c&title=T%20%26%20U&summary=%E5%88%86"_s
                           << int(ShareKit::ShareBegin);
    // Through the client, the content text, including its blank and line break, goes into the
    // title key and is percent-encoded.
    QTest::newRow("Sina Weibo, client") << qint64(ShareKit::SinaWeibo) << true << true
                                        << share + u"weibo?title=T%20%0D%0Ahttp%3A%2F%2Fm.test%2F"_s
                                        << int(ShareKit::ShareBegin);
    // WeChat's connector gets no share page, so nothing opens and the only answer is ShareFail.
    QTest::newRow("WeChat has no page") << qint64(ShareKit::WeChatSession) << false << true << QString()
                                        << int(ShareKit::ShareFail);
    // With the asker gone the page still opens, compared here without its query, but no state is
    // delivered.
    QTest::newRow("asker gone") << qint64(ShareKit::QZone) << false << false << share + u"qzone"_s << -1;
}

void ShareKitTest::shareOpensTheServicePage()
{
    QFETCH(qint64, platform);
    QFETCH(bool, throughClient);
    QFETCH(bool, askerStays);
    QFETCH(QString, opened);
    QFETCH(int, state);
    OAuthShareKit kit;
    // Only Sina Weibo and QZone are given share pages; the WeChat connector is left without one.
    for (ShareKit::Platform p : {ShareKit::SinaWeibo, ShareKit::QZone, ShareKit::WeChatSession}) {
        ShareKit::Connector c = connector(p, false);
        if (p == ShareKit::SinaWeibo)
            c.sharePage = QUrl(u"http://127.0.0.1:9/share/weibo"_s);
        else if (p == ShareKit::QZone)
            c.sharePage = QUrl(u"http://127.0.0.1:9/share/qzone"_s);
        kit.connect(c);
    }
    ShareKit::ShareContent content;
    content.defaultContent = u"分"_s;
    content.title = u"T & U"_s;
    if (throughClient)
        content.content = u"T \r\nhttp://m.test/"_s;
    else
        content.url = u"http://m.test/a?b=1&c"_s;
    // Opening about:blank first gives a known last address, so "nothing opens" is not confused
    // with an address left by an earlier row.
    const QUrl before(u"about:blank"_s);
    Application::shared().openURL(before);
    auto asker = std::make_unique<QObject>();
    QList<int> states;
    // Every answer must name the platform that was asked for.
    auto handler = [&](qint64 answered, ShareKit::ShareState s) {
        QCOMPARE(answered, platform);
        states << int(s);
    };

    if (throughClient)
        kit.clientShareContent(platform, content, false, asker.get(), handler);
    else
        kit.shareContent(platform, content, kit.authOptions(true, true, 2), false, asker.get(), handler);
    // Share states are deferred too: none may arrive inside the share call.
    QVERIFY(states.isEmpty());
    if (!askerStays)
        asker.reset();
    QCoreApplication::processEvents();

    const QUrl page = Application::shared().lastOpenedURL();
    // An empty expected address means the last opened address must still be about:blank.
    if (opened.isEmpty())
        QCOMPARE(page, before);
    else if (askerStays)
        QCOMPARE(page.toString(QUrl::FullyEncoded), opened);
    else
        QCOMPARE(page.adjusted(QUrl::RemoveQuery).toString(), opened);
    QCOMPARE(states, state < 0 ? QList<int>() : QList<int>{state});
}

QTEST_MAIN(ShareKitTest)
#include "tst_sharekit.moc"
