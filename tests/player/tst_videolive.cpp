// Live mode of the video screen against the sample service, on the fake back-end under virtual
// time: the channel's addresses, previous and next channel, hot channels, the "点播" module and
// the programme guide with its day tabs and the programme on air.
#include "AppManager.h"
#include "AppSettings.h"
#include "CommonMethod.h"
#include "CustomNavigationController.h"
#include "CustomViewController.h"
#include "FakeMoviePlayer.h"
#include "LiveDetailViewController.h"
#include "MediaPlayDefault.h"
#include "ModuleLoads.h"
#include "ProgressHUD.h"
#include "RemoteServerManager.h"
#include "SampleService.h"
#include "Scheduler.h"
#include "ScreenTest.h"
#include "TabView.h"
#include "VideoPlayViewController.h"
#include "ViewTestHelpers.h"
#include "VodDetailViewController.h"
#include "WallClock.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The six channel names of the sample satellite group, in list order; row i of satelliteList()
// carries the name at i and the channel id 301 + i.
const QStringList kSatellite{u"东海卫视"_s, u"江南卫视"_s, u"北岭卫视"_s, u"西川卫视"_s, u"南湖卫视"_s, u"青川卫视"_s};

// Reads each tab's title from the first Label found under its tab view, in tab order, so tests can
// compare the pager's tabs after a switch between live and on-demand mode.
QStringList tabTitles(TabPagerController *pager)
{
    QStringList titles;
    for (int i = 0; i < pager->tabCount(); ++i)
        titles << pager->tabViewAtIndex(i)->findChild<Label *>()->text();
    return titles;
}

// A guide entry with only a start time and a title derived from it, enough for
// LiveDetailViewController::onAirRow, which goes by start times.
VideoListModel programme(const QString &start)
{
    VideoListModel entry;
    entry.startTime = start;
    entry.title = u"节目 "_s + start;
    return entry;
}

} // namespace

class VideoLiveTest : public QObject, public ScreenTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void nextAndPrevious_data();
    void nextAndPrevious();
    void entryWithoutAddressesKeepsTheChannel();
    void replyWithoutAddressesPlaysNothing_data();
    void replyWithoutAddressesPlaysNothing();
    void hotChannelsPlayAfterTheRebuild();

    void onDemandModuleListsSources();
    void onDemandModuleWithoutIdSendsNothing();
    void onDemandNeedsIdAndClass_data();
    void onDemandNeedsIdAndClass();

    void onAirRow_data();
    void onAirRow();
    void dayTabDates_data();
    void dayTabDates();
    void guideMarksTheProgrammeOnAir_data();
    void guideMarksTheProgrammeOnAir();
    void pastProgrammePlaysOnDemand();
    void secondLoadWhileShownSendsNothing();
    void staleDayReplyIsDropped();
    void failedGuideHidesTheBusyIndicator();

private:
    // Records the loads each module page starts; onDemandModuleListsSources reads the first word
    // of a page's first load.
    ModuleLoads moduleLoads;
    // The sample service's live address for a channel id; for channel 301 the first line is
    // baseUrl + "/media/live/301.m3u8" and the second line appends "?line=2".
    QString address(int channel, bool second = false) const
    {
        return service.baseUrl().toString() + u"/media/live/%1.m3u8"_s.arg(channel) + (second ? u"?line=2"_s : u""_s);
    }
    QJsonArray satelliteList() const;
    VideoPlayViewController *openChannel(int row, const QJsonArray &list);
    bool tapTab(int index);
    // The fake player created last, which is the one the screen currently plays on; its calls list
    // records stop, setContentUrl, prepareToPlay and play in order.
    FakeMoviePlayer *backEnd() const { return fakes->last(); }
    // The path of a named service entry, used to look up the requests the sample service logged
    // for that entry.
    QString path(const char *name) const { return service.serviceUrl(QString::fromLatin1(name)).path(); }
    // The live guide module kept in movieDict; qobject_cast gives null when the key holds no
    // LiveDetailViewController.
    LiveDetailViewController *guide() const
    {
        return qobject_cast<LiveDetailViewController *>(video->movieDict.value(VideoPlayViewController::kLiveEpgKey));
    }

    std::unique_ptr<FakeMoviePlayers> fakes;
    QPointer<VideoPlayViewController> video;
};

