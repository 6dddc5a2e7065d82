/*
 * Starts a private D-Bus daemon, points the system bus address at it, and serves fake
 * NetworkManager objects from a separate thread, so that WifiInfo::interfaces() can be checked
 * against a known wired device, Wi-Fi device and access point. The test thread writes the shared
 * FakeNetwork state under its mutex, and the adaptors' property getters read it on the server
 * thread while the client blocks. Test slots run in declaration order. The first test sees no
 * NetworkManager and then registers the fake one, which the later tests rely on. A FakeWifiInfo
 * alive in a scope replaces NetworkManager as the source until it is destroyed.
 */
#include "FakeWifiInfo.h"
#include "WifiInfo.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <memory>
#include <mutex>

// A fake NetworkManager on a private bus that stands in for the system bus: one wired and one
// Wi-Fi device, the latter joined to the access point of `ssid` (none when it is null).
namespace {

// Written by the test thread and read by adaptor getters on serverThread, so every access holds
// lock.
struct FakeNetwork
{
    std::mutex lock;
    QByteArray ssid;
    bool joined = false;
};

// A function-local static is built on first use, and both threads reach the same instance through
// it.
FakeNetwork &network()
{
    static FakeNetwork n;
    return n;
}

const QString kNmPath = "/org/freedesktop/NetworkManager";
const QString kWiredPath = kNmPath + "/Devices/1";
const QString kWifiPath = kNmPath + "/Devices/2";
const QString kApPath = kNmPath + "/AccessPoint/7";

} // namespace

class FakeManager : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.NetworkManager")
public:
    explicit FakeManager(QObject *parent)
        : QDBusAbstractAdaptor(parent)
    {}
public slots:
    // The wired device comes first, so the client has to filter by DeviceType rather than take the
    // first path.
    QList<QDBusObjectPath> GetDevices() { return {QDBusObjectPath(kWiredPath), QDBusObjectPath(kWifiPath)}; }
};

class FakeDevice : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.NetworkManager.Device")
    Q_PROPERTY(uint DeviceType READ deviceType)
    Q_PROPERTY(QString Interface READ interfaceName)
public:
    // The test passes 1 for the wired device and 2 for Wi-Fi, the numbers NetworkManager uses for
    // Ethernet and Wi-Fi device types.
    FakeDevice(QObject *parent, uint type, QString name)
        : QDBusAbstractAdaptor(parent)
        , type(type)
        , name(std::move(name))
    {}
    uint deviceType() const { return type; }
    QString interfaceName() const { return name; }

private:
    uint type;
    QString name;
};

class FakeWireless : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.NetworkManager.Device.Wireless")
    Q_PROPERTY(QDBusObjectPath ActiveAccessPoint READ activeAccessPoint)
public:
    explicit FakeWireless(QObject *parent)
        : QDBusAbstractAdaptor(parent)
    {}
    QDBusObjectPath activeAccessPoint() const
    {
        std::lock_guard guard(network().lock);
        // "/" is NetworkManager's empty object path, which stands for no active access point, so
        // the client must report no info.
        return QDBusObjectPath(network().joined ? kApPath : QString("/"));
    }
};

class FakeAccessPoint : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.NetworkManager.AccessPoint")
    Q_PROPERTY(QByteArray Ssid READ ssid)
    Q_PROPERTY(QString HwAddress READ hwAddress)
public:
    explicit FakeAccessPoint(QObject *parent)
        : QDBusAbstractAdaptor(parent)
    {}
    QByteArray ssid() const
    {
        std::lock_guard guard(network().lock);
        // Returns the raw bytes; the hidden-network row leaves this null while still joined.
        return network().ssid;
    }
    // Fixed value that readsTheActiveAccessPoint compares as the BSSID.
    QString hwAddress() const { return "02:00:00:00:00:07"; }
};

class WifiInfoTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void noNetworkManagerGivesNoInterfaces();
    void readsTheActiveAccessPoint_data();
    void readsTheActiveAccessPoint();
    void installedProviderReplacesNetworkManager();

private:
    void startNetworkManager();

    // The dbus-daemon child process whose printed address both the client and the server
    // connection use.
    QProcess bus;
    QString address;
    QThread serverThread;
    // Owned here but moved to serverThread, so they are created and destroyed through that thread.
    std::unique_ptr<QObject> root, wired, wifi, accessPoint;
};

void WifiInfoTest::initTestCase()
{
    // --print-address=1 writes the bus address as one line on stdout, which is read below.
    bus.start("dbus-daemon", {"--session", "--nofork", "--nopidfile", "--print-address=1",
                              "--address=unix:tmpdir=" + QDir::tempPath()});
    QVERIFY(bus.waitForStarted());
    // Waits up to 5 s in 100 ms reads for the address line to appear.
    QTRY_VERIFY_WITH_TIMEOUT(bus.canReadLine() || bus.waitForReadyRead(100), 5000);
    address = QString::fromUtf8(bus.readLine()).trimmed();
    QVERIFY(!address.isEmpty());
    // The client reads the system bus; here it is the private one.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", address.toUtf8());
    serverThread.start();
}

