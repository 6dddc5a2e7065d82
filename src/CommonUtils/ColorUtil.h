#pragma once

#include <QColor>
#include <QString>

// Colours written as text in the app's tables.
class ColorUtil
{
public:
    // "0x845d9d", "#845d9d" or "845d9d" (six hexadecimal digits, red, green, blue; blanks
    // around are ignored) with the given opacity; an invalid colour for any other text.
    static QColor colorWithHexString(const QString &hex, qreal alpha = 1.0);
};
