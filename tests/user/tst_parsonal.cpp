// The Personal tab against the sample service: the guest and signed-in headers, the geometry of
// the header, big buttons and menu, what each entry opens with and without a sign-in, and the
// header following sign-ins (from its own login button, through a gate) and the sign-out.
// TOLVA_TEST_NEEDS_KEYRING: a sign-in through the login screen forgets a remembered password.

#include "ActivityViewController.h"
#include "AppDelegate.h"
#include "AppManager.h"
#include "AppSettings.h"
#include "ControlViewController.h"
#include "Controls.h"
#include "CustomNavigationController.h"
#include "DongleSetViewController.h"
#include "HistoryViewController.h"
#include "Images.h"
#include "IntroViewController.h"
#include "LocalMediaViewController.h"
#include "LoginViewController.h"
#include "MyRecommendViewController.h"
#include "ParsonalTableCell.h"
#include "ParsonalViewController.h"
#include "RegisterViewController.h"
#include "RemoteServerManager.h"
#include "SampleService.h"
#include "Scheduler.h"
#include "ScreenTest.h"
#include "SearchViewController.h"
#include "SecretStore.h"
#include "SettingViewController.h"
#include "TestSupport.h"
#include "UserDefaults.h"
#include "ViewTestHelpers.h"

#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The account added to the sample service before every test; its id is also the login screen's
// first field and the name shown when the record has no usable nickname.
const QString kUser = u"xiao_ming@tolva.test"_s;
const QString kPassword = u"secret99"_s;

// Builds the user record from plain JSON, so a test can stage a signed-in AppManager without a
// request to the service.
UserMessageModel record(const QJsonObject &fields)
{
    return UserMessageModel(QJsonValue(fields));
}

} // namespace

// Every slot starts with the user re-added and the state reset by init(), and builds its own
// window through open(), so no header state carries from one test to the next.
class ParsonalTest : public QObject, public ScreenTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void guestHeaderAndLayout();
    void signedInHeader_data();
    void signedInHeader();
    void entries_data();
    void entries();
    void loginButtonChangesTheHeaderAtOnce();
    void gateSignInShowsAtTheNextAppearance_data();
    void gateSignInShowsAtTheNextAppearance();
    void signOutBringsTheGuestBack();
    void registerButtonPushesTheForm();
    void pullOnlyStretches();

private:
    ParsonalViewController *open();
    // Header items are looked up by tag in the header view: 10 the welcome label, 11 the login
    // button, 12 the register button and 13 the name label. A tag that is not found gives null.
    QWidget *item(int tag) const { return ui::viewWithTag(tab->headView(), tag); }
    bool guestShown() const;
    QString shownName() const;
    // Fills the presented login screen and signs in; returns once it has closed.
    void signInThrough(LoginViewController *login);
    // What a tap on an entry does: "login" when the login screen comes up, else the pushed class.
    QString tapEntry(int tag, int section, int row);

    // Guarded pointers: the window owns both controllers, so these read null once it is torn down
    // instead of dangling.
    QPointer<NavigationController> nav;
    QPointer<ParsonalViewController> tab;
};

void ParsonalTest::initTestCase()
{
    // One service serves the whole run; collectToasts keeps the toast texts for the tests to read.
    QVERIFY(startService());
    collectToasts();
}

void ParsonalTest::init()
{
    // The user is added before resetState and forgetSignIn, so each test finds the account on the
    // service but nobody signed in to the app.
    service.addUser(kUser, kPassword, u"小明"_s, kUser);
    resetState();
    forgetSignIn(false);
}

void ParsonalTest::cleanup()
{
    tearDown();
}

ParsonalViewController *ParsonalTest::open()
{
    openWindow();
    // Both pointers are read before the unique_ptr is moved into the window, because after the
    // move `navigation` is empty.
    auto navigation = std::make_unique<CustomNavigationController>(std::make_unique<ParsonalViewController>());
    nav = navigation.get();
    tab = qobject_cast<ParsonalViewController *>(nav->topViewController());
    (*window)->setRootViewController(std::move(navigation));
    (*window)->activateWindow();
    // Runs the test clock 0.3 s so the window's first appearance and its animations finish before
    // the caller asserts.
    ViewTest::advance(*clock, 0.3);
    return tab;
}

