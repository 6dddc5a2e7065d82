#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

// The platform's movie player: one content address at a time, played on request, with its
// state reported through three notifications. Every video and every piece of music of the app
// plays through it. Audio-only users never ask for view(), and then no picture surface exists.
//
// All calls and all notifications are on the GUI thread. Notifications are delivered on a
// later turn of the event loop, never from inside the call that caused them, and carry the
// value as it was at the change; a released player delivers nothing.
class MoviePlayer : public QObject
{
    Q_OBJECT
public:
    enum class PlaybackState {
        Stopped = 0,
        Playing = 1,
        Paused = 2,
        Interrupted = 3,
        SeekingForward = 4,
        SeekingBackward = 5,
    };
    Q_ENUM(PlaybackState)

    // Load-state bits; 0 is unknown (nothing loaded yet).
    enum LoadStateBit {
        Playable = 1,
        PlaythroughOK = 2,
        Stalled = 4,
    };

    // Why playback stopped: the app asked (stop, a new or cleared address), or the stream itself
    // ended or failed. A host tells a channel change from a dead stream by it.
    enum class StopCause { None, Requested, Stream };
    Q_ENUM(StopCause)

    enum class FinishReason { PlaybackEnded, PlaybackError };
    Q_ENUM(FinishReason)

    enum class ScalingMode { AspectFit, AspectFill };
    enum class ControlStyle { None, Embedded, Fullscreen, Default };

    explicit MoviePlayer(QObject *parent = nullptr);
    ~MoviePlayer() override;

    // The installed kind of player: libmpv from the movie module (see PlatformModules) unless
    // another factory is installed. Without the module, a player whose every address finishes
    // at once with an error.
    static std::unique_ptr<MoviePlayer> create();
    using Factory = std::function<std::unique_ptr<MoviePlayer>()>;
    // Players made from now on come from the factory; null goes back to libmpv.
    static void installFactory(Factory factory);

    // The address exactly as given: it keys the play-position store, so it is never
    // normalised. Setting a new or empty one stops what plays (reported as requested).
    virtual void setContentUrl(const QString &url) = 0;
    virtual QString contentUrl() const = 0;

    // Loads the address without starting it; play() prepares first when needed.
    virtual void prepareToPlay() = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;

    // Seconds. Setting it seeks; before prepareToPlay it is the second playback starts at.
    virtual double currentPlaybackTime() const = 0;
    virtual void setCurrentPlaybackTime(double seconds) = 0;
    // 0 while unknown and for streams without an end.
    virtual double duration() const = 0;
    // The second the next prepared address starts at when no playback time was set; negative: none.
    virtual double initialPlaybackTime() const = 0;
    virtual void setInitialPlaybackTime(double seconds) = 0;

    virtual PlaybackState playbackState() const = 0;
    virtual int loadState() const = 0;

    virtual ScalingMode scalingMode() const = 0;
    virtual void setScalingMode(ScalingMode mode) = 0;

    // Kept for the hosts that set them; the app draws its own controls and owns the window.
    ControlStyle controlStyle() const { return m_controlStyle; }
    void setControlStyle(ControlStyle style) { m_controlStyle = style; }
    bool isFullscreen() const { return m_fullscreen; }
    void setFullscreen(bool fullscreen) { m_fullscreen = fullscreen; }
    // There is no external playback route here.
    bool isAirPlayVideoActive() const { return false; }

    // The picture, made on first call, without a parent: the host puts it where it wants and
    // lays its own widgets over it. The player deletes it when released.
    virtual QWidget *view() = 0;

    // The one output volume of the app, 0 to 1, shared by every player.
    static double applicationVolume();
    static void setApplicationVolume(double volume);

signals:
    // cause is None for every state but Stopped.
    void playbackStateDidChange(MoviePlayer::PlaybackState state, MoviePlayer::StopCause cause);
    void loadStateDidChange(int loadState);
    // Only for the stream's own end or failure, never for a stop the app asked for.
    void playbackDidFinish(MoviePlayer::FinishReason reason);
    // A picture of the current position is ready: once after a load and once after each seek.
    void playbackDidRestart();

protected:
    // The application volume changed; the new value is already applicationVolume().
    virtual void applicationVolumeChanged() {}

private:
    ControlStyle m_controlStyle = ControlStyle::Default;
    bool m_fullscreen = false;
};
