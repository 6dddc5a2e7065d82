// The login screen against the sample service: the account form, the token, the remember mark
// with the next launch, social sign-in through the recording component and through the real
// one on the service's sign-in stand-ins, the account cache and the forgotten password.
// TOLVA_TEST_NEEDS_KEYRING: the remembered password goes to the secret store.

#include "AppDelegate.h"
#include "AppManager.h"
#include "AppPaths.h"
#include "AppSettings.h"
#include "Controls.h"
#include "Images.h"
#include "LoginViewController.h"
#include "OAuthShareKit.h"
#include "ProgressHUD.h"
#include "RecordingShareKit.h"
#include "RemoteServerManager.h"
#include "SampleService.h"
#include "Scheduler.h"
#include "ScreenTest.h"
#include "SecretStore.h"
#include "ServiceConstants.h"
#include "SocialModels.h"
#include "TestBrowser.h"
#include "UserDefaults.h"
#include "UserMessageCell.h"
#include "ViewTestHelpers.h"

#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QTcpSocket>
#include <QTest>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {

// Drives the login screen against the sample service and checks what it sends and what state it
// leaves behind. Covered are the account form, the token exchange, remembering the account across
// a relaunch, social sign-in through a recording share kit and through the OAuth kit, the
// account-type cache and the forgotten-password alert. Each test calls present(), fills the rows
// with type() and presses tagged buttons with tap(). It then compares the service's request log,
// filtered by apiRequests(), with the AppManager singleton's flags. init installs a fresh
// RecordingShareKit wired as the app wires it. Timed steps move the test clock with
// ViewTest::advance instead of waiting in real time.
const QString kKeyPair = u"appKey=C1800BBE66A21A79&appScrect=01"_s;
// Path of the social login form: the expected request in the social tests, and the fault path in
// the social row of the transport test.
const QString kOpenLoginPath = QString(ServiceConstants::openLoginPath);
// An account that holds what a query could bend: escaped once, it still signs in.
const QString kUser = u"王 小明&role=x"_s;
// Holds '&', '=', '+' and a space, so a send that skips escaping or escapes twice changes the
// keys. Once escaped it reads "p%26w%3Dd%2B1%20%E4%B8%AD", as checked against the login body.
const QString kPassword = u"p&w=d+1 中"_s;

// Told of the sign-in by the screen.
class SuccessRecorder : public QObject, public LoginDelegate
{
public:
    // Stores the user id as plain text, so tests compare it with kUser directly. The screen calls
    // this only after its delayed success step, about 2.6 s of test time after the reply.
    void LoginSuccess(const UserMessageModel &model) override { userIds << RecordJson::keyText(model.userId); }
    QStringList userIds;
};

// A QQ profile as the share kit hands it over. The gender is text: the data rows expect "男" to
// become sex "1" and "女" to become sex "0" in the sent userJson.
QVariantMap qqUser(const QString &gender)
{
    return {{"nickname", u"青蛙王子"_s}, {"gender", gender}, {"figureurl_qq_1", u"http://q.example/40"_s}};
}

// A Weibo profile. An invalid gender leaves the key out, which the data rows expect to send sex
// "0"; "m" sends "1".
QVariantMap weiboUser(const QVariant &gender)
{
    QVariantMap user{{"name", u"微博达人"_s}, {"avatar_hd", u"http://w.example/hd"_s}, {"idstr", u"123"_s}};
    if (gender.isValid())
        user.insert("gender", gender);
    return user;
}

// Reads one decoded parameter of a recorded request, so tests compare openName and userJson as
// text and not in their escaped form.
QString formValue(const ServerRequest &request, const QString &key)
{
    return request.param(key);
}

} // namespace

// Runs as a QtTest object. ScreenTest supplies the sample service, the window, the test clock, the
// collected toasts and state reset. Each slot below is one test; each "_data" slot feeds rows to
// the slot of the same name, which runs once per row between init and cleanup.
class LoginTest : public QObject, public ScreenTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void screenIsBuiltFromItsTables();
    void formRowTellsItsDelegate();
    void accountLoginSignsInAndCloses();
    void emptyFieldsSendNothing_data();
    void emptyFieldsSendNothing();
    void refusedLoginShowsTheMessageAndChangesNothing();
    void tokenReplyWithoutTokenIsAFailedSignIn_data();
    void tokenReplyWithoutTokenIsAFailedSignIn();
    void transportFailureEndsTheBusyIndicator_data();
    void transportFailureEndsTheBusyIndicator();
    void rememberMarkKeepsTheAccountForTheNextLaunch_data();
    void rememberMarkKeepsTheAccountForTheNextLaunch();
    void socialSignInSendsTheUser_data();
    void socialSignInSendsTheUser();
    void failedSocialSignInSendsNothing_data();
    void failedSocialSignInSendsNothing();
    void accountCacheIsWrittenWhenMissing();
    void accountCacheBringsBackEntries();
    void realSocialSignInEndToEnd();
    void realSocialSignInFailureSendsNothing_data();
    void realSocialSignInFailureSendsNothing();
    void forgottenPasswordChecksTheText_data();
    void forgottenPasswordChecksTheText();
    void forgottenPasswordShowsTheMessage_data();
    void forgottenPasswordShowsTheMessage();

