/*
 * Each setter stores its value in a public field and passes a "name value" line to record(), which
 * always appends it to calls and also appends it, timestamped, to speech.log in the log directory
 * once a level other than None and a directory are set. startListening records its parameters and
 * hands back a listening whose stop and cancel do nothing.
 */
#include "RecordingSpeechRecognizer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace {

// Lets startListening hand back a listening the caller can stop or cancel; it never reports
// anything, since the listener passed in is not used.
class SilentListening : public SpeechListening
{
public:
    void stop() override {}
    void cancel() override {}
};

} // namespace

void RecordingSpeechRecognizer::setLogLevel(LogLevel level)
{
    logLevel = level;
    record(QStringLiteral("setLogLevel ") + SpeechRecognizer::logLevelName(level));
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

std::unique_ptr<SpeechListening> RecordingSpeechRecognizer::startListening(const QMap<QString, QString> &parameters,
                                                                           SpeechListener *)
{
    QStringList given;
    // QMap iterates in key order, so the pairs are sorted by key: {b: 2, a: 1} is recorded as
    // "startListening a=1 b=2".
    for (auto it = parameters.begin(); it != parameters.end(); ++it)
        given.append(it.key() + u'=' + it.value());
    record(QStringLiteral("startListening ") + given.join(u' '));
    return std::make_unique<SilentListening>();
}

void RecordingSpeechRecognizer::record(const QString &line)
{
    calls.append(line);
    // setLogLevel stores the level before recording, so its own line reaches the file only when a
    // directory is already set and the new level is not None.
    if (logLevel == LogLevel::None || logDirectory.isEmpty())
        return;
    // mkpath creates any missing parents; if the file cannot be opened the write is skipped and
    // the line stays only in calls.
    QDir().mkpath(logDirectory);
    QFile file(QDir(logDirectory).filePath(QString::fromLatin1(kLogFileName)));
    if (file.open(QIODevice::Append | QIODevice::Text))
        file.write((QDateTime::currentDateTime().toString(Qt::ISODateWithMs) + u' ' + line + u'\n').toUtf8());
}
