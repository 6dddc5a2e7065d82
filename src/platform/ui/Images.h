#pragma once

#include <QPixmap>
#include <QSizeF>
#include <QString>
#include <QStringList>

// Pictures by name from the resources the app compiles in under ":/images/". A name is looked up as given, then with
// ".png", then with "@2x.png", then as the artwork of its stem (the name without ".png",
// ".jpg" or "@2x"). The result's device-independent size is its natural size in points.
class Images
{
public:
    // A null pixmap when no resource matches.
    static QPixmap named(const QString &name);
    static bool exists(const QString &name);
    // Natural size in points (0 × 0 for a null pixmap).
    static QSizeF pointSize(const QPixmap &image);
    // A plain picture of one colour, e.g. a tab bar's background strip.
    static QPixmap withColor(const QColor &color, const QSizeF &size);
    // Every resource artwork's name (stems), for checks that the screens' names exist.
    static QStringList resourceNames();
    // Pictures are cached at the device's scale; a test that changes the scale clears them.
    static void clearCache();
    // A picture that will not be shown again for a long while (the launch picture): it leaves
    // the cache, and the memory of one the program holds as pixels goes back to the system
    // (it is read again from the program if it is shown after all).
    static void release(const QString &name);
};