void VideoLiveTest::initTestCase()
{
    // Every test needs the sample service running, so a failed start fails the whole case before
    // any test runs.
    QVERIFY(startService());
    // The screen starts its loads on the clock; its busy indicators fade on it.
    settleSteps = {0.1, 0.5};
}

void VideoLiveTest::init()
{
    // Each test starts from reset shared state and a fresh set of fake players, so the calls and
    // created lists only hold what that test caused.
    resetState();
    fakes = std::make_unique<FakeMoviePlayers>();
}

void VideoLiveTest::cleanup()
{
    // The screen is torn down before the fakes are dropped, so nothing still playing refers to a
    // fake player that is gone.
    tearDown();
    fakes.reset();
}

// Taps the pager tab at the index and then advances the clock half a second so the tab switch and
// the module it shows can run; returns false when the tap could not land.
bool VideoLiveTest::tapTab(int index)
{
    if (!ViewTest::tap(video->videoScrollView()->tabViewAtIndex(index), __FILE__, __LINE__))
        return false;
    clock->advance(0.5);
    return true;
}

// The satellite group as the live tab hands it over: ids 301…306.
QJsonArray VideoLiveTest::satelliteList() const
{
    QJsonArray list;
    for (int i = 0; i < kSatellite.size(); ++i)
        list.append(QJsonObject{{"channelId", QString::number(301 + i)},
                                {"zh_name", kSatellite.at(i)},
                                {"m3u8", QJsonArray{address(301 + i), address(301 + i, true)}}});
    return list;
}

// Builds a live screen the way the live tab hands a channel over: the row's addresses, id and
// name, the whole list and the row as the current index, then pushes it and advances half a second
// for the push to finish.
VideoPlayViewController *VideoLiveTest::openChannel(int row, const QJsonArray &list)
{
    auto screen = std::make_unique<VideoPlayViewController>(MovieType::kLive);
    const ChannelEpgModel channel(list.at(row));
    screen->initLivePlayUrlData(channel.playAddresses());
    screen->setPlayChannleIds(channel.channelId);
    screen->setPlayLiveTvName(channel.zh_name);
    screen->setLiveEpgArr(list);
    screen->setCurrentEpgIndex(row);
    video = screen.get();
    pushInWindow(std::move(screen), true);
    clock->advance(0.5);
    return video;
}

// Previous and next ------------------------------------------------------------------------------

void VideoLiveTest::nextAndPrevious_data()
{
    QTest::addColumn<int>("start");
    // The buttons are found by these tags in the player's view.
    QTest::addColumn<int>("button");    // 701 previous, 702 next
    QTest::addColumn<int>("playedRow"); // -1: nothing plays
    QTest::addColumn<QString>("toast");
    QTest::newRow("next from row 2") << 2 << 702 << 3 << QString();
    QTest::newRow("previous from row 2") << 2 << 701 << 1 << QString();
    QTest::newRow("next at the last row") << 5 << 702 << -1 << u"已经是最后一个EPG"_s;
    QTest::newRow("previous at row 0") << 0 << 701 << -1 << u"已经是第一个EPG"_s;
}