bool ParsonalTest::guestShown() const
{
    // The guest layout needs welcome, login and register all present, visible and fully opaque.
    for (int tag : {10, 11, 12}) {
        if (!item(tag) || item(tag)->isHidden() || ui::alpha(item(tag)) != 1)
            return false;
    }
    // It also needs the name label hidden, transparent and blank, and the avatar button disabled.
    // Any mix of the two layouts counts as not guest.
    return !tab->headBtn()->isEnabled() && item(13)->isHidden() && ui::alpha(item(13)) == 0 &&
           qobject_cast<Label *>(item(13))->text().isEmpty();
}

QString ParsonalTest::shownName() const
{
    // Any visible guest item means the signed-in layout is not shown, so the result is empty
    // rather than a stale name.
    for (int tag : {10, 11, 12}) {
        if (!item(tag)->isHidden())
            return QString();
    }
    // The name counts only when its label is visible and the avatar button is enabled.
    if (item(13)->isHidden() || !tab->headBtn()->isEnabled())
        return QString();
    return qobject_cast<Label *>(item(13))->text();
}

void ParsonalTest::signInThrough(LoginViewController *login)
{
    QVERIFY(login);
    // Half a second lets the presentation finish before the form fields are filled.
    ViewTest::advance(*clock, 0.5);
    login->formField(0)->setText(kUser);
    login->formField(1)->setText(kPassword);
    TAKE_VIEW(Button, button, login->view(), LoginViewController::kLoginTag);
    TAP(button);
    // Polls, because the sign-in goes to the sample service and completes asynchronously.
    QTRY_VERIFY(AppManager::instance().isUserLogin);
    // Runs the clock just past the login screen's close delay, so the caller sees the state after
    // it has gone.
    ViewTest::advance(*clock, LoginViewController::kCloseSeconds + 0.05);
}

QString ParsonalTest::tapEntry(int tag, int section, int row)
{
    QWidget *target = nullptr;
    // Tags of 777 and above are the tab's own bar buttons. Any other non-zero tag is a view in the
    // tab, and zero means the table cell at (section, row).
    if (tag >= 777) {
        // The tab's own tool button, not the bar's beneath it.
        for (Button *b : tab->m_viewNaviBar()->findChildren<Button *>()) {
            // Both the bar's tool view and the tab carry a button with this tag. Skipping the tool
            // view's button leaves the tab's cover button.
            if (ui::tag(b) == tag && b->parentWidget() != tab->m_viewNaviBar()->toolView())
                target = b;
        }
    } else if (tag) {
        target = ui::viewWithTag(tab->view(), tag);
    } else
        target = tab->tableView()->cellForRow(IndexPath::forRow(row, section));
    // When no view is found or the tap is refused, the result is "untappable", which matches no
    // expected value in entries_data.
    if (!target || !ViewTest::tap(target, __FILE__, __LINE__))
        return u"untappable"_s;
    ViewTest::advance(*clock, 0.5);
    // A presented login screen is checked before the stack. Its delegate tells the header's login
    // button, which sets one, apart from the gated entries, which do not.
    if (auto *login = qobject_cast<LoginViewController *>(tab->presentedViewController()))
        return login->loginDelegate() ? u"login with delegate"_s : u"login"_s;
    // With only the root on the stack, the tap pushed nothing.
    if (nav->count() < 2)
        return u"nothing"_s;
    // Returns the pushed controller's class name, which is how entries_data names the expected
    // screen.
    return QString::fromLatin1(nav->topViewController()->metaObject()->className());
}

// Layout and header states -----------------------------------------------------------------

