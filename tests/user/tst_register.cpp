// The registration form against the sample service: the form, the checks in order (first failure
// only, with its toast and focus), the registration, the sign-in of the new account and its token,
// what is remembered, refusals and failures, and the form following the keyboard.
// TOLVA_TEST_NEEDS_KEYRING: the new account's password is remembered there.

#include "AppDelegate.h"
#include "AppManager.h"
#include "AppSettings.h"
#include "Controls.h"
#include "CustomNavigationController.h"
#include "Images.h"
#include "ParsonalViewController.h"
#include "ProgressHUD.h"
#include "RegisterViewController.h"
#include "RemoteServerManager.h"
#include "RequestQuery.h"
#include "SampleService.h"
#include "Scheduler.h"
#include "ScreenTest.h"
#include "SecretStore.h"
#include "ServiceConstants.h"
#include "TestSupport.h"
#include "Text.h"
#include "UserDefaults.h"
#include "UserMessageCell.h"
#include "ViewTestHelpers.h"

#include <QApplication>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Drives the registration screen, pushed over the personal tab, by filling its fields by tag (100
// e-mail, 101 password, 102 confirmation, 103 birthday) and tapping its buttons by tag. It then
// checks the sample service's request log, the marked toasts, the focused field, the busy HUD and
// the stored settings. open() must run before fill() or tapTag(), since both reach through the
// form pointer it sets. Expected bodies are built with esc(), so any change in escaping shows up
// as a body mismatch. kKeyPair opens the login body and the token query.
const QString kKeyPair = u"appKey=C1800BBE66A21A79&appScrect=01"_s;
// The account that init() adds before every test; refusals() registers it again to get the
// service's own refusal without a scripted reply.
const QString kExisting = u"old.user@tolva.test"_s;
// A new address for each registration (the service keeps its accounts), and a password that a
// form could bend: each value is escaped once.
QString newEmail()
{
    // The counter lives for the whole process, so rows of later tests still get an address that no
    // earlier registration used; the first call yields suffix 1. The plus sign in the local part
    // also has to survive escaping.
    static int count = 0;
    return u"Neu.User+%1@tolva.test"_s.arg(++count);
}
// Holds an ampersand, an equals sign, a plus, a blank and non-Latin letters, each of which changes
// meaning in a form body unless escaped; it is used as both password and confirmation.
const QString kPassword = u"p&w=d+1 中x"_s;
// Handed to the form through setToday() in open(), so the age and year checks are computed against
// a fixed year and not the day the test runs.
const QDateTime kToday(QDate(2026, 3, 10), QTime(9, 0));

// The single escaping that the expected bodies are built from; a value escaped twice, or not at
// all, would not compare equal.
QString esc(const QString &value)
{
    return Text::escapeComponent(value);
}

} // namespace

// The service, window, clock and toasts members used below are inherited from ScreenTest. The
// QPointer fields let a test see a screen deleted after it is popped.
class RegisterTest : public QObject, public ScreenTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void formIsBuilt();
    void genderAndAgreementMarks();
    void checks_data();
    void checks();
    void registersSignsInAndPops_data();
    void registersSignsInAndPops();
    void refusals_data();
    void refusals();
    void transportFailureHidesTheBusyHUD_data();
    void transportFailureHidesTheBusyHUD();
    void keyboardMovesTheForm();

private:
    // Builds the stack fresh in each test: the personal tab as root, with the form pushed over it.
    RegisterViewController *open();
    // Fills the form; gender -1 leaves it unchosen.
    void fill(const QString &email, const QString &pwd, const QString &rePwd, int gender, const QString &birthday,
              bool agree);
    // Searches the form's whole view by tag, so it also reaches the gender buttons that sit inside
    // a table cell.
    void tapTag(int tag);
    // The service's log reduced to "METHOD path" lines in arrival order, with the init call and
    // image loads left out.
    QStringList apiRequests() const;
    // Resolves the path through the service's own mapping, so expectations follow whatever path a
    // service name is given.
    QString path(const char *service) const { return this->service.serviceUrl(QString::fromLatin1(service)).path(); }

    QPointer<NavigationController> nav;
    QPointer<ParsonalViewController> tab;
    QPointer<RegisterViewController> form;
};

void RegisterTest::initTestCase()
{
    // Without the running service every request below would fail, so the whole case stops here.
    QVERIFY(startService());
    // Fills the toasts list that transportFailureHidesTheBusyHUD waits on.
    collectToasts();
}

