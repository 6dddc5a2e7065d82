// The video screen's module pager on the fake back-end under virtual time: the tabs and pages
// of each mode, what every activation asks its page to load, the modules' reports, and the
// rebuild after a change made in full screen.
#include "AppManager.h"
#include "AppSettings.h"
#include "CommonMethod.h"
#include "CustomNavigationController.h"
#include "CustomTabBarViewController.h"
#include "CustomViewController.h"
#include "FakeMoviePlayer.h"
#include "MediaPlayDefault.h"
#include "ModuleLoads.h"
#include "RemoteServerManager.h"
#include "SampleService.h"
#include "Scheduler.h"
#include "ScreenTest.h"
#include "ServiceConstants.h"
#include "TabView.h"
#include "VideoPlayViewController.h"
#include "ViewTestHelpers.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString kVideo = u"100001"_s; // a video of the sample catalogue
// A channel id the sample guide does not know: its guide stays empty, so no programme on air
// changes the ids the modules are asked with.
const QString kChannel = u"399"_s;
const QString kAddress = u"http://127.0.0.1:9/media/vod/a.m3u8"_s;

// Puts the same value in ids and videoId, so the screen sees the test's id whichever field it
// reads; all other fields keep their defaults.
MovieListModel videoRecord(const QString &ids, const QString &classId, const QString &title)
{
    MovieListModel item;
    item.ids = ids;
    item.videoId = ids;
    item.classId = classId;
    item.title = title;
    return item;
}

// findChildren searches recursively, so a label nested anywhere under root counts; the match is on
// exact text.
bool shows(QWidget *root, const QString &text)
{
    const QList<Label *> labels = root->findChildren<Label *>();
    return std::any_of(labels.begin(), labels.end(), [&](Label *label) { return label->text() == text; });
}

} // namespace

// Fixture for the module-pager tests: QObject makes the private slots QTest cases, and ScreenTest
// supplies the window, the virtual clock, the sample service and the settle helpers. init and
// cleanup run around every case, so each test opens its own screen.
class VideoModulesTest : public QObject, public ScreenTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pagerPerMode_data();
    void pagerPerMode();
    void everyActivationAsksItsPage_data();
    void everyActivationAsksItsPage();
    void withoutIdOnDemandAsksNothing();
    void starNamesAsOneText_data();
    void starNamesAsOneText();

    void detailSetsTheShareRecord();
    void relatedPickReplacesThePager();
    void celebrityPickInLiveReplacesThePlayer();
    void fullScreenChangeRebuildsOnce_data();
    void fullScreenChangeRebuildsOnce();
    void userPickClearsTheSkip_data();
    void userPickClearsTheSkip();
    void playerSourcePickSwitchesTheEpisodesModule();

    void fullScreenButtonTurnsAndBack();
    void userTurn_data();
    void userTurn();
    void changeInFullScreenRebuildsOnReturn();
    void lockedFullScreenRefusesTurn();

private:
    // Records each call a module page receives as "method args" text; of(page) gives that page's
    // calls in order, which the tests compare with expected lists.
    ModuleLoads moduleLoads;
    VideoPlayViewController *open(std::unique_ptr<VideoPlayViewController> screen);
    // The screen under the app's root tab bar, whose rotation rule decides every turn.
    VideoPlayViewController *openInShell();
    // Turns are checked by the window's size swapping between 320x568 upright and 568x320
    // sideways.
    QSize windowSize() const { return window->get()->size(); }
    // False when there is no pager, and also when the pager or any of its ancestors up to the
    // screen's view is hidden, since isVisibleTo checks the whole chain.
    bool pagerShown() const
    {
        return video->videoScrollView() && video->videoScrollView()->view()->isVisibleTo(video->view());
    }
    VideoPlayViewController *openVod(const QString &ids = kVideo);
    VideoPlayViewController *openLive();
    // Taps the tab as a finger would and lets the page turn end.
    bool tapTab(int index);
    NavigationController *nav() const { return qobject_cast<NavigationController *>((*window)->rootViewController()); }
    // Returns null when the screen has not created the page for that key; the tests pass keys in
    // the range 1000 to 1005.
    VideoModulePage *page(int key) const { return video->movieDict.value(key); }

    // Recreated for every test, so last() refers to a player made by the current test; its calls
    // list shows what that player was told to do.
    std::unique_ptr<FakeMoviePlayers> fakes;
    // Guarded pointer: it turns null if the screen is destroyed, instead of dangling.
    QPointer<VideoPlayViewController> video;
};

