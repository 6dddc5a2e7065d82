#pragma once

#include "SpeechAudioSource.h"
#include "SpeechEngine.h"
#include "SpeechRecognizer.h"

#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <functional>
#include <memory>

// Which language the component recognises, and from which model folder.
struct SpeechOptions
{
    QString language;       // BCP 47, e.g. "en-US", "zh-CN"; empty: the system locale's
    QString modelDirectory; // empty: the model installed for the language, if there is one

    // Desktop speech input follows the locale: Mandarin under a Chinese one, US English under an
    // English one (and the C locale), the locale's own language elsewhere.
    static QString languageForLocale(const QLocale &locale);
    // The model folder that comes with the system for a language; empty when there is none
    // (Debian ships US English only).
    static QString installedModel(const QString &language);
};

// The speech component on this machine: the set-up calls drive its log and time-out, and each
// listening runs the recogniser on one decoding thread, fed from an audio source, with its
// results posted back to the main thread. The model is loaded by the first listening and
// kept. A language without a model fails at once; no other language stands in for it.
class LocalSpeechRecognizer : public SpeechRecognizer
{
public:
    using EngineFactory =
        std::function<std::unique_ptr<SpeechEngine>(const QString &modelFolder, std::shared_ptr<SpeechLog> log)>;
    using SourceFactory = std::function<std::unique_ptr<SpeechAudioSource>()>;

    // Without factories: pocketsphinx on the microphone, both from the speech module (see
    // PlatformModules); without the module a listening fails as the model does.
    explicit LocalSpeechRecognizer(SpeechOptions options = {}, EngineFactory engine = {}, SourceFactory source = {});
    ~LocalSpeechRecognizer() override;

    void setLogLevel(LogLevel level) override;
    void showLogcat(bool echoToConsole) override;
    void setLogFilePath(const QString &directory) override;
    void createUtility(const QString &parameters) override;
    std::unique_ptr<SpeechListening> startListening(const QMap<QString, QString> &parameters,
                                                    SpeechListener *listener) override;

    // The language in use (the locale's when none was given) and its model folder.
    QString language() const { return m_language; }
    QString modelFolder() const { return m_modelFolder; }
    // The longest listening: the set-up text's "timeout", in milliseconds.
    int timeoutMs() const { return m_timeoutMs; }
    // The recogniser's own final text of the last listening that ended with a result.
    QString lastHypothesis() const { return m_lastHypothesis; }

    static constexpr int kDefaultTimeoutMs = 20000;

private:
    class Listening;

    QString m_language;
    QString m_modelFolder;
    EngineFactory m_engineFactory;
    bool m_engineFromModule = false;
    SourceFactory m_sourceFactory;
    std::shared_ptr<SpeechLog> m_log = std::make_shared<SpeechLog>();
    int m_timeoutMs = kDefaultTimeoutMs;
    QString m_lastHypothesis;
    std::shared_ptr<SpeechEngine> m_engine; // made by the first listening
    QPointer<QObject> m_current;            // the running listening
    // Receives the decoding thread's posts; it outlives every decoding job.
    std::unique_ptr<QObject> m_mainThread = std::make_unique<QObject>();
    QThreadPool m_decoding;
};