void RegisterTest::init()
{
    service.addUser(kExisting, u"oldpass1"_s, u"老用户"_s, kExisting);
    resetState();
    // Set on purpose so registersSignsInAndPops can prove that the email sign-in clears it.
    AppManager::instance().isThirdLogin = true; // left from a social sign-in
    forgetSignIn(true);
}

void RegisterTest::cleanup()
{
    // Lets requests still on their way land before the screens go.
    QVERIFY(TestSupport::waitQuiet([this] { return service.requestLog().size(); }));
    // Runs only after the request log has stopped growing, so no late reply reaches a deleted
    // screen.
    tearDown();
}

RegisterViewController *RegisterTest::open()
{
    openWindow();
    // The personal tab sits at the root so that the pop after a successful registration lands on
    // it; tab is read before the navigation is moved into the window.
    auto navigation = std::make_unique<CustomNavigationController>(std::make_unique<ParsonalViewController>());
    nav = navigation.get();
    tab = qobject_cast<ParsonalViewController *>(nav->topViewController());
    (*window)->setRootViewController(std::move(navigation));
    auto screen = std::make_unique<RegisterViewController>();
    // Fixes the form's notion of today; the age rows in checks_data depend on it.
    screen->setToday(kToday);
    screen->hidesBottomBarWhenPushed = true;
    form = screen.get();
    // Pushed without animation, so the form is the top controller at once.
    nav->pushViewController(std::move(screen), false);
    // Focus moves only in the active window.
    (*window)->activateWindow();
    // Only a warning: focus checks later in the test fail on their own if the window stays
    // inactive.
    if (!QTest::qWaitForWindowActive(window->get()))
        qWarning("the test window is not active");
    // Lets the push and the first layout settle before any field is touched.
    ViewTest::advance(*clock, 0.3);
    return form;
}

void RegisterTest::tapTag(int tag)
{
    TAKE_VIEW(Button, button, form->view(), tag);
    TAP(button);
}

void RegisterTest::fill(const QString &email, const QString &pwd, const QString &rePwd, int gender,
                        const QString &birthday, bool agree)
{
    // setText bypasses the typing filter on the birthday field that formIsBuilt checks, so
    // incomplete values such as a three-digit year still reach the checks.
    form->formField(100)->setText(email);
    form->formField(101)->setText(pwd);
    form->formField(102)->setText(rePwd);
    form->formField(103)->setText(birthday);
    // Gender 0 taps kFemaleTag and 1 taps the next tag (male); genderAndAgreementMarks shows these
    // give the values "0" and "1".
    if (gender >= 0)
        tapTag(RegisterViewController::kFemaleTag + gender);
    // The agreement button toggles, so fill() expects a form on which the agreement has not been
    // tapped yet.
    if (agree)
        tapTag(RegisterViewController::kAgreementTag);
}

QStringList RegisterTest::apiRequests() const
{
    QStringList lines;
    for (const ServerRequest &request : service.requestLog()) {
        // Keeps only API calls, so that sequences like register, login, token compare exactly.
        if (request.path != QLatin1String(ServiceConstants::initPath) && !request.path.startsWith(u"/img/"_s))
            lines << QString::fromLatin1(request.method) + u' ' + request.path;
    }
    return lines;
}

// The form ------------------------------------------------------------------------------------