void VideoLiveTest::nextAndPrevious()
{
    QFETCH(int, start);
    QFETCH(int, button);
    QFETCH(int, playedRow);
    QFETCH(QString, toast);
    openChannel(start, satelliteList());
    NimboMovieViewController *player = video->moviePlayer();
    // Clearing here leaves only the calls caused by the button press, not those of the channel's
    // first play.
    backEnd()->calls.clear();
    // Set away from 0 so the test can see the step reset the source index to the first line.
    player->movieSourceIndex = 1;
    auto *bar = ui::viewWithTag<Button>(player->view(), button);
    QVERIFY(bar);
    player->liveBottomBtnClick(bar);
    // Even at the ends the pager is to be rebuilt on the return to portrait.
    QVERIFY(AppManager::instance().isPlayVideoChange);
    // At an end the press only shows the toast: nothing is sent to the player and the index and
    // name stay on the starting row.
    if (playedRow < 0) {
        QCOMPARE(ViewTest::toastTexts(video->view()), QStringList{toast});
        QVERIFY(backEnd()->calls.isEmpty());
        QCOMPARE(video->currentEpgIndex(), start);
        QCOMPARE(player->movieLiveTvName, kSatellite.at(start));
        return;
    }
    // A step stops the player, clears its address with an empty setContentUrl, then loads the new
    // row's first line; for next from row 2 that is address(304).
    const QString first = address(301 + playedRow);
    QCOMPARE(backEnd()->calls,
             (QStringList{"stop", "setContentUrl ", "setContentUrl " + first, "prepareToPlay", "play"}));
    QCOMPARE(video->currentEpgIndex(), playedRow);
    QCOMPARE(player->movieLiveTvName, kSatellite.at(playedRow));
    QCOMPARE(player->movieSourceIndex, 0);
    // The new channel's two lines replace the source list, and the screen's own list must match
    // the player's.
    QCOMPARE(player->movieLiveSourceArr, (QStringList{first, address(301 + playedRow, true)}));
    QCOMPARE(video->liveUrlArr(), player->movieLiveSourceArr);
    QCOMPARE(RecordJson::keyText(video->playChannleIds()), QString::number(301 + playedRow));
}

// An entry whose "m3u8" is no list of texts, and an index beyond the list: nothing is read
// out of range and the channel plays on.
void VideoLiveTest::entryWithoutAddressesKeepsTheChannel()
{
    // Row 3's addresses become numbers, so stepping next from row 2 reaches an entry with no
    // usable address.
    QJsonArray list = satelliteList();
    QJsonObject broken = list.at(3).toObject();
    broken.insert("m3u8", QJsonArray{1, 2});
    list.replace(3, broken);
    openChannel(2, list);
    backEnd()->calls.clear();
    video->movieNextEpgToPlay();
    QVERIFY(backEnd()->calls.isEmpty());
    QCOMPARE(video->currentEpgIndex(), 2);
    // Both -1 and the list's size lie outside the six rows, so no view is created for either.
    QVERIFY(!video->createNewEpgViewWithIndex(-1));
    QVERIFY(!video->createNewEpgViewWithIndex(int(list.size())));
    // Index 40 lies far past the six rows; stepping from it must neither read out of range nor
    // play anything.
    video->setCurrentEpgIndex(40);
    video->movieForwardEpgToPlay();
    QVERIFY(backEnd()->calls.isEmpty());
    QCOMPARE(video->moviePlayer()->movieLiveTvName, kSatellite.at(2));
}

void VideoLiveTest::replyWithoutAddressesPlaysNothing_data()
{
    // Each reply is fed straight into the screen as if it came for the live guide request; none
    // holds a list of address texts.
    QTest::addColumn<QJsonValue>("reply");
    QTest::newRow("no root") << QJsonValue(QJsonObject{});
    QTest::newRow("no channel") << QJsonValue(QJsonObject{{"tolva", QJsonObject{{"list", QJsonArray{}}}}});
    const auto channel = [](const QJsonValue &m3u8) {
        return QJsonValue(QJsonObject{
            {"tolva", QJsonObject{{"list", QJsonArray{QJsonObject{{"zh_name", "频道"}, {"m3u8", m3u8}}}}}}});
    };
    QTest::newRow("m3u8 missing") << channel(QJsonValue::Undefined);
    QTest::newRow("m3u8 text") << channel(u"http://127.0.0.1:9/a.m3u8"_s);
    QTest::newRow("m3u8 empty") << channel(QJsonArray{});
    QTest::newRow("m3u8 numbers") << channel(QJsonArray{1});
}

void VideoLiveTest::replyWithoutAddressesPlaysNothing()
{
    QFETCH(QJsonValue, reply);
    openChannel(1, satelliteList());
    backEnd()->calls.clear();
    // The identity marks the reply as the live guide's, so the screen takes the path that would
    // start a channel.
    video->didReceiveResponse(reply, VideoPlayViewController::kLiveEpgIdentity);
    QVERIFY(backEnd()->calls.isEmpty());
    QCOMPARE(video->moviePlayer()->movieLiveTvName, kSatellite.at(1));
}