void VideoModulesTest::initTestCase()
{
    // The sample service is started once for the whole run; the tests read its request log.
    QVERIFY(startService());
    // The screen starts its loads and removes replaced modules on the clock.
    settleSteps = {0.1, 0};
}

void VideoModulesTest::init()
{
    // Each test starts from a reset state, and the shared star-name list holds one known name, so
    // no case depends on what an earlier one left behind.
    resetState();
    AppManager::instance().starNameArray = QStringList{u"演员甲"_s};
    fakes = std::make_unique<FakeMoviePlayers>();
}

void VideoModulesTest::cleanup()
{
    // The screen is torn down while the fake players still exist; they are released only
    // afterwards.
    tearDown();
    fakes.reset();
}

bool VideoModulesTest::tapTab(int index)
{
    // Passing this file and line makes a failed tap report its location here; returning false lets
    // callers wrap the call in QVERIFY.
    if (!ViewTest::tap(video->videoScrollView()->tabViewAtIndex(index), __FILE__, __LINE__))
        return false;
    // Half a second of virtual time lets the page-turn animation finish before the test reads the
    // pages.
    clock->advance(0.5);
    return true;
}

VideoPlayViewController *VideoModulesTest::open(std::unique_ptr<VideoPlayViewController> screen)
{
    // The pointer is set before the push, so the guarded pointer tracks the screen from the start.
    video = screen.get();
    pushInWindow(std::move(screen), true);
    // Lets the push animation end before settling the screen's clocked work.
    clock->advance(0.5);
    // An on-demand video starts its first episode through the episodes module.
    (void)settle(); // a failure fails the test; the caller goes on with what there is
    // Callers receive the screen even when settling did not finish.
    return video;
}

VideoPlayViewController *VideoModulesTest::openInShell()
{
    // The portrait flag is set before the window opens, so the shell starts upright at 320x568, as
    // the turn tests expect.
    AppManager::instance().isScreenPortrait = true;
    openWindow();
    auto shell = std::make_unique<CustomTabBarViewController>();
    auto navigation = std::make_unique<CustomNavigationController>(std::make_unique<CustomViewController>());
    // The navigation controller is moved into the tab list and then into the shell, so a guarded
    // pointer is kept to push onto it afterwards.
    QPointer<NavigationController> stack = navigation.get();
    std::vector<std::unique_ptr<ViewController>> tabs;
    tabs.push_back(std::move(navigation));
    shell->setViewControllers(std::move(tabs));
    (*window)->setRootViewController(std::move(shell));
    // The turn tests change the device orientation through Application, and this window is made
    // the key window before the screen is pushed.
    Application::shared().setKeyWindow(window->get());
    auto screen = VideoPlayViewController::forListItem(videoRecord(kVideo, u"M"_s, u"星光大道"_s), nullptr);
    video = screen.get();
    stack->pushViewController(std::move(screen), true);
    // Only the push animation is let run here; unlike open(), nothing is settled, so a test that
    // needs the first episode playing calls SETTLE itself.
    clock->advance(0.5);
    return video;
}

VideoPlayViewController *VideoModulesTest::openVod(const QString &ids)
{
    // Every on-demand screen uses class "M"; an empty ids is passed by
    // withoutIdOnDemandAsksNothing.
    return open(VideoPlayViewController::forListItem(videoRecord(ids, u"M"_s, u"星光大道"_s), nullptr));
}

VideoPlayViewController *VideoModulesTest::openLive()
{
    // Built directly rather than from a list item: one live address, the channel, the video id and
    // class "M".
    auto screen = std::make_unique<VideoPlayViewController>(MovieType::kLive);
    screen->initLivePlayUrlData({kAddress});
    screen->setPlayChannleIds(kChannel);
    screen->setPlayIds(kVideo);
    screen->setPlayClassIds(u"M"_s);
    return open(std::move(screen));
}

// Tabs and pages ----------------------------------------------------------------------------------

