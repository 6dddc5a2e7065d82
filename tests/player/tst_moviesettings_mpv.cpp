// The player's definition switch and live line switch on the real back-end (libmpv) against
// the sample service, in real time: the switched definition starts at the whole second it was
// given, and a live line the service ends or breaks moves on to the next line, while a stop the
// app asked for never does.
#include "AppManager.h"
#include "MovieModuleAccess.h"
#include "NimboMovieViewController.h"
#include "ProgressHUD.h"
#include "SampleService.h"
#include "ToolUtil.h"
#include "ViewTestHelpers.h"
#include "Window.h"

#include <QTest>
#include <QTimer>

namespace {

// Fifteen seconds, in milliseconds. Every QTRY wait in this file uses it as its ceiling, so a
// back-end that stalls fails its test instead of hanging the run.
constexpr int kWait = 15000; // bounded waits only

// The player needs a delegate to be set. These tests only watch the back-end and the player's own
// fields, so every callback here does nothing.
class Host : public QObject, public NimboMovieDelegate
{
public:
    void changeViewOrientationToPortrait() override {}
    void changeViewOrientationToLangscape() override {}
    void showStatusBar(bool) override {}
    void currentMoviePlayDidFinish() override {}
    void moviePlaySeriesChangeWithData(const MoviePlayDetailModel &, int, int) override {}
    void moviePlaySourceSelectWithIndex(int) override {}
    void showAirPlayControlViewWithData(const QVariantMap &) override {}
};

// Every toast the player's view shows while it lives (they vanish after two seconds).
class ToastWatch : public QObject
{
public:
    // Polls every 20 ms so that a toast lasting two seconds is not missed. Each label text of a
    // shown HUD is added once, in the order it was first seen; a repeated text is not added again.
    // The timer is a child of the watch, so it stops when the watch is destroyed. The lambda holds
    // the raw view, which is why each test declares its watch after its Stage: the watch is then
    // destroyed first.
    explicit ToastWatch(QWidget *view)
    {
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this, view] {
            for (ProgressHUD *hud : ProgressHUD::allHUDsForView(view))
                if (hud->isShown() && !seen.contains(hud->labelText()))
                    seen << hud->labelText();
        });
        timer->start(20);
    }
    QStringList seen;
};

// A full-screen player of the given mode, as the video screen holds it.
struct Stage
{
    // The order matters. The root controller exists before the window turns to landscape, and the
    // mode is set before the view joins the window. isPortrait is cleared before resetControlFrame
    // so that the landscape controls are laid out.
    explicit Stage(const QString &mode)
    {
        window->setRootViewController(std::make_unique<ViewController>());
        window->rotateTo(Orientation::LandscapeRight);
        player.movieCateType = mode;
        player.setNimboMovieDelegate(&host);
        ui::addSubview(window->rootViewController()->view(), player.view());
        player.isPortrait = false;
        player.resetControlFrame();
    }
    MoviePlayer *backEnd() { return player.moviePlayer(); }
    // Sets the address, prepares and plays on the player's own back-end, the way the player starts
    // an address itself.
    void play(const QString &url)
    {
        backEnd()->setContentUrl(url);
        backEnd()->prepareToPlay();
        backEnd()->play();
    }
    // True only when all three hold: the back-end is on this exact address, its state is Playing,
    // and its load state is non-zero. A play that was only requested does not count.
    bool playing(const QString &url)
    {
        return backEnd()->contentUrl() == url && backEnd()->playbackState() == MoviePlayer::PlaybackState::Playing &&
               backEnd()->loadState() != 0;
    }
    // Finds the setting panel inside the controls first, then the tagged button inside that panel,
    // so that a same-tagged view elsewhere in the controls is not found.
    QWidget *panelButton(int tag)
    {
        return ui::viewWithTag(ui::viewWithTag(player.controlView(), NimboMovieViewController::kSettingPanelTag), tag);
    }

    // Members are destroyed in reverse order, so the player goes before the host it points at.
    ViewTest::TestWindow window;
    Host host;
    NimboMovieViewController player;
};

} // namespace

