// The movie module: the movie player and the media probe on libmpv.

#include "MovieModule.h"
#include "MpvMediaProbeCore.h"
#include "MpvMoviePlayer.h"
#include "PlatformModules.h"
#include "ProcessEnd.h"

namespace {

class Module : public MovieModule
{
public:
    std::unique_ptr<MoviePlayer> createPlayer() override { return std::make_unique<MpvMoviePlayer>(); }
    MpvMediaProbe probe(const QString &path, bool wantFrame, const QSize &maxFrame, int timeoutMs) override
    {
        return probeWithMpv(path, wantFrame, maxFrame, timeoutMs);
    }
    void setAudioOutput(const QString &output) override { MpvMoviePlayer::setAudioOutput(output); }
    bool openGLAvailable() override { return MpvMoviePlayer::openGLAvailable(); }
};

} // namespace

extern "C" Q_DECL_EXPORT void *tolva_module_entry(int version)
{
    // Objects the module made may still use it while the program ends.
    static Immortal<Module> module;
    return version == PlatformModuleAbi::kVersion ? static_cast<MovieModule *>(&*module) : nullptr;
}