// A live rebuild sends no play request, so it must leave nothing to skip: a hot channel picked
// after it plays.
void VideoLiveTest::hotChannelsPlayAfterTheRebuild()
{
    openChannel(2, satelliteList());
    backEnd()->calls.clear();
    // 309 is not one of the list's ids 301…306; picking it asks the service for that channel and
    // sets the flag that rebuilds the pager.
    video->movieSelectHotLiveWithChannelId(u"309"_s);
    QVERIFY(AppManager::instance().isPlayVideoChange);
    QCOMPARE(RecordJson::keyText(video->playChannleIds()), u"309"_s);
    SETTLE();
    // The channel is fetched by its id through epg.myChannelEpg, and the name checked below comes
    // from that reply.
    QCOMPARE(service.requestsTo(path("epg.myChannelEpg")).last().param(u"channelIds"_s), u"309"_s);
    // A hot pick plays without the stop and empty address a step sends.
    QCOMPARE(backEnd()->calls, (QStringList{"setContentUrl " + address(309), "prepareToPlay", "play"}));
    QCOMPARE(video->moviePlayer()->movieLiveTvName, u"中视综艺"_s);
    // The list and the position in it stay.
    QCOMPARE(video->currentEpgIndex(), 2);
    QCOMPARE(video->liveEpgArr(), satelliteList());

    // The pager before the rebuild is kept in a QPointer so the test can see a new one took its
    // place.
    QPointer<TabPagerController> before = video->videoScrollView();
    video->reCreateLiveVideoScrollView();
    QVERIFY(video->videoScrollView() != before);
    // After the rebuild the change flag is cleared, so the next hot pick is not skipped.
    QVERIFY(!video->isPlayVodOrEpgChange);
    backEnd()->calls.clear();
    video->movieSelectHotLiveWithChannelId(u"313"_s);
    SETTLE();
    QCOMPARE(backEnd()->calls, (QStringList{"setContentUrl " + address(313), "prepareToPlay", "play"}));
    // Next still steps from the list's position.
    backEnd()->calls.clear();
    video->movieNextEpgToPlay();
    // The list position is still 2, so next plays row 3; index 2 skips the stop and the empty
    // setContentUrl and lands on address(304).
    QCOMPARE(backEnd()->calls.value(2), "setContentUrl " + address(304));
}

// The "点播" module ----------------------------------------------------------------------------

