#pragma once

#include "SpeechAudioSource.h"
#include "SpeechRecognizer.h"

#include <QList>
#include <QMutex>
#include <QStringList>
#include <QWaitCondition>

#include <functional>
#include <optional>

class SpeechEngine;
class SpeechLog;

// The audio of one listening, from its source (main thread) to the decoder (decoding thread).
class SpeechAudioQueue : public SpeechAudioSink
{
public:
    void write(const qint16 *samples, qsizetype count) override;
    void end() override;
    // Drops what is queued; the decoder stops without a result.
    void cancel();

    enum class Take { Audio, Ended, Cancelled };
    // Waits for audio and takes at most `most` samples of it.
    Take take(QList<qint16> *samples, qsizetype most);

private:
    QMutex m_mutex;
    QWaitCondition m_ready;
    QList<qint16> m_samples;
    bool m_ended = false;
    bool m_cancelled = false;
};

// Which leading words of a revisable hypothesis are settled: those that have stayed the same
// for a window of audio, never the last word (it may still grow into another).
class SettledWords
{
public:
    explicit SettledWords(qint64 windowSamples)
        : m_window(windowSamples)
    {}
    // The hypothesis after `position` samples of audio; answers how many words are settled.
    qsizetype update(const QStringList &words, qint64 position);

private:
    qint64 m_window;
    QStringList m_words;
    QList<qint64> m_since; // for each word, the position from which it and those before it held
};

// What the decoder reports, in order, to the main thread.
struct SpeechDecoderEvent
{
    QList<SpeechResult> results;
    bool isLast = false;
    std::optional<SpeechError::Code> error;
    QString finalHypothesis; // the engine's own final words, with the last result
};

// Runs one listening on the decoding thread: feeds the engine in blocks until the audio ends,
// the engine hears speech followed by silence, or the time-out's worth of audio has passed;
// reports each settled piece once and then either the rest with isLast or an error.
struct SpeechDecoder
{
    static constexpr qsizetype kBlock = SpeechAudioSource::kSampleRate / 10;         // 0.1 s
    static constexpr qint64 kSettleWindow = SpeechAudioSource::kSampleRate * 8 / 10; // 0.8 s

    qint64 maxSamples = 0;   // the time-out as audio
    bool spacedWords = true; // English words are joined with blanks; Chinese ones are not
    std::function<void(SpeechDecoderEvent)> post;

    void run(SpeechEngine &engine, SpeechAudioQueue &audio, SpeechLog &log) const;

    // The words from `first` on as result keys: each but the listening's first word starts
    // with a blank when words are spaced.
    SpeechResult piece(const QStringList &words, qsizetype first, qsizetype end) const;
};
