#include "NetworkService.h"

#include "AppSettings.h"
#include "CastLog.h"
#include "HttpClient.h"
#include "MyConnection.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QThread>

#include <atomic>
#include <cmath>
#include <limits>

namespace {

std::atomic<double> &timeout()
{
    static std::atomic<double> seconds = NetworkService::kTimeoutSeconds;
    return seconds;
}

// The integer value of "result" as the dongle's firmware may send it: a number (cut to a
// whole one), the text of one (leading digits, as far as they go), true as 1; anything else 0.
qint64 integerValue(const QJsonValue &value)
{
    if (value.isBool())
        return value.toBool() ? 1 : 0;
    if (value.isDouble()) {
        const double d = std::trunc(value.toDouble());
        if (!std::isfinite(d))
            return 0;
        if (d >= 9223372036854775807.0)
            return std::numeric_limits<qint64>::max();
        if (d <= -9223372036854775808.0)
            return std::numeric_limits<qint64>::min();
        return qint64(d);
    }
    if (!value.isString())
        return 0;
    const QString text = value.toString();
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+'))
        negative = text.at(i++) == u'-';
    quint64 magnitude = 0;
    const quint64 limit =
        negative ? quint64(std::numeric_limits<qint64>::max()) + 1 : std::numeric_limits<qint64>::max();
    for (; i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i) {
        const quint64 digit = text.at(i).unicode() - u'0';
        if (magnitude > (limit - digit) / 10) {
            magnitude = limit; // saturates rather than wrapping
            break;
        }
        magnitude = magnitude * 10 + digit;
    }
    if (negative)
        return magnitude == limit ? std::numeric_limits<qint64>::min() : -qint64(magnitude);
    return qint64(magnitude);
}

// The reply's top-level object; empty when the body is not JSON or not an object.
QJsonObject replyObject(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    return document.isObject() ? document.object() : QJsonObject();
}

} // namespace

WifiVo WifiVo::initWithResponseData(const QJsonObject &arguments)
{
    // QJsonObject::value gives Undefined for a missing member and Null for a null one.
    WifiVo vo;
    vo.ssid0 = arguments.value(QLatin1String("ssid0"));
    vo.ssid = arguments.value(QLatin1String("ssid"));
    vo.status = arguments.value(QLatin1String("status"));
    vo.cur_time = arguments.value(QLatin1String("cur_time"));
    vo.duration = arguments.value(QLatin1String("duration"));
    return vo;
}

WifiResultVo WifiResultVo::initWithResponseData(const QByteArray &body)
{
    const QJsonObject object = replyObject(body);
    WifiResultVo vo;
    vo.result = integerValue(object.value(QLatin1String("result")));
    const QJsonValue arguments = object.value(QLatin1String("arguments"));
    if (arguments.isObject())
        vo.arguments = WifiVo::initWithResponseData(arguments.toObject());
    return vo;
}

WifiListVo WifiListVo::initWithResponseData(const QByteArray &body)
{
    const QJsonObject object = replyObject(body);
    WifiListVo vo;
    vo.result = integerValue(object.value(QLatin1String("result")));
    const QJsonValue arguments = object.value(QLatin1String("arguments"));
    if (arguments.isArray())
        vo.arguments = arguments.toArray();
    return vo;
}

void NetworkService::setTimeoutSeconds(double seconds)
{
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
    out.reserve(utf8.size() + 2);
    out += '"';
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
