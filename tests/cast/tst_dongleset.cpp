// TOLVA_TEST_NEEDS_KEYRING: remembered home-network passwords go to the secret store.
#include "AlertView.h"
#include "AppDelegate.h"
#include "AppSettings.h"
#include "Background.h"
#include "Controls.h"
#include "CustomNavigationController.h"
#include "CustomTabBarViewController.h"
#include "DongleControlPage.h"
#include "DongleSetViewController.h"
#include "FakeBonjour.h"
#include "FakeWifiInfo.h"
#include "Scheduler.h"
#include "SecretStore.h"
#include "Turn.h"
#include "UserDefaults.h"
#include "ViewTestHelpers.h"

#include <QTest>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The phone's network when it sits on the dongle's own hotspot; reachTheList expects it listed
// first among the dongles, ahead of the scanned Beamo-77C1.
const QString kHotspot = u"Beamo-3F2A"_s;
// The home network the page lets the dongle join with "tolva123" (set in initTestCase); it is the
// first row of the networks section, cell {1, 0}, once the list shows.
const QString kHome = u"家里的网"_s;
// Compared verbatim, newline included, so any change to the app's refused-join wording fails every
// row that expects it.
const QString kJoinFailed = u"飞屏连接网络失败！\n请重新尝试。"_s;

// Keeps the order visibleAlerts gives; tests compare whole lists, so one alert too many fails as
// surely as a wrong text.
QStringList alertMessages()
{
    QStringList messages;
    for (AlertView *alert : AlertView::visibleAlerts())
        messages.append(alert->message());
    return messages;
}

// Null when no alert shows; callers dereference the result directly, so they depend on an alert
// having just been raised.
AlertView *topAlert()
{
    const auto alerts = AlertView::visibleAlerts();
    return alerts.empty() ? nullptr : alerts.back();
}

// Looks the password up under passwordKey(ssid), not the bare name; a missing entry and a failed
// lookup both give nullopt.
std::optional<QString> secretFor(const QString &ssid)
{
    const SecretStore::Result found = SecretStore().get(DongleSetViewController::passwordKey(ssid));
    return found.ok() ? std::optional<QString>(found.value) : std::nullopt;
}

} // namespace

// A helper's failed check ends the test function too.
#define STEP(call)                                                                                                     \
    do {                                                                                                               \
        call;                                                                                                          \
        if (QTest::currentTestFailed())                                                                                \
            return;                                                                                                    \
    } while (false)

// The set-up's flow against the simulated control page, scripted Wi-Fi and Bonjour, on
// virtual time: what the user sees, what the dongle is sent and what is remembered.
class DongleSetTest : public QObject
{
    Q_OBJECT
private slots:
    // The _data slots feed rows to the test slot of the same name; init and cleanup wrap every
    // row.
    void initTestCase();
    void init();
    void cleanup();

    void hotspotAlreadyJoinedStoresNothing();
    void searchWithoutADongle();
    void searchFindsTheDongle();
    void hotspotCheckPolls_data();
    void hotspotCheckPolls();
    void scanNamesAreCleaned();
    void joinRoads_data();
    void joinRoads();
    void joinCheckWaitsForTheMark();
    void passwordIsFiledOnlyUnderItsNetwork();
    void passwordsStayOutOfTheSettings();
    void refreshOnTheHotspot();
    void refreshOffTheHotspot();
    void experienceButtonsSwitchTabs_data();
    void experienceButtonsSwitchTabs();
    void leavingDuringAJoin_data();
    void leavingDuringAJoin();

private:
    // The screen pushed on a navigation controller (the Personal tab's, when tabs are given).
    void open(int tabs = 0);
    // Lets the workers and what they hand over finish.
    void settle();
    // The 5-second AirPlay check, with these services announced to its browse.
    void finishAirPlayCheck(const QStringList &services);
    // On the hotspot, up to the network list.
    void reachTheList();
    // Counts recorded requests whose method matches; the count covers only what was sent since the
    // page's requests were last cleared.
    int requestsOf(const QString &method) const;
    // True while the screen's view still shows its busy indicator; checked only after settle so
    // fading indicators are gone.
    bool busy() const { return ViewTest::isBusy(screen->view()); }

    // The simulated control page, started once for the whole run; init resets its scan list,
    // status sequence, faults and request log before each test.
    DongleControlPage page;
    // Virtual time made fresh in init; the flow's timed steps (AirPlay check, join check) run only
    // when a test advances it.
    std::unique_ptr<TestClock> clock;
    // Optional so init can build a fresh fake and cleanup can destroy it only after every flow has
    // ended.
    std::optional<FakeWifiInfo> wifi;
    std::optional<FakeBonjour> bonjour;
    // Owns the whole screen hierarchy; resetting it destroys the screen while its flow may still
    // be running.
    std::unique_ptr<ViewTest::TestWindow> window;
    // A QPointer so it turns null once the controller is destroyed, which the pop tests wait for.
    QPointer<DongleSetViewController> screen;
    QPointer<NavigationController> navigation;
};