private:
    // The screen as a login gate presents it, over a screen of the window.
    LoginViewController *present(LoginDelegate *delegate = nullptr);
    // Sets the two rows' text directly, without key events, so no editing callbacks fire while
    // typing.
    void type(const QString &account, const QString &password);
    // Looks the button up by its tag under the screen's view and taps it.
    void tap(int tag);
    // The connections the start sequence makes, on the installed component.
    static void connectLikeTheApp();
    // These paths come from the service's own URL table, so the tests follow its routes.
    QString loginPath() const { return service.serviceUrl(u"behavior.login"_s).path(); }
    QString tokenPath() const { return service.serviceUrl(u"oauth.accessToken"_s).path(); }
    QString pwdForgetPath() const { return service.serviceUrl(u"behavior.pwdForget"_s).path(); }
    // Lists recorded calls as "METHOD path" in arrival order. It leaves out the start-up init call
    // and image fetches so that only API traffic is compared.
    QStringList apiRequests() const;
    // A launch of the app, as after a restart; returns whether its automatic sign-in went out.
    void relaunch();

    // QPointers, so they read null once the screen or its presenter is deleted on dismissal or
    // window reset.
    QPointer<ViewController> presenter;
    QPointer<LoginViewController> login;
    // Points at the RecordingShareKit that ShareKit::install took ownership of. It is reset in
    // init and when a test installs its own kit, so scripting and call checks reach the component
    // in use.
    RecordingShareKit *kit = nullptr;
};

// Runs once for the whole run. The account registered here is the one every password test signs in
// with, and its email is the "registered" address in the forgotten-password tests.
void LoginTest::initTestCase()
{
    QVERIFY(startService());
    QCoreApplication::setApplicationVersion(u"1.0.0"_s);
    service.addUser(kUser, kPassword, u"小明"_s, u"xiaoming@tolva.test"_s);
    // Starts gathering toast texts into the toasts list that the transport test compares.
    collectToasts();
}

void LoginTest::init()
{
    resetState();
    // Set true so tests can see that closing the screen clears it, with or without a sign-in.
    AppManager::instance().isUserComment = true;
    forgetSignIn(true);
    // With no cache file, presenting the screen builds and writes one, which
    // accountCacheIsWrittenWhenMissing relies on.
    QFile::remove(AuthListCache::path());
    // Undoes the denial that the "access denied" row of the OAuth failure test turns on.
    service.setSocialSignInDenied(u"qq"_s, false);

    auto recording = std::make_unique<RecordingShareKit>();
    // The raw pointer is taken before the move, since the unique_ptr is empty afterwards.
    kit = recording.get();
    ShareKit::install(std::move(recording));
    // Must follow install so the connections land on this kit and not on the previous one.
    connectLikeTheApp();
}

void LoginTest::cleanup()
{
    // Drops the AppDelegate that relaunch() installs, so no launched app outlives its test.
    Application::shared().setDelegate(nullptr);
    // A relaunched app's home sent its own requests; let those still on their way land here, not
    // in the next test's log.
    QVERIFY(TestSupport::waitQuiet([this] { return service.requestLog().size(); }));
    // The window goes before the share kit is replaced, so the screen no longer refers to the old
    // component.
    window.reset();
    // Deletes a real component with what it still runs, while the event loop exists.
    ShareKit::install(std::make_unique<RecordingShareKit>());
    tearDown();
}

void LoginTest::connectLikeTheApp()
{
    // A temporary delegate used only for its platform set-up call. It is destroyed on return,
    // leaving only what that call made on the installed ShareKit.
    AppDelegate app;
    app.initializeSharePlat();
}

// Makes a fresh CustomViewController the window's root and keeps it in presenter, so tests can
// read what it presents. The login screen is presented without animation, so it is in place as
// soon as this returns.
LoginViewController *LoginTest::present(LoginDelegate *delegate)
{
    openWindow();
    auto root = std::make_unique<CustomViewController>();
    presenter = root.get();
    (*window)->setRootViewController(std::move(root));
    auto screen = std::make_unique<LoginViewController>();
    // Set before presenting, so a sign-in reaches the given recorder; the default nullptr leaves
    // the screen without a delegate.
    screen->setLoginDelegate(delegate);
    login = screen.get();
    presenter->presentViewController(std::move(screen), false);
    // Focus moves only in the active window.
    (*window)->activateWindow();
    // Only warns, since most tests need no focus; focus checks further on would then fail.
    if (!QTest::qWaitForWindowActive(window->get()))
        qWarning("the test window is not active");
    return login;
}

void LoginTest::type(const QString &account, const QString &password)
{
    login->formField(0)->setText(account);
    login->formField(1)->setText(password);
}

void LoginTest::tap(int tag)
{
    TAKE_VIEW(Button, button, login->view(), tag);
    TAP(button);
}

QStringList LoginTest::apiRequests() const
{
    QStringList lines;
    // For example, one account login leaves two lines: "POST" with the login path, then "GET" with
    // the token path.
    for (const ServerRequest &request : service.requestLog()) {
        if (request.path != QLatin1String(ServiceConstants::initPath) && !request.path.startsWith(u"/img/"_s))
            lines << QString::fromLatin1(request.method) + u' ' + request.path;
    }
    return lines;
}

// Clears only the in-memory sign-in. UserDefaults and the secret store are kept, so only what the
// remember mark saved reaches the launch. The request log is cleared first, so what follows holds
// only the launch's own requests, including any automatic login.
void LoginTest::relaunch()
{
    AppManager &app = AppManager::instance();
    app.isUserLogin = false;
    app.accessToken = QString();
    app.userLoginModel.reset();
    window.reset();
    service.clearRequestLog();
    Application::shared().setDelegate(std::make_unique<AppDelegate>());
    Application::shared().launch();
}

