#pragma once

#include "SpeechRecognizer.h"

#include <QMutex>
#include <QString>
#include <QStringList>

#include <memory>

// The speech component's log: the set-up calls, each listening and the recogniser library's
// own lines, written to "speech.log" in the log folder and echoed to the console when asked.
// Written from the main thread and the decoding thread alike.
class SpeechLog
{
public:
    static constexpr const char *kFileName = "speech.log";

    void setLevel(SpeechRecognizer::LogLevel level);
    void setEcho(bool echo);
    void setDirectory(const QString &directory);

    void info(const QString &line) { write(false, line); }
    void error(const QString &line) { write(true, line); }

private:
    void write(bool isError, const QString &line);

    QMutex m_mutex;
    SpeechRecognizer::LogLevel m_level = SpeechRecognizer::LogLevel::None;
    bool m_echo = false;
    QString m_directory;
};

// The recogniser that a listening drives. One listening at a time uses it, on the component's
// decoding thread; the model is loaded by the first listening and kept.
class SpeechEngine
{
public:
    virtual ~SpeechEngine() = default;

    // Called before every listening; only the first call does the work. False with a reason
    // when the model cannot be used.
    virtual bool load(QString *error) = 0;
    virtual void startUtterance() = 0;
    virtual void process(const qint16 *samples, qsizetype count) = 0;
    // The engine's own speech/silence detection on the audio so far.
    virtual bool inSpeech() const = 0;
    // The best words so far; later audio may revise them.
    virtual QStringList hypothesis() = 0;
    virtual QStringList finishUtterance() = 0;
};

// The files of a model folder: one acoustic model (a sub-folder with "mdef"), one dictionary
// ("*.dict" or "*.dic") and one word language model ("*.lm.bin", "*.lm" or "*.lm.DMP"; a phone
// model "*-phone.*" is not one). Debian's US English folder is laid out this way.
struct SpeechModelFiles
{
    QString acousticModel, dictionary, languageModel;

    // The files of the folder, or empty with a reason when one is missing or damaged. The
    // library ends the process on some damaged files instead of failing, so nothing is loaded
    // that this check has not passed.
    static SpeechModelFiles locate(const QString &folder, QString *error);
};
