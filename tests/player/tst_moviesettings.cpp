// The player's full-screen panels on the fake back-end: the settings panel per mode, its
// choices of source, definition, live line and picture size, the live line switch, the volume
// panel, the swipes over the picture and the player's own episode request.
#include "AppManager.h"
#include "AppSettings.h"
#include "CommonMethod.h"
#include "FakeMoviePlayer.h"
#include "LiveModels.h"
#include "NimboMovieViewController.h"
#include "ProgressHUD.h"
#include "RemoteServerManager.h"
#include "SampleService.h"
#include "Scheduler.h"
#include "ScreenTest.h"
#include "ScrollView.h"
#include "ToolUtil.h"
#include "ViewTestHelpers.h"
#include "Window.h"

#include <QApplication>
#include <QJsonArray>
#include <QMouseEvent>
#include <QTest>
#include <QUrlQuery>

namespace {

using Cause = MoviePlayer::StopCause;
// Tags of the settings and volume panels, looked up under the player's control view.
constexpr int kSettings = NimboMovieViewController::kSettingPanelTag;
constexpr int kVolume = NimboMovieViewController::kVolumePanelTag;

// Records source choices as "source n" and the player's episode hand-offs as "episode <ids>", in
// call order, so a test compares one list of strings.
class Host : public QObject, public NimboMovieDelegate, public NimboMovieDelegate::MoviePlaySourceData
{
public:
    QStringList calls;
    void changeViewOrientationToPortrait() override {}
    void changeViewOrientationToLangscape() override {}
    void showStatusBar(bool) override {}
    void currentMoviePlayDidFinish() override {}
    void moviePlaySeriesChangeWithData(const MoviePlayDetailModel &, int, int) override {}
    void moviePlaySourceSelectWithIndex(int index) override { calls << QStringLiteral("source %1").arg(index); }
    void showAirPlayControlViewWithData(const QVariantMap &) override {}
    void moviePlaySourceData(const MoviePlayDetailModel &episode) override
    {
        calls << QStringLiteral("episode ") + RecordJson::keyText(episode.ids);
    }
};

// Builds a source entry from its shown name and English key; the key is what an episode request
// sends as key_en.
MoviePlayDetailModel source(const QString &key, const QString &keyEn)
{
    return MoviePlayDetailModel(QJsonObject{{"key", key}, {"key_en", keyEn}});
}

// Builds a definition entry: the shown name under "high" and the address to play under "iphone".
MoviePlayUrlListModel definition(const QString &high, const QString &address)
{
    return MoviePlayUrlListModel(QJsonObject{{"high", high}, {"iphone", address}});
}

// A full-screen player of the given mode on a 568 × 320 landscape screen, under virtual time.
struct Stage
{
    // The clock and fakes members are built before this body runs, so the player made here gets a
    // fake back-end and runs on virtual time.
    explicit Stage(const QString &mode = MovieType::kVod)
    {
        window->setRootViewController(std::make_unique<ViewController>());
        window->rotateTo(Orientation::LandscapeRight);
        player = std::make_unique<NimboMovieViewController>();
        player->movieCateType = mode;
        player->movieVideoName = QStringLiteral("星光大道");
        player->setNimboMovieDelegate(&host);
        ui::addSubview(window->rootViewController()->view(), player->view());
        player->isPortrait = false;
        player->resetControlFrame();
    }

    // The first fake made is the player's own; value(0) gives a null pointer if none has been
    // made.
    FakeMoviePlayer *backEnd() const { return fakes.created().value(0); }
    QWidget *controls() const { return player->controlView(); }
    QWidget *tagged(int tag) const { return ui::viewWithTag(controls(), tag); }
    QWidget *inPanel(int tag) const { return ui::viewWithTag(tagged(kSettings), tag); }
    Button *choice(int tag) const { return qobject_cast<Button *>(inPanel(tag)); }
    // A choice counts as current when its normal title colour is the player's mark green; false
    // when no such button is in the panel.
    bool green(int tag) const
    {
        return choice(tag) && choice(tag)->titleColorForState(Button::Normal) == player->markGreen();
    }
    void press(int tag) const { TAP(tagged(tag)); }
    // Collects the texts of the HUDs shown on the player's view; hidden ones are left out.
    QStringList toasts() const
    {
        QStringList texts;
        for (ProgressHUD *hud : ProgressHUD::allHUDsForView(player->view()))
            if (hud->isShown())
                texts << hud->labelText();
        return texts;
    }
    // The host plays an address of the given length; the back-end reports it ready.
    void load(const QString &url, double length)
    {
        backEnd()->setContentUrl(url);
        // The length is set before the load state is raised, so the player finds the duration when
        // it reacts to the load.
        backEnd()->length = length;
        backEnd()->play();
        backEnd()->raiseLoadState(3);
    }
    // Sets the live lines and the current index and starts that line, then empties the call log so
    // only the player's reaction to a later stop is left in it.
    void playLive(const QStringList &addresses, int index)
    {
        player->movieLiveSourceArr = addresses;
        player->movieSourceIndex = index;
        backEnd()->setContentUrl(addresses.value(index));
        backEnd()->play();
        backEnd()->calls.clear();
    }

