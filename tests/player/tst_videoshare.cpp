// Sharing a video from the player's full-screen bar (402) and the video screen's bottom bar
// (13) through the recording share component: the panel, what each service receives in each
// mode, the result toasts and how playback resumes.
#include "AppManager.h"
#include "AppSettings.h"
#include "CustomNavigationController.h"
#include "CustomViewController.h"
#include "FakeMoviePlayer.h"
#include "ProgressHUD.h"
#include "RecordingShareKit.h"
#include "RemoteServerManager.h"
#include "SampleService.h"
#include "Scheduler.h"
#include "ScreenTest.h"
#include "ToolUtil.h"
#include "UserDefaults.h"
#include "VideoPlayViewController.h"
#include "ViewTestHelpers.h"

#include <QTest>

using namespace Qt::StringLiterals;
using State = MoviePlayer::PlaybackState;

namespace {

// Link that init stores under videoShareLink and that every share is expected to carry; cleanup
// removes it again, so linkDefaultsToOurAddress sees the built-in default.
const QString kLink = u"http://s.tolva.test/v"_s;
// Content address given to the fake back-end; the resume tests append a query made from the row's
// data tag, so each row stores its position under an address of its own.
const QString kAddress = u"http://127.0.0.1:9/media/vod/share.m3u8"_s;

MovieListModel videoRecord(const QString &title)
{
    return MovieListModel(
        QJsonObject{{"title", title}, {"bpic", "http://img.test/" + title + ".jpg"}, {"desc", title + "的简介"}});
}

// There is no "desc" key, and news shares are expected to carry the title as their description.
InformationListModel newsRecord()
{
    return InformationListModel(QJsonObject{{"title", "港口新闻"}, {"image", "http://img.test/news.jpg"}});
}

} // namespace

// Each private slot is one behaviour; the _data slots turn a behaviour into rows by side (player
// or screen), mode, service position or share result.
class VideoShareTest : public QObject, public ScreenTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void panelIsMadeOnceOnEachScreen_data();
    void panelIsMadeOnceOnEachScreen();
    void serviceReceivesTheVideo_data();
    void serviceReceivesTheVideo();
    void playerPlaysAgainAfterEveryResult_data();
    void playerPlaysAgainAfterEveryResult();
    void screenButtonHoldsTheNextResume_data();
    void screenButtonHoldsTheNextResume();
    void closingThePanelResumes_data();
    void closingThePanelResumes();
    void changedVideoIsShared();
    void linkDefaultsToOurAddress();

private:
    // Builds and pushes the video screen for a mode, fills in both share models, and leaves the
    // fake back-end playing at 61.7 with an empty call log.
    void open(const QString &mode);
    // Opens the panel from the player's 402 or the screen's 13.
    SharePanelView *openPanel(bool onPlayer);
    // Taps the service button at position (0 Sina Weibo, 1 QZone, 2 WeChat, 3 Moments, the order
    // panelIsMadeOnceOnEachScreen checks), then advances the clock so the result and resume run.
    void tapService(SharePanelView *panel, int position);
    // The newest fake, which is the player that open made, because init recreates the fakes before
    // each test.
    FakeMoviePlayer *backEnd() const { return fakes->last(); }

    // Non-owning pointer: ownership passes to ShareKit::install once for the whole run, so init
    // clears its logs and result before each test.
    RecordingShareKit *kit = nullptr;
    // Recreated in init and reset in cleanup after tearDown, so each test's fakes outlive its
    // screen.
    std::unique_ptr<FakeMoviePlayers> fakes;
    // Becomes null if the screen is destroyed, rather than dangling.
    QPointer<VideoPlayViewController> video;
};

// The service and the recording kit are set up once; the per-test state is reset in init.
void VideoShareTest::initTestCase()
{
    QVERIFY(startService());
    auto recording = std::make_unique<RecordingShareKit>();
    kit = recording.get();
    ShareKit::install(std::move(recording));
}

// Each test starts with the test link, empty kit logs, a successful share result and fresh fakes;
// tests that need another result change shareState before open.
void VideoShareTest::init()
{
    resetState();
    UserDefaults::standard().setObject(u"videoShareLink"_s, kLink);
    kit->calls.clear();
    kit->shares.clear();
    kit->shareState = ShareKit::ShareSuccess;
    fakes = std::make_unique<FakeMoviePlayers>();
}

