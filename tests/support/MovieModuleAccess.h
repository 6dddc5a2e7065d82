#pragma once

#include "MovieModule.h"
#include "MoviePlayer.h"
#include "PlatformModules.h"

#include <QByteArray>
#include <QMetaObject>
#include <QString>

#include <memory>

// The real movie player, from the movie module as the app opens it, for the tests and
// benchmarks that drive libmpv itself. The module not loading ends the program at once: every
// check after it would only repeat that.
namespace MpvModule {

inline MovieModule &module()
{
    MovieModule *movie = PlatformModules::movie();
    if (!movie)
        qFatal("the movie module does not load: %s", qPrintable(PlatformModules::movieError()));
    return *movie;
}

inline std::unique_ptr<MoviePlayer> player()
{
    return module().createPlayer();
}

inline void setAudioOutput(const QString &output)
{
    module().setAudioOutput(output);
}

inline bool openGLAvailable()
{
    return module().openGLAvailable();
}

// A libmpv property of a player the module made, as text (empty when unavailable).
inline QString property(MoviePlayer &player, const char *name)
{
    QString value;
    const bool asked = QMetaObject::invokeMethod(&player, "mpvPropertyNamed", Qt::DirectConnection,
                                                 Q_RETURN_ARG(QString, value), Q_ARG(QByteArray, QByteArray(name)));
    return asked ? value : QString();
}

// Whether the player is the module's libmpv one.
inline bool isMpvPlayer(const MoviePlayer *player)
{
    return player && player->inherits("MpvMoviePlayer");
}

} // namespace MpvModule
