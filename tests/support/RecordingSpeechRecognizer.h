#pragma once

#include "SpeechRecognizer.h"

#include <QStringList>

// Keeps what the app passed, in order, and writes it to "speech.log" in the log folder like the
// real component. A listening is recorded and hears nothing.
class RecordingSpeechRecognizer : public SpeechRecognizer
{
public:
    void setLogLevel(LogLevel level) override;
    void showLogcat(bool echoToConsole) override;
    void setLogFilePath(const QString &directory) override;
    void createUtility(const QString &parameters) override;
    std::unique_ptr<SpeechListening> startListening(const QMap<QString, QString> &parameters,
                                                    SpeechListener *listener) override;

    static constexpr const char *kLogFileName = "speech.log";

    LogLevel logLevel = LogLevel::None;
    bool echoToConsole = false;
    QString logDirectory;
    QString utilityParameters; // empty until createUtility
    QStringList calls;         // every call, in order, as "name value"

private:
    void record(const QString &line);
};
