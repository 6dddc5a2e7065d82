// The movie player on libmpv against the sample service's media over loopback: what it
// reports, in which order, on which thread, and what reaches the core.

#include "FakeMoviePlayer.h"
#include "Fixtures.h"
#include "MovieModuleAccess.h"
#include "MoviePlayer.h"
#include "SampleService.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>
#include <QThread>

#include <memory>

namespace {

constexpr int kWait = 15000; // bounded waits only; no test asserts how long anything takes

// Every notification of one player as text, in order, and whether any came off the GUI thread.
class Recorder : public QObject
{
public:
    // Every connection uses this recorder as its context, so the connections are dropped when the
    // recorder is destroyed. Each handler first calls check(), so a report delivered on any other
    // thread is noticed.
    explicit Recorder(MoviePlayer &player)
    {
        connect(&player, &MoviePlayer::playbackStateDidChange, this,
                [this](MoviePlayer::PlaybackState state, MoviePlayer::StopCause cause) {
                    check();
                    // A stop is recorded by its cause rather than its number. This lets the tests
                    // tell a requested stop from the end of the stream.
                    if (state != MoviePlayer::PlaybackState::Stopped)
                        events << QStringLiteral("state %1").arg(int(state));
                    else
                        events << (cause == MoviePlayer::StopCause::Requested ? QStringLiteral("stopped requested")
                                   : cause == MoviePlayer::StopCause::Stream  ? QStringLiteral("stopped stream")
                                                                              : QStringLiteral("stopped none"));
                });
        connect(&player, &MoviePlayer::loadStateDidChange, this, [this, &player](int load) {
            check();
            events << QStringLiteral("load %1").arg(load);
            // & binds tighter than &&, so this tests the Playable bit. The duration is captured at
            // the first report that has that bit set.
            if (load & MoviePlayer::Playable && durationWhenPlayable < 0)
                durationWhenPlayable = player.duration();
        });
        connect(&player, &MoviePlayer::playbackDidFinish, this, [this](MoviePlayer::FinishReason reason) {
            check();
            events << (reason == MoviePlayer::FinishReason::PlaybackEnded ? QStringLiteral("finished end")
                                                                          : QStringLiteral("finished error"));
        });
        connect(&player, &MoviePlayer::playbackDidRestart, this, [this, &player] {
            check();
            events << QStringLiteral("restart");
            // The position at the first restart shows where playback actually began, whether from
            // a start second or from a seek.
            if (firstRestartAt < 0)
                firstRestartAt = player.currentPlaybackTime();
        });
    }

    // This matches by prefix. "stopped" counts stops of every cause, and "finished" counts both
    // ends and errors.
    int count(const QString &prefix) const
    {
        return int(std::count_if(events.begin(), events.end(), [&](const QString &e) { return e.startsWith(prefix); }));
    }
    bool has(const QString &event) const { return events.contains(event); }

    QStringList events;
    bool offGuiThread = false;
    double durationWhenPlayable = -1;
    double firstRestartAt = -1;

private:
    void check()
    {
        if (QThread::currentThread() != qApp->thread())
            offGuiThread = true;
    }
};

// The resident set of this process, in KiB.
qint64 residentKiB()
{
    // The line reads like "VmRSS:  12345 kB". mid(6) drops the label, and after trimming, the
    // first space-separated token is 12345. The function returns -1 when the file or the line is
    // missing.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Turns the event loop until the player's reports have kept still for quietMs, so that a report
// that should not come has come if it was on its way; false when they never keep still.
[[nodiscard]] bool settle(const Recorder &rec, int quietMs = 400)
{
    // The total wait is bounded at four times kWait, 60 seconds.
    return TestSupport::waitQuiet([&rec] { return rec.events.size(); }, quietMs, 4 * kWait);
}

} // namespace

// The sample service is started once and serves the media to every test over loopback.
class MoviePlayerTest : public QObject
{
    Q_OBJECT

    SampleService service;

    QString media(const QString &path) const { return service.baseUrl().toString() + path; }

    struct Playing
    {
        std::unique_ptr<MoviePlayer> player;
        std::unique_ptr<Recorder> recorder;
    };
    // The player member is declared before the recorder, so on destruction the recorder goes first
    // and the player's own teardown is not recorded. The recorder is connected before the address
    // is set, so that no report from the load is missed.
    Playing make(const QString &url)
    {
        Playing p{MpvModule::player(), nullptr};
        p.recorder = std::make_unique<Recorder>(*p.player);
        p.player->setContentUrl(url);
        return p;
    }

private slots:
    void initTestCase();

