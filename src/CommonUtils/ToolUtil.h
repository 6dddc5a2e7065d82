#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariant>

// The small local stores: a plain user-default setter, the two comma-joined histories
// (searched words, watched channels) and the play-position store (address -> whole seconds)
// kept in two JSON files of the Documents folder that take turns, 200 entries each.
class ToolUtil
{
public:
    static void writePlist(const QString &key, const QVariant &value);

    static void writeSearchHistoryPlist(const QString &word); // at most 20, under "SearchHistory"
    static QStringList readSearchHistoryPlist();
    static void removeSearchHistoryPlist();               // the whole entry, at once
    static void writeTVHistoryPlist(const QString &name); // at most 40, under "TVHistory"
    static QStringList readTVHistoryPlist();

    static void writeUrl(const QString &url, qint32 time);
    static qint32 readUrl(const QString &url); // 0 when none is stored
    static void writeFirstUrl(const QString &url, qint32 time);
    static void writeSecondUrl(const QString &url, qint32 time);

    static QString firstUrlPath();
    static QString secondUrlPath();
};
