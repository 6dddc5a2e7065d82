/*
 * Holds one process-wide device profile, starting as the 4-inch phone, and turns "WxH" or "WxH@S"
 * text into a profile. current() returns a reference to that same object, so a later setCurrent
 * shows through it.
 */
#include "DeviceProfile.h"

#include "ProcessEnd.h"

#include <QRegularExpression>

namespace {
DeviceProfile &currentProfile()
{
    static Immortal<DeviceProfile> profile(DeviceProfile::iPhone4Inch());
    return *profile;
}
} // namespace

std::optional<DeviceProfile> DeviceProfile::parse(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{3,4})[xX](\\d{3,4})(?:@([123]))?$"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    DeviceProfile p;
    p.width = m.captured(1).toInt();
    p.height = m.captured(2).toInt();
    // Without "@", the scale is 2: "375x667" gives 375, 667, 2.
    p.scale = m.captured(3).isEmpty() ? 2 : m.captured(3).toInt();
    if (p.width < 200 || p.height < 200 || p.width > 2000 || p.height > 2000)
        return std::nullopt;
    return p;
}

const DeviceProfile &DeviceProfile::current()
{
    return currentProfile();
}

void DeviceProfile::setCurrent(const DeviceProfile &profile)
{
    currentProfile() = profile;
}