void VideoModulesTest::pagerPerMode_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<int>("openKey");
    QTest::addColumn<QString>("openPage");
    QTest::addColumn<QStringList>("openLoads");
    // The class word is looked up in the same table the screen uses, so the expected load text
    // follows that table instead of hard-coding it.
    const QString word = MediaPlayDefault::getMovieClassType().value(u"M"_s);
    // On demand, tab 1 opens the page under key 1001, which asks for the sources of kVideo with
    // the detail type.
    QTest::newRow("on-demand") << MovieType::kVod << QStringList{u"详情·评论"_s, u"剧集"_s, u"相关推荐"_s, u"明星秀"_s}
                               << 1001 << u"SeriesViewController"_s
                               << QStringList{"requestSourceWithType " + word + ", " + kVideo + ", DETAIL_TYPE"};
    // Live, tab 1 opens key 1004, which asks for the channel's guide for today's date from
    // CommonMethod.
    QTest::newRow("live") << MovieType::kLive << QStringList{u"详情·评论"_s, u"直播"_s, u"点播"_s, u"明星秀"_s} << 1004
                          << u"LiveDetailViewController"_s
                          << QStringList{"requestLiveEpgWithChinnelId " + kChannel + ", " +
                                         CommonMethod::getTodaySystemData() + ", LIVE_EPG_CHANNEL_TYPE"};
}

void VideoModulesTest::pagerPerMode()
{
    QFETCH(QString, mode);
    QFETCH(QStringList, titles);
    QFETCH(int, openKey);
    QFETCH(QString, openPage);
    QFETCH(QStringList, openLoads);
    mode == MovieType::kVod ? openVod() : openLive();
    TabPagerController *pager = video->videoScrollView();
    QVERIFY(pager);
    // The pager is a child of the screen and sits at y 200 with height 324 in the 320-wide window.
    QCOMPARE(pager->parentViewController(), video.data());
    QCOMPARE(ui::frame(pager->view()), QRectF(0, 200, 320, 324));
    QCOMPARE(pager->tabCount(), 4);
    QCOMPARE(pager->activeTabIndex(), 1);
    QCOMPARE(pager->tabHeight, 35);
    QCOMPARE(pager->tabWidth, 80);
    QCOMPARE(pager->indicatorColor, ui::rgb(79, 181, 19));
    QCOMPARE(pager->tabsViewBackgroundColor, QColor(Qt::white));
    QCOMPARE(pager->filterWidth, 0);
    // Only tab 1 is selected; the colour is checked only on unselected tabs, which all use
    // 43,43,43.
    for (int i = 0; i < 4; ++i) {
        TabView *tab = pager->tabViewAtIndex(i);
        QVERIFY(tab);
        QCOMPARE(tab->isSelected(), i == 1);
        auto *label = tab->findChild<Label *>();
        QVERIFY(label);
        QCOMPARE(label->text(), titles.at(i));
        QCOMPARE(label->font().pointSizeF(), ui::systemFont(16).pointSizeF());
        if (i != 1)
            QCOMPARE(label->textColor(), ui::rgb(43, 43, 43));
    }
    VideoModulePage *opened = page(openKey);
    QVERIFY(opened);
    QCOMPARE(opened->title(), openPage);
    // 289 is the pager's 324 minus the 35 of the tab row.
    QCOMPARE(opened->pageHeight(), 289);
    QCOMPARE(opened->moduleDelegate(), video.data());
    // Opening the screen asks the opened page exactly once.
    QCOMPARE(moduleLoads.of(opened), openLoads);
}

// Tabs in order 0, 2, 3, then 1 again; each activation asks once more.
void VideoModulesTest::everyActivationAsksItsPage_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("loads");
    const QString word = MediaPlayDefault::getMovieClassType().value(u"M"_s);
    const QString idArgs = word + ", " + kVideo;
    // The details page makes two loads per activation, details and then user comments, both with
    // the class word and kVideo.
    const QStringList details{"requestDetailsWithType " + idArgs + ", DETAIL_TYPE",
                              "requestUserCommentsWithType " + idArgs + ", USER_COMMENT_TYPE"};
    // The celebrities page first gets the class word, then asks once with all star names joined by
    // commas, taken from the list set in the test.
    const QStringList star{"setVideoType " + word, u"requestStarInfoWithName 甲,乙,丙, STAR_INFO_TYPE"_s};
    QTest::newRow("on-demand details") << MovieType::kVod << 0 << 1000 << details;
    QTest::newRow("on-demand related") << MovieType::kVod << 2 << 1002
                                       << QStringList{"requestRelatedRecommendWithType " + idArgs + ", RELATED_TYPE"};
    QTest::newRow("on-demand celebrities") << MovieType::kVod << 3 << 1003 << star;
    QTest::newRow("live details") << MovieType::kLive << 0 << 1000 << details;
    QTest::newRow("live on-demand") << MovieType::kLive << 2 << 1005
                                    << QStringList{"requestVodDetailsWithType " + idArgs + ", DETAIL_TYPE"};
    QTest::newRow("live celebrities") << MovieType::kLive << 3 << 1003 << star;
}