void VideoLiveTest::onDemandModuleListsSources()
{
    // Before the day's first programme, so the guide's own report cannot overtake this one.
    const WallClock::Fixed fixed(QDateTime(QDate::currentDate(), QTime(5, 0)));
    // At 05:00 the sample guide has nothing on air yet, so the guide sets no programme and cannot
    // replace the one set by hand below.
    openChannel(0, satelliteList());
    SETTLE();
    // The guide tells the screen the programme on air: a video of three sources.
    VideoListModel onAir;
    onAir.videoId = u"100003"_s;
    onAir.classId = u"M"_s;
    onAir.title = u"节目"_s;
    video->currentPlayLiveWithData(onAir);
    // Tab 2 is the "点播" module, which asks for the detail of the programme on air.
    QVERIFY(tapTab(2));
    SETTLE();
    auto *module =
        qobject_cast<VodDetailViewController *>(video->movieDict.value(VideoPlayViewController::kVodDetailKey));
    QVERIFY(module);
    const ServerRequest asked = service.requestsTo(path("video.detail")).last();
    QCOMPARE(asked.param(u"id"_s), u"100003"_s);
    // The class "M" is sent as the column type MediaPlayDefault maps it to, not as the raw class
    // id.
    QCOMPARE(asked.param(u"columnType"_s), MediaPlayDefault::getMovieClassType().value(u"M"_s));
    const QList<MoviePlayDetailModel> sources = module->sourceArr();
    QCOMPARE(sources.size(), 3);
    TableView *table = module->tableView();
    QCOMPARE(table->numberOfRows(0), 3);
    for (int row = 0; row < 3; ++row) {
        // Each source row is 45 high, with its source key as title, no message text and a thin
        // dividing line near its bottom.
        QCOMPARE(table->rectForRow(IndexPath::forRow(row, 0)).height(), 45);
        TableViewCell *cell = table->cellForRow(IndexPath::forRow(row, 0));
        QVERIFY(cell);
        QCOMPARE(ui::viewWithTag<Label>(cell->contentView(), VodDetailTableViewCell::kTitleTag)->text(),
                 RecordJson::keyText(sources.at(row).key));
        QCOMPARE(ui::viewWithTag<Label>(cell->contentView(), VodDetailTableViewCell::kMessageTag)->text(), QString());
        // Centred at 44.75, half a point high, as the toolkit rounds fractions of a point.
        QCOMPARE(ui::viewWithTag(cell->contentView(), VodDetailViewController::kLineTag)->geometry(),
                 QRectF(0, 44.5, 320, 0.5).toRect());
    }

    // Counting players before the tap lets the test see that picking a source creates exactly one
    // new player.
    const int players = int(fakes->created().size());
    TableViewCell *second = table->cellForRow(IndexPath::forRow(1, 0));
    QVERIFY(ViewTest::tap(second, __FILE__, __LINE__));
    clock->advance(0.5);
    SETTLE();
    // Picking a source leaves live mode: the screen turns into the on-demand screen of the
    // programme's video, with its four tabs.
    QCOMPARE(video->movieType(), MovieType::kVod);
    QCOMPARE(tabTitles(video->videoScrollView()), (QStringList{u"详情·评论"_s, u"剧集"_s, u"相关推荐"_s, u"明星秀"_s}));
    QCOMPARE(fakes->created().size(), players + 1);
    QCOMPARE(RecordJson::keyText(video->playVideoIds()), u"100003"_s);
    VideoModulePage *series = video->movieDict.value(VideoPlayViewController::kSeriesKey);
    QVERIFY(series);
    // The new series module's first load is the source request.
    QCOMPARE(moduleLoads.of(series).value(0).section(u' ', 0, 0), u"requestSourceWithType"_s);
}

void VideoLiveTest::onDemandModuleWithoutIdSendsNothing()
{
    // Before the day's first programme the guide tells the screen nothing.
    const WallClock::Fixed fixed(QDateTime(QDate::currentDate(), QTime(5, 0)));
    // The guide sets no programme at 05:00, so the module has no id and must neither request
    // detail nor show rows.
    openChannel(0, satelliteList());
    QVERIFY(tapTab(2));
    SETTLE();
    QVERIFY(service.requestsTo(path("video.detail")).isEmpty());
    auto *module =
        qobject_cast<VodDetailViewController *>(video->movieDict.value(VideoPlayViewController::kVodDetailKey));
    QVERIFY(module);
    QCOMPARE(module->tableView()->numberOfRows(0), 0);
}

void VideoLiveTest::onDemandNeedsIdAndClass_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("classId");
    QTest::addColumn<bool>("fromGuide");
    QTest::newRow("guide without id") << QString() << u"M"_s << true;
    QTest::newRow("guide without class") << u"100003"_s << QString() << true;
    QTest::newRow("module without id") << QString() << u"M"_s << false;
    QTest::newRow("module without class") << u"100003"_s << QString() << false;
}

void VideoLiveTest::onDemandNeedsIdAndClass()
{
    QFETCH(QString, id);
    QFETCH(QString, classId);
    QFETCH(bool, fromGuide);
    openChannel(0, satelliteList());
    // Neither path may create a player when it lacks an id or a class.
    const int players = int(fakes->created().size());
    // fromGuide plays a past programme from the guide; otherwise a record is picked inside the
    // "点播" module at row 0.
    if (fromGuide) {
        VideoListModel past;
        past.videoId = id;
        past.classId = classId;
        video->vodPlayChooseWithData(past);
    } else {
        MovieListModel record;
        record.ids = id;
        record.classId = classId;
        video->vodMovieSelectWithIndex(record, 0);
    }
    // Both paths show the same toast and stay in live mode.
    QCOMPARE(ViewTest::toastTexts(video->view()), QStringList{u"无法获取点播资源"_s});
    QCOMPARE(video->movieType(), MovieType::kLive);
    QCOMPARE(fakes->created().size(), players);
}

