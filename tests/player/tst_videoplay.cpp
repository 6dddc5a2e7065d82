// The video screen against the sample service, on the fake back-end under virtual time: its
// openers' recipes and geometry, live start, the bottom bar with its login gate and behaviour
// records, the stored positions, resuming after the share panel, the hand-over to the remote
// control, and what appearing and leaving keep.
#include "AppManager.h"
#include "AppSettings.h"
#include "BehaviorRecord.h"
#include "ControlViewController.h"
#include "CustomNavigationController.h"
#include "CustomViewController.h"
#include "FakeMoviePlayer.h"
#include "Images.h"
#include "LoginViewController.h"
#include "ProgressHUD.h"
#include "RemoteServerManager.h"
#include "SampleService.h"
#include "Scheduler.h"
#include "ScreenTest.h"
#include "ToolUtil.h"
#include "VideoPlayViewController.h"
#include "ViewTestHelpers.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;
using State = MoviePlayer::PlaybackState;

namespace {

// Runs the video play screen in on-demand, live and news modes against the sample service, with
// fake movie players and a virtual clock. open makes an Opener the root of a
// CustomNavigationController and pushes the screen on top of it. Tests then read the bottom bar
// and the fake back-end's call log. They also read the positions ToolUtil stores, the behaviour
// records the service logged, and the shared flags on AppManager. init sets isBeamoPlay and
// starNameArray so leaving the screen can be seen to clear them. An Opener set as the screen's
// delegate pushes a ControlViewController, which lets the hand-over be seen on the navigation
// stack.
const QString kUser = u"tester@tolva.test"_s;
const QString kVideo = u"100001"_s; // a video of the sample catalogue
const QString kChannel = u"301"_s;  // a channel of the sample catalogue
// Tests that store positions add a query per data row to this address, so the rows do not share a
// stored entry.
const QString kAddress = u"http://127.0.0.1:9/media/vod/a.m3u8"_s;

// An opener of the video screen; the adopting one opens the remote control as the lists do.
class Opener : public CustomViewController, public VideoPlayDelegate
{
public:
    // The screen calls this on hand-over; the pushed control hides the bottom bar and keeps the
    // dictionary, which handOver compares.
    void showBeamoControlViewWithData(const QVariantMap &videoDict) override
    {
        auto control = std::make_unique<ControlViewController>();
        control->setVideoDict(videoDict);
        control->hidesBottomBarWhenPushed = true;
        navigationController()->pushViewController(std::move(control), true);
    }
};

QImage pictureOf(const QString &name)
{
    // Converting to QImage lets a button's picture be compared for equality with the named image.
    return Images::named(name).toImage();
}

} // namespace

class VideoPlayTest : public QObject, public ScreenTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void openersBuildTheScreen_data();
    void openersBuildTheScreen();
    void liveWithAddressesPlaysAtOnce();
    void liveWithoutAddressesAsksForThem();

    void backStoresThePosition_data();
    void backStoresThePosition();
    void pauseStoresThePosition_data();
    void pauseStoresThePosition();

    void signedOutOpensLoginAndKeepsPlaying_data();
    void signedOutOpensLoginAndKeepsPlaying();
    void signedInSendsTheRecord_data();
    void signedInSendsTheRecord();
    void newsButtonsDoNothing();
    void historyRecord_data();
    void historyRecord();
    void replyWithoutStatusShowsNothing();

    void reductionMovieState_data();
    void reductionMovieState();
    void checkIsMoviePlay_data();
    void checkIsMoviePlay();

    void handOver_data();
    void handOver();
    void appearingAndLeaving_data();
    void appearingAndLeaving();

private:
    // Pushes the screen on a stack whose root is the opener; the screen stays the caller's to read.
    VideoPlayViewController *open(std::unique_ptr<VideoPlayViewController> video, bool adopting = true);
    void signIn();
    // Null if the window's root is not a NavigationController.
    NavigationController *nav() const { return qobject_cast<NavigationController *>((*window)->rootViewController()); }
    FakeMoviePlayer *backEnd() const { return fakes->last(); }
    // The logged behaviour records of any behaviorType; each test reads the type from the request
    // itself.
    QList<ServerRequest> records() const { return service.requestsTo(path("behavior.addBehavioral")); }
    QString path(const char *name) const { return service.serviceUrl(QString::fromLatin1(name)).path(); }

    std::unique_ptr<FakeMoviePlayers> fakes;
    QPointer<Opener> opener;
    QPointer<VideoPlayViewController> video;
};

