/*
 * Keeps one process-wide speech recognizer; shared() installs a RecordingSpeechRecognizer on first
 * use, and install() replaces whatever is there. The recording type stores each configuration call
 * as a text line. Depending on its settings it also echoes that line to the log category and
 * appends it, timestamped, to a file in the log directory.
 */
#include "SpeechRecognizer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSpeech, "tolva.platform.speech")

namespace {

std::unique_ptr<SpeechRecognizer> &installed()
{
    static std::unique_ptr<SpeechRecognizer> recognizer;
    return recognizer;
}

QString levelName(SpeechRecognizer::LogLevel level)
{
    switch (level) {
    case SpeechRecognizer::LogLevel::None:
        return QStringLiteral("none");
    case SpeechRecognizer::LogLevel::Errors:
        return QStringLiteral("errors");
    case SpeechRecognizer::LogLevel::All:
        return QStringLiteral("all");
    }
    // Reached only for a value outside the enumerators, which is reported as "none".
    return QStringLiteral("none");
}

} // namespace

SpeechRecognizer &SpeechRecognizer::shared()
{
    if (!installed())
        installed() = std::make_unique<RecordingSpeechRecognizer>();
    return *installed();
}

void SpeechRecognizer::install(std::unique_ptr<SpeechRecognizer> recognizer)
{
    // The recognizer installed before is destroyed here; passing null makes the next shared()
    // create a recording one again.
    installed() = std::move(recognizer);
}

void RecordingSpeechRecognizer::setLogLevel(LogLevel level)
{
    logLevel = level;
    record(QStringLiteral("setLogLevel ") + levelName(level));
}

void RecordingSpeechRecognizer::showLogcat(bool echo)
{
    echoToConsole = echo;
    record(QStringLiteral("showLogcat ") + (echo ? QStringLiteral("yes") : QStringLiteral("no")));
}

void RecordingSpeechRecognizer::setLogFilePath(const QString &directory)
{
    logDirectory = directory;
    record(QStringLiteral("setLogFilePath ") + directory);
}

void RecordingSpeechRecognizer::createUtility(const QString &parameters)
{
    utilityParameters = parameters;
    record(QStringLiteral("createUtility ") + parameters);
}

void RecordingSpeechRecognizer::record(const QString &line)
{
    // Each call is kept in calls whatever the level; the level only decides whether it is also
    // echoed or written to the file.
    calls.append(line);
    // Any level other than None, Errors or All, logs every line in the same way.
    if (logLevel == LogLevel::None)
        return;
    if (echoToConsole)
        qCInfo(lcSpeech).noquote() << line;
    if (logDirectory.isEmpty())
        return;
    // The component's own log, appended like a real one; it is not one of the app's stores.
    QDir().mkpath(logDirectory);
    QFile file(QDir(logDirectory).filePath(QString::fromLatin1(kLogFileName)));
    // When the file cannot be opened, the line is dropped from the file without an error; it stays
    // in calls.
    if (file.open(QIODevice::Append | QIODevice::Text))
        file.write((QDateTime::currentDateTime().toString(Qt::ISODateWithMs) + u' ' + line + u'\n').toUtf8());
}
