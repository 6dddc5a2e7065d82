/*
 * Installs a provider whose Wi-Fi interface list the test chooses, and removes it on destruction.
 * The list sits behind a mutex because the provider's interfaces() and the test's setters may run
 * on different threads.
 */
#include "FakeWifiInfo.h"

#include <mutex>

class FakeWifiInfo::Fixed : public WifiInfo::Provider
{
public:
    QList<WifiInfo::Interface> interfaces() const override
    {
        std::lock_guard guard(lock);
        return list;
    }
    mutable std::mutex lock;
    QList<WifiInfo::Interface> list;
};

FakeWifiInfo::FakeWifiInfo()
    : m_fixed(std::make_shared<Fixed>())
{
    // Done before install(), so the provider never answers with an empty list.
    setSsid(QString());
    WifiInfo::install(m_fixed);
}

FakeWifiInfo::~FakeWifiInfo()
{
    WifiInfo::install(nullptr);
}

void FakeWifiInfo::setInterfaces(const QList<WifiInfo::Interface> &interfaces)
{
    std::lock_guard guard(m_fixed->lock);
    m_fixed->list = interfaces;
}

void FakeWifiInfo::setSsid(const QString &ssid)
{
    QVariantMap info;
    if (!ssid.isNull())
        info = {{QStringLiteral("SSID"), ssid}, {QStringLiteral("SSIDDATA"), ssid.toUtf8()}};
    setInterfaces({WifiInfo::Interface{QStringLiteral("wlan0"), info}});
}