void VideoPlayTest::initTestCase()
{
    QVERIFY(startService());
    // The user is added once for the whole run; tests sign in with it as needed.
    service.addUser(kUser, u"secret1"_s);
}

void VideoPlayTest::init()
{
    resetState();
    AppManager &app = AppManager::instance();
    // Set before each test so backStoresThePosition can show that leaving clears both.
    app.isBeamoPlay = true;
    app.starNameArray = QStringList{u"演员"_s};
    fakes = std::make_unique<FakeMoviePlayers>();
}

void VideoPlayTest::cleanup()
{
    tearDown();
    fakes.reset();
}

void VideoPlayTest::signIn()
{
    // Both a token and the login flag are set; historyRecord sets only the token to show the token
    // alone is enough.
    AppManager::instance().accessToken = service.signIn(kUser);
    AppManager::instance().isUserLogin = true;
}

VideoPlayViewController *VideoPlayTest::open(std::unique_ptr<VideoPlayViewController> screen, bool adopting)
{
    openWindow();
    // With the Opener at the root, a pop goes back to it and a hand-over can push on top of it.
    auto root = std::make_unique<Opener>();
    opener = root.get();
    (*window)->setRootViewController(std::make_unique<CustomNavigationController>(std::move(root)));
    // Only an adopting opener becomes the delegate; otherwise the screen has no one to hand over
    // to.
    if (adopting)
        screen->setVideoPlayDelegate(opener);
    video = screen.get();
    nav()->pushViewController(std::move(screen), true);
    // Half a second lets the animated push finish. There is no settle here, so tests that need
    // loads to finish call SETTLE themselves.
    clock->advance(0.5);
    return video;
}

// Opening ---------------------------------------------------------------------------------------

void VideoPlayTest::openersBuildTheScreen_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("normal");
    QTest::addColumn<QStringList>("pressed");
    const QStringList normal{u"Media_back_normal"_s, u"Media_recommended_normal"_s, u"Media_collection_normal"_s,
                             u"Media_share_normal"_s};
    const QStringList pressed{u"Media_back_press"_s, u"Media_recommended_press"_s, u"Media_collection_press"_s,
                              u"Media_share_press"_s};
    QTest::newRow("on-demand") << MovieType::kVod << normal << pressed;
    QTest::newRow("live") << MovieType::kLive << normal << pressed;
    // News shows the un-recommended and un-collected pictures for both states of those two
    // buttons; newsButtonsDoNothing checks that they do nothing.
    QTest::newRow("news") << MovieType::kNews
                          << QStringList{u"Media_back_normal"_s, u"Media_unrecommended_normal"_s,
                                         u"Media_uncollection_normal"_s, u"Media_share_normal"_s}
                          << QStringList{u"Media_back_press"_s, u"Media_unrecommended_normal"_s,
                                         u"Media_uncollection_normal"_s, u"Media_share_press"_s};
}