// The guide ----------------------------------------------------------------------------------------

void VideoLiveTest::onAirRow_data()
{
    QTest::addColumn<QString>("now");
    QTest::addColumn<int>("row");
    // A programme counts as on air from its own start: at 20:00 the 20:00 entry is marked, at
    // 19:59 the one before it.
    QTest::newRow("at a start") << u"20:00"_s << 1;
    QTest::newRow("a minute before") << u"19:59"_s << 0;
    // Before the first start no row is on air, and after the last start the last row stays on air.
    QTest::newRow("before the first") << u"19:00"_s << -1;
    QTest::newRow("after the last start") << u"23:59"_s << 2;
}

void VideoLiveTest::onAirRow()
{
    QFETCH(QString, now);
    QFETCH(int, row);
    const QList<VideoListModel> day{programme(u"19:30"_s), programme(u"20:00"_s), programme(u"20:30"_s)};
    QCOMPARE(LiveDetailViewController::onAirRow(day, now), row);
    // An empty day always gives -1.
    QCOMPARE(LiveDetailViewController::onAirRow({}, now), -1);
}

void VideoLiveTest::dayTabDates_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QStringList>("titles");
    // Tab 0 is yesterday and tab 1 today; the rest name the five days after, so the labels start
    // one weekday before today.
    QTest::newRow("Wednesday") << QDate(2026, 12, 9) << QStringList{u"周二"_s, u"今天"_s, u"周四"_s, u"周五"_s,
                                                                    u"周六"_s, u"周日"_s, u"周一"_s};
    QTest::newRow("Sunday") << QDate(2026, 12, 13)
                            << QStringList{u"周六"_s, u"今天"_s, u"周一"_s, u"周二"_s, u"周三"_s, u"周四"_s, u"周五"_s};
}

// Each tab asks for the date its label names: yesterday, today, then the days after.
void VideoLiveTest::dayTabDates()
{
    QFETCH(QDate, today);
    QFETCH(QStringList, titles);
    // Ten o'clock on the row's day, fixed on the wall clock, so the labels and the dates asked for
    // follow that day.
    const WallClock::Fixed fixed(QDateTime(today, QTime(10, 0)));
    openChannel(0, satelliteList());
    SETTLE();
    LiveDetailViewController *epg = guide();
    QVERIFY(epg);
    // The titles in the data rows are checked against the table the guide takes its labels from,
    // for the weekday the guide computes.
    QCOMPARE(titles, MediaPlayDefault::allWeekSortType().value(LiveDetailViewController::getCurrentWeekDay(today)));
    for (int i = 0; i < 7; ++i) {
        auto *tab = ui::viewWithTag<Button>(epg->tableView(), LiveDetailViewController::kDayTabTag + i);
        QVERIFY(tab);
        QCOMPARE(tab->titleForState(Button::Normal), titles.at(i));
        // The log is cleared before each tap so exactly one guide request per tab can be checked.
        service.clearRequestLog();
        // The day strip is part of the scrolled list, so the list goes back to the top before each
        // tab is tapped.
        epg->tableView()->setContentOffset(QPointF(0, 0)); // the strip scrolls with the list
        QVERIFY(ViewTest::tap(tab, __FILE__, __LINE__));
        SETTLE();
        const QList<ServerRequest> asked = service.requestsTo(path("epg.channelEpg"));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().method, QByteArray("POST"));
        QCOMPARE(asked.first().param(u"channelId"_s), u"301"_s);
        // Tab i asks for today plus i - 1 days, so tab 0 asks for yesterday and tab 1 for today.
        QCOMPARE(asked.first().param(u"dates"_s), today.addDays(i - 1).toString(u"yyyy-MM-dd"_s));
        QCOMPARE(asked.first().param(u"type"_s), u"iPhone"_s);
        QCOMPARE(epg->currentSelectWeek(), i);
        QCOMPARE(epg->isTodayEpg(), i == 1);
        auto *again = ui::viewWithTag<Button>(epg->tableView(), LiveDetailViewController::kDayTabTag + i);
        // The tab is looked up again after the reload, and the tapped one shows the selected
        // green.
        QCOMPARE(again->titleColorForState(Button::Normal), ui::rgb(79, 181, 19));
    }
}

