// TOLVA_TEST_NEEDS_MDNS: runs in a network namespace of its own with an mDNS daemon on lo
// (tests/support/run-test.sh), never on this machine's own network.
#include "AKAirplayManager.h"
#include "AppManager.h"
#include "AvahiPublisher.h"
#include "Bonjour.h"
#include "SimulatedReceiver.h"
#include "ViewTestHelpers.h"

#include <QNetworkInterface>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Stands in for the app's screen and records the device the manager reports as connected. QPointer
// clears itself if that device is destroyed, so the later wait on it never reads a freed object.
class Screen : public QObject,
               public AKAirplayManagerDelegate,
               public AKAirplayManagerDelegate::DidConnectToDevice,
               public AKDeviceDelegate
{
public:
    void managerDidConnectToDevice(AKAirplayManager *, AKDevice *device) override { connected = device; }
    QPointer<AKDevice> connected;
};

} // namespace

// Receivers published through the daemon are found, resolved and connected by the app's own
// avahi back-end: the whole road on real mDNS.
class AirplayMdnsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void publishedServicesAreFoundInOneBatch();
    void resolveGivesHostPortAndIPv4();
    void pickConnectsEndToEnd();

private:
    // Both receivers serve on localhost, each on its own port; the dongle is published too, so the
    // end-to-end test can check that it is never contacted.
    std::unique_ptr<SimulatedReceiver> tv, dongle;
    std::unique_ptr<AvahiPublisher> publisher;
};

void AirplayMdnsTest::initTestCase()
{
    // The variable's value becomes the skip reason.
    if (qEnvironmentVariableIsSet("TOLVA_MDNS_UNAVAILABLE"))
        QSKIP(qPrintable("mDNS test skipped: " + qEnvironmentVariable("TOLVA_MDNS_UNAVAILABLE")));
    // Only lo here: anything else would mean the test escaped its namespace.
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces())
        QVERIFY2(interface.type() == QNetworkInterface::Loopback, qPrintable(interface.name()));
    BonjourBrowser::install(nullptr);
    // The non-ASCII instance name checks that names survive the round trip through mDNS unchanged.
    tv = std::make_unique<SimulatedReceiver>("客厅电视", "Living-Room-TV-2.local.");
    dongle = std::make_unique<SimulatedReceiver>("Beamo-Sample", "TolvaTV-Sample.local.");
    QVERIFY(tv->start() && dongle->start());
    publisher = std::make_unique<AvahiPublisher>();
    QVERIFY2(publisher->isConnected(), qPrintable(publisher->error()));
    QVERIFY2(publisher->addAddress("Living-Room-TV-2.local", "127.0.0.1"), qPrintable(publisher->error()));
    QVERIFY2(publisher->addAddress("TolvaTV-Sample.local", "127.0.0.1"), qPrintable(publisher->error()));
    QVERIFY2(publisher->addService(tv->name(), "_airplay._tcp", tv->port(), "Living-Room-TV-2.local"),
             qPrintable(publisher->error()));
    QVERIFY2(publisher->addService(dongle->name(), "_airplay._tcp", dongle->port(), "TolvaTV-Sample.local"),
             qPrintable(publisher->error()));
    QVERIFY2(publisher->commit(), qPrintable(publisher->error()));
    // The tests start only once the daemon reports the records as established, or after 15 s at
    // most.
    QTRY_VERIFY_WITH_TIMEOUT(publisher->isEstablished(), 15000);
}

void AirplayMdnsTest::cleanupTestCase()
{
    // The publisher is destroyed first, before either receiver.
    publisher.reset();
    tv.reset();
    dongle.reset();
}

void AirplayMdnsTest::publishedServicesAreFoundInOneBatch()
{
    BonjourBrowser browser;
    QList<QPair<BonjourService, bool>> reports;
    // Keeps every report together with its "more" flag; a false flag marks the end of a batch.
    connect(&browser, &BonjourBrowser::serviceFound, this, [&reports](const BonjourService &service, bool more) {
        reports.append({service, more});
    });
    browser.searchForServices("_airplay._tcp");
    // Waits until a report closes a batch, so all the names are in before they are checked.
    QTRY_VERIFY_WITH_TIMEOUT(!reports.isEmpty() && !reports.last().second, 15000);
    QStringList names;
    for (const auto &[service, more] : reports) {
        names << service.name;
        QCOMPARE(service.type, "_airplay._tcp");
        QCOMPARE(service.domain, "local");
        // The interface index of each service must map to a loopback interface.
        QCOMPARE(QNetworkInterface::interfaceFromIndex(service.interfaceIndex).type(), QNetworkInterface::Loopback);
    }
    names.sort();
    QCOMPARE(names, QStringList({"Beamo-Sample", "客厅电视"}));
    QCOMPARE(reports.first().second, true); // one batch: only the last ends it
}

void AirplayMdnsTest::resolveGivesHostPortAndIPv4()
{
    for (SimulatedReceiver *receiver : {tv.get(), dongle.get()}) {
        // The -1 is the interface index; the test expects the resolver to find each service anyway
        // and to emit exactly one BonjourAddress as the signal's first argument.
        BonjourResolve resolve({receiver->name(), "_airplay._tcp", "local", -1});
        QSignalSpy resolved(&resolve, &BonjourResolve::resolved);
        resolve.start(20);
        QTRY_COMPARE_WITH_TIMEOUT(resolved.count(), 1, 15000);
        const auto address = resolved.first().first().value<BonjourAddress>();
        // The resolved host name keeps its trailing dot, matching the receiver's own.
        QCOMPARE(address.hostName, receiver->hostName());
        QCOMPARE(address.port, receiver->port());
        QCOMPARE(address.ipv4, "127.0.0.1");
    }
}

void AirplayMdnsTest::pickConnectsEndToEnd()
{
    ViewTest::TestWindow window;
    Screen screen;
    AKAirplayManager manager;
    manager.setDelegate(&screen);
    manager.findDevices();
    // findDevices shows its results as an action sheet; the newest visible sheet is used.
    QTRY_VERIFY_WITH_TIMEOUT(!ActionSheet::visibleSheets().empty(), 15000);
    ActionSheet *sheet = ActionSheet::visibleSheets().back();
    int tvButton = -1;
    for (int i = 0; i < sheet->numberOfButtons(); ++i)
        if (sheet->buttonTitleAtIndex(i) == tv->name())
            tvButton = i;
    // This rejects both "not found" (-1) and index 0.
    QVERIFY(tvButton > 0);
    sheet->pressButtonAtIndex(tvButton);
    QTRY_VERIFY_WITH_TIMEOUT(screen.connected, 15000);
    // The connected device carries the resolved host name, and the app records the resolved IPv4
    // address.
    QCOMPARE(screen.connected->hostname(), "Living-Room-TV-2.local.");
    QCOMPARE(AppManager::instance().ipString, "127.0.0.1");
    // Connecting sends POST /reverse first, and sending a URL adds POST /play on the same
    // receiver; the dongle is never connected to.
    QTRY_COMPARE(tv->requestLines(), QStringList{"POST /reverse"});
    screen.connected->sendContentURL("http://127.0.0.1:8090/media/clip-a.mp4");
    QTRY_COMPARE(tv->requestLines(), QStringList({"POST /reverse", "POST /play"}));
    QCOMPARE(dongle->connectionsAccepted(), 0);
}

QTEST_MAIN(AirplayMdnsTest)
#include "tst_airplaymdns.moc"
