#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>

// One result dictionary of a listening: the recognised texts as keys, in the order they were
// spoken, each with a confidence from 0 to 100. A text may stand twice ("is it is"), so this
// is an ordered list of pairs rather than a map, which would sort and merge the keys.
class SpeechResult
{
public:
    void insert(const QString &key, int confidence) { m_entries.append({key, confidence}); }
    QStringList keys() const;
    int value(const QString &key) const; // the first entry's; -1 when absent
    bool isEmpty() const { return m_entries.isEmpty(); }
    // The keys joined in order: the text this result adds.
    QString text() const { return keys().join(QString()); }

private:
    QList<std::pair<QString, int>> m_entries;
};

struct SpeechError
{
    enum Code {
        NoSpeech = 1,        // the listening ended without a word
        NoAudioInput,        // no microphone (or the audio cannot be read)
        LanguageUnavailable, // no model for the component's language
        ModelUnavailable,    // the model folder lacks files or cannot be loaded
        Cancelled,           // the user cancelled the listening
    };
    Code code = NoSpeech;
    QString description; // the text the component's view shows for it
};

// Receives one listening's events, always on the main thread.
class SpeechListener
{
public:
    virtual ~SpeechListener() = default;
    // New text since the last call; isLast comes exactly once, after every piece.
    virtual void speechResults(const QList<SpeechResult> &results, bool isLast) = 0;
    // Ends the listening instead of a last result.
    virtual void speechError(const SpeechError &error) = 0;
};

// A running listening. Destroying it ends it: nothing reaches the listener afterwards.
class SpeechListening
{
public:
    virtual ~SpeechListening() = default;
    // No more audio: what was heard so far is recognised and delivered.
    virtual void stop() = 0;
    // Nothing more is delivered.
    virtual void cancel() = 0;
};

// The speech-recognition component. The app sets it up once at start: how much it logs,
// whether the log is echoed to the console, the folder of its log file, then the utility
// with a parameter text ("appid=...,timeout=..."). Recogniser views then listen through it.
class SpeechRecognizer
{
public:
    enum class LogLevel { None, Errors, All };
    // The level as the component's log and its recorders write it: "none", "errors", "all".
    static QString logLevelName(LogLevel level);

    virtual ~SpeechRecognizer() = default;

    virtual void setLogLevel(LogLevel level) = 0;
    virtual void showLogcat(bool echoToConsole) = 0;
    virtual void setLogFilePath(const QString &directory) = 0;
    virtual void createUtility(const QString &parameters) = 0;

    // Starts listening with a recogniser view's parameters (main thread). The listener hears
    // of it until the listening ends or the returned object is gone; an error that is known at
    // once (no model for the language, no microphone) also arrives later, never inside this call.
    virtual std::unique_ptr<SpeechListening> startListening(const QMap<QString, QString> &parameters,
                                                            SpeechListener *listener) = 0;

    // The installed component (a LocalSpeechRecognizer until another is installed).
    static SpeechRecognizer &shared();
    static void install(std::unique_ptr<SpeechRecognizer> recognizer);
};