void ParsonalTest::guestHeaderAndLayout()
{
    open();
    QCOMPARE(ui::backgroundColor(tab->view()), ui::rgb(237, 236, 244));
    QVERIFY(guestShown());
    QCOMPARE(qobject_cast<Label *>(item(10))->text(), u"  欢迎来到澜图影视!"_s);
    // The welcome and name labels share x 114 and width 160, stacked at y 15 and y 35.
    QCOMPARE(ui::frame(item(10)), QRectF(114, 15, 160, 15));
    QCOMPARE(ui::frame(item(13)), QRectF(114, 35, 160, 15));
    for (int i = 0; i < 2; ++i) {
        auto *button = qobject_cast<Button *>(item(11 + i));
        QVERIFY(button);
        // i = 0 gives the login button at (114, 40); i = 1 gives the register button 87 points to
        // the right, at (201, 40).
        QCOMPARE(ui::frame(button), QRectF(114 + 87 * i, 40, 65, 25));
        QCOMPARE(button->currentTitle(), i == 0 ? u"登 录"_s : u"注 册"_s);
        QCOMPARE(button->layer().cornerRadius, 3.0);
    }
    QCOMPARE(tab->headBtn()->currentBackgroundImage().toImage(), Images::named(u"Parsonal_userDefault"_s).toImage());

    // The stretching view between the bar and the tab bar; the header band centred at y 60.
    LeafScrollView *scroll = tab->scrollView();
    // The scroll view fills the 568-point screen between the 44-point bar and the 49-point tab
    // bar, so it is 568 − 44 − 49 = 475 high.
    QCOMPARE(ui::frame(scroll), QRectF(0, 44, 320, 568 - 44 - 49));
    // At rest the content lies 20 points down, under the status bar's inset: the stretch rule's
    // rest, where the container reaches the view's bottom (H − 120) and the band shows below the
    // bar, at 60 in the content.
    QCOMPARE(scroll->contentOffset(), QPointF(0, -20));
    // The container starts at 120 and runs to the view's bottom, so it is 475 − 120 = 355 high.
    QCOMPARE(scroll->containerFrame(), QRectF(0, 120, 320, 475 - 120));
    QCOMPARE(scroll->contentSize(), QSizeF(320, 460));
    QCOMPARE(ui::frame(tab->headView()).size(), QSizeF(320, 85));
    // The centre is 60 in the content plus the 20-point offset, giving y 80. The half-point
    // tolerance allows for whole-point placement.
    QVERIFY(QLineF(ui::frame(tab->headView()).center(), QPointF(160, 60 + 20)).length() <= 0.5);
    QCOMPARE(ui::frame(tab->headBtn()).size(), QSizeF(48, 48));
    // Within the 85-point header, 42.5 is the vertical middle.
    QVERIFY(QLineF(ui::frame(tab->headBtn()).center(), QPointF(76, 42.5)).length() <= 0.5);
    // A radius of half the 48-point side makes the avatar round.
    QCOMPARE(tab->headBtn()->layer().cornerRadius, 24.0);

    // The table: 1, 3 and 2 rows of 45; the big buttons side by side in the first.
    TableView *table = tab->tableView();
    QCOMPARE(ui::frame(table), QRectF(0, 0, 320, 290));
    QVERIFY(!table->scrollEnabled);
    QCOMPARE(table->numberOfSections(), 3);
    QCOMPARE(table->numberOfRows(0), 1);
    QCOMPARE(table->numberOfRows(1), 3);
    QCOMPARE(table->numberOfRows(2), 2);
    // The first section's row ends 10.1 points above the second section's first row.
    QCOMPARE(table->rectForRow(IndexPath::forRow(0, 1)).top() - table->rectForRow(IndexPath::forRow(0, 0)).bottom(),
             10.1);
    TAKE_VIEW(Button, history, table, 30);
    TAKE_VIEW(Button, collect, table, 31);
    // 159 + 2 + 159 = 320: the two big buttons split the row with a 2-point gap.
    QCOMPARE(ui::frame(history), QRectF(0, 0, 159, 45));
    QCOMPARE(ui::frame(collect), QRectF(161, 0, 159, 45));
    QCOMPARE(history->findChild<Label *>()->text(), u"最近观看"_s);
    QCOMPARE(collect->findChild<Label *>()->text(), u"我的收藏"_s);
    // Half the button wide, centred at a quarter of its width + 64 (widgets keep whole points).
    const QRectF label = ui::frame(history->findChild<Label *>());
    // For the 159-point button, the centre is 159 / 4 + 64 = 103.75 and the width is 159 / 2 =
    // 79.5.
    QVERIFY(qAbs(label.center().x() - (159 / 4.0 + 64)) <= 0.5);
    QVERIFY(qAbs(label.width() - 79.5) <= 0.5);
    QCOMPARE(label.height(), 45.0);

    const QStringList titles{u"我的推荐"_s, u"澜图飞屏设置"_s, u"本地媒体"_s, u"有奖活动"_s, u"设置"_s};
    const QStringList icons{u"Parsonal_recommend"_s, u"Parsonal_DongleSet"_s, u"Parsonal_localMedia"_s,
                            u"Parsonal_agon"_s, u"Parsonal_Setting"_s};
    for (int i = 0; i < titles.size(); ++i) {
        // Items 0–2 are rows 0–2 of section 1; items 3 and 4 are rows 0 and 1 of section 2.
        const IndexPath path = IndexPath::forRow(i < 3 ? i : i - 3, i < 3 ? 1 : 2);
        auto *cell = qobject_cast<ParsonalTableCell *>(table->cellForRow(path));
        QVERIFY(cell);
        TAKE_VIEW(Label, title, cell, ParsonalTableCell::kTitleTag);
        TAKE_VIEW(ImageView, icon, cell, ParsonalTableCell::kIconTag);
        QCOMPARE(title->text(), titles.at(i));
        // Placed on the cell's size when it was made: 320 × 44.
        QCOMPARE(ui::frame(title), QRectF(64, 0, 160, 44));
        const QPixmap picture = Images::named(icons.at(i));
        QCOMPARE(icon->image().toImage(), picture.toImage());
        QCOMPARE(ui::frame(icon).size(), Images::pointSize(picture));
        // 22 is half the 44-point cell height the icons were placed against.
        QCOMPARE(ui::frame(icon).center(), QPointF(33, 22));
    }
}

