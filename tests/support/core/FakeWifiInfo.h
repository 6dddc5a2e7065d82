#pragma once

#include "WifiInfo.h"

#include <memory>

// Wi-Fi interfaces of the test's choosing instead of NetworkManager's, for the life of the
// object. It starts with one Wi-Fi device, "wlan0", joined to nothing.
class FakeWifiInfo
{
public:
    FakeWifiInfo();
    ~FakeWifiInfo(); // NetworkManager again
    FakeWifiInfo(const FakeWifiInfo &) = delete;
    FakeWifiInfo &operator=(const FakeWifiInfo &) = delete;

    void setInterfaces(const QList<WifiInfo::Interface> &interfaces);
    // "wlan0" joined to the network; a null ssid: joined to nothing.
    void setSsid(const QString &ssid);

private:
    class Fixed;
    std::shared_ptr<Fixed> m_fixed;
};
