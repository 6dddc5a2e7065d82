#include "LocalSpeechRecognizer.h"

#include "PlatformModules.h"
#include "Scheduler.h"
#include "SpeechDecoder.h"
#include "SpeechModule.h"
#include "Theme.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QThread>

Q_LOGGING_CATEGORY(lcSpeech, "tolva.platform.speech")

#ifndef TOLVA_SPEECH_MODEL_EN_US
#define TOLVA_SPEECH_MODEL_EN_US "/usr/share/pocketsphinx/model/en-us"
#endif

namespace {

SpeechError errorFor(SpeechError::Code code)
{
    const ui::Theme::SpeechTexts &texts = ui::theme().speechTexts;
    switch (code) {
    case SpeechError::NoSpeech:
        return {code, texts.noSpeech};
    case SpeechError::NoAudioInput:
        return {code, texts.noAudioInput};
    case SpeechError::LanguageUnavailable:
        return {code, texts.languageUnavailable};
    case SpeechError::ModelUnavailable:
        return {code, texts.modelUnavailable};
    case SpeechError::Cancelled:
        return {code, texts.cancelled};
    }
    return {code, QString()};
}

} // namespace

// Options ----------------------------------------------------------------------------------------

QString SpeechOptions::languageForLocale(const QLocale &locale)
{
    switch (locale.language()) {
    case QLocale::C:
    case QLocale::English:
        return QStringLiteral("en-US");
    case QLocale::Chinese:
        return QStringLiteral("zh-CN");
    default:
        return QLocale::languageToCode(locale.language()) + u'-' + QLocale::territoryToCode(locale.territory());
    }
}

QString SpeechOptions::installedModel(const QString &language)
{
    if (language.compare(QLatin1String("en-US"), Qt::CaseInsensitive) == 0)
        return QStringLiteral(TOLVA_SPEECH_MODEL_EN_US);
    return QString();
}

// One listening ------------------------------------------------------------------------------------

// Lives on the main thread. What the decoding thread posts reaches it only while it exists and
// has not ended; destroying it cancels the decoding.
class LocalSpeechRecognizer::Listening : public QObject, public SpeechListening
{
public:
    Listening(SpeechListener *listener, std::function<void(const QString &)> finished)
        : m_listener(listener)
        , m_finished(std::move(finished))
    {}
    ~Listening() override { endQuietly(); }

    std::shared_ptr<SpeechAudioQueue> audio() const { return m_audio; }
    void setSource(std::unique_ptr<SpeechAudioSource> source) { m_source = std::move(source); }

    void stop() override
    {
        if (m_ended)
            return;
        stopSource();
        m_audio->end();
    }

    void cancel() override
    {
        m_cancelled = true;
        endQuietly();
    }

    // An error known before any decoding; it still arrives on a later turn, like every event,
    // unless the listening is cancelled first.
    void failSoon(SpeechError::Code code)
    {
        if (m_ended)
            return; // it already ended with a result or an error of its own
        endQuietly();
        QMetaObject::invokeMethod(
            this,
            [this, code] {
                if (!m_cancelled)
                    m_listener->speechError(errorFor(code));
            },
            Qt::QueuedConnection);
    }

    void deliver(const SpeechDecoderEvent &event)
    {
        if (m_ended)
            return;
        if (event.isLast || event.error) {
            m_ended = true;
            stopSource();
            Scheduler::cancelAll(this);
            if (event.isLast)
                m_finished(event.finalHypothesis);
        }
        // The listener may destroy this listening: nothing of it is touched afterwards.
        if (event.error)
            m_listener->speechError(errorFor(*event.error));
        else
            m_listener->speechResults(event.results, event.isLast);
    }

private:
    void stopSource()
    {
        if (m_source)
            m_source->stop();
    }

    void endQuietly()
    {
        m_ended = true;
        stopSource();
        m_audio->cancel();
        Scheduler::cancelAll(this);
    }

    SpeechListener *m_listener;
    std::function<void(const QString &)> m_finished;
    std::shared_ptr<SpeechAudioQueue> m_audio = std::make_shared<SpeechAudioQueue>();
    std::unique_ptr<SpeechAudioSource> m_source;
    bool m_ended = false;     // the decoder's events are no longer wanted
    bool m_cancelled = false; // nothing at all is wanted
};

// Component ----------------------------------------------------------------------------------------

LocalSpeechRecognizer::LocalSpeechRecognizer(SpeechOptions options, EngineFactory engine, SourceFactory source)
    : m_language(options.language.isEmpty() ? SpeechOptions::languageForLocale(QLocale::system()) : options.language)
    , m_modelFolder(options.modelDirectory.isEmpty() ? SpeechOptions::installedModel(m_language)
                                                     : options.modelDirectory)
    , m_engineFactory(std::move(engine))
    , m_sourceFactory(std::move(source))
{
    // The recogniser library and the microphone come from the speech module, opened by the
    // first listening that needs them.
    if (!m_engineFactory) {
        m_engineFromModule = true;
        m_engineFactory = [](const QString &folder, std::shared_ptr<SpeechLog> log) -> std::unique_ptr<SpeechEngine> {
            SpeechModule *module = PlatformModules::speech();
            return module ? module->createEngine(folder, std::move(log)) : nullptr;
        };
    }
    if (!m_sourceFactory) {
        m_sourceFactory = []() -> std::unique_ptr<SpeechAudioSource> {
            SpeechModule *module = PlatformModules::speech();
            return module ? module->createMicrophone() : nullptr;
        };
    }
    // One decoding thread, kept: listenings take turns on the one engine.
    m_decoding.setMaxThreadCount(1);
    m_decoding.setExpiryTimeout(-1);
}