void ParsonalTest::signedInHeader_data()
{
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("shown");
    QTest::newRow("nickname") << u"小明"_s << u"小明"_s;
    // An empty nickname falls back to the user id.
    QTest::newRow("empty") << QString() << kUser;
    // The literal text "(null)" also counts as no nickname.
    QTest::newRow("(null)") << u"(null)"_s << kUser;
}

void ParsonalTest::signedInHeader()
{
    QFETCH(QString, username);
    QFETCH(QString, shown);
    // Signed in at start without the automatic sign-in switch: the tab shows the user all the same.
    AppManager &app = AppManager::instance();
    // The avatar link points at the sample service, so the tab can fetch a real picture.
    app.userLoginModel = record({{"userId", kUser},
                                 {"username", username},
                                 {"avatarImgLink", service.baseUrl().toString() + "/img/poster/1/48x48.png"}});
    // Set before open(), so the tab is built signed in.
    app.isUserLogin = true;
    open();
    QCOMPARE(shownName(), shown);
    // The name label must be fully opaque, not merely unhidden.
    QCOMPARE(ui::alpha(item(13)), 1.0);

    TAP(tab->headBtn());
    ViewTest::advance(*clock, 0.5);
    auto *profile = qobject_cast<IntroViewController *>(nav->topViewController());
    QVERIFY(profile);
    QVERIFY(profile->hidesBottomBarWhenPushed);
    // The profile is pushed with the tab as its delegate and carries the signed-in user's record.
    QCOMPARE(profile->introDelegate(), static_cast<IntroDelegate *>(tab.data()));
    QCOMPARE(RecordJson::keyText(profile->userModel().userId), kUser);
}

// Entries ----------------------------------------------------------------------------------

void ParsonalTest::entries_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<int>("tag");
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("opens");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("title");
    struct Entry
    {
        const char *name;
        int tag, section, row;
        const char *signedInOpens, *type, *title;
        // A gated entry needs a sign-in: a guest who taps it gets the login screen instead of the
        // screen named in signedInOpens.
        bool gated;
    };
    const Entry entries[] = {
        {"最近观看", 30, 0, 0, "HistoryViewController", "history", "我的历史", true},
        {"我的收藏", 31, 0, 0, "MyRecommendViewController", "collect", "我的收藏", true},
        {"我的推荐", 0, 1, 0, "MyRecommendViewController", "recommend", "我的推荐", true},
        {"澜图飞屏设置", 0, 1, 1, "DongleSetViewController", "", "飞屏设置", false},
        {"本地媒体", 0, 1, 2, "LocalMediaViewController", "", "本地媒体", false},
        {"有奖活动", 0, 2, 0, "ActivityViewController", "", "", false},
        {"设置", 0, 2, 1, "SettingViewController", "", "设置", false},
        {"777 history", 777, 0, 0, "HistoryViewController", "history", "观看历史", true},
        {"778 search", 778, 0, 0, "SearchViewController", "", "", false},
        {"779 remote", 779, 0, 0, "ControlViewController", "", "", false},
    };
    // Ten entries, each run as guest and as signed in, give twenty data rows.
    for (const Entry &e : entries) {
        for (bool signedIn : {false, true}) {
            // For example, tag 30 as a guest expects "login", while section 2 row 1 is not gated
            // and opens SettingViewController either way.
            const QString opens = !signedIn && e.gated ? u"login"_s : QString::fromLatin1(e.signedInOpens);
            QTest::addRow("%s, %s", e.name, signedIn ? "signed in" : "guest")
                << signedIn << e.tag << e.section << e.row << opens << QString::fromUtf8(e.type)
                << QString::fromUtf8(e.title);
        }
    }
}

