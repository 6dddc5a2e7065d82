/*
 * Carries one listening's audio to the decoding thread and turns the engine's revisable hypotheses
 * into results. The queue is a mutex-guarded sample buffer whose take blocks until audio, end or
 * cancel arrives. The run loop feeds the engine block by block, asks SettledWords which leading
 * words have held long enough, posts each newly settled piece, and finally posts the rest with
 * isLast, or an error.
 */
#include "SpeechDecoder.h"

#include "SpeechEngine.h"

#include <QMutexLocker>

// Audio queue ----------------------------------------------------------------------------------

void SpeechAudioQueue::write(const qint16 *samples, qsizetype count)
{
    QMutexLocker lock(&m_mutex);
    // Audio written after end or cancel is dropped, so nothing is added to a finished listening.
    if (m_ended || m_cancelled)
        return;
    const qsizetype at = m_samples.size();
    m_samples.resize(at + count);
    std::copy(samples, samples + count, m_samples.begin() + at);
    m_ready.wakeAll();
}

void SpeechAudioQueue::end()
{
    QMutexLocker lock(&m_mutex);
    m_ended = true;
    m_ready.wakeAll();
}

void SpeechAudioQueue::cancel()
{
    QMutexLocker lock(&m_mutex);
    m_cancelled = true;
    m_samples.clear();
    m_ready.wakeAll();
}

SpeechAudioQueue::Take SpeechAudioQueue::take(QList<qint16> *samples, qsizetype most)
{
    QMutexLocker lock(&m_mutex);
    while (!m_cancelled && !m_ended && m_samples.isEmpty())
        m_ready.wait(&m_mutex);
    if (m_cancelled)
        return Take::Cancelled;
    // Ended is reported only once the queue is empty, so samples written before end() are still
    // decoded.
    if (m_samples.isEmpty())
        return Take::Ended;
    const qsizetype n = std::min(most, m_samples.size());
    *samples = m_samples.first(n);
    m_samples.remove(0, n);
    return Take::Audio;
}

// Settled words --------------------------------------------------------------------------------

qsizetype SettledWords::update(const QStringList &words, qint64 position)
{
    qsizetype same = 0;
    // Words matching the previous hypothesis keep their since-position; from the first difference
    // on, every word restarts at the current position.
    while (same < words.size() && same < m_words.size() && words[same] == m_words[same])
        ++same;
    m_since.resize(same);
    while (m_since.size() < words.size())
        m_since.append(position);
    m_words = words;
    qsizetype settled = 0;
    // The last word never counts. With the 12800-sample window and three words held since 0, 3200
    // and 3200, position 12800 settles one and position 16000 settles two, the most that three
    // words allow.
    while (settled + 1 < words.size() && position - m_since[settled] >= m_window)
        ++settled;
    return settled;
}

// Decoder ---------------------------------------------------------------------------------------

SpeechResult SpeechDecoder::piece(const QStringList &words, qsizetype first, qsizetype end) const
{
    SpeechResult result;
    for (qsizetype i = first; i < end; ++i)
        result.insert(spacedWords && i > 0 ? u' ' + words[i] : words[i], 0);
    return result;
}

void SpeechDecoder::run(SpeechEngine &engine, SpeechAudioQueue &audio, SpeechLog &log) const
{
    QString loadError;
    if (!engine.load(&loadError)) {
        log.error(loadError);
        post({{}, false, SpeechError::ModelUnavailable, {}});
        return;
    }
    engine.startUtterance();
    SettledWords settled(kSettleWindow);
    QStringList delivered;
    qint64 position = 0;
    bool heardSpeech = false;
    QString ending = QStringLiteral("the audio ended");
    QList<qint16> block;
    for (;;) {
        const auto taken = audio.take(&block, kBlock);
        if (taken == SpeechAudioQueue::Take::Cancelled) {
            // The utterance is finished but nothing is posted: a cancelled listening has no
            // result.
            engine.finishUtterance();
            log.info(QStringLiteral("listening cancelled"));
            return;
        }
        if (taken == SpeechAudioQueue::Take::Ended)
            break;
        engine.process(block.constData(), block.size());
        position += block.size();
        if (engine.inSpeech()) {
            heardSpeech = true;
        } else if (heardSpeech) {
            ending = QStringLiteral("silence after speech");
            break;
        }
        const QStringList words = engine.hypothesis();
        const qsizetype ready = settled.update(words, position);
        // A settled piece goes out only on top of what went out before, never in its place.
        if (ready > delivered.size() && words.first(delivered.size()) == delivered) {
            post({{piece(words, delivered.size(), ready)}, false, std::nullopt, {}});
            delivered = words.first(ready);
        }
        if (maxSamples > 0 && position >= maxSamples) {
            ending = QStringLiteral("the time-out");
            break;
        }
    }
    const QStringList final = engine.finishUtterance();
    log.info(
        QStringLiteral("listening ended by %1 after %2 s: \"%3\"")
            .arg(ending, QString::number(double(position) / SpeechAudioSource::kSampleRate, 'f', 2), final.join(u' ')));
    if (final.isEmpty()) {
        post({{}, false, SpeechError::NoSpeech, {}});
        return;
    }
    // A final that revises delivered words is only logged; the last result still adds only the
    // words past the delivered count.
    if (final.first(std::min(delivered.size(), final.size())) != delivered)
        log.error(QStringLiteral("the final words revise delivered ones: \"%1\"").arg(delivered.join(u' ')));
    SpeechDecoderEvent last{{}, true, std::nullopt, piece(final, 0, final.size()).text()};
    if (final.size() > delivered.size())
        last.results.append(piece(final, delivered.size(), final.size()));
    post(last);
}
