// The Live tab against the sample service: its modes, the channel pages by group and
// province, the openings of the video screen and the paged picks grid.
#include "AppManager.h"
#include "AppSettings.h"
#include "AppTheme.h"
#include "CollectionView.h"
#include "ControlViewController.h"
#include "CustomNavigationController.h"
#include "HistoryViewController.h"
#include "LiveChannelView.h"
#include "LiveHotView.h"
#include "LiveViewController.h"
#include "LoginViewController.h"
#include "MovieCollectionViewCell.h"
#include "ProgressHUD.h"
#include "RemoteServerManager.h"
#include "SampleService.h"
#include "Scheduler.h"
#include "ScopedTheme.h"
#include "ScreenTest.h"
#include "ToolUtil.h"
#include "UserDefaults.h"
#include "VideoPlayViewController.h"
#include "ViewTestHelpers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Runs the Live tab against the sample service with a test clock. A LiveTab helper builds the tab
// as the root of a navigation stack in a window, and the tests read its pages, grids and pushed
// screens through tag lookups and the tab's dictionaries. The helpers above build reply bodies,
// wrapped under a "tolva" key, for channel groups and for pages of picks. Channel requests go to
// the epg.liveCate path and picks to epg.watch.focus. waitFor polls the service's log for one
// path, and per-path faults hold, fail or release replies, so spinners, retries and overtaken
// requests can be checked.
RemoteServerManager &manager()
{
    return RemoteServerManager::shareInstance();
}

// Compact JSON with the payload nested under "tolva", the envelope both reply builders below use.
QByteArray tolvaBody(const QJsonObject &payload)
{
    return QJsonDocument(QJsonObject{{"tolva", payload}}).toJson(QJsonDocument::Compact);
}

// Builds one channel object with the given number of guide entries, starting at 10:00 and titled
// 节目1 onward. For 3 programmes: 10:00 节目1, 11:00 节目2, 12:00 节目3. The city key is left out when
// city is empty, as the on-air tests pass it.
QJsonObject channel(const QString &id, const QString &name, const QString &city, int programmes)
{
    QJsonArray epgs;
    for (int i = 0; i < programmes; ++i)
        epgs.append(QJsonObject{{"startTime", u"%1:00"_s.arg(10 + i)}, {"title", u"节目%1"_s.arg(i + 1)}});
    QJsonObject o{{"channelId", id},
                  {"zh_name", name},
                  {"m3u8", QJsonArray{u"http://127.0.0.1:9/media/live/%1.m3u8"_s.arg(id)}},
                  {"epgs", epgs}};
    if (!city.isEmpty())
        o.insert("city", city);
    return o;
}

QByteArray channelReply(const QJsonArray &channels)
{
    // A single group of type "X" holding the given channels under "list".
    return tolvaBody(QJsonObject{{"list", QJsonArray{QJsonObject{{"type", "X"}, {"channels", channels}}}}});
}

// A picks page of 20 programmes "片1".."片20" and the given page total.
QByteArray picksReply(int totalPage, const QString &prefix = u"片"_s)
{
    QJsonArray list;
    for (int i = 1; i <= 20; ++i)
        list.append(QJsonObject{{"title", prefix + QString::number(i)},
                                {"videoId", u"v%1"_s.arg(i)},
                                {"classId", u"c%1"_s.arg(i)},
                                {"bpic", ""}});
    // totalPage sets how far pull-ups may page; the list is 20 long whatever the page.
    return tolvaBody(QJsonObject{{"totalPage", totalPage}, {"list", list}});
}

QStringList labelTexts(QWidget *cell)
{
    QStringList texts;
    for (int tag = 15; tag <= 17; ++tag) {
        auto *label = ui::viewWithTag<Label>(cell, tag);
        texts << (label ? label->text() : u"<none>"_s);
    }
    return texts;
}

// The Live tab as the root of its navigation stack, in a window.
struct LiveTab
{
    // The tab is built with the window, so its opening satellite request goes out as soon as a
    // LiveTab is made; tests that need a fault or a reply body set it first.
    LiveTab()
    {
        auto root = std::make_unique<LiveViewController>();
        // Guarded pointers are taken before ownership moves into the stack and then into the
        // window.
        tab = root.get();
        auto stack = std::make_unique<CustomNavigationController>(std::move(root));
        nav = stack.get();
        window->setRootViewController(std::move(stack));
        window->activateWindow();
    }

    Button *modeButton(int tag) const
    {
        // Mode buttons live inside the top bar found by kTopBarTag; tags 10, 11 and 12 are the
        // three modes in bar order.
        return ui::viewWithTag<Button>(ui::viewWithTag(tab->view(), LiveViewController::kTopBarTag), tag);
    }
    Button *stripTab(int index) const
    {
        // Strip buttons are tagged from 1, so index 0 is tag 1.
        return ui::viewWithTag<Button>(tab->channelScrollView->tabScrollView(), index + 1);
    }
    // Pages are keyed by kChannelKey plus the strip index.
    LiveChannelView *page(int index) const { return tab->channelDic.value(LiveViewController::kChannelKey + index); }
    LiveHotView *picks() const { return tab->hotDic.value(LiveViewController::kHotKey); }
    // The cover's tool button, not the bar's beneath it.
    Button *coverButton(int tag) const
    {
        CustomNaviBarView *bar = tab->m_viewNaviBar();
        // The cover's buttons share tags with the bar's own tool buttons, so any button under
        // toolView is skipped.
        for (Button *b : bar->findChildren<Button *>())
            if (ui::tag(b) == tag && !bar->toolView()->isAncestorOf(b))
                return b;
        return nullptr;
    }