    // Members are built in this order and destroyed in reverse: the player goes first, while its
    // host, fake back-end and clock still exist.
    TestClock clock;
    FakeMoviePlayers fakes;
    Host host;
    ViewTest::TestWindow window;
    std::unique_ptr<NimboMovieViewController> player;
};

// A finger on the player's view, delivered to whatever lies under it, as a screen's touches are.
void mouse(QWidget *root, QEvent::Type type, const QPointF &point)
{
    // childAt gives the deepest child under the point; the touch falls back to the root when no
    // child is there.
    QWidget *target = root->childAt(point.toPoint());
    if (!target)
        target = root;
    const QPointF global = root->mapToGlobal(point);
    // Follows Qt's mouse rules: a move carries no button of its own but the left one still held,
    // and a release carries the left button with none held any more.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    // The point goes through global coordinates, so a nested target gets it in its own
    // coordinates.
    QMouseEvent event(type, target->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

} // namespace

class MovieSettingsTest : public QObject, public ScreenTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void panelPerMode_data();
    void panelPerMode();
    void buttonsToggleAndReplacePanels();
    void pictureSizeIsForgottenByThePanel();
    void definitionSwitchKeepsItsWholeSecond();
    void sourceChoiceTellsTheHost();
    void sourceChoiceAfterAChangeRequestsItsEpisodes_data();
    void sourceChoiceAfterAChangeRequestsItsEpisodes();
    void liveLines_data();
    void liveLines();
    void indexesOutOfRangeAreIgnored_data();
    void indexesOutOfRangeAreIgnored();
    void liveAddressesAreText();
    void volumePanel_data();
    void volumePanel();
    void swipes_data();
    void swipes();
    void swipesDoNothingWhereTheyMustNot_data();
    void swipesDoNothingWhereTheyMustNot();
    void aTouchEndsTheSameWayEverywhere();
};

void MovieSettingsTest::initTestCase()
{
    // startService comes from ScreenTest, which also provides the service used below.
    QVERIFY(startService());
}

void MovieSettingsTest::init()
{
    // The stages keep their own clock and window.
    AppManager::instance().prepareData();
    // Each test starts from half volume, since several tests change the app-wide volume.
    MoviePlayer::setApplicationVolume(0.5);
    // Reply bodies and the request log are cleared, so each test's requests and replies are its
    // own.
    service.clearReplyBodies();
    service.clearRequestLog();
}

// Per mode: the panel's height, its row labels, the first strip's titles and first tag, and the
// titles of an optional second strip at 650.
void MovieSettingsTest::panelPerMode_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("height");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("firstStrip");
    QTest::addColumn<int>("firstTag");
    QTest::addColumn<QStringList>("secondStrip");
    QTest::newRow("on demand") << QString(MovieType::kVod) << 130 << QStringList{"播放源:", "清晰度:", "画面尺寸:"}
                               << QStringList{"青橙视频", "蓝鲸影院", "飞鱼TV"} << 600
                               << QStringList{"标清", "高清", "超清", "原画"};
    QTest::newRow("live") << QString(MovieType::kLive) << 88 << QStringList{"播放源:", "画面尺寸:"}
                          << QStringList{"源1", "源2", "源3"} << 750 << QStringList{};
    QTest::newRow("news") << QString(MovieType::kNews) << 88 << QStringList{"清晰度:", "画面尺寸:"}
                          << QStringList{"标清", "高清", "超清", "原画"} << 650 << QStringList{};
}