// The window is torn down before the fakes are released, so the screen's player never outlives the
// fake behind it.
void VideoShareTest::cleanup()
{
    tearDown();
    fakes.reset();
    UserDefaults::standard().removeObjectForKey(u"videoShareLink"_s);
}

void VideoShareTest::open(const QString &mode)
{
    openWindow();
    std::unique_ptr<VideoPlayViewController> screen;
    // Only news mode uses the three-argument constructor and gets a news share model; every other
    // mode passes just the mode.
    if (mode == MovieType::kNews) {
        screen = std::make_unique<VideoPlayViewController>(mode, u"information"_s, u"tag"_s);
        screen->setNewsShareModel(newsRecord());
    } else {
        screen = std::make_unique<VideoPlayViewController>(mode);
    }
    video = screen.get();
    (*window)->setRootViewController(
        std::make_unique<CustomNavigationController>(std::make_unique<CustomViewController>()));
    // The placeholder root controller sits under the video screen, which is pushed on top without
    // animation.
    auto *nav = qobject_cast<NavigationController *>((*window)->rootViewController());
    nav->pushViewController(std::move(screen), false);
    // Lets timed work from the push run before the models are set, so the models below are the
    // ones the share reads.
    clock->advance(0.5);
    // Both the screen and its player get their own copy of the model, because each panel reads
    // from its own side (changedVideoIsShared relies on this).
    video->shareVideoModel = videoRecord(u"星光大道"_s);
    video->moviePlayer()->movieShareModel = videoRecord(u"星光大道"_s);
    video->moviePlayer()->movieNewsShareModel = newsRecord();
    backEnd()->setContentUrl(kAddress);
    backEnd()->play();
    // The screen's share tap stores this position; screenButtonHoldsTheNextResume reads it back as
    // 61.
    backEnd()->time = 61.7;
    // Clears the log of calls made during setup, so tests see only what opening the panel and
    // sharing cause, starting with "pause".
    backEnd()->calls.clear();
}

SharePanelView *VideoShareTest::openPanel(bool onPlayer)
{
    if (onPlayer) {
        NimboMovieViewController *player = video->moviePlayer();
        // The player path calls topBtnClick with the button directly, while the screen path goes
        // through a real tap; either way a missing button returns null so callers' QVERIFY fails.
        auto *share = qobject_cast<Button *>(ui::viewWithTag(player->view(), NimboMovieViewController::kShareBtnTag));
        if (!share)
            return nullptr;
        player->topBtnClick(share);
    } else {
        auto *share = qobject_cast<Button *>(ui::viewWithTag(video->view(), VideoPlayViewController::kShareTag));
        if (!share || !ViewTest::tap(share, __FILE__, __LINE__))
            return nullptr;
    }
    // Gives the panel time to finish showing before it is returned from the side that opened it.
    clock->advance(0.5);
    return onPlayer ? video->moviePlayer()->sharePanel() : video->sharePanel();
}

void VideoShareTest::tapService(SharePanelView *panel, int position)
{
    ButtonView *button = panel->buttonArray().at(size_t(position));
    TAP(button->imageButton());
    clock->advance(0.5);
}

void VideoShareTest::panelIsMadeOnceOnEachScreen_data()
{
    QTest::addColumn<bool>("onPlayer");
    QTest::newRow("player") << true;
    QTest::newRow("screen") << false;
}

