#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

// The Wi-Fi network the machine is joined to, from NetworkManager over the system D-Bus:
// each Wi-Fi device with the information of its active access point. No NetworkManager, no
// system bus or no Wi-Fi device gives no interfaces. Tests set a fake instead.
class WifiInfo
{
public:
    struct Interface
    {
        QString name;     // the device, e.g. "wlan0"
        QVariantMap info; // "SSID" (text), "SSIDDATA" (bytes), "BSSID"; empty when not joined
    };

    static QList<Interface> interfaces();

    // Replaces NetworkManager until clearFake(): the given interfaces, or one joined to ssid
    // (a null ssid: one Wi-Fi device that is joined to nothing).
    static void setFake(const QList<Interface> &fake);
    static void setFakeSsid(const QString &ssid);
    static void clearFake();
};
