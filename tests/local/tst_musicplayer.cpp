// The music player on a fake movie player and virtual time: what it shows for each song, what
// the end of a song does in each play mode (once per song, and only once the length is
// known), next and previous at the ends of the list, the seek slider's drag and release,
// the volume slider and the play / pause button.
#include "Controls.h"
#include "CustomNavigationController.h"
#include "CustomViewController.h"
#include "FakeMoviePlayer.h"
#include "Images.h"
#include "LocalMediaLibrary.h"
#include "NimboMusicViewController.h"
#include "PhotoFixtures.h"
#include "RouteButtonView.h"
#include "Scheduler.h"
#include "Touch.h"
#include "ViewTestHelpers.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Songs with a cover have one of their own colour; the library paints it on a later turn.
QColor coverColour(const QString &path)
{
    return QColor::fromHsv(int(qHash(path) % 360), 200, 220);
}

class PaintedMediaLibrary : public LocalMediaLibrary
{
public:
    void songs(const QObject *, std::function<void(const QList<MediaItem> &)>) override {}
    void videos(const QObject *, std::function<void(const QList<MediaItem> &)>) override {}
    void artwork(const MediaItem &item, const QSize &size, const QObject *context,
                 std::function<void(const QImage &)> artwork) override
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(item.hasArtwork ? coverColour(item.path) : QColor(Qt::transparent));
        Scheduler::after(0, context, [artwork, picture, has = item.hasArtwork] { artwork(has ? picture : QImage()); });
    }
};

// Song i: every other one has no artist, every third one a cover.
QList<MediaItem> songList(int count)
{
    QList<MediaItem> songs;
    for (int i = 0; i < count; ++i) {
        MediaItem song;
        song.title = u"歌曲 %1"_s.arg(i);
        song.artist = i % 2 ? QString() : u"歌手 %1"_s.arg(i);
        song.path = u"/music/%1.mp3"_s.arg(i);
        song.assetUrl = u"file:///music/%1.mp3"_s.arg(i);
        song.duration = 200;
        song.hasArtwork = i % 3 == 0;
        songs << song;
    }
    return songs;
}

} // namespace

// Opens the player, or ends the test function when that failed.
#define OPEN(...)                                                                                                      \
    do {                                                                                                               \
        open(__VA_ARGS__);                                                                                             \
        if (QTest::currentTestFailed())                                                                                \
            return;                                                                                                    \
    } while (false)

class MusicPlayerTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void opensOnTheHandedSong();
    void endOfSong_data();
    void endOfSong();
    void modeButtonCycles();
    void nextAndPrevious_data();
    void nextAndPrevious();
    void tickAndFinishAdvanceOnce_data();
    void tickAndFinishAdvanceOnce();
    void nothingWhileTheLengthIsUnknown_data();
    void nothingWhileTheLengthIsUnknown();
    void onlyItsOwnPlayersFinishCounts();
    void aListOfFailingSongsIsNotGoneRoundForEver();
    void seekSlider_data();
    void seekSlider();
    void volumeSlider();
    void playPauseButton();

private:
    // The player pushed over a screen standing for the browser, on `count` songs at `index`.
    void open(int count, int index, int mode = NimboMusicViewController::Order);
    NavigationController *nav() const { return qobject_cast<NavigationController *>((*window)->rootViewController()); }
    bool isClosed() const { return nav()->count() == 2 && nav()->topViewController() != screen; }
    void tick() { ViewTest::advance(*clock, 1.0); }
    // Plays the song near its end (or not) so that the slider is off 0.
    void playAt(double seconds, double length = 200);
    bool showsSong(int index);

    std::unique_ptr<FakeMoviePlayers> players;
    std::unique_ptr<TestClock> clock;
    std::unique_ptr<ViewTest::TestWindow> window;
    QPointer<NimboMusicViewController> screen;
    QPointer<FakeMoviePlayer> player;
    QList<MediaItem> songs;
    double volume = 1;
};

void MusicPlayerTest::init()
{
    players = std::make_unique<FakeMoviePlayers>();
    clock = std::make_unique<TestClock>();
    LocalMediaLibrary::install(std::make_unique<PaintedMediaLibrary>());
    volume = MoviePlayer::applicationVolume();
}

void MusicPlayerTest::cleanup()
{
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    clock.reset();
    players.reset();
    LocalMediaLibrary::install(nullptr);
    MoviePlayer::setApplicationVolume(volume);
}

