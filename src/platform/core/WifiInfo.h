#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>

// The Wi-Fi network the machine is joined to, from NetworkManager over the system D-Bus:
// each Wi-Fi device with the information of its active access point. No NetworkManager, no
// system bus or no Wi-Fi device gives no interfaces. Safe to ask from any thread.
class WifiInfo
{
public:
    struct Interface
    {
        QString name;     // the device, e.g. "wlan0"
        QVariantMap info; // "SSID" (text), "SSIDDATA" (bytes), "BSSID"; empty when not joined
    };

    // Another source of the interfaces than NetworkManager; asked from any thread.
    class Provider
    {
    public:
        virtual ~Provider() = default;
        virtual QList<Interface> interfaces() const = 0;
    };
    // Interfaces come from the provider from now on; null goes back to NetworkManager.
    static void install(std::shared_ptr<const Provider> provider);

    static QList<Interface> interfaces();
};
