#pragma once

#include "SpeechEngine.h"

#include <memory>

struct ps_decoder_s;
struct cmd_ln_s;

// The engine on pocketsphinx. Its library logs into the component's log, never to stderr.
class PocketSphinxEngine : public SpeechEngine
{
public:
    PocketSphinxEngine(QString modelFolder, std::shared_ptr<SpeechLog> log);
    ~PocketSphinxEngine() override;

    bool load(QString *error) override;
    void startUtterance() override;
    void process(const qint16 *samples, qsizetype count) override;
    bool inSpeech() const override;
    QStringList hypothesis() override;
    QStringList finishUtterance() override;

private:
    QString m_folder;
    std::shared_ptr<SpeechLog> m_log;
    cmd_ln_s *m_config = nullptr;
    ps_decoder_s *m_decoder = nullptr;
    QString m_loadError; // a failed load is not tried again
    bool m_inUtterance = false;
};
