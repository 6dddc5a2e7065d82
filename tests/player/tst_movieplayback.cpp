// The player's playback on the fake back-end under virtual time: what each notification does,
// the resume position, the progress timer, play and pause, skips, sliders and the buttons that
// go to the host.
#include "AppManager.h"
#include "BackgroundPattern.h"
#include "CommonMethod.h"
#include "CustomTabBarViewController.h"
#include "FakeMoviePlayer.h"
#include "Images.h"
#include "NimboMovieViewController.h"
#include "Scheduler.h"
#include "ToolUtil.h"
#include "ViewTestHelpers.h"
#include "Window.h"

#include <QTest>

namespace {

using State = MoviePlayer::PlaybackState;

// The video screen's part, with every optional message as well.
class RecordingHost : public QObject,
                      public NimboMovieDelegate,
                      public NimboMovieDelegate::MovieNextEpgToPlay,
                      public NimboMovieDelegate::MovieForwardEpgToPlay,
                      public NimboMovieDelegate::WriteMoviePlayMessage,
                      public NimboMovieDelegate::ReductionMovieState
{
public:
    // Each delegate message is appended under its own name in arrival order, so a test that
    // compares the whole list also catches extra, missing or repeated messages.
    QStringList calls;
    void changeViewOrientationToPortrait() override { calls << "changeViewOrientationToPortrait"; }
    void changeViewOrientationToLangscape() override { calls << "changeViewOrientationToLangscape"; }
    void showStatusBar(bool show) override { calls << QStringLiteral("showStatusBar %1").arg(show); }
    void currentMoviePlayDidFinish() override { calls << "currentMoviePlayDidFinish"; }
    // The series, source and airPlay messages drop their arguments, so a test can only see that
    // one of them arrived, not what it carried.
    void moviePlaySeriesChangeWithData(const MoviePlayDetailModel &, int, int) override { calls << "series"; }
    void moviePlaySourceSelectWithIndex(int) override { calls << "source"; }
    void showAirPlayControlViewWithData(const QVariantMap &) override { calls << "airPlay"; }
    void movieNextEpgToPlay() override { calls << "movieNextEpgToPlay"; }
    void movieForwardEpgToPlay() override { calls << "movieForwardEpgToPlay"; }
    void writeMoviePlayMessage() override { calls << "writeMoviePlayMessage"; }
    void reductionMovieState() override { calls << "reductionMovieState"; }
};

// The player, noting what it hands to the live switch.
class LivePlayer : public NimboMovieViewController
{
public:
    // Holds every stop cause handed to the live switch, in order; because the override only
    // records, the base class's own switching code does not run in these tests.
    QList<MoviePlayer::StopCause> liveSwitches;
    void autoChangeLivePlayUrl(MoviePlayer::StopCause cause) override { liveSwitches << cause; }
};

// A player as the video screen holds it, in a window of the device, under virtual time.
struct Stage
{
    // By default this builds a VOD player in landscape with the recording host attached; passing
    // withHost as false leaves the player with no delegate, which the tests use to show that
    // nothing is sent.
    explicit Stage(const QString &mode = MovieType::kVod, bool portrait = false, bool withHost = true)
    {
        // The root controller must exist before the player's view can be added under it.
        window->setRootViewController(std::make_unique<ViewController>());
        window->rotateTo(portrait ? Orientation::Portrait : Orientation::LandscapeRight);
        player = std::make_unique<LivePlayer>();
        // The mode is set before the view is attached to the window.
        player->movieCateType = mode;
        player->movieVideoName = QStringLiteral("星光大道");
        if (withHost)
            player->setNimboMovieDelegate(&host);
        ui::addSubview(window->rootViewController()->view(), player->view());
        // isPortrait is set only after the view is in the window, and resetControlFrame runs last,
        // once that flag is in place.
        player->isPortrait = portrait;
        player->resetControlFrame();
    }

    // The first fake back-end ever made belongs to this stage's player; the created list yields a
    // null entry when there is none, or when its player has been released.
    FakeMoviePlayer *backEnd() const { return fakes.created().value(0); }
    QWidget *tagged(int tag) const { return ui::viewWithTag(player->controlView(), tag); }
    // The total time is read from the bottom bar's label tagged 500.
    QString totalTime() const { return ui::viewWithTag<Label>(player->bottomBar(), 500)->text(); }
    QString labels() const
    {
        // The landscape label holds only the current time, and the portrait label holds
        // "current/total", so a result reads like "00:00:05 00:00:05/01:00:00".
        return player->currentTimeLbl()->text() + QLatin1Char(' ') + player->portraitTimeLbl()->text();
    }
    // Landscape first, portrait second; every sliders() comparison relies on this order.
    QList<float> sliders() const { return {player->langscapeSlider()->value(), player->portraitSlider()->value()}; }

