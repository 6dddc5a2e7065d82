// The launch against the sample service, read back from its request log.
// TOLVA_TEST_NEEDS_KEYRING: the remembered password comes from the secret store.

#include "Analytics.h"
#include "AppDelegate.h"
#include "AppManager.h"
#include "AppPaths.h"
#include "AppSettings.h"
#include "Controls.h"
#include "DeviceProfile.h"
#include "ImageLoader.h"
#include "Images.h"
#include "LocalSpeechRecognizer.h"
#include "NotificationCenter.h"
#include "ProgressHUD.h"
#include "RecordingShareKit.h"
#include "RecordingSpeechRecognizer.h"
#include "SampleService.h"
#include "Scheduler.h"
#include "ScreenTest.h"
#include "SecretStore.h"
#include "ServiceConstants.h"
#include "ShareKit.h"
#include "SocialModels.h"
#include "SpeechRecognizer.h"
#include "UserDefaults.h"
#include "Window.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QTest>
#include <QThread>
#include <QWindow>

#include <atomic>

using namespace Qt::StringLiterals;

// Lets the placeholder rows carry a whole screen profile in one data column.
Q_DECLARE_METATYPE(DeviceProfile)

namespace {

// The query prefix that the tag, menu, sign-in and token requests must each start with.
const QString kKeyPair = u"appKey=C1800BBE66A21A79&appScrect=01"_s;
// These are the paths of the fixed start requests. The order test expects them in this order,
// followed by the sign-in and the token request.
const QString kAdPath = u"/IService/IService_getAdsInfo.do"_s;
const QString kInitPath = u"/api/init.json"_s;
const QString kTagPath = u"/api/v1/tag/alltag.json"_s;
const QString kMenuPath = u"/api/v1/edit/menu/config.json"_s;
const QString kLookupPath = u"/lookup"_s;

// An account whose name and password hold every character that could bend a query.
const QString kUser = u"王 小明&role=admin"_s;
// Holds "&", "=", "+", a blank and non-ASCII text. The sign-in check expects each one
// percent-encoded inside its own value.
const QString kPassword = u"p&w=d+1 中"_s;

// Answers with status 500 by default. With drop set it drops the connection and leaves status 0
// instead, which is what the "everything" row uses for "*".
HttpFault failing(bool drop = false)
{
    HttpFault fault;
    fault.status = drop ? 0 : 500;
    fault.dropConnection = drop;
    return fault;
}

// The service holds such a request until releaseHeld is called for its path. This is how the
// launch-picture test keeps the main thread waiting in the first request.
HttpFault unanswered()
{
    HttpFault fault;
    fault.noAnswer = true;
    return fault;
}

// A null first picture never matches, even against another null picture, so a view that was never
// given an image cannot pass.
bool samePicture(const QPixmap &a, const QPixmap &b)
{
    return !a.isNull() && a.toImage() == b.toImage();
}

// Notes (for any thread to read) once a picture has been painted in an exposed window.
class PaintProbe : public QObject
{
public:
    explicit PaintProbe(QPixmap picture)
        : picture(std::move(picture))
    {}
    // Atomic because the event filter sets it on the GUI thread while the watcher thread reads it.
    std::atomic<bool> painted{false};

protected:
    // Marks the probe painted only for a paint event of an ImageView whose top-level window is
    // exposed and whose image equals the expected picture. Once painted is set, later paint events
    // are skipped without checks. It always returns false, so painting itself goes on as usual.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || painted)
            return false;
        const auto *view = qobject_cast<ImageView *>(watched);
        const QWindow *shown = view ? view->window()->windowHandle() : nullptr;
        if (shown && shown->isExposed() && samePicture(view->image(), picture))
            painted = true;
        return false;
    }

private:
    QPixmap picture;
};

} // namespace

class StartupTest : public QObject, public ScreenTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void launchSendsTheStartRequestsInOrder();
    void launchPictureIsOnScreenBeforeTheFirstRequest();
    void failedRequestsLeaveTheirState_data();
    void failedRequestsLeaveTheirState();
    void signInWithoutACodeStaysSignedOut_data();
    void signInWithoutACodeStaysSignedOut();
    void autoLoginNeedsTheSwitchTheAccountAndTheSecret_data();
    void autoLoginNeedsTheSwitchTheAccountAndTheSecret();
    void liveTabFollowsTheSwitch_data();
    void liveTabFollowsTheSwitch();
    void outsideComponentsGetTheirKeysInOrder();
    void componentKeysAreSettings();
    void installsTheSpeechComponentOfTheSettings_data();
    void installsTheSpeechComponentOfTheSettings();
    void loadingImageShowsPlaceholderThenPictureForThreeSeconds();
    void loadingImageOnlyFromWebAddresses_data();
    void loadingImageOnlyFromWebAddresses();
    void placeholderFollowsTheScreen_data();
    void placeholderFollowsTheScreen();
    void versionAlertByTheRule_data();
    void versionAlertByTheRule();
    void versionAlertButtons_data();
    void versionAlertButtons();
    void failureNotificationsShowToasts_data();
    void failureNotificationsShowToasts();
    void accountEventRewritesTheAccountCache();
    void openedUrlsGoToTheShareComponent_data();
    void openedUrlsGoToTheShareComponent();