// The page must start, or every test would fail against it; the rows below expect passwords such
// as "wrong" and "stale" to be refused.
void DongleSetTest::initTestCase()
{
    QVERIFY(page.start());
    page.setJoinable(kHome, u"tolva123"_s);
}

// Points the app's donglePage setting at the page and clears the first-connect flag, the chosen
// network and the three passwords tests may leave behind.
void DongleSetTest::init()
{
    UserDefaults::standard().setObject(u"donglePage"_s, page.url().toString());
    UserDefaults::standard().removeObjectForKey(DongleSetViewController::kFirstConnectDongle);
    UserDefaults::standard().removeObjectForKey(DongleSetViewController::kDongleSelectedWiFi);
    for (const QString &ssid : {kHome, u"Office"_s, u"HomeNet"_s})
        SecretStore().remove(DongleSetViewController::passwordKey(ssid));
    // One other dongle and two networks; reachTheList relies on this split to get two dongle rows
    // and two network rows.
    page.setScanList({u"Beamo-77C1"_s, kHome, u"Office"_s});
    // With no status queued, a hotspot check finds the dongle unjoined and ends on the list.
    page.setStatusSequence({});
    page.clearFaults();
    page.clearRequests();
    // A new clock and fakes per test, so no timer or announcement carries over from the last one.
    clock = std::make_unique<TestClock>();
    wifi.emplace();
    bonjour.emplace();
}

// Alerts are dismissed before the window goes, so none holds a button aimed at the screen being
// destroyed.
void DongleSetTest::cleanup()
{
    for (AlertView *alert : AlertView::visibleAlerts())
        alert->dismiss();
    window.reset();
    // Whatever the flow still had pending runs to its end without a screen.
    for (int i = 0; i < 4; ++i) {
        // Four rounds of six virtual seconds (24 in all), each waiting for the workers that round
        // started, carry any pending AirPlay or join check to its end.
        clock->advance(6);
        QTRY_COMPARE(Background::pendingCount(), 0);
    }
    // The leftover steps may have raised alerts of their own, such as a refused join.
    for (AlertView *alert : AlertView::visibleAlerts())
        alert->dismiss();
    // Fakes and clock are released only after no flow remains that could still call them.
    QTRY_COMPARE(DongleSetViewController::liveFlows(), 0);
    bonjour.reset();
    wifi.reset();
    clock.reset();
    // Checked last, after the leftover flows have made their final requests to the page.
    QCOMPARE(page.contractViolations(), QStringList());
}

// With tabs n, n-1 filler tabs come first and the tested navigation is last and selected; for
// example 4 gives the Personal tab at index 3.
void DongleSetTest::open(int tabs)
{
    window = std::make_unique<ViewTest::TestWindow>();
    auto owned = std::make_unique<DongleSetViewController>();
    // Taken before ownership moves into the navigation controller; the QPointer follows the object
    // afterwards.
    screen = owned.get();
    owned->hidesBottomBarWhenPushed = true;
    auto root = std::make_unique<CustomNavigationController>(std::make_unique<CustomViewController>());
    navigation = root.get();
    if (tabs == 0) {
        (*window)->setRootViewController(std::move(root));
    } else {
        auto tabBar = std::make_unique<CustomTabBarViewController>();
        std::vector<std::unique_ptr<ViewController>> roots;
        // The loop stops one short of tabs, leaving the last slot for root.
        for (int i = 0; i + 1 < tabs; ++i)
            roots.push_back(std::make_unique<CustomNavigationController>(std::make_unique<CustomViewController>()));
        roots.push_back(std::move(root));
        tabBar->setViewControllers(std::move(roots));
        tabBar->setSelectedIndex(tabs - 1);
        // Only a delegate that is a TabBarShell learns of the tab bar, which the experience
        // buttons switch through.
        if (auto *shell = dynamic_cast<TabBarShell *>(Application::shared().delegate()))
            shell->tabBarController = tabBar.get();
        (*window)->setRootViewController(std::move(tabBar));
    }
    (*window)->activateWindow();
    // Pushed without animation; the 0.1 virtual seconds let the screen appear and start its flow.
    navigation->pushViewController(std::move(owned), false);
    ViewTest::advance(*clock, 0.1);
}

