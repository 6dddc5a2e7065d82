// Casting from the photo viewer to simulated AirPlay receivers found through a fake Bonjour:
// what a connection pushes, a push per handled page change, a photo pushed only once its
// picture is there, the phone picked, a new AirPlay tap and closing the viewer. Every wait is
// for the receiver's record, one request at a time.
#include "AKAirplayManager.h"
#include "AppPaths.h"
#include "Controls.h"
#include "CountingPhotoLibrary.h"
#include "CustomNavigationController.h"
#include "CustomViewController.h"
#include "FakeBonjour.h"
#include "PhotoDetailViewController.h"
#include "PhotoFixtures.h"
#include "Scheduler.h"
#include "ScreenTest.h"
#include "SimulatedReceiver.h"
#include "ViewTestHelpers.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString kReverse = u"POST /reverse"_s, kPhoto = u"PUT /photo"_s, kStop = u"POST /stop"_s;

// The colours of the photos the receiver was sent, in order (invalid for a body that is no JPEG).
QList<QColor> pushedColours(const SimulatedReceiver &receiver)
{
    QList<QColor> colours;
    for (const SimulatedReceiver::Request &request : receiver.requests()) {
        if (request.method == "PUT" && request.path == u"/photo"_s)
            colours.append(PhotoFixtures::colourAt(QImage::fromData(request.body, "JPEG")));
    }
    return colours;
}

} // namespace

class PhotoCastTest : public QObject, public ScreenTest
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void connectionPushesThePhotoOnScreen_data();
    void connectionPushesThePhotoOnScreen();
    void everyHandledPageChangePushes();
    void blankPageWaitsForItsPicture();
    void phonePickEndsCastingWithoutStop();
    void newTapLeavesTheEarlierReceiverAlone();
    void closingStopsTheReceiver();

private:
    void open(int count, int start);
    void swipe(bool forward);
    SimulatedReceiver *receiver(const QString &name);
    // Taps AirPlay and picks the receiver (index 0: the phone) in the new list.
    void pick(SimulatedReceiver *receiver);
    void pickPhone(const QString &announced);
    // Waits until the receiver has recorded this many requests and returns their lines.
    QStringList waitForLines(SimulatedReceiver *receiver, int count);

    std::unique_ptr<CountingPictures> pictures;
    CountingPhotoLibrary *library = nullptr;
    std::unique_ptr<FakeBonjour> bonjour;
    std::vector<std::unique_ptr<SimulatedReceiver>> receivers;
    PhotoUrlList photos;
    QPointer<PhotoDetailViewController> viewer;
};

void PhotoCastTest::init()
{
    resetState();
    pictures = std::make_unique<CountingPictures>();
    QVERIFY(pictures->isValid());
    library = pictures->library;
    bonjour = std::make_unique<FakeBonjour>();
}

void PhotoCastTest::cleanup()
{
    for (ActionSheet *sheet : ActionSheet::visibleSheets())
        sheet->pressButtonAtIndex(sheet->cancelButtonIndex());
    tearDown();
    for (const auto &receiver : receivers)
        QVERIFY(receiver->contractViolations().isEmpty());
    receivers.clear();
    bonjour.reset();
    pictures.reset();
}

void PhotoCastTest::open(int count, int start)
{
    photos = std::make_shared<QStringList>(PhotoFixtures::writeAlbum(pictures->path(), count));
    QCOMPARE(photos->size(), count);
    auto screen = std::make_unique<PhotoDetailViewController>();
    screen->setCurrentIndex(start);
    screen->setUrlArray(photos);
    viewer = screen.get();
    pushInWindow(std::move(screen), true);
    ViewTest::advance(*clock, 0.5);
    QTRY_COMPARE_WITH_TIMEOUT(library->counts->fullScreenAnswered, qMin(count, 3), 20000);
}

void PhotoCastTest::swipe(bool forward)
{
    DRAG(viewer->scrollView(), QPointF(forward ? -200 : 200, 0), *clock, 0.2);
    ViewTest::advance(*clock, 0.6);
}

SimulatedReceiver *PhotoCastTest::receiver(const QString &name)
{
    auto receiver = std::make_unique<SimulatedReceiver>(name, name + u".local."_s);
    if (!receiver->start())
        return nullptr;
    bonjour->setAddress(receiver->name(), {receiver->hostName(), receiver->port(), u"127.0.0.1"_s});
    receivers.push_back(std::move(receiver));
    return receivers.back().get();
}

