// The profile screen against the sample service: the rows, the nickname and password dialogs
// with the sign-in again that follows a change, the avatar through the photo picker and the
// upload, the sign-out, and what a social account may not change.
// TOLVA_TEST_NEEDS_KEYRING: a password change replaces the remembered password there.

#include "AppDelegate.h"
#include "AppManager.h"
#include "AppPaths.h"
#include "AppSettings.h"
#include "CommonMethod.h"
#include "Controls.h"
#include "CustomNavigationController.h"
#include "HttpClient.h"
#include "ImagePickerController.h"
#include "Images.h"
#include "IntroTableViewCell.h"
#include "IntroViewController.h"
#include "ParsonalViewController.h"
#include "ProgressHUD.h"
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
#include "ViewTestHelpers.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QJsonObject>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The key-pair prefix that every expected query and form body below starts with.
const QString kKeyPair = u"appKey=C1800BBE66A21A79&appScrect=01"_s;
const QString kUser = u"xiao_ming-1@tolva.test"_s; // a safe file name as it is
const QString kEmail = u"XM@tolva.test"_s;
// A password and a token that a query could bend: each is escaped once.
const QString kPassword = u"p&w=d+1 中"_s;
// Escaped once in the expected queries: "+", "/", "=" and "&" become %2B, %2F, %3D and %26, so the
// token reads tok%2Ben%2F1%3D%26x.
const QString kToken = u"tok+en/1=&x"_s;

// The delegate handed to the profile. It counts sign-out callbacks and records the user id of each
// sign-in-success callback, so tests can check how many of each fired.
class IntroRecorder : public QObject, public IntroDelegate
{
public:
    void userHasLogout() override { ++logouts; }
    void LoginSuccess(const UserMessageModel &model) override { userIds << RecordJson::keyText(model.userId); }
    int logouts = 0;
    QStringList userIds;
};

UserMessageModel record(const QJsonObject &fields)
{
    return UserMessageModel(QJsonValue(fields));
}

// Escapes a value as one query component, for the form bodies the tests rebuild by hand.
QString esc(const QString &value)
{
    return Text::escapeComponent(value);
}

QImage solid(const QColor &colour, const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    // A band in the middle third, so the centred square is told from the rest.
    QPainter(&image).fillRect(QRect(size.width() / 3, 0, size.width() / 3, size.height()), Qt::white);
    // For 300 × 180 the band covers x 100–199. The centred 180-point square (x 60–239) holds it at
    // x 40–139, so the square is white in the middle and red at its edges.
    return image;
}

} // namespace

// Each test signs in through signIn() or builds a record, and open() then pushes the profile over
// the tab. cleanup waits for background uploads before tearing down.
class ProfileTest : public QObject, public ScreenTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void screenIsBuilt();
    void rowsShowTheRecord_data();
    void rowsShowTheRecord();
    void registrationDateFromTheService();
    void socialAccountOnlySignsOut();
    void pullOnlyStretches();
    void dialogs_data();
    void dialogs();
    void reloginWithoutDollarSendsTheWholeCode();
    void refusedReloginShowsFailure();
    void refusedChangeShowsTheMessage_data();
    void refusedChangeShowsTheMessage();
    void passwordChangeReplacesTheRememberedPassword_data();
    void passwordChangeReplacesTheRememberedPassword();
    void transportFailureHidesTheBusyHUD_data();
    void transportFailureHidesTheBusyHUD();
    void avatarIsPickedSavedAndUploaded();
    void refusedUploadSignsNotInAgain();
    void cancelledPickChangesNothing();
    void avatarFileName_data();
    void avatarFileName();
    void unsafeUserIdStaysInsideDocuments();
    void signOutPopsAfterThreeSeconds();
    void refusedSignOutStays();
    void successTextRules_data();
    void successTextRules();

private:
    // Signs the user in as the login screen does (the form, then the token for its code).
    UserMessageModel signIn(const QString &password = kPassword);
    IntroViewController *open(const UserMessageModel &model);
    IntroTableViewCell *cell(int section, int row) const;
    void tapRow(int section, int row);
    // Fills the open alert's fields and presses its button 1.
    void confirmAlert(const QString &first, const QString &second = QString());
    // The avatar through the action sheet and the picker: the sheet's button, then the file.
    void pickAvatar(int sheetButton, const QString &file);
    // The login endpoint's path, used to pick out the sign-in-again requests.
    QString loginPath() const { return service.serviceUrl(u"behavior.login"_s).path(); }
    // What the screen sent besides fetching pictures.
    QStringList writes() const
    {
        // GET requests are left out, so picture fetches don't appear among the changes, sign-ins
        // and sign-outs.
        QStringList lines;
        for (const ServerRequest &r : service.requestLog())
            if (r.method != "GET")
                lines << QString::fromLatin1(r.method) + u' ' + r.path;
        return lines;
    }
    // True only while the profile exists and has a HUD that is showing.
    bool uploadHudShown() const { return profile && profile->HUD() && profile->HUD()->isShown(); }

    // The folder the picker offers pictures from; it is removed along with the test object.
    QTemporaryDir pictures;
    QPointer<NavigationController> nav;
    QPointer<IntroViewController> profile;
    std::unique_ptr<IntroRecorder> recorder;
};

void ProfileTest::initTestCase()
{
    QVERIFY(startService());
    QVERIFY(pictures.isValid());
    AppPaths::setPictures(pictures.path());
    // A non-native dialog lets the test reach its file field and its Open button.
    ImagePickerController::setUseNativeDialog(false);
    // One landscape and one portrait picture, so the square crop is taken across the width in one
    // and across the height in the other.
    QVERIFY(solid(Qt::red, {300, 180}).save(pictures.filePath(u"first.png"_s)));
    QVERIFY(solid(Qt::blue, {90, 150}).save(pictures.filePath(u"second.jpg"_s)));
    collectToasts();
}

void ProfileTest::init()
{
    service.addUser(kUser, kPassword, u"小明"_s, kEmail);
    resetState();
    forgetSignIn(true);
    // Clears saved avatars so the file-count checks start from an empty folder.
    QDir(AppPaths::documents()).removeRecursively();
    // A fresh recorder per test, so the counts start at zero.
    recorder = std::make_unique<IntroRecorder>();
}