void DongleSetTest::settle()
{
    // Real time, up to 20 seconds, for the workers talking to the page; virtual time does not move
    // while waiting.
    QTRY_COMPARE_WITH_TIMEOUT(Background::pendingCount(), 0, 20000);
    ViewTest::advance(*clock, 0.5); // the indicators' fades
}

void DongleSetTest::finishAirPlayCheck(const QStringList &services)
{
    // The browse must be running before anything is announced, or the announcement would reach
    // nobody.
    QTRY_VERIFY(screen->airplayManager() && bonjour->runningBrowses() > 0);
    if (!services.isEmpty()) {
        bonjour->announce(services);
        // Waiting until the manager holds every service keeps the clock from ending the check
        // before the last announcement arrives.
        QTRY_COMPARE(screen->airplayManager()->foundServices().size(), services.size());
    }
    // Exactly the check's length: the flow decides on what was found by then.
    ViewTest::advance(*clock, DongleSetViewController::kAirPlayCheckSeconds);
}

// Phone on the hotspot with no status queued, so the flow scans, finds the dongle unjoined and
// shows the list.
void DongleSetTest::reachTheList()
{
    wifi->setSsid(kHotspot);
    open();
    STEP(settle());
    // The dongle has not joined: the hotspot check ends on the visible list.
    QVERIFY(screen->tableView() && screen->tableView()->isVisible());
    QCOMPARE(screen->BeamoArr, QStringList({kHotspot, u"Beamo-77C1"_s}));
    QCOMPARE(screen->wifiArr, QStringList({kHome, u"Office"_s}));
    QVERIFY(!busy());
    // Later counts and requestLines comparisons then see only what the test itself triggers.
    page.clearRequests();
}

int DongleSetTest::requestsOf(const QString &method) const
{
    int count = 0;
    // Each match adds one, since the comparison's bool converts to 0 or 1.
    for (const DongleControlPage::Request &request : page.requests())
        count += request.method == method;
    return count;
}

void DongleSetTest::hotspotAlreadyJoinedStoresNothing()
{
    // A password already remembered for the joined network, to show the flow neither replaces nor
    // removes it.
    QVERIFY(SecretStore().set(DongleSetViewController::passwordKey(u"HomeNet"_s), u"kept"_s).ok());
    page.setStatusSequence({DongleControlPage::statusArguments(u"HomeNet"_s, u"COMPLETED"_s)});
    wifi->setSsid(u"beamo-3f2a"_s); // the lower-case name counts as a hotspot on appearance
    open();
    STEP(settle());
    // Exactly one scan and one status query, in that order: no connect-wifi is sent for a dongle
    // that has already joined.
    QCOMPARE(page.requestLines(), QStringList({u"scan-wifi"_s, u"get-wifi-status"_s}));
    QCOMPARE(screen->statePicture(), u"Dongle_thirdState.png"_s);
    QVERIFY(screen->successView());
    QCOMPARE(ui::frame(screen->successView()).top(), 40.0);
    QCOMPARE(screen->currentSsid, u"HomeNet"_s);
    // The stored password is still the one set before the screen opened.
    QCOMPARE(secretFor(u"HomeNet"_s), std::optional<QString>(u"kept"_s));
    QVERIFY(!busy());
}

void DongleSetTest::searchWithoutADongle()
{
    // Off the hotspot, the flow looks for the dongle through the AirPlay browse instead of the
    // page.
    wifi->setSsid(u"HomeNet"_s);
    open();
    TAKE_VIEW(Label, searching, screen->dongleView(), DongleSetViewController::SearchingLabel);
    QVERIFY(screen->circleLoading()->isAnimating());
    QCOMPARE(screen->statePicture(), u"Dongle_firstState.png"_s);
    // "beamo-lower" is not taken for a dongle, although a lower-case hotspot name counts as one.
    STEP(finishAirPlayCheck({u"客厅电视"_s, u"beamo-lower"_s})); // neither is a dongle
    // The first failed search on the device: the start button alone, and the toast.
    QVERIFY(!ui::viewWithTag(screen->dongleView(), DongleSetViewController::SearchingLabel));
    TAKE_VIEW(Button, start, screen->dongleView(), DongleSetViewController::StartButton);
    QCOMPARE(start->currentTitle(), u"开始连接"_s);
    QCOMPARE(ViewTest::toastTexts(screen->dongleView()), QStringList{u" HomeNet局域网内没有搜索到飞屏设备 "_s});
    // The first failed search sets this flag; the second half relies on it to go straight to the
    // guide.
    QVERIFY(UserDefaults::standard().boolForKey(DongleSetViewController::kFirstConnectDongle));
    ViewTest::advance(*clock, 2.5); // the toast holds the screen's touches while it shows
    TAP(start);
    TAKE_VIEW(Button, next, screen->dongleView(), DongleSetViewController::NextButton);
    TAP(next); // off a hotspot
    QCOMPARE(alertMessages(), QStringList{u"请先将手机连接至飞屏设备\n再点击 '下一步' "_s});
    // The alert's only answer leads to the guide, still without asking the page anything.
    topAlert()->pressButtonAtIndex(0);
    QVERIFY(screen->guideConnectView());
    QVERIFY(page.requests().isEmpty());

    // Every later failed search, on a new screen too: the guide at once.
    window.reset();
    open();
    // Nothing announced this time, so the search fails again.
    STEP(finishAirPlayCheck({}));
    QVERIFY(ui::viewWithTag(screen->dongleView(), DongleSetViewController::NextButton));
    QVERIFY(!ui::viewWithTag(screen->dongleView(), DongleSetViewController::StartButton));
    QCOMPARE(ViewTest::toastTexts(screen->dongleView()), QStringList{u" HomeNet局域网内没有搜索到飞屏设备 "_s});
}

