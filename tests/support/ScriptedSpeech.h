#pragma once

#include "LocalSpeechRecognizer.h"
#include "ScriptedSpeechEngine.h"
#include "SpeechAudioSource.h"
#include "SpeechRecognizer.h"

#include <memory>

// Installs the shared speech component on the scripted recogniser (see ScriptedSpeechEngine
// for the script) over three seconds of silence held in memory; uninstalls it when it goes.
struct ScriptedSpeech
{
    explicit ScriptedSpeech(const QString &script)
    {
        auto made = std::make_unique<LocalSpeechRecognizer>(
            SpeechOptions{QStringLiteral("zh-CN"), QStringLiteral("/scripted")},
            [script](const QString &, std::shared_ptr<SpeechLog>) {
                return std::make_unique<ScriptedSpeechEngine>(script, std::make_shared<ScriptedSpeechEngine::Record>());
            },
            [] {
                return std::make_unique<BufferAudioSource>(QList<qint16>(3 * SpeechAudioSource::kSampleRate, 0), true);
            });
        made->createUtility(QStringLiteral("appid=7d2fa06c,timeout=20000"));
        SpeechRecognizer::install(std::move(made));
    }
    ~ScriptedSpeech() { SpeechRecognizer::install(nullptr); }
    ScriptedSpeech(const ScriptedSpeech &) = delete;
    ScriptedSpeech &operator=(const ScriptedSpeech &) = delete;
};
