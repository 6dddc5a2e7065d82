#pragma once

#include <QString>

#include <memory>

class SpeechAudioSource;
class SpeechEngine;
class SpeechLog;

// The speech module's component: the recogniser library and the microphone (Qt Multimedia),
// which a launch does not load. See PlatformModules.
class SpeechModule
{
public:
    virtual ~SpeechModule() = default;
    // The engine on the recogniser library for a model folder (loaded by its first listening).
    virtual std::unique_ptr<SpeechEngine> createEngine(const QString &modelFolder, std::shared_ptr<SpeechLog> log) = 0;
    // The default input device.
    virtual std::unique_ptr<SpeechAudioSource> createMicrophone() = 0;
};