void LoginTest::screenIsBuiltFromItsTables()
{
    present();
    QWidget *view = login->view();
    // Frames in a 320-wide view. The login button spans 14 to 306, leaving 14 on each side. The QQ
    // and Sina buttons are each 135 wide at x 14 and x 169, 20 apart.
    const QList<std::pair<int, QRectF>> frames{
        {LoginViewController::kForgotPwdTag, QRectF(14, 186, 66, 20)},
        {LoginViewController::kRememberTag, QRectF(220, 186, 86, 20)},
        {LoginViewController::kLoginTag, QRectF(14, 220, 292, 41)},
        {LoginViewController::kQQTag, QRectF(14, 321, 135, 41)},
        {LoginViewController::kSinaTag, QRectF(169, 321, 135, 41)},
    };
    for (const auto &[tag, frame] : frames) {
        TAKE_VIEW(Button, button, view, tag);
        QCOMPARE(ui::frame(button), frame);
    }
    TAKE_VIEW(ImageView, separator, view, LoginViewController::kSeparatorTag);
    // The separator sits between the login button's bottom at 261 and the social row's top at 321.
    QCOMPARE(ui::frame(separator).center().y(), 288.0);
    // The table starts at y 64 and is 132 tall, so it ends at 196.
    QCOMPARE(ui::frame(login->tableView()), QRectF(0, 64, 320, 132));
    QCOMPARE(login->m_viewNaviBar()->m_labelTitle()->text(), u"登 陆"_s);
    QWidget *tools = login->m_viewNaviBar()->toolView();
    // A tool view is allowed, but not as a child of the navigation bar.
    QVERIFY(!tools || tools->parentWidget() != login->m_viewNaviBar());
    for (int row = 0; row < 2; ++row) {
        auto *cell = qobject_cast<UserMessageCell *>(login->tableView()->cellForRow(IndexPath::forRow(row, 0)));
        QVERIFY(cell);
        QCOMPARE(cell->titleLabel()->text(), row == 0 ? u"账号:"_s : u"密码:"_s);
        QCOMPARE(cell->textField()->placeholderText(), row == 0 ? u"请输入澜图ID或注册邮箱"_s : u"请输入密码"_s);
        QCOMPARE(cell->textField()->isSecureTextEntry(), row == 1);
        // In both rows the field starts 43 to the right of the title label's width.
        QCOMPARE(ui::frame(cell->textField()).x(), ui::frame(cell->titleLabel()).width() + 43);
    }
    // The form keeps no status bar inset: its rows end where the controls start.
    QWidget *second = login->tableView()->cellForRow(IndexPath::forRow(1, 0));
    // The second row's bottom maps to y 176, which is 10 above the forgot and remember buttons at
    // 186.
    QCOMPARE(second->mapTo(view, QPoint(0, second->height())).y(), 186 - 10);
    // Off, because init forgot any remembered sign-in.
    QVERIFY(!login->isRemember());
}

namespace {

// Logs each delegate call as text in call order, so the test compares the whole sequence at once.
class RowRecorder : public QObject, public UserMessageDelegate
{
public:
    void userCellUp(int row) override { calls << u"up %1"_s.arg(row); }
    void userCellDown(int row) override { calls << u"down %1"_s.arg(row); }
    void nextResponder(int tag) override { calls << u"next %1"_s.arg(tag); }
    QStringList calls;
};

} // namespace

void LoginTest::formRowTellsItsDelegate()
{
    present();
    RowRecorder recorder;
    // A form that tags its fields by row, as the registration form does.
    auto *cell = new UserMessageCell(u"RowID"_s);
    // Sized like a form row so that it can take focus and key presses.
    cell->resize(320, 46);
    ui::addSubview(login->view(), cell);
    cell->setUserMessageDelegate(&recorder);
    cell->setCellTitle(u"邮箱:"_s, u"请输入邮箱"_s, true);
    TextField *field = cell->textField();
    // The tag that nextResponder must report on Return.
    ui::setTag(field, 102);

    field->setFocus();
    // Focus has already produced "up 2"; Return adds "next 102".
    QTest::keyClick(field, Qt::Key_Return);
    // Moving focus to the screen's account field takes focus from the cell and yields "down 2".
    login->formField(0)->setFocus();

    QCOMPARE(recorder.calls, QStringList({u"up 2"_s, u"next 102"_s, u"down 2"_s}));
    // A row without a field has none left.
    cell->setCellTitle(u"性别:"_s, QString(), false);
    QVERIFY(!cell->textField());
}

void LoginTest::accountLoginSignsInAndCloses()
{
    SuccessRecorder recorder;
    // Starts from the opposite status bar state, so the checks after closing show that the screen
    // set LightContent and showed the bar.
    Application::shared().setStatusBarStyle(StatusBar::Style::Default);
    Application::shared().setStatusBarHidden(true);
    present(&recorder);
    // Leading blanks, a trailing tab and a trailing space are added to check that the sent values
    // are trimmed.
    type(u"  "_s + kUser + u"\t"_s, kPassword + u" "_s);

    tap(LoginViewController::kLoginTag);

    // Busy right after the tap, before any reply has been handled.
    QVERIFY(ViewTest::isBusy(login->view()));
    QTRY_VERIFY(AppManager::instance().isUserLogin);
    // One form, the values trimmed and escaped once, then the token for the login's code.
    QCOMPARE(apiRequests(), QStringList({u"POST "_s + loginPath(), u"GET "_s + tokenPath()}));
    const ServerRequest form = service.requestsTo(loginPath()).first();
    // Nothing in the URL: the login travels in the POST body, starting with the key pair and
    // ending with isAuto=1.
    QVERIFY(form.rawQuery.isEmpty());
    QCOMPARE(QString::fromLatin1(form.body), kKeyPair + u"&userId=%E7%8E%8B%20%E5%B0%8F%E6%98%8E%26role%3Dx"
                                                        u"&userpwd=p%26w%3Dd%2B1%20%E4%B8%AD&isAuto=1"_s);
    const ServerRequest token = service.requestsTo(tokenPath()).first();
    // The token call is a GET whose query carries the code from the login reply after the key
    // pair.
    QVERIFY(QString::fromLatin1(token.rawQuery).startsWith(kKeyPair + u"&code="_s));
    AppManager &app = AppManager::instance();
    QVERIFY(!app.accessToken.isEmpty());
    QVERIFY(!app.isThirdLogin);
    QVERIFY(app.isHistoryChange);
    QCOMPARE(RecordJson::keyText(app.userLoginModel->userId), kUser);
    QVERIFY(!ViewTest::isBusy(login->view()));
    QCOMPARE(ViewTest::toastTexts(login->view()), QStringList{u"登录成功"_s});

    // The timeline on the test clock: at 2.4 s the delegate has not been told and the screen is
    // still up. At 2.6 s the delegate has the user, and by 3.6 s the screen is gone.
    ViewTest::advance(*clock, 2.4);
    QVERIFY(recorder.userIds.isEmpty());
    QCOMPARE(presenter->presentedViewController(), login.data());
    ViewTest::advance(*clock, 0.2);
    QCOMPARE(recorder.userIds, QStringList{kUser});
    ViewTest::advance(*clock, 1);
    QVERIFY(!presenter->presentedViewController());
    QVERIFY(!app.isUserComment);
    QCOMPARE(Application::shared().statusBarStyle(), StatusBar::Style::LightContent);
    QVERIFY(!Application::shared().isStatusBarHidden());
}