private:
    AppDelegate *launch();
    void rememberAccount(const QString &user, const QString &password);
    // "METHOD path" of every request but pictures and media, oldest first.
    QStringList startRequests() const;
    QString loginPath() const { return service.serviceUrl(u"behavior.login"_s).path(); }
    QString tokenPath() const { return service.serviceUrl(u"oauth.accessToken"_s).path(); }

    // These three raw pointers do not own anything. They point to the recorders that init hands
    // over to ShareKit, SpeechRecognizer and Analytics, and they stay valid until the next init
    // installs new recorders.
    RecordingShareKit *share = nullptr;
    RecordingSpeechRecognizer *speech = nullptr;
    RecordingAnalytics *analytics = nullptr;
};

// The sample service is started once for the whole test case. Each test changes only its replies
// and faults.
void StartupTest::initTestCase()
{
    QVERIFY(startService());
}

// Starts every test signed out, with no speech, store-page or account-cache settings and no event
// file left over. The live switch is set to "1", which gives three tabs, and the store version is
// set equal to the app version, so no update alert shows unless a test asks for one.
void StartupTest::init()
{
    resetState();
    forgetSignIn(true);
    for (const QString &key : {u"speechAppId"_s, u"storePage"_s, u"speechLanguage"_s, u"speechModelDir"_s})
        UserDefaults::standard().removeObjectForKey(key);
    QFile::remove(AuthListCache::path());
    QFile::remove(RecordingAnalytics::eventFilePath());

    service.setLiveSwitch(u"1"_s);
    service.setStoreVersion(u"1.0.0"_s);
    QCoreApplication::setApplicationVersion(u"1.0.0"_s);

    // Every install takes ownership of its recorder, so the raw pointer is taken before the
    // unique_ptr is moved away.
    auto kit = std::make_unique<RecordingShareKit>();
    share = kit.get();
    ShareKit::install(std::move(kit));
    auto recognizer = std::make_unique<RecordingSpeechRecognizer>();
    speech = recognizer.get();
    SpeechRecognizer::install(std::move(recognizer));
    auto stats = std::make_unique<RecordingAnalytics>();
    analytics = stats.get();
    Analytics::install(std::move(stats));
}

void StartupTest::cleanup()
{
    // Dropping the delegate first also destroys the windows and controllers it owns before
    // tearDown runs. Clearing the picture cache keeps pictures loaded for one screen profile from
    // being served to the next test.
    Application::shared().setDelegate(nullptr);
    tearDown();
    Images::clearCache();
}

// Application owns the delegate, and the returned pointer is valid until cleanup clears the
// delegate. Every test checks the request log right after this call, so the start requests are
// over by the time launch returns.
AppDelegate *StartupTest::launch()
{
    auto owned = std::make_unique<AppDelegate>();
    AppDelegate *delegate = owned.get();
    Application::shared().setDelegate(std::move(owned));
    Application::shared().launch();
    return delegate;
}

// Auto sign-in needs all three of these: the AutoLoginID switch, the account under userEmailRem,
// and the password in the secret store. If the store refuses the password, the test fails with the
// store's own message.
void StartupTest::rememberAccount(const QString &user, const QString &password)
{
    UserDefaults::standard().setBool(u"AutoLoginID"_s, true);
    UserDefaults::standard().setObject(u"userEmailRem"_s, user);
    const SecretStore::Result stored = SecretStore().set(AppDelegate::kRememberedPasswordKey, password);
    QVERIFY2(stored.ok(), qPrintable(stored.message));
}

// Picture and media requests are dropped, and so are the home tabs' own requests, so only the
// launch's requests stay, in the order the service received them.
QStringList StartupTest::startRequests() const
{
    // The home sends its own requests once the tabs stand; they are its test's.
    const QStringList homePaths{u"/Launcher/Z.json"_s,
                                u"/api/v1/edit/getposter.json"_s,
                                u"/api/v1/launcher/init/index.json"_s,
                                u"/api/v1/tag/tagvideo.json"_s,
                                service.serviceUrl(u"behavior.behavioral"_s).path(),
                                service.serviceUrl(u"recmd.itu.mix"_s).path()};
    QStringList lines;
    for (const ServerRequest &request : service.requestLog()) {
        if (!request.path.startsWith(u"/img/"_s) && !request.path.startsWith(u"/media/"_s) &&
            !homePaths.contains(request.path))
            lines << QString::fromLatin1(request.method) + u' ' + request.path;
    }
    return lines;
}