void ProfileTest::cleanup()
{
    // The window goes first, so its controllers are destroyed before the wait.
    window.reset();
    // Lets an upload still on its worker finish before the next test.
    QThreadPool::globalInstance()->waitForDone(15000);
    // Delivers whatever the finished workers posted back before tearDown.
    QCoreApplication::processEvents();
    tearDown();
}

UserMessageModel ProfileTest::signIn(const QString &password)
{
    // The same form the login screen posts, with isAuto set to 1.
    const RequestQuery form =
        RequestQuery().keyPair().add(u"userId"_s, kUser).add(u"userpwd"_s, password).add(u"isAuto"_s, u"1"_s);
    const HttpResult login = HttpClient::shared().sendSync(
        HttpRequest::postForm(service.serviceUrl(u"behavior.login"_s), form.items()).expectJson());
    // The user record comes from the reply's "user" object, and its code is exchanged for a token.
    const UserMessageModel model(login.json.toObject().value("user"));
    const QString code = RecordJson::keyText(model.code);
    const QUrl tokenUrl(
        RequestQuery(service.serviceUrl(u"oauth.accessToken"_s).toString()).keyPair().add(u"code"_s, code).url());
    const HttpResult token = HttpClient::shared().sendSync(HttpRequest::get(tokenUrl).expectJson());
    Q_UNUSED(token);
    // A token that needs escaping stands in for the issued one.
    service.setAccessToken(kUser, kToken);
    AppManager &app = AppManager::instance();
    app.accessToken = kToken;
    app.userLoginModel = model;
    app.isUserLogin = true;
    // Cleared so the tests see only what the screen itself sends.
    service.clearRequestLog();
    return model;
}

IntroViewController *ProfileTest::open(const UserMessageModel &model)
{
    openWindow();
    // The tab is the root, so popping the profile lands back on it.
    auto navigation = std::make_unique<CustomNavigationController>(std::make_unique<ParsonalViewController>());
    nav = navigation.get();
    (*window)->setRootViewController(std::move(navigation));
    auto screen = IntroViewController::initWithData(model);
    screen->setIntroDelegate(recorder.get());
    // Pushed without the bottom bar, as the tab pushes it, which gives the screen its full height
    // below the bar.
    screen->hidesBottomBarWhenPushed = true;
    profile = screen.get();
    nav->pushViewController(std::move(screen), false);
    // 0.1 s lets the push and the first layout settle.
    ViewTest::advance(*clock, 0.1);
    return profile;
}

IntroTableViewCell *ProfileTest::cell(int section, int row) const
{
    return qobject_cast<IntroTableViewCell *>(profile->tableView()->cellForRow(IndexPath::forRow(row, section)));
}

void ProfileTest::tapRow(int section, int row)
{
    IntroTableViewCell *c = cell(section, row);
    QVERIFY(c);
    QVERIFY(ViewTest::tap(c, __FILE__, __LINE__));
}

void ProfileTest::confirmAlert(const QString &first, const QString &second)
{
    const auto alerts = AlertView::visibleAlerts();
    // Exactly one alert must be up; a leftover alert would fail here.
    QCOMPARE(alerts.size(), size_t(1));
    AlertView *alert = alerts.front();
    alert->textFieldAtIndex(0)->setText(first);
    // The nickname alert has one field and the password alert two.
    if (alert->numberOfTextFields() > 1)
        alert->textFieldAtIndex(1)->setText(second);
    // Button 1 confirms the alert.
    alert->pressButtonAtIndex(1);
}

void ProfileTest::pickAvatar(int sheetButton, const QString &file)
{
    QVERIFY(ViewTest::tap(profile->headBtn(), __FILE__, __LINE__));
    const auto sheets = ActionSheet::visibleSheets();
    QCOMPARE(sheets.size(), size_t(1));
    sheets.front()->pressButtonAtIndex(sheetButton);
    ImagePickerController *picker = profile->imagePicker();
    QVERIFY(picker && picker->dialog());
    QFileDialog *dialog = picker->dialog();
    // An empty file name cancels the dialog instead of choosing a file.
    if (file.isEmpty()) {
        dialog->reject();
        return;
    }
    dialog->selectFile(pictures.filePath(file));
    // Clicking Open in the non-native dialog completes the pick as a user would.
    dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Open)->click();
}

// Building and rows --------------------------------------------------------------------------