void PhotoCastTest::pick(SimulatedReceiver *receiver)
{
    TAP(ui::viewWithTag(viewer->view(), PhotoDetailViewController::kAirPlayTag));
    bonjour->announce({receiver->name()});
    QTRY_VERIFY(!ActionSheet::visibleSheets().empty());
    ActionSheet *sheet = ActionSheet::visibleSheets().back();
    QCOMPARE(sheet->buttonTitleAtIndex(1), receiver->name());
    sheet->pressButtonAtIndex(1);
    QTRY_VERIFY_WITH_TIMEOUT(viewer->manager() && viewer->manager()->connectedDevice(), 10000);
}

void PhotoCastTest::pickPhone(const QString &announced)
{
    TAP(ui::viewWithTag(viewer->view(), PhotoDetailViewController::kAirPlayTag));
    bonjour->announce({announced});
    QTRY_VERIFY(!ActionSheet::visibleSheets().empty());
    ActionSheet *sheet = ActionSheet::visibleSheets().back();
    QCOMPARE(sheet->buttonTitleAtIndex(0), u"iPhone"_s);
    sheet->pressButtonAtIndex(0);
}

QStringList PhotoCastTest::waitForLines(SimulatedReceiver *receiver, int count)
{
    // A time-out shows in the caller's comparison of the lines.
    static_cast<void>(QTest::qWaitFor([&] { return receiver->requestLines().size() >= count; }, 10000));
    return receiver->requestLines();
}

void PhotoCastTest::connectionPushesThePhotoOnScreen_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("moves");
    QTest::addColumn<int>("shown");
    QTest::newRow("10 at the fifth") << 10 << 4 << QString() << 4;
    QTest::newRow("10 at the first") << 10 << 0 << QString() << 0;
    QTest::newRow("10 at the last") << 10 << 9 << QString() << 9;
    QTest::newRow("3, swiped to the third") << 3 << 0 << u"ff"_s << 2;
    QTest::newRow("2 at the second") << 2 << 1 << QString() << 1;
    QTest::newRow("1") << 1 << 0 << QString() << 0;
}

void PhotoCastTest::connectionPushesThePhotoOnScreen()
{
    QFETCH(int, count);
    QFETCH(int, start);
    QFETCH(QString, moves);
    QFETCH(int, shown);
    SimulatedReceiver *tv = receiver(u"LivingRoom"_s);
    QVERIFY(tv);
    open(count, start);
    for (const QChar move : moves)
        swipe(move == u'f');
    QCOMPARE(viewer->currentIndex(), qint64(shown));
    pick(tv);
    QVERIFY(viewer->isAirplaying());
    QCOMPARE(waitForLines(tv, 2), (QStringList{kReverse, kPhoto}));
    const QList<QColor> pushed = pushedColours(*tv);
    QVERIFY(PhotoFixtures::similar(pushed.value(0), PhotoFixtures::colourOf(shown)));
}

void PhotoCastTest::everyHandledPageChangePushes()
{
    SimulatedReceiver *tv = receiver(u"LivingRoom"_s);
    QVERIFY(tv);
    open(10, 4);
    pick(tv);
    QCOMPARE(waitForLines(tv, 2), (QStringList{kReverse, kPhoto}));
    const int expected[] = {5, 4, 3};
    const bool forward[] = {true, false, false};
    for (int i = 0; i < 3; ++i) {
        swipe(forward[i]);
        QCOMPARE(int(waitForLines(tv, 3 + i).size()), 3 + i);
        const QList<QColor> pushed = pushedColours(*tv);
        QVERIFY2(PhotoFixtures::similar(pushed.value(1 + i), PhotoFixtures::colourOf(expected[i])),
                 qPrintable(QString::number(i)));
    }
    // Every photo went out though the receiver may not have answered the one before.
    QCOMPARE(int(tv->requestLines().count(kPhoto)), 4);
    for (const SimulatedReceiver::Request &request : tv->requests()) {
        if (request.method == "PUT")
            QVERIFY(!request.header("X-Apple-AssetKey").isEmpty());
    }
}