void VideoPlayTest::openersBuildTheScreen()
{
    QFETCH(QString, mode);
    QFETCH(QStringList, normal);
    QFETCH(QStringList, pressed);
    std::unique_ptr<VideoPlayViewController> screen;
    if (mode == MovieType::kVod) {
        MovieListModel item;
        item.title = u"星光大道"_s;
        item.ids = kVideo;
        item.classId = u"M"_s;
        // The list-item opener takes the title, ids and class from the item; no delegate is given.
        screen = VideoPlayViewController::forListItem(item, nullptr);
    } else if (mode == MovieType::kLive) {
        screen = std::make_unique<VideoPlayViewController>(mode);
        screen->initLivePlayUrlData({kAddress});
        screen->setPlayLiveTvName(u"海港生活"_s);
        screen->setPlayChannleIds(kChannel);
    } else {
        screen = std::make_unique<VideoPlayViewController>(mode, u"information"_s, u"tag"_s);
        screen->setPlayLinkUrl(u"http://127.0.0.1:9/news"_s);
    }
    open(std::move(screen));
    QCOMPARE(video->movieType(), mode);
    QWidget *root = video->view();
    // The screen fills a 320 by 568 window.
    QCOMPARE(ui::frame(root), QRectF(0, 0, 320, 568));
    QCOMPARE(ui::frame(ui::viewWithTag(root, VideoPlayViewController::kStripTag)), QRectF(0, 0, 320, 20));
    NimboMovieViewController *player = video->moviePlayer();
    QVERIFY(player);
    // The player sits under the 20-point strip and is 180 points high, so it ends at 200.
    QCOMPARE(ui::frame(player->view()), QRectF(0, 20, 320, 180));
    QCOMPARE(player->movieCateType, mode);
    QVERIFY(player->isPortrait);
    QCOMPARE(player->nimboMovieDelegate(), static_cast<NimboMovieDelegate *>(video));
    // The back-end's own controls are turned off.
    QCOMPARE(player->moviePlayer()->controlStyle(), MoviePlayer::ControlStyle::None);
    if (mode == MovieType::kVod)
        QCOMPARE(player->movieVideoName, u"星光大道"_s);
    if (mode == MovieType::kLive)
        QCOMPARE(player->movieLiveTvName, u"海港生活"_s);
    // The module area fills the space between the player (ending at 200) and the bar (starting at
    // 524).
    QCOMPARE(ui::frame(ui::viewWithTag(root, VideoPlayViewController::kModuleAreaTag)), QRectF(0, 200, 320, 324));
    TAKE_VIEW(ImageView, bar, root, VideoPlayViewController::kBottomBarTag);
    QCOMPARE(ui::frame(bar), QRectF(0, 524, 320, 44));
    QCOMPARE(bar->image().toImage(), pictureOf(u"Media_play_bottom"_s));
    for (int i = 0; i < 4; ++i) {
        TAKE_VIEW(Button, button, bar, VideoPlayViewController::kBackTag + i);
        // Four 80-point buttons with tags from kBackTag onwards fill the 320-point bar: button i
        // starts at i * 80.
        QCOMPARE(ui::frame(button), QRectF(i * 80, 0, 80, 44));
        QCOMPARE(button->imageForState(Button::Normal).toImage(), pictureOf(normal.at(i)));
        QCOMPARE(button->imageForState(Button::Highlighted).toImage(), pictureOf(pressed.at(i)));
    }
}

void VideoPlayTest::liveWithAddressesPlaysAtOnce()
{
    auto screen = std::make_unique<VideoPlayViewController>(MovieType::kLive);
    const QStringList addresses{kAddress, u"http://127.0.0.1:9/media/vod/b.m3u8"_s};
    screen->initLivePlayUrlData(addresses);
    screen->setPlayChannleIds(kChannel);
    open(std::move(screen), false);
    // With addresses given, the first one starts at once: set the content, prepare it, play it, in
    // that order.
    QCOMPARE(backEnd()->calls, (QStringList{"setContentUrl " + kAddress, "prepareToPlay", "play"}));
    QCOMPARE(backEnd()->state, State::Playing);
    // The whole address list goes to the player as its list of sources.
    QCOMPARE(video->moviePlayer()->movieLiveSourceArr, addresses);
    SETTLE();
    // Since addresses were given, no EPG request is sent.
    QVERIFY(service.requestsTo(path("epg.myChannelEpg")).isEmpty());
}

void VideoPlayTest::liveWithoutAddressesAsksForThem()
{
    auto screen = std::make_unique<VideoPlayViewController>(MovieType::kLive);
    // With no addresses, the channel id from the EPG entry at currentEpgIndex drives the request.
    screen->setLiveEpgArr(QJsonArray{QJsonObject{{"channelId", kChannel}}});
    screen->setCurrentEpgIndex(0);
    screen->setPlayChannleIds(kChannel);
    open(std::move(screen));
    SETTLE();
    const QList<ServerRequest> asked = service.requestsTo(path("epg.myChannelEpg"));
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().param(u"channelIds"_s), kChannel);
    // The reply's first channel plays, its addresses become the player's source list.
    const QString first = service.baseUrl().toString() + u"/media/live/301.m3u8"_s;
    QCOMPARE(backEnd()->calls, (QStringList{"setContentUrl " + first, "prepareToPlay", "play"}));
    // The second source is the same address with "?line=2" added.
    QCOMPARE(video->moviePlayer()->movieLiveSourceArr, (QStringList{first, first + u"?line=2"_s}));
    QCOMPARE(video->moviePlayer()->movieLiveTvName, u"东海卫视"_s);
    // The fetched addresses go to the player, not to the screen's liveUrlArr.
    QVERIFY(video->liveUrlArr().isEmpty());
}