// A Beamo-named service among the announcements counts as finding the dongle on the phone's
// network.
void DongleSetTest::searchFindsTheDongle()
{
    wifi->setSsid(u"HomeNet"_s);
    open();
    STEP(finishAirPlayCheck({u"客厅电视"_s, u"Beamo-Sample"_s}));
    QCOMPARE(screen->statePicture(), u"Dongle_fourthState.png"_s);
    QVERIFY(screen->ifConnectSuccess());
    QCOMPARE(screen->BeamoArr, QStringList{u"Beamo-Sample"_s});
    QCOMPARE(screen->wifiArr, QStringList{u"HomeNet"_s});
    QCOMPARE(screen->currentSsid, u"HomeNet"_s);
    // The list stays hidden until the expand button is tapped.
    QVERIFY(!screen->tableView());
    TAKE_VIEW(Button, expand, screen->dongleView(), DongleSetViewController::ExpandButton);
    TAP(expand);
    TableView *table = screen->tableView();
    QVERIFY(table && table->isVisible());
    // The joined network's row does nothing; the others ask before the set-up starts over.
    TAP(table->cellForRow({1, 0}));
    QVERIFY(AlertView::visibleAlerts().empty());
    // Cell {0, 0} is the dongle row Beamo-Sample.
    TAP(table->cellForRow({0, 0}));
    QCOMPARE(alertMessages(), QStringList{u"是否切换飞屏设备"_s});
    QCOMPARE(ui::tag(topAlert()), int(DongleSetViewController::SwitchDongleFoundAlert));
    topAlert()->pressButtonAtIndex(0); // 取消: nothing
    QVERIFY(screen->tableView());
    TAP(screen->tableView()->cellForRow({0, 0}));
    // Button 1 confirms: the set-up restarts at the guide with the Next button, still without a
    // page request.
    topAlert()->pressButtonAtIndex(1);
    QVERIFY(screen->guideConnectView());
    QVERIFY(ui::viewWithTag(screen->dongleView(), DongleSetViewController::NextButton));
    QVERIFY(page.requests().isEmpty());
}

// 11 is the first query plus ten repeats for a status that has not settled; DISCONNECTED or a null
// status ends the check after one query.
void DongleSetTest::hotspotCheckPolls_data()
{
    QTest::addColumn<QJsonObject>("status");
    QTest::addColumn<int>("queries");

    QTest::newRow("still joining: ten repeats") << DongleControlPage::statusArguments(kHome, u"ASSOCIATING"_s) << 11;
    QTest::newRow("status missing: asked again") << QJsonObject{{"ssid", kHome}} << 11;
    QTest::newRow("DISCONNECTED: at once") << DongleControlPage::statusArguments(QString(), u"DISCONNECTED"_s) << 1;
    QTest::newRow("null status: at once") << DongleControlPage::statusArguments(QString(), QJsonValue()) << 1;
}

// Whatever the status, no join happened, so the flow must land on the list with nothing joined.
void DongleSetTest::hotspotCheckPolls()
{
    QFETCH(QJsonObject, status);
    QFETCH(int, queries);
    page.setStatusSequence({status});
    wifi->setSsid(kHotspot);
    open();
    STEP(settle());
    QCOMPARE(requestsOf(u"get-wifi-status"_s), queries);
    QCOMPARE(requestsOf(u"scan-wifi"_s), 1);
    // No join was tested: the list, without an alert or an indicator left over.
    QCOMPARE(screen->statePicture(), u"Dongle_secondState.png"_s);
    QVERIFY(screen->tableView() && screen->tableView()->isVisible());
    QVERIFY(AlertView::visibleAlerts().empty());
    QVERIFY(!busy());
    // Null, not merely empty, since no network was found joined.
    QVERIFY(screen->currentSsid.isNull());
}