    // The host plays an address of the given length; the back-end reports it ready.
    void load(const QString &url, double length, int loadState = 3)
    {
        // The address, the length and play() all come before the load state is raised, because the
        // player reads them when it handles that notification.
        backEnd()->setContentUrl(url);
        backEnd()->length = length;
        backEnd()->play();
        // The default of 3 is the load state that the load-state table names "both".
        backEnd()->raiseLoadState(loadState);
    }
    // This is false both when there is no timer at all, as in live mode or after the view
    // disappears, and when the timer exists but is paused.
    bool timerRuns() const { return player->progressTimer() && !player->progressTimer()->isPaused(); }

    // Members are built in this order and destroyed in reverse, so the player goes first, before
    // the window, the host it points to and the fakes that track its back-end.
    TestClock clock;
    FakeMoviePlayers fakes;
    RecordingHost host;
    ViewTest::TestWindow window;
    std::unique_ptr<LivePlayer> player;
};

// The app's root as far as rotation goes: the tab-bar shell's rule over a navigation stack.
class ShellNavigation : public NavigationController
{
public:
    using NavigationController::NavigationController;
    bool shouldAutorotate() const override
    {
        // When the navigation is not yet in a window, the rule is asked as if the device were in
        // portrait.
        return RotationRule::fromAppManager().shouldAutorotate(window() ? window()->orientation()
                                                                        : Orientation::Portrait);
    }
    int supportedInterfaceOrientations() const override
    {
        return RotationRule::fromAppManager().supportedInterfaceOrientations();
    }
};

// This is true only for a Button whose normal-state image matches the named picture pixel for
// pixel; any other widget, or a null one, gives false.
bool shows(QWidget *button, const QString &picture)
{
    auto *b = qobject_cast<Button *>(button);
    return b && b->imageForState(Button::Normal).toImage() == Images::named(picture).toImage();
}

QString url(const char *name)
{
    // The data tag goes into the query, so the rows of one data-driven test use different
    // addresses and do not read each other's stored positions.
    return QStringLiteral("http://play.test/%1.m3u8?k=1&t=%2")
        .arg(QLatin1String(name), QLatin1String(QTest::currentDataTag()));
}

} // namespace

class MoviePlaybackTest : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this before every test function and before every data row of it.
    void init() { AppManager::instance().prepareData(); }

    void firstLoadResumes_data();
    void firstLoadResumes();
    void stopResetsTheDisplayAndTheNextAddressResumesItsOwn();
    void playbackStates();
    void readyAndStalledLoadStates_data();
    void readyAndStalledLoadStates();
    void ticksMoveLabelsAndNearSliders();
    void nearEndForgetsThePositionOnce_data();
    void nearEndForgetsThePositionOnce();
    void skips_data();
    void skips();
    void playButtonToggles();
    void sliderReleaseSeeksOnlyInside_data();
    void sliderReleaseSeeksOnlyInside();
    void liveModeHasNoTimerAndNoPositions();
    void backgroundForegroundAndHostButtons();
    void withoutHostNothingIsSent();
    void eachPlayerHearsItsOwnBackEnd();
    void disappearingDropsTheTimer();
    void localFileOpensInLandscapeAndBackPops();
};

void MoviePlaybackTest::firstLoadResumes_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<double>("startSecond");
    QTest::addColumn<int>("expected");
    QTest::newRow("stored 600 s") << 600 << 0.0 << 600;
    // -1 means no position is written for the address, so the first load seeks to 0.
    QTest::newRow("nothing stored") << -1 << 0.0 << 0;
    // A change of definition gives its second with the address: it wins over the stored one.
    QTest::newRow("start second given") << 600 << 45.0 << 45;
}