// Stored positions -----------------------------------------------------------------------------

void VideoPlayTest::backStoresThePosition_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("stored");
    // A position of 42.9 seconds is stored as 42 for on-demand; for live and news, readUrl reads
    // 0.
    QTest::newRow("on-demand") << MovieType::kVod << 42;
    QTest::newRow("live") << MovieType::kLive << 0;
    QTest::newRow("news") << MovieType::kNews << 0;
}

void VideoPlayTest::backStoresThePosition()
{
    QFETCH(QString, mode);
    QFETCH(int, stored);
    // The data tag makes a separate address for each row, so one row's stored value cannot show up
    // in another.
    const QString address = kAddress + u'?' + QString::fromLatin1(QTest::currentDataTag());
    open(std::make_unique<VideoPlayViewController>(mode), false);
    backEnd()->url = address;
    backEnd()->time = 42.9;
    TAKE_VIEW(Button, back, video->view(), VideoPlayViewController::kBackTag);
    TAP(back);
    clock->advance(0.5);
    QCOMPARE(ToolUtil::readUrl(address), stored);
    // The screen has been popped, leaving only the opener.
    QCOMPARE(nav()->count(), 1);
    // Leaving clears the shared flags that init set.
    QVERIFY(AppManager::instance().starNameArray.isEmpty());
    QVERIFY(!AppManager::instance().isBeamoPlay);
}

void VideoPlayTest::pauseStoresThePosition_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("stored");
    // On pause, 17.6 seconds is stored as 17 for on-demand and news; for live, readUrl reads 0.
    QTest::newRow("on-demand") << MovieType::kVod << 17;
    QTest::newRow("news") << MovieType::kNews << 17;
    QTest::newRow("live") << MovieType::kLive << 0;
}

void VideoPlayTest::pauseStoresThePosition()
{
    QFETCH(QString, mode);
    QFETCH(int, stored);
    const QString address = kAddress + u"?pause-"_s + QString::fromLatin1(QTest::currentDataTag());
    auto screen = std::make_unique<VideoPlayViewController>(mode);
    // A live screen needs an address to start its player.
    if (mode == MovieType::kLive)
        screen->initLivePlayUrlData({address});
    open(std::move(screen), false);
    backEnd()->url = address;
    backEnd()->time = 17.6;
    backEnd()->state = State::Paused;
    // The state is set before the event is raised, so the back-end's state agrees with the event.
    backEnd()->raisePlaybackState(State::Paused);
    // On pause, the screen takes the back-end's url as currentMovieUrl.
    QCOMPARE(video->currentMovieUrl, address);
    QCOMPARE(ToolUtil::readUrl(address), stored);
}

// The login gate and the records ------------------------------------------------------------------

void VideoPlayTest::signedOutOpensLoginAndKeepsPlaying_data()
{
    QTest::addColumn<int>("tag");
    QTest::newRow("recommend") << VideoPlayViewController::kRecommendTag;
    QTest::newRow("collect") << VideoPlayViewController::kCollectTag;
}

void VideoPlayTest::signedOutOpensLoginAndKeepsPlaying()
{
    QFETCH(int, tag);
    auto screen = std::make_unique<VideoPlayViewController>(MovieType::kVod);
    screen->setPlayIds(kVideo);
    open(std::move(screen));
    // The back-end is started by hand, so there is a playing state to keep while the login sheet
    // is shown.
    backEnd()->setContentUrl(kAddress);
    backEnd()->play();
    TAKE_VIEW(Button, button, video->view(), tag);
    TAP(button);
    clock->advance(0.5);
    auto *login = qobject_cast<LoginViewController *>(video->presentedViewController());
    QVERIFY(login);
    // The login screen is presented as a form sheet that captures the status bar's appearance.
    QCOMPARE(login->modalPresentationStyle, ViewController::ModalPresentationStyle::FormSheet);
    QVERIFY(login->modalPresentationCapturesStatusBarAppearance);

    // The sheet covers the screen for a while: it comes back with its player still playing.
    QPointer<FakeMoviePlayer> playing = backEnd();
    // The sheet is dismissed without animation; half a second lets the screen reappear.
    video->dismissViewController(false);
    clock->advance(0.5);
    QVERIFY(video->moviePlayer());
    // The same fake is still alive and playing, so reappearing neither dropped nor replaced the
    // player.
    QVERIFY(playing);
    QCOMPARE(playing->state, State::Playing);
    SETTLE();
    // While signed out, no behaviour record is sent.
    QVERIFY(records().isEmpty());
}

