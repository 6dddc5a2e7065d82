#pragma once

#include "WallClock.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QJsonValue>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// Small stateless operations that screens of every area share.
class CommonMethod
{
public:
    // The one accessor for every root key and nested list of a reply: the value under the key,
    // or undefined for an array, a non-object, the empty key, a missing or null entry and the
    // text "null". Anything else (also "", 0, [] and "NULL") comes back unchanged.
    static QJsonValue validateResult(const QJsonValue &object, const QString &key);

    // Image names of the navigation bar's tool buttons: history, search, remote control.
    static QStringList navOptionNormalType();
    static QStringList navOptionHighlightType();

    // The size the text needs in a box 1000 points wide, or in the given box; fractions kept.
    static QSizeF sizeWithText(const QString &text, const QFont &font);
    static QSizeF sizeWithText(const QString &text, const QSizeF &size, const QFont &font);

    // An image of the rectangle's size with the rectangle, origin included, filled.
    static QImage createImageWithColor(const QColor &color, const QRectF &frame);

    // Date texts in the local time zone; the moment defaults to now.
    static QString getTodaySystemData(const QDateTime &now = WallClock::now());
    static QString getCurrentSystemTime(const QDateTime &now = WallClock::now());
    static QString getCurrentSystemDataTime(const QDateTime &now = WallClock::now());
    // Milliseconds since 1970 as local "yyyy-MM-dd HH:mm:ss"; "" for a text that is no such number.
    static QString dataFormateWithString(const QString &milliseconds);

    static QString encodeToPercentEscapeString(const QString &text);
    static QString md5Encrypt(const QString &text);
    // "HH:mm:ss" of whole seconds; hours are not wrapped at 24.
    static QString getTimeWithValue(qint64 seconds);
    // An integer from `from` to `to`, both included; `from` when to <= from.
    static qint64 getRandomNumber(qint64 from, qint64 to);

    // The information of the joined Wi-Fi network ("SSID", "BSSID", "SSIDDATA"), or empty.
    static QVariantMap fetchSSIDInfo();
    // The phone is joined to a dongle's own Wi-Fi.
    static bool checkBeamo();
    // The joined Wi-Fi network's name, or a null text.
    static QString getDeviceCurrentWifi();

    // "播放: 1234", "播放: 1.2万", "播放: 1.2亿" from a text of decimal digits.
    static QString normPlayCountWithString(const QString &count);
};