    // Declared first, so it is destroyed after the two guarded pointers, which own nothing.
    ViewTest::TestWindow window;
    QPointer<NavigationController> nav;
    QPointer<LiveViewController> tab;
};

} // namespace

// Slots fall into three groups: the modes, the channel pages, and today's picks.
class LiveTabTest : public QObject, public ScreenTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startShowsTheChannelList();
    void eachPageLoadsOnce();
    void modeSwitchesBuildAnew();
    void historyButton_data();
    void historyButton();

    void channelRows_data();
    void channelRows();
    void provinceColumn_data();
    void provinceColumn();
    void failedChannelRequestEndsItsSpinnerAndAsksAgain();
    void channelTapOpensTheLiveScreenAndHandsOverToTheRemote();
    void channelTapsKeepTheRecentChannels();
    void onAirOpening_data();
    void onAirOpening();

    void picksFirstRequest();
    void picksPageThroughThePages();
    void picksPullDownShowsPageOneAlone();
    void picksFailedPullUpIsAskedAgain();
    void picksPullUpOvertakenByPullDownIsDropped();
    void picksFailedFirstLoadEndsTheSpinner();
    void picksPlayCountsAreDrawnAtEachFill();
    void fifthPosterOpensTheFifthProgramme();

private:
    QList<ServerRequest> waitFor(const QString &path, int count);
    LiveHotView *openPicks(LiveTab &live);

    ScopedTheme theme{AppTheme::theme()};
    // Paths of the two service entries, filled once in initTestCase.
    QString catePath, focusPath;
};

void LiveTabTest::initTestCase()
{
    QVERIFY(startService());
    catePath = service.serviceUrl(u"epg.liveCate"_s).path();
    focusPath = service.serviceUrl(u"epg.watch.focus"_s).path();
    collectToasts();
}

void LiveTabTest::init()
{
    resetState();
    // The recent-channel list is kept in user defaults, so it is removed before each test;
    // channelTapsKeepTheRecentChannels builds its own forty from empty.
    UserDefaults::standard().removeObjectForKey(u"TVHistory"_s);
}

void LiveTabTest::cleanup()
{
    tearDown();
}

QList<ServerRequest> LiveTabTest::waitFor(const QString &path, int count)
{
    // QTRY_COMPARE returns from the enclosing function on failure, so it sits in a lambda to let
    // waitFor still return a list; after a failed wait the test goes on with what was logged.
    [&] { QTRY_COMPARE(service.requestsTo(path).size(), count); }();
    return service.requestsTo(path);
}

LiveHotView *LiveTabTest::openPicks(LiveTab &live)
{
    // Mode button 12 is today's picks.
    live.modeButton(12)->click();
    waitFor(focusPath, 1);
    // Null when settling fails, so every caller QVERIFYs the grid.
    if (!settle())
        return nullptr;
    return live.picks();
}

// Modes --------------------------------------------------------------------------------------