void ProfileTest::screenIsBuilt()
{
    open(signIn());
    QCOMPARE(profile->m_viewNaviBar()->m_labelTitle()->text(), u"个人信息"_s);
    QCOMPARE(ui::backgroundColor(profile->view()), ui::rgb(237, 236, 244));
    LeafScrollView *scroll = profile->scrollView();
    // 568 − 44 = 524: with the bottom bar hidden, the scroll view reaches the bottom of the
    // screen.
    QCOMPARE(ui::frame(scroll), QRectF(0, 44, 320, 524));
    // The screen's 440 lasts until the first scroll: at rest, 20 points down under the status
    // bar's inset, the stretch rule gives the container the view's height less 120.
    QCOMPARE(scroll->containerFrame(), QRectF(0, 120, 320, 524 - 120));
    QCOMPARE(scroll->contentSize(), QSizeF(320, 560));
    QCOMPARE(ui::frame(profile->tableView()), QRectF(0, 0, 320, 430));
    QCOMPARE(profile->tableView()->style(), TableView::Style::Grouped);
    QVERIFY(!profile->tableView()->scrollEnabled);
    // The header band around (160, 60) in the content, shown from −20; the round avatar at
    // (76, 42.5) in it, the tip beside it.
    QCOMPARE(ui::frame(profile->headView()).center().x(), 160.0);
    // The centre is 60 in the content plus the 20-point offset.
    QVERIFY(qAbs(ui::frame(profile->headView()).center().y() - (60 + 20)) <= 0.5);
    QCOMPARE(ui::frame(profile->headView()).height(), 85.0);
    QCOMPARE(ui::frame(profile->headBtn()).size(), QSizeF(48, 48));
    // 42.5 is the middle of the 85-point header; the 24-point radius and masksToBounds make the
    // 48-point avatar round.
    QVERIFY(QLineF(ui::frame(profile->headBtn()).center(), QPointF(76, 42.5)).length() <= 0.5);
    QCOMPARE(profile->headBtn()->layer().cornerRadius, 24.0);
    QVERIFY(profile->headBtn()->layer().masksToBounds);
    TAKE_VIEW(Label, tips, profile->headView(), IntroViewController::kHeadTipsTag);
    QCOMPARE(ui::frame(tips), QRectF(114, 35, 160, 15));
    QCOMPARE(tips->text(), u"点击修改头像"_s);
    // Rows of 45 in sections of 3, 2 and 2; the sign-out button in the last footer.
    TableView *table = profile->tableView();
    QCOMPARE(table->numberOfSections(), 3);
    QCOMPARE(table->numberOfRows(0), 3);
    QCOMPARE(table->numberOfRows(1), 2);
    QCOMPARE(table->numberOfRows(2), 2);
    // 10.1 points separate the last row of section 0 from the first row of section 1.
    QCOMPARE(table->rectForRow(IndexPath::forRow(0, 1)).top() - table->rectForRow(IndexPath::forRow(2, 0)).bottom(),
             10.1);
    TAKE_VIEW(Button, logout, profile->view(), IntroViewController::kLogoutTag);
    const QRectF footerRow = table->rectForRow(IndexPath::forRow(1, 2));
    // The logout button sits 10 points below the last row in table content coordinates, rounded to
    // the whole point the widget uses.
    QCOMPARE(logout->mapTo(table->contentView(), QPoint(0, 0)).y(), qRound(footerRow.bottom() + 10));
    // 14 + 292 + 14 = 320: the button is centred with 14-point margins.
    QCOMPARE(ui::frame(logout), QRectF(14, 10, 292, 41));
    // Cells: title (11), value (12) after it, arrow (13) 10 points in from the right edge.
    for (int section = 0; section < 3; ++section) {
        for (int row = 0; row < table->numberOfRows(section); ++row) {
            IntroTableViewCell *c = cell(section, row);
            QVERIFY(c);
            QCOMPARE(table->rectForRow(IndexPath::forRow(row, section)).height(), 45.0);
            TAKE_VIEW(Label, title, c, IntroTableViewCell::kTitleTag);
            TAKE_VIEW(Label, value, c, IntroTableViewCell::kMessageTag);
            TAKE_VIEW(ImageView, arrow, c, IntroTableViewCell::kArrowTag);
            QCOMPARE(ui::frame(title).topLeft(), QPointF(20, 0));
            // The value starts 43 points past the title's width.
            QCOMPARE(ui::frame(value).x(), ui::frame(title).width() + 43);
            QCOMPARE(ui::frame(value).width(), 213.0);
            // A centre at 320 − 10 − half the arrow's width puts the arrow's right edge 10 points
            // from the cell's right.
            QCOMPARE(ui::frame(arrow).center().x(), 320 - 10 - arrow->width() / 2.0);
            // Only the nickname row (0, 0) and the password row (1, 1) open something, so only
            // they show an arrow.
            const bool opens = (section == 0 && row == 0) || (section == 1 && row == 1);
            QCOMPARE(arrow->isVisibleTo(c), opens);
        }
    }
    QCOMPARE(cell(1, 1)->titleLbl()->text(), u"修改密码"_s);
    QCOMPARE(cell(2, 1)->titleLbl()->text(), u"上次登录时间:"_s);
}

void ProfileTest::rowsShowTheRecord_data()
{
    QTest::addColumn<QJsonObject>("fields");
    QTest::addColumn<QStringList>("values"); // nickname, sex, age, e-mail, registration, last sign-in
    // registorTime is in milliseconds, and the row shows the seconds in local time: 1418000000123
    // is shown as the text for 1418000000.
    const QString registered =
        QDateTime::fromSecsSinceEpoch(1418000000).toString(u"yyyy-MM-dd HH:mm:ss"_s); // local time
    const QJsonObject base{{"userId", "u-1"},
                           {"age", "25"},
                           {"email", "u1@tolva.test"},
                           {"registorTime", "1418000000123"},
                           {"time", "2014-12-08 09:10:11"}};
    // Copies the base record and adds or overwrites the given fields.
    auto with = [&base](std::initializer_list<std::pair<const char *, QJsonValue>> more) {
        QJsonObject o = base;
        for (const auto &[k, v] : more)
            o.insert(QLatin1String(k), v);
        return o;
    };
    const QStringList rest{u"25"_s, u"u1@tolva.test"_s, registered, u"2014-12-08 09:10:11"_s};
    QTest::newRow("nickname, male") << with({{"username", "小明"}, {"sex", "1"}})
                                    << QStringList{u"小明"_s, u"男"_s} + rest;
    // An empty nickname shows the user id "u-1". Sex "0" shows the second text, as "" and "2" do
    // below.
    QTest::newRow("empty nickname") << with({{"username", ""}, {"sex", "0"}}) << QStringList{u"u-1"_s, u"女"_s} + rest;
    QTest::newRow("(null) nickname") << with({{"username", "(null)"}, {"sex", ""}})
                                     << QStringList{u"u-1"_s, u"女"_s} + rest;
    // A JSON number 1 reads the same as the string "1".
    QTest::newRow("sex as a number 1") << with({{"username", "小明"}, {"sex", 1}})
                                       << QStringList{u"小明"_s, u"男"_s} + rest;
    // An empty registration time leaves that row blank.
    QTest::newRow("sex 2, no registration time")
        << with({{"username", "小明"}, {"sex", "2"}, {"registorTime", ""}})
        << QStringList{u"小明"_s, u"女"_s, u"25"_s, u"u1@tolva.test"_s, QString(), u"2014-12-08 09:10:11"_s};
}

void ProfileTest::rowsShowTheRecord()
{
    QFETCH(QJsonObject, fields);
    QFETCH(QStringList, values);
    open(record(fields));
    const QList<std::pair<int, int>> rows{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {2, 0}, {2, 1}};
    QStringList shown;
    for (const auto &[section, row] : rows)
        shown << cell(section, row)->messageLbl()->text();
    QCOMPARE(shown, values);
    QCOMPARE(cell(0, 0)->titleLbl()->text(), u"昵称:"_s);
    QCOMPARE(cell(2, 0)->titleLbl()->text(), u"注册时间:"_s);
}

