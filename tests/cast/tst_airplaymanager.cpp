#include "AKAirplayManager.h"
#include "AppManager.h"
#include "Controls.h"
#include "FakeBonjour.h"
#include "Fixtures.h"
#include "Scheduler.h"
#include "SimulatedReceiver.h"
#include "UserDefaults.h"
#include "ViewTestHelpers.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <memory>

namespace {

using Delegate = AKAirplayManagerDelegate;

// The screen that asks for a receiver, recording what reaches it. Which optional operations it
// implements is chosen by the classes below.
class Screen : public QObject, public Delegate, public AKDeviceDelegate
{
public:
    // Counts the messages the connected device sends back.
    void deviceDidSendBackMessage(AKDevice *, const QString &) override { ++answers; }
    int answers = 0;
    QStringList events;
    // A QPointer, so it reads null if the device is destroyed; connectedDeviceOutlivesItsManager
    // relies on it staying set.
    QPointer<AKDevice> connected;
    QList<QPointer<AKDevice>> found;
    // Runs at the end of didConnect, after the snapshots have been taken.
    std::function<void(AKDevice *)> whenConnected;
    // Taken in didFind, to show what the manager had stored before telling the screen.
    QVariant hostnameAtFind, portAtFind, ipAtFind;
    QString ipStringAtFind;
    QVariant ipStrAtConnect;
    QString ipStringAtConnect;

protected:
    // Protected, so only a subclass's override reaches it; a screen hears only the operations its
    // class implements.
    void didFind(AKDevice *device)
    {
        events << "found " + device->hostname();
        found << device;
        // Reads the same three keys that init clears, so a key the manager has not written is an
        // invalid QVariant.
        hostnameAtFind = UserDefaults::standard().objectForKey("hostname");
        portAtFind = UserDefaults::standard().objectForKey("port");
        ipAtFind = UserDefaults::standard().objectForKey("ipStr");
        ipStringAtFind = AppManager::instance().ipString;
    }
    void didConnect(AKDevice *device)
    {
        events << "connected " + device->hostname();
        connected = device;
        ipStrAtConnect = UserDefaults::standard().objectForKey("ipStr");
        ipStringAtConnect = AppManager::instance().ipString;
        // The hand-over: screens send their content from here.
        if (whenConnected)
            whenConnected(device);
    }
};

// Takes every operation: the video player's kind of screen.
class PlayingScreen : public Screen,
                      public Delegate::DidFindDevice,
                      public Delegate::DidConnectToDevice,
                      public Delegate::DidCancelConnect
{
public:
    void managerDidFindDevice(AKAirplayManager *, AKDevice *device) override { didFind(device); }
    void managerDidConnectToDevice(AKAirplayManager *, AKDevice *device) override { didConnect(device); }
    // Recorded as "cancelled", which iPhoneChoice looks for.
    void managerDidCancelConnect(AKAirplayManager *) override { events << "cancelled"; }
};

// Takes the connection but not the cancel.
class ConnectingScreen : public Screen, public Delegate::DidFindDevice, public Delegate::DidConnectToDevice
{
public:
    void managerDidFindDevice(AKAirplayManager *, AKDevice *device) override { didFind(device); }
    void managerDidConnectToDevice(AKAirplayManager *, AKDevice *device) override { didConnect(device); }
};

// Only hears of the devices found.
class FindingScreen : public Screen, public Delegate::DidFindDevice
{
public:
    void managerDidFindDevice(AKAirplayManager *, AKDevice *device) override { didFind(device); }
};

// Any kind other than these two, such as "playing", gets the full PlayingScreen.
std::unique_ptr<Screen> makeScreen(const QString &kind)
{
    if (kind == "connecting")
        return std::make_unique<ConnectingScreen>();
    if (kind == "finding")
        return std::make_unique<FindingScreen>();
    return std::make_unique<PlayingScreen>();
}

// A port on 127.0.0.1 whose listen queue is full: a connection to it is neither accepted nor
// refused, it hangs.
class HungPort
{
public:
    HungPort()
    {
        // A backlog of zero with accepting paused; the three filler sockets then take up whatever
        // queue is left, so a later connect hangs.
        server.setListenBacklogSize(0);
        server.listen(QHostAddress::LocalHost);
        server.pauseAccepting();
        for (auto &socket : fillers) {
            socket = std::make_unique<QTcpSocket>();
            socket->connectToHost(QHostAddress::LocalHost, server.serverPort());
        }
        // Lets the fillers' connects go out before the port is handed on.
        QTest::qWait(100);
    }
    quint16 port() const { return server.serverPort(); }

private:
    QTcpServer server;
    std::unique_ptr<QTcpSocket> fillers[3];
};

// A port on 127.0.0.1 where nothing listens.
quint16 closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    // The server closes when it goes out of scope on return, leaving a port with nothing
    // listening.
    return server.serverPort();
}