void ParsonalTest::entries()
{
    QFETCH(bool, signedIn);
    QFETCH(int, tag);
    QFETCH(int, section);
    QFETCH(int, row);
    QFETCH(QString, opens);
    QFETCH(QString, type);
    QFETCH(QString, title);
    if (signedIn) {
        AppManager &app = AppManager::instance();
        // A real token from the service, so any signed-in screen that fetches is accepted.
        app.accessToken = service.signIn(kUser);
        app.userLoginModel = record({{"userId", kUser}});
        app.isUserLogin = true;
    }
    open();
    if (tag >= 777) {
        // The tab's own buttons lie over the bar's, at the same place.
        QWidget *bar = tab->m_viewNaviBar();
        QWidget *barButton = ui::viewWithTag(tab->m_viewNaviBar()->toolView(), tag);
        QVERIFY(barButton);
        Button *cover = nullptr;
        for (Button *b : bar->findChildren<Button *>()) {
            if (ui::tag(b) == tag && b != barButton)
                cover = b;
        }
        QVERIFY(cover);
        QCOMPARE(cover->mapTo(bar, cover->rect().center()), barButton->mapTo(bar, barButton->rect().center()));
        // The x centre is 320 − 119 + 46 × (tag − 777): 201 for 777, 247 for 778 and 293 for 779,
        // all at bar height 22.
        QCOMPARE(ui::frame(cover).center(), QPointF(320 - 119 + 46 * (tag - 777), 22));
    }

    QCOMPARE(tapEntry(tag, section, row), opens);
    // A gated tap presents a form sheet that slides up, and pushes nothing.
    if (opens == u"login"_s) {
        auto *login = qobject_cast<LoginViewController *>(tab->presentedViewController());
        QCOMPARE(login->modalPresentationStyle, ViewController::ModalPresentationStyle::FormSheet);
        QCOMPARE(login->modalTransitionStyle, ViewController::ModalTransitionStyle::CoverVertical);
        QCOMPARE(nav->count(), 1);
        return;
    }
    ViewController *top = nav->topViewController();
    QVERIFY(top->hidesBottomBarWhenPushed);
    // List screens are checked by behavior type and title. Other screens are checked by their bar
    // title, and that check is skipped when the expected title is empty.
    if (auto *list = qobject_cast<BehaviorListViewController *>(top)) {
        QCOMPARE(list->behaviorType(), type);
        QCOMPARE(list->viewTitle(), title);
    } else if (!title.isEmpty()) {
        QCOMPARE(qobject_cast<CustomViewController *>(top)->m_viewNaviBar()->m_labelTitle()->text(), title);
    }
}

// Sign-in and sign-out -----------------------------------------------------------------------

void ParsonalTest::loginButtonChangesTheHeaderAtOnce()
{
    open();
    TAKE_VIEW(Button, loginButton, tab->headView(), 11);
    TAP(loginButton);
    ViewTest::advance(*clock, 0.5);
    auto *login = qobject_cast<LoginViewController *>(tab->presentedViewController());
    QVERIFY(login);
    // The header's own login button gives the login screen the tab as its delegate.
    QCOMPARE(login->loginDelegate(), static_cast<LoginDelegate *>(tab.data()));
    QCOMPARE(login->modalPresentationStyle, ViewController::ModalPresentationStyle::FormSheet);
    // Presenting the login screen alone changes nothing in the header.
    QVERIFY(guestShown());

    signInThrough(login);
    // Told by the login screen as it closes, before any appearance.
    QCOMPARE(shownName(), u"小明"_s);
    QCOMPARE(RecordJson::keyText(tab->userModel().userId), kUser);
}

void ParsonalTest::gateSignInShowsAtTheNextAppearance_data()
{
    QTest::addColumn<bool>("autoLogin");
    QTest::newRow("automatic sign-in on") << true;
    QTest::newRow("automatic sign-in off") << false;
}