void LiveTabTest::startShowsTheChannelList()
{
    // Held, so the page's spinner can be seen before the reply arrives.
    service.setFault(catePath, HttpFault::held());
    LiveTab live;
    const QList<ServerRequest> sent = waitFor(catePath, 1);
    QCOMPARE(sent.first().method, QByteArray("POST"));
    QStringList keys;
    for (const auto &pair : sent.first().queryPairs)
        keys << pair.first;
    QCOMPARE(keys, (QStringList{u"appKey"_s, u"appScrect"_s, u"typeIds"_s}));
    QCOMPARE(sent.first().param(u"typeIds"_s), u"SATELLITE"_s);
    // The first page shows a HUD while the request is held and drops it once the reply is in.
    QVERIFY(ProgressHUD::HUDForView(live.page(0)));
    service.releaseHeld();
    SETTLE();
    QVERIFY(!ProgressHUD::HUDForView(live.page(0)));

    // The cover: the title and the tool buttons over the bar's own.
    CustomNaviBarView *bar = live.tab->m_viewNaviBar();
    bool titled = false;
    for (Label *label : bar->findChildren<Label *>()) {
        const QRectF frame = ui::frame(label); // 7.5 rounds to whole points
        titled =
            titled || (label->text() == u"直播"_s && qAbs(frame.x() - 7.5) <= 0.5 && frame.size() == QSizeF(60, 44));
    }
    QVERIFY(titled);
    for (int tag = 777; tag <= 779; ++tag) {
        Button *cover = live.coverButton(tag);
        QVERIFY(cover);
        // Cover buttons 777, 778 and 779 are 46 apart, centred at x = 201, 247 and 293, all at y =
        // 22.
        QCOMPARE(ui::frame(cover).center(), QPointF(320 - 119 + 46 * (tag - 777), 22));
    }

    QWidget *topBar = ui::viewWithTag(live.tab->view(), 9);
    QVERIFY(topBar);
    // The mode bar sits below the 64-point navigation area, 35 high.
    QCOMPARE(ui::frame(topBar), QRectF(0, 64, 320, 35));
    const QStringList titles{u"频道列表"_s, u"当前热播"_s, u"今日推荐"_s};
    for (int i = 0; i < 3; ++i) {
        Button *button = live.modeButton(10 + i);
        QVERIFY(button);
        QCOMPARE(button->currentTitle(), titles.at(i));
        // Each third of 320 is 106.67; toRect rounds the expected frame to whole points, so button
        // 1 is expected at x 107, 107 wide.
        QCOMPARE(ui::frame(button), QRectF(QRectF(i * 320.0 / 3, 0, 320.0 / 3, 35).toRect()));
        // Only the selected mode, the channel list at start, is green.
        QCOMPARE(button->currentTitleColor(), i == 0 ? ui::rgb(79, 181, 19) : QColor(Qt::black));
    }
    // All three mode areas share one frame: 99 = 64 + 35 down, 420 high.
    for (View *area : {live.tab->channelView.data(), live.tab->hotView.data(), live.tab->recommendView.data()})
        QCOMPARE(ui::frame(area), QRectF(0, 99, 320, 420));
    QVERIFY(live.tab->isChannel && !live.tab->isHot && !live.tab->isRecommend);
    QCOMPARE(live.tab->channelScrollView->tabArrays(), (QStringList{u"卫视"_s, u"央视"_s, u"地方台"_s}));
    QCOMPARE(live.tab->channelScrollView->contentView()->contentOffset().x(), 0.0);
    // The default satellite reply holds six channels; the second page stays empty until its tab is
    // tapped.
    QCOMPARE(live.page(0)->liveChannelArr.size(), 6);
    QVERIFY(live.page(1)->liveChannelArr.isEmpty());
}

void LiveTabTest::eachPageLoadsOnce()
{
    LiveTab live;
    waitFor(catePath, 1);
    SETTLE();
    // Page 1, back to 0, then page 1 again: only the first visit to page 1 sends a request, so two
    // in all, the last for CCTV.
    for (int index : {1, 0, 1}) {
        TAP(live.stripTab(index));
        ViewTest::advance(*clock, 0.5);
        SETTLE();
    }
    const QList<ServerRequest> sent = service.requestsTo(catePath);
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.last().param(u"typeIds"_s), u"CCTV"_s);
    QCOMPARE(live.page(1)->liveChannelArr.size(), 6);
}

void LiveTabTest::modeSwitchesBuildAnew()
{
    LiveTab live;
    waitFor(catePath, 1);
    SETTLE();
    TAP(live.stripTab(2));
    waitFor(catePath, 2);
    SETTLE();
    // Guarded, so its deletion can be seen after switching back.
    QPointer<TabScrollView> firstStrip = live.tab->channelScrollView;

    TAP(live.modeButton(11));
    QVERIFY(live.tab->isRecommend);
    QVERIFY(!live.tab->channelScrollView);
    // The on-air view is built and stored under key 70.
    QVERIFY(live.tab->recommendDic.value(70));
    QCOMPARE(live.modeButton(11)->currentTitleColor(), ui::rgb(79, 181, 19));
    QCOMPARE(live.modeButton(10)->currentTitleColor(), QColor(Qt::black));
    // The on-air view is raised to be its parent's last child, drawn over the other mode areas.
    QCOMPARE(live.tab->recommendView->parentWidget()->children().last(), live.tab->recommendView.data());
    // The on-air list loads the satellite group it hands on with a tapped programme.
    waitFor(catePath, 3);
    SETTLE();

    // Back: a new strip on "卫视", which asks for the satellite list again; the others wait
    // for their tabs.
    TAP(live.modeButton(10));
    // Polled, as the old strip may go only on a later turn.
    QTRY_VERIFY(!firstStrip);
    QVERIFY(live.tab->channelScrollView);
    QCOMPARE(live.tab->channelScrollView->contentView()->contentOffset().x(), 0.0);
    const QList<ServerRequest> sent = waitFor(catePath, 4);
    QCOMPARE(sent.last().param(u"typeIds"_s), u"SATELLITE"_s);
    SETTLE();

    // "今日推荐" twice: built once, the second tap only recolours.
    TAP(live.modeButton(12));
    QPointer<LiveHotView> grid = live.picks();
    QVERIFY(grid);
    TAP(live.modeButton(12));
    QCOMPARE(live.picks(), grid.data());
    waitFor(focusPath, 1);
    DRAIN();
    QCOMPARE(service.requestsTo(focusPath).size(), 1);
    // Four channel requests: the opening satellite one, page 2's, the on-air list's and the new
    // strip's.
    QCOMPARE(service.requestsTo(catePath).size(), 4);
    QVERIFY(!live.tab->channelScrollView);
}

