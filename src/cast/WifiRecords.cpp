#include "WifiRecords.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>
#include <limits>

namespace {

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

QStringList WifiListVo::names() const
{
    QStringList found;
    if (!arguments)
        return found;
    for (const QJsonValue &entry : *arguments) {
        const QJsonArray fields = entry.toArray();
        if (!fields.isEmpty() && fields.at(0).isString())
            found.append(fields.at(0).toString());
    }
    return found;
}

QString WifiListVo::cleanedName(const QString &name)
{
    QString cleaned = name;
    cleaned.remove(u'\n');
    return cleaned.trimmed();
}