void MoviePlaybackTest::firstLoadResumes()
{
    QFETCH(int, stored);
    QFETCH(double, startSecond);
    QFETCH(int, expected);
    Stage stage;
    const QString address = url("first");
    if (stored >= 0)
        ToolUtil::writeUrl(address, stored);
    FakeMoviePlayer *backEnd = stage.backEnd();
    backEnd->setContentUrl(address);
    // The rows with 0.0 leave the back-end's current time untouched before the load state arrives.
    if (startSecond > 0)
        backEnd->setCurrentPlaybackTime(startSecond);
    // 3600.7 s shows as 01:00:00 and gives the sliders a maximum of 3600, so the fraction is
    // dropped.
    backEnd->length = 3600.7;
    // Clearing here makes entries 0 and 1 the player's response to the load state alone: a seek
    // first, then play.
    backEnd->calls.clear();
    backEnd->raiseLoadState(3);

    QCOMPARE(backEnd->calls.value(0), QStringLiteral("setCurrentPlaybackTime %1").arg(expected));
    QCOMPARE(backEnd->calls.value(1), QStringLiteral("play"));
    // At once, before any tick.
    const QString at = CommonMethod::getTimeWithValue(expected);
    QCOMPARE(stage.labels(), at + " " + at + "/01:00:00");
    QCOMPARE(stage.totalTime(), QStringLiteral("01:00:00"));
    QCOMPARE(stage.player->langscapeSlider()->maximumValue, 3600.0f);
    QCOMPARE(stage.player->portraitSlider()->maximumValue, 3600.0f);
    QCOMPARE(stage.sliders(), (QList<float>{float(expected), float(expected)}));
    QVERIFY(shows(stage.tagged(302), "Media_vPlay_normal"));
    QVERIFY(shows(stage.tagged(311), "Media_vPlay_normal"));
    QVERIFY(stage.timerRuns());
    // The first ready load clears isFirstLoad, which is why the second raise below does not seek
    // again.
    QVERIFY(!stage.player->isFirstLoad);

    // Only the first load of an address seeks.
    backEnd->calls.clear();
    backEnd->raiseLoadState(3);
    QVERIFY(!backEnd->calls.join(',').contains("setCurrentPlaybackTime"));
}

void MoviePlaybackTest::stopResetsTheDisplayAndTheNextAddressResumesItsOwn()
{
    Stage stage;
    FakeMoviePlayer *backEnd = stage.backEnd();
    ToolUtil::writeUrl(url("one"), 600);
    ToolUtil::writeUrl(url("two"), 30);
    stage.load(url("one"), 3600);
    // Advancing 1.5 s lets the progress timer tick at least once before the stop.
    ViewTest::advance(stage.clock, 1.5);
    QVERIFY(stage.timerRuns());

    // The fake is stopped first, and then the notification is raised with the Requested cause, as
    // a real stop would arrive.
    backEnd->stop();
    backEnd->raisePlaybackState(State::Stopped, MoviePlayer::StopCause::Requested);
    QCOMPARE(stage.labels(), QStringLiteral("00:00:00 00:00:00/00:00:00"));
    QCOMPARE(stage.sliders(), (QList<float>{0, 0}));
    QVERIFY(shows(stage.tagged(302), "Media_play_normal"));
    QVERIFY(shows(stage.tagged(311), "Media_play_normal"));
    QCOMPARE(ui::backgroundPattern(stage.player->controlView()).toImage(),
             Images::named("Movie_langscape_5").toImage());
    QVERIFY(stage.player->progressTimer()->isPaused());
    // The stop puts the initial playback time back to -1 and re-arms isFirstLoad, so the next
    // address seeks again.
    QCOMPARE(backEnd->initialTime, -1.0);
    QVERIFY(stage.player->isFirstLoad);
    // Paused means no tick moves the labels.
    ViewTest::advance(stage.clock, 2);
    QCOMPARE(stage.labels(), QStringLiteral("00:00:00 00:00:00/00:00:00"));

    // The stop pauses the timer instead of deleting it; the next ready load resumes this same
    // object.
    const RepeatingTimer *timer = stage.player->progressTimer();
    backEnd->calls.clear();
    stage.load(url("two"), 100);
    QVERIFY(backEnd->calls.contains("setCurrentPlaybackTime 30"));
    QCOMPARE(stage.player->progressTimer(), timer); // made once

    backEnd->stop();
    backEnd->raisePlaybackState(State::Stopped, MoviePlayer::StopCause::Requested);
    backEnd->calls.clear();
    // An address that was never stored still gets an explicit seek, to 0.
    stage.load(url("never stored"), 100);
    QVERIFY(backEnd->calls.contains("setCurrentPlaybackTime 0"));
}

void MoviePlaybackTest::playbackStates()
{
    Stage stage;
    FakeMoviePlayer *backEnd = stage.backEnd();
    stage.load(url("states"), 100);

    backEnd->calls.clear();
    // A pause keeps the app's playing flag set, sends only writeMoviePlayMessage to the host and
    // makes no back-end call.
    backEnd->raisePlaybackState(State::Paused);
    QVERIFY(AppManager::instance().isMoviePlay);
    QCOMPARE(stage.host.calls, QStringList{"writeMoviePlayMessage"});
    QVERIFY(backEnd->calls.isEmpty());

    // An interruption restarts the stream with prepareToPlay followed by play.
    backEnd->raisePlaybackState(State::Interrupted);
    QCOMPARE(backEnd->calls, (QStringList{"prepareToPlay", "play"}));

    backEnd->calls.clear();
    stage.host.calls.clear();
    for (State state : {State::Playing, State::SeekingForward, State::SeekingBackward})
        backEnd->raisePlaybackState(state);
    QVERIFY(backEnd->calls.isEmpty());
    QVERIFY(stage.host.calls.isEmpty());

    // The back-end is set to Playing before the finish is raised, and the expected sequence below
    // is checked from that state.
    backEnd->state = State::Playing;
    backEnd->raiseFinish(MoviePlayer::FinishReason::PlaybackError);
    // A finish with an error stops the back-end, clears its address, resets the initial time to -1
    // and then tells the host that playback finished.
    QCOMPARE(backEnd->calls, (QStringList{"stop", "setContentUrl ", "setInitialPlaybackTime -1"}));
    QCOMPARE(backEnd->url, QString());
    QCOMPARE(stage.host.calls, QStringList{"currentMoviePlayDidFinish"});
}