void LiveTabTest::historyButton_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::newRow("signed out: the login sheet") << false;
    QTest::newRow("signed in: the watch history") << true;
}

void LiveTabTest::historyButton()
{
    QFETCH(bool, signedIn);
    // Set before the tab is built.
    AppManager::instance().isUserLogin = signedIn;
    LiveTab live;
    waitFor(catePath, 1);
    SETTLE();
    // Cover button 777 is the history button.
    TAP(live.coverButton(777));
    ViewTest::advance(*clock, 0.5);
    if (!signedIn) {
        auto *login = qobject_cast<LoginViewController *>(live.tab->presentedViewController());
        QVERIFY(login);
        QCOMPARE(login->modalPresentationStyle, ViewController::ModalPresentationStyle::FormSheet);
        // Presented, not pushed: the stack still holds only the tab.
        QCOMPARE(live.nav->count(), 1);
        return;
    }
    auto *history = qobject_cast<HistoryViewController *>(live.nav->topViewController());
    QVERIFY(history);
    QVERIFY(history->hidesBottomBarWhenPushed);
    QCOMPARE(history->m_viewNaviBar()->m_labelTitle()->text(), u"观看历史"_s);
}

// Channel pages --------------------------------------------------------------------------------

void LiveTabTest::channelRows_data()
{
    QTest::addColumn<int>("programmes");
    QTest::addColumn<QStringList>("lines");
    // Each row is the name, then the first two guide entries as start time and title; entries past
    // two are not shown.
    QTest::newRow("none: both lines empty") << 0 << QStringList{u"台"_s, QString(), QString()};
    QTest::newRow("one: the third line empty") << 1 << QStringList{u"台"_s, u"10:00 节目1"_s, QString()};
    QTest::newRow("three: the first two") << 3 << QStringList{u"台"_s, u"10:00 节目1"_s, u"11:00 节目2"_s};
}

void LiveTabTest::channelRows()
{
    QFETCH(int, programmes);
    QFETCH(QStringList, lines);
    // Set before the tab is built, so every channel request, the local stations' too, answers with
    // this one channel.
    service.setReplyBody(catePath, channelReply({channel(u"301"_s, u"台"_s, u"北京"_s, programmes)}));
    LiveTab live;
    waitFor(catePath, 1);
    SETTLE();
    TableView *table = ui::viewWithTag<TableView>(live.page(0), LiveChannelView::kTableTag);
    QVERIFY(table);
    QCOMPARE(ui::frame(table), QRectF(0, 0, 320, 420));
    QCOMPARE(table->numberOfRows(0), 1);
    // A 60-point row holds the 50-point logo with 5 points above and below.
    QCOMPARE(table->rectForRow(IndexPath::forRow(0, 0)).height(), 60.0);
    auto *cell = qobject_cast<LiveChannelCell *>(table->cellForRow(IndexPath::forRow(0, 0)));
    QVERIFY(cell);
    QCOMPARE(ui::frame(ui::viewWithTag(cell, LiveChannelCell::kLogoTag)), QRectF(13, 5, 50, 50));
    QCOMPARE(labelTexts(cell), lines);

    // The local stations' row shows the same lines, without a logo.
    TAP(live.stripTab(2));
    waitFor(catePath, 2);
    SETTLE();
    ViewTest::advance(*clock, 0.5);
    TableView *places = ui::viewWithTag<TableView>(live.page(2), LiveChannelView::kTableTag);
    // The local stations' table sits right of the 70-wide city column: 70 + 250 = 320.
    QCOMPARE(ui::frame(places), QRectF(70, 0, 250, 420));
    auto *place = qobject_cast<LivePlaceChannelCell *>(places->cellForRow(IndexPath::forRow(0, 0)));
    QVERIFY(place);
    QVERIFY(!ui::viewWithTag(place, LiveChannelCell::kLogoTag));
    QCOMPARE(labelTexts(place), lines);
}

void LiveTabTest::provinceColumn_data()
{
    QTest::addColumn<QStringList>("cities"); // one channel each, in reply order
    QTest::addColumn<QStringList>("column");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("list order, unknown city left out")
        << QStringList{u"广东"_s, u"北京"_s, u"其他"_s, u"火星"_s, u"北京"_s}
        << QStringList{u"北京"_s, u"广东"_s, u"其他"_s} << QStringList{u"台2"_s, u"台5"_s};
    QTest::newRow("no known city: empty") << QStringList{u"火星"_s} << QStringList{} << QStringList{};
    QTest::newRow("no stations") << QStringList{} << QStringList{} << QStringList{};
}

