#pragma once

#include <QSize>
#include <QString>

#include <optional>

// The phone the window stands in for: its screen in points (portrait) and its scale.
// The app and the tests read the current profile; tests switch it to other sizes.
struct DeviceProfile
{
    enum class Idiom { Phone, Pad };

    int width = 320;
    int height = 568;
    int scale = 2;
    // The interface idiom and the system version text, as the device reports them; screens
    // that choose a look by them ask here.
    Idiom idiom = Idiom::Phone;
    QString systemVersion = QStringLiteral("7.1");
    // The soft keyboard's height in points when it comes up: none on a desktop, where the
    // real keyboard types; tests give the phone's 216.
    int keyboardHeight = 0;

    QSize pointSize() const { return {width, height}; }
    QSize pixelSize() const { return {width * scale, height * scale}; }
    // Screens that pick a picture or an offset by device ask exactly this.
    bool is640x1136() const { return pixelSize() == QSize(640, 1136); }

    static DeviceProfile iPhone4Inch() { return {320, 568, 2}; }
    static DeviceProfile iPhone47Inch() { return {375, 667, 2}; }

    // "375x667" or "375x667@3"; nothing for anything else.
    static std::optional<DeviceProfile> parse(const QString &text);

    static const DeviceProfile &current();
    static void setCurrent(const DeviceProfile &profile);

    bool operator==(const DeviceProfile &) const = default;
};
