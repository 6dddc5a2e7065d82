/*
 * Records the default input device as 16-bit mono samples at kSampleRate and passes them to a
 * SpeechAudioSink. start() opens a QAudioSource, whose QIODevice signals readyRead;
 * readAvailable() then hands whole samples to the sink and keeps an odd trailing byte for the next
 * read. stop() runs before each start and in the destructor, so only one source and one sink are
 * live at a time.
 */
#include "MicrophoneAudioSource.h"

#include <QAudioFormat>
#include <QAudioSource>
#include <QLoggingCategory>
#include <QMediaDevices>

Q_DECLARE_LOGGING_CATEGORY(lcSpeech)

// Microphone --------------------------------------------------------------------------------

MicrophoneAudioSource::MicrophoneAudioSource() = default;

MicrophoneAudioSource::~MicrophoneAudioSource()
{
    stop();
}

bool MicrophoneAudioSource::start(SpeechAudioSink *sink)
{
    // Stopping first lets start() be called again: the earlier source, its sink and any pending
    // byte are dropped.
    stop();
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull()) {
        qCInfo(lcSpeech) << "no audio input device";
        return false;
    }
    QAudioFormat format;
    format.setSampleRate(kSampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) {
        qCInfo(lcSpeech) << "the input device" << device.description() << "cannot record 16 kHz mono";
        return false;
    }
    m_input = std::make_unique<QAudioSource>(device, format);
    m_sink = sink;
    m_device = m_input->start();
    if (!m_device || m_input->error() != QAudio::NoError) {
        qCInfo(lcSpeech) << "the input device" << device.description() << "does not start";
        m_input.reset();
        m_sink = nullptr;
        return false;
    }
    connect(m_device, &QIODevice::readyRead, this, &MicrophoneAudioSource::readAvailable);
    // A device that goes away mid-listening ends the audio rather than leaving it open.
    connect(m_input.get(), &QAudioSource::stateChanged, this, [this](QAudio::State state) {
        // Only a stop caused by an error, with a sink still set, ends the sink, and clearing
        // m_sink makes that happen once; stop() disconnects first, so a requested stop never calls
        // end().
        if (state == QAudio::StoppedState && m_input && m_input->error() != QAudio::NoError && m_sink) {
            m_sink->end();
            m_sink = nullptr;
        }
    });
    return true;
}

void MicrophoneAudioSource::stop()
{
    m_sink = nullptr;
    if (m_input) {
        // Disconnecting before m_input->stop() keeps that stop from reaching the stateChanged
        // handler.
        m_input->disconnect(this);
        if (m_device)
            m_device->disconnect(this);
        m_input->stop();
        m_input.reset();
    }
    m_pending.clear();
}

void MicrophoneAudioSource::readAvailable()
{
    if (!m_device || !m_sink)
        return;
    m_pending += m_device->readAll();
    // Five buffered bytes give two samples: four bytes are written and one stays in m_pending.
    const qsizetype whole = m_pending.size() / 2;
    if (whole == 0)
        return;
    m_sink->write(reinterpret_cast<const qint16 *>(m_pending.constData()), whole);
    m_pending.remove(0, whole * 2);
}