void PhotoCastTest::blankPageWaitsForItsPicture()
{
    SimulatedReceiver *tv = receiver(u"LivingRoom"_s);
    QVERIFY(tv);
    library->counts->holdFullScreen = true;
    open(10, 4);
    QVERIFY(viewer->currentImg().isNull());
    pick(tv);
    QVERIFY(viewer->isAirplaying());
    // The blank page is not pushed; its picture is, once it is there.
    library->releaseFullScreen();
    QCOMPARE(waitForLines(tv, 2), (QStringList{kReverse, kPhoto}));
    QVERIFY(PhotoFixtures::similar(pushedColours(*tv).value(0), PhotoFixtures::colourOf(4)));
    // Its neighbours' pictures push nothing; the next page change pushes its photo.
    swipe(true);
    QCOMPARE(waitForLines(tv, 3), (QStringList{kReverse, kPhoto, kPhoto}));
    QVERIFY(PhotoFixtures::similar(pushedColours(*tv).value(1), PhotoFixtures::colourOf(5)));
}

void PhotoCastTest::phonePickEndsCastingWithoutStop()
{
    SimulatedReceiver *tv = receiver(u"LivingRoom"_s);
    QVERIFY(tv);
    open(10, 4);
    pick(tv);
    QPointer<AKDevice> device = viewer->manager()->connectedDevice();
    QCOMPARE(waitForLines(tv, 2), (QStringList{kReverse, kPhoto}));
    // The phone, picked in the new list: casting ends, and the new manager has no receiver to stop.
    pickPhone(tv->name());
    QTRY_VERIFY(!viewer->isAirplaying());
    swipe(true);
    QCOMPARE(viewer->currentIndex(), qint64(5));
    // The connection keeps its order: once this stop is in, nothing else was written before it.
    QVERIFY(device);
    QTRY_VERIFY(device->okToSend()); // the photo answered, so the stop goes once
    device->sendStop();
    QCOMPARE(waitForLines(tv, 3), (QStringList{kReverse, kPhoto, kStop}));
}

void PhotoCastTest::newTapLeavesTheEarlierReceiverAlone()
{
    SimulatedReceiver *first = receiver(u"LivingRoom"_s);
    SimulatedReceiver *second = receiver(u"Bedroom"_s);
    QVERIFY(first && second);
    open(10, 4);
    pick(first);
    QPointer<AKDevice> earlier = viewer->manager()->connectedDevice();
    QCOMPARE(waitForLines(first, 2), (QStringList{kReverse, kPhoto}));
    // A new tap, its list left open: the viewer still casts, but to no receiver yet.
    TAP(ui::viewWithTag(viewer->view(), PhotoDetailViewController::kAirPlayTag));
    QVERIFY(viewer->isAirplaying());
    swipe(true);
    // Then the second receiver is picked: it gets the photo on screen.
    pick(second);
    QCOMPARE(waitForLines(second, 2), (QStringList{kReverse, kPhoto}));
    QVERIFY(PhotoFixtures::similar(pushedColours(*second).value(0), PhotoFixtures::colourOf(5)));
    // Closing stops the second; the first got nothing after its photo.
    QPointer<AKDevice> current = viewer->manager()->connectedDevice();
    QTRY_VERIFY(current && current->okToSend()); // the photo answered, so the stop goes once
    TAP(ui::viewWithTag(viewer->view(), PhotoDetailViewController::kBackTag));
    ViewTest::advance(*clock, 0.5);
    QCOMPARE(waitForLines(second, 3), (QStringList{kReverse, kPhoto, kStop}));
    QVERIFY(earlier);
    QTRY_VERIFY(earlier->okToSend());
    earlier->sendStop();
    QCOMPARE(waitForLines(first, 3), (QStringList{kReverse, kPhoto, kStop}));
}

void PhotoCastTest::closingStopsTheReceiver()
{
    SimulatedReceiver *tv = receiver(u"LivingRoom"_s);
    QVERIFY(tv);
    open(3, 1);
    pick(tv);
    QCOMPARE(waitForLines(tv, 2), (QStringList{kReverse, kPhoto}));
    QPointer<AKDevice> device = viewer->manager()->connectedDevice();
    QTRY_VERIFY(device && device->okToSend()); // the photo answered, so the stop goes once
    TAP(ui::viewWithTag(viewer->view(), PhotoDetailViewController::kBackTag));
    ViewTest::advance(*clock, 0.5);
    QTRY_VERIFY(!viewer);
    QCOMPARE(waitForLines(tv, 3), (QStringList{kReverse, kPhoto, kStop}));
}

QTEST_MAIN(PhotoCastTest)
#include "tst_photocast.moc"