void StartupTest::launchSendsTheStartRequestsInOrder()
{
    service.addUser(kUser, kPassword, u"小明"_s);
    service.setLiveSwitch(u"0"_s);
    rememberAccount(kUser, kPassword);

    AppDelegate *delegate = launch();

    // The launch sends the ad request, the service table, the tags, the menu switches, the store
    // lookup, then the sign-in and the token request. The sign-in's address comes from the service
    // table.
    QCOMPARE(startRequests(),
             QStringList({u"POST "_s + kAdPath, u"POST "_s + kInitPath, u"POST "_s + kTagPath, u"POST "_s + kMenuPath,
                          u"GET "_s + kLookupPath, u"POST "_s + loginPath(), u"POST "_s + tokenPath()}));
    // The ad request carries only its position. The init request carries no query at all.
    QCOMPARE(service.requestsTo(kAdPath).first().rawQuery, QByteArray("position=bg_phone"));
    QVERIFY(service.requestsTo(kInitPath).first().rawQuery.isEmpty());
    QCOMPARE(QString::fromLatin1(service.requestsTo(kTagPath).first().rawQuery), kKeyPair);
    QCOMPARE(QString::fromLatin1(service.requestsTo(kMenuPath).first().rawQuery), kKeyPair + u"&columnType=ios"_s);
    // The store lookup asks for the app's store id.
    QCOMPARE(service.requestsTo(kLookupPath).first().rawQuery, QByteArray("id=") + ServiceConstants::storeId.data());
    // The account name and the password are escaped whole: "&", "=", "+" and blanks stay data.
    QCOMPARE(QString::fromLatin1(service.requestsTo(loginPath()).first().rawQuery),
             kKeyPair +
                 u"&userId=%E7%8E%8B%20%E5%B0%8F%E6%98%8E%26role%3Dadmin&userpwd=p%26w%3Dd%2B1%20%E4%B8%AD&isAuto=1"_s);
    // The token request sends the key pair and the code from the sign-in reply, and nothing more:
    // exactly three pairs.
    const ServerRequest token = service.requestsTo(tokenPath()).first();
    QVERIFY(QString::fromLatin1(token.rawQuery).startsWith(kKeyPair + u"&code="_s));
    QCOMPARE(token.queryPairs.size(), 3);
    QVERIFY(!token.param(u"code"_s).isEmpty());

    const AppManager &app = AppManager::instance();
    // The service table from init is kept by name. Each tag gets its own video address with a
    // 1-based tagid, so the first tag asks for tagid=1.
    QCOMPARE(app.urlDictionary.value(u"behavior.login"_s), service.serviceUrl(u"behavior.login"_s).toString());
    QVERIFY(!app.tagsArray.isEmpty());
    QCOMPARE(app.tagsUrlArray.size(), app.tagsArray.size());
    for (int i = 0; i < app.tagsUrlArray.size(); ++i)
        QCOMPARE(app.tagsUrlArray[i], service.baseUrl().toString() + u"/api/v1/tag/tagvideo.json?"_s + kKeyPair +
                                          u"&tagid="_s + QString::number(i + 1));
    QVERIFY(app.isUserLogin);
    QVERIFY(app.userLoginModel);
    QCOMPARE(app.userLoginModel->userId.toString(), kUser);
    QVERIFY(!app.accessToken.isEmpty());

    QVERIFY(delegate->loadModel);
    QVERIFY(delegate->tabBarController);
    QCOMPARE(delegate->tabBarController->count(), 4);
    QCOMPARE(Application::shared().keyWindow(), delegate->window());
    QCOMPARE(Application::shared().statusBarStyle(), StatusBar::Style::LightContent);
    // After launch every orientation is allowed for the delegate's window.
    QCOMPARE(delegate->supportedInterfaceOrientationsForWindow(delegate->window()), int(OrientationMask::All));
}

void StartupTest::launchPictureIsOnScreenBeforeTheFirstRequest()
{
    // The ad request is held without an answer, so the launch stops in its first request with the
    // launch picture up.
    service.setFault(kAdPath, unanswered());
    PaintProbe probe(Images::named(u"Default-568h@2x.png"_s));
    qApp->installEventFilter(&probe);
    // The main thread blocks in the first request, so the service is watched from a thread of its
    // own: it notes what was on screen when the request came, then lets the request through.
    std::atomic<bool> arrived{false}, paintedBefore{false};
    // The watcher polls the request log every millisecond, for at most 10 seconds. As soon as the
    // ad request arrives it notes whether the probe had already seen the picture painted, waits
    // 100 ms and then releases the request. If the request never comes, arrived stays false and
    // the request is still released.
    std::unique_ptr<QThread> watcher(QThread::create([&] {
        QElapsedTimer waited;
        waited.start();
        while (!arrived && waited.elapsed() < 10000) {
            arrived = !service.requestsTo(kAdPath).isEmpty();
            QThread::msleep(1);
        }
        paintedBefore = probe.painted.load();
        QThread::msleep(100); // the user looks at the picture a moment
        service.releaseHeld(kAdPath);
    }));
    watcher->start();

    AppDelegate *delegate = launch();

    // The watcher can run for at most about 10.1 seconds, so 20 seconds is enough before its
    // result is read.
    QVERIFY(watcher->wait(20000));
    // The filter is removed before the probe goes out of scope at the end of this test.
    qApp->removeEventFilter(&probe);
    QVERIFY(arrived);
    QVERIFY2(paintedBefore, "the launch picture was not on screen when the first start-up request was sent");
    QVERIFY(delegate->loadModel); // held, then answered: the launch went on with the reply
    // The tab bar's window has taken the launch picture's place.
    QVERIFY(!Application::shared().launchScreen());
    QCOMPARE(Application::shared().keyWindow(), delegate->window());
    QVERIFY(delegate->window()->isVisible());
    // Exactly one visible Window among the top-level widgets means the launch picture's window did
    // not stay on screen next to the app's window.
    int shownWindows = 0;
    for (QWidget *top : QApplication::topLevelWidgets())
        shownWindows += qobject_cast<Window *>(top) && top->isVisible();
    QCOMPARE(shownWindows, 1);
}