DeviceProfile device(DeviceProfile::Idiom idiom, const QString &version)
{
    // A pad is 768 × 1024 at scale 2; a phone takes the default profile.
    DeviceProfile profile = idiom == DeviceProfile::Idiom::Pad ? DeviceProfile{768, 1024, 2} : DeviceProfile{};
    profile.idiom = idiom;
    profile.systemVersion = version;
    return profile;
}

QStringList names(int count)
{
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list << QStringLiteral("电视 %1").arg(i);
    return list;
}

ActionSheet *shownSheet()
{
    const auto sheets = ActionSheet::visibleSheets();
    // The last visible sheet is taken as the shown one; null when there is none.
    return sheets.empty() ? nullptr : sheets.back();
}

QStringList titlesOf(ActionSheet *sheet)
{
    QStringList titles;
    // A null sheet gives an empty list.
    for (int i = 0; sheet && i < sheet->numberOfButtons(); ++i)
        titles << sheet->buttonTitleAtIndex(i);
    return titles;
}

} // namespace

// Discovery, the two pickers and the one connection, against a fake Bonjour and simulated
// receivers on 127.0.0.1.
class AirplayManagerTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pickerFollowsTheDevice_data();
    void pickerFollowsTheDevice();
    void pickerShowsOnceWithTheFirstBatch();
    void checkingCollectsEveryBatchAndShowsNothing();
    void tableRowResolvesAndClosesHalfASecondLater();
    void touchOutsideTheBoxClosesSilently();
    void connectsWhereTheHostNameSays_data();
    void connectsWhereTheHostNameSays();
    void connectionIsRecordedThenReversedThenHandedOver_data();
    void connectionIsRecordedThenReversedThenHandedOver();
    void secondResolveWhileConnectingOpensNoSecondConnection();
    void iPhoneChoice_data();
    void iPhoneChoice();
    void failedConnectionFreesTheManager_data();
    void failedConnectionFreesTheManager();
    void releasedManagerMidResolveHearsNothing();
    void connectedDeviceOutlivesItsManager();

private:
    // A phone window, a manager of the screen's, and a browse that found `services`.
    void browse(const QStringList &services, bool check = false);
    // Picks the service in the action sheet (1 = the first service).
    void pick(int index);

    std::unique_ptr<TestClock> clock;
    std::unique_ptr<FakeBonjour> bonjour;
    std::unique_ptr<SimulatedReceiver> receiver, other;
    std::unique_ptr<ViewTest::TestWindow> window;
    std::unique_ptr<Screen> screen;
    std::unique_ptr<AKAirplayManager> manager;
};

void AirplayManagerTest::init()
{
    clock = std::make_unique<TestClock>();
    bonjour = std::make_unique<FakeBonjour>();
    receiver = std::make_unique<SimulatedReceiver>("客厅电视", "Living-Room-TV.local.");
    other = std::make_unique<SimulatedReceiver>("Beamo-Sample", "TolvaTV-Sample.local.");
    QVERIFY(receiver->start() && other->start());
    // Resolving a receiver's name gives its host name, its port and 127.0.0.1.
    bonjour->setAddress(receiver->name(), {receiver->hostName(), receiver->port(), "127.0.0.1"});
    bonjour->setAddress(other->name(), {other->hostName(), other->port(), "127.0.0.1"});
    // Cleared so the snapshots start out invalid and show only what the manager writes.
    for (const char *key : {"hostname", "port", "ipStr"})
        UserDefaults::standard().removeObjectForKey(key);
    AppManager::instance().ipString.clear();
    screen = std::make_unique<PlayingScreen>();
}