    void playsToTheEndFromAStartSecond_data();
    void playsToTheEndFromAStartSecond();
    void positionAdvancesPausesAndSeeks_data();
    void positionAdvancesPausesAndSeeks();
    void seekOnFirstLoadIsTheFirstPicture();
    void prepareHoldsUntilPlay();
    void brokenAddressesFinishWithAnError_data();
    void brokenAddressesFinishWithAnError();
    void livePlaylistHasNoDurationAndNoEnd();
    void requestedStopsAreNeverAFinish_data();
    void requestedStopsAreNeverAFinish();
    void contentAddressIsKeptAsGiven();
    void fitFillAndVolumeReachTheCore();
    void releasingIsClean_data();
    void releasingIsClean();
    void fakeIsInstalledThroughTheFactory();
    void memoryStaysFlatOverManyPlayers();
};

void MoviePlayerTest::initTestCase()
{
    // With the null audio output, playback needs no sound device.
    MpvModule::setAudioOutput(QStringLiteral("null"));
    QVERIFY(service.start());
    // mediaReady failing stops the whole test case with this message rather than timing out in
    // each test.
    QVERIFY2(service.mediaReady(), "the sample service has no media (ffmpeg missing?)");
}

void MoviePlayerTest::playsToTheEndFromAStartSecond_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("mp4") << "/media/clip-a.mp4";
    QTest::newRow("hls sd") << "/media/vod/sd/index.m3u8";
    QTest::newRow("hls hd") << "/media/vod/hd/index.m3u8";
}

// The start second goes in with the load; the end is one finished(end), then one
// stopped(stream); what a host does on finish (stop, clear) adds nothing.
void MoviePlayerTest::playsToTheEndFromAStartSecond()
{
    QFETCH(QString, path);
    auto [player, rec] = make(media(path));
    // The start second reads back as 5.0 before anything is loaded.
    player->setCurrentPlaybackTime(5);
    QCOMPARE(player->currentPlaybackTime(), 5.0);
    player->prepareToPlay();
    player->play();

    QTRY_VERIFY_WITH_TIMEOUT(rec->has("finished end"), kWait);
    // The content must be known to last beyond the start second by the time it is playable.
    QVERIFY2(rec->durationWhenPlayable > 5.5, qPrintable(QString::number(rec->durationWhenPlayable)));
    // The first restart lands at the start second, within a tenth of a second, rather than at
    // zero.
    QVERIFY2(rec->firstRestartAt >= 4.9, qPrintable(QString::number(rec->firstRestartAt)));
    const qsizetype finished = rec->events.indexOf("finished end");
    // value() gives an empty string if the finish was the last report, so a missing
    // stopped(stream) fails this comparison.
    QCOMPARE(rec->events.value(finished + 1), QStringLiteral("stopped stream"));
    QCOMPARE(player->playbackState(), MoviePlayer::PlaybackState::Stopped);

    player->stop();
    player->setContentUrl(QString());
    QVERIFY(settle(*rec));
    QCOMPARE(rec->count("finished"), 1);
    QCOMPARE(rec->count("stopped"), 1);
    // The first report is the state change that play() causes.
    QCOMPARE(rec->events.first(), QStringLiteral("state 1"));
    QVERIFY(!rec->offGuiThread);
}

void MoviePlayerTest::positionAdvancesPausesAndSeeks_data()
{
    playsToTheEndFromAStartSecond_data();
}