void VideoPlayTest::signedInSendsTheRecord_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("ids");
    QTest::addColumn<QString>("videoIds");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("recordedId");
    QTest::addColumn<QString>("toast");
    // When ids is set, it is what gets recorded: videoIds "999" is ignored and kVideo is sent.
    QTest::newRow("recommend by ids") << VideoPlayViewController::kRecommendTag << kVideo << u"999"_s << u"recommend"_s
                                      << kVideo << u"推荐成功"_s;
    // With no ids, the videoIds value is recorded instead.
    QTest::newRow("collect by videoId") << VideoPlayViewController::kCollectTag << QString() << kVideo << u"collect"_s
                                        << kVideo << u"收藏成功"_s;
    // Without any id the record still goes, and the server's answer is shown.
    QTest::newRow("collect without ids") << VideoPlayViewController::kCollectTag << QString() << QString()
                                         << u"collect"_s << QString() << u"视频不存在"_s;
}

void VideoPlayTest::signedInSendsTheRecord()
{
    QFETCH(int, tag);
    QFETCH(QString, ids);
    QFETCH(QString, videoIds);
    QFETCH(QString, type);
    QFETCH(QString, recordedId);
    QFETCH(QString, toast);
    signIn();
    auto screen = std::make_unique<VideoPlayViewController>(MovieType::kVod);
    // isNull, not isEmpty, so a null string in the data table means the setter is never called.
    if (!ids.isNull())
        screen->setPlayIds(ids);
    if (!videoIds.isNull())
        screen->setPlayVideoIds(videoIds);
    screen->setPlayClassIds(u"M"_s);
    open(std::move(screen));
    TAKE_VIEW(Button, button, video->view(), tag);
    TAP(button);
    SETTLE();
    // When signed in, no login sheet opens.
    QVERIFY(!video->presentedViewController());
    const QList<ServerRequest> sent = records();
    QCOMPARE(sent.size(), 1);
    QStringList keys;
    for (const auto &pair : sent.first().queryPairs)
        keys << pair.first;
    // The keys are compared as a list, so their order matters as well as their names.
    QCOMPARE(keys, (QStringList{"appKey", "appScrect", "token", "behaviorType", "behaviorJson"}));
    QCOMPARE(sent.first().param(u"token"_s), AppManager::instance().accessToken);
    QCOMPARE(sent.first().param(u"behaviorType"_s), type);
    const QJsonObject record = QJsonDocument::fromJson(sent.first().param(u"behaviorJson"_s).toUtf8()).object();
    // classId comes from setPlayClassIds; subTitle is "1", and source and breakPoint are empty
    // strings.
    QCOMPARE(record,
             (QJsonObject{
                 {"videoId", recordedId}, {"classId", "M"}, {"subTitle", "1"}, {"source", ""}, {"breakPoint", ""}}));
    // The toast shows up asynchronously, so QTRY_COMPARE waits for it.
    QTRY_COMPARE(ViewTest::toastTexts(video->view()), QStringList{toast});
}

void VideoPlayTest::newsButtonsDoNothing()
{
    signIn();
    open(std::make_unique<VideoPlayViewController>(MovieType::kNews, u"information"_s, u"tag"_s));
    AppManager::instance().isUserLogin = false; // not even the login gate answers
    for (int tag : {VideoPlayViewController::kRecommendTag, VideoPlayViewController::kCollectTag}) {
        TAKE_VIEW(Button, button, video->view(), tag);
        TAP(button);
    }
    // The history call does nothing in news mode either.
    video->addPlayMovieToHistory();
    SETTLE();
    QVERIFY(!video->presentedViewController());
    QVERIFY(records().isEmpty());
}