void VideoLiveTest::guideMarksTheProgrammeOnAir_data()
{
    QTest::addColumn<QTime>("now");
    QTest::addColumn<int>("row"); // -1: before the first programme
    // The sample guide starts at 06:00 and every 90 minutes after.
    QTest::newRow("10:00") << QTime(10, 0) << 2;
    // Programmes start at 06:00 and every 90 minutes, twelve in all, so the last starts at 22:30
    // and is still on air at 23:40; at 10:00 the 09:00 programme, row 2, is on air.
    QTest::newRow("at 22:30, the last") << QTime(23, 40) << 11;
    QTest::newRow("05:00") << QTime(5, 0) << -1;
}

void VideoLiveTest::guideMarksTheProgrammeOnAir()
{
    QFETCH(QTime, now);
    QFETCH(int, row);
    const WallClock::Fixed fixed(QDateTime(QDate::currentDate(), now));
    openChannel(0, satelliteList());
    SETTLE();
    LiveDetailViewController *epg = guide();
    QVERIFY(epg);
    QCOMPARE(epg->liveDataArr().size(), 12);
    // With nothing on air the guide still reports row 0 as its current row, and row 0 is the one
    // checked for the mark below.
    const int marked = row < 0 ? 0 : row;
    QCOMPARE(epg->currentLiveCount(), marked);
    if (row < 0) {
        // Before the first programme the guide hands the screen no video id.
        QVERIFY(video->playVideoIds().isUndefined());
    } else {
        const VideoListModel &onAir = epg->liveDataArr().at(row);
        QCOMPARE(video->playVideoIds(), onAir.videoId);
        QCOMPARE(video->playClassIds(), onAir.classId);
        // The programme on air gives the screen its video id and class, and its title shows in the
        // player's view.
        const QList<Label *> labels = video->moviePlayer()->view()->findChildren<Label *>();
        QVERIFY(std::any_of(labels.begin(), labels.end(),
                            [&](Label *label) { return label->text() == RecordJson::keyText(onAir.title); }));
    }
    TableView *table = epg->tableView();
    for (TableViewCell *cell : table->visibleCells()) {
        auto *row = qobject_cast<LiveDetailTableViewCell *>(cell);
        const int index = table->indexPathForCell(cell)->row;
        // Only the marked row shows the live icon and green text; every other visible row is grey.
        QCOMPARE(row->liveIcon()->isVisibleTo(row), index == marked);
        QCOMPARE(row->textLabelView()->textColor(), index == marked ? ui::rgb(79, 181, 19) : QColor(Qt::gray));
    }
    // The marked row stands at the top of the list.
    QVERIFY(table->cellForRow(IndexPath::forRow(marked, 0)));
    QCOMPARE(ViewTest::busyIndicators(epg->view()), 0);

    // Another day carries no mark.
    epg->weekLiveClick(2);
    SETTLE();
    for (TableViewCell *cell : table->visibleCells())
        QVERIFY(!qobject_cast<LiveDetailTableViewCell *>(cell)->liveIcon()->isVisibleTo(cell));
}

