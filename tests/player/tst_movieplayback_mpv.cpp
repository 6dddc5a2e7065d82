// The player on the real back-end (libmpv) against the sample service's clips, in real time:
// the resume position reaches the picture, the times move, the end forgets the position, and a
// local file plays full screen and goes back to portrait.
#include "AppManager.h"
#include "CustomTabBarViewController.h"
#include "MovieModuleAccess.h"
#include "NimboMovieViewController.h"
#include "SampleService.h"
#include "Scheduler.h"
#include "ToolUtil.h"
#include "ViewTestHelpers.h"
#include "Window.h"

#include <QDir>
#include <QTest>

namespace {

// Milliseconds, as the QTRY_*_WITH_TIMEOUT macros take them; each wait polls until its condition
// holds, and the six-second clips end well inside this bound.
constexpr int kWait = 15000; // bounded waits only

// Records the orientation and end-of-play callbacks by name in calls, so the tests can check which
// of them the player made; the other delegate calls do nothing.
class Host : public QObject, public NimboMovieDelegate
{
public:
    QStringList calls;
    void changeViewOrientationToPortrait() override { calls << "changeViewOrientationToPortrait"; }
    void changeViewOrientationToLangscape() override { calls << "changeViewOrientationToLangscape"; }
    void showStatusBar(bool) override {}
    void currentMoviePlayDidFinish() override { calls << "currentMoviePlayDidFinish"; }
    void moviePlaySeriesChangeWithData(const MoviePlayDetailModel &, int, int) override {}
    void moviePlaySourceSelectWithIndex(int) override {}
    void showAirPlayControlViewWithData(const QVariantMap &) override {}
};

// The app's root as far as rotation goes: the tab-bar shell's rule over a navigation stack.
class ShellNavigation : public NavigationController
{
public:
    using NavigationController::NavigationController;
    bool shouldAutorotate() const override
    {
        // Asks the app-wide rotation rule, giving it the window's current orientation, or portrait
        // while the view sits in no window.
        return RotationRule::fromAppManager().shouldAutorotate(window() ? window()->orientation()
                                                                        : Orientation::Portrait);
    }
    int supportedInterfaceOrientations() const override
    {
        return RotationRule::fromAppManager().supportedInterfaceOrientations();
    }
};

// Turns an "hh:mm:ss" label into seconds, keeping only the text before any '/' so the portrait
// "current/total" label also works: "00:01:05/00:00:06" gives 0*3600 + 1*60 + 5 = 65. Text that
// does not split into exactly three fields gives -1, which fails every ">= n" wait below.
qint64 seconds(const QString &text)
{
    const QStringList parts = text.section(QLatin1Char('/'), 0, 0).split(QLatin1Char(':'));
    return parts.size() == 3 ? parts[0].toLongLong() * 3600 + parts[1].toLongLong() * 60 + parts[2].toLongLong() : -1;
}

} // namespace

class MoviePlaybackMpvTest : public QObject
{
    Q_OBJECT

    SampleService service;

private slots:
    void initTestCase()
    {
        // Picks the "null" audio output, which discards the sound, so the real-time playback needs
        // no sound device.
        MpvModule::setAudioOutput(QStringLiteral("null"));
        QVERIFY(service.start());
        // The service can start without its clips, so their presence is checked on its own, with a
        // hint in the failure message.
        QVERIFY2(service.mediaReady(), "the sample service has no media (ffmpeg missing?)");
    }
    // Runs before each test function, so each one starts from freshly prepared app data.
    void init() { AppManager::instance().prepareData(); }

    void resumesTheStoredSecondAndStoresZeroAtTheEnd();
    void localFilePlaysInLandscapeAndBackTurnsToPortrait();
};