void ProfileTest::registrationDateFromTheService()
{
    open(signIn());
    // The service's stored milliseconds, passed through the app's own formatting helper.
    const QString millis = service.user(kUser).value("registorTime").toString();
    const QString shown = cell(2, 0)->messageLbl()->text();
    QCOMPARE(shown, CommonMethod::dataFormateWithString(millis));
    // Registered just now: today's date text.
    QVERIFY2(shown.startsWith(QDate::currentDate().toString(u"yyyy-MM-dd"_s)), qPrintable(shown));
}

void ProfileTest::pullOnlyStretches()
{
    open(signIn());
    LeafScrollView *scroll = profile->scrollView();
    const QRect head = profile->headView()->geometry();
    const QRect container = scroll->containerView()->geometry();
    // A 150-point pull over a quarter second, started on the first row.
    DRAG(cell(0, 0), QPointF(0, 150), *clock, 0.25);
    ViewTest::advance(*clock, 0.05);
    // Beyond the threshold the spin starts and ends at once (again while the content glides
    // back past 55 points, which from the status bar's 20 takes most of a second); nothing is
    // asked of the server.
    QVERIFY(scroll->isLoading());
    // After one second the spin has stopped.
    ViewTest::advance(*clock, 1);
    QVERIFY(!scroll->isLoading());
    // Two more seconds confirm it has not started again.
    ViewTest::advance(*clock, 2);
    QVERIFY(!scroll->isLoading());
    QCOMPARE(scroll->contentOffset(), QPointF(0, -20)); // at rest under the status bar's inset
    QCOMPARE(profile->headView()->geometry(), head);
    QCOMPARE(scroll->containerView()->geometry(), container);
    QCOMPARE(writes(), QStringList());
}

void ProfileTest::socialAccountOnlySignsOut()
{
    UserMessageModel model = signIn();
    // The account is marked as social after signIn and before the screen is built.
    AppManager::instance().isThirdLogin = true;
    open(model);
    tapRow(0, 0);
    tapRow(1, 1);
    // Neither the nickname row nor the password row opens an alert.
    QVERIFY(AlertView::visibleAlerts().empty());
    QVERIFY(ViewTest::tap(profile->headBtn(), __FILE__, __LINE__));
    // Tapping the avatar opens no sheet.
    QVERIFY(ActionSheet::visibleSheets().empty());

    TAKE_VIEW(Button, logout, profile->view(), IntroViewController::kLogoutTag);
    TAP(logout);
    QTRY_COMPARE(ViewTest::markedToastTexts(profile->view()), QStringList{u"✓ 退出登录成功"_s});
    // Signing out leaves the social-account flag as it was.
    QVERIFY(AppManager::instance().isThirdLogin);
    // 3.5 s passes the 3-second delay before the delegate hears of the sign-out.
    ViewTest::advance(*clock, 3.5);
    QCOMPARE(recorder->logouts, 1);
}

// Dialogs and the sign-in again ---------------------------------------------------------------

void ProfileTest::dialogs_data()
{
    QTest::addColumn<int>("section"); // 0: nickname row (0, 0); 1: password row (1, 1)
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("toast"); // empty: the change is sent
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("query");
    const QString nick = QString(ServiceConstants::modifyNickPath);
    const QString pwd = QString(ServiceConstants::modifyPwdPath);
    // kToken escaped once, as it appears after the key pair.
    const QString token = u"&token=tok%2Ben%2F1%3D%26x"_s;
    // The first four rows fail validation on the screen and only show a toast.
    QTest::newRow("no nickname") << 0 << QString() << QString() << u"请输入您的昵称"_s << QString() << QString();
    QTest::newRow("no present password") << 1 << QString() << u"new"_s << u"请输入原密码"_s << QString() << QString();
    QTest::newRow("no new password") << 1 << kPassword << QString() << u"请输入新密码"_s << QString() << QString();
    QTest::newRow("same passwords") << 1 << u"abc"_s << u"abc"_s << u"新密码和旧密码一致，请再次输入新密码"_s
                                    << QString() << QString();
    // Leading and trailing blanks reach the query as %20, and &, = and + as %26, %3D and %2B, so
    // the value is not split.
    QTest::newRow("nickname as typed") << 0 << u" 王&小=明+ "_s << QString() << QString() << nick
                                       << kKeyPair + token + u"&username=%20%E7%8E%8B%26%E5%B0%8F%3D%E6%98%8E%2B%20"_s;
    // Both passwords are escaped the same way, each in its own field.
    QTest::newRow("password") << 1 << kPassword << u"new pw&1"_s << QString() << pwd
                              << kKeyPair + token +
                                     u"&old_userpwd=p%26w%3Dd%2B1%20%E4%B8%AD&new_userpwd=new%20pw%261"_s;
}