void VideoModulesTest::everyActivationAsksItsPage()
{
    QFETCH(QString, mode);
    QFETCH(int, tab);
    QFETCH(int, key);
    QFETCH(QStringList, loads);
    mode == MovieType::kVod ? openVod() : openLive();
    // The episodes module's detail reply filled the names on demand; the test's own stand in.
    AppManager::instance().starNameArray = QStringList{u"甲"_s, u"乙"_s, u"丙"_s};
    const int openKey = mode == MovieType::kVod ? 1001 : 1004;
    QVERIFY(tapTab(tab));
    QVERIFY(page(key));
    QCOMPARE(moduleLoads.of(page(key)), loads);
    // Moving away from the opened tab does not ask it again; it keeps only its opening load.
    QCOMPARE(moduleLoads.of(page(openKey)).size(), 1);
    QVERIFY(tapTab(1));
    // Coming back to tab 1 repeats the identical load, so the count goes from 1 to 2.
    QCOMPARE(moduleLoads.of(page(openKey)).size(), 2);
    QCOMPARE(moduleLoads.of(page(openKey)).at(1), moduleLoads.of(page(openKey)).at(0));
    QVERIFY(tapTab(tab));
    // The second activation of the same tab repeats its whole list, so two details activations
    // give four calls.
    QCOMPARE(moduleLoads.of(page(key)), loads + loads);
}

void VideoModulesTest::withoutIdOnDemandAsksNothing()
{
    // With an empty id the pages are still created on activation, but none of them asks for
    // anything.
    openVod(QString());
    for (int tab : {0, 2, 3, 1})
        QVERIFY(tapTab(tab));
    for (int key : {1000, 1001, 1002, 1003}) {
        // The key is passed as the failure message, to show which page failed.
        QVERIFY2(page(key), qPrintable(QString::number(key)));
        QVERIFY2(moduleLoads.of(page(key)).isEmpty(), qPrintable(QString::number(key)));
    }
}

void VideoModulesTest::starNamesAsOneText_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("text");
    // Names are joined with commas and no spaces.
    QTest::newRow("three") << QStringList{u"甲"_s, u"乙"_s, u"丙"_s} << u"甲,乙,丙"_s;
    QTest::newRow("one") << QStringList{u"甲"_s} << u"甲"_s;
    // An empty list gives an empty text; QString compares a null string equal to an empty one.
    QTest::newRow("none") << QStringList{} << QString();
}

void VideoModulesTest::starNamesAsOneText()
{
    QFETCH(QStringList, names);
    QFETCH(QString, text);
    QCOMPARE(VideoPlayViewController::movieStarWithData(names), text);
}

// Reports -------------------------------------------------------------------------------------------

void VideoModulesTest::detailSetsTheShareRecord()
{
    openVod();
    // One detail message sets the title on both the screen's share record and the player's, which
    // keyText reads back.
    video->movieDetailMessage(videoRecord(kVideo, u"M"_s, u"分享标题"_s));
    QCOMPARE(RecordJson::keyText(video->shareVideoModel.title), u"分享标题"_s);
    QCOMPARE(RecordJson::keyText(video->moviePlayer()->movieShareModel.title), u"分享标题"_s);
}