void MovieSettingsTest::panelPerMode()
{
    QFETCH(QString, mode);
    QFETCH(int, height);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, firstStrip);
    QFETCH(int, firstTag);
    QFETCH(QStringList, secondStrip);
    Stage stage(mode);
    stage.player->movieSourceArr = {source("青橙视频", "qingcheng"), source("蓝鲸影院", "lanjing"),
                                    source("飞鱼TV", "feiyu")};
    stage.player->movieLiveSourceArr = {"http://a/1.m3u8", "http://a/2.m3u8", "http://a/3.m3u8"};
    stage.player->movieUrlArr = {definition("标清", "sd"), definition("高清", "hd"), definition("超清", "shd"),
                                 definition("原画", "raw")};
    stage.player->movieSourceIndex = 1;
    stage.player->movieClearIndex = 2;
    // Live mode has its settings button at tag 700; the other modes have it at 300.
    stage.press(mode == MovieType::kLive ? 700 : 300);

    QWidget *panel = stage.tagged(kSettings);
    QVERIFY(panel);
    QCOMPARE(panel->size(), QSize(306, height));
    // QRect::center rounds down, so +1 gives the true centre of an even-sized rect: x 131, width
    // 306 gives (131 + 436) / 2 = 283, plus 1 = 284, the screen's middle; the panel sits 10 above
    // the vertical middle.
    QCOMPARE(panel->geometry().center() + QPoint(1, 1), QPoint(568 / 2, 320 / 2 - 10));
    // The rows share the height evenly: 130 over three rows gives 43.33, so the labels stand at 0,
    // 43 and 87.
    const qreal r = qreal(height) / rows.size();
    for (int i = 0; i < rows.size(); ++i) {
        auto *label = qobject_cast<Label *>(stage.inPanel(220 + i));
        QVERIFY(label);
        QCOMPARE(label->text(), rows.at(i));
        QCOMPARE(label->y(), qRound(r * i));
    }
    auto *strip = qobject_cast<ScrollView *>(stage.inPanel(230));
    QVERIFY(strip);
    // Each choice is 75 wide, so three sources need a 225-wide strip.
    QCOMPARE(strip->contentSize(), QSizeF(75.0 * firstStrip.size(), strip->height()));
    // Definitions (650) are marked at movieClearIndex 2; sources and live lines are marked at
    // movieSourceIndex 1.
    const int current = firstTag == 650 ? 2 : 1;
    for (int i = 0; i < firstStrip.size(); ++i) {
        QCOMPARE(stage.choice(firstTag + i)->titleForState(Button::Normal), firstStrip.at(i));
        QCOMPARE(stage.choice(firstTag + i)->geometry(), QRect(75 * i, 0, 75, strip->height()));
        QCOMPARE(stage.green(firstTag + i), i == current);
    }
    // Only on demand has a second strip, holding the definitions under the sources.
    QCOMPARE(stage.inPanel(231) != nullptr, !secondStrip.isEmpty());
    for (int i = 0; i < secondStrip.size(); ++i) {
        QCOMPARE(stage.choice(650 + i)->titleForState(Button::Normal), secondStrip.at(i));
        QCOMPARE(stage.green(650 + i), i == 2);
    }
    // Picture size fit (240) starts selected and fill (241) does not.
    QVERIFY(stage.choice(240)->isSelected());
    QVERIFY(!stage.choice(241)->isSelected());
}

// The settings button opens and closes its panel; the volume button (304) and the settings button
// each replace the other's panel, and one tap on the picture closes the panel and hides the
// landscape controls.
void MovieSettingsTest::buttonsToggleAndReplacePanels()
{
    Stage stage;
    stage.press(300);
    QVERIFY(stage.tagged(kSettings));
    stage.press(300);
    QVERIFY(!stage.tagged(kSettings));

    stage.press(300);
    stage.press(304);
    QVERIFY(!stage.tagged(kSettings));
    QVERIFY(stage.tagged(kVolume));
    stage.press(300);
    QVERIFY(stage.tagged(kSettings));
    QVERIFY(!stage.tagged(kVolume));

    // One tap on the picture closes one panel.
    stage.player->viewTapGesture(stage.player->tapRecognizer());
    QVERIFY(!stage.tagged(kSettings));
    QVERIFY(!stage.player->isLangscapeControlShow());
}

