#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

// Where a listening's audio goes: 16 kHz, mono, signed 16-bit samples. Safe from any thread.
class SpeechAudioSink
{
public:
    virtual ~SpeechAudioSink() = default;
    virtual void write(const qint16 *samples, qsizetype count) = 0;
    // No more audio will come.
    virtual void end() = 0;
};

// Where a listening's audio comes from. Started and stopped on the main thread.
class SpeechAudioSource
{
public:
    static constexpr int kSampleRate = 16000;

    virtual ~SpeechAudioSource() = default;
    // Begins sending audio to the sink; false when there is nothing to listen to. The sink is
    // used until stop() returns or the source ends it.
    virtual bool start(SpeechAudioSink *sink) = 0;
    virtual void stop() = 0;
};

// Samples held in memory: what it holds goes out at start; more may be appended while it
// runs. It ends the audio at start when made ending, else at end().
class BufferAudioSource : public SpeechAudioSource
{
public:
    explicit BufferAudioSource(QList<qint16> samples = {}, bool ends = true);
    bool start(SpeechAudioSink *sink) override;
    void stop() override { m_sink = nullptr; }

    void append(const QList<qint16> &samples);
    void end();

    // The samples of a 16 kHz mono 16-bit PCM WAV file; empty with a reason when it is not one.
    static QList<qint16> readWav(const QString &path, QString *error = nullptr);

private:
    QList<qint16> m_samples;
    bool m_ends;
    bool m_ended = false;
    SpeechAudioSink *m_sink = nullptr;
};

// A 16 kHz mono 16-bit PCM WAV file, sent whole at start. Another file or format gives nothing
// to listen to.
class WavFileAudioSource : public SpeechAudioSource
{
public:
    explicit WavFileAudioSource(QString path);
    bool start(SpeechAudioSink *sink) override;
    void stop() override {}

private:
    QString m_path;
};