void VideoModulesTest::relatedPickReplacesThePager()
{
    openVod();
    // A raw pointer is enough here: the player is expected to stay the same object after the pick.
    NimboMovieViewController *player = video->moviePlayer();
    QPointer<TabPagerController> oldPager = video->videoScrollView();
    QPointer<VideoModulePage> oldSeries = page(1001);
    // The call count before the pick indexes the first call the pick causes; value() yields an
    // empty string if there is none, so the compare fails instead of reading out of range.
    const qsizetype before = fakes->last()->calls.size();
    video->relatedMovieSelectWithData(videoRecord(u"100002"_s, u"T"_s, u"新的视频"_s));
    // The old video stops at once; the new pager's episodes module then starts the new one.
    QCOMPARE(fakes->last()->calls.value(before), u"stop"_s);
    // The replaced pager is removed on the clock, so settling is needed before its guarded
    // pointers turn null.
    SETTLE();
    QVERIFY(!oldPager);
    QVERIFY(!oldSeries);
    QVERIFY(video->videoScrollView());
    QCOMPARE(video->videoScrollView()->activeTabIndex(), 1);
    QCOMPARE(video->moviePlayer(), player);
    QCOMPARE(video->currentVideoId(), u"100002"_s);
    QVERIFY(shows(player->view(), u"新的视频"_s));
    auto *series = qobject_cast<SeriesViewController *>(page(1001));
    QVERIFY(series);
    // The new episodes page takes its class from the picked record, "T", not the screen's first
    // "M".
    QCOMPARE(series->classType(), u"T"_s);
    QCOMPARE(moduleLoads.of(series).size(), 1);
    // The new episodes page asks once, and with the picked id.
    QVERIFY(moduleLoads.of(series).first().contains(u"100002"_s));
}

void VideoModulesTest::celebrityPickInLiveReplacesThePlayer()
{
    openLive();
    QPointer<NimboMovieViewController> livePlayer = video->moviePlayer();
    // A pick made in live mode with the live type switches the whole screen to on-demand, with a
    // new player object.
    video->relatedStarMovieSelectWithData(videoRecord(u"100002"_s, u"M"_s, u"明星作品"_s), MovieType::kLive);
    SETTLE();
    QVERIFY(!livePlayer);
    QVERIFY(video->moviePlayer());
    QCOMPARE(video->moviePlayer()->movieCateType, MovieType::kVod);
    // The new player's view sits directly in the screen's view.
    QCOMPARE(video->moviePlayer()->view()->parentWidget(), video->view());
    QCOMPARE(video->movieType(), MovieType::kVod);
    // Tab 1 is relabelled to the on-demand episodes title.
    QCOMPARE(video->videoScrollView()->tabViewAtIndex(1)->findChild<Label *>()->text(), u"剧集"_s);
    QVERIFY(qobject_cast<SeriesViewController *>(page(1001)));
    // The live pages stay in the dictionary until a live pager asks again.
    QVERIFY(video->movieDict.contains(1004));
}

void VideoModulesTest::fullScreenChangeRebuildsOnce_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("skipsFirstReport");
    // On demand the rebuilt episodes module reports its first episode, which is not played.
    QTest::newRow("on-demand") << MovieType::kVod << true;
    QTest::newRow("live") << MovieType::kLive << false;
}

void VideoModulesTest::fullScreenChangeRebuildsOnce()
{
    QFETCH(QString, mode);
    QFETCH(bool, skipsFirstReport);
    const bool vod = mode == MovieType::kVod;
    vod ? openVod() : openLive();
    // Calls the rebuild that belongs to the mode under test.
    const auto rebuild = [&] { vod ? video->reCreateVodVideoScrollView() : video->reCreateLiveVideoScrollView(); };
    QPointer<TabPagerController> first = video->videoScrollView();
    // With no change pending, a rebuild keeps the existing pager.
    rebuild();
    QCOMPARE(video->videoScrollView(), first.data());

    // The player's call count before the change; the rebuild must add no calls.
    const int playing = fakes->last()->calls.size();
    // A video change sets the shared isPlayVideoChange flag, which the next rebuild consumes.
    video->moviePlayVideoChangeWithData(videoRecord(u"100002"_s, u"M"_s, u"新的视频"_s));
    QVERIFY(AppManager::instance().isPlayVideoChange);
    rebuild();
    SETTLE();
    // After the change, the rebuild replaced the pager and both flags went back to false.
    QVERIFY(!first);
    QPointer<TabPagerController> second = video->videoScrollView();
    QVERIFY(second);
    QCOMPARE(video->movieType(), mode);
    QVERIFY(!AppManager::instance().isPlayVideoChange);
    QVERIFY(!video->isPlayVodOrEpgChange);
    if (skipsFirstReport) {
        auto *series = qobject_cast<SeriesViewController *>(page(1001));
        QVERIFY(series && !series->seriesArr().isEmpty());
    }
    // No new calls reached the player: the rebuilt module's report did not restart playback.
    QCOMPARE(fakes->last()->calls.size(), playing);

    // The flag was consumed, so a second rebuild keeps the new pager: one rebuild per change.
    rebuild();
    QCOMPARE(video->videoScrollView(), second.data());
}