void ProfileTest::dialogs()
{
    QFETCH(int, section);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, toast);
    QFETCH(QString, path);
    QFETCH(QString, query);
    const UserMessageModel model = signIn();
    // The password the sign-in again is expected to send, derived from the record's code.
    const QString key = IntroViewController::reloginPassword(RecordJson::keyText(model.code));
    // This case needs a code with "$"; a code without one is covered in
    // reloginWithoutDollarSendsTheWholeCode.
    QVERIFY(RecordJson::keyText(model.code).contains(u'$'));
    open(model);
    // tapRow(section, section) taps (0, 0) for the nickname and (1, 1) for the password.
    tapRow(section, section);
    const auto alerts = AlertView::visibleAlerts();
    QCOMPARE(alerts.size(), size_t(1));
    if (section == 0) {
        QCOMPARE(ui::tag(alerts.front()), 99);
        QCOMPARE(alerts.front()->title(), u"修改昵称"_s);
        QCOMPARE(alerts.front()->message(), u"好的名字让你的朋友更容易记住你"_s);
    } else {
        QCOMPARE(ui::tag(alerts.front()), 100);
        QCOMPARE(alerts.front()->message(), u"修改密码"_s);
        QVERIFY(alerts.front()->textFieldAtIndex(1)->isSecureTextEntry());
    }
    confirmAlert(first, second);

    // A validation toast ends the case with nothing sent.
    if (!toast.isEmpty()) {
        QCOMPARE(ViewTest::markedToastTexts(profile->view()), QStringList{toast});
        // DRAIN lets any late request arrive before the writes are checked.
        DRAIN();
        QCOMPARE(writes(), QStringList());
        return;
    }
    // The screen stays busy while the change is in flight.
    QVERIFY(ViewTest::isBusy(profile->view()));
    QTRY_COMPARE(service.requestsTo(path).size(), 1);
    const ServerRequest change = service.requestsTo(path).first();
    QCOMPARE(change.method, QByteArray("POST"));
    QCOMPARE(QString::fromLatin1(change.rawQuery), query);
    // The parameters travel in the query, and the POST body stays empty.
    QVERIFY(change.body.isEmpty());
    // Then the sign-in again with the key of the record's code, and the rows of the new record.
    QTRY_COMPARE(ViewTest::markedToastTexts(profile->view()), QStringList{u"✓ 修改成功"_s});
    const QList<ServerRequest> relogin = service.requestsTo(loginPath());
    QCOMPARE(relogin.size(), 1);
    // The sign-in again posts the same form as signIn(), with the derived key in place of the
    // password and each part escaped once.
    QCOMPARE(QString::fromLatin1(relogin.first().body),
             kKeyPair + u"&userId="_s + esc(kUser) + u"&userpwd="_s + esc(key) + u"&isAuto=1"_s);
    QVERIFY(!ViewTest::isBusy(profile->view()));
    QCOMPARE(recorder->userIds, QStringList{kUser});
    AppManager &app = AppManager::instance();
    // After the sign-in again the token is still kToken, the one the service holds for this
    // account.
    QCOMPARE(app.accessToken, kToken);
    QVERIFY(app.isHistoryChange);
    // The new record, with a new code, replaces the old one in both the app and the screen.
    QCOMPARE(RecordJson::keyText(app.userLoginModel->code), RecordJson::keyText(profile->userModel().code));
    QVERIFY(RecordJson::keyText(profile->userModel().code) != RecordJson::keyText(model.code));
    // The nickname row shows the new record's name without the outer blanks; after a password
    // change it keeps the old name.
    QCOMPARE(cell(0, 0)->messageLbl()->text(), section == 0 ? u"王&小=明+"_s : u"小明"_s);
    if (section == 1)
        QVERIFY(!RecordJson::keyText(signIn(second).code).isEmpty());
}

void ProfileTest::reloginWithoutDollarSendsTheWholeCode()
{
    UserMessageModel model = signIn();
    // A code without "$" is the password as it is; the kind of account stays as it was.
    model.code = QJsonValue(kPassword);
    AppManager::instance().isThirdLogin = true;
    open(model);
    // Calls the change directly, skipping the alert.
    profile->requestChangeNickNameWithName(u"阿明"_s);
    QTRY_COMPARE(ViewTest::markedToastTexts(profile->view()), QStringList{u"✓ 修改成功"_s});
    QCOMPARE(service.requestsTo(loginPath()).first().param(u"userpwd"_s), kPassword);
    QVERIFY(AppManager::instance().isThirdLogin);
}

void ProfileTest::refusedReloginShowsFailure()
{
    UserMessageModel model = signIn();
    // A code with "$" whose derived key the service refuses.
    model.code = QJsonValue(u"abc$not-the-key"_s);
    open(model);
    tapRow(0, 0);
    confirmAlert(u"阿明"_s);
    QTRY_COMPARE(ViewTest::markedToastTexts(profile->view()), QStringList{u"✕ 修改失败,请稍后再试"_s});
    QVERIFY(!ViewTest::isBusy(profile->view()));
    QVERIFY(recorder->userIds.isEmpty());
    // On a refused sign-in again the screen keeps the old row and the old record.
    QCOMPARE(cell(0, 0)->messageLbl()->text(), u"小明"_s);
    QCOMPARE(RecordJson::keyText(profile->userModel().code), u"abc$not-the-key"_s);
}

void ProfileTest::refusedChangeShowsTheMessage_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("message");
    QTest::newRow("nickname, token refused")
        << 0 << u"阿明"_s << QString() << u"nope"_s << u"用户未登录或登录已过期，请重新登录"_s;
    QTest::newRow("password, wrong present one") << 1 << u"wrong"_s << u"next"_s << kToken << u"原密码错误"_s;
}

void ProfileTest::refusedChangeShowsTheMessage()
{
    QFETCH(int, section);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, token);
    QFETCH(QString, message);
    open(signIn());
    // The token is swapped after signIn, so only the change request is refused.
    AppManager::instance().accessToken = token;
    tapRow(section, section);
    confirmAlert(first, second);
    // The service's own message, shown after the cross mark.
    QTRY_COMPARE(ViewTest::markedToastTexts(profile->view()), QStringList{u"✕ "_s + message});
    QVERIFY(!ViewTest::isBusy(profile->view()));
    DRAIN();
    // A refused change is not followed by a sign-in again.
    QVERIFY(service.requestsTo(loginPath()).isEmpty());
    QVERIFY(recorder->userIds.isEmpty());
}

void ProfileTest::passwordChangeReplacesTheRememberedPassword_data()
{
    QTest::addColumn<QString>("remembered"); // empty: nothing remembered
    QTest::addColumn<bool>("replaced");
    QTest::newRow("this account by id") << kUser << true;
    QTest::newRow("this account by e-mail, other case") << u"xm@TOLVA.test"_s << true;
    QTest::newRow("another account") << u"demo@tolva.test"_s << false;
    QTest::newRow("nothing remembered") << QString() << false;
}