// A stored resume point of 3 s must show in the first time label and in the first picture; at the
// end of the six-second clip the host is told, the stored point becomes 0, and the labels, slider,
// address and timer are all reset.
void MoviePlaybackMpvTest::resumesTheStoredSecondAndStoresZeroAtTheEnd()
{
    ViewTest::TestWindow window;
    window->setRootViewController(std::make_unique<ViewController>());
    // The window turns to landscape before the player is added, matching the full-screen layout
    // that resetControlFrame lays out once isPortrait is false.
    window->rotateTo(Orientation::LandscapeRight);
    Host host;
    NimboMovieViewController player;
    player.movieCateType = MovieType::kVod;
    player.setNimboMovieDelegate(&host);
    ui::addSubview(window->rootViewController()->view(), player.view());
    player.isPortrait = false;
    player.resetControlFrame();

    const QString url = service.baseUrl().toString() + QStringLiteral("/media/clip-a.mp4");
    // Stores 3 s as the resume point for this address before the address reaches the back-end, so
    // the first load has to pick it up.
    ToolUtil::writeUrl(url, 3);
    MoviePlayer *backEnd = player.moviePlayer();
    // What the labels said right after the first load, and where the first picture was.
    QString labelAtLoad;
    double firstPicture = -1;
    // Only the first event of each kind is kept; the host is the context object, so these
    // connections last no longer than it does.
    connect(backEnd, &MoviePlayer::loadStateDidChange, &host, [&](int) {
        if (labelAtLoad.isEmpty())
            labelAtLoad = player.currentTimeLbl()->text();
    });
    connect(backEnd, &MoviePlayer::playbackDidRestart, &host, [&] {
        if (firstPicture < 0)
            firstPicture = backEnd->currentPlaybackTime();
    });
    backEnd->setContentUrl(url);
    backEnd->prepareToPlay();
    backEnd->play();

    QTRY_VERIFY_WITH_TIMEOUT(!labelAtLoad.isEmpty(), kWait);
    QCOMPARE(labelAtLoad, QStringLiteral("00:00:03"));
    QCOMPARE(player.langscapeSlider()->maximumValue, 6.0f);
    QTRY_VERIFY_WITH_TIMEOUT(firstPicture >= 0, kWait);
    // Allows a tenth of a second below 3 s, since the seek is not expected to land on the exact
    // frame.
    QVERIFY2(firstPicture >= 2.9, qPrintable(QString::number(firstPicture)));
    // The times move with playback.
    QTRY_VERIFY_WITH_TIMEOUT(seconds(player.currentTimeLbl()->text()) >= 4, kWait);
    QVERIFY(player.portraitTimeLbl()->text().endsWith(QStringLiteral("/00:00:06")));

    // Comes only once the clip has played through to its sixth second.
    QTRY_VERIFY_WITH_TIMEOUT(host.calls.contains("currentMoviePlayDidFinish"), kWait);
    QCOMPARE(ToolUtil::readUrl(url), 0);
    // Polled, because the labels may be reset only after the finish callback has reached the host.
    QTRY_COMPARE_WITH_TIMEOUT(player.currentTimeLbl()->text(), QStringLiteral("00:00:00"), kWait);
    QCOMPARE(player.portraitTimeLbl()->text(), QStringLiteral("00:00:00/00:00:00"));
    QCOMPARE(player.langscapeSlider()->value(), 0.0f);
    QVERIFY(backEnd->contentUrl().isEmpty());
    QVERIFY(player.progressTimer()->isPaused());
}

// The local-media browser's road, with a clip file of the sample service's media folder.
void MoviePlaybackMpvTest::localFilePlaysInLandscapeAndBackTurnsToPortrait()
{
    ViewTest::TestWindow window;
    // The app starts out in portrait, so the push has to turn the window to landscape and the back
    // button has to turn it back.
    AppManager::instance().isScreenPortrait = true;
    window->setRootViewController(std::make_unique<ShellNavigation>(std::make_unique<ViewController>()));
    // The root was set to a ShellNavigation on the line before, so the downcast holds.
    auto *nav = static_cast<NavigationController *>(window->rootViewController());

    const QString file = QDir(service.mediaRoot()).filePath(QStringLiteral("clip-b.mp4"));
    QVERIFY2(QFileInfo::exists(file), qPrintable(file));
    auto local = std::make_unique<NimboMovieViewController>(QUrl::fromLocalFile(file).toString());
    // A QPointer clears itself once the player is deleted, which the last check relies on after
    // the pop.
    QPointer<NimboMovieViewController> player = local.get();
    local->isPortrait = false;
    local->movieCateType = MovieType::kLocal;
    local->movieVideoName = QStringLiteral("clip-b.mp4");
    // Pushed without animation; the push alone must turn the window and size the player to the 568
    // × 320 landscape screen.
    nav->pushViewController(std::move(local), false);
    QCOMPARE(window->orientation(), Orientation::LandscapeRight);
    QCOMPARE(player->view()->size(), QSize(568, 320));

    player->moviePlayer()->prepareToPlay();
    player->moviePlayer()->play();
    QTRY_VERIFY_WITH_TIMEOUT(seconds(player->currentTimeLbl()->text()) >= 1, kWait);
    // The bottom bar's label with tag 500 shows the clip's whole length once playback has started.
    QCOMPARE(ui::viewWithTag<Label>(player->bottomBar(), 500)->text(), QStringLiteral("00:00:06"));
    QCOMPARE(player->moviePlayer()->playbackState(), MoviePlayer::PlaybackState::Playing);

    QWidget *topBar = ui::viewWithTag(player->controlView(), NimboMovieViewController::kTopBarTag);
    // The top bar's first button acts as back; value(0) gives a null pointer if the bar holds no
    // button.
    TAP(topBar->findChildren<Button *>().value(0));
    QCOMPARE(window->orientation(), Orientation::Portrait);
    QCOMPARE(Application::shared().statusBarOrientation(), Orientation::Portrait);
    // Only the root is left on the stack, and the player is then deleted.
    QTRY_COMPARE_WITH_TIMEOUT(nav->count(), 1, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(player.isNull(), kWait);
}

QTEST_MAIN(MoviePlaybackMpvTest)
#include "tst_movieplayback_mpv.moc"
