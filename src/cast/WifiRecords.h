#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>

// The records of the dongle control page's replies, read from the bytes the page sends.

// The join state the dongle reports ("arguments" of get-wifi-status). Each member keeps the
// reply's value as it came: Undefined when the member was missing, null when the dongle sent
// null. The set-up wizard tells the two apart (a null status fails its poll, a missing one is
// asked again), so no member is turned into text here.
struct WifiVo
{
    QJsonValue ssid0, ssid, status, cur_time, duration;

    // From the decoded "arguments" dictionary.
    static WifiVo initWithResponseData(const QJsonObject &arguments);
};

// The reply to get-wifi-status.
struct WifiResultVo
{
    qint64 result = 0;
    std::optional<WifiVo> arguments; // only when "arguments" is a dictionary

    // From the raw reply body; a body that is not a JSON object gives result 0, no arguments.
    static WifiResultVo initWithResponseData(const QByteArray &body);
};

// The reply to scan-wifi and connect-wifi.
struct WifiListVo
{
    qint64 result = 0;
    std::optional<QJsonArray> arguments; // only when "arguments" is an array

    // From the raw reply body; a body that is not a JSON object gives result 0, no arguments.
    static WifiListVo initWithResponseData(const QByteArray &body);

    // scan-wifi: each network's name as received, the first member of its entry. Entries of
    // any other shape are skipped, never read out of bounds.
    QStringList names() const;
    // A scanned name as the set-up lists it: without line feeds, trimmed at both ends.
    static QString cleanedName(const QString &name);
};