void VideoShareTest::panelIsMadeOnceOnEachScreen()
{
    // Opening, closing and reopening must yield the same panel object with the same title, four
    // buttons per line and the four services in order.
    QFETCH(bool, onPlayer);
    open(MovieType::kVod);
    QPointer<SharePanelView> panel = openPanel(onPlayer);
    QVERIFY(panel);
    QVERIFY(panel->isShowing());
    QCOMPARE(panel->title(), u"分享平台"_s);
    QCOMPARE(panel->numberOfButtonPerLine(), 4);
    QCOMPARE(panel->referView(), onPlayer ? video->moviePlayer()->view() : video->view());
    // Only the screen hears of a close without a choice.
    QCOMPARE(panel->activityDelegate(), onPlayer ? nullptr : static_cast<SharePanelDelegate *>(video));
    QStringList names;
    for (ButtonView *button : panel->buttonArray()) {
        names << button->text();
        QVERIFY2(!button->image().isNull(), qPrintable(button->text()));
    }
    QCOMPARE(names, (QStringList{u"新浪微博"_s, u"QQ空间"_s, u"微信"_s, u"微信朋友圈"_s}));
    panel->closeButtonClicked(); // the player's band is too short for the sheet in portrait
    clock->advance(0.5);
    QVERIFY(!panel->isShowing());
    // The same pointer again, and a QPointer that is still set, show that closing keeps the panel
    // and reopening reuses it.
    QCOMPARE(openPanel(onPlayer), panel.data());
    QVERIFY(panel->isShowing());
}

// 2 sides × 3 modes × 4 positions give 24 rows; the ShareKit value only names the row, for example
// "screen <mode> <value>".
void VideoShareTest::serviceReceivesTheVideo_data()
{
    QTest::addColumn<bool>("onPlayer");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("position");
    const qint64 services[] = {ShareKit::SinaWeibo, ShareKit::QZone, ShareKit::WeChatSession, ShareKit::WeChatTimeline};
    for (bool onPlayer : {true, false}) {
        for (const QString &mode : {MovieType::kVod, MovieType::kLive, MovieType::kNews}) {
            for (int position = 0; position < 4; ++position)
                QTest::addRow("%s %s %lld", onPlayer ? "player" : "screen", qPrintable(mode), services[position])
                    << onPlayer << mode << position;
        }
    }
}

void VideoShareTest::serviceReceivesTheVideo()
{
    QFETCH(bool, onPlayer);
    QFETCH(QString, mode);
    QFETCH(int, position);
    open(mode);
    SharePanelView *panel = openPanel(onPlayer);
    QVERIFY(panel);
    tapService(panel, position);

    // The expected texts depend on mode and side: news uses the news record, while VOD and live
    // use the video record.
    const bool news = mode == MovieType::kNews;
    const QString title = news ? u"港口新闻"_s : u"星光大道"_s;
    const QString picture = news ? u"http://img.test/news.jpg"_s : u"http://img.test/星光大道.jpg"_s;
    const QString description = news ? u"港口新闻"_s : u"星光大道的简介"_s;
    // Only the player's video sentence has the ASCII comma.
    const QString sentence = onPlayer && !news ? u"我正在用澜图影视看《%1》,快去试试吧！"_s.arg(title)
                                               : u"我正在用澜图影视看《%1》，快去试试吧！"_s.arg(title);
    // Exactly one share per tap, whose default text and picture are the same for every service.
    QCOMPARE(kit->shares.size(), size_t(1));
    const RecordingShareKit::Share &sent = kit->shares.front();
    QCOMPARE(sent.content.defaultContent, u"分享了一个视频"_s);
    QCOMPARE(sent.content.imageUrl, picture);
    QCOMPARE(sent.statusBarTips, false);
    // Sina Weibo goes through clientShareContent, with the sentence (without any comma) and the
    // link joined by CRLF in content, no url and no options; every other service first sets auth
    // options, then calls shareContent with the sentence as title and the link as url.
    if (position == 0) {
        QCOMPARE(kit->calls, QStringList{u"clientShareContent 1"_s});
        QCOMPARE(sent.platform, qint64(ShareKit::SinaWeibo));
        QCOMPARE(sent.content.content, u"我正在用澜图影视看《%1》快去试试吧！\r\n%2"_s.arg(title, kLink));
        QCOMPARE(sent.content.title, title);
        QCOMPARE(sent.content.url, QString());
        QCOMPARE(sent.content.description, description);
        QCOMPARE(sent.content.mediaType, 1);
        QVERIFY(!sent.shareOptions);
    } else {
        // Platform numbers the kit records for positions 1 to 3, in panel order.
        const qint64 platform = QList<qint64>{6, 22, 23}.at(position - 1);
        QCOMPARE(kit->calls, (QStringList{u"authOptions 1 1 2"_s, u"shareContent %1"_s.arg(platform)}));
        QCOMPARE(sent.platform, platform);
        QCOMPARE(sent.content.content, description);
        QCOMPARE(sent.content.title, sentence);
        QCOMPARE(sent.content.url, kLink);
        QCOMPARE(sent.content.description, QString());
        QCOMPARE(sent.content.mediaType, 4);
        QVERIFY(sent.shareOptions);
        QCOMPARE(sent.shareOptions->viewStyle, 2);
    }
    QVERIFY(!panel->isShowing()); // the chosen button closed it
}