void MusicPlayerTest::open(int count, int index, int mode)
{
    songs = songList(count);
    window = std::make_unique<ViewTest::TestWindow>();
    (*window)->setRootViewController(
        std::make_unique<CustomNavigationController>(std::make_unique<CustomViewController>()));
    nav()->pushViewController(std::make_unique<CustomViewController>(), false);
    auto owned = std::make_unique<NimboMusicViewController>(songs.value(index).assetUrl);
    owned->setCurrentIndex(index);
    owned->setUrlArray(songs);
    owned->hidesBottomBarWhenPushed = true;
    screen = owned.get();
    player = qobject_cast<FakeMoviePlayer *>(owned->moviePlayer());
    nav()->pushViewController(std::move(owned), true);
    ViewTest::advance(*clock, 0.5);
    const int taps = mode == NimboMusicViewController::Cycle ? 1 : mode == NimboMusicViewController::Repeat ? 2 : 0;
    for (int i = 0; i < taps; ++i)
        TAP(screen->orderBtn());
    QCOMPARE(screen->playOrder(), mode);
}

void MusicPlayerTest::playAt(double seconds, double length)
{
    player->length = length;
    player->time = seconds;
    tick();
}

// Title, artist and cover of the song, once the cover has had time to arrive.
bool MusicPlayerTest::showsSong(int index)
{
    ViewTest::advance(*clock, 0.1);
    if (!screen) {
        qWarning() << "the player has closed";
        return false;
    }
    const MediaItem &song = songs.at(index);
    bool ok = true;
    const auto check = [&ok](bool same, const QString &what) {
        if (!same) {
            qWarning().noquote() << "not the song's" << what;
            ok = false;
        }
    };
    check(screen->titleLbl()->text() == song.title, u"title"_s);
    check(screen->nameLbl()->text() == (song.artist.isEmpty() ? u"未知艺术家"_s : song.artist), u"artist"_s);
    const QImage cover = screen->coverArtView()->image().toImage();
    if (song.hasArtwork)
        check(PhotoFixtures::similar(PhotoFixtures::colourAt(cover), coverColour(song.path), 4), u"cover"_s);
    else
        check(cover == Images::named(u"music_default.png"_s).toImage(), u"default cover"_s);
    return ok;
}

void MusicPlayerTest::opensOnTheHandedSong()
{
    OPEN(4, 3);
    QVERIFY(showsSong(3));
    QCOMPARE(screen->supportedInterfaceOrientations(), OrientationMask::Portrait);
    // The song starts once the screen shows; only its sound is wanted.
    QCOMPARE(player->calls, (QStringList{u"setContentUrl file:///music/3.mp3"_s, u"play"_s}));
    QVERIFY(!player->hasView());
    QCOMPARE(ui::frame(screen->coverArtView()), QRectF(0, 64, 320, 320));
    QCOMPARE(ui::frame(screen->toolView()), QRectF(0, 384, 320, 110));
    QCOMPARE(screen->currentTimeLabel()->text(), u"00:00"_s);
    QCOMPARE(screen->totalTimeLabel()->text(), u"00:00"_s);
    QVERIFY(!ui::viewWithTag(screen->toolView(), NimboMusicViewController::kVolumeSliderTag));
    // The route box holds the inert route button alone.
    QVERIFY(screen->routeBox()->findChild<RouteButtonView *>());
    QVERIFY(!screen->routeBox()->findChild<RouteButtonView *>()->showsVolumeSlider);

    playAt(5.6, 200.4);
    QCOMPARE(screen->currentTimeLabel()->text(), u"00:05"_s);
    QCOMPARE(screen->totalTimeLabel()->text(), u"03:20"_s);
    QCOMPARE(screen->progressSlider()->maximumValue, 200.4f);
    QCOMPARE(screen->progressSlider()->value(), 5.f);
    playAt(75.2, 200.4);
    QCOMPARE(screen->currentTimeLabel()->text(), u"01:15"_s);
}