void RegisterTest::formIsBuilt()
{
    // Frames are compared on the 320-point-wide default window.
    open();
    QCOMPARE(form->m_viewNaviBar()->m_labelTitle()->text(), u"注 册"_s);
    QCOMPARE(ui::backgroundColor(form->view()), ui::rgb(238, 237, 243));
    // The content view starts under the 44-point bar and its content is one point taller than its
    // frame (525 against 524).
    QCOMPARE(ui::frame(form->contentView()), QRectF(0, 44, 320, 524));
    QCOMPARE(form->contentView()->contentSize(), QSizeF(320, 525));
    TableView *table = form->tableView();
    QCOMPARE(ui::frame(table), QRectF(0, 0, 320, 400));
    QVERIFY(!table->scrollEnabled);
    QCOMPARE(table->numberOfRows(0), 3);
    QCOMPARE(table->numberOfRows(1), 2);
    QCOMPARE(table->rectForRow(IndexPath::forRow(0, 0)), QRectF(0, 20, 320, 46));
    // The vertical gap between the end of the first section and the start of the second.
    QCOMPARE(table->rectForRow(IndexPath::forRow(0, 1)).top() - table->rectForRow(IndexPath::forRow(2, 0)).bottom(),
             13.1);

    const QStringList titles{u"邮箱:"_s, u"密码:"_s, u"确认密码:"_s, u"年龄:"_s};
    const QStringList placeholders{u"请输入邮箱"_s, u"6-16位数字或字符"_s, u"再次输入上面的密码"_s,
                                   u"请输入出生年月日"_s};
    // Fields 100 to 103 are reached by tag; only the password and the confirmation hide their
    // text.
    for (int i = 0; i < 4; ++i) {
        TextField *field = form->formField(100 + i);
        QVERIFY(field);
        QCOMPARE(ui::tag(field), 100 + i);
        QCOMPARE(field->placeholderText(), placeholders.at(i));
        QCOMPARE(field->isSecureTextEntry(), i == 1 || i == 2);
        // The cell is the field's grandparent, so moving a field to another container breaks this
        // lookup.
        auto *cell = qobject_cast<UserMessageCell *>(field->parentWidget()->parentWidget());
        QVERIFY(cell);
        QCOMPARE(cell->titleLabel()->text(), titles.at(i));
    }
    auto *genderRow = qobject_cast<UserMessageCell *>(table->cellForRow(IndexPath::forRow(0, 1)));
    QCOMPARE(genderRow->titleLabel()->text(), u"性别:"_s);
    // The gender row has buttons in place of a text field.
    QVERIFY(!genderRow->textField());
    TAKE_VIEW(Button, female, genderRow, RegisterViewController::kFemaleTag);
    TAKE_VIEW(Button, male, genderRow, RegisterViewController::kMaleTag);
    QCOMPARE(ui::frame(female), QRectF(75, 0, 55, 46));
    QCOMPARE(ui::frame(male), QRectF(140, 0, 55, 46));
    QCOMPARE(female->currentTitle(), u"  女"_s);
    QCOMPARE(male->currentTitle(), u"  男"_s);

    TAKE_VIEW(Button, agreement, form->view(), RegisterViewController::kAgreementTag);
    QCOMPARE(ui::frame(agreement), QRectF(16, 16, 162, 17));
    QCOMPARE(agreement->currentTitle(), u"同意澜图注册协议"_s);
    TAKE_VIEW(Button, registerBtn, form->view(), RegisterViewController::kRegisterTag);
    const QPixmap normal = Images::named(u"Parsonal_register_normal"_s);
    QCOMPARE(ui::frame(registerBtn).size(), Images::pointSize(normal));
    // The register button is centred within half a point, with the size of its normal image.
    QVERIFY(QLineF(ui::frame(registerBtn).center(), QPointF(160, 46)).length() <= 0.5);

    // The birthday field takes only what can still become a date.
    TextField *birthday = form->formField(103);
    birthday->setFocus();
    // The letters are dropped, the 3 that would make month 13 is dropped, the second dash is
    // dropped, and the final 0 completes month 10, leaving "1990-10".
    QTest::keyClicks(birthday, u"19a90-1x3-0"_s);
    QCOMPARE(birthday->text(), u"1990-10"_s);
}

void RegisterTest::genderAndAgreementMarks()
{
    open();
    const QImage mark = Images::named(u"Parsonal_Mark"_s).toImage();
    const QImage unmark = Images::named(u"Parsonal_unMark"_s).toImage();
    TAKE_VIEW(Button, female, form->view(), RegisterViewController::kFemaleTag);
    TAKE_VIEW(Button, male, form->view(), RegisterViewController::kMaleTag);
    TAKE_VIEW(Button, agreement, form->view(), RegisterViewController::kAgreementTag);
    // Nothing is chosen until a tap: the gender is empty and the agreement is off.
    QVERIFY(form->gender().isEmpty());
    QVERIFY(!form->isAgreed());
    QCOMPARE(agreement->currentImage().toImage(), unmark);

    // Gender works as a pair of radio buttons: tapping one marks it and unmarks the other.
    TAP(male);
    QCOMPARE(form->gender(), u"1"_s);
    QCOMPARE(male->currentImage().toImage(), mark);
    QCOMPARE(female->currentImage().toImage(), unmark);
    TAP(female);
    QCOMPARE(form->gender(), u"0"_s);
    QCOMPARE(male->currentImage().toImage(), unmark);
    QCOMPARE(female->currentImage().toImage(), mark);

    // The agreement toggles on each tap, and its image follows.
    TAP(agreement);
    QVERIFY(form->isAgreed());
    QCOMPARE(agreement->currentImage().toImage(), mark);
    TAP(agreement);
    QVERIFY(!form->isAgreed());
    QCOMPARE(agreement->currentImage().toImage(), unmark);
}