void ProfileTest::passwordChangeReplacesTheRememberedPassword()
{
    QFETCH(QString, remembered);
    QFETCH(bool, replaced);
    const SecretStore secrets;
    // Stages a remembered sign-in: the switch and the account in the settings, the password in the
    // secret store.
    if (!remembered.isEmpty()) {
        UserDefaults::standard().setBool(u"AutoLoginID"_s, true);
        UserDefaults::standard().setObject(u"userEmailRem"_s, remembered);
        QVERIFY(secrets.set(AppDelegate::kRememberedPasswordKey, u"remembered-pw"_s).ok());
    }
    open(signIn());
    tapRow(1, 1);
    confirmAlert(kPassword, u"next-pw"_s);
    QTRY_COMPARE(ViewTest::markedToastTexts(profile->view()), QStringList{u"✓ 修改成功"_s});
    const SecretStore::Result stored = secrets.get(AppDelegate::kRememberedPasswordKey);
    // With nothing remembered, the change stores nothing either.
    if (remembered.isEmpty())
        QCOMPARE(stored.error, SecretStore::Error::NotFound);
    else
        QCOMPARE(stored.value, replaced ? u"next-pw"_s : u"remembered-pw"_s);
    // Never in the settings file.
    QVERIFY(!UserDefaults::standard().contains(u"userPassRem"_s));
}

void ProfileTest::transportFailureHidesTheBusyHUD_data()
{
    QTest::addColumn<QString>("failing"); // the request whose connection drops
    QTest::newRow("nickname") << u"nickname"_s;
    QTest::newRow("password") << u"password"_s;
    QTest::newRow("sign-in again") << u"relogin"_s;
    QTest::newRow("sign-out") << u"logout"_s;
}

void ProfileTest::transportFailureHidesTheBusyHUD()
{
    QFETCH(QString, failing);
    HttpFault drop;
    // The connection is dropped instead of answered.
    drop.dropConnection = true;
    // For "relogin" the nickname branch below runs, and the drop hits the sign-in again that
    // follows a successful change.
    const QString path = failing == u"nickname"_s   ? QString(ServiceConstants::modifyNickPath)
                         : failing == u"password"_s ? QString(ServiceConstants::modifyPwdPath)
                         : failing == u"relogin"_s  ? loginPath()
                                                    : service.serviceUrl(u"behavior.loginOut"_s).path();
    open(signIn());
    // The drop is set after signIn, which itself posts to the login path.
    service.setFault(path, drop);
    if (failing == u"logout"_s) {
        TAKE_VIEW(Button, logout, profile->view(), IntroViewController::kLogoutTag);
        TAP(logout);
    } else if (failing == u"password"_s) {
        tapRow(1, 1);
        confirmAlert(kPassword, u"next"_s);
    } else {
        tapRow(0, 0);
        confirmAlert(u"阿明"_s);
    }
    // Polls until the dropped request has reached the service.
    QTRY_VERIFY(!service.requestsTo(path).isEmpty());
    // The network text goes to the collected toasts, not to the screen's marked toasts.
    QTRY_COMPARE(toasts, QStringList{u"网络连接已断开,请检查设置"_s});
    QTRY_VERIFY(!ViewTest::isBusy(profile->view()));
    // Four seconds pass the sign-out's 3-second delay, yet the screen stays and the token is kept.
    ViewTest::advance(*clock, 4);
    QCOMPARE(nav->topViewController(), profile.data());
    QCOMPARE(AppManager::instance().accessToken, kToken);
}

// Avatar ---------------------------------------------------------------------------------------

void ProfileTest::avatarIsPickedSavedAndUploaded()
{
    open(signIn());
    QVERIFY(ViewTest::tap(profile->headBtn(), __FILE__, __LINE__));
    const auto sheets = ActionSheet::visibleSheets();
    QCOMPARE(sheets.size(), size_t(1));
    ActionSheet *sheet = sheets.front();
    // Sheet tag 100, with three buttons including cancel.
    QCOMPARE(ui::tag(sheet), 100);
    QCOMPARE(sheet->title(), QString());
    QCOMPARE(sheet->numberOfButtons(), 3);
    QCOMPARE(sheet->buttonTitleAtIndex(0), u"拍照"_s);
    QCOMPARE(sheet->buttonTitleAtIndex(1), u"从相册选择"_s);
    QCOMPARE(sheet->buttonTitleAtIndex(sheet->cancelButtonIndex()), u"取消"_s);
    // No camera: "拍照" opens the library.
    sheet->pressButtonAtIndex(0);
    ImagePickerController *picker = profile->imagePicker();
    QVERIFY(picker && picker->dialog());
    QVERIFY(picker->allowsEditing);
    QCOMPARE(picker->sourceType(), ImagePickerController::SourceType::PhotoLibrary);
    QFileDialog *dialog = picker->dialog();
    dialog->selectFile(pictures.filePath(u"first.png"_s));
    dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Open)->click();

    // Saved at once, as PNG under the ".jpg" name, cut to the centred square.
    const QString saved = AppPaths::documentsFile(kUser + u".jpg"_s);
    QCOMPARE(profile->uploadImagePath(), saved);
    QFile file(saved);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("\x89PNG"));
    const QImage square = QImage::fromData(bytes);
    // 300 × 180 is cut to 180 × 180. Square pixel (90, 90) is original x 150, inside the band;
    // square x 2 is original x 62, which is red.
    QCOMPARE(square.size(), QSize(180, 180));
    QCOMPARE(square.pixelColor(90, 90), QColor(Qt::white));
    QCOMPARE(square.pixelColor(2, 90), QColor(Qt::red));
    QVERIFY(!profile->headBtn()->currentImage().isNull());

    // Once the picker has gone, the upload HUD over the navigation controller's view.
    QVERIFY(!profile->HUD());
    ViewTest::advance(*clock, 0.05);
    ProgressHUD *hud = profile->HUD();
    QVERIFY(hud);
    QCOMPARE(hud->parentWidget(), nav->view());
    QVERIFY(hud->isShown());
    // expandedTo leaves the size unchanged only when both sides are at least 131 × 85.
    QCOMPARE(hud->boxRect().size().expandedTo(QSizeF(131, 85)), hud->boxRect().size());
    // Up to 10 s of real time, because the upload runs on a worker.
    QTRY_COMPARE_WITH_TIMEOUT(hud->labelText(), u"上传成功"_s, 10000);
    QCOMPARE(hud->mode(), ProgressHUD::Mode::CustomView);

    // One multipart upload: the token as it is, the picture's bytes under the file's name.
    const QList<ServerRequest> uploads = service.requestsTo(QString(ServiceConstants::modifyAvatarPath));
    QCOMPARE(uploads.size(), 1);
    const ServerRequest &upload = uploads.first();
    // The boundary is a fixed text, and the token goes into its part unescaped.
    QVERIFY(upload.header("Content-Type").contains("boundary=0xKhTmLbOuNdArY"));
    QVERIFY(upload.body.contains("Content-Disposition: form-data; name=\"token\"\r\n\r\n" + kToken.toUtf8() + "\r\n"));
    QVERIFY(upload.body.contains("Content-Disposition: form-data; name=\"myfile\"; filename=\"" + kUser.toUtf8() +
                                 ".jpg\"\r\nContent-Type: image/jpge,image/gif, image/jpeg, image/pjpeg, image/pjpeg"));
    // The uploaded part's bytes equal the saved file's bytes.
    QCOMPARE(upload.multipartParts().value(u"myfile"_s), bytes);
    QVERIFY(upload.rawQuery.isEmpty());

    // The result for 3 seconds, then the sign-in again.
    ViewTest::advance(*clock, 2.9);
    QVERIFY(hud->isShown());
    QVERIFY(service.requestsTo(loginPath()).isEmpty());
    // 0.2 s more passes 3 s and starts the sign-in again.
    ViewTest::advance(*clock, 0.2);
    QTRY_COMPARE(ViewTest::markedToastTexts(profile->view()), QStringList{u"✓ 修改成功"_s});
    QCOMPARE(service.requestsTo(loginPath()).size(), 1);
    QCOMPARE(recorder->userIds, QStringList{kUser});
    ViewTest::advance(*clock, 0.5);
    // Half a second later the HUD is gone.
    QVERIFY(!uploadHudShown());
    // The service now holds an avatar link for the account.
    QVERIFY(service.user(kUser).value("avatarImgLink").toString().contains(u"/avatar/"_s));

    // A second pick, through "从相册选择", overwrites the file.
    ViewTest::advance(*clock, 2);
    pickAvatar(1, u"second.jpg"_s);
    QVERIFY(file.seek(0));
    QFile again(saved);
    QVERIFY(again.open(QIODevice::ReadOnly));
    // The 90 × 150 picture is cut to 90 × 90.
    QCOMPARE(QImage::fromData(again.readAll()).size(), QSize(90, 90));
    // One file only, under the same name.
    QCOMPARE(QDir(AppPaths::documents()).entryList(QDir::Files), QStringList{kUser + u".jpg"_s});
    ViewTest::advance(*clock, 0.05);
    QTRY_COMPARE_WITH_TIMEOUT(profile->HUD() ? profile->HUD()->labelText() : QString(), u"上传成功"_s, 10000);
    ViewTest::advance(*clock, 3.5);
}