void VideoPlayTest::historyRecord_data()
{
    QTest::addColumn<bool>("token");
    QTest::addColumn<QString>("ids");
    QTest::addColumn<int>("sentCount");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QStringList>("shown");
    // A remembered user has a token before the signed-in flag: that is enough.
    QTest::newRow("token, not flagged") << true << kVideo << 1 << true << QStringList();
    QTest::newRow("no token") << false << kVideo << 0 << false << QStringList();
    // Without ids the service refuses: the record is still sent, isHistoryChange stays false, and
    // the server's message is shown.
    QTest::newRow("refused") << true << QString() << 1 << false << QStringList{u"视频不存在"_s};
}

void VideoPlayTest::historyRecord()
{
    QFETCH(bool, token);
    QFETCH(QString, ids);
    QFETCH(int, sentCount);
    QFETCH(bool, changed);
    QFETCH(QStringList, shown);
    if (token)
        AppManager::instance().accessToken = service.signIn(kUser);
    auto screen = std::make_unique<VideoPlayViewController>(MovieType::kVod);
    screen->setPlayIds(ids);
    screen->setPlayClassIds(u"M"_s);
    open(std::move(screen));
    video->addPlayMovieToHistory();
    SETTLE();
    QCOMPARE(records().size(), sentCount);
    if (sentCount)
        QCOMPARE(records().first().param(u"behaviorType"_s), u"history"_s);
    // isHistoryChange is set only when the record is accepted.
    QCOMPARE(AppManager::instance().isHistoryChange, changed);
    QCOMPARE(ViewTest::toastTexts(video->view()), shown);
    QVERIFY(!video->presentedViewController());
}

void VideoPlayTest::replyWithoutStatusShowsNothing()
{
    signIn();
    // A reply with no status field must not produce a toast.
    service.setReplyBody(path("behavior.addBehavioral"), R"({"tolva": {}})");
    auto screen = std::make_unique<VideoPlayViewController>(MovieType::kVod);
    screen->setPlayIds(kVideo);
    open(std::move(screen));
    TAKE_VIEW(Button, button, video->view(), VideoPlayViewController::kCollectTag);
    TAP(button);
    SETTLE();
    QCOMPARE(records().size(), 1);
    QVERIFY(ViewTest::toastTexts(video->view()).isEmpty());
}

// Resuming after the share panel ----------------------------------------------------------------

void VideoPlayTest::reductionMovieState_data()
{
    QTest::addColumn<bool>("shareTapped");
    QTest::addColumn<bool>("wasPlaying");
    QTest::addColumn<State>("state");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<bool>("shareAfter");
    QTest::addColumn<bool>("playingAfter");
    // When the share button was tapped, the flag is cleared and the player is left alone;
    // isMoviePlay keeps its value.
    QTest::newRow("share tapped: only cleared") << true << true << State::Paused << QStringList() << false << true;
    QTest::newRow("was not playing") << false << false << State::Paused << QStringList() << false << false;
    // Paused while it was playing: play is called and isMoviePlay is cleared.
    QTest::newRow("paused: toggled") << false << true << State::Paused << QStringList{"play"} << false << false;
    // Stopped while it was playing: currentMovieUrl is loaded and played again, then paused, and
    // isMoviePlay is cleared.
    QTest::newRow("stopped: reloaded, then toggled")
        << false << true << State::Stopped << QStringList{"setContentUrl " + kAddress, "prepareToPlay", "play", "pause"}
        << false << false;
}

void VideoPlayTest::reductionMovieState()
{
    QFETCH(bool, shareTapped);
    QFETCH(bool, wasPlaying);
    QFETCH(State, state);
    QFETCH(QStringList, calls);
    QFETCH(bool, shareAfter);
    QFETCH(bool, playingAfter);
    open(std::make_unique<VideoPlayViewController>(MovieType::kVod));
    // This gives the stopped case an address to reload.
    video->currentMovieUrl = kAddress;
    video->isShareBtnClick = shareTapped;
    AppManager::instance().isMoviePlay = wasPlaying;
    backEnd()->state = state;
    // The opening calls are dropped, so only reductionMovieState's calls are compared.
    backEnd()->calls.clear();
    video->reductionMovieState();
    QCOMPARE(backEnd()->calls, calls);
    QCOMPARE(video->isShareBtnClick, shareAfter);
    QCOMPARE(AppManager::instance().isMoviePlay, playingAfter);
}