// Choosing fill reaches the back-end, yet a reopened panel marks fit again while the back-end
// keeps fill, until fit is chosen again.
void MovieSettingsTest::pictureSizeIsForgottenByThePanel()
{
    Stage stage;
    stage.press(300);
    TAP(stage.inPanel(241));
    QCOMPARE(stage.backEnd()->scaling, MoviePlayer::ScalingMode::AspectFill);
    QVERIFY(stage.choice(241)->isSelected());
    QVERIFY(!stage.choice(240)->isSelected());

    stage.press(300);
    stage.press(300);
    QVERIFY(stage.choice(240)->isSelected());
    QVERIFY(!stage.choice(241)->isSelected());
    QCOMPARE(stage.backEnd()->scaling, MoviePlayer::ScalingMode::AspectFill);

    TAP(stage.inPanel(240));
    QCOMPARE(stage.backEnd()->scaling, MoviePlayer::ScalingMode::AspectFit);
}

// Switching definition plays the new address from the current whole second, 83.7 giving 83, even
// though 600 s is stored for that address; the panel stays open.
void MovieSettingsTest::definitionSwitchKeepsItsWholeSecond()
{
    Stage stage;
    const QString sd = QStringLiteral("http://play.test/sd.m3u8"), hd = QStringLiteral("http://play.test/hd.m3u8");
    stage.player->movieUrlArr = {definition("标清", sd), definition("高清", hd)};
    // A stored position for the new address must not pull it back.
    ToolUtil::writeUrl(hd, 600);
    stage.load(sd, 3600);
    stage.backEnd()->time = 83.7;
    stage.backEnd()->calls.clear();
    stage.press(300);
    TAP(stage.inPanel(651));

    QCOMPARE(stage.backEnd()->calls,
             (QStringList{"stop", "setContentUrl " + hd, "setCurrentPlaybackTime 83", "prepareToPlay", "play"}));
    QVERIFY(stage.green(651));
    QVERIFY(!stage.green(650));
    QCOMPARE(stage.player->movieClearIndex, 1);
    QVERIFY(stage.tagged(kSettings));

    // The back-end's own stop and reload after the switch must seek to 83 again, not to the stored
    // 600, and the slider shows 83.
    stage.backEnd()->raisePlaybackState(MoviePlayer::PlaybackState::Stopped, Cause::Requested);
    stage.backEnd()->calls.clear();
    stage.backEnd()->raiseLoadState(3);
    QCOMPARE(stage.backEnd()->calls.value(0), QStringLiteral("setCurrentPlaybackTime 83"));
    QCOMPARE(stage.player->langscapeSlider()->value(), 83.0f);
}

// Choosing a source only tells the host its index and marks the choice; nothing reaches the
// back-end and no episode request is sent.
void MovieSettingsTest::sourceChoiceTellsTheHost()
{
    Stage stage;
    stage.player->movieSourceArr = {source("青橙视频", "qingcheng"), source("蓝鲸影院", "lanjing"),
                                    source("飞鱼TV", "feiyu")};
    stage.load(QStringLiteral("http://play.test/a.m3u8"), 3600);
    stage.backEnd()->calls.clear();
    stage.press(300);
    TAP(stage.inPanel(602));

    QCOMPARE(stage.host.calls, QStringList{"source 2"});
    QCOMPARE(stage.player->movieSourceIndex, 2);
    QVERIFY(stage.green(602));
    QVERIFY(!stage.green(600));
    // The host plays the new source from its own episode list: the player touches nothing.
    QVERIFY(stage.backEnd()->calls.isEmpty());
    QVERIFY(service.requestsTo(service.serviceUrl("video.drama").path()).isEmpty());
}

void MovieSettingsTest::sourceChoiceAfterAChangeRequestsItsEpisodes_data()
{
    // The first row's list has two episodes, the first with key_en lanjing, so the host gets
    // "episode e1"; an empty list gives no hand-off and no episodes.
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QStringList>("hostCalls");
    QTest::addColumn<int>("episodes");
    QTest::newRow("episodes") << QByteArray(R"({"tolva":{"list":[{"id":"e1","key_en":"lanjing"},{"id":"e2"}]}})")
                              << QStringList{"episode e1"} << 2;
    QTest::newRow("no episodes") << QByteArray(R"({"tolva":{"list":[]}})") << QStringList{} << 0;
}