void AirplayManagerTest::cleanup()
{
    // The manager goes before the screen it reports to.
    manager.reset();
    screen.reset();
    // Cancels any sheet left open, for example by a failed test.
    for (ActionSheet *sheet : ActionSheet::visibleSheets())
        sheet->pressButtonAtIndex(sheet->cancelButtonIndex());
    window.reset();
    receiver.reset();
    other.reset();
    bonjour.reset();
    clock.reset();
}

void AirplayManagerTest::browse(const QStringList &services, bool check)
{
    // Keeps a window the test made with its own profile.
    if (!window)
        window = std::make_unique<ViewTest::TestWindow>();
    manager = std::make_unique<AKAirplayManager>();
    manager->setDelegate(screen.get());
    manager->setIfCheckDevice(check);
    manager->findDevices();
    bonjour->announce(services);
    // Waits until the manager holds as many services as were announced.
    QTRY_COMPARE(manager->foundServices().size(), services.size());
}

void AirplayManagerTest::pick(int index)
{
    ActionSheet *sheet = shownSheet();
    QVERIFY(sheet);
    sheet->pressButtonAtIndex(index);
}

void AirplayManagerTest::pickerFollowsTheDevice_data()
{
    using I = DeviceProfile::Idiom;
    QTest::addColumn<DeviceProfile>("profile");
    QTest::addColumn<int>("services");
    QTest::addColumn<bool>("table");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<bool>("scrolls");
    // Phones always get the sheet. Pads get the table only from 8.0; 7.1 and "10.0" both get the
    // sheet, the latter because, compared as text, "10.0" comes before "8.0".
    QTest::newRow("phone") << device(I::Phone, "8.1") << 3 << false << QSize() << false;
    // Three 40-point rows make a 120-high box. Ten or more are capped at 400, and the table then
    // scrolls, as it does with exactly ten.
    QTest::newRow("tablet 8.1") << device(I::Pad, "8.1") << 3 << true << QSize(300, 120) << false;
    QTest::newRow("tablet 10.0: before 8.0 as text") << device(I::Pad, "10.0") << 3 << false << QSize() << false;
    QTest::newRow("tablet 7.1") << device(I::Pad, "7.1") << 3 << false << QSize() << false;
    QTest::newRow("tablet 9.0, twelve") << device(I::Pad, "9.0") << 12 << true << QSize(300, 400) << true;
    QTest::newRow("tablet 8.0, ten fill the box") << device(I::Pad, "8.0") << 10 << true << QSize(300, 400) << true;
}