void VideoPlayTest::checkIsMoviePlay_data()
{
    QTest::addColumn<State>("state");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<bool>("remembered");
    // A playing player is paused and isMoviePlay remembers it; a paused one is left alone and the
    // flag is cleared.
    QTest::newRow("playing") << State::Playing << QStringList{"pause"} << true;
    QTest::newRow("paused") << State::Paused << QStringList() << false;
}

void VideoPlayTest::checkIsMoviePlay()
{
    QFETCH(State, state);
    QFETCH(QStringList, calls);
    QFETCH(bool, remembered);
    open(std::make_unique<VideoPlayViewController>(MovieType::kVod));
    // The flag starts opposite to the expected value, so the check shows the method wrote it.
    AppManager::instance().isMoviePlay = !remembered;
    backEnd()->state = state;
    video->checkIsMoviePlay();
    QCOMPARE(backEnd()->calls, calls);
    QCOMPARE(AppManager::instance().isMoviePlay, remembered);
}

// Hand-over and lifecycle --------------------------------------------------------------------------

void VideoPlayTest::handOver_data()
{
    QTest::addColumn<bool>("adopting");
    QTest::newRow("adopting opener") << true;
    QTest::newRow("opener without the hand-over") << false;
}

void VideoPlayTest::handOver()
{
    QFETCH(bool, adopting);
    open(std::make_unique<VideoPlayViewController>(MovieType::kVod), adopting);
    const QVariantMap videoDict{{"videoId", kVideo}, {"videoType", "film"}, {"seriesIndex", 2}};
    // The screen is popped and the dictionary goes to the delegate, if there is one.
    video->showAirPlayControlViewWithData(videoDict);
    clock->advance(0.5);
    SETTLE();
    QVERIFY(!video); // popped without animation, and gone
    auto *control = qobject_cast<ControlViewController *>(nav()->topViewController());
    // The control is on top only with an adopting opener; otherwise the opener itself is on top.
    QCOMPARE(bool(control), adopting);
    if (control)
        QCOMPARE(control->videoDict(), videoDict);
    else
        QCOMPARE(nav()->topViewController(), static_cast<ViewController *>(opener));
    // After the hand-over the window is back in portrait.
    QCOMPARE((*window)->orientation(), Orientation::Portrait);
}

void VideoPlayTest::appearingAndLeaving_data()
{
    QTest::addColumn<bool>("commenting");
    QTest::newRow("leaving releases") << false;
    QTest::newRow("a comment's login keeps") << true;
}

void VideoPlayTest::appearingAndLeaving()
{
    QFETCH(bool, commenting);
    AppManager &app = AppManager::instance();
    // Set before opening so the check below shows that appearing cleared it.
    app.isScreenPortrait = true;
    open(std::make_unique<VideoPlayViewController>(MovieType::kVod));
    QVERIFY(!app.isScreenPortrait);
    // The screen turns off the interactive pop gesture while it is shown.
    QVERIFY(!nav()->isInteractivePopGestureEnabled());
    Application::shared().setStatusBarStyle(StatusBar::Style::Default);
    Application::shared().setStatusBarHidden(true);
    video->viewWillAppear(false); // again, from a dark status bar that is hidden
    QVERIFY(!Application::shared().isStatusBarHidden());
    QCOMPARE(Application::shared().statusBarStyle(), StatusBar::Style::LightContent);
    // Kept so the test can tell whether leaving destroyed the back-end.
    QPointer<FakeMoviePlayer> player = backEnd();

    // isUserComment decides whether leaving keeps the player.
    app.isUserComment = commenting;
    // Pushing another screen on top makes the video screen leave without being popped.
    nav()->pushViewController(std::make_unique<CustomViewController>(), false);
    clock->advance(0.5);
    QVERIFY(app.isScreenPortrait);
    // The player and its back-end survive only when a comment's login is under way.
    QCOMPARE(bool(video->moviePlayer()), commenting);
    QCOMPARE(bool(player), commenting);
}

QTEST_MAIN(VideoPlayTest)
#include "tst_videoplay.moc"
