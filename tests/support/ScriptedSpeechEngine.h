#pragma once

#include "SpeechEngine.h"

#include <QList>
#include <QThread>

#include <atomic>
#include <memory>
#include <vector>

// A recogniser that follows a script instead of listening. The script is a list of steps
// "SECONDS WORDS" separated by ";": once that much audio has been processed the hypothesis is
// those words (speech starts with the first step); "SECONDS ~" is the end of speech. "!" alone
// is a model that does not load. The final words are the hypothesis at the end.
class ScriptedSpeechEngine : public SpeechEngine
{
public:
    // What the test sees of the engines a component made (shared, read after the fact).
    struct Record
    {
        std::atomic<int> made{0};
        std::atomic<int> loads{0};      // loads that did the work
        std::atomic<qint64> samples{0}; // processed in the last listening
        std::atomic<bool> finished{false};
        std::atomic<QThread *> thread{nullptr}; // where the audio was processed
    };

    ScriptedSpeechEngine(const QString &script, std::shared_ptr<Record> record);

    bool load(QString *error) override;
    void startUtterance() override;
    void process(const qint16 *samples, qsizetype count) override;
    bool inSpeech() const override;
    QStringList hypothesis() override;
    QStringList finishUtterance() override;

private:
    struct Step
    {
        qint64 at; // in samples
        QStringList words;
        bool speechEnds;
    };
    std::vector<Step> m_steps;
    bool m_loadFails = false;
    bool m_loaded = false;
    std::shared_ptr<Record> m_record;
    qint64 m_position = 0;
};