void AirplayManagerTest::pickerFollowsTheDevice()
{
    QFETCH(DeviceProfile, profile);
    QFETCH(int, services);
    QFETCH(bool, table);
    QFETCH(QSize, box);
    QFETCH(bool, scrolls);
    window = std::make_unique<ViewTest::TestWindow>(profile);
    browse(names(services));
    if (!table) {
        ActionSheet *sheet = shownSheet();
        QVERIFY(sheet);
        // "iPhone" comes first, then the services, then cancel. With three services the cancel
        // index is 4.
        QCOMPARE(titlesOf(sheet), QStringList{"iPhone"} + names(services) + QStringList{"取消"});
        QCOMPARE(sheet->cancelButtonIndex(), services + 1);
        QVERIFY(sheet->title().isEmpty());
        QCOMPARE(sheet->actionSheetStyle(), ActionSheet::Style::BlackTranslucent);
        // With the sheet there is no table control.
        QVERIFY(!manager->deviceControl());
        return;
    }
    QVERIFY(!shownSheet());
    QWidget *control = manager->deviceControl();
    QVERIFY(control);
    QCOMPARE(control->parentWidget(), window->get());
    // The control covers the whole window and dims it.
    QCOMPARE(control->size(), QSize(profile.width, profile.height));
    const QColor dim = ui::backgroundColor(control);
    // Compared through the colour's name so alpha is ignored there; alpha is checked as 128 on its
    // own.
    QCOMPARE(QColor::fromRgbF(dim.redF(), dim.greenF(), dim.blueF()).name(),
             QColor::fromRgbF(0.16f, 0.17f, 0.21f).name());
    QCOMPARE(dim.alpha(), 128);
    ImageView *boxView = manager->bgImageView();
    QCOMPARE(boxView->size(), box);
    // The box is centred in the control.
    QCOMPARE(boxView->geometry().center(), control->rect().center());
    QCOMPARE(boxView->layer().cornerRadius, 7.0);
    TableView *list = manager->tableView();
    QCOMPARE(list->parentWidget(), boxView);
    QCOMPARE(list->size(), box);
    QCOMPARE(list->scrollEnabled, scrolls);
    QCOMPARE(list->numberOfRows(0), services);
    QCOMPARE(list->rectForRow({0, 1}).height(), 40.0);
    QCOMPARE(list->separatorColor, QColor(Qt::black));
    const auto cells = list->visibleCells();
    // At most ten rows fit the 400-high box.
    QCOMPARE(int(cells.size()), std::min(services, 10));
    for (TableViewCell *cell : cells) {
        const int row = list->indexPathForCell(cell)->row;
        auto *label = cell->contentView()->findChild<Label *>("name");
        QVERIFY(label);
        QCOMPARE(label->text(), names(services).at(row));
        QCOMPARE(label->textColor(), QColor(Qt::blue));
        QCOMPARE(label->textAlignment(), Qt::AlignHCenter);
        QCOMPARE(cell->reuseIdentifier(), "SELECTCELL");
    }
    if (scrolls) { // the rows below the box show their own names too
        list->scrollToRow({0, services - 1}, false);
        for (TableViewCell *cell : list->visibleCells())
            QCOMPARE(cell->contentView()->findChild<Label *>("name")->text(),
                     names(services).at(list->indexPathForCell(cell)->row));
    }
    // The screen that asked goes, and its picker with it.
    QPointer<QWidget> shown(control);
    // Releasing the manager must hide the table it put up.
    manager.reset();
    QVERIFY(!shown || !shown->isVisible());
}

void AirplayManagerTest::pickerShowsOnceWithTheFirstBatch()
{
    browse({"客厅电视", "卧室"});
    // Only the first batch brings up a sheet.
    QCOMPARE(ActionSheet::visibleSheets().size(), size_t(1));
    // Later batches are not collected and show nothing.
    bonjour->announce({"书房"});
    // Waits until the combined count of services and events stops changing, so a late batch would
    // have been seen.
    QVERIFY(TestSupport::waitQuiet([this] { return manager->foundServices().size() + screen->events.size(); }));
    QCOMPARE(manager->foundServices().size(), 2);
    QCOMPARE(ActionSheet::visibleSheets().size(), size_t(1));
    // "取消" tells nobody; asking again shows the services collected, at once.
    pick(3);
    QVERIFY(!shownSheet());
    QVERIFY(screen->events.isEmpty());
    // Asking again shows a sheet at once with the services already collected.
    manager->findDevices();
    QCOMPARE(titlesOf(shownSheet()), QStringList({"iPhone", "客厅电视", "卧室", "取消"}));
    // The screen that asked goes, and its picker with it.
    manager.reset();
    QVERIFY(!shownSheet());
}