void StartupTest::failedRequestsLeaveTheirState_data()
{
    QTest::addColumn<QStringList>("failingPaths");
    QTest::addColumn<bool>("loadModel");
    QTest::addColumn<bool>("table");
    QTest::addColumn<bool>("tags");
    QTest::addColumn<int>("tabs");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<bool>("token");
    QTest::addColumn<int>("tokenRequests");

    const QString login = service.serviceUrl(u"behavior.login"_s).path();
    const QString token = service.serviceUrl(u"oauth.accessToken"_s).path();
    // The ad row loses only the loading model. The menu row loses the Live tab, leaving 3 tabs.
    // The sign-in and table rows send no token request, since the table row cannot even find the
    // sign-in address. The token row is signed in but holds no token, and "everything" leaves the
    // launch with nothing but three tabs.
    QTest::newRow("ad server") << QStringList{kAdPath} << false << true << true << 4 << true << true << 1;
    // Without the table the sign-in cannot even be addressed (the lookup fetches it again, in vain).
    QTest::newRow("service table") << QStringList{kInitPath} << true << false << true << 4 << false << false << 0;
    QTest::newRow("custom tags") << QStringList{kTagPath} << true << true << false << 4 << true << true << 1;
    QTest::newRow("module switches") << QStringList{kMenuPath} << true << true << true << 3 << true << true << 1;
    QTest::newRow("sign-in") << QStringList{login} << true << true << true << 4 << false << false << 0;
    QTest::newRow("token") << QStringList{token} << true << true << true << 4 << true << false << 1;
    QTest::newRow("everything") << QStringList{u"*"_s} << false << false << false << 3 << false << false << 0;
}

void StartupTest::failedRequestsLeaveTheirState()
{
    QFETCH(QStringList, failingPaths);
    QFETCH(bool, loadModel);
    QFETCH(bool, table);
    QFETCH(bool, tags);
    QFETCH(int, tabs);
    QFETCH(bool, signedIn);
    QFETCH(bool, token);
    QFETCH(int, tokenRequests);
    service.addUser(u"demo@tolva.test"_s, u"tolva123"_s);
    service.setLiveSwitch(u"0"_s);
    rememberAccount(u"demo@tolva.test"_s, u"tolva123"_s);
    // A listed path fails with 500, while "*" makes every path drop its connection.
    for (const QString &path : failingPaths)
        service.setFault(path, failing(path == u"*"_s));

    AppDelegate *delegate = launch();

    // The tab bar and the loading image exist in every row, even when every request fails.
    QCOMPARE(bool(delegate->loadModel), loadModel);
    QCOMPARE(!AppManager::instance().urlDictionary.isEmpty(), table);
    QCOMPARE(!AppManager::instance().tagsArray.isEmpty(), tags);
    QVERIFY(delegate->tabBarController);
    QCOMPARE(delegate->tabBarController->count(), tabs);
    QCOMPARE(AppManager::instance().isUserLogin, signedIn);
    QCOMPARE(bool(AppManager::instance().userLoginModel), signedIn);
    QCOMPARE(!AppManager::instance().accessToken.isEmpty(), token);
    QCOMPARE(service.requestsTo(tokenPath()).size(), tokenRequests);
    // The loading image is there all the same, with its placeholder at the least.
    QVERIFY(delegate->loadImageView);
    QVERIFY(!delegate->loadImageView->image().isNull());
}

void StartupTest::signInWithoutACodeStaysSignedOut_data()
{
    QTest::addColumn<QByteArray>("reply");
    // In each row the reply has no usable string code: it is missing, empty, null, a number, or a
    // refusal. Each row must still send exactly one sign-in and no token request.
    QTest::newRow("no code") << QByteArray(R"({"user": {"userId": "demo@tolva.test"}})");
    QTest::newRow("empty code") << QByteArray(R"({"user": {"userId": "demo@tolva.test", "code": ""}})");
    QTest::newRow("null code") << QByteArray(R"({"user": {"code": null}})");
    QTest::newRow("code as a number") << QByteArray(R"({"user": {"code": 42}})");
    QTest::newRow("refusal") << QByteArray(R"({"responseStatus": {"code": "1001", "msg": "用户名或密码错误"}})");
}

void StartupTest::signInWithoutACodeStaysSignedOut()
{
    QFETCH(QByteArray, reply);
    rememberAccount(u"demo@tolva.test"_s, u"tolva123"_s);
    service.setReplyBody(loginPath(), reply);

    launch();

    QCOMPARE(service.requestsTo(loginPath()).size(), 1);
    QCOMPARE(service.requestsTo(tokenPath()).size(), 0);
    QVERIFY(!AppManager::instance().isUserLogin);
    QVERIFY(!AppManager::instance().userLoginModel);
}

void StartupTest::autoLoginNeedsTheSwitchTheAccountAndTheSecret_data()
{
    QTest::addColumn<bool>("autoLogin");
    QTest::addColumn<QString>("account");
    QTest::addColumn<bool>("secret");
    QTest::addColumn<int>("logins");
    QTest::newRow("all there") << true << u"demo@tolva.test"_s << true << 1;
    QTest::newRow("switch off") << false << u"demo@tolva.test"_s << true << 0;
    QTest::newRow("no account") << true << QString() << true << 0;
    QTest::newRow("no remembered password") << true << u"demo@tolva.test"_s << false << 0;
}