class MovieSettingsMpvTest : public QObject
{
    Q_OBJECT

    SampleService service;
    QString base() const { return service.baseUrl().toString(); }

private slots:
    // A null audio output lets mpv run without a sound device. A QVERIFY failing here aborts every
    // test, which is wanted when the service or its media is absent.
    void initTestCase()
    {
        MpvModule::setAudioOutput(QStringLiteral("null"));
        QVERIFY(service.start());
        QVERIFY2(service.mediaReady(), "the sample service has no media (ffmpeg missing?)");
    }
    void init()
    {
        // Resets the app's data and the service's live-line states, so a line killed in one test
        // row does not stay dead in the next.
        AppManager::instance().prepareData();
        service.clearLiveLines();
    }

    void definitionSwitchStartsAtItsWholeSecond();
    void deadLineMovesOn_data();
    void deadLineMovesOn();
    void manualChoicePlaysThatLineAndNoSwitchFollows();
};

void MovieSettingsMpvTest::definitionSwitchStartsAtItsWholeSecond()
{
    Stage stage(MovieType::kVod);
    const QString sd = base() + QStringLiteral("/media/clip-a.mp4");
    const QString hd = base() + QStringLiteral("/media/clip-b.mp4");
    ToolUtil::writeUrl(sd, 0);
    ToolUtil::writeUrl(hd, 0);
    stage.player.movieUrlArr = {MoviePlayUrlListModel(QJsonObject{{"high", "标清"}, {"iphone", sd}}),
                                MoviePlayUrlListModel(QJsonObject{{"high", "高清"}, {"iphone", hd}})};
    stage.play(sd);
    QTRY_VERIFY_WITH_TIMEOUT(stage.playing(sd), kWait);
    // Seeks to 3.7 and checks that the position landed below 4.5, so the whole second in force
    // when the switch happens is 3.
    stage.backEnd()->setCurrentPlaybackTime(3.7);
    QTRY_VERIFY_WITH_TIMEOUT(stage.backEnd()->currentPlaybackTime() >= 3.7, kWait);
    QVERIFY(stage.backEnd()->currentPlaybackTime() < 4.5);

    double firstPicture = -1;
    // Records the position at the first restart on the HD address, which is where the new
    // definition's first picture appears. The host is the context object, so the connection ends
    // with the stage.
    connect(stage.backEnd(), &MoviePlayer::playbackDidRestart, &stage.host, [&] {
        if (firstPicture < 0 && stage.backEnd()->contentUrl() == hd)
            firstPicture = stage.backEnd()->currentPlaybackTime();
    });
    // Opens the settings panel, then taps its button with tag 651.
    TAP(ui::viewWithTag(stage.player.controlView(), NimboMovieViewController::kSetBtnTag));
    TAP(stage.panelButton(651));

    QTRY_VERIFY_WITH_TIMEOUT(stage.playing(hd), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(firstPicture >= 0, kWait);
    // The first picture must fall between 2.9 and 3.5, around the whole second 3 rather than the
    // exact 3.7 or zero.
    QVERIFY2(firstPicture >= 2.9 && firstPicture < 3.5, qPrintable(QString::number(firstPicture)));
    // The first load of the new address left it there.
    QVERIFY(!stage.player.isFirstLoad);
    // Playback must not have jumped back toward the start after that first picture, and the
    // landscape slider must show at least 3.
    QVERIFY2(stage.backEnd()->currentPlaybackTime() >= 2.9,
             qPrintable(QString::number(stage.backEnd()->currentPlaybackTime())));
    QVERIFY(stage.player.langscapeSlider()->value() >= 3.0f);
}

// Each row kills line playing+1 on the service. When nextIndex equals playing, no switch is
// expected. An empty toast means no toast at all.
void MovieSettingsMpvTest::deadLineMovesOn_data()
{
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<int>("playing"); // index of the line that plays and dies
    QTest::addColumn<int>("death");   // SampleService::LiveLine
    QTest::addColumn<int>("nextIndex");
    QTest::addColumn<QString>("toast");
    QTest::newRow("line 1 ends") << 2 << 0 << int(SampleService::LiveLine::Ended) << 1 << "已为您切换到源2";
    QTest::newRow("line 1 breaks") << 2 << 0 << int(SampleService::LiveLine::Broken) << 1 << "已为您切换到源2";
    // A dead last line has nowhere to go, so the player stays on it and shows no toast.
    QTest::newRow("the last line ends") << 2 << 1 << int(SampleService::LiveLine::Ended) << 1 << "";
    // With a single line, the player stays put and shows its no-source toast instead.
    QTest::newRow("the only line ends") << 1 << 0 << int(SampleService::LiveLine::Ended) << 0 << "没有可用的播放源";
}

void MovieSettingsMpvTest::deadLineMovesOn()
{
    QFETCH(int, lineCount);
    QFETCH(int, playing);
    QFETCH(int, death);
    QFETCH(int, nextIndex);
    QFETCH(QString, toast);
    const QStringList lines{base() + QStringLiteral("/media/live/301.m3u8"),
                            base() + QStringLiteral("/media/live/301.m3u8?line=2")};
    Stage stage(MovieType::kLive);
    ToastWatch toasts(stage.player.view());
    // Keeps only the first lineCount lines, so single-line rows give the player one source.
    stage.player.movieLiveSourceArr = lines.mid(0, lineCount);
    stage.player.movieSourceIndex = playing;
    // The service numbers its lines from 1, while the player's index starts at 0.
    service.setLiveLine(QStringLiteral("301"), playing + 1, SampleService::LiveLine(death));
    bool died = false;
    // Set when the back-end reports that playback finished, whether the line ended or broke.
    connect(stage.backEnd(), &MoviePlayer::playbackDidFinish, &stage.host, [&] { died = true; });
    stage.play(lines.at(playing));

    QTRY_VERIFY_WITH_TIMEOUT(died, kWait);
    if (nextIndex != playing) {
        QTRY_VERIFY_WITH_TIMEOUT(stage.playing(lines.at(nextIndex)), kWait);
        QCOMPARE(stage.player.movieSourceIndex, nextIndex);
    } else {
        // Waits 1.5 s of real time so that a wrong switch would have had time to happen, then
        // checks that none did.
        QTest::qWait(1500);
        QCOMPARE(stage.player.movieSourceIndex, playing);
        // value() gives "-" when there is no next line, so the check still holds in the
        // single-line row.
        QVERIFY(stage.backEnd()->contentUrl() != lines.value(playing + 1, QStringLiteral("-")));
    }
    // The list must equal the expected toast exactly, so an extra or a repeated toast fails the
    // row.
    QTRY_COMPARE_WITH_TIMEOUT(toasts.seen, toast.isEmpty() ? QStringList{} : QStringList{toast}, kWait);
}

void MovieSettingsMpvTest::manualChoicePlaysThatLineAndNoSwitchFollows()
{
    const QStringList lines{base() + QStringLiteral("/media/live/301.m3u8"),
                            base() + QStringLiteral("/media/live/301.m3u8?line=2")};
    Stage stage(MovieType::kLive);
    ToastWatch toasts(stage.player.view());
    stage.player.movieLiveSourceArr = lines;
    stage.player.movieSourceIndex = 1;
    stage.play(lines.at(1));
    QTRY_VERIFY_WITH_TIMEOUT(stage.playing(lines.at(1)), kWait);

    // Back to the first line: its own stops must not move on to the second again.
    TAP(ui::viewWithTag(stage.player.controlView(), NimboMovieViewController::kLiveBottomBtnTag));
    TAP(stage.panelButton(NimboMovieViewController::kLiveSourceBtnTag));
    QTRY_VERIFY_WITH_TIMEOUT(stage.playing(lines.at(0)), kWait);
    QTest::qWait(1500);
    QVERIFY(stage.playing(lines.at(0)));
    QCOMPARE(stage.player.movieSourceIndex, 0);
    QVERIFY(toasts.seen.isEmpty());
}

QTEST_MAIN(MovieSettingsMpvTest)
#include "tst_moviesettings_mpv.moc"