void AirplayManagerTest::checkingCollectsEveryBatchAndShowsNothing()
{
    // With checking on, every batch is collected, duplicates included; no picker is shown and
    // nothing is resolved.
    browse({"客厅电视", "Beamo-Sample"}, true);
    bonjour->announce({"书房"});
    bonjour->announce({"客厅电视"}); // reported again: kept again
    QTRY_COMPARE(manager->foundServices().size(), 4);
    QStringList seen;
    for (const BonjourService &service : manager->foundServices())
        seen << service.name;
    QCOMPARE(seen, QStringList({"客厅电视", "Beamo-Sample", "书房", "客厅电视"}));
    QVERIFY(!shownSheet());
    QVERIFY(!manager->deviceControl());
    QVERIFY(bonjour->resolveRequests().isEmpty());
}

void AirplayManagerTest::tableRowResolvesAndClosesHalfASecondLater()
{
    window = std::make_unique<ViewTest::TestWindow>(device(DeviceProfile::Idiom::Pad, "9.0"));
    browse({"书房", receiver->name(), other->name()});
    TableView *list = manager->tableView();
    QVERIFY(list);
    // Row 1 is the receiver, since "书房" is row 0.
    TAP(list->cellForRow({0, 1}));
    QCOMPARE(bonjour->resolveRequests(), QStringList{receiver->name()});
    // The control closes exactly half a second after the tap: still there at 0.49, gone at 0.50.
    clock->advance(0.49);
    QVERIFY(manager->deviceControl());
    clock->advance(0.01);
    QVERIFY(!manager->deviceControl());
    QTRY_COMPARE(screen->events, QStringList({"found " + receiver->hostName(), "connected " + receiver->hostName()}));
}

void AirplayManagerTest::touchOutsideTheBoxClosesSilently()
{
    window = std::make_unique<ViewTest::TestWindow>(device(DeviceProfile::Idiom::Pad, "9.0"));
    browse({receiver->name(), other->name()});
    QWidget *control = manager->deviceControl();
    QVERIFY(control);
    // Inside the box (below the two rows) nothing happens.
    QTest::mousePress(manager->bgImageView(), Qt::LeftButton, {}, QPoint(150, 75));
    QVERIFY(manager->deviceControl());
    QTest::mousePress(control, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!manager->deviceControl());
    clock->advance(1);
    // A second later nothing has been resolved and the screen has heard nothing.
    QVERIFY(bonjour->resolveRequests().isEmpty());
    QVERIFY(screen->events.isEmpty());
}

void AirplayManagerTest::connectsWhereTheHostNameSays_data()
{
    QTest::addColumn<QString>("hostName");
    QTest::addColumn<QString>("resolved");
    QTest::newRow("dashes of an address") << "127-0-0-1.local."
                                          << "127.0.0.2";
    QTest::newRow("four dash parts, no address") << "Living-Room-TV-2.local."
                                                 << "127.0.0.1";
    QTest::newRow("dashes, a number too large") << "300-1-1-1.local."
                                                << "127.0.0.1";
    QTest::newRow("three dash parts") << "Living-Room-TV.local."
                                      << "127.0.0.1";
    QTest::newRow("the dongle") << "TolvaTV-Sample.local."
                                << "127.0.0.1";
}

void AirplayManagerTest::connectsWhereTheHostNameSays()
{
    QFETCH(QString, hostName);
    QFETCH(QString, resolved);
    // The receiver listens on 127.0.0.1 only: any other address is refused.
    bonjour->setAddress("TV", {hostName, receiver->port(), resolved});
    browse({"TV"});
    pick(1);
    QTRY_COMPARE(screen->events, QStringList({"found " + hostName, "connected " + hostName}));
    // The address actually used is recorded in AppManager.
    QCOMPARE(AppManager::instance().ipString, "127.0.0.1");
    // The receiver counts on its own thread, which may take the connection after the client
    // has seen it up.
    QTRY_COMPARE(receiver->connectionsAccepted(), 1);
}

void AirplayManagerTest::connectionIsRecordedThenReversedThenHandedOver_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("requests");
    // The playing screen's hand-over sends the content, giving a reverse and then a play. A
    // finding screen is never handed the device, so the connection opens but nothing is written.
    QTest::newRow("a screen that takes the connection") << "playing" << QStringList{"POST /reverse", "POST /play"};
    QTest::newRow("a screen that only hears of devices") << "finding" << QStringList{};
}

