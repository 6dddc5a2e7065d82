#pragma once

#include "RecognizerView.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>

// What a screen would hear from a recogniser view: each callback as the text it adds
// ("|last" marks is-last) or as "error:<code>", and whether any came off the main thread.
class HeardSpeech : public QObject, public RecognizerViewDelegate
{
public:
    QStringList events;
    QList<QStringList> keys;
    SpeechError lastError;
    bool offMainThread = false;

    void onResults(const QList<SpeechResult> &results, bool isLast) override
    {
        offMainThread |= QThread::currentThread() != qApp->thread();
        const SpeechResult first = results.value(0);
        keys.append(first.keys());
        events.append(first.text() + (isLast ? QStringLiteral("|last") : QString()));
    }
    void onError(const SpeechError &error) override
    {
        offMainThread |= QThread::currentThread() != qApp->thread();
        lastError = error;
        events.append(QStringLiteral("error:") + codeName(error.code));
    }
    bool ended() const
    {
        return !events.isEmpty() &&
               (events.last().endsWith(QStringLiteral("|last")) || events.last().startsWith(QStringLiteral("error:")));
    }
    // Every piece's text joined, as a screen's bar would hold it.
    QString text() const
    {
        QString joined;
        for (const QString &event : events) {
            if (!event.startsWith(QStringLiteral("error:")))
                joined += QString(event).remove(QStringLiteral("|last"));
        }
        return joined;
    }

    static QString codeName(SpeechError::Code code)
    {
        switch (code) {
        case SpeechError::NoSpeech:
            return QStringLiteral("no speech");
        case SpeechError::NoAudioInput:
            return QStringLiteral("no audio input");
        case SpeechError::LanguageUnavailable:
            return QStringLiteral("language unavailable");
        case SpeechError::ModelUnavailable:
            return QStringLiteral("model unavailable");
        case SpeechError::Cancelled:
            return QStringLiteral("cancelled");
        }
        return QStringLiteral("?");
    }
};