void ProfileTest::refusedUploadSignsNotInAgain()
{
    open(signIn());
    // The service refuses this token, so the upload fails.
    AppManager::instance().accessToken = u"nope"_s;
    pickAvatar(1, u"first.png"_s);
    ViewTest::advance(*clock, 0.05);
    QVERIFY(profile->HUD());
    QTRY_COMPARE_WITH_TIMEOUT(profile->HUD()->labelText(), u"上传失败"_s, 10000);
    ViewTest::advance(*clock, 3.5);
    QVERIFY(!uploadHudShown());
    DRAIN();
    // A failed upload triggers no sign-in again.
    QVERIFY(service.requestsTo(loginPath()).isEmpty());
    QVERIFY(recorder->userIds.isEmpty());
}

void ProfileTest::cancelledPickChangesNothing()
{
    // The status bar is hidden beforehand, so its return shows the cancel restored it.
    Application::shared().setStatusBarHidden(true);
    open(signIn());
    pickAvatar(1, QString());
    ViewTest::advance(*clock, 0.5);
    QVERIFY(!Application::shared().isStatusBarHidden());
    QVERIFY(!profile->imagePicker()->isPresented());
    QVERIFY(profile->uploadImagePath().isEmpty());
    QVERIFY(QDir(AppPaths::documents()).entryList(QDir::Files).isEmpty());
    QVERIFY(!uploadHudShown());
    DRAIN();
    QCOMPARE(writes(), QStringList());
}

void ProfileTest::avatarFileName_data()
{
    QTest::addColumn<QString>("userId");
    QTest::addColumn<bool>("asItIs");
    // Letters, digits, ".", "_", "-" and "@" keep the id as the file name; every other row is
    // hashed.
    QTest::newRow("letters, digits, . _ - @") << u"a.B_9-x@y"_s << true;
    QTest::newRow("climbs out") << u"../x"_s << false;
    QTest::newRow("a folder") << u"a/b"_s << false;
    QTest::newRow("dot") << u"."_s << false;
    QTest::newRow("dot dot") << u".."_s << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("blank and Chinese") << u"王 小明"_s << false;
}

void ProfileTest::avatarFileName()
{
    QFETCH(QString, userId);
    QFETCH(bool, asItIs);
    const QString name = IntroViewController::avatarFileName(userId);
    // Any other id becomes Text::md5 of its UTF-8 bytes plus ".jpg", including empty, "." and
    // "..".
    QCOMPARE(name, (asItIs ? userId : Text::md5(userId.toUtf8())) + u".jpg"_s);
    // Whatever the name, its folder is the documents folder.
    QCOMPARE(QFileInfo(AppPaths::documentsFile(name)).absolutePath(), QDir(AppPaths::documents()).absolutePath());
}