void MoviePlayerTest::positionAdvancesPausesAndSeeks()
{
    QFETCH(QString, path);
    auto [player, rec] = make(media(path));
    player->prepareToPlay();
    player->play();
    // A position above one second proves that playback advances.
    QTRY_VERIFY_WITH_TIMEOUT(player->currentPlaybackTime() > 1.0, kWait);

    player->pause();
    QTRY_VERIFY_WITH_TIMEOUT(rec->has("state 2"), kWait);
    QCOMPARE(player->playbackState(), MoviePlayer::PlaybackState::Paused);
    // Restarts are counted before the seek, so the seek's own restart is told apart from any
    // earlier ones.
    const int restarts = rec->count("restart");
    player->setCurrentPlaybackTime(3.5);
    QTRY_VERIFY_WITH_TIMEOUT(rec->count("restart") > restarts, kWait);
    // While paused, the position must hold at the seek target, within 0.2 seconds.
    QVERIFY2(qAbs(player->currentPlaybackTime() - 3.5) < 0.2,
             qPrintable(QString::number(player->currentPlaybackTime())));

    player->play();
    // Resuming must leave a state change as the latest report.
    QTRY_COMPARE_WITH_TIMEOUT(rec->events.last(), QStringLiteral("state 1"), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(player->currentPlaybackTime() > 4.0, kWait);
    QVERIFY(!rec->has("finished error"));
    QVERIFY(!rec->offGuiThread);
}

// A host seeks to the stored position when it hears the address is playable: the load waits
// for it, so playback never shows the start first.
void MoviePlayerTest::seekOnFirstLoadIsTheFirstPicture()
{
    auto [player, rec] = make(media("/media/clip-b.mp4"));
    bool seeked = false;
    // The handler seeks only once, on the first playable report. Its context is the recorder, so
    // it goes away with it.
    connect(player.get(), &MoviePlayer::loadStateDidChange, rec.get(), [&, p = player.get()](int load) {
        if (load & MoviePlayer::Playable && !seeked) {
            seeked = true;
            p->setCurrentPlaybackTime(4);
        }
    });
    player->prepareToPlay();
    player->play();
    QTRY_VERIFY_WITH_TIMEOUT(rec->has("restart"), kWait);
    QVERIFY2(rec->firstRestartAt >= 3.9, qPrintable(QString::number(rec->firstRestartAt)));
    // Exactly one restart shows that playback never restarted at zero before the seek took effect.
    QCOMPARE(rec->count("restart"), 1);
}

// Prepared but never started counts as stopped, as on the phone: a host that stores the
// position on pause must not store a 0 for an address that is only loading.
void MoviePlayerTest::prepareHoldsUntilPlay()
{
    auto [player, rec] = make(media("/media/clip-a.mp4"));
    player->prepareToPlay();
    QTRY_VERIFY_WITH_TIMEOUT(rec->has("load 3"), kWait);
    QVERIFY(settle(*rec));
    QCOMPARE(player->playbackState(), MoviePlayer::PlaybackState::Stopped);
    QVERIFY(player->currentPlaybackTime() < 0.1);
    // Preparing alone produces load reports but no state change at all.
    QCOMPARE(rec->count("state"), 0);

    player->play();
    QTRY_VERIFY_WITH_TIMEOUT(player->currentPlaybackTime() > 0.5, kWait);
    // Only the state changes: a loaded machine may also see the playback restart after a stall.
    const QStringList states = rec->events.filter(QRegularExpression(QStringLiteral("^state ")));
    QCOMPARE(states, QStringList{QStringLiteral("state 1")});
}

void MoviePlayerTest::brokenAddressesFinishWithAnError_data()
{
    QTest::addColumn<QString>("url");
    // A port is bound and then closed, so connections to it are refused.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 refusedPort = closed.serverPort();
    closed.close();
    QTest::newRow("404 mp4") << media("/media/no-such-clip.mp4");
    QTest::newRow("404 playlist") << media("/media/vod/xd/index.m3u8");
    QTest::newRow("refused port") << QStringLiteral("http://127.0.0.1:%1/media/clip-a.mp4").arg(refusedPort);
}

void MoviePlayerTest::brokenAddressesFinishWithAnError()
{
    QFETCH(QString, url);
    auto [player, rec] = make(url);
    player->prepareToPlay();
    player->play();
    QTRY_VERIFY_WITH_TIMEOUT(rec->has("finished error"), kWait);
    QVERIFY(settle(*rec));
    // This compares the whole list, so a broken address may give no load or restart report at all.
    QCOMPARE(rec->events, QStringList({"state 1", "finished error", "stopped stream"}));
    QCOMPARE(player->duration(), 0.0);
    QVERIFY(!rec->offGuiThread);
}

void MoviePlayerTest::livePlaylistHasNoDurationAndNoEnd()
{
    const QString path = QStringLiteral("/media/live/301.m3u8");
    auto [player, rec] = make(media(path));
    player->prepareToPlay();
    player->play();
    QTRY_VERIFY_WITH_TIMEOUT(rec->has("restart"), kWait);
    // A live playlist reports a duration of zero, and it already does so at its first playable
    // report.
    QCOMPARE(rec->durationWhenPlayable, 0.0);
    // The window has moved twice under the player: past the end of what it first listed.
    const qsizetype fetched = service.requestsTo(path).size();
    // Two further playlist fetches are awaited, with twice the usual bound.
    QTRY_VERIFY_WITH_TIMEOUT(service.requestsTo(path).size() >= fetched + 2, 2 * kWait);
    QCOMPARE(player->duration(), 0.0);
    QCOMPARE(player->playbackState(), MoviePlayer::PlaybackState::Playing);
    QCOMPARE(rec->count("finished"), 0);
    QCOMPARE(rec->count("stopped"), 0);
}

void MoviePlayerTest::requestedStopsAreNeverAFinish_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("stop") << "stop";
    QTest::newRow("new address") << "new address";
    QTest::newRow("cleared address") << "cleared address";
    QTest::newRow("cleared, then another address played") << "replaced";
}

