/*
 * Routes the shared analytics component through OutsideComponent and implements
 * RecordingAnalytics, the recorder used when no other component is installed. Each recorder call
 * keeps what it was given, and append writes one timestamped JSON object as a line to a file in
 * the caches directory. readEvents parses that file back. Nothing is written until startWithAppkey
 * has run, so earlier calls leave only their in-memory fields.
 */
#include "Analytics.h"

#include "AppPaths.h"
#include "OutsideComponent.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAnalytics, "tolva.platform.analytics")

Analytics &Analytics::shared()
{
    return OutsideComponent<Analytics, RecordingAnalytics>::shared();
}

void Analytics::install(std::unique_ptr<Analytics> analytics)
{
    OutsideComponent<Analytics, RecordingAnalytics>::install(std::move(analytics));
}

QString RecordingAnalytics::eventFilePath()
{
    return AppPaths::cachesFile(QStringLiteral("analytics.jsonl"));
}

QList<QJsonObject> RecordingAnalytics::readEvents()
{
    QList<QJsonObject> events;
    QFile file(eventFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return events;
    // A blank or malformed line gives a document that is not an object, so it is skipped and
    // reading goes on.
    while (!file.atEnd()) {
        const QJsonDocument line = QJsonDocument::fromJson(file.readLine());
        if (line.isObject())
            events.append(line.object());
    }
    return events;
}

void RecordingAnalytics::startWithAppkey(const QString &key, int policy, const QString &channel)
{
    appKey = key;
    reportPolicy = policy;
    channelId = channel;
    started = true;
    // started is set first, or append's guard would drop the start event itself. The key is left
    // out of the event.
    append({{"event", "start"}, {"reportPolicy", policy}, {"channelId", channel}});
}

void RecordingAnalytics::setLogEnabled(bool enabled)
{
    logEnabled = enabled;
}

void RecordingAnalytics::setAppVersion(const QString &version)
{
    appVersion = version;
    append({{"event", "appVersion"}, {"version", version}});
}

void RecordingAnalytics::beginLogPageView(const QString &page)
{
    append({{"event", "pageBegin"}, {"page", page}});
}

void RecordingAnalytics::endLogPageView(const QString &page)
{
    append({{"event", "pageEnd"}, {"page", page}});
}

void RecordingAnalytics::append(QJsonObject event)
{
    if (!started)
        return; // the component counts nothing before it is started
    // Each event is stamped here with the local time in ISO form with milliseconds.
    event.insert(QStringLiteral("time"), QDateTime::currentDateTime().toString(Qt::ISODateWithMs));
    const QByteArray line = QJsonDocument(event).toJson(QJsonDocument::Compact) + '\n';
    if (logEnabled)
        qCInfo(lcAnalytics).noquote() << line.trimmed();
    // One line per event appended: a JSON-lines log, not a store that is rewritten.
    QFile file(eventFilePath());
    // A short write counts as failure too; the event is lost and only a warning remains.
    if (!file.open(QIODevice::Append) || file.write(line) != line.size())
        qCWarning(lcAnalytics) << "event not written:" << file.errorString();
}
