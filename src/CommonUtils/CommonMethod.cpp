/*
 * Stateless helpers that screens share: key lookup in JSON replies, navigation-bar image names,
 * text measurement, solid-colour images, local date and time texts, escaping and MD5 through Text,
 * duration and play-count texts, random integers, and the joined Wi-Fi network read through
 * WifiInfo. Each function works only from its arguments, with three exceptions. The Wi-Fi
 * functions ask WifiInfo again on every call. The date functions default to WallClock::now(). The
 * random function draws from Qt's global generator.
 */
#include "CommonMethod.h"

#include "CommonUtilsLog.h"
#include "Text.h"
#include "WifiInfo.h"

#include <QFontMetricsF>
#include <QJsonObject>
#include <QPainter>
#include <QRandomGenerator>

#include <limits>

namespace {

const QString kSsidKey = QStringLiteral("SSID");

QString formatNow(const QDateTime &now, const QString &pattern)
{
    // "yyyy" is the calendar year: the week-based year puts the last days of December into the next year.
    return now.toLocalTime().toString(pattern);
}

} // namespace

QJsonValue CommonMethod::validateResult(const QJsonValue &object, const QString &key)
{
    // An array also fails isObject(), so arrays and scalars both give undefined instead of a
    // lookup that would silently find nothing.
    if (!object.isObject() || key.isEmpty())
        return QJsonValue(QJsonValue::Undefined);
    const QJsonValue value = object.toObject().value(key);
    if (value.isUndefined() || value.isNull() || (value.isString() && value.toString() == QLatin1String("null")))
        return QJsonValue(QJsonValue::Undefined);
    return value;
}

QStringList CommonMethod::navOptionNormalType()
{
    return {QStringLiteral("Home_history"), QStringLiteral("Home_search"), QStringLiteral("Home_dongle")};
}

QStringList CommonMethod::navOptionHighlightType()
{
    return {QStringLiteral("Home_history_press"), QStringLiteral("Home_search_press"),
            QStringLiteral("Home_dongle_press")};
}

QSizeF CommonMethod::sizeWithText(const QString &text, const QFont &font)
{
    // The width is fixed at 1000 and the height is effectively unbounded, so word wrapping at 1000
    // points is the only limit on the result.
    return sizeWithText(text, QSizeF(1000, std::numeric_limits<float>::max()), font);
}

QSizeF CommonMethod::sizeWithText(const QString &text, const QSizeF &size, const QFont &font)
{
    const QFontMetricsF metrics(font);
    // boundingRect with TextWordWrap breaks lines at the box width. The returned size can be
    // narrower than the box, and taller than it when the text does not fit.
    return metrics.boundingRect(QRectF(QPointF(0, 0), size), Qt::TextWordWrap, text).size();
}

QImage CommonMethod::createImageWithColor(const QColor &color, const QRectF &frame)
{
    // toSize() rounds each side to the nearest integer. A frame under half a point wide or high
    // becomes an empty size and gives a null image.
    const QSize size = frame.size().toSize();
    if (size.isEmpty())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // The image is cleared first because a new QImage has uninitialised pixels. When the frame
    // does not start at the origin, the strip before it stays transparent and the part past the
    // image's edge is clipped.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(frame, color);
    return image;
}

QString CommonMethod::getTodaySystemData(const QDateTime &now)
{
    return formatNow(now, QStringLiteral("yyyy-MM-dd"));
}

QString CommonMethod::getCurrentSystemTime(const QDateTime &now)
{
    return formatNow(now, QStringLiteral("HH:mm"));
}

QString CommonMethod::getCurrentSystemDataTime(const QDateTime &now)
{
    return formatNow(now, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString CommonMethod::dataFormateWithString(const QString &milliseconds)
{
    // This guard keeps chopped(3) within the text and leaves at least one digit of seconds.
    if (milliseconds.size() < 4)
        return {};
    // 64-bit seconds: a 32-bit reading wraps after 2038.
    bool ok = false;
    // Cutting the last three digits divides by 1000 without rounding. For example, "1700000000999"
    // becomes 1700000000 seconds.
    const qint64 seconds = milliseconds.chopped(3).toLongLong(&ok);
    if (!ok)
        return {};
    return formatNow(QDateTime::fromSecsSinceEpoch(seconds), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString CommonMethod::encodeToPercentEscapeString(const QString &text)
{
    return Text::escapeComponent(text);
}

QString CommonMethod::md5Encrypt(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    // Only the text before the first NUL character is hashed. For "ab\0cd", only "ab" goes into
    // the digest.
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return Text::md5(bytes);
}

QString CommonMethod::getTimeWithValue(qint64 seconds)
{
    // Examples: 3725 seconds splits into 1, 2 and 5, giving "01:02:05"; 90000 seconds gives
    // "25:00:00".
    return QString::asprintf("%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                             static_cast<long long>((seconds / 60) % 60), static_cast<long long>(seconds % 60));
}

qint64 CommonMethod::getRandomNumber(qint64 from, qint64 to)
{
    if (to <= from)
        return from;
    // For from = 0 and to = 9 the span is 10. The difference is taken in unsigned arithmetic so
    // that a range wider than half of qint64 does not overflow.
    const quint64 span = static_cast<quint64>(to) - static_cast<quint64>(from) + 1; // 0 only for the full range
    const quint64 r = QRandomGenerator::global()->generate();
    // Worked case: with r = 1234567 and from = 0, to = 9, the result is 0 + 7 = 7. For a negative
    // from, the unsigned sum wraps, and casting it back lands it inside the range.
    return static_cast<qint64>(static_cast<quint64>(from) + (span ? r % span : r));
}

QVariantMap CommonMethod::fetchSSIDInfo()
{
    const QList<WifiInfo::Interface> interfaces = WifiInfo::interfaces();
    QStringList names;
    for (const auto &interface : interfaces)
        names << interface.name;
    qCDebug(lcCommonUtils) << "fetchSSIDInfo: Supported interfaces:" << names;
    QVariantMap info;
    // The first interface that reports any information wins. When none does, info ends as the last
    // interface's empty map, or stays empty when there are no interfaces.
    for (const auto &interface : interfaces) {
        info = interface.info;
        if (!info.isEmpty())
            break;
    }
    return info;
}

bool CommonMethod::checkBeamo()
{
    const QString ssid = fetchSSIDInfo().value(kSsidKey).toString();
    qCDebug(lcCommonUtils) << "ssid:" << ssid;
    // The SSID is lowercased first, so "Beamo-1234" and "BEAMO" both match.
    return ssid.toLower().startsWith(QLatin1String("beamo"));
}

QString CommonMethod::getDeviceCurrentWifi()
{
    const QVariantMap info = fetchSSIDInfo();
    const QString ssid = info.contains(kSsidKey) ? info.value(kSsidKey).toString() : QString();
    qCDebug(lcCommonUtils) << "ssid:" << ssid;
    return ssid;
}

QString CommonMethod::normPlayCountWithString(const QString &count)
{
    const qsizetype n = count.size();
    const QString prefix = QStringLiteral("播放: ");
    if (n < 5)
        return prefix + count;
    // Cut, not rounded: the leading digits, a point and the next digit.
    const qsizetype whole = n <= 8 ? n - 4 : n - 8;
    const QString unit = n <= 8 ? QStringLiteral("万") : QStringLiteral("亿");
    return prefix + count.left(whole) + u'.' + count.at(whole) + unit;
}
