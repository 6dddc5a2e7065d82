#pragma once

#include "MoviePlayer.h"

#include <QList>
#include <QPointer>
#include <QStringList>

#include <memory>

// A movie player that plays nothing: it records every call, answers what the test sets, and
// raises whatever state, load state or end a test asks for.
//
// Calls move the answers as the real player would (play → 1, pause → 2, stop and a new
// address → 0, position 0 too) without notifying: notifications come only from the raise functions, at once.
class FakeMoviePlayer : public MoviePlayer
{
    Q_OBJECT
public:
    using MoviePlayer::MoviePlayer;
    ~FakeMoviePlayer() override;

    // Every call in order: "setContentUrl <url>", "prepareToPlay", "play", "pause", "stop",
    // "setCurrentPlaybackTime <s>", "setInitialPlaybackTime <s>", "setScalingMode fit|fill".
    QStringList calls;
    // The volume this player was last given (the application volume when it was made).
    double volume = applicationVolume();

    // What the getters answer.
    QString url;
    double time = 0;
    double length = 0;
    double initialTime = -1;
    PlaybackState state = PlaybackState::Stopped;
    int load = 0;
    ScalingMode scaling = ScalingMode::AspectFit;

    void raisePlaybackState(PlaybackState newState, StopCause cause = StopCause::None);
    void raiseLoadState(int newLoadState);
    // The stream's own end, as the real player reports it: finished, then one stopped(stream).
    void raiseFinish(FinishReason reason);
    void raiseRestart();

    void setContentUrl(const QString &address) override;
    QString contentUrl() const override { return url; }
    void prepareToPlay() override;
    void play() override;
    void pause() override;
    void stop() override;
    double currentPlaybackTime() const override { return time; }
    void setCurrentPlaybackTime(double seconds) override;
    double duration() const override { return length; }
    double initialPlaybackTime() const override { return initialTime; }
    void setInitialPlaybackTime(double seconds) override;
    PlaybackState playbackState() const override { return state; }
    int loadState() const override { return load; }
    ScalingMode scalingMode() const override { return scaling; }
    void setScalingMode(ScalingMode mode) override;
    // A black widget, made on first call; deleted with the player.
    QWidget *view() override;
    // Whether anyone asked for the picture (a sound-only host never does).
    bool hasView() const { return !m_view.isNull(); }

protected:
    void applicationVolumeChanged() override { volume = applicationVolume(); }

private:
    QPointer<QWidget> m_view;
};

// Every player made while this object lives is a FakeMoviePlayer; libmpv again when it goes.
class FakeMoviePlayers
{
public:
    FakeMoviePlayers();
    ~FakeMoviePlayers();
    FakeMoviePlayers(const FakeMoviePlayers &) = delete;
    FakeMoviePlayers &operator=(const FakeMoviePlayers &) = delete;

    // The players made so far, oldest first (null once released).
    QList<QPointer<FakeMoviePlayer>> created() const;
    FakeMoviePlayer *last() const;

private:
    std::shared_ptr<QList<QPointer<FakeMoviePlayer>>> m_created;
};