void MusicPlayerTest::endOfSong_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("end"); // the tick in the last second, or the player's finish
    QTest::addColumn<int>("next");    // -1: the player closes
    QTest::newRow("order: last second closes") << 3 << 1 << 0 << "tick" << -1;
    QTest::newRow("order: finish closes") << 3 << 1 << 0 << "finish" << -1;
    QTest::newRow("order: a failed song closes") << 3 << 1 << 0 << "error" << -1;
    QTest::newRow("cycle: the next song") << 3 << 1 << 2 << "tick" << 2;
    QTest::newRow("cycle: last wraps to first (tick)") << 3 << 2 << 2 << "tick" << 0;
    QTest::newRow("cycle: last wraps to first (finish)") << 3 << 2 << 2 << "finish" << 0;
    QTest::newRow("cycle: a failed song goes on") << 3 << 0 << 2 << "error" << 1;
    QTest::newRow("repeat: the song again (finish)") << 3 << 1 << 3 << "finish" << 1;
    QTest::newRow("repeat: the song again (tick)") << 3 << 1 << 3 << "tick" << 1;
    QTest::newRow("one song: cycle replays it") << 1 << 0 << 2 << "finish" << 0;
    QTest::newRow("one song: repeat replays it") << 1 << 0 << 3 << "tick" << 0;
}

void MusicPlayerTest::endOfSong()
{
    QFETCH(int, count);
    QFETCH(int, index);
    QFETCH(int, mode);
    QFETCH(QString, end);
    QFETCH(int, next);
    OPEN(count, index, mode);
    playAt(5);
    QCOMPARE(screen->progressSlider()->value(), 5.f);
    player->calls.clear();
    if (end == QLatin1String("tick")) {
        playAt(199.2);
    } else {
        player->raisePlaybackState(MoviePlayer::PlaybackState::Playing);
        player->raiseFinish(end == QLatin1String("error") ? MoviePlayer::FinishReason::PlaybackError
                                                          : MoviePlayer::FinishReason::PlaybackEnded);
    }
    if (next < 0) {
        // Stopped, and gone with the screen (the tick may already have seen both happen).
        QVERIFY(!player || player->calls.contains(u"stop"_s));
        ViewTest::advance(*clock, 0.5);
        QVERIFY(isClosed());
        QVERIFY(!player);
        return;
    }
    QCOMPARE(screen->progressSlider()->value(), 0.f);
    QCOMPARE(screen->currentIndex(), next);
    QCOMPARE(player->calls, (QStringList{u"setContentUrl "_s + songs.at(next).assetUrl, u"play"_s}));
    QVERIFY(showsSong(next));
    QVERIFY(!isClosed());
}

void MusicPlayerTest::modeButtonCycles()
{
    OPEN(2, 0);
    const QList<std::pair<int, QString>> steps{
        {2, u"Music_cycle"_s}, {3, u"Music_random"_s}, {0, u"Music_order"_s}, {2, u"Music_cycle"_s}};
    QCOMPARE(screen->orderBtn()->imageForState(Button::Normal).toImage(), Images::named(u"Music_order"_s).toImage());
    for (const auto &[mode, picture] : steps) {
        TAP(screen->orderBtn());
        QCOMPARE(screen->playOrder(), mode);
        QCOMPARE(screen->orderBtn()->imageForState(Button::Normal).toImage(), Images::named(picture).toImage());
    }
}

void MusicPlayerTest::nextAndPrevious_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<int>("next"); // -1: the player closes
    QTest::newRow("next") << 3 << 1 << true << 2;
    QTest::newRow("previous") << 3 << 1 << false << 0;
    QTest::newRow("previous onto a song with a cover") << 4 << 1 << false << 0;
    QTest::newRow("next on the last closes") << 3 << 2 << true << -1;
    QTest::newRow("previous on the first closes") << 3 << 0 << false << -1;
    QTest::newRow("one song: next closes") << 1 << 0 << true << -1;
    QTest::newRow("one song: previous closes") << 1 << 0 << false << -1;
}

void MusicPlayerTest::nextAndPrevious()
{
    QFETCH(int, count);
    QFETCH(int, index);
    QFETCH(bool, forward);
    QFETCH(int, next);
    OPEN(count, index);
    player->calls.clear();
    TAP(forward ? screen->nextButton() : screen->previousButton());
    if (next < 0) {
        // Stopped, and gone with the screen (the tick may already have seen both happen).
        QVERIFY(!player || player->calls.contains(u"stop"_s));
        ViewTest::advance(*clock, 0.5);
        QVERIFY(isClosed());
        QVERIFY(!player);
        return;
    }
    ViewTest::advance(*clock, 0.5);
    QVERIFY(screen && player);
    QCOMPARE(screen->currentIndex(), next);
    QCOMPARE(player->calls.last(), u"play"_s);
    QVERIFY(player->calls.contains(u"setContentUrl "_s + songs.at(next).assetUrl));
    QVERIFY(showsSong(next));
}