void WifiInfoTest::cleanupTestCase()
{
    // The objects belong to serverThread, so each is deleted there by a blocking queued call; this
    // must happen before quit() while that thread's event loop can still run the calls.
    for (auto *object : {&root, &wired, &wifi, &accessPoint})
        if (*object)
            QMetaObject::invokeMethod(
                object->get(), [object] { object->reset(); }, Qt::BlockingQueuedConnection);
    serverThread.quit();
    serverThread.wait();
    bus.terminate();
    bus.waitForFinished();
}

void WifiInfoTest::startNetworkManager()
{
    // The objects answer from their own thread while the client blocks on its call.
    QDBusConnection server = QDBusConnection::connectToBus(address, "fake-network-manager");
    QVERIFY(server.isConnected());
    for (auto *object : {&root, &wired, &wifi, &accessPoint})
        *object = std::make_unique<QObject>();
    // Adaptors are children of their object and move with it to the server thread.
    new FakeManager(root.get());
    new FakeDevice(wired.get(), 1, "eth0");
    new FakeDevice(wifi.get(), 2, "wlan0");
    new FakeWireless(wifi.get());
    new FakeAccessPoint(accessPoint.get());
    // Moved before registration so every incoming call is delivered on serverThread from the
    // start.
    for (auto *object : {&root, &wired, &wifi, &accessPoint})
        (*object)->moveToThread(&serverThread);
    QVERIFY(server.registerObject(kNmPath, root.get(), QDBusConnection::ExportAdaptors));
    QVERIFY(server.registerObject(kWiredPath, wired.get(), QDBusConnection::ExportAdaptors));
    QVERIFY(server.registerObject(kWifiPath, wifi.get(), QDBusConnection::ExportAdaptors));
    QVERIFY(server.registerObject(kApPath, accessPoint.get(), QDBusConnection::ExportAdaptors));
    // The service name is claimed last, so the client can only find it once all four paths answer.
    QVERIFY(server.registerService("org.freedesktop.NetworkManager"));
}

void WifiInfoTest::noNetworkManagerGivesNoInterfaces()
{
    // Runs before any service is registered on the private bus; the fake is started only after
    // this check.
    QVERIFY(WifiInfo::interfaces().isEmpty());
    startNetworkManager();
}

void WifiInfoTest::readsTheActiveAccessPoint_data()
{
    QTest::addColumn<QByteArray>("ssid");
    QTest::addColumn<bool>("joined");
    QTest::addColumn<QString>("expected"); // null: no entries
    QTest::newRow("joined to a dongle") << QByteArray("Beamo_3F2A") << true << "Beamo_3F2A";
    QTest::newRow("joined, UTF-8 name") << QByteArray("家里的WiFi") << true << "家里的WiFi";
    QTest::newRow("not joined") << QByteArray("Beamo_3F2A") << false << QString();
    // A null SSID while joined must still give no entries, the same as not being joined.
    QTest::newRow("hidden network") << QByteArray() << true << QString();
}

void WifiInfoTest::readsTheActiveAccessPoint()
{
    QFETCH(QByteArray, ssid);
    QFETCH(bool, joined);
    QFETCH(QString, expected);
    {
        // The scope releases the lock before interfaces() is called; the getters on serverThread
        // take it while the client waits for their answer, so holding it here would deadlock.
        std::lock_guard guard(network().lock);
        network().ssid = ssid;
        network().joined = joined;
    }
    const QList<WifiInfo::Interface> interfaces = WifiInfo::interfaces();
    QCOMPARE(interfaces.size(), 1); // the wired device is not a Wi-Fi interface
    QCOMPARE(interfaces[0].name, QString("wlan0"));
    if (expected.isNull()) {
        QVERIFY(interfaces[0].info.isEmpty());
        return;
    }
    QCOMPARE(interfaces[0].info.value("SSID").toString(), expected);
    // SSID is compared as decoded text and SSIDDATA as the exact bytes, so the UTF-8 row checks
    // both forms.
    QCOMPARE(interfaces[0].info.value("SSIDDATA").toByteArray(), ssid);
    QCOMPARE(interfaces[0].info.value("BSSID").toString(), QString("02:00:00:00:00:07"));
}

void WifiInfoTest::installedProviderReplacesNetworkManager()
{
    {
        // NetworkManager is given a different SSID so the last check can tell whether the fake or
        // NetworkManager answered.
        std::lock_guard guard(network().lock);
        network().ssid = "Home";
        network().joined = true;
    }
    {
        // While fake exists it answers instead of NetworkManager; its destruction at the closing
        // brace restores NetworkManager.
        FakeWifiInfo fake;
        fake.setSsid("Beamo_test");
        QCOMPARE(WifiInfo::interfaces().value(0).info.value("SSID").toString(), QString("Beamo_test"));
        fake.setInterfaces({});
        QVERIFY(WifiInfo::interfaces().isEmpty());
    }
    QCOMPARE(WifiInfo::interfaces().value(0).info.value("SSID").toString(), QString("Home")); // NetworkManager again
}

QTEST_GUILESS_MAIN(WifiInfoTest)
#include "tst_wifiinfo.moc"