void MoviePlaybackTest::readyAndStalledLoadStates_data()
{
    QTest::addColumn<int>("loadState");
    QTest::addColumn<bool>("touching");
    QTest::addColumn<bool>("plays");
    QTest::addColumn<bool>("timerRuns");
    // Load states 1, 2 and 3 are ready; going by the row names, 5 is the stalled state 4 together
    // with the playable 1, and stall wins, so nothing plays.
    QTest::newRow("playable") << 1 << false << true << true;
    QTest::newRow("play-through OK") << 2 << false << true << true;
    QTest::newRow("both") << 3 << false << true << true;
    // A touch in progress still lets play() through, but it keeps the progress timer paused.
    QTest::newRow("both, a touch under way") << 3 << true << true << false;
    QTest::newRow("stalled") << 4 << false << false << false;
    QTest::newRow("stalled and playable") << 5 << false << false << false;
}

void MoviePlaybackTest::readyAndStalledLoadStates()
{
    QFETCH(int, loadState);
    QFETCH(bool, touching);
    QFETCH(bool, plays);
    QFETCH(bool, timerRuns);
    Stage stage;
    FakeMoviePlayer *backEnd = stage.backEnd();
    stage.load(url("ready"), 100);
    // The user paused; a ready load state plays again all the same.
    stage.player->playOrPause(nullptr);
    QCOMPARE(backEnd->state, State::Paused);
    QVERIFY(!stage.timerRuns());

    stage.player->isTouchControl = touching;
    backEnd->calls.clear();
    backEnd->raiseLoadState(loadState);
    QCOMPARE(backEnd->calls.contains("play"), plays);
    QCOMPARE(shows(stage.tagged(302), "Media_vPlay_normal"), plays);
    QCOMPARE(stage.timerRuns(), timerRuns);
    // Nothing at all for an unknown load state.
    backEnd->calls.clear();
    // 0 matches neither the ready nor the stalled states, so the player makes no call at all.
    backEnd->raiseLoadState(0);
    QVERIFY(backEnd->calls.isEmpty());
}

void MoviePlaybackTest::ticksMoveLabelsAndNearSliders()
{
    Stage stage;
    FakeMoviePlayer *backEnd = stage.backEnd();
    stage.load(url("ticks"), 3600);
    Slider *landscape = stage.player->langscapeSlider();
    Slider *portrait = stage.player->portraitSlider();

    // 5.9 s shows as 00:00:05 and moves both sliders to 5, so the tick counts whole seconds.
    backEnd->time = 5.9;
    ViewTest::advance(stage.clock, 1);
    QCOMPARE(stage.labels(), QStringLiteral("00:00:05 00:00:05/01:00:00"));
    QCOMPARE(stage.sliders(), (QList<float>{5, 5}));

    // A slider the user left far ahead stays there; the near one follows.
    landscape->setValue(200);
    // The landscape slider is now 200 s ahead of playback and the portrait one 15 s, both set as
    // if the user had moved them.
    portrait->setValue(15);
    // At 66 s, both sliders are far away (134 s and 51 s), so neither moves.
    backEnd->time = 66;
    ViewTest::advance(stage.clock, 1);
    QCOMPARE(stage.sliders(), (QList<float>{200, 15}));
    // At 16 s, the portrait slider is 1 s away and follows; the landscape slider, 184 s away,
    // stays where it is.
    backEnd->time = 16;
    ViewTest::advance(stage.clock, 1);
    QCOMPARE(stage.sliders(), (QList<float>{200, 16}));
    // 11 s away is still far; within that it follows again (and now the other is far).
    backEnd->time = 189.5;
    // 189.5 s counts as 189, which is 11 s from 200, so the landscape slider stays; at 190.5 s it
    // is 10 s away and follows.
    ViewTest::advance(stage.clock, 1);
    QCOMPARE(stage.sliders(), (QList<float>{200, 16}));
    backEnd->time = 190.5;
    ViewTest::advance(stage.clock, 1);
    QCOMPARE(stage.sliders(), (QList<float>{190, 16}));

    // While a slider is held the tick does nothing.
    stage.window->rotateTo(Orientation::LandscapeRight);
    // While the thumb is pressed the slider reports that it is tracking, and the tick leaves both
    // labels and both sliders alone.
    QTest::mousePress(landscape, Qt::LeftButton, {}, QPoint(30, 10));
    QVERIFY(landscape->isTracking());
    const QString before = stage.labels();
    const float held = landscape->value();
    backEnd->time = 300;
    ViewTest::advance(stage.clock, 1);
    QCOMPARE(stage.labels(), before);
    QCOMPARE(landscape->value(), held);
    QCOMPARE(portrait->value(), 16.0f);
    // The release is far below the slider, and the next tick shows 00:05:00, the back-end's 300 s,
    // so ticks resume once the press ends.
    QTest::mouseRelease(landscape, Qt::LeftButton, {}, QPoint(30, 200));
    ViewTest::advance(stage.clock, 1);
    QCOMPARE(stage.labels(), QStringLiteral("00:05:00 00:05:00/01:00:00"));
}