// Checks ------------------------------------------------------------------------------------

void RegisterTest::checks_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("pwd");
    QTest::addColumn<QString>("rePwd");
    QTest::addColumn<int>("gender");
    QTest::addColumn<QString>("birthday");
    QTest::addColumn<bool>("agree");
    QTest::addColumn<QString>("toast"); // empty: every check passes and the form is sent
    QTest::addColumn<int>("focus");     // the field's tag, 0 for none

    // Rows check that only the first failing check reports. The order is e-mail, password
    // presence, password length 6 to 16, confirmation presence and match, gender, birthday
    // presence, year, age, lower bound of the year, and agreement. A focus of 0 means that no text
    // field keeps focus.
    const QString ok = u"okay@tolva.test"_s;
    const QString young = u"您的年龄小于16岁\n还不满足澜图注册许可协议"_s;
    const QString wrongYear = u"您的出生年份有误\n请检查您的输入"_s;
    QTest::newRow("no e-mail") << QString() << QString() << QString() << -1 << QString() << false << u"请输入邮箱"_s
                               << 100;
    // The e-mail check fails before the missing password is seen, and this failure leaves no field
    // focused.
    QTest::newRow("bad e-mail, no password")
        << u"xm@tolva"_s << QString() << QString() << -1 << QString() << false << u"请输入正确地邮箱地址"_s << 0;
    QTest::newRow("no password") << ok << QString() << QString() << 1 << u"1990-01-01"_s << true << u"请输入密码"_s
                                 << 101;
    QTest::newRow("password of 5") << ok << u"12345"_s << u"12345"_s << 1 << u"1990-01-01"_s << true
                                   << u"请确认密码长度在6~16之间"_s << 101;
    QTest::newRow("password of 17") << ok << u"12345678901234567"_s << u"12345678901234567"_s << 1 << u"1990-01-01"_s
                                    << true << u"请确认密码长度在6~16之间"_s << 101;
    // Five characters including the leading blank still fall under six.
    QTest::newRow("blanks count") << ok << u" 1234"_s << u" 1234"_s << 1 << u"1990-01-01"_s << true
                                  << u"请确认密码长度在6~16之间"_s << 101;
    QTest::newRow("no confirmation") << ok << u"123456"_s << QString() << 1 << u"1990-01-01"_s << true
                                     << u"请输入确认密码"_s << 102;
    QTest::newRow("confirmation differs")
        << ok << u"123456"_s << u"123457"_s << 1 << u"1990-01-01"_s << true << u"两次输入的密码不一致"_s << 102;
    // Gender is checked before the agreement, so only the gender toast appears.
    QTest::newRow("no gender, agreement off")
        << ok << u"123456"_s << u"123456"_s << -1 << u"1990-01-01"_s << false << u"请选择性别"_s << 0;
    QTest::newRow("no birthday") << ok << u"123456"_s << u"123456"_s << 0 << QString() << true
                                 << u"请输入您的出生年月日"_s << 103;
    QTest::newRow("future year") << ok << u"123456"_s << u"123456"_s << 0 << u"2027-01-01"_s << true << wrongYear
                                 << 103;
    // A birth year equal to the fixed year gives age 0, below 16.
    QTest::newRow("age 0") << ok << u"123456"_s << u"123456"_s << 0 << u"2026-01-01"_s << true << young << 103;
    QTest::newRow("age 15") << ok << u"123456"_s << u"123456"_s << 0 << u"2011-01-01"_s << true << young << 103;
    // Together with the "1900" row, this places the lower bound: 1900 passes and 1899 fails.
    QTest::newRow("1899") << ok << u"123456"_s << u"123456"_s << 0 << u"1899-12-31"_s << true
                          << u"您的年龄超出了正常的范围\n请检查您的输入"_s << 103;
    // A year with three digits gets the wrong-year toast, not the age toast.
    QTest::newRow("year not typed yet") << ok << u"123456"_s << u"123456"_s << 0 << u"201"_s << true << wrongYear
                                        << 103;
    QTest::newRow("agreement off") << ok << u"123456"_s << u"123456"_s << 0 << u"1990-01-01"_s << false
                                   << u"您必须同意澜图注册协议"_s << 0;
    // Passing edges: the form goes out.
    QTest::newRow("password of 6") << u"six@tolva.test"_s << u"123456"_s << u"123456"_s << 0 << u"1990-01-01"_s << true
                                   << QString() << 0;
    // Each passing row uses its own address, since these rows really register an account.
    QTest::newRow("password of 16") << u"sixteen@tolva.test"_s << u"1234567890123456"_s << u"1234567890123456"_s << 1
                                    << u"1990-01-01"_s << true << QString() << 0;
    // Years only: sixteen later this year is sixteen now.
    QTest::newRow("age 16") << u"teen@tolva.test"_s << u"123456"_s << u"123456"_s << 1 << u"2010-12-31"_s << true
                            << QString() << 0;
    QTest::newRow("1900") << u"old@tolva.test"_s << u"123456"_s << u"123456"_s << 1 << u"1900-01-01"_s << true
                          << QString() << 0;
}