void ParsonalTest::gateSignInShowsAtTheNextAppearance()
{
    QFETCH(bool, autoLogin);
    open();
    // As a guest, entry tag 30 goes through the gate, whose login screen has no delegate.
    QCOMPARE(tapEntry(30, 0, 0), u"login"_s);
    auto *login = qobject_cast<LoginViewController *>(tab->presentedViewController());
    // The remember switch is turned on only in the automatic case, and the setting checked below
    // follows it.
    if (autoLogin) {
        TAKE_VIEW(Button, remember, login->view(), LoginViewController::kRememberTag);
        TAP(remember);
    }
    login->formField(0)->setText(kUser);
    login->formField(1)->setText(kPassword);
    TAKE_VIEW(Button, button, login->view(), LoginViewController::kLoginTag);
    TAP(button);
    QTRY_VERIFY(AppManager::instance().isUserLogin);
    QCOMPARE(UserDefaults::standard().boolForKey(u"AutoLoginID"_s), autoLogin);
    // The gate's login screen tells nobody: until the tab appears again the guest stays.
    ViewTest::advance(*clock, LoginViewController::kCloseSeconds - 0.1);
    QVERIFY(guestShown());
    // The login screen closes and the tab appears: the user shows, whatever the switch says.
    ViewTest::advance(*clock, 1);
    QVERIFY(!tab->presentedViewController());
    QCOMPARE(shownName(), u"小明"_s);
    // The gate pushed nothing.
    QCOMPARE(nav->count(), 1);
}

void ParsonalTest::signOutBringsTheGuestBack()
{
    AppManager &app = AppManager::instance();
    // Signed in with a real token, because the sign-out request goes to the service.
    app.accessToken = service.signIn(kUser);
    app.userLoginModel = record({{"userId", kUser}, {"username", "小明"}});
    app.isUserLogin = true;
    open();
    QCOMPARE(shownName(), u"小明"_s);
    TAP(tab->headBtn());
    ViewTest::advance(*clock, 0.5);
    auto *profile = qobject_cast<IntroViewController *>(nav->topViewController());
    QVERIFY(profile);
    TAKE_VIEW(Button, logout, profile->view(), IntroViewController::kLogoutTag);
    TAP(logout);
    // The token is cleared when the sign-out reply arrives, so this polls.
    QTRY_VERIFY(app.accessToken.isEmpty());
    // Runs past the profile's result display; by then it has popped back to the tab.
    ViewTest::advance(*clock, IntroViewController::kResultSeconds + 1);
    QCOMPARE(nav->topViewController(), tab.data());
    QVERIFY(!app.isUserLogin);
    QVERIFY(guestShown());
    QCOMPARE(tab->headBtn()->currentBackgroundImage().toImage(), Images::named(u"Parsonal_userDefault"_s).toImage());
    // The record stays for the profile of a later sign-in.
    QCOMPARE(RecordJson::keyText(tab->userModel().userId), kUser);
    // Appearing again with nobody signed in keeps the guest.
    nav->pushViewController(std::make_unique<CustomViewController>(), false);
    nav->popViewController(false);
    ViewTest::advance(*clock, 0.5);
    QVERIFY(guestShown());
}

void ParsonalTest::registerButtonPushesTheForm()
{
    open();
    // Tag 12 is the register button.
    QCOMPARE(tapEntry(12, 0, 0), u"RegisterViewController"_s);
    QVERIFY(nav->topViewController()->hidesBottomBarWhenPushed);
    // The avatar of a guest does nothing.
    QVERIFY(!tab->headBtn()->isEnabled());
}

void ParsonalTest::pullOnlyStretches()
{
    open();
    LeafScrollView *scroll = tab->scrollView();
    // The background frame at rest, for comparison after the drag.
    const QRectF rest = scroll->bgImageFrame();
    // A 150-point pull over half a second.
    DRAG(scroll, QPointF(0, 150), *clock, 0.5);
    ViewTest::advance(*clock, 2);
    // Nothing is loading and everything is back where it was; nothing was sent.
    QVERIFY(!scroll->isLoading());
    QCOMPARE(scroll->contentOffset(), QPointF(0, -20)); // at rest under the status bar's inset
    QCOMPARE(scroll->bgImageFrame(), rest);
    QVERIFY(QLineF(ui::frame(tab->headView()).center(), QPointF(160, 60 + 20)).length() <= 0.5);
    // An empty request log shows that the pull sent nothing to the service.
    QVERIFY(service.requestLog().isEmpty());
}

QTEST_MAIN(ParsonalTest)
#include "tst_parsonal.moc"