void AirplayManagerTest::connectionIsRecordedThenReversedThenHandedOver()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, requests);
    screen = makeScreen(kind);
    // The screens send their content from the hand-over.
    screen->whenConnected = [](AKDevice *device) { device->sendContentURL("http://127.0.0.1:8090/media/clip-a.mp4"); };
    browse({receiver->name()});
    pick(1);
    QTRY_COMPARE(receiver->connectionsAccepted(), 1);
    QTRY_COMPARE(AppManager::instance().ipString, "127.0.0.1");
    // The reached address is stored under "ipStr" as well.
    QCOMPARE(UserDefaults::standard().objectForKey("ipStr").toString(), "127.0.0.1");
    QTRY_COMPARE(receiver->requestLines(), requests);
    // Told of the device once the connection had started: what it connects to was stored,
    // the address it reached not yet.
    QCOMPARE(screen->events.first(), "found " + receiver->hostName());
    // At find time the host name and the port (as a string) were stored, but not yet the address.
    QCOMPARE(screen->hostnameAtFind.toString(), "Living-Room-TV.local.");
    QCOMPARE(screen->portAtFind, QVariant(QString::number(receiver->port())));
    QVERIFY(!screen->ipAtFind.isValid());
    QVERIFY(screen->ipStringAtFind.isEmpty());
    if (kind == "playing") {
        QCOMPARE(screen->events.last(), "connected " + receiver->hostName());
        QCOMPARE(screen->ipStringAtConnect, "127.0.0.1");
        QCOMPARE(screen->ipStrAtConnect.toString(), "127.0.0.1");
        QCOMPARE(manager->connectedDevice(), screen->connected.data());
        QVERIFY(manager->connectedDevice()->connected());
        QTRY_VERIFY(screen->answers > 0); // the devices answer to it
    } else {
        // Waits until the receiver is quiet, so that no late event is missed before counting.
        QVERIFY(TestSupport::receiverSettled(*receiver));
        QCOMPARE(screen->events.size(), 1);
        // The manager keeps the device even though no screen took it.
        QVERIFY(manager->connectedDevice());
    }
    QVERIFY(receiver->contractViolations().isEmpty());
}

void AirplayManagerTest::secondResolveWhileConnectingOpensNoSecondConnection()
{
    // The hung port keeps the first connection pending, so the manager still holds a tempDevice.
    HungPort hung;
    bonjour->setAddress("书房", {"Study.local.", hung.port(), "127.0.0.1"});
    browse({"书房", other->name()});
    pick(1);
    QTRY_COMPARE(screen->events, QStringList{"found Study.local."});
    QVERIFY(manager->tempDevice());
    manager->findDevices();
    pick(2);
    // The second pick still reports the find, but opens no connection while the first is pending.
    QTRY_COMPARE(screen->events, QStringList({"found Study.local.", "found TolvaTV-Sample.local."}));
    QVERIFY(TestSupport::receiverSettled(*other));
    QCOMPARE(other->connectionsAccepted(), 0);
    // The pending device stays the first one found.
    QCOMPARE(manager->tempDevice(), screen->found.first().data());
}

void AirplayManagerTest::iPhoneChoice_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("connectFirst");
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<bool>("cancelled");
    // pick(0) is "iPhone". Before any connection it only cancels and nothing reaches the receiver.
    // A screen that was already connected also gets a second reverse. A screen without the cancel
    // operation gets neither.
    QTest::newRow("before any connection: nothing written") << "playing" << false << QStringList{} << true;
    QTest::newRow("connected: reversed again")
        << "playing" << true << QStringList{"POST /reverse", "POST /reverse"} << true;
    QTest::newRow("a screen without the cancel") << "connecting" << true << QStringList{"POST /reverse"} << false;
}

