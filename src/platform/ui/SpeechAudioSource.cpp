/*
 * Feeds speech audio to a sink from memory or from a WAV file. The buffer source writes what it
 * holds at start, passes later appends straight to the sink while one is set, and ends the sink
 * either at start or at end(). The file source reads the whole file with the buffer's WAV reader,
 * writes every sample at once and ends the sink.
 */
#include "SpeechAudioSource.h"

#include <QFile>
#include <QLoggingCategory>
#include <QtEndian>

Q_DECLARE_LOGGING_CATEGORY(lcSpeech)

// Buffer --------------------------------------------------------------------------------------

BufferAudioSource::BufferAudioSource(QList<qint16> samples, bool ends)
    : m_samples(std::move(samples))
    , m_ends(ends)
{}

bool BufferAudioSource::start(SpeechAudioSink *sink)
{
    m_sink = sink;
    if (!m_samples.isEmpty())
        m_sink->write(m_samples.constData(), m_samples.size());
    // m_ended covers an end() called before start, so the sink still learns that the audio is
    // over.
    if (m_ends || m_ended)
        m_sink->end();
    return true;
}

void BufferAudioSource::append(const QList<qint16> &samples)
{
    // Samples are kept even while no sink is set (before start or after stop), so a later start
    // sends them too.
    m_samples += samples;
    if (m_sink && !samples.isEmpty())
        m_sink->write(samples.constData(), samples.size());
}

void BufferAudioSource::end()
{
    m_ended = true;
    if (m_sink)
        m_sink->end();
}

QList<qint16> BufferAudioSource::readWav(const QString &path, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return QList<qint16>();
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot open %1").arg(path));
    const QByteArray bytes = file.readAll();
    // Twelve bytes hold the RIFF header: the tag, the total size and the WAVE tag.
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return fail(QStringLiteral("%1 is not a WAV file").arg(path));
    const auto u16 = [&bytes](qsizetype at) { return qFromLittleEndian<quint16>(bytes.constData() + at); };
    const auto u32 = [&bytes](qsizetype at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
    bool formatOk = false;
    qsizetype at = 12;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const qsizetype size = u32(at + 4);
        const qsizetype body = at + 8;
        // A chunk running past the end of the file stops the scan, except the data chunk, whose
        // size is clipped below.
        if (size > bytes.size() - body && id != "data")
            break;
        if (id == "fmt " && size >= 16) {
            // The fmt chunk must give PCM (1), one channel, kSampleRate and 16 bits per sample; a
            // later fmt chunk replaces an earlier verdict.
            formatOk = u16(body) == 1 && u16(body + 2) == 1 &&
                       u32(body + 4) == quint32(SpeechAudioSource::kSampleRate) && u16(body + 14) == 16;
        } else if (id == "data") {
            if (!formatOk)
                break;
            // A writer that could not seek back leaves the size open: take what is there.
            const qsizetype available = std::min<qsizetype>(size, bytes.size() - body) / 2;
            QList<qint16> samples(available);
            for (qsizetype i = 0; i < available; ++i)
                samples[i] = qFromLittleEndian<qint16>(bytes.constData() + body + 2 * i);
            return samples;
        }
        // Chunks are padded to an even length: a 9-byte chunk at 12 puts the next one at 12 + 8 +
        // 9 + 1 = 30.
        at = body + size + (size & 1);
    }
    return fail(QStringLiteral("%1 is not 16 kHz mono 16-bit PCM").arg(path));
}

// WAV file -----------------------------------------------------------------------------------

WavFileAudioSource::WavFileAudioSource(QString path)
    : m_path(std::move(path))
{}

bool WavFileAudioSource::start(SpeechAudioSink *sink)
{
    QString error;
    const QList<qint16> samples = BufferAudioSource::readWav(m_path, &error);
    if (!error.isEmpty()) {
        qCInfo(lcSpeech).noquote() << error;
        return false;
    }
    if (!samples.isEmpty())
        sink->write(samples.constData(), samples.size());
    sink->end();
    return true;
}