void RegisterTest::checks()
{
    QFETCH(QString, email);
    QFETCH(QString, pwd);
    QFETCH(QString, rePwd);
    QFETCH(int, gender);
    QFETCH(QString, birthday);
    QFETCH(bool, agree);
    QFETCH(QString, toast);
    QFETCH(int, focus);
    open();
    fill(email, pwd, rePwd, gender, birthday, agree);
    // Focus starts on the e-mail field, so the check below can tell whether a failure moved focus
    // or ended editing.
    form->formField(100)->setFocus();
    tapTag(RegisterViewController::kRegisterTag);

    // The passing path: no toast, the HUD shown, and exactly one register request, waited for
    // because the request goes out asynchronously.
    if (toast.isEmpty()) {
        QVERIFY(ViewTest::markedToastTexts(form->view()).isEmpty());
        QVERIFY(ViewTest::isBusy(form->view()));
        QTRY_COMPARE(service.requestsTo(path("behavior.register")).size(), 1);
        return;
    }
    QCOMPARE(ViewTest::markedToastTexts(form->view()), QStringList{toast});
    TextField *focused = qobject_cast<TextField *>(QApplication::focusWidget());
    QCOMPARE(focused ? ui::tag(focused) : 0, focus);
    QVERIFY(!ViewTest::isBusy(form->view()));
    // After pending events run, the empty log proves that a failed check sent nothing.
    DRAIN();
    QVERIFY(service.requestLog().isEmpty());
}

// Registration and sign-in -------------------------------------------------------------------

void RegisterTest::registersSignsInAndPops_data()
{
    QTest::addColumn<int>("autoLogin"); // -1: never set
    QTest::newRow("automatic sign-in never set") << -1;
    QTest::newRow("automatic sign-in off") << 0;
    QTest::newRow("automatic sign-in on") << 1;
}

