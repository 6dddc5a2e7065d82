/*
 * Turns the server's timestamp text into a date, and a date into a coarse "how long ago" label by
 * whole-unit thresholds counted in minutes.
 */
#include "DateHD.h"

QDateTime DateHD::StringToDate(const QString &text)
{
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString DateHD::compareCurrentTime(const QDateTime &date, const QDateTime &now)
{
    // A date before now gives a negative span. For example, 90 minutes ago gives -5,400,000 ms, so
    // minutes is 90 and the label is "1小时前".
    const qint64 ms = date.isValid() && now.isValid() ? now.msecsTo(date) : 0;
    if (ms > -60 * 1000)
        return QStringLiteral("刚刚");
    const qint64 minutes = -ms / 60000;
    if (minutes < 60)
        return QStringLiteral("%1分前").arg(minutes);
    if (minutes < 1440)
        return QStringLiteral("%1小时前").arg(minutes / 60);
    if (minutes < 43200)
        return QStringLiteral("%1天前").arg(minutes / 1440);
    if (minutes < 518400)
        return QStringLiteral("%1月前").arg(minutes / 43200);
    return QStringLiteral("%1年前").arg(minutes / 518400);
}
