/*
 * Answers WifiInfo::interfaces either from an installed Provider or by querying NetworkManager on
 * the system bus. The query lists the devices and keeps those whose DeviceType equals
 * kDeviceTypeWifi. For each one it reads the interface name and, through the Wireless interface,
 * the active access point's SSID and hardware address. Every step goes through call, a blocking
 * method call with a one-second limit that never starts NetworkManager, or through property, which
 * wraps Properties.Get. A failed step gives an empty optional, so the device is skipped or its
 * info left empty; the provider pointer is the only shared state.
 */
#include "WifiInfo.h"

#include "ProcessEnd.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QLoggingCategory>

#include <mutex>
#include <optional>

Q_LOGGING_CATEGORY(lcWifiInfo, "tolva.platform.wifi")

namespace {

const QString kService = QStringLiteral("org.freedesktop.NetworkManager");
const QString kDeviceInterface = QStringLiteral("org.freedesktop.NetworkManager.Device");
const QString kWirelessInterface = QStringLiteral("org.freedesktop.NetworkManager.Device.Wireless");
const QString kAccessPointInterface = QStringLiteral("org.freedesktop.NetworkManager.AccessPoint");
constexpr uint kDeviceTypeWifi = 2;
// Every call blocks, so one Wi-Fi device costs six calls, and a bus that never answers can hold
// the caller for up to six seconds.
constexpr int kCallTimeoutMs = 1000; // the bus answers at once or not at all

// An installed provider; the lock only guards the pointer, so a call in progress keeps its
// provider alive through its own reference. A worker may still ask while the program ends.
std::mutex providerLock;
Immortal<std::shared_ptr<const WifiInfo::Provider>> installedProvider;

// Copies the shared_ptr under the lock and returns it, so the provider's interfaces() runs without
// providerLock held.
std::shared_ptr<const WifiInfo::Provider> provider()
{
    std::lock_guard guard(providerLock);
    return *installedProvider;
}

std::optional<QVariant> call(const QDBusConnection &bus, const QString &path, const QString &interface,
                             const QString &method, const QVariantList &arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(kService, path, interface, method);
    message.setArguments(arguments);
    message.setAutoStartService(false); // asking for the SSID must not start NetworkManager
    const QDBusMessage reply = bus.call(message, QDBus::Block, kCallTimeoutMs);
    // An error reply, or a reply with no arguments, gives nullopt; otherwise only the first
    // argument is used.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        qCDebug(lcWifiInfo) << method << path << "failed:" << reply.errorName();
        return std::nullopt;
    }
    return reply.arguments().constFirst();
}

std::optional<QVariant> property(const QDBusConnection &bus, const QString &path, const QString &interface,
                                 const QString &name)
{
    const auto value =
        call(bus, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"), {interface, name});
    if (!value)
        return std::nullopt;
    // Properties.Get returns its value wrapped in a D-Bus variant, which is unwrapped here.
    return qvariant_cast<QDBusVariant>(*value).variant();
}

QString objectPath(const QVariant &value)
{
    return qvariant_cast<QDBusObjectPath>(value).path();
}

QList<QString> devicePaths(const QDBusConnection &bus)
{
    const auto reply =
        call(bus, QStringLiteral("/org/freedesktop/NetworkManager"), kService, QStringLiteral("GetDevices"), {});
    QList<QString> paths;
    if (!reply)
        return paths;
    // GetDevices answers with an array of object paths, which arrives as a QDBusArgument and is
    // read element by element.
    const QDBusArgument argument = qvariant_cast<QDBusArgument>(*reply);
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusObjectPath path;
        argument >> path;
        paths << path.path();
    }
    argument.endArray();
    return paths;
}

QVariantMap accessPointInfo(const QDBusConnection &bus, const QString &devicePath)
{
    const auto active = property(bus, devicePath, kWirelessInterface, QStringLiteral("ActiveAccessPoint"));
    if (!active)
        return {};
    const QString apPath = objectPath(*active);
    // The path "/" is treated like an empty one: the device has no active access point.
    if (apPath.isEmpty() || apPath == QLatin1String("/"))
        return {};
    const auto ssid = property(bus, apPath, kAccessPointInterface, QStringLiteral("Ssid"));
    if (!ssid)
        return {};
    // The SSID is raw bytes. SSIDDATA keeps them exactly, while SSID is their UTF-8 reading, which
    // holds replacement characters for bytes that are not valid UTF-8.
    const QByteArray ssidBytes = ssid->toByteArray();
    if (ssidBytes.isEmpty())
        return {}; // a hidden network shows no name
    QVariantMap info{{QStringLiteral("SSID"), QString::fromUtf8(ssidBytes)}, {QStringLiteral("SSIDDATA"), ssidBytes}};
    // A missing hardware address leaves out only BSSID; the SSID entries stay.
    if (const auto bssid = property(bus, apPath, kAccessPointInterface, QStringLiteral("HwAddress")))
        info.insert(QStringLiteral("BSSID"), bssid->toString());
    return info;
}

QList<WifiInfo::Interface> fromNetworkManager()
{
    QList<WifiInfo::Interface> result;
    const QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        qCDebug(lcWifiInfo) << "no system bus";
        return result;
    }
    for (const QString &device : devicePaths(bus)) {
        const auto type = property(bus, device, kDeviceInterface, QStringLiteral("DeviceType"));
        // A device whose type cannot be read is skipped along with the non-Wi-Fi ones.
        if (!type || type->toUInt() != kDeviceTypeWifi)
            continue;
        const auto name = property(bus, device, kDeviceInterface, QStringLiteral("Interface"));
        // A Wi-Fi device is listed even when its name cannot be read (empty name) or it is not
        // joined (empty info).
        result.append({name ? name->toString() : QString(), accessPointInfo(bus, device)});
    }
    return result;
}

} // namespace

void WifiInfo::install(std::shared_ptr<const Provider> provider)
{
    std::lock_guard guard(providerLock);
    *installedProvider = std::move(provider);
}

QList<WifiInfo::Interface> WifiInfo::interfaces()
{
    // A non-null provider replaces NetworkManager entirely; the returned shared_ptr keeps it alive
    // for this call even if install swaps it meanwhile.
    if (const auto other = provider())
        return other->interfaces();
    return fromNetworkManager();
}
