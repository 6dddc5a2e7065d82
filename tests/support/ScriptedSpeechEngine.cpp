/*
 * Parses the script once at construction into steps at sample offsets, then answers from the audio
 * position alone: process only advances it, and inSpeech, hypothesis and finishUtterance scan the
 * steps reached. The shared Record counts engines made and loads, and mirrors the sample count,
 * finish flag and processing thread for the test.
 */
#include "ScriptedSpeechEngine.h"

#include "SpeechAudioSource.h"

ScriptedSpeechEngine::ScriptedSpeechEngine(const QString &script, std::shared_ptr<Record> record)
    : m_record(std::move(record))
{
    ++m_record->made;
    for (const QString &step : script.split(u';', Qt::SkipEmptyParts)) {
        const QString text = step.trimmed();
        if (text == QLatin1String("!")) {
            m_loadFails = true;
            continue;
        }
        // Seconds become samples at the source rate: with a rate of 16000, "1.5 hello" is at
        // sample 24000.
        const qint64 at = qRound64(text.section(u' ', 0, 0).toDouble() * SpeechAudioSource::kSampleRate);
        const QString words = text.section(u' ', 1).trimmed();
        // Steps stay in script order, and the scans let the last step reached in that order win.
        m_steps.push_back({at, words.split(u' ', Qt::SkipEmptyParts), words == QLatin1String("~")});
    }
}

bool ScriptedSpeechEngine::load(QString *error)
{
    if (m_loadFails) {
        *error = QStringLiteral("scripted: no model");
        return false;
    }
    // Repeated loads on one engine succeed but only the first one counts in the record.
    if (!m_loaded)
        ++m_record->loads;
    m_loaded = true;
    return true;
}

void ScriptedSpeechEngine::startUtterance()
{
    m_position = 0;
    m_record->samples = 0;
    m_record->finished = false;
}

void ScriptedSpeechEngine::process(const qint16 *, qsizetype count)
{
    m_position += count;
    m_record->samples = m_position;
    m_record->thread = QThread::currentThread();
}

bool ScriptedSpeechEngine::inSpeech() const
{
    bool speaking = false;
    for (const Step &step : m_steps) {
        if (step.at <= m_position)
            speaking = !step.speechEnds;
    }
    return speaking;
}

QStringList ScriptedSpeechEngine::hypothesis()
{
    QStringList words;
    for (const Step &step : m_steps) {
        if (step.at <= m_position && !step.speechEnds)
            words = step.words;
    }
    return words;
}

QStringList ScriptedSpeechEngine::finishUtterance()
{
    const QStringList words = hypothesis();
    m_record->finished = true;
    return words;
}