void MoviePlaybackTest::nearEndForgetsThePositionOnce_data()
{
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("at");
    QTest::addColumn<bool>("forgets");
    QTest::newRow("inside the last 3 s") << 100.0 << 98.2 << true;
    QTest::newRow("3 s before the end") << 100.0 << 97.9 << false;
    // An unknown length says nothing about the end.
    QTest::newRow("duration unknown") << 0.0 << 40.0 << false;
    // With a length of 3 s, even 2.5 s in does not forget the position, so the rule needs a length
    // above what this row gives.
    QTest::newRow("as short as 3 s") << 3.0 << 2.5 << false;
}

void MoviePlaybackTest::nearEndForgetsThePositionOnce()
{
    QFETCH(double, length);
    QFETCH(double, at);
    QFETCH(bool, forgets);
    Stage stage;
    FakeMoviePlayer *backEnd = stage.backEnd();
    const QString address = url("end");
    // A stored position of 1 s is written before the load, so the load has something to resume.
    ToolUtil::writeUrl(address, 1);
    stage.load(address, length);
    // The host stores where the user paused; the ticks that follow must not erase it twice.
    ToolUtil::writeUrl(address, 50);
    // In whole seconds, as the labels count them, 98.2 is 2 s from the end of 100 and is
    // forgotten, while 97.9 is 3 s from it and is not.
    backEnd->time = at;
    ViewTest::advance(stage.clock, 1.5);
    // The first tick inside the end window writes 0 for the address; otherwise the 50 written by
    // the host stays.
    QCOMPARE(ToolUtil::readUrl(address), forgets ? 0 : 50);
    ToolUtil::writeUrl(address, 42);
    ViewTest::advance(stage.clock, 3);
    // After it has forgotten once, the player leaves the 42 written afterwards in place through
    // three more seconds of ticks.
    QCOMPARE(ToolUtil::readUrl(address), 42);

    // A new load of the address may forget it again.
    if (forgets) {
        // The stop re-arms the player, so the first tick after the reload writes 0 again.
        backEnd->stop();
        backEnd->raisePlaybackState(State::Stopped, MoviePlayer::StopCause::Requested);
        stage.load(address, length);
        backEnd->time = at;
        ViewTest::advance(stage.clock, 1);
        QCOMPARE(ToolUtil::readUrl(address), 0);
    }
}

void MoviePlaybackTest::skips_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<double>("at");
    QTest::addColumn<int>("expected");
    // 301 skips back and 303 skips forward by 120 whole seconds, clamped to 0 and to the
    // whole-second length: 90 gives 0, 300 gives 180, 100 gives 220, and 3540 plus 120 is clamped
    // to 3600.
    QTest::newRow("back at 00:01:30") << 301 << 90.0 << 0;
    QTest::newRow("back at 00:05:00.8") << 301 << 300.8 << 180;
    QTest::newRow("forward 60 s before the end") << 303 << 3540.2 << 3600;
    QTest::newRow("forward in the middle") << 303 << 100.6 << 220;
}