void RegisterTest::registersSignsInAndPops()
{
    QFETCH(int, autoLogin);
    UserDefaults &defaults = UserDefaults::standard();
    // The key is written only for rows 0 and 1, so the "never set" row leaves it absent.
    if (autoLogin >= 0)
        defaults.setBool(u"AutoLoginID"_s, autoLogin == 1);
    const QString kEmail = newEmail();
    open();
    fill(kEmail, kPassword, kPassword, 1, u"1990-05-04"_s, true);
    tapTag(RegisterViewController::kRegisterTag);
    // The HUD goes up at once on the tap, before any reply arrives.
    QVERIFY(ViewTest::isBusy(form->view()));

    AppManager &app = AppManager::instance();
    // Waits through the whole chain, since the sign-in flag is set only after the token arrives.
    QTRY_VERIFY(app.isUserLogin);
    // Three posts in this order: registration, then sign-in with the new account, then the token.
    QCOMPARE(apiRequests(), QStringList({u"POST "_s + path("behavior.register"), u"POST "_s + path("behavior.login"),
                                         u"POST "_s + path("oauth.accessToken")}));
    // The eight fields in order, "AppKey" with a capital A, every value escaped once.
    const ServerRequest registration = service.requestsTo(path("behavior.register")).first();
    // The registration's fields travel in the body, not in the query.
    QVERIFY(registration.rawQuery.isEmpty());
    QCOMPARE(QString::fromLatin1(registration.body),
             u"AppKey=C1800BBE66A21A79&appScrect=01&userId="_s + esc(kEmail) + u"&userpwd="_s + esc(kPassword) +
                 u"&username="_s + esc(kEmail) + u"&email="_s + esc(kEmail) + u"&sex=1&birthday=1990-05-04"_s);
    const ServerRequest login = service.requestsTo(path("behavior.login")).first();
    QCOMPARE(QString::fromLatin1(login.body),
             kKeyPair + u"&userId="_s + esc(kEmail) + u"&userpwd="_s + esc(kPassword) + u"&isAuto=1"_s);
    // The token as a POST without form fields.
    const ServerRequest token = service.requestsTo(path("oauth.accessToken")).first();
    // The token request carries the key pair and the code from the sign-in in its query.
    QVERIFY(QString::fromLatin1(token.rawQuery).startsWith(kKeyPair + u"&code="_s));
    QVERIFY(token.body.isEmpty());

    // Both toasts stay marked, in the order of the two steps.
    QCOMPARE(ViewTest::markedToastTexts(form->view()), QStringList({u"✓ 注册成功"_s, u"✓ 登录成功"_s}));
    QVERIFY(!ViewTest::isBusy(form->view()));
    QVERIFY(!app.accessToken.isEmpty());
    // Cleared again after the flag that init() set.
    QVERIFY(!app.isThirdLogin);
    QVERIFY(app.isHistoryChange);
    QCOMPARE(RecordJson::keyText(app.userLoginModel->userId), kEmail);
    QCOMPARE(RecordJson::keyText(form->userModel().userId), kEmail);
    // Remembered as typed; the password only in the secret store; the switch untouched.
    QCOMPARE(defaults.stringForKey(u"userEmailRem"_s), kEmail);
    QCOMPARE(SecretStore().get(AppDelegate::kRememberedPasswordKey).value, kPassword);
    // The password is never written to the plain settings.
    QVERIFY(!defaults.objectForKey(u"userPassRem"_s).isValid());
    if (autoLogin < 0)
        QVERIFY(!defaults.objectForKey(u"AutoLoginID"_s).isValid());
    else
        QCOMPARE(defaults.boolForKey(u"AutoLoginID"_s), autoLogin == 1);

    // At 2.4 s the form is still on top; the pop starts within the next 0.2 s and is finished one
    // second later.
    ViewTest::advance(*clock, 2.4);
    QCOMPARE(nav->topViewController(), form.data());
    ViewTest::advance(*clock, 0.2);
    ViewTest::advance(*clock, 1);
    QCOMPARE(nav->topViewController(), tab.data());
    // The form is deleted after the pop, not merely hidden.
    QVERIFY(!form);
    // Back on the Personal tab, the new account is shown whatever the switch says.
    auto *name = ui::viewWithTag<Label>(tab->headView(), ParsonalViewController::kNameTag);
    QVERIFY(name && !name->isHidden());
    QCOMPARE(name->text(), kEmail);
}

void RegisterTest::refusals_data()
{
    // Each row refuses a different step. The registration row needs no scripted reply, because the
    // service already knows kExisting. The token row remembers the e-mail, which is stored once
    // the sign-in succeeds even though the token step fails afterwards.
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("refusedPath");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<bool>("remembered");
    QTest::newRow("registration refused")
        << kExisting << QString() << QByteArray() << QStringList{u"该用户已存在"_s} << false;
    QTest::newRow("follow-up sign-in refused")
        << QString() << u"behavior.login"_s
        << QByteArray(R"({"responseStatus":{"code":"1001","msg":"账号暂时无法登录"}})")
        << QStringList({u"✓ 注册成功"_s, u"账号暂时无法登录"_s}) << false;
    QTest::newRow("token reply without a token")
        << QString() << u"oauth.accessToken"_s << QByteArray(R"({"VOauth":{"token":""}})")
        << QStringList({u"✓ 注册成功"_s, u"✕ 登录失败,请稍后再试"_s}) << true;
}

