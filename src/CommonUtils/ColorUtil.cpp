/*
 * Turns a colour written as six hexadecimal digits, with an optional 0x or # prefix, into a QColor
 * with the requested opacity, which is clamped to 0 to 1.
 */
#include "ColorUtil.h"

#include <algorithm>

QColor ColorUtil::colorWithHexString(const QString &hex, qreal alpha)
{
    QString digits = hex.trimmed();
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        digits.remove(0, 2);
    else if (digits.startsWith(QLatin1Char('#')))
        digits.remove(0, 1);
    // Bare digits only: a number reader would also take a sign or a second prefix.
    const auto isHexDigit = [](QChar c) {
        const char16_t u = c.toLower().unicode();
        return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f');
    };
    if (digits.size() != 6 || !std::all_of(digits.cbegin(), digits.cend(), isHexDigit))
        return {};
    const uint value = digits.toUInt(nullptr, 16);
    // Red is the top byte. For "845d9d" the value is 0x845d9d: shifting by 16 gives 0x84, shifting
    // by 8 and masking gives 0x5d, and the low byte is 0x9d.
    QColor color(int(value >> 16) & 0xff, int(value >> 8) & 0xff, int(value) & 0xff);
    color.setAlphaF(float(qBound(0.0, alpha, 1.0)));
    return color;
}
