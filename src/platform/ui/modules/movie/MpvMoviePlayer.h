#pragma once

#include "MoviePlayer.h"

#include <QPointer>

#include <atomic>
#include <deque>
#include <functional>
#include <optional>

struct mpv_handle;
struct mpv_event;
class MpvVideoWidget;

// The movie player on libmpv. The core runs on mpv's own threads; its wakeup callback only
// posts to this object, and the events are drained on the GUI thread, where every state
// change is decided and reported.
//
// The picture: where OpenGL works, view() is a GL widget that mpv renders into through its
// render API, so ordinary widgets draw over it; elsewhere (offscreen) it is a black widget and
// the video goes to mpv's null output. Without view() nothing is drawn at all.
class MpvMoviePlayer : public MoviePlayer
{
    Q_OBJECT
public:
    explicit MpvMoviePlayer(QObject *parent = nullptr);
    ~MpvMoviePlayer() override;

    // The audio output of players made from now on ("auto" by default; "null" for none).
    static void setAudioOutput(const QString &output);
    // Whether this process can draw with OpenGL (decided once, on first call).
    static bool openGLAvailable();

    void setContentUrl(const QString &url) override;
    QString contentUrl() const override { return m_url; }
    void prepareToPlay() override;
    void play() override;
    void pause() override;
    void stop() override;
    double currentPlaybackTime() const override;
    void setCurrentPlaybackTime(double seconds) override;
    double duration() const override { return m_duration; }
    double initialPlaybackTime() const override { return m_initialTime; }
    void setInitialPlaybackTime(double seconds) override { m_initialTime = seconds; }
    PlaybackState playbackState() const override { return m_state; }
    int loadState() const override { return m_loadState; }
    ScalingMode scalingMode() const override { return m_scaling; }
    void setScalingMode(ScalingMode mode) override;
    QWidget *view() override;

    // An mpv property as text (empty when unavailable), for diagnostics and the checks that
    // what the app set reached the core.
    QString mpvProperty(const char *name) const;
    // The same through the meta-object, for programs that reach this class only as a
    // MoviePlayer from the movie module.
    Q_INVOKABLE QString mpvPropertyNamed(const QByteArray &name) const { return mpvProperty(name.constData()); }
    // The core, for the picture surface.
    mpv_handle *handle() const { return m_mpv; }

protected:
    void applicationVolumeChanged() override;

private:
    // Where the current address is in its load: the core accepts a seek only once loaded,
    // and before that the start second is handed over while the load waits for us.
    enum class Phase {
        Idle,     // nothing loaded
        Opening,  // loadfile sent, the stream not yet open
        Held,     // open, its duration known; the load waits until the host has heard of it
        Starting, // decoders starting; a seek now is kept for the loaded file
        Loaded,
    };

    // Sends the address to the core, paused unless andPlay.
    void load(bool andPlay);
    static void wakeup(void *self);
    void drainEvents();
    void handleEvent(const mpv_event &event);
    void streamEnded(bool error);
    void endLoad();
    void continueHeldLoad(quint64 hookId);
    void setState(PlaybackState state, StopCause cause = StopCause::None);
    void setLoadState(int loadState);
    void post(std::function<void()> fn);
    // Sends what is queued; false when a handler released this player.
    bool deliver();
    void command(std::initializer_list<const char *> args, bool async);
    void seekTo(double seconds);
    void resyncVideoOutput();
    double readDouble(const char *name) const;

    mpv_handle *m_mpv = nullptr;
    std::atomic<bool> m_drainPosted{false};
    std::deque<std::function<void()>> m_outbox;
    bool m_deliveryPosted = false;
    QPointer<QWidget> m_view;

    QString m_url;
    std::optional<double> m_startSecond; // set before prepare
    double m_initialTime = -1;
    Phase m_phase = Phase::Idle;
    qint64 m_entry = 0;     // the core's playlist entry of our current load
    qint64 m_coreEntry = 0; // the entry the core's latest events are about
    quint64 m_heldHook = 0;
    std::optional<double> m_startOverride; // a time set while opening, handed over when held
    std::optional<double> m_seekAfterLoad;
    std::optional<double> m_pendingSeek; // the position reported until the seek lands
    bool m_quietRestart = false;         // the restart of our own resync is not the app's
    PlaybackState m_state = PlaybackState::Stopped;
    int m_loadState = 0;
    double m_duration = 0;
    ScalingMode m_scaling = ScalingMode::AspectFit;
};