void StartupTest::autoLoginNeedsTheSwitchTheAccountAndTheSecret()
{
    QFETCH(bool, autoLogin);
    QFETCH(QString, account);
    QFETCH(bool, secret);
    QFETCH(int, logins);
    UserDefaults::standard().setBool(u"AutoLoginID"_s, autoLogin);
    UserDefaults::standard().setObject(u"userEmailRem"_s, account);
    // A password in the settings file is never used.
    UserDefaults::standard().setObject(u"userPassRem"_s, u"tolva123"_s);
    if (secret)
        QVERIFY(SecretStore().set(AppDelegate::kRememberedPasswordKey, u"tolva123"_s).ok());
    // QTest fails a test when an ignored message never comes, so the warning is expected only in
    // the row that has the switch and the account but no secret.
    if (autoLogin && !account.isEmpty() && !secret)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"automatic sign-in skipped"_s));

    launch();

    QCOMPARE(service.requestsTo(loginPath()).size(), logins);
    QCOMPARE(AppManager::instance().isUserLogin, logins == 1);
}

void StartupTest::liveTabFollowsTheSwitch_data()
{
    QTest::addColumn<QString>("live");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("tabs");
    QTest::newRow("switched on") << u"0"_s << QByteArray() << 4;
    QTest::newRow("switched off") << u"1"_s << QByteArray() << 3;
    // A menu reply with an empty list, or with the number 0 where the string "0" is expected,
    // leaves three tabs.
    QTest::newRow("empty reply") << u"0"_s << QByteArray(R"({"tolva": {"list": []}})") << 3;
    QTest::newRow("zero as a number") << u"0"_s
                                      << QByteArray(
                                             R"({"tolva": {"list": [{"tagValue": [{"name": "直播", "value": 0}]}]}})")
                                      << 3;
}

void StartupTest::liveTabFollowsTheSwitch()
{
    QFETCH(QString, live);
    QFETCH(QByteArray, reply);
    QFETCH(int, tabs);
    service.setLiveSwitch(live);
    // An empty reply leaves the service's own menu reply, which follows setLiveSwitch.
    if (!reply.isEmpty())
        service.setReplyBody(kMenuPath, reply);

    AppDelegate *delegate = launch();

    // plateDict is set even when the reply's list is empty, so a three-tab result here comes from
    // the value and not from a failed request.
    QVERIFY(delegate->plateDict);
    QCOMPARE(delegate->tabBarController->count(), tabs);
}

void StartupTest::outsideComponentsGetTheirKeysInOrder()
{
    launch();

    // The speech component is set up in this order, with its log file in the app's cache folder.
    // The createUtility line has to appear in that log as well.
    QCOMPARE(speech->calls,
             QStringList({u"setLogLevel all"_s, u"showLogcat yes"_s, u"setLogFilePath "_s + AppPaths::caches(),
                          u"createUtility appid=7d2fa06c,timeout=20000"_s}));
    QFile log(AppPaths::cachesFile(QString::fromLatin1(RecordingSpeechRecognizer::kLogFileName)));
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(log.readAll().contains("createUtility appid=7d2fa06c,timeout=20000"));

    QCOMPARE(analytics->appKey, u"c880d0cc7bc327de609b5571"_s);
    QCOMPARE(analytics->reportPolicy, 6);
    QCOMPARE(analytics->channelId, u""_s);
    QVERIFY(analytics->logEnabled);
    QCOMPARE(analytics->appVersion, u"1.0.0"_s);
    // The analytics recorder writes a start event and a version event. The check below confirms
    // the app key does not appear anywhere in the event file.
    const QList<QJsonObject> events = RecordingAnalytics::readEvents();
    QCOMPARE(events.size(), 2);
    QCOMPARE(events[0].value("event").toString(), u"start"_s);
    QCOMPARE(events[0].value("reportPolicy").toInt(), 6);
    QCOMPARE(events[1].value("version").toString(), u"1.0.0"_s);
    QFile eventFile(RecordingAnalytics::eventFilePath());
    QVERIFY(eventFile.open(QIODevice::ReadOnly));
    QVERIFY(!eventFile.readAll().contains("c880d0cc7bc327de609b5571"));

    QCOMPARE(share->appKey, u"9c4af0b3e6d5"_s);
    // Connector 2 reuses connector 0's secret and redirect address. Connector 3 uses connector 1's
    // key and connector classes. Connector 4 has no share page.
    QCOMPARE(share->connectors.size(), size_t(5));
    const auto &c = share->connectors;
    const QString redirect = u"https://api.weibo.com/oauth2/default.html"_s;
    QCOMPARE(c[0].platform, ShareKit::SinaWeibo);
    QCOMPARE(c[0].appKey, u"6417395824"_s);
    QCOMPARE(c[0].appSecret, u"b7c68b4c331d7ba0fe0fdb13fcf965bc"_s);
    QCOMPARE(c[0].redirectUri, redirect);
    QVERIFY(c[0].connectorClasses.isEmpty());
    QCOMPARE(c[1].platform, ShareKit::QQ);
    QCOMPARE(c[1].appKey, u"5827140386"_s);
    QCOMPARE(c[1].connectorClasses.size(), 2);
    QCOMPARE(c[2].platform, ShareKit::SinaWeibo);
    QCOMPARE(c[2].appSecret, c[0].appSecret);
    QCOMPARE(c[2].redirectUri, redirect);
    QCOMPARE(c[2].connectorClasses.size(), 1);
    QCOMPARE(c[3].platform, ShareKit::QZone);
    QCOMPARE(c[3].appKey, u"5827140386"_s);
    QCOMPARE(c[3].appSecret, u"tWe4Wo3LpX8cEa4S"_s);
    QCOMPARE(c[3].connectorClasses, c[1].connectorClasses);
    QCOMPARE(qint64(c[4].platform), qint64(22)); // the component's number of WeChat friends
    // Sina Weibo and QZone share through their web pages, by default the sample service's.
    QCOMPARE(c[0].sharePage.path(), u"/share/weibo"_s);
    // Connectors 0 and 2 share one share page. Connector 3's page has its own path.
    QCOMPARE(c[2].sharePage, c[0].sharePage);
    QCOMPARE(c[3].sharePage.path(), u"/share/qzone"_s);
    QVERIFY(c[4].sharePage.isEmpty());
    QCOMPARE(c[4].appKey, u"wxff1f0f3d91fc40c4"_s);
}