// A rebuilt episodes module that never reports must not swallow the user's own pick.
void VideoModulesTest::userPickClearsTheSkip_data()
{
    // Cases 0 and 1 pick through the episodes module, 2 and 3 through the player's own panels.
    QTest::addColumn<int>("pick");
    QTest::newRow("module episode") << 0;
    QTest::newRow("module source") << 1;
    QTest::newRow("player's episode panel") << 2;
    QTest::newRow("player's source list") << 3;
}

void VideoModulesTest::userPickClearsTheSkip()
{
    QFETCH(int, pick);
    openVod();
    // A change followed by a rebuild sets isPlayVodOrEpgChange, the mark that skips the rebuilt
    // module's first report.
    video->moviePlayVideoChangeWithData(videoRecord(kVideo, u"M"_s, u"星光大道"_s));
    video->reCreateVodVideoScrollView();
    QVERIFY(video->isPlayVodOrEpgChange);
    // An episode with a link and a source key, passed to the screen after the pick.
    MoviePlayDetailModel episode;
    episode.link = u"http://example.invalid/ep2"_s;
    episode.key_en = u"src"_s;
    switch (pick) {
    case 0:
        // Section 0, episode index 1.
        video->movieChangeSeriesWithSectionIndex(0, 1);
        break;
    case 1:
        video->movieChangeSourceWithIndex(1);
        break;
    case 2:
        video->moviePlaySeriesChangeWithData(episode, 0, 1);
        // The episodes module marks the same episode.
        QCOMPARE(moduleLoads.of(page(1001)).last(), u"updateSeriesInfoWithSection 0, 1"_s);
        break;
    default:
        video->moviePlaySourceSelectWithIndex(1);
        break;
    }
    // Each of the four picks clears the skip mark.
    QVERIFY(!video->isPlayVodOrEpgChange);
    // The episode handed over after the pick reaches the play API, so the pick was not swallowed.
    video->moviePlaySourceData(episode);
    SETTLE();
    QVERIFY(!service.requestsTo(QString(ServiceConstants::playApiPath)).isEmpty());
}

// The player's source list hands the pick to the episodes module, which loads and plays that source.
void VideoModulesTest::playerSourcePickSwitchesTheEpisodesModule()
{
    // The sample service's uneven series, class "T", whose sources have different episode counts.
    open(VideoPlayViewController::forListItem(videoRecord(SampleService::unevenSeriesId(), u"T"_s, u"双城来信"_s),
                                              nullptr));
    auto *series = qobject_cast<SeriesViewController *>(page(1001));
    QVERIFY(series);
    // Source 0 lists 20 episodes.
    QCOMPARE(series->seriesArr().size(), 20);
    // The log is cleared, so the counts below cover only what the source pick causes.
    service.clearRequestLog();
    video->moviePlaySourceSelectWithIndex(1);
    SETTLE();
    QCOMPARE(series->currentSourceIndex, 1);
    // Source 1 lists 5 episodes, loaded by exactly one drama request carrying that source's
    // key_en.
    QCOMPARE(series->seriesArr().size(), 5);
    const QList<ServerRequest> dramas = service.requestsTo(service.serviceUrl(u"video.drama"_s).path());
    QCOMPARE(dramas.size(), 1);
    QCOMPARE(dramas.first().param(u"key_en"_s), u"feiyu"_s);
    QCOMPARE(video->moviePlayer()->movieSourceIndex, 1);
    // The player switched to source 1 and played it with one play-API request.
    QCOMPARE(service.requestsTo(QString(ServiceConstants::playApiPath)).size(), 1);
}

// Turns ------------------------------------------------------------------------------------------------

