#include "PocketSphinxEngine.h"

#include <QFile>
#include <QLoggingCategory>

#include <pocketsphinx.h>
#include <sphinxbase/err.h>

#include <cstdarg>
#include <cstdio>

// pocketsphinx -----------------------------------------------------------------------------------

namespace {

// The library logs through one process-wide callback. Lines arrive in pieces (a message and its
// continuations), so each thread gathers its own until the line ends.
void relayLibraryLog(void *userData, err_lvl_t level, const char *format, ...)
{
    thread_local QByteArray line;
    thread_local bool lineIsError = false;
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (line.isEmpty())
        lineIsError = level >= ERR_WARN;
    line += buffer;
    if (!line.endsWith('\n'))
        return;
    line.chop(1);
    auto *log = static_cast<SpeechLog *>(userData);
    if (log && !line.isEmpty()) {
        if (lineIsError)
            log->error(QString::fromUtf8(line));
        else
            log->info(QString::fromUtf8(line));
    }
    line.clear();
}

void discardLibraryLog(void *, err_lvl_t, const char *, ...) {}

// The library's direct writes (its configuration table) go nowhere; its messages go to `log`.
void routeLibraryLog(SpeechLog *log)
{
    err_set_logfp(nullptr);
    err_set_callback(log ? relayLibraryLog : discardLibraryLog, log);
}

QStringList words(const char *text)
{
    if (!text)
        return {};
    return QString::fromUtf8(text).split(u' ', Qt::SkipEmptyParts);
}

} // namespace

PocketSphinxEngine::PocketSphinxEngine(QString modelFolder, std::shared_ptr<SpeechLog> log)
    : m_folder(std::move(modelFolder))
    , m_log(std::move(log))
{}

PocketSphinxEngine::~PocketSphinxEngine()
{
    routeLibraryLog(m_log.get());
    if (m_decoder)
        ps_free(m_decoder);
    if (m_config)
        cmd_ln_free_r(m_config);
    routeLibraryLog(nullptr);
}

bool PocketSphinxEngine::load(QString *error)
{
    if (m_decoder)
        return true;
    QString why;
    const SpeechModelFiles files = SpeechModelFiles::locate(m_folder, &why);
    if (files.acousticModel.isEmpty()) {
        if (error)
            *error = why;
        return false;
    }
    routeLibraryLog(m_log.get());
    const QByteArray hmm = QFile::encodeName(files.acousticModel);
    const QByteArray lm = QFile::encodeName(files.languageModel);
    const QByteArray dict = QFile::encodeName(files.dictionary);
    // The forward search alone: its final words come from the same search as the partial ones
    // it reported, so settled pieces stay true (the second passes rescore and change them).
    m_config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.constData(), "-lm", lm.constData(), "-dict",
                           dict.constData(), "-samprate", "16000", "-fwdflat", "no", "-bestpath", "no", nullptr);
    m_decoder = m_config ? ps_init(m_config) : nullptr;
    if (!m_decoder) {
        if (m_config)
            cmd_ln_free_r(m_config);
        m_config = nullptr;
        if (error)
            *error = QStringLiteral("model folder %1: the recogniser cannot load it").arg(m_folder);
        return false;
    }
    return true;
}

void PocketSphinxEngine::startUtterance()
{
    routeLibraryLog(m_log.get());
    if (m_inUtterance)
        ps_end_utt(m_decoder);
    ps_start_utt(m_decoder);
    m_inUtterance = true;
}

void PocketSphinxEngine::process(const qint16 *samples, qsizetype count)
{
    ps_process_raw(m_decoder, samples, size_t(count), FALSE, FALSE);
}

bool PocketSphinxEngine::inSpeech() const
{
    return ps_get_in_speech(m_decoder) != 0;
}

QStringList PocketSphinxEngine::hypothesis()
{
    int32 score = 0;
    return words(ps_get_hyp(m_decoder, &score));
}

QStringList PocketSphinxEngine::finishUtterance()
{
    if (!m_inUtterance)
        return {};
    ps_end_utt(m_decoder);
    m_inUtterance = false;
    int32 score = 0;
    return words(ps_get_hyp(m_decoder, &score));
}
