/*
 * Blocking client for the dongle's control page. DongleControlRequest writes each JSON body by
 * hand; dongleRequestMetod posts it to the page address from AppSettings plus kPath, and the three
 * dongle operations hand any reply body to WifiResultVo or WifiListVo. The time-out is one
 * process-wide atomic value, so worker threads read it while setTimeoutSeconds may change it.
 */
#include "NetworkService.h"

#include "AppSettings.h"
#include "CastLog.h"
#include "HttpClient.h"
#include "MyConnection.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>

namespace {

// A function-local static is initialised once on first use, and the atomic lets threads read and
// write it without a lock.
std::atomic<double> &timeout()
{
    static std::atomic<double> seconds = NetworkService::kTimeoutSeconds;
    return seconds;
}

} // namespace

void NetworkService::setTimeoutSeconds(double seconds)
{
    // Zero or negative restores the default of 20 s.
    timeout() = seconds > 0 ? seconds : kTimeoutSeconds;
}

double NetworkService::timeoutSeconds()
{
    return timeout();
}

std::optional<QByteArray> NetworkService::dongleRequestMetod(const QString &suffix, const QByteArray &jsonDataStr)
{
    // A request blocks for up to its time-out: on the main thread the screen would freeze.
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread()) {
        qCCritical(lcCast) << "the dongle's control page is asked only from a worker thread; not sent";
        return std::nullopt;
    }
    QString address = AppSettings::donglePage().toString();
    while (address.endsWith(u'/'))
        address.chop(1);
    const QUrl url(address + kPath + suffix);
    HttpRequest request = HttpRequest::postJson(url, jsonDataStr);
    request.contentType = "application/json";
    request.useCache = false; // always from the dongle itself
    request.timeoutSeconds = timeoutSeconds();
    MyConnection connection;
    return connection.sendSynchronousRequest(request);
}

std::optional<WifiResultVo> NetworkService::dongleGetWifi()
{
    // All three operations post to the bare path; only the body names the method.
    const auto body = dongleRequestMetod(QString(), DongleControlRequest::getWifiStatus());
    if (!body)
        return std::nullopt;
    return WifiResultVo::initWithResponseData(*body);
}

std::optional<WifiListVo> NetworkService::dongleRefreshWifiList()
{
    const auto body = dongleRequestMetod(QString(), DongleControlRequest::scanWifi());
    if (!body)
        return std::nullopt;
    return WifiListVo::initWithResponseData(*body);
}

std::optional<WifiListVo> NetworkService::dongleSetWifi(const QString &ssid, const QString &pwd)
{
    const auto body = dongleRequestMetod(QString(), DongleControlRequest::connectWifi(ssid, pwd));
    if (!body)
        return std::nullopt;
    return WifiListVo::initWithResponseData(*body);
}

namespace DongleControlRequest {

QByteArray body(QLatin1StringView method, const QByteArray &arguments)
{
    // The arguments go in unchanged and must already be JSON text; body("scan-wifi", "\"\"") gives
    // {"method":"scan-wifi","arguments":""}.
    return "{\"method\":" + jsonString(QString(method)) + ",\"arguments\":" + arguments + '}';
}

QByteArray getWifiStatus()
{
    return body(QLatin1StringView("get-wifi-status"), "\"\"");
}

QByteArray scanWifi()
{
    return body(QLatin1StringView("scan-wifi"), "\"\"");
}

QByteArray connectWifi(const QString &ssid, const QString &password)
{
    const QByteArray arguments =
        "{\"enable\":\"1\",\"dhcp\":\"1\",\"ssid0\":\"" + ssidHex(ssid) + "\",\"key0\":" + jsonString(password) + '}';
    return body(QLatin1StringView("connect-wifi"), arguments);
}

QByteArray ssidHex(const QString &ssid)
{
    return ssid.toUtf8().toHex();
}

QByteArray jsonString(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    // Room for the text and its two quotes; escapes grow the buffer further.
    out.reserve(utf8.size() + 2);
    out += '"';
    // Works on UTF-8 bytes: each byte of a multi-byte character passes through unchanged.
    for (const char c : utf8) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (uchar(c) < 0x20) {
                static const char hex[] = "0123456789abcdef";
                out += "\\u00";
                out += hex[uchar(c) >> 4];
                out += hex[uchar(c) & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += '"';
    return out;
}

} // namespace DongleControlRequest
