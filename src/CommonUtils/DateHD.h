#pragma once

#include "WallClock.h"

#include <QDateTime>
#include <QString>

// How long ago something was written, for the comment cells.
class DateHD
{
public:
    // "yyyy-MM-dd HH:mm:ss" in the local time zone; an invalid date when the text does not match.
    static QDateTime StringToDate(const QString &text);
    // "刚刚", "%ld分前", "%ld小时前", "%ld天前", "%ld月前" or "%ld年前" (a month is 30 days, a year 360)
    // for the time from `date` to `now`; a future or invalid date gives "刚刚".
    static QString compareCurrentTime(const QDateTime &date, const QDateTime &now = WallClock::now());
};
