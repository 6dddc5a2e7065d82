#include "SpeechRecognizer.h"

#include "OutsideComponent.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSpeech, "tolva.platform.speech")

namespace {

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
    return QStringLiteral("none");
}

} // namespace

SpeechRecognizer &SpeechRecognizer::shared()
{
    return OutsideComponent<SpeechRecognizer, RecordingSpeechRecognizer>::shared();
}

void SpeechRecognizer::install(std::unique_ptr<SpeechRecognizer> recognizer)
{
    OutsideComponent<SpeechRecognizer, RecordingSpeechRecognizer>::install(std::move(recognizer));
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
    calls.append(line);
    if (logLevel == LogLevel::None)
        return;
    if (echoToConsole)
        qCInfo(lcSpeech).noquote() << line;
    if (logDirectory.isEmpty())
        return;
    // The component's own log, appended like a real one; it is not one of the app's stores.
    QDir().mkpath(logDirectory);
    QFile file(QDir(logDirectory).filePath(QString::fromLatin1(kLogFileName)));
    if (file.open(QIODevice::Append | QIODevice::Text))
        file.write((QDateTime::currentDateTime().toString(Qt::ISODateWithMs) + u' ' + line + u'\n').toUtf8());
}