void MusicPlayerTest::tickAndFinishAdvanceOnce_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("tickFirst");
    QTest::newRow("cycle: tick, then the finish") << 2 << true;
    QTest::newRow("cycle: finish, then a tick before the next length") << 2 << false;
    QTest::newRow("order: tick, then the finish") << 0 << true;
    QTest::newRow("order: finish, then a tick") << 0 << false;
}

// The tick sees the last second and the player's finish of the same song follows (or the
// other way round): one song's end moves on once and closes at most the player itself.
void MusicPlayerTest::tickAndFinishAdvanceOnce()
{
    QFETCH(int, mode);
    QFETCH(bool, tickFirst);
    OPEN(4, 0, mode);
    player->raisePlaybackState(MoviePlayer::PlaybackState::Playing);
    player->length = 200;
    player->time = 199.5;
    // Back to back, as they meet when the song's last second and its end fall together.
    const auto finish = [this] { player->raiseFinish(MoviePlayer::FinishReason::PlaybackEnded); };
    if (tickFirst) {
        screen->timerLoop();
        if (player)
            finish();
    } else {
        finish();
        // The next song has begun; its length is not known yet.
        if (player) {
            player->length = 0;
            player->time = 0;
        }
        if (screen)
            screen->timerLoop();
    }
    ViewTest::advance(*clock, 2);
    if (mode == NimboMusicViewController::Order) {
        // The screen beneath stays.
        QCOMPARE(nav()->count(), 2);
        QVERIFY(nav()->topViewController() != screen);
        return;
    }
    QVERIFY(screen && player);
    QCOMPARE(screen->currentIndex(), 1);
    QCOMPARE(player->calls.filter(u"setContentUrl"_s).size(), 2);
}

void MusicPlayerTest::nothingWhileTheLengthIsUnknown_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("order") << 0;
    QTest::newRow("cycle") << 2;
}

void MusicPlayerTest::nothingWhileTheLengthIsUnknown()
{
    QFETCH(int, mode);
    OPEN(3, 1, mode);
    player->calls.clear();
    player->length = 0;
    ViewTest::advance(*clock, 3);
    QVERIFY(!isClosed());
    QVERIFY(screen && player);
    QCOMPARE(screen->currentIndex(), 1);
    QVERIFY(player->calls.isEmpty());
    // Once known, the times show.
    playAt(3, 125);
    QCOMPARE(screen->currentTimeLabel()->text(), u"00:03"_s);
    QCOMPARE(screen->totalTimeLabel()->text(), u"02:05"_s);
}

void MusicPlayerTest::onlyItsOwnPlayersFinishCounts()
{
    OPEN(3, 1);
    std::unique_ptr<MoviePlayer> other = MoviePlayer::create();
    auto *fake = qobject_cast<FakeMoviePlayer *>(other.get());
    QVERIFY(fake && fake != player);
    fake->raisePlaybackState(MoviePlayer::PlaybackState::Playing);
    fake->raiseFinish(MoviePlayer::FinishReason::PlaybackEnded);
    ViewTest::advance(*clock, 0.5);
    QVERIFY(!isClosed());
    QVERIFY(player);
    player->raiseFinish(MoviePlayer::FinishReason::PlaybackEnded);
    ViewTest::advance(*clock, 0.5);
    QVERIFY(isClosed());
}

// Every song fails at once (unreadable files, no way to play them): the cycle mode tries each
// once, then the player closes rather than going round for ever.
void MusicPlayerTest::aListOfFailingSongsIsNotGoneRoundForEver()
{
    OPEN(3, 1, NimboMusicViewController::Cycle);
    const auto fail = [this] { player->raiseFinish(MoviePlayer::FinishReason::PlaybackError); };
    fail();
    fail();
    QCOMPARE(screen->currentIndex(), 0);
    // One song that plays starts the count again.
    playAt(5);
    fail();
    fail();
    QVERIFY(!isClosed());
    QCOMPARE(screen->currentIndex(), 2);
    fail();
    QVERIFY(player->calls.contains(u"stop"_s));
    ViewTest::advance(*clock, 0.5);
    QVERIFY(isClosed());
}