// The scan reply mixes stray newlines, tabs and spaces with malformed entries: an empty array, a
// bare number, a plain string and a name with no strength.
void DongleSetTest::scanNamesAreCleaned()
{
    page.setReplyBody(u"scan-wifi"_s, R"({"result":0,"arguments":[["Beamo-77C1\n",-40],["Home\nNet ",-50],)"
                                      R"(["\nBeamo-X",-60],[],[7],"odd",[" Cafe\t"]]})");
    wifi->setSsid(kHotspot);
    open();
    STEP(settle());
    // "Beamo-77C1\n" is still filed as a dongle once its newline goes.
    QCOMPARE(screen->BeamoArr, QStringList({kHotspot, u"Beamo-77C1"_s}));
    // "Home\nNet " becomes HomeNet and " Cafe\t" becomes Cafe; "\nBeamo-X", with its newline in
    // front, lands among the networks as Beamo-X; the three malformed entries are dropped.
    QCOMPARE(screen->wifiArr, QStringList({u"HomeNet"_s, u"Beamo-X"_s, u"Cafe"_s}));
}

// Each row fixes where the phone is when the join check runs and whether the dongle answers there,
// then what the user sees and what stays remembered.
void DongleSetTest::joinRoads_data()
{
    QTest::addColumn<QString>("remembered"); // null: none
    QTest::addColumn<QString>("typed");      // null: no password alert expected
    QTest::addColumn<QString>("phoneAfter"); // the phone's network when the check runs
    QTest::addColumn<bool>("dongleAtHome");
    QTest::addColumn<QString>("alert");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("secretAfter"); // null: none
    QTest::addColumn<bool>("guide");

    QTest::newRow("typed, still on the hotspot, joined") << QString() << u"tolva123"_s << kHotspot << false << QString()
                                                         << u"Dongle_thirdState.png"_s << u"tolva123"_s << false;
    // The remembered password is sent without asking; once refused it is removed (secretAfter
    // null) and the list shows again.
    QTest::newRow("remembered wrong password on the hotspot")
        << u"stale"_s << QString() << kHotspot << false << kJoinFailed << u"Dongle_secondState.png"_s << QString()
        << false;
    // On the home network the check falls back to the AirPlay search, which finds the dongle:
    // fourth state, password kept.
    QTest::newRow("remembered, on the home network with the dongle")
        << u"tolva123"_s << QString() << kHome << true << QString() << u"Dongle_fourthState.png"_s << u"tolva123"_s
        << false;
    // Home network but no dongle announced: refused alert, first state and the guide, nothing
    // stored.
    QTest::newRow("typed, on the home network without the dongle")
        << QString() << u"tolva123"_s << kHome << false << kJoinFailed << u"Dongle_firstState.png"_s << QString()
        << true;
    // A third network gets its own alert asking the user to go back to the dongle.
    QTest::newRow("typed, on a third network") << QString() << u"tolva123"_s << u"Cafe"_s << false
                                               << u"手机网络已变更，请将手机网络连接至飞屏，再点击'下一步'"_s
                                               << u"Dongle_firstState.png"_s << QString() << true;
}