void MoviePlaybackTest::skips()
{
    QFETCH(int, button);
    QFETCH(double, at);
    QFETCH(int, expected);
    Stage stage;
    FakeMoviePlayer *backEnd = stage.backEnd();
    stage.load(url("skip"), 3600.4);
    backEnd->time = at;
    // One tick lets the player read the back-end's position before the tap.
    ViewTest::advance(stage.clock, 1);
    backEnd->calls.clear();
    TAP(stage.tagged(button));
    // A skip makes exactly one back-end call, a seek to the whole-second target.
    QCOMPARE(backEnd->calls, QStringList{QStringLiteral("setCurrentPlaybackTime %1").arg(expected)});
    QCOMPARE(stage.sliders(), (QList<float>{float(expected), float(expected)}));
    // After a skip, isTouchControl is false and the timer runs again.
    QVERIFY(!stage.player->isTouchControl);
    QVERIFY(stage.timerRuns());
    // The resumed timer fires within 0.1 s, and that tick writes the new position into the label.
    ViewTest::advance(stage.clock, 0.1); // the resumed timer fires at once
    QCOMPARE(stage.player->currentTimeLbl()->text(), CommonMethod::getTimeWithValue(expected));
}

void MoviePlaybackTest::playButtonToggles()
{
    Stage stage;
    FakeMoviePlayer *backEnd = stage.backEnd();
    stage.load(url("toggle"), 100);
    backEnd->calls.clear();
    TAP(stage.tagged(302));
    // The first tap only pauses; both play buttons switch to the Media_play_normal picture, and
    // the timer is paused.
    QCOMPARE(backEnd->calls, QStringList{"pause"});
    QVERIFY(shows(stage.tagged(302), "Media_play_normal"));
    QVERIFY(shows(stage.tagged(311), "Media_play_normal"));
    QVERIFY(!stage.timerRuns());
    TAP(stage.tagged(302));
    // The second tap plays again and resumes the timer; the landscape button's picture is checked
    // here.
    QCOMPARE(backEnd->calls, (QStringList{"pause", "play"}));
    QVERIFY(shows(stage.tagged(311), "Media_vPlay_normal"));
    QVERIFY(stage.timerRuns());
}

void MoviePlaybackTest::sliderReleaseSeeksOnlyInside_data()
{
    QTest::addColumn<bool>("portrait");
    QTest::addColumn<int>("releaseY");
    QTest::addColumn<bool>("seeks");
    // Landscape releases are made inside the slider at y 10 and outside it at y 200; portrait
    // releases inside at y 10 and outside at y -150.
    QTest::newRow("landscape, inside") << false << 10 << true;
    QTest::newRow("landscape, outside") << false << 200 << false;
    QTest::newRow("portrait, inside") << true << 10 << true;
    QTest::newRow("portrait, outside") << true << -150 << false;
}

void MoviePlaybackTest::sliderReleaseSeeksOnlyInside()
{
    QFETCH(bool, portrait);
    QFETCH(int, releaseY);
    QFETCH(bool, seeks);
    // The stage starts in the orientation under test, so the slider that is pressed is the one for
    // that layout.
    Stage stage(MovieType::kVod, portrait);
    FakeMoviePlayer *backEnd = stage.backEnd();
    stage.load(url("slide"), 3600);
    Slider *slider = portrait ? stage.player->portraitSlider() : stage.player->langscapeSlider();
    Slider *other = portrait ? stage.player->langscapeSlider() : stage.player->portraitSlider();
    backEnd->calls.clear();
    // The press starts near the left end, and the move to half the width sets a value above 600 of
    // the 3600 s length.
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(20, 10));
    QTest::mouseMove(slider, QPoint(slider->width() / 2, 10));
    // While the thumb moves only the labels follow it.
    const qint64 moved = qint64(slider->value());
    QVERIFY(moved > 600);
    QCOMPARE(stage.player->currentTimeLbl()->text(), CommonMethod::getTimeWithValue(moved));
    // While the thumb is dragged, only the current-time label follows it; no seek reaches the
    // back-end.
    QVERIFY(backEnd->calls.isEmpty());

    QTest::mouseMove(slider, QPoint(slider->width() / 2, releaseY));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(slider->width() / 2, releaseY));
    // The value is truncated to whole seconds, which is the unit the expected seek uses.
    const qint64 released = qint64(slider->value());
    if (seeks) {
        QCOMPARE(backEnd->calls, QStringList{QStringLiteral("setCurrentPlaybackTime %1").arg(released)});
        // A release inside the slider seeks once and moves the other slider and both labels to the
        // same second.
        QCOMPARE(other->value(), float(released));
        QCOMPARE(slider->value(), float(released));
        const QString text = CommonMethod::getTimeWithValue(released);
        QCOMPARE(stage.labels(), text + " " + text + "/01:00:00");
    } else {
        QVERIFY(backEnd->calls.isEmpty());
        // A release outside makes no seek, and the other slider stays at 0.
        QCOMPARE(other->value(), 0.0f);
    }
}