void MovieSettingsTest::sourceChoiceAfterAChangeRequestsItsEpisodes()
{
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, hostCalls);
    QFETCH(int, episodes);
    const QString drama = service.serviceUrl("video.drama").path();
    service.setReplyBody(drama, reply);
    Stage stage;
    // With this flag set, choosing a source fetches that source's episodes itself instead of
    // leaving them to the host.
    AppManager::instance().isPlayVideoChange = true;
    stage.player->movieClassIds = QStringLiteral("film");
    // The id holds a space and an ampersand; the checks below require it to come back whole from
    // the query.
    stage.player->movieVideoIds = QStringLiteral("v 42&");
    stage.player->movieSourceArr = {source("青橙视频", "qingcheng"), source("蓝鲸影院", "lanjing")};
    stage.player->movieSeriesIndex = 5;
    stage.press(300);
    TAP(stage.inPanel(601));

    // Polled, because the episode request and its reply arrive asynchronously.
    QTRY_COMPARE_WITH_TIMEOUT(stage.host.calls, hostCalls, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(stage.player->movieSeriesIndex, 0, 5000);
    QCOMPARE(stage.player->movieSeriesArr.size(), episodes);
    const QList<ServerRequest> sent = service.requestsTo(drama);
    QCOMPARE(sent.size(), 1);
    QStringList keys;
    for (const auto &[key, value] : sent.first().queryPairs)
        keys << key;
    // The query keys are checked in order, as the request sends them.
    QCOMPARE(keys, (QStringList{"appKey", "appScrect", "columnType", "id", "key_en"}));
    QCOMPARE(sent.first().param("columnType"), QStringLiteral("film"));
    QCOMPARE(sent.first().param("id"), QStringLiteral("v 42&"));
    QCOMPARE(sent.first().param("key_en"), QStringLiteral("lanjing"));
    QCOMPARE(stage.player->movieSourceIndex, 1);
}

// The stop cause is kept as an int in the data table and cast back to Cause in the test.
void MovieSettingsTest::liveLines_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("cause");
    QTest::addColumn<int>("playedIndex"); // -1: nothing played
    QTest::addColumn<QString>("toast");
    // A line that dies from the stream moves on to the next one, and a toast names the new line.
    QTest::newRow("first of three dies") << 3 << 0 << int(Cause::Stream) << 1 << "已为您切换到源2";
    QTest::newRow("second of three dies") << 3 << 1 << int(Cause::Stream) << 2 << "已为您切换到源3";
    // The last of several lines dying plays nothing and shows no toast; a single line dying shows
    // a toast saying no source is left.
    QTest::newRow("the last dies") << 3 << 2 << int(Cause::Stream) << -1 << "";
    QTest::newRow("a single line dies") << 1 << 0 << int(Cause::Stream) << -1 << "没有可用的播放源";
    QTest::newRow("no line at all") << 0 << 0 << int(Cause::Stream) << -1 << "";
    // Stops the app asked for: a channel change, a choice, a definition switch, a release.
    QTest::newRow("asked stop of three") << 3 << 0 << int(Cause::Requested) << -1 << "";
    QTest::newRow("asked stop of one") << 1 << 0 << int(Cause::Requested) << -1 << "";
}

void MovieSettingsTest::liveLines()
{
    QFETCH(int, count);
    QFETCH(int, index);
    QFETCH(int, cause);
    QFETCH(int, playedIndex);
    QFETCH(QString, toast);
    Stage stage(MovieType::kLive);
    QStringList lines;
    // The lines are numbered from 1 in their query, so "line=2" is index 1.
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("http://live.test/1.m3u8?line=%1").arg(i + 1);
    stage.playLive(lines, index);
    stage.backEnd()->raisePlaybackState(MoviePlayer::PlaybackState::Stopped, Cause(cause));
    // The stop's own display reset is not a switch.
    stage.backEnd()->calls.removeAll(QStringLiteral("setInitialPlaybackTime -1"));

    if (playedIndex < 0) {
        QVERIFY(stage.backEnd()->calls.isEmpty());
        QCOMPARE(stage.player->movieSourceIndex, index);
    } else {
        // The old line is paused and its address cleared before the next line is set, prepared and
        // played.
        QCOMPARE(stage.backEnd()->calls,
                 (QStringList{"pause", "setContentUrl ", "setContentUrl " + lines.at(playedIndex), "prepareToPlay",
                              "play"}));
        QCOMPARE(stage.player->movieSourceIndex, playedIndex);
    }
    QCOMPARE(stage.toasts(), toast.isEmpty() ? QStringList{} : QStringList{toast});
}

