// The speech module: the recogniser on pocketsphinx and the microphone on Qt Multimedia.

#include "MicrophoneAudioSource.h"
#include "PlatformModules.h"
#include "PocketSphinxEngine.h"
#include "ProcessEnd.h"
#include "SpeechModule.h"

namespace {

class Module : public SpeechModule
{
public:
    std::unique_ptr<SpeechEngine> createEngine(const QString &modelFolder, std::shared_ptr<SpeechLog> log) override
    {
        return std::make_unique<PocketSphinxEngine>(modelFolder, std::move(log));
    }
    std::unique_ptr<SpeechAudioSource> createMicrophone() override { return std::make_unique<MicrophoneAudioSource>(); }
};

} // namespace

extern "C" Q_DECL_EXPORT void *tolva_module_entry(int version)
{
    // Objects the module made may still use it while the program ends.
    static Immortal<Module> module;
    return version == PlatformModuleAbi::kVersion ? static_cast<SpeechModule *>(&*module) : nullptr;
}