void MoviePlaybackTest::liveModeHasNoTimerAndNoPositions()
{
    Stage stage(MovieType::kLive);
    FakeMoviePlayer *backEnd = stage.backEnd();
    const QString address = url("live");
    ToolUtil::writeUrl(address, 77);
    backEnd->calls.clear();
    stage.load(address, 0);
    // A live stream gets its address and play(), then one more play() when it is ready, but no
    // seek even though 77 is stored for it.
    QCOMPARE(backEnd->calls, (QStringList{"setContentUrl " + address, "play", "play"}));
    // Live mode never creates a progress timer, so ticks can neither move labels nor change stored
    // positions.
    QVERIFY(!stage.player->progressTimer());
    ViewTest::advance(stage.clock, 5);
    QCOMPARE(ToolUtil::readUrl(address), 77);

    // A stop goes to the live switch with its cause, which tells a channel change from a dead
    // stream.
    backEnd->raisePlaybackState(State::Stopped, MoviePlayer::StopCause::Requested);
    // The finish is raised while the back-end reports Playing, and it reaches the live switch as
    // the Stream cause.
    backEnd->state = State::Playing;
    backEnd->raiseFinish(MoviePlayer::FinishReason::PlaybackEnded);
    QCOMPARE(stage.player->liveSwitches,
             (QList<MoviePlayer::StopCause>{MoviePlayer::StopCause::Requested, MoviePlayer::StopCause::Stream}));
    stage.load(address, 0);
    QVERIFY(!stage.player->progressTimer());
}

void MoviePlaybackTest::backgroundForegroundAndHostButtons()
{
    Stage stage;
    // Tag 504 is the button that must be a Button here; its selected state is what the lock checks
    // below use.
    auto *lock = qobject_cast<Button *>(stage.tagged(504));
    QVERIFY(lock);
    // This sets up the state that both the background path and the host buttons must undo: the
    // button selected and the app's screen flag set to portrait.
    const auto lockDown = [&] {
        lock->setSelected(true);
        AppManager::instance().isScreenPortrait = true;
    };

    lockDown();
    // Going to the background clears the selection but tells the host nothing; coming back to the
    // foreground sends only reductionMovieState.
    Application::shared().enterBackground();
    QVERIFY(!lock->isSelected());
    QVERIFY(stage.host.calls.isEmpty());
    Application::shared().enterForeground();
    QCOMPARE(stage.host.calls, QStringList{"reductionMovieState"});

    for (int tag : {100, 500}) { // the top bar's back button, the bottom bar's to-portrait button
        stage.host.calls.clear();
        lockDown();
        QWidget *bar = tag == 100 ? stage.tagged(100) : stage.player->bottomBar();
        // The back button is the first Button in the top bar, and the to-portrait button is the
        // last Button in the bottom bar.
        Button *button = tag == 100 ? bar->findChildren<Button *>().value(0)
                                    : bar->findChildren<Button *>().value(bar->findChildren<Button *>().size() - 1);
        TAP(button);
        QVERIFY(!lock->isSelected());
        QVERIFY(!AppManager::instance().isScreenPortrait);
        // Either button clears the lock and the portrait flag, and sends a single
        // changeViewOrientationToPortrait.
        QCOMPARE(stage.host.calls, QStringList{"changeViewOrientationToPortrait"});
    }
}

void MoviePlaybackTest::withoutHostNothingIsSent()
{
    for (const QString &mode : {MovieType::kVod, MovieType::kLive}) {
        // With no delegate set, each of these steps must finish without sending anything to the
        // host.
        Stage stage(mode, false, false);
        FakeMoviePlayer *backEnd = stage.backEnd();
        stage.load(url("nohost"), 100);
        backEnd->raisePlaybackState(State::Paused);
        backEnd->state = State::Playing;
        backEnd->raiseFinish(MoviePlayer::FinishReason::PlaybackEnded);
        Application::shared().enterBackground();
        Application::shared().enterForeground();
        stage.player->viewBack(nullptr);
        stage.player->protraitChange(nullptr);
        stage.player->lanscapeChange(nullptr);
        if (mode == MovieType::kLive) {
            // Tags 701 and 702 are tapped only in live mode.
            TAP(stage.tagged(701));
            TAP(stage.tagged(702));
        }
        QVERIFY(stage.host.calls.isEmpty());
    }

    // With a host, the live buttons go to it.
    Stage live(MovieType::kLive);
    // 701 sends movieForwardEpgToPlay and 702 sends movieNextEpgToPlay, in that order.
    TAP(live.tagged(701));
    TAP(live.tagged(702));
    QCOMPARE(live.host.calls, (QStringList{"movieForwardEpgToPlay", "movieNextEpgToPlay"}));
    live.host.calls.clear();
    live.player->lanscapeChange(nullptr);
    QCOMPARE(live.host.calls, QStringList{"changeViewOrientationToLangscape"});
}