// 2 positions × 4 results give 8 rows; only success and failure show a toast.
void VideoShareTest::playerPlaysAgainAfterEveryResult_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("state");
    QTest::addColumn<QStringList>("shown");
    for (int position : {0, 1}) {
        const char *via = position ? "interface" : "client";
        QTest::addRow("%s success", via) << position << int(ShareKit::ShareSuccess) << QStringList{u"分享成功"_s};
        QTest::addRow("%s failure", via) << position << int(ShareKit::ShareFail) << QStringList{u"分享失败"_s};
        QTest::addRow("%s begin", via) << position << int(ShareKit::ShareBegin) << QStringList();
        QTest::addRow("%s cancel", via) << position << int(ShareKit::ShareCancel) << QStringList();
    }
}

void VideoShareTest::playerPlaysAgainAfterEveryResult()
{
    QFETCH(int, position);
    QFETCH(int, state);
    QFETCH(QStringList, shown);
    kit->shareState = ShareKit::ShareState(state);
    // For example the tag "client success" gives kAddress + "?player-client-success", so a stored
    // position for this row could only have been written by this row.
    const QString address = kAddress + u"?player-"_s + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-');
    open(MovieType::kVod);
    backEnd()->url = address;
    SharePanelView *panel = openPanel(true);
    QVERIFY(panel);
    // Opening the panel on the player pauses the back-end.
    QCOMPARE(backEnd()->calls, QStringList{u"pause"_s});
    tapService(panel, position);
    // Waits, because the "play" can arrive after the tap's clock step; every result, including
    // cancel and begin, ends in a play.
    QTRY_COMPARE(backEnd()->calls, (QStringList{u"pause"_s, u"play"_s}));
    // Toasts appear on the player's view, not on the screen's.
    QCOMPARE(ViewTest::toastTexts(video->moviePlayer()->view()), shown);
    // The player stores nothing and leaves the screen's resume alone.
    QVERIFY(!video->isShareBtnClick);
    QCOMPARE(ToolUtil::readUrl(address), 0);
}

void VideoShareTest::screenButtonHoldsTheNextResume_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("state");
    QTest::addColumn<QStringList>("shown");
    // Three rows cover the shareContent services with different results, and the Sina Weibo row
    // covers the client path.
    QTest::newRow("QZone success") << 1 << int(ShareKit::ShareSuccess) << QStringList{u"分享成功"_s};
    QTest::newRow("WeChat failure") << 2 << int(ShareKit::ShareFail) << QStringList{u"分享失败"_s};
    QTest::newRow("moments cancel") << 3 << int(ShareKit::ShareCancel) << QStringList();
    QTest::newRow("Sina Weibo success") << 0 << int(ShareKit::ShareSuccess) << QStringList{u"分享成功"_s};
}