// Yesterday's programmes have their recordings: "点播" shows where there is a videoId, and
// plays it on demand.
void VideoLiveTest::pastProgrammePlaysOnDemand()
{
    openChannel(0, satelliteList());
    SETTLE();
    LiveDetailViewController *epg = guide();
    QVERIFY(epg);
    // Tab 0 is yesterday, whose programmes can carry recordings.
    epg->weekLiveClick(0);
    SETTLE();
    TableView *table = epg->tableView();
    QCOMPARE(epg->liveDataArr().size(), 12);
    int withVod = -1;
    for (int i = 0; i < epg->liveDataArr().size(); ++i) {
        // Each row is scrolled into view before its cell is read.
        table->scrollToRow(IndexPath::forRow(i, 0), false);
        auto *cell = qobject_cast<LiveDetailTableViewCell *>(table->cellForRow(IndexPath::forRow(i, 0)));
        QVERIFY(cell);
        // The "点播" button shows exactly where the entry has a video id, and each row's text begins
        // with its start time and two spaces.
        const bool hasVod = !RecordJson::keyText(epg->liveDataArr().at(i).videoId).isEmpty();
        QCOMPARE(cell->vodBtn()->isVisibleTo(cell), hasVod);
        QVERIFY(cell->textLabelView()->text().startsWith(RecordJson::keyText(epg->liveDataArr().at(i).startTime) +
                                                         u"  "_s));
        if (hasVod && withVod < 0)
            withVod = i;
    }
    // The sample guide for yesterday must hold at least one recording, or there is nothing to tap.
    QVERIFY(withVod >= 0);
    table->scrollToRow(IndexPath::forRow(withVod, 0), false);
    auto *cell = qobject_cast<LiveDetailTableViewCell *>(table->cellForRow(IndexPath::forRow(withVod, 0)));
    const VideoListModel past = epg->liveDataArr().at(withVod);
    // Tapping the first recording's button switches the screen to on-demand mode for that video.
    QVERIFY(ViewTest::tap(cell->vodBtn(), __FILE__, __LINE__));
    clock->advance(0.5);
    SETTLE();
    QCOMPARE(video->movieType(), MovieType::kVod);
    QCOMPARE(video->playVideoIds(), past.videoId);
    QCOMPARE(tabTitles(video->videoScrollView()), (QStringList{u"详情·评论"_s, u"剧集"_s, u"相关推荐"_s, u"明星秀"_s}));
}

void VideoLiveTest::secondLoadWhileShownSendsNothing()
{
    openChannel(0, satelliteList());
    SETTLE();
    LiveDetailViewController *epg = guide();
    QVERIFY(epg && !epg->liveDataArr().isEmpty());
    service.clearRequestLog();
    // Loading today's guide for the channel already shown sends no request and shows no busy
    // indicator.
    epg->requestLiveEpgWithChinnelId(u"301"_s, CommonMethod::getTodaySystemData(), u"LIVE_EPG_CHANNEL_TYPE"_s);
    QCOMPARE(ViewTest::busyIndicators(epg->view()), 0);
    SETTLE();
    QVERIFY(service.requestsTo(path("epg.channelEpg")).isEmpty());
}

// Tomorrow, then at once today again: whichever reply comes last, today's list stays.
void VideoLiveTest::staleDayReplyIsDropped()
{
    openChannel(0, satelliteList());
    SETTLE();
    LiveDetailViewController *epg = guide();
    QVERIFY(epg);
    const QList<VideoListModel> today = epg->liveDataArr();
    // Tomorrow and then today are asked for without letting time pass between, so both replies
    // come back after the second click.
    epg->weekLiveClick(2);
    epg->weekLiveClick(1);
    SETTLE();
    // Only the reply for the day selected last is kept, whichever order the replies arrive in.
    QVERIFY(epg->isTodayEpg());
    QCOMPARE(epg->liveDataArr().size(), today.size());
    QCOMPARE(epg->liveDataArr().first().title, today.first().title);
    QCOMPARE(epg->liveDataArr().last().title, today.last().title);
    QCOMPARE(ViewTest::busyIndicators(epg->view()), 0);
}

void VideoLiveTest::failedGuideHidesTheBusyIndicator()
{
    openChannel(0, satelliteList());
    SETTLE();
    LiveDetailViewController *epg = guide();
    QVERIFY(epg);
    auto &table = AppManager::instance().urlDictionary;
    const QString kept = table.value(u"epg.channelEpg"_s);
    table.insert(u"epg.channelEpg"_s, u"http://127.0.0.1:9/api/v1/epg/channelEpg.json"_s);
    epg->weekLiveClick(3);
    // The busy indicator shows as soon as the load starts.
    QCOMPARE(ViewTest::busyIndicators(epg->view()), 1);
    SETTLE();
    // The real address goes back before the checks so a failing check cannot leave the table
    // changed; after the failure the indicator is gone and the guide is empty.
    table.insert(u"epg.channelEpg"_s, kept);
    QCOMPARE(ViewTest::busyIndicators(epg->view()), 0);
    QVERIFY(epg->liveDataArr().isEmpty());
}

QTEST_MAIN(VideoLiveTest)
#include "tst_videolive.moc"