void LoginTest::emptyFieldsSendNothing_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<int>("focusRow");
    // With both rows empty, or the account alone empty, the account check wins and focus goes to
    // row 0. Only a missing password sends focus to row 1.
    QTest::newRow("nothing typed") << QString() << QString() << u"请输入用户名"_s << 0;
    QTest::newRow("no account") << QString() << u"pw"_s << u"请输入用户名"_s << 0;
    QTest::newRow("no password") << kUser << QString() << u"请输入密码"_s << 1;
}

void LoginTest::emptyFieldsSendNothing()
{
    QFETCH(QString, account);
    QFETCH(QString, password);
    QFETCH(QString, toast);
    QFETCH(int, focusRow);
    present();
    type(account, password);

    tap(LoginViewController::kLoginTag);

    QCOMPARE(ViewTest::toastTexts(login->view()), QStringList{toast});
    QCOMPARE(QApplication::focusWidget(), login->formField(focusRow));
    QVERIFY(!ViewTest::isBusy(login->view()));
    // Waits for any stray request before asserting that none went out.
    QVERIFY(TestSupport::waitQuiet([this] { return service.requestLog().size(); }));
    QCOMPARE(apiRequests(), QStringList());
    // A touch outside the fields, once the toast has gone, ends the editing.
    ViewTest::advance(*clock, 3);
    QTest::mouseClick(login->view(), Qt::LeftButton, {}, QPoint(160, 500));
    QVERIFY(!login->formField(focusRow)->hasFocus());
}

void LoginTest::refusedLoginShowsTheMessageAndChangesNothing()
{
    SuccessRecorder recorder;
    // A prior cache entry that a refused login must leave as it is.
    QVERIFY(AuthListCache::write({QVariantMap{{"type", 6}, {"username", "旧"}}}));
    present(&recorder);
    // The remember mark is turned on, yet nothing is saved, because the sign-in is refused.
    TAP(login->autoLoginBtn());
    type(kUser, u"wrong"_s);

    tap(LoginViewController::kLoginTag);

    QTRY_COMPARE(ViewTest::toastTexts(login->view()), QStringList{u"用户名或密码错误"_s});
    QVERIFY(!ViewTest::isBusy(login->view()));
    // Only the login call: a refusal never reaches the token exchange.
    QCOMPARE(apiRequests(), QStringList{u"POST "_s + loginPath()});
    AppManager &app = AppManager::instance();
    QVERIFY(!app.isUserLogin);
    QVERIFY(!app.userLoginModel);
    // isNull and not only isEmpty: the token was never assigned.
    QVERIFY(app.accessToken.isNull());
    QVERIFY(!UserDefaults::standard().contains(u"AutoLoginID"_s));
    QVERIFY(!UserDefaults::standard().contains(u"userEmailRem"_s));
    QCOMPARE(AuthListCache::read(), (QVariantList{QVariantMap{{"type", 6}, {"username", "旧"}}}));

    // Back closes the screen without a sign-in (once the toast no longer holds the touches).
    ViewTest::advance(*clock, 3);
    TAP(login->m_viewNaviBar()->m_btnBack());
    ViewTest::advance(*clock, 3);
    QVERIFY(!presenter->presentedViewController());
    QVERIFY(recorder.userIds.isEmpty());
    QVERIFY(!app.isUserLogin);
    // Closing clears isUserComment even though nobody signed in.
    QVERIFY(!app.isUserComment);
}

void LoginTest::tokenReplyWithoutTokenIsAFailedSignIn_data()
{
    QTest::addColumn<QByteArray>("reply");
    // An empty string, a null and a missing VOauth object each count as no token.
    QTest::newRow("empty token") << QByteArray(R"({"VOauth":{"token":""}})");
    QTest::newRow("null token") << QByteArray(R"({"VOauth":{"token":null}})");
    QTest::newRow("no VOauth") << QByteArray(R"({"responseStatus":{"code":"1003","msg":"授权码无效或已使用"}})");
}

void LoginTest::tokenReplyWithoutTokenIsAFailedSignIn()
{
    QFETCH(QByteArray, reply);
    SuccessRecorder recorder;
    service.setReplyBody(tokenPath(), reply);
    present(&recorder);
    type(kUser, kPassword);

    tap(LoginViewController::kLoginTag);

    // All three rows show the same generic failure toast, whatever the reply says.
    QTRY_COMPARE(ViewTest::toastTexts(login->view()), QStringList{u"登录失败,请稍后再试"_s});
    QVERIFY(!ViewTest::isBusy(login->view()));
    QVERIFY(!AppManager::instance().isUserLogin);
    ViewTest::advance(*clock, 3);
    // After 3 s the screen is still presented, unlike the success path, which dismisses itself by
    // 3.6 s.
    QCOMPARE(presenter->presentedViewController(), login.data());
    QVERIFY(recorder.userIds.isEmpty());
}