void AirplayManagerTest::iPhoneChoice()
{
    QFETCH(QString, kind);
    QFETCH(bool, connectFirst);
    QFETCH(QStringList, requests);
    QFETCH(bool, cancelled);
    screen = makeScreen(kind);
    browse({receiver->name()});
    if (connectFirst) {
        pick(1);
        QTRY_VERIFY(screen->connected);
        // Waits for the first reverse before asking again, so the count of requests is exact.
        QTRY_COMPARE(receiver->requestLines().size(), 1);
        manager->findDevices();
    }
    pick(0);
    QCOMPARE(screen->events.contains("cancelled"), cancelled);
    QTRY_COMPARE(receiver->requestLines(), requests);
    QVERIFY(TestSupport::receiverSettled(*receiver));
    // Checked again after settling, so that no request arrives late.
    QCOMPARE(receiver->requestLines(), requests);
    if (!connectFirst)
        QCOMPARE(receiver->connectionsAccepted(), 0);
}

void AirplayManagerTest::failedConnectionFreesTheManager_data()
{
    QTest::addColumn<bool>("hangs");
    QTest::newRow("refused") << false;
    QTest::newRow("never answered") << true;
}

void AirplayManagerTest::failedConnectionFreesTheManager()
{
    QFETCH(bool, hangs);
    HungPort hung;
    // When hanging, the hung port; otherwise a closed port, where the connection is refused.
    bonjour->setAddress("书房", {"Study.local.", hangs ? hung.port() : closedPort(), "127.0.0.1"});
    browse({"书房", receiver->name()});
    pick(1);
    QTRY_COMPARE(screen->events, QStringList{"found Study.local."});
    if (hangs) {
        // Lets the connect attempt start before the clock moves.
        QTest::qWait(100);
        // The attempt is given up at 20 seconds on the test clock: still connecting at 19.9, done
        // at 20.
        clock->advance(19.9);
        QVERIFY(manager->tempDevice()); // still connecting
        clock->advance(0.1);
    }
    QTRY_VERIFY(!manager->tempDevice());
    QVERIFY(!manager->connectedDevice());
    // Silent, and the next pick connects.
    manager->findDevices();
    pick(2);
    QTRY_COMPARE(screen->events.last(), "connected " + receiver->hostName());
    // Three events: the two finds and the receiver's connect; the failure itself reports nothing.
    QCOMPARE(screen->events.size(), 3);
}

void AirplayManagerTest::releasedManagerMidResolveHearsNothing()
{
    // Holds resolves so that the manager can be released while one is pending.
    bonjour->holdResolves(true);
    browse({receiver->name()});
    QCOMPARE(bonjour->runningBrowses(), 1);
    pick(1);
    QCOMPARE(bonjour->pendingResolves(), 1);
    manager.reset();
    // Releasing the manager drops its pending resolve and stops its browse.
    QCOMPARE(bonjour->pendingResolves(), 0);
    QCOMPARE(bonjour->runningBrowses(), 0);
    bonjour->releaseResolves();
    // A late resolve, and thirty seconds on the clock, reach nobody.
    clock->advance(30);
    QVERIFY(TestSupport::receiverSettled(*receiver));
    QVERIFY(screen->events.isEmpty());
    QCOMPARE(receiver->connectionsAccepted(), 0);
}

void AirplayManagerTest::connectedDeviceOutlivesItsManager()
{
    browse({receiver->name()});
    pick(1);
    QTRY_VERIFY(screen->connected);
    QTRY_COMPARE(receiver->requestLines(), QStringList{"POST /reverse"});
    manager.reset();
    // Releasing the manager writes nothing and closes nothing.
    QVERIFY(TestSupport::receiverSettled(*receiver));
    // The receiver goes on as it was: nothing written, the connection open.
    QVERIFY(screen->connected);
    QCOMPARE(receiver->requestLines(), QStringList{"POST /reverse"});
    QCOMPARE(receiver->connectionsClosed(), 0);
    // The device can still be driven after its manager is gone.
    screen->connected->sendStop();
    QTRY_COMPARE(receiver->requestLines(), QStringList({"POST /reverse", "POST /stop"}));
}

QTEST_MAIN(AirplayManagerTest)
#include "tst_airplaymanager.moc"