void LiveTabTest::provinceColumn()
{
    QFETCH(QStringList, cities);
    QFETCH(QStringList, column);
    QFETCH(QStringList, shown);
    QJsonArray channels;
    for (int i = 0; i < cities.size(); ++i)
        channels.append(channel(QString::number(313 + i), u"台%1"_s.arg(i + 1), cities.at(i), 2));
    LiveTab live;
    waitFor(catePath, 1);
    SETTLE();
    // Set after the satellite load, so only the local-stations request gets this body.
    service.setReplyBody(catePath, channelReply(channels));
    TAP(live.stripTab(2));
    QCOMPARE(waitFor(catePath, 2).last().param(u"typeIds"_s), u"PLACE"_s);
    SETTLE();
    ViewTest::advance(*clock, 0.5);

    LiveChannelView *page = live.page(2);
    TableView *cityTable = ui::viewWithTag<TableView>(page, LiveChannelView::kCityTableTag);
    TableView *table = ui::viewWithTag<TableView>(page, LiveChannelView::kTableTag);
    QVERIFY(cityTable && table);
    QCOMPARE(ui::frame(cityTable), QRectF(0, 0, 70, 420));
    QStringList seenColumn;
    for (int row = 0; row < cityTable->numberOfRows(0); ++row) {
        TableViewCell *cell = cityTable->cellForRow(IndexPath::forRow(row, 0));
        QVERIFY(cell);
        QCOMPARE(cityTable->rectForRow(IndexPath::forRow(row, 0)).height(), 40.0);
        // Each city cell's label holds the city name.
        seenColumn << cell->contentView()->findChild<Label *>()->text();
    }
    QCOMPARE(seenColumn, column);
    QStringList seen;
    for (int row = 0; row < table->numberOfRows(0); ++row)
        seen << labelTexts(table->cellForRow(IndexPath::forRow(row, 0))).first();
    QCOMPARE(seen, shown);
    // A tap needs a second city to go to.
    if (column.size() < 2)
        return;

    // A tap on "广东" shows its station on the next turn.
    TAP(cityTable->cellForRow(IndexPath::forRow(1, 0)));
    // The selection moves at once; the station list changes only after the clock moves 0.1 s.
    QCOMPARE(cityTable->indexPathForSelectedRow(), std::optional(IndexPath::forRow(1, 0)));
    ViewTest::advance(*clock, 0.1);
    QCOMPARE(table->numberOfRows(0), 1);
    // 广东 has one station, 台1.
    QCOMPARE(labelTexts(table->cellForRow(IndexPath::forRow(0, 0))).first(), u"台1"_s);
}

void LiveTabTest::failedChannelRequestEndsItsSpinnerAndAsksAgain()
{
    // Every channel request answers 500 until the faults are cleared.
    service.setFault(catePath, HttpFault::withStatus(500));
    LiveTab live;
    waitFor(catePath, 1);
    SETTLE();
    // The HUD is gone although the request failed, and the page stays empty.
    QVERIFY(!ProgressHUD::HUDForView(live.page(0)));
    QVERIFY(live.page(0)->liveChannelArr.isEmpty());
    service.clearFaults();
    TAP(live.stripTab(1));
    waitFor(catePath, 2);
    SETTLE();
    TAP(live.stripTab(0));
    // Page 0 failed before, so going back to it asks again: the third request is for the satellite
    // group.
    QCOMPARE(waitFor(catePath, 3).last().param(u"typeIds"_s), u"SATELLITE"_s);
    SETTLE();
    QCOMPARE(live.page(0)->liveChannelArr.size(), 6);
}

void LiveTabTest::channelTapOpensTheLiveScreenAndHandsOverToTheRemote()
{
    LiveTab live;
    waitFor(catePath, 1);
    SETTLE();
    LiveChannelView *page = live.page(0);
    TableView *table = ui::viewWithTag<TableView>(page, LiveChannelView::kTableTag);
    // Copied before the tap, so the expected values do not depend on the page afterwards.
    const ChannelEpgModel picked = page->liveChannelArr.at(1);
    ViewTest::advance(*clock, 0.5); // the spinner fades
    TAP(table->cellForRow(IndexPath::forRow(1, 0)));
    ViewTest::advance(*clock, 1);

    auto *video = qobject_cast<VideoPlayViewController *>(live.nav->topViewController());
    QVERIFY(video);
    QCOMPARE(video->movieType(), u"LIVE_TYPE"_s);
    const QString id = RecordJson::keyText(picked.channelId);
    // Two stream URLs: the service's media path for the channel's id, then the same with line=2.
    QCOMPARE(video->liveUrlArr(),
             (QStringList{service.baseUrl().toString() + u"/media/live/%1.m3u8"_s.arg(id),
                          service.baseUrl().toString() + u"/media/live/%1.m3u8?line=2"_s.arg(id)}));
    QCOMPARE(video->playLiveTvName(), picked.zh_name);
    QCOMPARE(video->playChannleIds(), picked.channelId);
    // The current entry is the tapped row, 1, with the whole group of six handed on.
    QCOMPARE(video->currentEpgIndex(), 1);
    QCOMPARE(video->liveEpgArr().size(), 6);
    QCOMPARE(video->liveEpgArr().at(1).toObject().value("channelId"), picked.channelId);
    QVERIFY(video->hidesBottomBarWhenPushed);
    QCOMPARE(video->videoPlayDelegate(), static_cast<VideoPlayDelegate *>(live.tab.data()));
    // The tapped name is now the only entry in the recent list.
    QCOMPARE(ToolUtil::readTVHistoryPlist(), QStringList{RecordJson::keyText(picked.zh_name)});

    // Handed over to the dongle, the video screen closes itself and tells the tab.
    live.nav->popViewController(false);
    ViewTest::advance(*clock, 0.1);
    const QVariantMap dict{{u"channelId"_s, id}, {u"videoName"_s, u"台"_s}};
    // Cleared, as the popped screen is no longer used.
    video = nullptr;
    live.tab->showBeamoControlViewWithData(dict);
    ViewTest::advance(*clock, 1);
    auto *control = qobject_cast<ControlViewController *>(live.nav->topViewController());
    QVERIFY(control);
    QCOMPARE(control->videoDict(), dict);
    QVERIFY(control->hidesBottomBarWhenPushed);
}

