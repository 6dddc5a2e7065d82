#pragma once

#include "WifiRecords.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The client of the dongle's control page, which it serves on its own Wi-Fi hotspot. Each
// operation sends one request through MyConnection and blocks its thread until the answer,
// the failure or the deadline; so they run on worker threads only, never the main one (there
// they refuse and return nothing). Nothing is retried; nothing means no reply body.
class NetworkService
{
public:
    static std::optional<WifiResultVo> dongleGetWifi();
    static std::optional<WifiListVo> dongleRefreshWifiList();
    static std::optional<WifiListVo> dongleSetWifi(const QString &ssid, const QString &pwd);

    // POSTs the body to the page's "/cgi-bin/dmr.cgi" with the suffix appended as given.
    static std::optional<QByteArray> dongleRequestMetod(const QString &suffix, const QByteArray &jsonDataStr);

    // The request's own time-out; the sender gives up 3 s before it. Tests shorten it.
    static constexpr double kTimeoutSeconds = 20;
    static void setTimeoutSeconds(double seconds);
    static double timeoutSeconds();

    static inline const QString kPath = QStringLiteral("/cgi-bin/dmr.cgi");
};

// The wire format of the page's requests. The dongle reads the members in the order sent,
// so bodies are written by hand (a QJsonObject would sort them), compact, in UTF-8.
namespace DongleControlRequest {

// {"method":"<method>","arguments":<arguments>} with arguments as JSON text.
QByteArray body(QLatin1StringView method, const QByteArray &arguments);
QByteArray getWifiStatus();
QByteArray scanWifi();
// The four members in the order enable, dhcp, ssid0, key0, each a JSON string.
QByteArray connectWifi(const QString &ssid, const QString &password);

// Two lower-case hex digits per UTF-8 byte of the SSID; "" for an empty SSID.
QByteArray ssidHex(const QString &ssid);
// A JSON string value (quotes included) with quotation mark, backslash and control characters
// escaped and nothing else changed.
QByteArray jsonString(const QString &text);

} // namespace DongleControlRequest