void VideoModulesTest::fullScreenButtonTurnsAndBack()
{
    openInShell();
    AppManager &app = AppManager::instance();
    QCOMPARE(windowSize(), QSize(320, 568));
    QVERIFY(pagerShown());
    // The button turn makes the window 568x320 LandscapeRight, hides the pager, and leaves
    // isHandRotationLangscape false.
    video->changeViewOrientationToLangscape();
    QCOMPARE(windowSize(), QSize(568, 320));
    QCOMPARE((*window)->orientation(), Orientation::LandscapeRight);
    QVERIFY(!pagerShown());
    QVERIFY(!video->moviePlayer()->isPortrait);
    QVERIFY(!app.isHandRotationLangscape);
    // Both flags are cleared once more 3 seconds after the turn.
    app.isHandRotationLangscape = true;
    app.isHandRotationPortrait = true;
    // Both flags are still set at 2.9 seconds and cleared by 3.1, so the reset fires at the
    // 3-second mark.
    clock->advance(2.9);
    QVERIFY(app.isHandRotationLangscape && app.isHandRotationPortrait);
    clock->advance(0.2);
    QVERIFY(!app.isHandRotationLangscape && !app.isHandRotationPortrait);

    // Turning back restores 320x568, shows the pager and marks the player upright.
    video->changeViewOrientationToPortrait();
    QCOMPARE(windowSize(), QSize(320, 568));
    QVERIFY(pagerShown());
    QVERIFY(video->moviePlayer()->isPortrait);
    QVERIFY(!app.isHandRotationPortrait);
}

void VideoModulesTest::userTurn_data()
{
    // A device turn changes the window only while the video screen is on top; otherwise the window
    // stays upright.
    QTest::addColumn<bool>("onVideoScreen");
    QTest::addColumn<QSize>("size");
    QTest::newRow("video screen") << true << QSize(568, 320);
    QTest::newRow("another screen") << false << QSize(320, 568);
}

void VideoModulesTest::userTurn()
{
    QFETCH(bool, onVideoScreen);
    QFETCH(QSize, size);
    openInShell();
    if (!onVideoScreen) {
        // Popping without animation and then settling leaves the stack's empty root screen on top.
        video->navigationController()->popViewController(false);
        SETTLE();
    }
    Application::shared().setDeviceOrientation(Orientation::LandscapeLeft);
    QCOMPARE(windowSize(), size);
    if (onVideoScreen) {
        QVERIFY(!pagerShown());
        QVERIFY(!video->moviePlayer()->isPortrait);
        // Back to portrait shows the pager again and marks the player upright.
        Application::shared().setDeviceOrientation(Orientation::Portrait);
        QVERIFY(pagerShown());
        QVERIFY(video->moviePlayer()->isPortrait);
    }
}

void VideoModulesTest::changeInFullScreenRebuildsOnReturn()
{
    openInShell();
    SETTLE(); // the first episode plays
    video->changeViewOrientationToLangscape();
    // A snapshot of the player's calls in full screen, compared after the return.
    const QStringList calls = fakes->last()->calls;
    // The change is made while in full screen; the pager is rebuilt only when the screen turns
    // back.
    video->moviePlayVideoChangeWithData(videoRecord(u"100002"_s, u"M"_s, u"新的视频"_s));
    QPointer<TabPagerController> before = video->videoScrollView();
    video->changeViewOrientationToPortrait();
    SETTLE();
    QVERIFY(!before);
    QPointer<TabPagerController> rebuilt = video->videoScrollView();
    QVERIFY(rebuilt);
    QVERIFY(pagerShown());
    // The rebuilt episodes module's first report was skipped: the player kept what it played.
    QVERIFY(!video->isPlayVodOrEpgChange);
    QCOMPARE(fakes->last()->calls, calls);
    // A turn out and back with no change pending keeps the rebuilt pager.
    video->changeViewOrientationToLangscape();
    video->changeViewOrientationToPortrait();
    SETTLE();
    QCOMPARE(video->videoScrollView(), rebuilt.data());
}

void VideoModulesTest::lockedFullScreenRefusesTurn()
{
    openInShell();
    video->changeViewOrientationToLangscape();
    NimboMovieViewController *player = video->moviePlayer();
    // The lock button is found by its tag in the player's control view.
    auto *lock = ui::viewWithTag<Button>(player->controlView(), NimboMovieViewController::kLockBtnTag);
    QVERIFY(lock);
    // The first click locks: a portrait turn then leaves the window at 568x320 with the pager
    // hidden.
    player->lockScreenClick(lock);
    Application::shared().setDeviceOrientation(Orientation::Portrait);
    QCOMPARE(windowSize(), QSize(568, 320));
    QVERIFY(!pagerShown());
    // A second click unlocks, and the same turn then goes through.
    player->lockScreenClick(lock);
    Application::shared().setDeviceOrientation(Orientation::Portrait);
    QCOMPARE(windowSize(), QSize(320, 568));
    QVERIFY(pagerShown());
}

// Generates main() for this test class; the moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_MAIN(VideoModulesTest)
#include "tst_videomodules.moc"