void LiveTabTest::channelTapsKeepTheRecentChannels()
{
    LiveTab live;
    waitFor(catePath, 1);
    SETTLE();
    LiveChannelView *page = live.page(0);
    const QString name = RecordJson::keyText(page->liveChannelArr.at(0).zh_name);
    // Forty names, the first being the channel at row 0, so the first tap is a repeat.
    QStringList forty{name};
    for (int i = 1; i < 40; ++i)
        forty << u"旧台%1"_s.arg(i);
    for (const QString &old : forty)
        ToolUtil::writeTVHistoryPlist(old);
    TableView *table = ui::viewWithTag<TableView>(page, LiveChannelView::kTableTag);
    page->liveChannelBlock = nullptr; // only the store, no screen
    ViewTest::advance(*clock, 0.5);   // the spinner fades

    // A repeat moves to the end.
    TAP(table->cellForRow(IndexPath::forRow(0, 0)));
    QStringList stored = ToolUtil::readTVHistoryPlist();
    // Still forty: the repeated name leaves the front and is added at the end, so 旧台1 now leads.
    QCOMPARE(stored.size(), 40);
    QCOMPARE(stored.last(), name);
    QCOMPARE(stored.count(name), 1);
    QCOMPARE(stored.first(), u"旧台1"_s);

    // The 41st name drops the oldest.
    const QString second = RecordJson::keyText(page->liveChannelArr.at(1).zh_name);
    TAP(table->cellForRow(IndexPath::forRow(1, 0)));
    stored = ToolUtil::readTVHistoryPlist();
    QCOMPARE(stored.size(), 40);
    // Adding row 1's name pushes out 旧台1; the last two are the tapped names in tap order.
    QCOMPARE(stored.first(), u"旧台2"_s);
    QCOMPARE(stored.mid(38), (QStringList{name, second}));
}

void LiveTabTest::onAirOpening_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<uint>("kind");
    QTest::addColumn<bool>("opens");
    // Only kind 0 with at least one guide entry opens a screen.
    QTest::newRow("with a guide entry") << 2 << 0u << true;
    QTest::newRow("without guide entries") << 0 << 0u << false;
    QTest::newRow("another kind") << 1 << 1u << false;
}

void LiveTabTest::onAirOpening()
{
    QFETCH(int, entries);
    QFETCH(uint, kind);
    QFETCH(bool, opens);
    LiveTab live;
    waitFor(catePath, 1);
    SETTLE();
    QJsonArray epgs;
    for (int i = 0; i < entries; ++i)
        epgs.append(QJsonObject{{"englishName", u"30%1"_s.arg(i + 4)}, {"title", u"节目"_s}});
    const RecommemndListModel programme(QJsonObject{{"title", u"节目"_s}, {"epgs", epgs}});
    const QJsonArray list{channel(u"304"_s, u"西川卫视"_s, {}, 1), channel(u"305"_s, u"南湖卫视"_s, {}, 1)};
    // Called directly with the programme, the two channels and the kind.
    live.tab->liveRecommendToPlay(programme, list, kind);
    ViewTest::advance(*clock, 1);
    auto *video = qobject_cast<VideoPlayViewController *>(live.nav->topViewController());
    QCOMPARE(bool(video), opens);
    if (!opens)
        return;
    QCOMPARE(video->movieType(), u"LIVE_TYPE"_s);
    // Channel 304 is both the first guide entry's englishName and the first channel in the list.
    QCOMPARE(video->playChannleIds(), QJsonValue(u"304"_s));
    QCOMPARE(video->currentEpgIndex(), 0);
    QCOMPARE(video->liveEpgArr(), list);
    // No stream URLs are handed on with this opening.
    QVERIFY(video->liveUrlArr().isEmpty());
    QCOMPARE(video->videoPlayDelegate(), static_cast<VideoPlayDelegate *>(live.tab.data()));
}

// Today's picks ------------------------------------------------------------------------------------

