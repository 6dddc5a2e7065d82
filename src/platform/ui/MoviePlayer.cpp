#include "MoviePlayer.h"

#include "MpvMoviePlayer.h"

#include <QList>

#include <algorithm>

namespace {

MoviePlayer::Factory &installedFactory()
{
    static MoviePlayer::Factory factory;
    return factory;
}

// Players alive now, so that a volume change reaches each one. GUI thread only.
QList<MoviePlayer *> &livePlayers()
{
    static QList<MoviePlayer *> players;
    return players;
}

double &volumeSetting()
{
    static double volume = 1.0;
    return volume;
}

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
    return std::make_unique<MpvMoviePlayer>();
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