void MovieSettingsTest::indexesOutOfRangeAreIgnored_data()
{
    QTest::addColumn<int>("tag");
    QTest::newRow("source past the end") << 603;
    QTest::newRow("source before the start") << 599;
    QTest::newRow("definition past the end") << 652;
    QTest::newRow("live line past the end") << 752;
    QTest::newRow("picture size unknown") << 242;
}

void MovieSettingsTest::indexesOutOfRangeAreIgnored()
{
    QFETCH(int, tag);
    Stage stage;
    stage.player->movieSourceArr = {source("青橙视频", "qingcheng"), source("蓝鲸影院", "lanjing"),
                                    source("飞鱼TV", "feiyu")};
    stage.player->movieUrlArr = {definition("标清", "sd"), definition("高清", "hd")};
    stage.player->movieLiveSourceArr = {"http://a/1.m3u8", "http://a/2.m3u8"};
    stage.backEnd()->calls.clear();
    Button stray;
    ui::setTag(&stray, tag);
    stage.player->playSourceChoose(&stray);
    stage.player->playClearChoose(&stray);
    stage.player->livePlaySourceChoose(&stray);
    stage.player->screenScaleSelect(&stray);
    // A null sender must be ignored as well.
    stage.player->playSourceChoose(nullptr);
    QCOMPARE(stage.player->movieSourceIndex, 0);
    QCOMPARE(stage.player->movieClearIndex, 0);
    QVERIFY(stage.backEnd()->calls.isEmpty());
    QVERIFY(stage.host.calls.isEmpty());
}

void MovieSettingsTest::liveAddressesAreText()
{
    // Only the string entries are kept as play addresses, in their order; numbers, nulls and
    // objects are dropped.
    const QJsonArray reply{"http://a/1.m3u8", 7, QJsonValue::Null, QJsonObject{}, "http://a/2.m3u8"};
    QCOMPARE(ChannelEpgModel::playAddresses(reply), (QStringList{"http://a/1.m3u8", "http://a/2.m3u8"}));
    // A single string that is not inside an array gives no addresses.
    QVERIFY(ChannelEpgModel::playAddresses(QJsonValue("http://a/1.m3u8")).isEmpty());
}

void MovieSettingsTest::volumePanel_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("button");
    QTest::addColumn<QPoint>("centre");
    // On demand and news open the volume panel with 304, centred at (390, 155); live opens it with
    // 703, centred at (433, 190).
    QTest::newRow("on demand") << QString(MovieType::kVod) << 304 << QPoint(568 - 178, 160 - 5);
    QTest::newRow("news") << QString(MovieType::kNews) << 304 << QPoint(568 - 178, 160 - 5);
    QTest::newRow("live") << QString(MovieType::kLive) << 703 << QPoint(568 - 135, 160 + 30);
}

void MovieSettingsTest::volumePanel()
{
    QFETCH(QString, mode);
    QFETCH(int, button);
    QFETCH(QPoint, centre);
    MoviePlayer::setApplicationVolume(0.3);
    Stage stage(mode);
    stage.press(button);
    QWidget *panel = stage.tagged(kVolume);
    QVERIFY(panel);
    // The centres may differ by one pixel in total, to allow for rounding.
    QVERIFY((panel->geometry().center() + QPoint(1, 1) - centre).manhattanLength() <= 1);
    auto *slider = panel->findChild<Slider *>();
    QVERIFY(slider);
    QVERIFY(slider->isUpright());
    QCOMPARE(slider->size(), QSize(25, 106));
    QVERIFY((slider->geometry().center() + QPoint(1, 1) - panel->rect().center() - QPoint(1, 1)).manhattanLength() <=
            1);
    QCOMPARE(slider->value(), 0.3f);

    // Upright: the top end is the loudest, the bottom end silence.
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(12, 2));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(12, 2));
    QCOMPARE(MoviePlayer::applicationVolume(), 1.0);
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(12, 104));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(12, 104));
    QCOMPARE(MoviePlayer::applicationVolume(), 0.0);
    // The back-end's volume follows the app-wide volume.
    QCOMPARE(stage.backEnd()->volume, 0.0);

    stage.press(button);
    QVERIFY(!stage.tagged(kVolume));
}