LocalSpeechRecognizer::~LocalSpeechRecognizer()
{
    // A view still listening hears that it ended.
    if (auto *running = dynamic_cast<Listening *>(m_current.data()))
        running->failSoon(SpeechError::Cancelled);
    m_decoding.waitForDone();
}

void LocalSpeechRecognizer::setLogLevel(LogLevel level)
{
    m_log->setLevel(level);
    m_log->info(QStringLiteral("setLogLevel ") + SpeechRecognizer::logLevelName(level));
}

void LocalSpeechRecognizer::showLogcat(bool echo)
{
    m_log->setEcho(echo);
    m_log->info(QStringLiteral("showLogcat ") + (echo ? QStringLiteral("yes") : QStringLiteral("no")));
}

void LocalSpeechRecognizer::setLogFilePath(const QString &directory)
{
    m_log->setDirectory(directory);
    m_log->info(QStringLiteral("setLogFilePath ") + directory);
}

void LocalSpeechRecognizer::createUtility(const QString &parameters)
{
    for (const QString &pair : parameters.split(u',', Qt::SkipEmptyParts)) {
        const QString key = pair.section(u'=', 0, 0).trimmed();
        bool ok = false;
        const int ms = pair.section(u'=', 1).trimmed().toInt(&ok);
        if (key == QLatin1String("timeout") && ok && ms > 0)
            m_timeoutMs = ms;
    }
    // The application id is the app's, not ours to write down.
    m_log->info(QStringLiteral("createUtility: language %1, model %2, listening at most %3 ms")
                    .arg(m_language, m_modelFolder.isEmpty() ? QStringLiteral("none") : m_modelFolder)
                    .arg(m_timeoutMs));
}

std::unique_ptr<SpeechListening> LocalSpeechRecognizer::startListening(const QMap<QString, QString> &parameters,
                                                                       SpeechListener *listener)
{
    // One listening at a time: a new one ends a running one as cancelled.
    if (auto *running = dynamic_cast<Listening *>(m_current.data()))
        running->failSoon(SpeechError::Cancelled);

    auto listening = std::make_unique<Listening>(listener, [this](const QString &text) { m_lastHypothesis = text; });
    m_current = listening.get();
    QStringList given;
    for (auto it = parameters.begin(); it != parameters.end(); ++it)
        given.append(it.key() + u'=' + it.value());
    m_log->info(QStringLiteral("listening (%1), language %2").arg(given.join(u' '), m_language));

    if (m_modelFolder.isEmpty()) {
        m_log->error(QStringLiteral("no model for the language %1").arg(m_language));
        listening->failSoon(SpeechError::LanguageUnavailable);
        return listening;
    }
    // Without the recogniser there is nothing to listen for: that, not the microphone, is what
    // the view tells.
    if (m_engineFromModule && !m_engine && !PlatformModules::speech()) {
        m_log->error(QStringLiteral("the recogniser cannot be loaded: ") + PlatformModules::speechError());
        listening->failSoon(SpeechError::ModelUnavailable);
        return listening;
    }
    std::unique_ptr<SpeechAudioSource> source = m_sourceFactory();
    if (!source || !source->start(listening->audio().get())) {
        m_log->error(QStringLiteral("no audio to listen to"));
        listening->failSoon(SpeechError::NoAudioInput);
        return listening;
    }
    listening->setSource(std::move(source));
    if (!m_engine)
        m_engine = m_engineFactory(m_modelFolder, m_log);
    if (!m_engine) {
        m_log->error(QStringLiteral("no recogniser"));
        listening->failSoon(SpeechError::ModelUnavailable);
        return listening;
    }

    SpeechDecoder decoder;
    decoder.maxSamples = qint64(m_timeoutMs) * SpeechAudioSource::kSampleRate / 1000;
    decoder.spacedWords = !m_language.startsWith(QLatin1String("zh"), Qt::CaseInsensitive);
    // The decoding thread reaches the listening through a guard that the main thread reads.
    auto target = std::make_shared<QPointer<Listening>>(listening.get());
    QObject *mainThread = m_mainThread.get();
    decoder.post = [mainThread, target](SpeechDecoderEvent event) {
        QMetaObject::invokeMethod(
            mainThread,
            [target, event = std::move(event)] {
                if (*target)
                    (*target)->deliver(event);
            },
            Qt::QueuedConnection);
    };
    m_decoding.start(
        [decoder, engine = m_engine, audio = listening->audio(), log = m_log] { decoder.run(*engine, *audio, *log); });
    // The time-out also holds when the audio stalls (a microphone that sends nothing).
    Listening *raw = listening.get();
    Scheduler::after(m_timeoutMs / 1000.0, raw, [raw] { raw->stop(); });
    return listening;
}