void LoginTest::transportFailureEndsTheBusyIndicator_data()
{
    QTest::addColumn<bool>("social");
    QTest::addColumn<QString>("failing"); // "login" or "token"
    QTest::addColumn<QString>("toast");
    QTest::newRow("login dropped") << false << u"login"_s << u"网络连接已断开,请检查设置"_s;
    // An empty toast marks the row that answers with HTTP 500 and expects no toast at all.
    QTest::newRow("token refused with 500") << false << u"token"_s << QString();
    QTest::newRow("social login dropped") << true << u"login"_s << u"网络连接已断开,请检查设置"_s;
}

void LoginTest::transportFailureEndsTheBusyIndicator()
{
    QFETCH(bool, social);
    QFETCH(QString, failing);
    QFETCH(QString, toast);
    HttpFault fault;
    // Rows with a toast drop the connection with no status; the toastless row gets a 500 over a
    // kept connection.
    fault.dropConnection = !toast.isEmpty();
    fault.status = toast.isEmpty() ? 500 : 0;
    // For example, "token" picks the token path for either login; otherwise the social flag picks
    // the open-login path over the account login path.
    const QString path = failing == u"token"_s ? tokenPath() : social ? kOpenLoginPath : loginPath();
    service.setFault(path, fault);
    // Scripted in every row, so the social row's QQ tap reaches the open-login form; account rows
    // never tap QQ.
    kit->scriptUser(ShareKit::QZone, RecordingShareKit::signedIn(u"OPEN1"_s, u"青蛙王子"_s, qqUser(u"男"_s)));
    present();
    type(kUser, kPassword);

    tap(social ? LoginViewController::kQQTag : LoginViewController::kLoginTag);

    // Waits until the failing request has actually arrived, so the busy check below follows a real
    // failure and not a request still pending.
    QTRY_VERIFY(!service.requestsTo(path).isEmpty());
    QTRY_VERIFY(!ViewTest::isBusy(login->view()));
    // Reads the toasts gathered since initTestCase's collectToasts, not the view's current toasts.
    QCOMPARE(toasts, toast.isEmpty() ? QStringList() : QStringList{toast});
    QVERIFY(!AppManager::instance().isUserLogin);
    QCOMPARE(presenter->presentedViewController(), login.data());
}

void LoginTest::rememberMarkKeepsTheAccountForTheNextLaunch_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("typedAccount");
    QTest::addColumn<bool>("remember");
    QTest::addColumn<QString>("rememberedAccount"); // empty: nothing remembered
    QTest::addColumn<QString>("rememberedPassword");
    QTest::addColumn<bool>("launchSignsIn");
    // A social account is remembered as the open name followed by "_" and the open id.
    const QString qqAccount = u"_qq_OPEN1"_s;
    QTest::newRow("own account, on") << u"own"_s << kUser << true << kUser << kPassword << true;
    // Remembered as typed, blanks included, though the login sent the trimmed text.
    QTest::newRow("own account typed with blanks, on")
        << u"own"_s << u" "_s + kUser + u"\t"_s << true << u" "_s + kUser + u"\t"_s << kPassword << false;
    QTest::newRow("social account, on") << u"qq"_s << QString() << true << qqAccount << u"580917"_s << true;
    // Starts remembered and taps the mark off, so every remembered value must be removed.
    QTest::newRow("off after a remembered login") << u"own"_s << kUser << false << QString() << QString() << false;
}

void LoginTest::rememberMarkKeepsTheAccountForTheNextLaunch()
{
    QFETCH(QString, how);
    QFETCH(QString, typedAccount);
    QFETCH(bool, remember);
    QFETCH(QString, rememberedAccount);
    QFETCH(QString, rememberedPassword);
    QFETCH(bool, launchSignsIn);
    UserDefaults &defaults = UserDefaults::standard();
    // Only the "off" row pre-seeds a remembered sign-in, so the mark starts on and one tap turns
    // it off.
    if (!remember) {
        // An earlier login remembered the account: the mark shows on, the account is filled in.
        defaults.setBool(u"AutoLoginID"_s, true);
        defaults.setObject(u"userEmailRem"_s, kUser);
        QVERIFY(SecretStore().set(AppDelegate::kRememberedPasswordKey, kPassword).ok());
    }
    kit->scriptUser(ShareKit::QZone, RecordingShareKit::signedIn(u"OPEN1"_s, u"青蛙王子"_s, qqUser(u"男"_s)));
    present();
    // In every row the mark starts opposite to the target, so the single tap below reaches it.
    QCOMPARE(login->isRemember(), !remember);
    if (!remember)
        QCOMPARE(login->formField(0)->text(), kUser);
    TAP(login->autoLoginBtn());
    QCOMPARE(login->isRemember(), remember);
    // The button image follows the mark: the "Mark" image when on, the "unMark" image when off.
    QCOMPARE(login->autoLoginBtn()->currentImage().toImage(),
             Images::named(remember ? u"Parsonal_Mark"_s : u"Parsonal_unMark"_s).toImage());

    if (how == u"qq"_s) {
        tap(LoginViewController::kQQTag);
    } else {
        type(typedAccount, kPassword);
        tap(LoginViewController::kLoginTag);
    }
    // Waits for the whole sign-in, so the remember step has run before the checks.
    QTRY_VERIFY(AppManager::instance().isUserLogin);

    QCOMPARE(defaults.boolForKey(u"AutoLoginID"_s), remember);
    QCOMPARE(defaults.contains(u"userEmailRem"_s), remember);
    QCOMPARE(defaults.stringForKey(u"userEmailRem"_s), rememberedAccount);
    // The password is read back from the secret store: present with the value only when
    // remembered.
    const SecretStore::Result secret = SecretStore().get(AppDelegate::kRememberedPasswordKey);
    QCOMPARE(secret.ok(), remember);
    QCOMPARE(secret.value, rememberedPassword);
    // The settings file never holds a password.
    defaults.synchronize();
    QFile file(AppPaths::library() + u"/Preferences/defaults.ini"_s);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray settings = file.readAll();
    QVERIFY(!settings.contains("userPassRem"));
    QVERIFY(!settings.contains("580917"));
    // Checks for both the raw UTF-8 and the percent-encoded form of the password.
    QVERIFY(!settings.contains(QUrl::toPercentEncoding(kPassword)) && !settings.contains(kPassword.toUtf8()));

    relaunch();

    const QList<ServerRequest> logins = service.requestsTo(loginPath());
    // One automatic login when remembered, none otherwise.
    QCOMPARE(logins.size(), remember ? 1 : 0);
    if (remember) {
        // Escaped once by the automatic sign-in's query.
        QCOMPARE(logins.first().param(u"userId"_s), rememberedAccount);
        QCOMPARE(logins.first().param(u"userpwd"_s), rememberedPassword);
    }
    QCOMPARE(AppManager::instance().isUserLogin, launchSignsIn);
}