void StartupTest::componentKeysAreSettings()
{
    // A speechAppId in the settings replaces the built-in id, while the time-out stays at 20000.
    UserDefaults::standard().setObject(u"speechAppId"_s, u"0a1b2c3d"_s);
    launch();
    QCOMPARE(speech->utilityParameters, u"appid=0a1b2c3d,timeout=20000"_s);
}

void StartupTest::installsTheSpeechComponentOfTheSettings_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("modelDir");
    QTest::addColumn<QString>("expectedLanguage");
    QTest::addColumn<QString>("expectedFolder");
    // With nothing set, the language comes from the system locale and the folder is whatever model
    // is installed for it. A language with no known model gets an empty folder, and speechModelDir
    // overrides the folder in any case.
    const QString system = SpeechOptions::languageForLocale(QLocale::system());
    QTest::newRow("nothing set: the locale's language")
        << u""_s << u""_s << system << SpeechOptions::installedModel(system);
    QTest::newRow("US English: Debian's model")
        << u"en-US"_s << u""_s << u"en-US"_s << u"/usr/share/pocketsphinx/model/en-us"_s;
    QTest::newRow("Mandarin: no model") << u"zh-CN"_s << u""_s << u"zh-CN"_s << u""_s;
    QTest::newRow("Mandarin with a model dropped in")
        << u"zh-CN"_s << u"/opt/models/zh-cn"_s << u"zh-CN"_s << u"/opt/models/zh-cn"_s;
}

void StartupTest::installsTheSpeechComponentOfTheSettings()
{
    QFETCH(QString, language);
    QFETCH(QString, modelDir);
    QFETCH(QString, expectedLanguage);
    QFETCH(QString, expectedFolder);
    if (!language.isEmpty())
        UserDefaults::standard().setObject(u"speechLanguage"_s, language);
    if (!modelDir.isEmpty())
        UserDefaults::standard().setObject(u"speechModelDir"_s, modelDir);

    // The log is removed first, so the check below reads only what this launch wrote.
    QFile::remove(AppPaths::cachesFile(QString::fromLatin1(SpeechLog::kFileName)));
    // Replaces the recorder installed in init with the component that the settings choose. It must
    // come before launch, so that the launch's set-up reaches the real component.
    AppDelegate::installSpeechRecognizer();
    launch();

    // The cast gives null if the recorder is still installed.
    auto *installed = dynamic_cast<LocalSpeechRecognizer *>(&SpeechRecognizer::shared());
    QVERIFY(installed);
    QCOMPARE(installed->language(), expectedLanguage);
    QCOMPARE(installed->modelFolder(), expectedFolder);
    // The launch's set-up reached the real component: its time-out and its log.
    QCOMPARE(installed->timeoutMs(), 20000);
    QFile log(AppPaths::cachesFile(QString::fromLatin1(SpeechLog::kFileName)));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    QVERIFY(text.contains("listening at most 20000 ms"));
    QVERIFY(!text.contains("7d2fa06c")); // the application id is not written down
}

void StartupTest::loadingImageShowsPlaceholderThenPictureForThreeSeconds()
{
    AppDelegate *delegate = launch();

    QVERIFY(delegate->loadModel);
    QPointer<ImageView> view = delegate->loadImageView;
    QVERIFY(view);
    QCOMPARE(view->parentWidget(), delegate->window());
    QCOMPARE(ui::frame(view), QRectF(0, 0, 320, 568));
    // The loading image is the window's last child, so it lies above the tab bar.
    QCOMPARE(delegate->window()->children().last(), view.data());
    QVERIFY(samePicture(view->image(), Images::named(u"Default-568h@2x.png"_s)));
    QCOMPARE(view->imageUrl(), QUrl(delegate->loadModel->loadImageUrl.toString()));
    // The downloaded picture replaces the placeholder only later, so the check polls for up to
    // five seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!samePicture(view->image(), Images::named(u"Default-568h@2x.png"_s)), 5000);
    QVERIFY(!view->image().isNull());

    // The image must still be there at 2.9 seconds of the fake clock and gone at 3.1. The view
    // object itself is destroyed later, which is why the last check polls the QPointer.
    clock->advance(2.9);
    QVERIFY(delegate->loadImageView);
    clock->advance(0.2);
    QVERIFY(!delegate->loadImageView);
    QTRY_VERIFY(!view);
}

void StartupTest::loadingImageOnlyFromWebAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("loaded");
    // Only the http row loads its address. A file, script or ftp address, or an empty one, leaves
    // imageUrl empty and the placeholder in place.
    QTest::newRow("http") << u"%1/img/welcome/1/640x1136.jpg"_s << true;
    QTest::newRow("local file") << u"file:///etc/passwd"_s << false;
    QTest::newRow("script") << u"javascript:alert(1)"_s << false;
    QTest::newRow("ftp") << u"ftp://127.0.0.1/welcome.jpg"_s << false;
    QTest::newRow("empty") << QString() << false;
}

void StartupTest::loadingImageOnlyFromWebAddresses()
{
    QFETCH(QString, address);
    QFETCH(bool, loaded);
    // "%1" is filled with the service's base address. The result is HTML-escaped before it goes
    // into an XML attribute of the ad reply.
    const QString url = address.contains(u"%1"_s) ? address.arg(service.baseUrl().toString()) : address;
    service.setReplyBody(kAdPath, QStringLiteral("<?xml version=\"1.0\"?><Background bg_type_phone=\"1\" "
                                                 "bg_welcome_phone=\"%1\"/>")
                                      .arg(url.toHtmlEscaped())
                                      .toUtf8());

    AppDelegate *delegate = launch();

    QVERIFY(delegate->loadModel);
    // The model keeps the address exactly as received, even when the view refuses to load it.
    QCOMPARE(delegate->loadModel->loadImageUrl.toString(), url);
    QVERIFY(delegate->loadImageView);
    QCOMPARE(delegate->loadImageView->imageUrl().isEmpty(), !loaded);
    QVERIFY(samePicture(delegate->loadImageView->image(), Images::named(u"Default-568h@2x.png"_s)));
}

void StartupTest::placeholderFollowsTheScreen_data()
{
    QTest::addColumn<DeviceProfile>("device");
    QTest::addColumn<QString>("placeholder");
    // The 568h@2x picture goes only with 320 by 568 at scale 2, which is 640 by 1136 pixels. The
    // other two profiles get Default.png.
    QTest::newRow("640 x 1136 pixels") << DeviceProfile{320, 568, 2} << u"Default-568h@2x.png"_s;
    QTest::newRow("750 x 1334 pixels") << DeviceProfile{375, 667, 2} << u"Default.png"_s;
    QTest::newRow("320 x 568 at scale 1") << DeviceProfile{320, 568, 1} << u"Default.png"_s;
}

void StartupTest::placeholderFollowsTheScreen()
{
    QFETCH(DeviceProfile, device);
    QFETCH(QString, placeholder);
    DeviceProfile::setCurrent(device);
    // Clearing the cache makes Images::named load the picture for the profile just set, not one
    // kept from an earlier test.
    Images::clearCache();
    // Failing the ad request leaves no loading model, so the view keeps its placeholder at the
    // screen's full size.
    service.setFault(kAdPath, failing());

    AppDelegate *delegate = launch();

    QVERIFY(!delegate->loadModel);
    QVERIFY(delegate->loadImageView);
    QCOMPARE(ui::frame(delegate->loadImageView), QRectF(0, 0, device.width, device.height));
    QVERIFY(samePicture(delegate->loadImageView->image(), Images::named(placeholder)));
}

void StartupTest::versionAlertByTheRule_data()
{
    QTest::addColumn<QString>("appVersion");
    QTest::addColumn<QString>("storeVersion");
    QTest::addColumn<bool>("offered");
    // A store version newer than the app's, even by a patch level, offers the update. An older
    // store version offers nothing.
    QTest::newRow("newer patch in the store") << u"1.2"_s << u"1.2.1"_s << true;
    QTest::newRow("older store version") << u"2.0"_s << u"1.5"_s << false;
}

void StartupTest::versionAlertByTheRule()
{
    QFETCH(QString, appVersion);
    QFETCH(QString, storeVersion);
    QFETCH(bool, offered);
    QCoreApplication::setApplicationVersion(appVersion);
    // The second argument is the store's release note, which the alert shows as its message.
    service.setStoreVersion(storeVersion, u"修复了若干问题"_s);

    AppDelegate *delegate = launch();

    const auto alerts = AlertView::visibleAlerts();
    QCOMPARE(alerts.size(), size_t(offered ? 1 : 0));
    if (!offered)
        return;
    AlertView *alert = alerts.front();
    QCOMPARE(alert->title(), u"版本更新 v"_s + storeVersion);
    QCOMPARE(alert->message(), u"修复了若干问题"_s);
    QCOMPARE(alert->buttonTitleAtIndex(0), u"更新"_s);
    QCOMPARE(alert->buttonTitleAtIndex(1), u"取消"_s);
    QCOMPARE(ui::tag(alert), AppDelegate::kVersionAlertTag);
    // Over the loading image, in the app's window.
    QCOMPARE(alert->parentWidget(), delegate->window());
    // The alert is the window's last child, so it lies above the loading image.
    QCOMPARE(delegate->window()->children().last(), alert);
}

void StartupTest::versionAlertButtons_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("opens");
    QTest::newRow("更新") << 0 << true;
    QTest::newRow("取消") << 1 << false;
}