void LiveTabTest::picksFirstRequest()
{
    LiveTab live;
    waitFor(catePath, 1);
    SETTLE();
    // Held only after the channel load, so the picks' spinner can be seen.
    service.setFault(focusPath, HttpFault::held());
    TAP(live.modeButton(12));
    const ServerRequest first = waitFor(focusPath, 1).first();
    QStringList keys;
    for (const auto &pair : first.queryPairs)
        keys << pair.first;
    QCOMPARE(keys, (QStringList{u"appKey"_s, u"appScrect"_s, u"pageNo"_s, u"pageSize"_s, u"columnType"_s}));
    QCOMPARE(first.method, QByteArray("POST"));
    QCOMPARE(first.param(u"pageNo"_s), u"1"_s);
    QCOMPARE(first.param(u"pageSize"_s), u"20"_s);
    QCOMPARE(first.param(u"columnType"_s), u"all"_s);
    LiveHotView *grid = live.picks();
    // The grid fills its mode area: 320 by 420 from the area's origin.
    QCOMPARE(ui::frame(grid), QRectF(0, 0, 320, 420));
    QVERIFY(ProgressHUD::HUDForView(grid));
    QVERIFY(live.tab->isHot);
    service.releaseHeld();
    SETTLE();
    QVERIFY(!ProgressHUD::HUDForView(grid));
    QVERIFY(!grid->hotArray.isEmpty());
    // The grid shows one item for each entry in hotArray.
    QCOMPARE(grid->collectionView()->numberOfItems(0), grid->hotArray.size());
}

void LiveTabTest::picksPageThroughThePages()
{
    service.setReplyBody(focusPath, picksReply(3));
    LiveTab live;
    LiveHotView *grid = openPicks(live);
    QVERIFY(grid);
    // lTotalPage comes from the reply's totalPage.
    QCOMPARE(grid->lTotalPage(), 3u);
    for (int page = 2; page <= 3; ++page) {
        grid->footerControl()->beginRefreshing();
        // Each pull-up asks for the next page number.
        QCOMPARE(waitFor(focusPath, page).last().param(u"pageNo"_s), QString::number(page));
        SETTLE();
        // A page is applied half a second after its reply: at 0.45 s the footer still spins, by
        // 0.55 s it has ended and the list has grown by 20.
        ViewTest::advance(*clock, 0.45);
        QVERIFY(grid->footerControl()->isRefreshing());
        ViewTest::advance(*clock, 0.1);
        QVERIFY(!grid->footerControl()->isRefreshing());
        QCOMPARE(grid->hotArray.size(), 20 * page);
    }
    // Past the last page nothing is sent; the footer ends 0.3 s later.
    grid->footerControl()->beginRefreshing();
    ViewTest::advance(*clock, 0.25);
    QVERIFY(grid->footerControl()->isRefreshing());
    ViewTest::advance(*clock, 0.1);
    QVERIFY(!grid->footerControl()->isRefreshing());
    // Still three: pages 1 to 3.
    QCOMPARE(service.requestsTo(focusPath).size(), 3);
}

void LiveTabTest::picksPullDownShowsPageOneAlone()
{
    service.setReplyBody(focusPath, picksReply(3));
    LiveTab live;
    LiveHotView *grid = openPicks(live);
    QVERIFY(grid);
    grid->footerControl()->beginRefreshing();
    waitFor(focusPath, 2);
    SETTLE();
    // Page 2 applied after its half-second wait: 40 items.
    ViewTest::advance(*clock, 0.55);
    QCOMPARE(grid->hotArray.size(), 40);

    // New titles, so the pull-down's page one can be told apart from the old one.
    service.setReplyBody(focusPath, picksReply(3, u"新"_s));
    grid->headerControl()->beginRefreshing();
    QCOMPARE(waitFor(focusPath, 3).last().param(u"pageNo"_s), u"1"_s);
    SETTLE();
    ViewTest::advance(*clock, 0.45);
    // At 0.45 s the old 40 stay; at 0.55 s the 20 new replace them.
    QCOMPARE(grid->hotArray.size(), 40);
    ViewTest::advance(*clock, 0.1);
    QCOMPARE(grid->hotArray.size(), 20);
    QCOMPARE(RecordJson::keyText(grid->hotArray.first().title), u"新1"_s);
    QVERIFY(!grid->headerControl()->isRefreshing());
    grid->footerControl()->beginRefreshing();
    // After the pull-down the next pull-up starts again at page 2.
    QCOMPARE(waitFor(focusPath, 4).last().param(u"pageNo"_s), u"2"_s);
    SETTLE();
}

void LiveTabTest::picksFailedPullUpIsAskedAgain()
{
    service.setReplyBody(focusPath, picksReply(3));
    LiveTab live;
    LiveHotView *grid = openPicks(live);
    QVERIFY(grid);
    service.setFault(focusPath, HttpFault::withStatus(500));
    grid->footerControl()->beginRefreshing();
    QCOMPARE(waitFor(focusPath, 2).last().param(u"pageNo"_s), u"2"_s);
    SETTLE();
    // pageCount stays at 1 after the failure, so the next pull-up asks for page 2 again.
    QCOMPARE(grid->pageCount(), 1u);
    ViewTest::advance(*clock, 0.55);
    QVERIFY(!grid->footerControl()->isRefreshing());
    // The footer has ended and the first 20 stay.
    QCOMPARE(grid->hotArray.size(), 20);

    service.clearFaults();
    grid->footerControl()->beginRefreshing();
    QCOMPARE(waitFor(focusPath, 3).last().param(u"pageNo"_s), u"2"_s);
    SETTLE();
    ViewTest::advance(*clock, 0.55);
    QCOMPARE(grid->hotArray.size(), 40);
}