// A horizontal step moves the position one second per pixel and a vertical step changes the
// volume, 40 up adding 0.12; steps of 15 or 25 pixels apply nothing, and both values stay within
// their ranges.
void MovieSettingsTest::swipes_data()
{
    QTest::addColumn<double>("duration");
    QTest::addColumn<float>("position");
    QTest::addColumn<double>("volume");
    QTest::addColumn<QList<QPointF>>("moves"); // from the start of the touch
    QTest::addColumn<float>("positionAfter");
    QTest::addColumn<double>("volumeAfter");
    QTest::newRow("25 right") << 600.0 << 100.f << 0.5 << QList<QPointF>{{25, 0}} << 125.f << 0.5;
    QTest::newRow("15 right") << 600.0 << 100.f << 0.5 << QList<QPointF>{{15, 0}} << 100.f << 0.5;
    QTest::newRow("steps from the last applied point")
        << 600.0 << 100.f << 0.5 << QList<QPointF>{{21, 0}, {35, 0}, {45, 0}} << 145.f << 0.5;
    QTest::newRow("50 left from 10 s") << 600.0 << 10.f << 0.5 << QList<QPointF>{{-50, 0}} << 0.f << 0.5;
    QTest::newRow("past the end") << 600.0 << 590.f << 0.5 << QList<QPointF>{{50, 0}} << 600.f << 0.5;
    QTest::newRow("40 up") << 600.0 << 100.f << 0.5 << QList<QPointF>{{0, -40}} << 100.f << 0.62;
    QTest::newRow("40 down") << 600.0 << 100.f << 0.5 << QList<QPointF>{{0, 40}} << 100.f << 0.38;
    QTest::newRow("25 up") << 600.0 << 100.f << 0.5 << QList<QPointF>{{0, -25}} << 100.f << 0.5;
    QTest::newRow("loudest stays 1") << 600.0 << 100.f << 0.95 << QList<QPointF>{{0, -40}} << 100.f << 1.0;
    QTest::newRow("silence stays 0") << 600.0 << 100.f << 0.05 << QList<QPointF>{{0, 40}} << 100.f << 0.0;
    // Once a horizontal step has applied, vertical moves change no volume; a vertical step first
    // still lets a later horizontal one apply.
    QTest::newRow("no volume after a step right")
        << 600.0 << 100.f << 0.5 << QList<QPointF>{{25, 0}, {25, -40}} << 125.f << 0.5;
    QTest::newRow("no volume after a step left")
        << 600.0 << 100.f << 0.5 << QList<QPointF>{{-25, 0}, {-25, -40}} << 75.f << 0.5;
    QTest::newRow("volume first, then position")
        << 600.0 << 100.f << 0.5 << QList<QPointF>{{0, -40}, {25, -40}} << 125.f << 0.62;
}

void MovieSettingsTest::swipes()
{
    QFETCH(double, duration);
    QFETCH(float, position);
    QFETCH(double, volume);
    QFETCH(QList<QPointF>, moves);
    QFETCH(float, positionAfter);
    QFETCH(double, volumeAfter);
    Stage stage;
    stage.load(QStringLiteral("http://play.test/a.m3u8"), duration);
    stage.player->langscapeSlider()->setValue(position);
    stage.player->portraitSlider()->setValue(position);
    MoviePlayer::setApplicationVolume(volume);
    stage.backEnd()->calls.clear();
    QWidget *root = stage.player->view();
    const QPointF start(200, 150);

    mouse(root, QEvent::MouseButtonPress, start);
    // A press on the picture takes over the controls and pauses the progress timer until the
    // release.
    QVERIFY(stage.player->isTouchControl);
    QVERIFY(stage.player->progressTimer()->isPaused());
    for (const QPointF &move : moves)
        mouse(root, QEvent::MouseMove, start + move);
    // Each applied step seeks at once, before the finger lifts.
    const bool moved = !qFuzzyCompare(positionAfter, position);
    QCOMPARE(stage.backEnd()->calls.isEmpty(), !moved);
    if (moved)
        QCOMPARE(stage.backEnd()->calls.last(), QStringLiteral("setCurrentPlaybackTime %1").arg(positionAfter));
    QCOMPARE(stage.player->langscapeSlider()->value(), positionAfter);
    QCOMPARE(stage.player->portraitSlider()->value(), positionAfter);
    QVERIFY(qAbs(MoviePlayer::applicationVolume() - volumeAfter) < 1e-9);
    if (moved)
        QCOMPARE(stage.player->currentTimeLbl()->text(), CommonMethod::getTimeWithValue(qint64(positionAfter)));

    // The release seeks once more when the position moved, and the timer runs again.
    const qsizetype before = stage.backEnd()->calls.size();
    mouse(root, QEvent::MouseButtonRelease, start + moves.last());
    // The release adds one seek only when the position moved, and none otherwise.
    QCOMPARE(stage.backEnd()->calls.size(), before + (moved ? 1 : 0));
    QVERIFY(!stage.player->isTouchControl);
    QVERIFY(!stage.player->progressTimer()->isPaused());
}