void LoginTest::socialSignInSendsTheUser_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<qint64>("platform");
    QTest::addColumn<QVariantMap>("source");
    QTest::addColumn<QString>("openName");
    QTest::addColumn<QString>("userJson");
    // Expected userJson has its keys in alphabetical order, with empty email and password. Gender
    // "男" or "m" gives sex "1"; "女" or no gender gives sex "0".
    QTest::newRow("QQ, male") << LoginViewController::kQQTag << qint64(ShareKit::QZone) << qqUser(u"男"_s) << u"_qq"_s
                              << uR"({"avatar":"http://q.example/40","email":"","nickname":"青蛙王子",)"
                                 uR"("openid":"OPEN1","password":"","sex":"1"})"_s;
    QTest::newRow("QQ, female") << LoginViewController::kQQTag << qint64(ShareKit::QZone) << qqUser(u"女"_s) << u"_qq"_s
                                << uR"({"avatar":"http://q.example/40","email":"","nickname":"青蛙王子",)"
                                   uR"("openid":"OPEN1","password":"","sex":"0"})"_s;
    QTest::newRow("Sina Weibo, male") << LoginViewController::kSinaTag << qint64(ShareKit::SinaWeibo)
                                      << weiboUser(u"m"_s) << u"weibo_sina"_s
                                      << uR"({"avatar":"http://w.example/hd","email":"","nickname":"微博达人",)"
                                         uR"("openid":"OPEN1","password":"","sex":"1"})"_s;
    QTest::newRow("Sina Weibo, no gender")
        << LoginViewController::kSinaTag << qint64(ShareKit::SinaWeibo) << weiboUser(QVariant()) << u"weibo_sina"_s
        << uR"({"avatar":"http://w.example/hd","email":"","nickname":"微博达人",)"
           uR"("openid":"OPEN1","password":"","sex":"0"})"_s;
}

void LoginTest::socialSignInSendsTheUser()
{
    QFETCH(int, button);
    QFETCH(qint64, platform);
    QFETCH(QVariantMap, source);
    QFETCH(QString, openName);
    QFETCH(QString, userJson);
    // The scripted nickname differs from the profile's, and the expected userJson carries the
    // profile's nickname.
    kit->scriptUser(platform, RecordingShareKit::signedIn(u"OPEN1"_s, u"昵称"_s, source));
    present();

    tap(button);

    // Afresh: the authorisation is dropped, then the user fetched with the screen's options.
    QCOMPARE(kit->calls, QStringList({u"cancelAuth %1"_s.arg(platform), u"authOptions 1 1 2"_s,
                                      u"getUserInfo %1"_s.arg(platform)}));
    QTRY_VERIFY(AppManager::instance().isUserLogin);
    QCOMPARE(apiRequests(), QStringList({u"POST "_s + kOpenLoginPath, u"GET "_s + tokenPath()}));
    const ServerRequest form = service.requestsTo(kOpenLoginPath).first();
    QCOMPARE(formValue(form, u"openName"_s), openName);
    QCOMPARE(formValue(form, u"userJson"_s), userJson);
    QVERIFY(AppManager::instance().isThirdLogin);
    QCOMPARE(login->thirdUserId(), u"OPEN1"_s);
    // The signed-in user id is openName, "_" and the open id, for example "_qq_OPEN1".
    QCOMPARE(RecordJson::keyText(AppManager::instance().userLoginModel->userId), openName + u"_OPEN1"_s);
    QCOMPARE(ViewTest::toastTexts(login->view()), QStringList{u"登录成功"_s});
}

void LoginTest::failedSocialSignInSendsNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("failure") << u"failure"_s;
    QTest::newRow("cancelled") << u"cancel"_s;
    QTest::newRow("platform not connected") << u"unconnected"_s;
}

void LoginTest::failedSocialSignInSendsNothing()
{
    QFETCH(QString, how);
    if (how == u"unconnected"_s) {
        // Only Sina Weibo: QQ has no entry, so its button does nothing.
        auto onlyWeibo = std::make_unique<RecordingShareKit>();
        kit = onlyWeibo.get();
        ShareKit::install(std::move(onlyWeibo));
        ShareKit::Connector weibo;
        weibo.platform = ShareKit::SinaWeibo;
        kit->connect(weibo);
    }
    // The QZone script is set in every row, but the unconnected kit is never asked for it.
    kit->scriptUser(ShareKit::QZone, how == u"cancel"_s ? RecordingShareKit::failed(ShareKit::Cancelled, u"cancelled"_s)
                                                        : RecordingShareKit::failed(ShareKit::Failed, u"no"_s));
    present();

    tap(LoginViewController::kQQTag);
    // In the unconnected row the kit is never called, so waiting for a call would only time out.
    if (how != u"unconnected"_s)
        QTRY_VERIFY(!kit->calls.isEmpty());
    QVERIFY(TestSupport::waitQuiet([this] { return service.requestLog().size(); }));

    // The kit stays untouched only in the unconnected row; in the other rows it was asked and
    // reported failure.
    QCOMPARE(kit->calls.isEmpty(), how == u"unconnected"_s);
    QCOMPARE(apiRequests(), QStringList());
    QVERIFY(!ViewTest::isBusy(login->view()));
    QCOMPARE(ViewTest::toastTexts(login->view()), QStringList());
    QVERIFY(login->thirdUserId().isEmpty());
}