void DongleSetTest::joinRoads()
{
    QFETCH(QString, remembered);
    QFETCH(QString, typed);
    QFETCH(QString, phoneAfter);
    QFETCH(bool, dongleAtHome);
    QFETCH(QString, alert);
    QFETCH(QString, picture);
    QFETCH(QString, secretAfter);
    QFETCH(bool, guide);
    // Stored before the list is reached, so the tap finds it and skips the password alert.
    if (!remembered.isNull())
        QVERIFY(SecretStore().set(DongleSetViewController::passwordKey(kHome), remembered).ok());
    STEP(reachTheList());
    TAP(screen->tableView()->cellForRow({1, 0}));
    if (!typed.isNull()) {
        QCOMPARE(alertMessages(), QStringList{u"请输入局域网家里的网的密码"_s});
        AlertView *password = topAlert();
        QCOMPARE(ui::tag(password), int(DongleSetViewController::PasswordAlert));
        password->textFieldAtIndex(0)->setText(typed);
        password->pressButtonAtIndex(1);
    }
    QCOMPARE(UserDefaults::standard().stringForKey(DongleSetViewController::kDongleSelectedWiFi), kHome);
    // The remembered password, when there is one, wins over anything typed.
    const QString sent = remembered.isNull() ? typed : remembered;
    // A single connect-wifi request carrying the network and the password; nothing else is sent
    // before the check.
    QTRY_COMPARE(page.requestLines(), QStringList{u"connect-wifi "_s + kHome + u' ' + sent});
    QCOMPARE(page.requests().first().body.contains("\"ssid0\":\"e5aeb6e9878ce79a84e7bd91\""), true);
    // The request has been answered, yet the screen stays busy until the join check runs.
    QTRY_COMPARE(Background::pendingCount(), 0);
    QVERIFY(busy());
    // Moved before the clock reaches the check, so the check sees the phone's new network.
    wifi->setSsid(phoneAfter);
    ViewTest::advance(*clock, DongleSetViewController::kJoinCheckSeconds);
    if (phoneAfter == kHome)
        STEP(finishAirPlayCheck(dongleAtHome ? QStringList{u"Beamo-Sample"_s} : QStringList{u"客厅电视"_s}));
    STEP(settle());
    QCOMPARE(alertMessages(), alert.isNull() ? QStringList() : QStringList{alert});
    QCOMPARE(screen->statePicture(), picture);
    QCOMPARE(secretFor(kHome), secretAfter.isNull() ? std::nullopt : std::optional<QString>(secretAfter));
    QCOMPARE(bool(screen->guideConnectView()), guide);
    QVERIFY(!busy());
    // The page's requests were cleared in reachTheList, so this single scan is the one that
    // follows the failed poll.
    if (phoneAfter == kHotspot && alert == kJoinFailed) // a failed join poll scans again
        QCOMPARE(requestsOf(u"scan-wifi"_s), 1);
    QCOMPARE(UserDefaults::standard().stringForKey(DongleSetViewController::kDongleSelectedWiFi), kHome);
}

// An empty password is stopped at the screen; a real one leads to status queries only once four
// virtual seconds have passed.
void DongleSetTest::joinCheckWaitsForTheMark()
{
    STEP(reachTheList());
    // An empty password: its alert, nothing sent, no indicator.
    TAP(screen->tableView()->cellForRow({1, 0}));
    topAlert()->pressButtonAtIndex(1);
    // Button 1 with an empty field raises this alert instead of sending anything.
    QCOMPARE(alertMessages(), QStringList{u"请输入WI-FI密码"_s});
    topAlert()->pressButtonAtIndex(0);
    QVERIFY(!busy());
    QVERIFY(page.requests().isEmpty());

    TAP(screen->tableView()->cellForRow({1, 0}));
    topAlert()->textFieldAtIndex(0)->setText(u"tolva123"_s);
    topAlert()->pressButtonAtIndex(1);
    QTRY_COMPARE(requestsOf(u"connect-wifi"_s), 1);
    QTRY_COMPARE(Background::pendingCount(), 0);
    // 3.9 virtual seconds after the connect answer, just short of the mark.
    ViewTest::advance(*clock, 3.9);
    QCOMPARE(requestsOf(u"get-wifi-status"_s), 0); // not before the 4-second mark
    ViewTest::advance(*clock, 0.2);
    QTRY_COMPARE(requestsOf(u"get-wifi-status"_s), 2); // "SCANNING", then "COMPLETED"
    STEP(settle());
    QCOMPARE(screen->statePicture(), u"Dongle_thirdState.png"_s);
}

// A typed password stays with the screen after a refused join, but is filed only under the network
// it was typed for.
void DongleSetTest::passwordIsFiledOnlyUnderItsNetwork()
{
    // A join of 家里的网 that fails keeps the typed password in the screen...
    STEP(reachTheList());
    TAP(screen->tableView()->cellForRow({1, 0}));
    topAlert()->textFieldAtIndex(0)->setText(u"wrong"_s);
    topAlert()->pressButtonAtIndex(1);
    QTRY_COMPARE(requestsOf(u"connect-wifi"_s), 1);
    QTRY_COMPARE(Background::pendingCount(), 0);
    ViewTest::advance(*clock, DongleSetViewController::kJoinCheckSeconds);
    STEP(settle());
    QCOMPARE(alertMessages(), QStringList{kJoinFailed});
    topAlert()->pressButtonAtIndex(0);
    // ...and a later check that finds the dongle on another network files nothing under it.
    page.setStatusSequence({DongleControlPage::statusArguments(u"Office"_s, u"COMPLETED"_s)});
    // Cell {0, 1} is the second dongle row, Beamo-77C1, not the hotspot.
    TAP(screen->tableView()->cellForRow({0, 1}));
    QCOMPARE(ui::tag(topAlert()), int(DongleSetViewController::SwitchDongleAlert));
    topAlert()->pressButtonAtIndex(1);
    // Confirming the switch leaves the Next button; its tap runs the hotspot check against the
    // queued Office status.
    TAKE_VIEW(Button, next, screen->dongleView(), DongleSetViewController::NextButton);
    TAP(next);
    STEP(settle());
    QCOMPARE(screen->statePicture(), u"Dongle_thirdState.png"_s);
    QCOMPARE(screen->currentSsid, u"Office"_s);
    // The status named Office, but no password was ever given for it, and the earlier home
    // password was refused.
    QCOMPARE(secretFor(u"Office"_s), std::nullopt);
    QCOMPARE(secretFor(kHome), std::nullopt);
}