void ProfileTest::unsafeUserIdStaysInsideDocuments()
{
    UserMessageModel model = signIn();
    model.userId = QJsonValue(u"../x"_s);
    open(model);
    pickAvatar(1, u"first.png"_s);
    const QString inside = AppPaths::documentsFile(Text::md5(QByteArray("../x")) + u".jpg"_s);
    QCOMPARE(profile->uploadImagePath(), inside);
    QVERIFY(QFile::exists(inside));
    // Nothing lands one level up in the root.
    QVERIFY(!QFile::exists(AppPaths::root() + u"/x.jpg"_s));
    QCOMPARE(QDir(AppPaths::root()).entryList(QStringList{u"*.jpg"_s}, QDir::Files), QStringList());
    ViewTest::advance(*clock, 0.05);
    QTRY_COMPARE_WITH_TIMEOUT(profile->HUD() ? profile->HUD()->labelText() : QString(), u"上传成功"_s, 10000);
    // The upload's file name is the hashed name too.
    QVERIFY(service.requestsTo(QString(ServiceConstants::modifyAvatarPath))
                .first()
                .body.contains("filename=\"" + Text::md5(QByteArray("../x")).toUtf8() + ".jpg\""));
    ViewTest::advance(*clock, 3.5);
    // No such account: the sign-in again fails.
    QTRY_COMPARE(ViewTest::markedToastTexts(profile->view()), QStringList{u"✕ 修改失败,请稍后再试"_s});
}

// Sign-out ---------------------------------------------------------------------------------------

void ProfileTest::signOutPopsAfterThreeSeconds()
{
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setBool(u"AutoLoginID"_s, true);
    defaults.setObject(u"userEmailRem"_s, kUser);
    // Stages a remembered sign-in, so the sign-out's effect on it can be checked.
    QVERIFY(SecretStore().set(AppDelegate::kRememberedPasswordKey, kPassword).ok());
    open(signIn());
    TAKE_VIEW(Button, logout, profile->view(), IntroViewController::kLogoutTag);
    TAP(logout);
    // Busy while the sign-out is in flight.
    QVERIFY(ViewTest::isBusy(profile->view()));

    const QString path = service.serviceUrl(u"behavior.loginOut"_s).path();
    QTRY_COMPARE(ViewTest::markedToastTexts(profile->view()), QStringList{u"✓ 退出登录成功"_s});
    const ServerRequest request = service.requestsTo(path).first();
    QCOMPARE(request.method, QByteArray("POST"));
    // The query is the key pair plus the token escaped once.
    QCOMPARE(QString::fromLatin1(request.rawQuery), kKeyPair + u"&token=tok%2Ben%2F1%3D%26x"_s);
    AppManager &app = AppManager::instance();
    QVERIFY(app.accessToken.isEmpty());
    // The next start stays signed out; the login form still offers the account.
    QCOMPARE(defaults.boolForKey(u"AutoLoginID"_s), false);
    QCOMPARE(defaults.stringForKey(u"userEmailRem"_s), kUser);
    QCOMPARE(SecretStore().get(AppDelegate::kRememberedPasswordKey).value, kPassword);
    // The user record stays in AppManager after the sign-out.
    QVERIFY(app.userLoginModel.has_value());

    // At 2.9 s the delegate has not been told, and the profile is still on top.
    ViewTest::advance(*clock, 2.9);
    QCOMPARE(recorder->logouts, 0);
    QCOMPARE(nav->topViewController(), profile.data());
    // At 3.1 s the delegate has been told once.
    ViewTest::advance(*clock, 0.2);
    QCOMPARE(recorder->logouts, 1);
    // One more second finishes the pop; the profile is destroyed, so its guarded pointer is null.
    ViewTest::advance(*clock, 1);
    QVERIFY(qobject_cast<ParsonalViewController *>(nav->topViewController()));
    QVERIFY(!profile);
}

void ProfileTest::refusedSignOutStays()
{
    open(signIn());
    AppManager::instance().accessToken = u"nope"_s;
    TAKE_VIEW(Button, logout, profile->view(), IntroViewController::kLogoutTag);
    TAP(logout);
    QTRY_COMPARE(ViewTest::markedToastTexts(profile->view()), QStringList{u"✕ 用户未登录或登录已过期，请重新登录"_s});
    ViewTest::advance(*clock, 4);
    QCOMPARE(nav->topViewController(), profile.data());
    // A refused sign-out keeps the token and never calls the delegate.
    QCOMPARE(AppManager::instance().accessToken, u"nope"_s);
    QCOMPARE(recorder->logouts, 0);
}

void ProfileTest::successTextRules_data()
{
    // The edits and the sign-out accept a message that contains the success text; the upload
    // wants it exactly.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("msg");
    QTest::addColumn<QString>("shown");
    QTest::newRow("nickname, contains") << u"nickname"_s << u"昵称修改操作成功"_s << u"✓ 修改成功"_s;
    QTest::newRow("sign-out, contains") << u"logout"_s << u"操作成功!"_s << u"✓ 退出登录成功"_s;
    // The upload needs the exact text, so the trailing "!" makes it fail.
    QTest::newRow("upload, contains only") << u"upload"_s << u"操作成功!"_s << u"上传失败"_s;
    QTest::newRow("upload, exact") << u"upload"_s << u"操作成功"_s << u"上传成功"_s;
}

void ProfileTest::successTextRules()
{
    QFETCH(QString, action);
    QFETCH(QString, msg);
    QFETCH(QString, shown);
    const QString path = action == u"nickname"_s ? QString(ServiceConstants::modifyNickPath)
                         : action == u"logout"_s ? service.serviceUrl(u"behavior.loginOut"_s).path()
                                                 : QString(ServiceConstants::modifyAvatarPath);
    // Each reply carries code 200 with the given msg, so only the msg decides the result.
    service.setReplyBody(path, R"({"responseStatus":{"code":"200","method":"x","msg":")" + msg.toUtf8() + R"("}})");
    open(signIn());
    if (action == u"nickname"_s) {
        tapRow(0, 0);
        confirmAlert(u"阿明"_s);
        QTRY_COMPARE(ViewTest::markedToastTexts(profile->view()), QStringList{shown});
    } else if (action == u"logout"_s) {
        TAKE_VIEW(Button, logout, profile->view(), IntroViewController::kLogoutTag);
        TAP(logout);
        QTRY_COMPARE(ViewTest::markedToastTexts(profile->view()), QStringList{shown});
    } else {
        pickAvatar(1, u"first.png"_s);
        ViewTest::advance(*clock, 0.05);
        QTRY_COMPARE_WITH_TIMEOUT(profile->HUD() ? profile->HUD()->labelText() : QString(), shown, 10000);
        ViewTest::advance(*clock, 3.5);
    }
}

QTEST_MAIN(ProfileTest)
#include "tst_profile.moc"
