#include "MoviePlayer.h"

#include "MovieModule.h"
#include "MpvMediaProbe.h"
#include "PlatformModules.h"
#include "ProcessEnd.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace {

MoviePlayer::Factory &installedFactory()
{
    static Immortal<MoviePlayer::Factory> factory;
    return *factory;
}

// Players alive now, so that a volume change reaches each one. GUI thread only. A player kept
// by a process-wide component may go while the program ends, so the list never goes.
QList<MoviePlayer *> &livePlayers()
{
    static Immortal<QList<MoviePlayer *>> players;
    return *players;
}

double &volumeSetting()
{
    static double volume = 1.0;
    return volume;
}

// Stands in for the player when the movie module is missing: whatever it is asked to play
// ends at once with an error, as a stream that cannot be opened does.
class UnavailableMoviePlayer : public MoviePlayer
{
public:
    void setContentUrl(const QString &url) override
    {
        if (url == m_url)
            return;
        m_url = url;
        m_failing = false;
    }
    QString contentUrl() const override { return m_url; }
    void prepareToPlay() override { fail(); }
    void play() override { fail(); }
    void pause() override {}
    void stop() override {}
    double currentPlaybackTime() const override { return 0; }
    void setCurrentPlaybackTime(double) override {}
    double duration() const override { return 0; }
    double initialPlaybackTime() const override { return m_initialTime; }
    void setInitialPlaybackTime(double seconds) override { m_initialTime = seconds; }
    PlaybackState playbackState() const override { return PlaybackState::Stopped; }
    int loadState() const override { return 0; }
    ScalingMode scalingMode() const override { return m_scaling; }
    void setScalingMode(ScalingMode mode) override { m_scaling = mode; }
    QWidget *view() override
    {
        if (!m_view) {
            m_view = new QWidget;
            m_view->setStyleSheet(QStringLiteral("background: black"));
        }
        return m_view;
    }
    ~UnavailableMoviePlayer() override { delete m_view; }

private:
    // Once per address, on a later turn, and only while the player lives. The state stays
    // stopped throughout, so no state change is told.
    void fail()
    {
        if (m_url.isEmpty() || m_failing)
            return;
        m_failing = true;
        QMetaObject::invokeMethod(
            this, [this] { emit playbackDidFinish(FinishReason::PlaybackError); }, Qt::QueuedConnection);
    }

    QString m_url;
    bool m_failing = false;
    double m_initialTime = -1;
    ScalingMode m_scaling = ScalingMode::AspectFit;
    QPointer<QWidget> m_view;
};

} // namespace

MoviePlayer::MoviePlayer(QObject *parent)
    : QObject(parent)
{
    livePlayers().append(this);
}

MoviePlayer::~MoviePlayer()
{
    livePlayers().removeOne(this);
}

std::unique_ptr<MoviePlayer> MoviePlayer::create()
{
    if (const Factory &factory = installedFactory())
        return factory();
    if (MovieModule *module = PlatformModules::movie())
        return module->createPlayer();
    return std::make_unique<UnavailableMoviePlayer>();
}

void MoviePlayer::installFactory(Factory factory)
{
    installedFactory() = std::move(factory);
}

double MoviePlayer::applicationVolume()
{
    return volumeSetting();
}

void MoviePlayer::setApplicationVolume(double volume)
{
    volume = std::clamp(volume, 0.0, 1.0);
    if (volume == volumeSetting())
        return;
    volumeSetting() = volume;
    for (MoviePlayer *player : livePlayers())
        player->applicationVolumeChanged();
}

// Here rather than in a file of its own: the movie module uses this class's symbols from the
// program, so a program that only probes media must link this file too.
MpvMediaProbe MpvMediaProbe::probe(const QString &path, bool wantFrame, const QSize &maxFrame, int timeoutMs)
{
    if (MovieModule *module = PlatformModules::movie())
        return module->probe(path, wantFrame, maxFrame, timeoutMs);
    MpvMediaProbe nothing;
    nothing.error = QStringLiteral("no media probe: ") + PlatformModules::movieError();
    return nothing;
}