void RegisterTest::refusals()
{
    QFETCH(QString, email);
    QFETCH(QString, refusedPath);
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, shown);
    QFETCH(bool, remembered);
    // An empty e-mail column asks for a fresh address, so only the registration row is refused at
    // the first step.
    if (email.isEmpty())
        email = newEmail();
    // The scripted body replaces the service's reply on that one path.
    if (!refusedPath.isEmpty())
        service.setReplyBody(service.serviceUrl(refusedPath).path(), reply);
    open();
    fill(email, kPassword, kPassword, 0, u"1990-05-04"_s, true);
    tapTag(RegisterViewController::kRegisterTag);
    QTRY_COMPARE(ViewTest::markedToastTexts(form->view()), shown);
    QVERIFY(!ViewTest::isBusy(form->view()));
    AppManager &app = AppManager::instance();
    QVERIFY(!app.isUserLogin);
    QCOMPARE(UserDefaults::standard().stringForKey(u"userEmailRem"_s), remembered ? email : QString());
    // The form stays with its entries.
    ViewTest::advance(*clock, 3);
    QCOMPARE(nav->topViewController(), form.data());
    QCOMPARE(form->formField(100)->text(), email);
}

void RegisterTest::transportFailureHidesTheBusyHUD_data()
{
    QTest::addColumn<QString>("failing");
    QTest::addColumn<int>("requests");
    // The second column is the least number of API requests made before the failing step stops the
    // chain.
    QTest::newRow("registration") << u"behavior.register"_s << 1;
    QTest::newRow("follow-up sign-in") << u"behavior.login"_s << 2;
    QTest::newRow("token") << u"oauth.accessToken"_s << 3;
}

void RegisterTest::transportFailureHidesTheBusyHUD()
{
    QFETCH(QString, failing);
    QFETCH(int, requests);
    HttpFault drop;
    drop.dropConnection = true;
    // The connection on the given path is dropped, so the client gets a transport error and no
    // reply.
    service.setFault(service.serviceUrl(failing).path(), drop);
    open();
    fill(newEmail(), kPassword, kPassword, 0, u"1990-05-04"_s, true);
    tapTag(RegisterViewController::kRegisterTag);
    QVERIFY(ViewTest::isBusy(form->view()));
    // Only the presence of a toast is checked; its text is not.
    QTRY_VERIFY(!toasts.isEmpty());
    QTRY_VERIFY(!ViewTest::isBusy(form->view()));
    // A lower bound, because requests before the failing one are counted as well.
    QVERIFY(apiRequests().size() >= requests);
    QVERIFY(!AppManager::instance().isUserLogin);
    ViewTest::advance(*clock, 3);
    QCOMPARE(nav->topViewController(), form.data());
}

// Keyboard ----------------------------------------------------------------------------------

void RegisterTest::keyboardMovesTheForm()
{
    open();
    ScrollView *content = form->contentView();
    // Returns 0 when focus is on no text field, which is how ended editing shows.
    const auto focusedTag = [] {
        auto *field = qobject_cast<TextField *>(QApplication::focusWidget());
        return field ? ui::tag(field) : 0;
    };
    // Lets the 0.5-second scroll animation run, then compares the content offset.
    const auto step = [this, content](const QPointF &offset) {
        ViewTest::advance(*clock, 0.5);
        return content->contentOffset() == offset;
    };
    form->formField(100)->setFocus();
    QVERIFY(step(QPointF(0, -20))); // at rest under the status bar's inset, where the form goes back to
    // Return moves along 100 → 101 → 102 → 103; the confirmation and birthday lift the form.
    QTest::keyClick(form->formField(100), Qt::Key_Return);
    QCOMPARE(focusedTag(), 101);
    // The password field sits high enough that the form stays at rest.
    QVERIFY(step(QPointF(0, -20)));
    QTest::keyClick(form->formField(101), Qt::Key_Return);
    QCOMPARE(focusedTag(), 102);
    // The confirmation lifts the form by 110 points from rest, from -20 to 90.
    QVERIFY(step(QPointF(0, 90)));
    QTest::keyClick(form->formField(102), Qt::Key_Return);
    QCOMPARE(focusedTag(), 103);
    QVERIFY(step(QPointF(0, 145)));
    // The last field's return ends editing and the form goes back.
    QTest::keyClick(form->formField(103), Qt::Key_Return);
    QCOMPARE(focusedTag(), 0);
    QVERIFY(step(QPointF(0, -20)));

    // A touch beside the fields does the same.
    form->formField(102)->setFocus();
    QVERIFY(step(QPointF(0, 90)));
    // A point in the view beside the fields, away from every control.
    QTest::mouseClick(form->view(), Qt::LeftButton, {}, QPoint(300, 540));
    QCOMPARE(focusedTag(), 0);
    QVERIFY(step(QPointF(0, -20)));
}

QTEST_MAIN(RegisterTest)
#include "tst_register.moc"