void MoviePlayerTest::requestedStopsAreNeverAFinish()
{
    QFETCH(QString, how);
    auto [player, rec] = make(media("/media/clip-a.mp4"));
    player->prepareToPlay();
    player->play();
    // The test waits for playback to be under way before interrupting it.
    QTRY_VERIFY_WITH_TIMEOUT(rec->has("restart"), kWait);

    if (how == "stop") {
        player->stop();
    } else if (how == "new address") {
        player->setContentUrl(media("/media/clip-b.mp4"));
    } else if (how == "cleared address") {
        player->setContentUrl(QString());
    } else {
        player->pause();
        player->setContentUrl(QString());
        player->setContentUrl(media("/media/vod/sd/index.m3u8"));
        player->prepareToPlay();
        player->play();
        // In the "replaced" case, the second restart shows that the new address is playing before
        // the stop report is checked.
        QTRY_VERIFY_WITH_TIMEOUT(rec->count("restart") == 2, kWait);
    }
    QTRY_VERIFY_WITH_TIMEOUT(rec->has("stopped requested"), kWait);
    QVERIFY(settle(*rec));
    QCOMPARE(rec->count("stopped"), 1);
    QCOMPARE(rec->count("finished"), 0);
    if (how == "replaced") {
        QCOMPARE(player->playbackState(), MoviePlayer::PlaybackState::Playing);
        // The cleared address gives one requested stop. The next address then runs a fresh load,
        // with no finish in between.
        QCOMPARE(rec->events.mid(rec->events.indexOf("stopped requested")),
                 QStringList({"stopped requested", "load 0", "state 1", "load 3", "restart"}));
    } else {
        QCOMPARE(player->playbackState(), MoviePlayer::PlaybackState::Stopped);
        // After a requested stop, nothing is left loaded.
        QCOMPARE(player->loadState(), 0);
    }
}

// The address keys the play-position store: it comes back exactly as given.
void MoviePlayerTest::contentAddressIsKeptAsGiven()
{
    auto owned = MpvModule::player();
    MoviePlayer &player = *owned;
    // Percent escapes, a space, a query and a fragment are all included. The address is compared
    // as a string, so any rewriting would fail.
    const QString odd = media("/media/clip-a.mp4?name=%E4%B8%AD a&x=1#frag");
    player.setContentUrl(odd);
    QCOMPARE(player.contentUrl(), odd);
}

void MoviePlayerTest::fitFillAndVolumeReachTheCore()
{
    auto owned = MpvModule::player();
    MoviePlayer &player = *owned;
    player.setScalingMode(MoviePlayer::ScalingMode::AspectFill);
    // AspectFill sets panscan to 1.0, and AspectFit sets it to 0.0.
    QCOMPARE(MpvModule::property(player, "panscan").toDouble(), 1.0);
    player.setScalingMode(MoviePlayer::ScalingMode::AspectFit);
    QCOMPARE(MpvModule::property(player, "panscan").toDouble(), 0.0);

    MoviePlayer::setApplicationVolume(0.25);
    // The application volume, from 0 to 1, maps to the core's percentage: 0.25 gives 25. It
    // reaches existing players and players made later.
    QCOMPARE(MpvModule::property(player, "volume").toDouble(), 25.0);
    auto later = MpvModule::player();
    QCOMPARE(MpvModule::property(*later, "volume").toDouble(), 25.0);
    // 7 is out of range. It is stored as 1.0 and reaches the core as 100, and that setting stays
    // in force for the tests that follow.
    MoviePlayer::setApplicationVolume(7);
    QCOMPARE(MpvModule::property(player, "volume").toDouble(), 100.0);
    QCOMPARE(MoviePlayer::applicationVolume(), 1.0);
}