void LiveTabTest::picksPullUpOvertakenByPullDownIsDropped()
{
    service.setReplyBody(focusPath, picksReply(3));
    LiveTab live;
    LiveHotView *grid = openPicks(live);
    QVERIFY(grid);
    // Page 2 is held at the service while the user pulls down; its reply comes in after the
    // pull-down started and must not be added to the list that starts again.
    service.setFault(focusPath, HttpFault::held());
    grid->footerControl()->beginRefreshing();
    waitFor(focusPath, 2);
    service.clearFaults();
    service.setReplyBody(focusPath, picksReply(3, u"新"_s));
    grid->headerControl()->beginRefreshing();
    QCOMPARE(waitFor(focusPath, 3).last().param(u"pageNo"_s), u"1"_s);
    QTRY_COMPARE(manager().activeRequestCount(), 1);
    service.releaseHeld();
    SETTLE();
    ViewTest::advance(*clock, 0.55);
    // Only the 20 new items remain: the late page-2 reply added nothing.
    QCOMPARE(grid->hotArray.size(), 20);
    QCOMPARE(RecordJson::keyText(grid->hotArray.first().title), u"新1"_s);
    QVERIFY(!grid->headerControl()->isRefreshing());
    QVERIFY(!grid->footerControl()->isRefreshing());
    grid->footerControl()->beginRefreshing();
    // The next pull-up still asks for page 2.
    QCOMPARE(waitFor(focusPath, 4).last().param(u"pageNo"_s), u"2"_s);
    SETTLE();
}

void LiveTabTest::picksFailedFirstLoadEndsTheSpinner()
{
    service.setFault(focusPath, HttpFault::withStatus(500));
    LiveTab live;
    LiveHotView *grid = openPicks(live);
    QVERIFY(grid);
    // The failed first load leaves no spinner and no items.
    QVERIFY(!ProgressHUD::HUDForView(grid));
    QVERIFY(grid->hotArray.isEmpty());
    // A failed pull-down ends its own header too.
    grid->headerControl()->beginRefreshing();
    waitFor(focusPath, 2);
    SETTLE();
    ViewTest::advance(*clock, 0.55);
    QVERIFY(!grid->headerControl()->isRefreshing());
}

void LiveTabTest::picksPlayCountsAreDrawnAtEachFill()
{
    service.setReplyBody(focusPath, picksReply(1));
    LiveTab live;
    LiveHotView *grid = openPicks(live);
    QVERIFY(grid);
    // Play counts read "播放: " followed by four digits.
    const QRegularExpression count(u"^播放: (\\d{4})$"_s);
    QSet<QString> seen;
    // Five reloads, reading every visible cell each time; with one page of 20 items, more than
    // five different labels means the counts are drawn again at each fill.
    for (int round = 0; round < 5; ++round) {
        grid->collectionView()->reloadData();
        ViewTest::advance(*clock, 0.05);
        for (CollectionViewCell *cell : grid->collectionView()->visibleCells()) {
            auto *label = ui::viewWithTag<Label>(cell, MovieCollectionViewCell::kPlayCountTag);
            QVERIFY(label);
            const auto match = count.match(label->text());
            QVERIFY2(match.hasMatch(), qPrintable(label->text()));
            const int n = match.captured(1).toInt();
            // Each count falls between 1000 and 9000.
            QVERIFY(n >= 1000 && n <= 9000);
            seen.insert(label->text());
        }
    }
    QVERIFY(seen.size() > 5); // drawn anew, not fixed per item
}

void LiveTabTest::fifthPosterOpensTheFifthProgramme()
{
    service.setReplyBody(focusPath, picksReply(1));
    LiveTab live;
    LiveHotView *grid = openPicks(live);
    QVERIFY(grid);
    ViewTest::advance(*clock, 0.5); // the spinner fades
    // Item 4 is the fifth poster; the reply gives it v5, c5 and 片5.
    CollectionViewCell *cell = grid->collectionView()->cellForItem(IndexPath::forItem(4, 0));
    QVERIFY(cell);
    TAP(cell);
    ViewTest::advance(*clock, 1);
    auto *video = qobject_cast<VideoPlayViewController *>(live.nav->topViewController());
    QVERIFY(video);
    QCOMPARE(video->movieType(), u"VOD_TYPE"_s);
    QCOMPARE(video->playVideoIds(), QJsonValue(u"v5"_s));
    QCOMPARE(video->playClassIds(), QJsonValue(u"c5"_s));
    QCOMPARE(video->playVideoName(), QJsonValue(u"片5"_s));
    // The tab itself is the video screen's delegate.
    QCOMPARE(video->videoPlayDelegate(), static_cast<VideoPlayDelegate *>(live.tab.data()));
    QVERIFY(video->hidesBottomBarWhenPushed);
}

QTEST_MAIN(LiveTabTest)
#include "tst_livetab.moc"