void MusicPlayerTest::seekSlider_data()
{
    QTest::addColumn<QPointF>("delta");
    QTest::addColumn<bool>("inside");
    QTest::newRow("released on the slider") << QPointF(60, 0) << true;
    QTest::newRow("released near it") << QPointF(60, 50) << true;
    QTest::newRow("released far below") << QPointF(60, 120) << false;
}

void MusicPlayerTest::seekSlider()
{
    QFETCH(QPointF, delta);
    QFETCH(bool, inside);
    OPEN(2, 0);
    playAt(5, 300);
    Slider *slider = screen->progressSlider();
    player->calls.clear();
    // While the finger moves, ticks come and go: only the elapsed label follows the finger.
    QStringList moved;
    const bool dragged = ui::simulateDrag(slider, delta, 2.0, [&](double s) {
        clock->advance(s);
        if (slider->isTracking())
            moved << screen->currentTimeLabel()->text() + u" "_s +
                         NimboMusicViewController::timeText(qint64(slider->value()));
    });
    QVERIFY(dragged);
    QVERIFY(!moved.isEmpty());
    for (const QString &pair : std::as_const(moved)) {
        const QStringList two = pair.split(u' ');
        QCOMPARE(two.first(), two.last());
    }
    const float released = slider->value();
    QVERIFY(released > 150);
    QCOMPARE(screen->totalTimeLabel()->text(), u"05:00"_s);
    if (inside) {
        QCOMPARE(player->calls, QStringList{u"setCurrentPlaybackTime %1"_s.arg(qint64(released))});
        QCOMPARE(screen->currentTimeLabel()->text(), NimboMusicViewController::timeText(qint64(released)));
        return;
    }
    QVERIFY(player->calls.isEmpty());
    QCOMPARE(player->time, 5.0);
    // The slider stays where it was let go until the playback comes within 11 seconds of it.
    playAt(21, 300);
    QCOMPARE(screen->currentTimeLabel()->text(), u"00:21"_s);
    QCOMPARE(slider->value(), released);
    playAt(double(qint64(released)) - 12, 300);
    QCOMPARE(slider->value(), released);
    playAt(double(qint64(released)) - 10, 300);
    QCOMPARE(slider->value(), float(qint64(released) - 10));
}

void MusicPlayerTest::volumeSlider()
{
    MoviePlayer::setApplicationVolume(0.3);
    OPEN(2, 0);
    TAP(screen->volumeBtn());
    TAKE_VIEW(Slider, volume, screen->toolView(), NimboMusicViewController::kVolumeSliderTag);
    QVERIFY(volume->isUpright());
    QCOMPARE(ui::frame(volume), QRectF(35, 0, 15, 75));
    QCOMPARE(volume->value(), 0.3f);
    DRAG(volume, QPointF(0, -40), *clock, 0.3);
    QVERIFY(MoviePlayer::applicationVolume() > 0.5);
    QCOMPARE(player->volume, MoviePlayer::applicationVolume());
    TAP(screen->volumeBtn());
    ViewTest::advance(*clock, 0.1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!ui::viewWithTag(screen->toolView(), NimboMusicViewController::kVolumeSliderTag));
    // A new one shows the volume as it is now.
    MoviePlayer::setApplicationVolume(0.8);
    TAP(screen->volumeBtn());
    TAKE_VIEW(Slider, again, screen->toolView(), NimboMusicViewController::kVolumeSliderTag);
    QCOMPARE(again->value(), 0.8f);
}

void MusicPlayerTest::playPauseButton()
{
    OPEN(2, 0);
    Button *button = screen->playButton();
    QCOMPARE(player->state, MoviePlayer::PlaybackState::Playing);
    const auto shows = [button](const char *normal, const char *pressed) {
        return button->backgroundImageForState(Button::Normal).toImage() ==
                   Images::named(QLatin1String(normal)).toImage() &&
               button->backgroundImageForState(Button::Highlighted).toImage() ==
                   Images::named(QLatin1String(pressed)).toImage();
    };
    player->calls.clear();
    TAP(button);
    QCOMPARE(player->calls, QStringList{u"pause"_s});
    QVERIFY(shows("Music_play_normal", "Music_play_press"));
    TAP(button);
    QCOMPARE(player->calls, (QStringList{u"pause"_s, u"play"_s}));
    QVERIFY(shows("Music_pause_normal", "Music_pause_press"));
}

QTEST_MAIN(MusicPlayerTest)
#include "tst_musicplayer.moc"