void LoginTest::accountCacheIsWrittenWhenMissing()
{
    present();

    // The connected platforms in their first order (Sina Weibo, QQ, QZone, WeChat): the two
    // that sign in.
    const QVariantList fresh{QVariantMap{{"type", qint64(1)}}, QVariantMap{{"type", qint64(6)}}};
    // Types are qint64 when built fresh; cached entries read back as written.
    QCOMPARE(login->shareTypeArray(), fresh);
    QCOMPARE(AuthListCache::read(), fresh);
}

void LoginTest::accountCacheBringsBackEntries()
{
    const QVariantList cached{
        QVariantMap{{"type", 6}, {"username", "旧QQ"}, {"title", "QQ空间"}},
        QVariantMap{{"type", 40}, {"username", "微信"}},
        QVariantMap{{"type", 1}, {"username", "旧微博"}},
    };
    QVERIFY(AuthListCache::write(cached));
    present();
    // Cached order was QQ, WeChat, Weibo. The screen shows Weibo then QQ, keeps QQ's extra title
    // and drops type 40.
    QCOMPARE(login->shareTypeArray(), (QVariantList{cached[2], cached[0]}));

    // The account event renames, but only the fetch writes the file.
    ShareKit::shared().raiseAccountUpdate(ShareKit::SinaWeibo, {u"事件昵称"_s, {}});
    QCOMPARE(login->shareTypeArray()[0].toMap().value("username").toString(), u"事件昵称"_s);
    QCOMPARE(AuthListCache::read(), cached);

    kit->scriptUser(ShareKit::QZone, RecordingShareKit::signedIn(u"OPEN1"_s, u"新昵称"_s, qqUser(u"男"_s)));
    tap(LoginViewController::kQQTag);
    QTRY_VERIFY(!service.requestsTo(kOpenLoginPath).isEmpty());

    // The QQ fetch rewrites the file in screen order. It carries Weibo's event name and QQ's new
    // nickname, keeps the title and leaves out type 40.
    QCOMPARE(AuthListCache::read(),
             (QVariantList{QVariantMap{{"type", 1}, {"username", "事件昵称"}},
                           QVariantMap{{"type", 6}, {"username", "新昵称"}, {"title", "QQ空间"}}}));
}

void LoginTest::realSocialSignInEndToEnd()
{
    auto real = std::make_unique<OAuthShareKit>();
    OAuthShareKit *oauth = real.get();
    ShareKit::install(std::move(real));
    connectLikeTheApp();
    // Taken before the tap, so the wait below notices the new URL the kit opens.
    const QUrl before = Application::shared().lastOpenedURL();
    present();

    tap(LoginViewController::kQQTag);

    // The test is the browser: the sign-in page redirects at once to the app's listener.
    QTRY_VERIFY(Application::shared().lastOpenedURL() != before);
    const QUrl page = Application::shared().lastOpenedURL();
    QCOMPARE(page.path(), u"/oauth/qq/authorize"_s);
    // Decoded fully, so the redirect reads as a normal URL whose host and port can be compared.
    const QUrl redirect(QUrlQuery(page).queryItemValue(u"redirect_uri"_s, QUrl::FullyDecoded));
    QCOMPARE(redirect.host(), u"127.0.0.1"_s);
    QCOMPARE(oauth->listeningPort(ShareKit::QZone), redirect.port());
    // The browser follows the page; its last hop must reach the port the kit listens on.
    const TestBrowser::Visit visit = TestBrowser::open(page);
    QCOMPARE(visit.status, 200);
    QCOMPARE(visit.lastAddress().port(), redirect.port());

    QTRY_VERIFY(AppManager::instance().isUserLogin);
    const ServerRequest form = service.requestsTo(kOpenLoginPath).first();
    QCOMPARE(formValue(form, u"openName"_s), u"_qq"_s);
    const QJsonObject user = QJsonDocument::fromJson(formValue(form, u"userJson"_s).toUtf8()).object();
    // The avatar is compared with itself because its path is generated; it is checked on its own
    // just below.
    QCOMPARE(user, (QJsonObject{{"avatar", user.value("avatar")},
                                {"email", ""},
                                {"nickname", "澜图QQ用户"},
                                {"openid", service.socialUid(u"qq"_s)},
                                {"password", ""},
                                {"sex", "1"}}));
    QVERIFY(user.value("avatar").toString().startsWith(service.baseUrl().toString() + u"/img/avatar/qq/"_s));
    // Index 1 is the QQ entry, after Weibo, now named with the nickname the sign-in fetched.
    QCOMPARE(login->shareTypeArray()[1].toMap().value("username").toString(), u"澜图QQ用户"_s);

    // The listener is gone with the sign-in.
    QCOMPARE(oauth->listeningPort(ShareKit::QZone), 0);
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, quint16(redirect.port()));
    // A refused connection within 2 s shows the port is closed, not just unreported.
    QVERIFY(!probe.waitForConnected(2000));
}

void LoginTest::realSocialSignInFailureSendsNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("access denied") << u"denied"_s;
    QTest::newRow("token endpoint fault") << u"fault"_s;
    QTest::newRow("token endpoint silent") << u"silent"_s;
}

