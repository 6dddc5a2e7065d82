#pragma once

#include "SpeechAudioSource.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>

#include <memory>

class QAudioSource;
class QIODevice;

// The default input device through Qt Multimedia. Without one (a headless machine) start()
// answers false.
class MicrophoneAudioSource : public QObject, public SpeechAudioSource
{
    Q_OBJECT
public:
    MicrophoneAudioSource();
    ~MicrophoneAudioSource() override;
    bool start(SpeechAudioSink *sink) override;
    void stop() override;

private:
    void readAvailable();

    std::unique_ptr<QAudioSource> m_input;
    QPointer<QIODevice> m_device;
    SpeechAudioSink *m_sink = nullptr;
    QByteArray m_pending; // an odd byte left between two reads
};