void VideoShareTest::screenButtonHoldsTheNextResume()
{
    QFETCH(int, position);
    QFETCH(int, state);
    QFETCH(QStringList, shown);
    kit->shareState = ShareKit::ShareState(state);
    // For example "QZone success" gives kAddress + "?QZone-success".
    const QString address = kAddress + u"?"_s + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-');
    open(MovieType::kVod);
    backEnd()->url = address;
    SharePanelView *panel = openPanel(false);
    QVERIFY(panel);
    QVERIFY(AppManager::instance().isMoviePlay);
    QCOMPARE(backEnd()->calls, QStringList{u"pause"_s});
    ButtonView *button = panel->buttonArray().at(size_t(position));
    // Calls the button's handler directly, with no clock advance, so the checks below see the
    // screen's state right after the click.
    button->buttonClicked();
    // The tap marks the resume to skip and stores the position at once.
    QVERIFY(video->isShareBtnClick);
    QCOMPARE(video->currentMovieUrl, address);
    // The 61.7 set in open is read back as 61.
    QCOMPARE(ToolUtil::readUrl(address), 61);
    if (position == 0) {
        // Sina Weibo plays the back-end itself; the mark waits for the next resume.
        QTRY_COMPARE(backEnd()->calls, (QStringList{u"pause"_s, u"play"_s}));
        QCOMPARE(ViewTest::toastTexts(video->view()), shown);
        QVERIFY(video->isShareBtnClick);
        return;
    }
    // The share's own resume was the one skipped; the next one plays.
    QTRY_VERIFY(!video->isShareBtnClick);
    QCOMPARE(ViewTest::toastTexts(video->view()), shown);
    // Only the pause from opening is logged, since the share's own resume was skipped.
    QCOMPARE(backEnd()->calls, QStringList{u"pause"_s});
    // The next resume finds the mark cleared and plays.
    video->reductionMovieState();
    QCOMPARE(backEnd()->calls, (QStringList{u"pause"_s, u"play"_s}));
}

// The close button is only tried while playing; a paused player is tried with a swipe.
void VideoShareTest::closingThePanelResumes_data()
{
    QTest::addColumn<bool>("swipe");
    QTest::addColumn<bool>("playing");
    QTest::newRow("close button, playing") << false << true;
    QTest::newRow("swipe, playing") << true << true;
    QTest::newRow("swipe, paused before") << true << false;
}

void VideoShareTest::closingThePanelResumes()
{
    QFETCH(bool, swipe);
    QFETCH(bool, playing);
    open(MovieType::kVod);
    // Pausing and clearing before the panel opens means a player that was already paused must get
    // no calls at all, not even "pause".
    if (!playing) {
        backEnd()->pause();
        backEnd()->calls.clear();
    }
    SharePanelView *panel = openPanel(false);
    QVERIFY(panel);
    if (swipe)
        panel->swipeHandler();
    else
        TAP(panel->closeButton());
    clock->advance(0.5);
    QVERIFY(!panel->isShowing());
    // Closing resumes playback only if it was playing when the panel opened.
    QCOMPARE(backEnd()->calls, playing ? (QStringList{u"pause"_s, u"play"_s}) : QStringList());
    // Closing without a choice sends no share.
    QVERIFY(kit->shares.empty());
}

void VideoShareTest::changedVideoIsShared()
{
    open(MovieType::kVod);
    // Opening and closing both panels first makes them exist before the models change, so the
    // shares below show whether a reused panel reads the current models.
    for (bool onPlayer : {true, false}) {
        SharePanelView *panel = openPanel(onPlayer);
        QVERIFY(panel);
        panel->closeButtonClicked();
        clock->advance(0.5);
    }
    video->shareVideoModel = videoRecord(u"海上明月"_s);
    video->moviePlayer()->movieShareModel = videoRecord(u"海上明月"_s);
    for (bool onPlayer : {true, false}) {
        SharePanelView *panel = openPanel(onPlayer);
        QVERIFY(panel);
        tapService(panel, 2);
    }
    // Share 0 comes from the player (ASCII comma) and share 1 from the screen (full-width comma);
    // both carry the new title.
    QCOMPARE(kit->shares.size(), size_t(2));
    QCOMPARE(kit->shares.at(0).content.title, u"我正在用澜图影视看《海上明月》,快去试试吧！"_s);
    QCOMPARE(kit->shares.at(1).content.title, u"我正在用澜图影视看《海上明月》，快去试试吧！"_s);
    QCOMPARE(kit->shares.at(1).content.imageUrl, u"http://img.test/海上明月.jpg"_s);
}

void VideoShareTest::linkDefaultsToOurAddress()
{
    // Drops the link init stored, so AppSettings must give its default: a valid http URL whose
    // host contains "tolva".
    UserDefaults::standard().removeObjectForKey(u"videoShareLink"_s);
    const QUrl link(AppSettings::videoShareLink());
    QVERIFY(link.isValid());
    QCOMPARE(link.scheme(), u"http"_s);
    QVERIFY(link.host().contains(u"tolva"_s));
}

QTEST_MAIN(VideoShareTest)
#include "tst_videoshare.moc"