void LoginTest::realSocialSignInFailureSendsNothing()
{
    QFETCH(QString, how);
    const QString tokenEndpoint = service.socialSignInUrl(u"qq"_s, u"token"_s).path();
    HttpFault fault;
    // The denied row uses the service's own switch and leaves the token endpoint working.
    fault.status = 500;
    // The silent row accepts the token request and never answers it.
    fault.noAnswer = how == u"silent"_s;
    if (how == u"denied"_s)
        service.setSocialSignInDenied(u"qq"_s, true);
    else
        service.setFault(tokenEndpoint, fault);
    auto real = std::make_unique<OAuthShareKit>();
    OAuthShareKit *oauth = real.get();
    ShareKit::install(std::move(real));
    connectLikeTheApp();
    const QUrl before = Application::shared().lastOpenedURL();
    present();

    tap(LoginViewController::kQQTag);
    QTRY_VERIFY(Application::shared().lastOpenedURL() != before);
    // Non-zero while the sign-in waits for its redirect; kept to probe the same port afterwards.
    const quint16 port = oauth->listeningPort(ShareKit::QZone);
    QVERIFY(port != 0);
    // The browser's visit ends with 200 even in the failing rows.
    QCOMPARE(TestBrowser::open(Application::shared().lastOpenedURL()).status, 200);
    if (how != u"denied"_s)
        QTRY_COMPARE(service.requestsTo(tokenEndpoint).size(), 1);
    if (how == u"silent"_s) {
        QVERIFY(TestSupport::waitQuiet([this] { return service.requestLog().size(); }));
        // The silent row keeps listening until the kit's request time has passed on the test
        // clock.
        QCOMPARE(oauth->listeningPort(ShareKit::QZone), port);
        ViewTest::advance(*clock, OAuthShareKit::kRequestSeconds);
    }

    // The listener closes in every row.
    QTRY_COMPARE(oauth->listeningPort(ShareKit::QZone), 0);
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(!probe.waitForConnected(2000));
    QVERIFY(TestSupport::waitQuiet([this] { return service.requestLog().size(); }));
    QVERIFY(service.requestsTo(kOpenLoginPath).isEmpty());
    QVERIFY(!ViewTest::isBusy(login->view()));
    QCOMPARE(ViewTest::toastTexts(login->view()), QStringList());
}

void LoginTest::forgottenPasswordChecksTheText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("toast"); // empty: sent
    QTest::newRow("nothing") << QString() << u"请输入邮箱"_s;
    QTest::newRow("no address") << u"我忘了密码"_s << u"请输入正确地邮箱地址"_s;
    QTest::newRow("no top-level domain") << u"ming@tolva"_s << u"请输入正确地邮箱地址"_s;
    QTest::newRow("an address") << u"xiaoming@tolva.test"_s << QString();
    // Mixed case inside other words is accepted, and the whole text is sent.
    QTest::newRow("an address among words") << u"我的邮箱 XiaoMing@Tolva.Test 谢谢"_s << QString();
    QTest::newRow("query characters around it") << u"a&b=c#xiaoming@tolva.test+1"_s << QString();
}

void LoginTest::forgottenPasswordChecksTheText()
{
    QFETCH(QString, typed);
    QFETCH(QString, toast);
    present();
    tap(LoginViewController::kForgotPwdTag);
    const auto alerts = AlertView::visibleAlerts();
    QCOMPARE(alerts.size(), size_t(1));
    AlertView *alert = alerts.front();
    QCOMPARE(alert->message(), u"请输入您的邮箱地址"_s);
    QCOMPARE(alert->buttonTitleAtIndex(0), u"取消"_s);
    QCOMPARE(alert->buttonTitleAtIndex(1), u"确定"_s);
    alert->textFieldAtIndex(0)->setText(typed);

    alert->pressButtonAtIndex(1);

    // An invalid text shows the toast, and the test waits to show that nothing goes out.
    if (!toast.isEmpty()) {
        QCOMPARE(ViewTest::toastTexts(login->view()), QStringList{toast});
        QVERIFY(TestSupport::waitQuiet([this] { return service.requestLog().size(); }));
        QCOMPARE(apiRequests(), QStringList());
        return;
    }
    QTRY_COMPARE(apiRequests(), QStringList{u"POST "_s + pwdForgetPath()});
    // The whole text, escaped once: nothing in it adds or changes a key.
    const ServerRequest request = service.requestsTo(pwdForgetPath()).first();
    // Three pairs: the key pair's two plus email. The "&b=c" in the last row's text added no key.
    QCOMPARE(request.queryPairs.size(), 3);
    QCOMPARE(request.param(u"email"_s), typed);
    // Sent in the query only, with an empty body.
    QVERIFY(request.body.isEmpty());
}

void LoginTest::forgottenPasswordShowsTheMessage_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // A registered address shows the service's success message; an unknown one shows its error
    // message.
    QTest::newRow("registered") << u"xiaoming@tolva.test"_s << QString(ServiceConstants::successMessage);
    QTest::newRow("unknown") << u"nobody@tolva.test"_s << u"该邮箱尚未注册"_s;
}

void LoginTest::forgottenPasswordShowsTheMessage()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    present();
    tap(LoginViewController::kForgotPwdTag);
    QCOMPARE(AlertView::visibleAlerts().size(), size_t(1));
    AlertView *alert = AlertView::visibleAlerts().front();
    alert->textFieldAtIndex(0)->setText(typed);

    alert->pressButtonAtIndex(1);

    QTRY_COMPARE(ViewTest::toastTexts(login->view()), QStringList{message});
    // Cancel sends nothing.
    ViewTest::advance(*clock, 3);
    tap(LoginViewController::kForgotPwdTag);
    QCOMPARE(AlertView::visibleAlerts().size(), size_t(1));
    AlertView::visibleAlerts().front()->pressButtonAtIndex(0);
    QVERIFY(TestSupport::waitQuiet([this] { return service.requestLog().size(); }));
    // Still just the first request: cancel sent nothing.
    QCOMPARE(service.requestsTo(pwdForgetPath()).size(), 1);
}

QTEST_MAIN(LoginTest)
#include "tst_login.moc"
