#pragma once

#include "MpvMediaProbe.h"

#include <QString>

#include <memory>

class MoviePlayer;

// The movie module's component: the player and the media probe on libmpv, which a launch does
// not load. See PlatformModules.
class MovieModule
{
public:
    virtual ~MovieModule() = default;
    virtual std::unique_ptr<MoviePlayer> createPlayer() = 0;
    virtual MpvMediaProbe probe(const QString &path, bool wantFrame, const QSize &maxFrame, int timeoutMs) = 0;
    // The audio output of players made from now on ("auto" by default; "null" for none).
    virtual void setAudioOutput(const QString &output) = 0;
    // Whether this process can draw the picture with OpenGL (decided once, on first call).
    virtual bool openGLAvailable() = 0;
};