void StartupTest::versionAlertButtons()
{
    QFETCH(int, button);
    QFETCH(bool, opens);
    // Each row gets its own store page, so a match on lastOpenedURL can only come from this row's
    // press.
    const QUrl page(u"https://store.example/app/button%1"_s.arg(button));
    UserDefaults::standard().setObject(u"storePage"_s, page.toString());
    // Version 9.0 is newer than the 1.0.0 that init sets, so the alert always shows.
    service.setStoreVersion(u"9.0"_s);
    launch();
    const auto alerts = AlertView::visibleAlerts();
    QCOMPARE(alerts.size(), size_t(1));

    alerts.front()->pressButtonAtIndex(button);

    // Either button closes the alert, but only button 0 opens the store page.
    QVERIFY(AlertView::visibleAlerts().empty());
    QCOMPARE(Application::shared().lastOpenedURL() == page, opens);
}

void StartupTest::failureNotificationsShowToasts_data()
{
    QTest::addColumn<QString>("notification");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<bool>("fromWorker");
    QTest::newRow("web error") << u"showWebErrorAlertView"_s << u"请求出错"_s << false;
    QTest::newRow("time-out") << u"showTimeOut"_s << u"请求超时,请稍后再试"_s << false;
    QTest::newRow("time-out from a worker thread") << u"showTimeOut"_s << u"请求超时,请稍后再试"_s << true;
}

void StartupTest::failureNotificationsShowToasts()
{
    QFETCH(QString, notification);
    QFETCH(QString, toast);
    QFETCH(bool, fromWorker);
    AppDelegate *delegate = launch();
    const auto huds = [delegate] { return delegate->window()->findChildren<ProgressHUD *>(); };
    QVERIFY(huds().isEmpty());

    // When the notification comes from a worker thread, the toast shows up later on the GUI
    // thread, so the check polls until it appears.
    if (fromWorker) {
        std::unique_ptr<QThread> worker(
            QThread::create([notification] { NotificationCenter::defaultCenter().post(notification); }));
        worker->start();
        QVERIFY(worker->wait(5000));
        QTRY_COMPARE(huds().size(), 1);
    } else {
        NotificationCenter::defaultCenter().post(notification);
    }

    QCOMPARE(huds().size(), 1);
    QCOMPARE(huds().first()->labelText(), toast);
    // Posting the notification changes nothing but the toast: the sign-in state stays as it was.
    QCOMPARE(AppManager::instance().isUserLogin, false); // a toast, nothing else
}

void StartupTest::accountEventRewritesTheAccountCache()
{
    // Seeds the cache with one existing entry, so that an update for its platform is seen
    // replacing it in place.
    QVERIFY(AuthListCache::write({QVariantMap{{"type", 6}, {"username", "旧昵称"}, {"title", "QZone"}}}));
    launch();

    ShareKit::shared().raiseAccountUpdate(ShareKit::QZone, {u"新昵称"_s, {}});
    // An update for a platform with no cached entry is added at the end, with its type, the new
    // username and the title that platformTitle gives.
    ShareKit::shared().raiseAccountUpdate(ShareKit::SinaWeibo, {u"微博用户"_s, {}});

    const QVariantList accounts = AuthListCache::read();
    QCOMPARE(accounts.size(), 2);
    QCOMPARE(accounts[0].toMap(), (QVariantMap{{"type", 6}, {"username", "新昵称"}, {"title", "QZone"}}));
    const QVariantMap added = accounts[1].toMap();
    QCOMPARE(added.value("type").toLongLong(), qint64(ShareKit::SinaWeibo));
    QCOMPARE(added.value("username").toString(), u"微博用户"_s);
    QCOMPARE(added.value("title").toString(), AuthListCache::platformTitle(ShareKit::SinaWeibo));

    // Once the delegate is gone the event changes nothing.
    Application::shared().setDelegate(nullptr);
    ShareKit::shared().raiseAccountUpdate(ShareKit::QZone, {u"再一次"_s, {}});
    QCOMPARE(AuthListCache::read()[0].toMap().value("username").toString(), u"新昵称"_s);
}

void StartupTest::openedUrlsGoToTheShareComponent_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<bool>("claimed");
    // The three answer addresses use the schemes built from the connectors' keys and are claimed.
    // An unrelated https address is not claimed.
    QTest::newRow("WeChat answer") << QUrl(u"wxff1f0f3d91fc40c4://oauth?code=abc"_s) << true;
    QTest::newRow("QQ answer") << QUrl(u"tencent5827140386://qzapp/mqzone/0"_s) << true;
    QTest::newRow("Sina Weibo answer") << QUrl(u"wb6417395824://response"_s) << true;
    QTest::newRow("someone else's") << QUrl(u"https://example.com/page"_s) << false;
}

void StartupTest::openedUrlsGoToTheShareComponent()
{
    QFETCH(QUrl, url);
    QFETCH(bool, claimed);
    AppDelegate *delegate = launch();

    // Each of the two paths forwards the address to the share component, so two opens are
    // recorded. Only the first, which comes through the Application, carries the source
    // application and a receiver.
    QCOMPARE(Application::shared().handleOpenURL(url, u"com.example.source"_s), claimed);
    QCOMPARE(delegate->handleOpenURL(url), claimed);

    QCOMPARE(share->openedUrls.size(), size_t(2));
    QCOMPARE(share->openedUrls[0].url, url);
    QCOMPARE(share->openedUrls[0].sourceApplication, u"com.example.source"_s);
    QVERIFY(share->openedUrls[0].receiverGiven);
    QCOMPARE(share->openedUrls[1].url, url);
}

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
