#pragma once

#include <QString>
#include <QStringList>

#include <memory>

// The speech-recognition component. The app sets it up once at start: how much it logs,
// whether the log is echoed to the console, the folder of its log file, then the utility
// with a parameter text ("appid=...,timeout=..."). Spoken search builds on it later.
class SpeechRecognizer
{
public:
    enum class LogLevel { None, Errors, All };

    virtual ~SpeechRecognizer() = default;

    virtual void setLogLevel(LogLevel level) = 0;
    virtual void showLogcat(bool echoToConsole) = 0;
    virtual void setLogFilePath(const QString &directory) = 0;
    virtual void createUtility(const QString &parameters) = 0;

    // The installed component (a RecordingSpeechRecognizer until another is installed).
    static SpeechRecognizer &shared();
    static void install(std::unique_ptr<SpeechRecognizer> recognizer);
};

// Keeps what the app passed, in order, and writes it to "speech.log" in the log folder.
class RecordingSpeechRecognizer : public SpeechRecognizer
{
public:
    void setLogLevel(LogLevel level) override;
    void showLogcat(bool echoToConsole) override;
    void setLogFilePath(const QString &directory) override;
    void createUtility(const QString &parameters) override;

    static constexpr const char *kLogFileName = "speech.log";

    LogLevel logLevel = LogLevel::None;
    bool echoToConsole = false;
    QString logDirectory;
    QString utilityParameters; // empty until createUtility
    QStringList calls;         // every call, in order, as "name value"

private:
    void record(const QString &line);
};