// A network named like an app setting shows whether passwords go to the secret store or into the
// user defaults under the bare name.
void DongleSetTest::passwordsStayOutOfTheSettings()
{
    // A network named like one of the app's settings.
    const QString named = u"donglePage"_s;
    const QString pageUrl = page.url().toString();
    page.setScanList({named});
    page.setJoinable(named, u"pw-1"_s);
    wifi->setSsid(kHotspot);
    open();
    STEP(settle());
    TAP(screen->tableView()->cellForRow({1, 0}));
    topAlert()->textFieldAtIndex(0)->setText(u"pw-1"_s);
    topAlert()->pressButtonAtIndex(1);
    QTRY_COMPARE(requestsOf(u"connect-wifi"_s), 1);
    QTRY_COMPARE(Background::pendingCount(), 0);
    ViewTest::advance(*clock, DongleSetViewController::kJoinCheckSeconds);
    STEP(settle());
    QCOMPARE(screen->statePicture(), u"Dongle_thirdState.png"_s);
    QCOMPARE(secretFor(named), std::optional<QString>(u"pw-1"_s));
    // The setting still holds the page URL, so the password did not overwrite it.
    QCOMPARE(UserDefaults::standard().stringForKey(named), pageUrl);
    // init clears only three names, so this secret would otherwise outlive the test.
    SecretStore().remove(DongleSetViewController::passwordKey(named));
}

// Refreshing the dongles on the hotspot is one scan and one status query; a second tap during the
// spin adds nothing.
void DongleSetTest::refreshOnTheHotspot()
{
    STEP(reachTheList());
    TAKE_VIEW(Button, dongles, screen->tableView(), DongleSetViewController::RefreshDongles);
    TAKE_VIEW(Button, networks, screen->tableView(), DongleSetViewController::RefreshNetworks);
    page.setStatusSequence({DongleControlPage::statusArguments(kHome, u"COMPLETED"_s)});
    TAP(dongles);
    QCOMPARE(ui::spinKeys(dongles), QStringList{u"keyFrameAnimation"_s});
    // While one refresh spins, the other is disabled.
    QVERIFY(!networks->isEnabled());
    dongles->click(); // a second tap while it runs
    STEP(settle());
    // One scan and one status query: no poll, nothing remembered.
    QCOMPARE(page.requestLines(), QStringList({u"scan-wifi"_s, u"get-wifi-status"_s}));
    QCOMPARE(screen->statePicture(), u"Dongle_thirdState.png"_s);
    QCOMPARE(screen->currentSsid, kHome);
    QVERIFY(screen->successView());
    // In step with four rows of 44 (two dongles, two networks) plus 100; refreshOffTheHotspot gets
    // 3 * 44 + 100 with one network fewer.
    QCOMPARE(ui::frame(screen->successView()).top(), 4 * 44 + 100.0);
    QVERIFY(screen->canRefreshWifi());
    // Finding the dongle joined by a refresh stores no password, since none was typed.
    QCOMPARE(secretFor(kHome), std::nullopt);

    // With no status queued the next refresh finds it unjoined and takes the success view away.
    page.setStatusSequence({});
    TAKE_VIEW(Button, again, screen->tableView(), DongleSetViewController::RefreshNetworks);
    TAP(again);
    STEP(settle());
    QCOMPARE(screen->statePicture(), u"Dongle_secondState.png"_s);
    QVERIFY(!screen->successView());
    QVERIFY(screen->currentSsid.isNull());
}