void MoviePlaybackTest::eachPlayerHearsItsOwnBackEnd()
{
    Stage stage;
    // A second player with no stage shares the same list of fakes; once its view is built, the
    // last fake created is not the stage's.
    auto other = std::make_unique<NimboMovieViewController>();
    other->movieCateType = MovieType::kVod;
    other->view();
    FakeMoviePlayer *otherBackEnd = stage.fakes.last();
    QVERIFY(otherBackEnd != stage.fakes.created().value(0));
    ToolUtil::writeUrl(url("own"), 20);
    stage.load(url("own"), 100);
    // The load on the stage's back-end leaves the other player with no timer and its back-end with
    // no seek.
    QVERIFY(!other->progressTimer());
    QVERIFY(!otherBackEnd->calls.join(',').contains("setCurrentPlaybackTime"));

    // A player that ended its observation hears nothing; a released one runs no handler.
    other->removeAllNotifications();
    // After removeAllNotifications, a ready load state on its own back-end no longer starts a
    // timer.
    otherBackEnd->setContentUrl(url("own"));
    otherBackEnd->raiseLoadState(3);
    QVERIFY(!other->progressTimer());
    other.reset();
    // Application events after the player is destroyed must complete without reaching it; the test
    // passes only if they do.
    Application::shared().enterBackground();
    Application::shared().enterForeground();
}

void MoviePlaybackTest::disappearingDropsTheTimer()
{
    Stage stage;
    stage.load(url("gone"), 100);
    QVERIFY(stage.player->progressTimer());
    // viewWillDisappear drops the timer completely, not just pauses it.
    stage.player->viewWillDisappear(false);
    QVERIFY(!stage.player->progressTimer());
    stage.backEnd()->stop();
    stage.backEnd()->raisePlaybackState(State::Stopped, MoviePlayer::StopCause::Requested);
    // After the stop re-arms the player, the next ready load makes a new running timer.
    stage.load(url("gone"), 100);
    QVERIFY(stage.timerRuns());
}

// The local-media browser's road: the player pushed for a file, with no host.
void MoviePlaybackTest::localFileOpensInLandscapeAndBackPops()
{
    // These locals are built in this order; the player is owned by the navigation from its push
    // onward.
    TestClock clock;
    FakeMoviePlayers fakes;
    ViewTest::TestWindow window;
    // The app flag starts in portrait, and the player has to keep it set while it shows itself in
    // landscape.
    AppManager::instance().isScreenPortrait = true; // as on any screen but the video screen
    window->setRootViewController(std::make_unique<ShellNavigation>(std::make_unique<ViewController>()));
    auto *nav = static_cast<NavigationController *>(window->rootViewController());
    Application::shared().setStatusBarHidden(true);

    auto player = std::make_unique<NimboMovieViewController>(QStringLiteral("file:///media/clip.mp4"));
    NimboMovieViewController *local = player.get();
    local->isPortrait = false;
    local->movieCateType = MovieType::kLocal;
    local->movieVideoName = QStringLiteral("clip.mp4");
    nav->pushViewController(std::move(player), false);
    // Half a second of virtual time lets the pending rotation and layout run.
    ViewTest::advance(clock, 0.5);

    QCOMPARE(window->orientation(), Orientation::LandscapeRight);
    QCOMPARE(Application::shared().statusBarOrientation(), Orientation::LandscapeRight);
    QVERIFY(!Application::shared().isStatusBarHidden());
    QVERIFY(AppManager::instance().isScreenPortrait); // held in landscape
    // The landscape view is 568 by 320 with the bottom bar shown, and its back-end was given the
    // file address it was built with.
    QCOMPARE(local->view()->size(), QSize(568, 320));
    QVERIFY(!local->bottomBar()->isHidden());
    QCOMPARE(fakes.last()->contentUrl(), QStringLiteral("file:///media/clip.mp4"));

    QWidget *topBar = ui::viewWithTag(local->controlView(), 100);
    // The top bar's first Button pops the player; one second later the window, the status bar and
    // the device are all in portrait.
    TAP(topBar->findChildren<Button *>().value(0));
    ViewTest::advance(clock, 1);
    QCOMPARE(window->orientation(), Orientation::Portrait);
    QCOMPARE(Application::shared().statusBarOrientation(), Orientation::Portrait);
    QCOMPARE(Application::shared().deviceOrientation(), Orientation::Portrait);
    QVERIFY(AppManager::instance().isScreenPortrait);
    QCOMPARE(nav->count(), 1);
    // The player was popped and destroyed, and its back-end with it, so the tracked entry reads
    // null.
    QVERIFY(fakes.created().value(0).isNull()); // released with its player
}

QTEST_MAIN(MoviePlaybackTest)
#include "tst_movieplayback.moc"