void MoviePlayerTest::releasingIsClean_data()
{
    QTest::addColumn<QString>("when");
    QTest::newRow("right after play") << "loading";
    QTest::newRow("while the load waits for the host") << "held";
    QTest::newRow("while playing") << "playing";
    QTest::newRow("after its end") << "ended";
}

// Under the sanitizers this is the check that no callback outlives the player. "held": the
// host releases the player from its load-state handler, while the core waits for that handler.
void MoviePlayerTest::releasingIsClean()
{
    QFETCH(QString, when);
    auto player = MpvModule::player();
    // The view must vanish with its player, which the QPointer shows after reset.
    QPointer<QWidget> view = player->view();
    Recorder rec(*player);
    player->setContentUrl(media("/media/clip-a.mp4"));
    // Starting at 5.5 seconds brings playback to its end soon after it starts.
    if (when == "ended")
        player->setCurrentPlaybackTime(5.5);
    if (when == "held")
        connect(player.get(), &MoviePlayer::loadStateDidChange, &rec, [&] { player.reset(); });
    player->prepareToPlay();
    player->play();
    if (when == "held")
        QTRY_VERIFY_WITH_TIMEOUT(!player, kWait);
    else if (when == "playing")
        QTRY_VERIFY_WITH_TIMEOUT(player->currentPlaybackTime() > 0.5, kWait);
    else if (when == "ended")
        QTRY_VERIFY_WITH_TIMEOUT(rec.has("finished end"), kWait);
    // In the "held" case the pointer is already null and this does nothing.
    player.reset();
    QVERIFY(view.isNull());
    // Any report arriving after the release would show up during this quiet wait.
    QVERIFY(settle(rec, 200));
    QVERIFY(!rec.offGuiThread);
}

void MoviePlayerTest::fakeIsInstalledThroughTheFactory()
{
    {
        // While fakes exists, MoviePlayer::create hands out fake players, which log each call as
        // text. Once it is gone, create makes an mpv player again.
        FakeMoviePlayers fakes;
        std::unique_ptr<MoviePlayer> player = MoviePlayer::create();
        QCOMPARE(fakes.last(), player.get());
        Recorder rec(*player);
        player->setContentUrl(QStringLiteral("http://example.invalid/a.mp4"));
        player->play();
        QCOMPARE(player->playbackState(), MoviePlayer::PlaybackState::Playing);
        fakes.last()->raiseFinish(MoviePlayer::FinishReason::PlaybackEnded);
        // The fake's finish is delivered at once, as an end followed by stopped(stream), with no
        // event loop in between.
        QCOMPARE(rec.events, QStringList({"finished end", "stopped stream"}));
        QCOMPARE(fakes.last()->calls, QStringList({"setContentUrl http://example.invalid/a.mp4", "play"}));
    }
    std::unique_ptr<MoviePlayer> real = MoviePlayer::create();
    QVERIFY(MpvModule::isMpvPlayer(real.get()));
}

// Create, first picture, release, fifty times: what a player leaves behind adds up here.
void MoviePlayerTest::memoryStaysFlatOverManyPlayers()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the sanitizer's quarantine keeps freed memory resident on purpose");
#endif
    // QTRY returns from the lambda on failure, so currentTestFailed is checked after each cycle.
    // The player is released when the lambda returns.
    auto cycle = [this] {
        auto player = MpvModule::player();
        player->view();
        Recorder rec(*player);
        player->setContentUrl(media("/media/clip-a.mp4"));
        player->play();
        QTRY_VERIFY_WITH_TIMEOUT(rec.has("restart"), kWait);
    };
    // A warm-up cycle first, so that whatever the first player loads only once is in the baseline.
    cycle();
    QVERIFY(!QTest::currentTestFailed());
    const qint64 warm = residentKiB();
    for (int i = 0; i < 50 && !QTest::currentTestFailed(); ++i)
        cycle();
    const qint64 after = residentKiB();
    qInfo("VmRSS after one warm-up cycle %lld KiB, after 50 more %lld KiB (%+.1f %%)", warm, after,
          100.0 * (after - warm) / warm);
    QVERIFY(warm > 0);
    // Growth of up to 5 percent is allowed. A baseline of 200000 KiB permits up to 210000 KiB
    // after the fifty cycles.
    QVERIFY2(after <= warm * 1.05, qPrintable(QStringLiteral("%1 KiB -> %2 KiB").arg(warm).arg(after)));
}

QTEST_MAIN(MoviePlayerTest)
#include "tst_movieplayer.moc"