void DongleSetTest::refreshOffTheHotspot()
{
    wifi->setSsid(u"HomeNet"_s);
    open();
    STEP(finishAirPlayCheck({u"Beamo-Sample"_s}));
    TAKE_VIEW(Button, expand, screen->dongleView(), DongleSetViewController::ExpandButton);
    TAP(expand);
    TAKE_VIEW(Button, refresh, screen->tableView(), DongleSetViewController::RefreshNetworks);
    TAP(refresh);
    // Disabled while the check runs and enabled again once it has ended.
    QVERIFY(!screen->canRefreshWifi());
    STEP(finishAirPlayCheck({u"Beamo-Sample"_s, u"Beamo-9C01"_s}));
    QCOMPARE(screen->BeamoArr, QStringList({u"Beamo-Sample"_s, u"Beamo-9C01"_s}));
    TAKE_VIEW(Button, after, screen->tableView(), DongleSetViewController::RefreshNetworks);
    QCOMPARE(ui::spinKeys(after), QStringList());
    QVERIFY(screen->canRefreshWifi());
    // Two dongle rows and the one network row: 3 * 44 + 100.
    QCOMPARE(ui::frame(screen->successView()).top(), 3 * 44 + 100.0);
    QCOMPARE(screen->statePicture(), u"Dongle_fourthState.png"_s);
    QVERIFY(page.requests().isEmpty());
}

// With four tabs, Personal is index 3; with three, it is the last, index 2.
void DongleSetTest::experienceButtonsSwitchTabs_data()
{
    QTest::addColumn<int>("tabs");
    QTest::addColumn<int>("tag");
    QTest::addColumn<int>("selected");

    QTest::newRow("first tab") << 4 << int(DongleSetViewController::ExperienceFirstTab) << 0;
    QTest::newRow("personal tab") << 4 << int(DongleSetViewController::ExperiencePersonalTab) << 3;
    QTest::newRow("personal tab, Live off") << 3 << int(DongleSetViewController::ExperiencePersonalTab) << 2;
}

void DongleSetTest::experienceButtonsSwitchTabs()
{
    QFETCH(int, tabs);
    QFETCH(int, tag);
    QFETCH(int, selected);
    Application::shared().setDelegate(std::make_unique<AppDelegate>());
    page.setStatusSequence({DongleControlPage::statusArguments(kHome, u"COMPLETED"_s)});
    wifi->setSsid(kHotspot);
    open(tabs);
    STEP(settle());
    TAKE_VIEW(Button, button, screen->successView(), tag);
    TAP(button);
    auto *shell = dynamic_cast<TabBarShell *>(Application::shared().delegate());
    QCOMPARE(shell->tabBarController->selectedIndex(), selected);
    // After a virtual second the screen is popped back to the root and destroyed.
    ViewTest::advance(*clock, 1);
    QCOMPARE(navigation->viewControllers().size(), size_t(1));
    QTRY_VERIFY(!screen);
    // Removed so later tests do not run against this delegate.
    Application::shared().setDelegate(nullptr);
}

// Whatever the join's outcome, it finishes after the screen has gone: the password is stored only
// on success, and a refusal still shows its alert.
void DongleSetTest::leavingDuringAJoin_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("alert");
    QTest::addColumn<QString>("secretAfter");

    QTest::newRow("joined") << u"tolva123"_s << QString() << u"tolva123"_s;
    QTest::newRow("refused") << u"wrong"_s << kJoinFailed << QString();
}

void DongleSetTest::leavingDuringAJoin()
{
    QFETCH(QString, password);
    QFETCH(QString, alert);
    QFETCH(QString, secretAfter);
    STEP(reachTheList());
    TAP(screen->tableView()->cellForRow({1, 0}));
    topAlert()->textFieldAtIndex(0)->setText(password);
    topAlert()->pressButtonAtIndex(1);
    QTRY_COMPARE(requestsOf(u"connect-wifi"_s), 1);
    navigation->popViewController(false); // the user leaves while the join runs
    ViewTest::advance(*clock, 0.5);
    // The controller is gone, but its flow still has the join answer and the check to run.
    QTRY_VERIFY(!screen);
    // The join's request answered and its check set on the clock before the clock moves: a
    // late answer would set the check after the step and leave it waiting.
    QTRY_COMPARE_WITH_TIMEOUT(Background::pendingCount(), 0, 20000);
    // The join check runs now with no screen left.
    ViewTest::advance(*clock, DongleSetViewController::kJoinCheckSeconds);
    QTRY_COMPARE_WITH_TIMEOUT(Background::pendingCount(), 0, 20000);
    ViewTest::advance(*clock, 0.5);
    // The flow lives until its last step has run: only then is what it shows final.
    QTRY_COMPARE(DongleSetViewController::liveFlows(), 0);
    // The refusal alert still appears after the screen is gone; a successful join shows none.
    QCOMPARE(alertMessages(), alert.isNull() ? QStringList() : QStringList{alert});
    QCOMPARE(secretFor(kHome), secretAfter.isNull() ? std::nullopt : std::optional<QString>(secretAfter));
}

QTEST_MAIN(DongleSetTest)
#include "tst_dongleset.moc"