void MovieSettingsTest::swipesDoNothingWhereTheyMustNot_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<double>("duration");
    QTest::addColumn<bool>("timerPaused");
    QTest::addColumn<int>("onTag"); // 0: the bare picture
    // Live mode, an unknown length (0) and a press on the play button (302) must all leave swipes
    // alone.
    QTest::newRow("live") << QString(MovieType::kLive) << 600.0 << false << 0;
    QTest::newRow("duration unknown, timer running") << QString(MovieType::kVod) << 0.0 << false << 0;
    QTest::newRow("duration unknown, timer paused") << QString(MovieType::kVod) << 0.0 << true << 0;
    QTest::newRow("on the play button") << QString(MovieType::kVod) << 600.0 << false << 302;
}

void MovieSettingsTest::swipesDoNothingWhereTheyMustNot()
{
    QFETCH(QString, mode);
    QFETCH(double, duration);
    QFETCH(bool, timerPaused);
    QFETCH(int, onTag);
    Stage stage(mode);
    stage.load(QStringLiteral("http://play.test/a.m3u8"), 600);
    stage.backEnd()->length = duration;
    // Pausing the timer beforehand shows the release leaves it as it was rather than starting it.
    if (RepeatingTimer *timer = stage.player->progressTimer(); timer && timerPaused)
        timer->pause();
    MoviePlayer::setApplicationVolume(0.5);
    stage.backEnd()->calls.clear();
    QWidget *root = stage.player->view();
    const QPointF start =
        onTag ? stage.tagged(onTag)->mapTo(root, stage.tagged(onTag)->rect().center()) : QPointF(200, 150);

    mouse(root, QEvent::MouseButtonPress, start);
    QVERIFY(!stage.player->isTouchControl);
    mouse(root, QEvent::MouseMove, start + QPointF(40, -40));
    mouse(root, QEvent::MouseButtonRelease, start + QPointF(40, -40));
    QVERIFY(!stage.backEnd()->calls.join(',').contains("setCurrentPlaybackTime"));
    QCOMPARE(MoviePlayer::applicationVolume(), 0.5);
    // Only the live player has no progress timer.
    if (RepeatingTimer *timer = stage.player->progressTimer())
        QCOMPARE(timer->isPaused(), timerPaused);
    else
        QCOMPARE(mode, QString(MovieType::kLive));
}

void MovieSettingsTest::aTouchEndsTheSameWayEverywhere()
{
    // A tap near the bottom of the picture ends like any touch: the timer runs again.
    Stage stage;
    stage.load(QStringLiteral("http://play.test/a.m3u8"), 600);
    // Near the bottom of the 320-high picture.
    stage.player->touchesBegan(QPointF(200, 300));
    QVERIFY(stage.player->progressTimer()->isPaused());
    stage.player->touchesEnded(QPointF(200, 300));
    QVERIFY(!stage.player->isTouchControl);
    QVERIFY(!stage.player->progressTimer()->isPaused());

    // A touch that began ends even when the duration went meanwhile.
    stage.player->touchesBegan(QPointF(200, 150));
    // The length goes to 0 between the begin and end of the touch.
    stage.backEnd()->length = 0;
    stage.player->touchesEnded(QPointF(200, 150));
    QVERIFY(!stage.player->isTouchControl);
    QVERIFY(!stage.player->progressTimer()->isPaused());
}

QTEST_MAIN(MovieSettingsTest)
#include "tst_moviesettings.moc"
