/*
 * Implements a fake movie player and a guard that makes every new player a fake for as long as the
 * guard lives. The player's calls only append to the call log and change the fields its getters
 * answer, without emitting anything. Only the raise functions emit signals, synchronously, so a
 * test controls exactly when the code under test hears of a change. The guard installs a factory
 * that records each new player in a list it shares with that factory.
 */
#include "FakeMoviePlayer.h"

#include <QWidget>

FakeMoviePlayer::~FakeMoviePlayer()
{
    // QPointer reads null if the widget was already deleted elsewhere, and deleting null does
    // nothing.
    delete m_view.data();
}

void FakeMoviePlayer::raisePlaybackState(PlaybackState newState, StopCause cause)
{
    state = newState;
    // The cause is only passed along with Stopped: raisePlaybackState(Paused, StopCause::Stream)
    // emits (Paused, None).
    emit playbackStateDidChange(newState, newState == PlaybackState::Stopped ? cause : StopCause::None);
}

void FakeMoviePlayer::raiseLoadState(int newLoadState)
{
    load = newLoadState;
    emit loadStateDidChange(newLoadState);
}

void FakeMoviePlayer::raiseFinish(FinishReason reason)
{
    // If the player was already stopped, only playbackDidFinish is emitted; otherwise a
    // stopped(stream) follows it, in that order.
    const bool wasStopped = state == PlaybackState::Stopped;
    state = PlaybackState::Stopped;
    emit playbackDidFinish(reason);
    if (!wasStopped)
        emit playbackStateDidChange(PlaybackState::Stopped, StopCause::Stream);
}

void FakeMoviePlayer::raiseRestart()
{
    emit playbackDidRestart();
}

void FakeMoviePlayer::setContentUrl(const QString &address)
{
    calls << QStringLiteral("setContentUrl ") + address;
    url = address;
    state = PlaybackState::Stopped;
    load = 0;
    time = 0;
}

void FakeMoviePlayer::prepareToPlay()
{
    calls << QStringLiteral("prepareToPlay");
}

void FakeMoviePlayer::play()
{
    calls << QStringLiteral("play");
    // With no address set, play is recorded but the state stays as it was.
    if (!url.isEmpty())
        state = PlaybackState::Playing;
}

void FakeMoviePlayer::pause()
{
    calls << QStringLiteral("pause");
    // Pausing a stopped player leaves it Stopped; only Playing or Paused becomes Paused.
    if (state != PlaybackState::Stopped)
        state = PlaybackState::Paused;
}

void FakeMoviePlayer::stop()
{
    calls << QStringLiteral("stop");
    state = PlaybackState::Stopped;
    load = 0;
    time = 0;
}

void FakeMoviePlayer::setCurrentPlaybackTime(double seconds)
{
    calls << QStringLiteral("setCurrentPlaybackTime ") + QString::number(seconds);
    time = seconds;
}

void FakeMoviePlayer::setInitialPlaybackTime(double seconds)
{
    calls << QStringLiteral("setInitialPlaybackTime ") + QString::number(seconds);
    initialTime = seconds;
}

void FakeMoviePlayer::setScalingMode(ScalingMode mode)
{
    calls << (mode == ScalingMode::AspectFill ? QStringLiteral("setScalingMode fill")
                                              : QStringLiteral("setScalingMode fit"));
    scaling = mode;
}

QWidget *FakeMoviePlayer::view()
{
    // The widget is made lazily, so hasView() tells whether anyone asked for the picture.
    if (!m_view) {
        m_view = new QWidget;
        m_view->setStyleSheet(QStringLiteral("background: black"));
        m_view->setAttribute(Qt::WA_StyledBackground);
    }
    return m_view;
}

FakeMoviePlayers::FakeMoviePlayers()
    : m_created(std::make_shared<QList<QPointer<FakeMoviePlayer>>>())
{
    // Players are held by QPointer, so a destroyed player's entry reads null instead of dangling.
    MoviePlayer::installFactory([created = m_created] {
        auto player = std::make_unique<FakeMoviePlayer>();
        created->append(player.get());
        return player;
    });
}

FakeMoviePlayers::~FakeMoviePlayers()
{
    // From here on, players are no longer made by this object's factory.
    MoviePlayer::installFactory(nullptr);
}

QList<QPointer<FakeMoviePlayer>> FakeMoviePlayers::created() const
{
    return *m_created;
}

FakeMoviePlayer *FakeMoviePlayers::last() const
{
    // Null both when no player was made and when the newest one has been destroyed.
    return m_created->isEmpty() ? nullptr : m_created->last().data();
}
