// Casting from the player and from the video screen, against the finder with a fake Bonjour
// that lists strict simulated receivers on 127.0.0.1: the dongle test, the address sent and
// played, the order of the requests on the connection, the hand-over to the remote control,
// and every stop.
#include "AKAirplayManager.h"
#include "AppManager.h"
#include "AppSettings.h"
#include "ControlViewController.h"
#include "CustomNavigationController.h"
#include "CustomViewController.h"
#include "FakeBonjour.h"
#include "FakeMoviePlayer.h"
#include "Plist.h"
#include "ProgressHUD.h"
#include "RemoteServerManager.h"
#include "SampleService.h"
#include "Scheduler.h"
#include "ScreenTest.h"
#include "SeriesCells.h"
#include "SeriesViewController.h"
#include "SimulatedReceiver.h"
#include "VideoPlayViewController.h"
#include "ViewTestHelpers.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString kAddress = u"http://127.0.0.1:9/media/vod/cast.m3u8"_s;
const QString kDongle = u"TolvaTV-Sample.local."_s;
// A connection that carried the reverse and then the address, each answered before the next.
const QStringList kReversedThenPlayed{u"1 accepted"_s, u"1 POST /reverse"_s, u"1 answered 101"_s, u"1 POST /play"_s,
                                      u"1 answered 200"_s};

// An opener that adopted the hand-over: it opens the remote control, as the lists do.
class Opener : public CustomViewController, public VideoPlayDelegate
{
public:
    void showBeamoControlViewWithData(const QVariantMap &videoDict) override
    {
        auto control = std::make_unique<ControlViewController>();
        control->setVideoDict(videoDict);
        navigationController()->pushViewController(std::move(control), true);
    }
};

// The address of the receiver's POST /play.
QString playedAddress(const SimulatedReceiver &receiver)
{
    for (const SimulatedReceiver::Request &request : receiver.requests()) {
        if (request.method == "POST" && request.path == u"/play"_s) {
            bool ok = false;
            return Plist::parse(request.body, &ok).toMap().value(u"Content-Location"_s).toString();
        }
    }
    return {};
}

} // namespace

class VideoCastTest : public QObject, public ScreenTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void playerCastsOnlyToTheDongle_data();
    void playerCastsOnlyToTheDongle();
    void videoDictOfLoadedLists();
    void playerPhonePickStopsTheReceiver();
    void screenCastFlagSendsTheChosenAddress();
    void screenStopsItsReceiver_data();
    void screenStopsItsReceiver();
    void filmCastPlaysOnTheReceiverAndBackStopsItOnce();
    void unansweredPlayStillStopsOnANewConnection_data();
    void unansweredPlayStillStopsOnANewConnection();

private:
    // The video screen over an opener; with a video, its episodes module loads it and plays the
    // first episode on the phone.
    void open(const QString &videoId = {}, const QString &classId = {});
    // A receiver announced under its own name that resolves to the host name given.
    SimulatedReceiver *receiverOn(const QString &hostName);
    // Announces the receiver to the running browse and picks it in the finder's list.
    void pick(SimulatedReceiver *receiver);
    NavigationController *nav() const { return qobject_cast<NavigationController *>((*window)->rootViewController()); }
    NimboMovieViewController *player() const { return video->moviePlayer(); }

    std::unique_ptr<FakeBonjour> bonjour;
    std::vector<std::unique_ptr<SimulatedReceiver>> receivers;
    std::unique_ptr<FakeMoviePlayers> fakes;
    QPointer<Opener> opener;
    QPointer<VideoPlayViewController> video;
};

void VideoCastTest::initTestCase()
{
    QVERIFY(startService());
}

void VideoCastTest::init()
{
    resetState();
    bonjour = std::make_unique<FakeBonjour>();
    fakes = std::make_unique<FakeMoviePlayers>();
}

void VideoCastTest::cleanup()
{
    for (ActionSheet *sheet : ActionSheet::visibleSheets())
        sheet->pressButtonAtIndex(sheet->cancelButtonIndex());
    tearDown();
    for (const auto &receiver : receivers)
        QVERIFY(receiver->contractViolations().isEmpty());
    receivers.clear();
    fakes.reset();
    bonjour.reset();
}

void VideoCastTest::open(const QString &videoId, const QString &classId)
{
    openWindow();
    auto root = std::make_unique<Opener>();
    opener = root.get();
    (*window)->setRootViewController(std::make_unique<CustomNavigationController>(std::move(root)));
    auto screen = std::make_unique<VideoPlayViewController>(MovieType::kVod);
    screen->setVideoPlayDelegate(opener);
    if (!videoId.isEmpty()) {
        screen->setPlayIds(videoId);
        screen->setPlayClassIds(classId);
    }
    video = screen.get();
    nav()->pushViewController(std::move(screen), true);
    clock->advance(0.5);
}

SimulatedReceiver *VideoCastTest::receiverOn(const QString &hostName)
{
    auto receiver = std::make_unique<SimulatedReceiver>(u"接收器 "_s + hostName, hostName);
    if (!receiver->start())
        return nullptr;
    bonjour->setAddress(receiver->name(), {receiver->hostName(), receiver->port(), u"127.0.0.1"_s});
    receivers.push_back(std::move(receiver));
    return receivers.back().get();
}

void VideoCastTest::pick(SimulatedReceiver *receiver)
{
    bonjour->announce({receiver->name()});
    QTRY_VERIFY(!ActionSheet::visibleSheets().empty());
    ActionSheet *sheet = ActionSheet::visibleSheets().back();
    QCOMPARE(sheet->buttonTitleAtIndex(1), receiver->name());
    sheet->pressButtonAtIndex(1);
    QTRY_VERIFY(receiver->requestLines().contains(u"POST /reverse"_s));
}

void VideoCastTest::playerCastsOnlyToTheDongle_data()
{
    QTest::addColumn<QString>("hostName");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("handedOver");
    QTest::newRow("the dongle") << kDongle << kAddress << true;
    QTest::newRow("the dongle, nothing playing") << kDongle << QString() << false;
    QTest::newRow("Tolva: too short") << u"Tolva"_s << kAddress << false;
    QTest::newRow("TolvaT: six characters") << u"TolvaT"_s << kAddress << false;
    QTest::newRow("another receiver") << u"LivingRoom"_s << kAddress << false;
}

void VideoCastTest::playerCastsOnlyToTheDongle()
{
    QFETCH(QString, hostName);
    QFETCH(QString, address);
    QFETCH(bool, handedOver);
    SimulatedReceiver *receiver = receiverOn(hostName);
    QVERIFY(receiver);
    open();
    NimboMovieViewController *movie = player();
    movie->movieVideoIds = u"100001"_s;
    movie->movieClassIds = u"film"_s;
    movie->movieVideoName = u"星光大道"_s;
    movie->movieSeriesIndex = 3;
    movie->movieSourceIndex = 1;
    movie->movieClearIndex = 2;
    fakes->last()->url = address;
    movie->airPlayClick(nullptr);
    pick(receiver);

    const bool dongle = hostName == kDongle;
    if (handedOver) {
        // The address goes after the 101, on the same connection.
        QTRY_COMPARE(receiver->journal(), kReversedThenPlayed);
        QCOMPARE(playedAddress(*receiver), address);
        clock->advance(0.5);
        QTRY_VERIFY(!video); // the screen closed itself
        auto *control = qobject_cast<ControlViewController *>(nav()->topViewController());
        QVERIFY(control);
        const QVariantMap dict = control->videoDict();
        QCOMPARE(dict.keys(), (QStringList{"cateType", "clearIndex", "seriesIndex", "sourceIndex", "videoId",
                                           "videoName", "videoSeries", "videoSource", "videoType"}));
        QCOMPARE(dict.value("videoId"), QVariant(u"100001"_s));
        QCOMPARE(dict.value("videoType"), QVariant(u"film"_s));
        QCOMPARE(dict.value("videoName"), QVariant(u"星光大道"_s));
        QCOMPARE(dict.value("cateType"), QVariant(MovieType::kVod));
        // Episodes and sources never loaded go as "".
        QCOMPARE(dict.value("videoSeries"), QVariant(u""_s));
        QCOMPARE(dict.value("videoSource"), QVariant(u""_s));
        QCOMPARE(dict.value("seriesIndex").typeId(), QMetaType::Int);
        QCOMPARE(dict.value("seriesIndex").toInt(), 3);
        QCOMPARE(dict.value("sourceIndex").toInt(), 1);
        QCOMPARE(dict.value("clearIndex").toInt(), 2);
        // The released finder leaves the dongle playing.
        QVERIFY(TestSupport::receiverSettled(*receiver));
        QVERIFY(!receiver->requestLines().contains(u"POST /stop"_s));
        return;
    }
    QTRY_COMPARE(receiver->requestLines(), QStringList{u"POST /reverse"_s});
    QVERIFY(TestSupport::receiverSettled(*receiver));
    QCOMPARE(receiver->requestLines(), QStringList{u"POST /reverse"_s});
    QVERIFY(video);
    QCOMPARE(nav()->topViewController(), static_cast<ViewController *>(video));
    // Another receiver keeps its connection and gets the toast; the dongle without an address
    // gets nothing at all.
    QCOMPARE(ViewTest::toastTexts(player()->view()),
             dongle ? QStringList() : QStringList{u"非澜图飞屏设备,\n请选用上方Airplay按钮推送"_s});
    QVERIFY(player()->airPlayManager()->connectedDevice());
}

void VideoCastTest::videoDictOfLoadedLists()
{
    open();
    NimboMovieViewController *movie = player();
    const QList<MoviePlayDetailModel> episodes{MoviePlayDetailModel(QJsonObject{{"link", "a"}}),
                                               MoviePlayDetailModel(QJsonObject{{"link", "b"}})};
    movie->movieSeriesArr = episodes;
    movie->movieSourceArr = {MoviePlayDetailModel(QJsonObject{{"key_en", "site"}})};
    movie->movieVideoIds = QString(); // unset texts go as ""
    const QVariantMap dict = movie->videoDict();
    QCOMPARE(dict.value("videoId").typeId(), QMetaType::QString);
    QCOMPARE(dict.value("videoId").toString(), u""_s);
    const auto series = dict.value("videoSeries").value<QList<MoviePlayDetailModel>>();
    QCOMPARE(series.size(), 2);
    QCOMPARE(series.at(1).link.toString(), u"b"_s);
    QCOMPARE(dict.value("videoSource").value<QList<MoviePlayDetailModel>>().size(), 1);
}

void VideoCastTest::playerPhonePickStopsTheReceiver()
{
    SimulatedReceiver *receiver = receiverOn(u"LivingRoom"_s);
    QVERIFY(receiver);
    open();
    fakes->last()->url = kAddress;
    player()->airPlayClick(nullptr);
    pick(receiver);
    QTRY_VERIFY(player()->airPlayManager()->connectedDevice());
    // The same finder's list again: the phone itself is its first entry.
    player()->airPlayManager()->findDevices();
    QTRY_VERIFY(!ActionSheet::visibleSheets().empty());
    ActionSheet *sheet = ActionSheet::visibleSheets().back();
    QCOMPARE(sheet->buttonTitleAtIndex(0), u"iPhone"_s);
    sheet->pressButtonAtIndex(0);
    QTRY_COMPARE(receiver->requestLines().value(receiver->requestLines().size() - 1), u"POST /stop"_s);
    QVERIFY(!receiver->requestLines().contains(u"POST /play"_s));
}

void VideoCastTest::screenCastFlagSendsTheChosenAddress()
{
    // No host-name test on the screen's path: any receiver plays the chosen address.
    SimulatedReceiver *receiver = receiverOn(u"LivingRoom"_s);
    QVERIFY(receiver);
    open();
    AppManager::instance().isBeamoPlay = true;
    video->setDefaultVideoClearWithData(
        {MoviePlayUrlListModel(QJsonObject{{"high", "超清"}, {"iphone", "http://127.0.0.1:9/x.m3u8"}}),
         MoviePlayUrlListModel(QJsonObject{{"high", "高清"}, {"iphone", kAddress}})});
    QVERIFY(!AppManager::instance().isBeamoPlay);
    QCOMPARE(video->currentMovieUrl, kAddress);
    QVERIFY(fakes->last()->calls.isEmpty()); // the phone plays nothing
    pick(receiver);
    QTRY_COMPARE(receiver->requestLines(), (QStringList{u"POST /reverse"_s, u"POST /play"_s}));
    QCOMPARE(playedAddress(*receiver), kAddress);
    QVERIFY(video); // no hand-over on this path
    QCOMPARE(ViewTest::toastTexts(video->view()), QStringList());

    // The phone picked in the same list stops the receiver.
    video->airPlayManager()->findDevices();
    QTRY_VERIFY(!ActionSheet::visibleSheets().empty());
    ActionSheet::visibleSheets().back()->pressButtonAtIndex(0);
    QTRY_COMPARE(receiver->requestLines().value(receiver->requestLines().size() - 1), u"POST /stop"_s);
}

void VideoCastTest::screenStopsItsReceiver_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("back") << u"back"_s;
    QTest::newRow("release") << u"release"_s;
}

void VideoCastTest::screenStopsItsReceiver()
{
    QFETCH(QString, how);
    SimulatedReceiver *receiver = receiverOn(kDongle);
    QVERIFY(receiver);
    open();
    video->currentMovieUrl = kAddress;
    video->airPlayDidSelect();
    pick(receiver);
    QTRY_COMPARE(receiver->requestLines(), (QStringList{u"POST /reverse"_s, u"POST /play"_s}));
    if (how == u"back") {
        TAKE_VIEW(Button, back, video->view(), VideoPlayViewController::kBackTag);
        TAP(back);
    } else {
        nav()->popViewController(false);
    }
    QTRY_VERIFY(receiver->requestLines().contains(u"POST /stop"_s));
    clock->advance(0.5);
    QCOMPARE(nav()->topViewController(), static_cast<ViewController *>(opener));
}

void VideoCastTest::filmCastPlaysOnTheReceiverAndBackStopsItOnce()
{
    // The whole road against a strict receiver: a film's cast button, the picker, the receiver
    // chosen; the address goes after the 101 and the receiver fetches it from the service; back
    // stops it, once.
    if (!service.mediaReady())
        QSKIP("no sample media without ffmpeg");
    SimulatedReceiver *receiver = receiverOn(u"Living-Room-TV.local."_s);
    QVERIFY(receiver);
    open(SampleService::longSeriesId(), u"M"_s);
    QTRY_VERIFY_WITH_TIMEOUT(fakes->last()->state == MoviePlayer::PlaybackState::Playing, 15000);
    auto *series = qobject_cast<SeriesViewController *>(video->movieDict.value(VideoPlayViewController::kSeriesKey));
    QVERIFY(series && series->tableView());
    auto *row = qobject_cast<SeriesTableViewCell *>(series->tableView()->cellForRow(IndexPath::forRow(0, 0)));
    QVERIFY(row && row->beamoBtn());
    QVERIFY(ViewTest::tap(row->beamoBtn(), __FILE__, __LINE__));
    QTRY_VERIFY_WITH_TIMEOUT(video->airPlayManager(), 15000);
    bonjour->announce({receiver->name()});
    QTRY_VERIFY(!ActionSheet::visibleSheets().empty());
    ActionSheet *sheet = ActionSheet::visibleSheets().back();
    QCOMPARE(sheet->numberOfButtons(), 3);
    QCOMPARE(sheet->buttonTitleAtIndex(1), receiver->name());
    sheet->pressButtonAtIndex(1);

    const QString address = video->currentMovieUrl;
    QVERIFY(address.startsWith(service.baseUrl().toString() + u"/media/"_s));
    QTRY_COMPARE(receiver->playback(), SimulatedReceiver::Playback::Playing);
    QCOMPARE(receiver->journal(), kReversedThenPlayed);
    QCOMPARE(receiver->playingAddress(), address);
    for (const SimulatedReceiver::Request &read : receiver->requests())
        QVERIFY2(!read.early, "a request was written before the answer to the one before it");
    QCOMPARE(service.requestsTo(QUrl(address).path()).size(), 1);
    QCOMPARE(service.requestsTo(QUrl(address).resolved(QUrl(u"seg0.ts"_s)).path()).size(), 1);

    TAKE_VIEW(Button, back, video->view(), VideoPlayViewController::kBackTag);
    TAP(back);
    clock->advance(0.5);
    QTRY_COMPARE(receiver->playback(), SimulatedReceiver::Playback::Stopped);
    QTRY_COMPARE(receiver->journal().last(), u"1 answered 200"_s);
    QCOMPARE(nav()->topViewController(), static_cast<ViewController *>(opener));
    QVERIFY(TestSupport::receiverSettled(*receiver));
    QCOMPARE(receiver->requestLines().count(u"POST /stop"_s), 1);
    QCOMPARE(receiver->journal().mid(kReversedThenPlayed.size()),
             (QStringList{u"1 POST /stop"_s, u"1 answered 200"_s}));
}

void VideoCastTest::unansweredPlayStillStopsOnANewConnection_data()
{
    QTest::addColumn<bool>("backFirst"); // back before the time-out: the stop waits behind /play
    QTest::newRow("back after the time-out") << false;
    QTest::newRow("back while /play waits for its answer") << true;
}

void VideoCastTest::unansweredPlayStillStopsOnANewConnection()
{
    QFETCH(bool, backFirst);
    SimulatedReceiver *receiver = receiverOn(u"LivingRoom"_s);
    QVERIFY(receiver);
    receiver->setAnswers(u"/play"_s, SimulatedReceiver::Answers::Silent);
    open();
    video->currentMovieUrl = kAddress;
    video->airPlayDidSelect();
    pick(receiver);
    QTRY_COMPARE(receiver->requestLines(), (QStringList{u"POST /reverse"_s, u"POST /play"_s}));
    const auto back = [this] {
        auto *button = ui::viewWithTag(video->view(), VideoPlayViewController::kBackTag);
        QVERIFY(button);
        QVERIFY(ViewTest::tap(button, __FILE__, __LINE__));
        clock->advance(0.5);
    };
    // The time-out counts from the write of /play; the back's pop takes half a second of it.
    if (backFirst)
        back();
    clock->advance(AKDevice::kTimeout - 0.1 - (backFirst ? 0.5 : 0));
    QVERIFY(TestSupport::receiverSettled(*receiver));
    QCOMPARE(receiver->connectionsClosed(), 0);
    QCOMPARE(receiver->requestLines().size(), 2);
    clock->advance(0.1);
    // The first connection ends; with back already pressed the stop's own connection may have
    // come and gone by the time this looks.
    QTRY_VERIFY(receiver->connectionsClosed() >= 1);
    if (!backFirst)
        back();
    // The stop comes on a connection of its own, once, and is answered.
    QTRY_COMPARE(receiver->playback(), SimulatedReceiver::Playback::Stopped);
    QCOMPARE(receiver->requestLines(), (QStringList{u"POST /reverse"_s, u"POST /play"_s, u"POST /stop"_s}));
    QCOMPARE(receiver->requests().last().connection, 2);
    QTRY_COMPARE(receiver->connectionsClosed(), 2);
    QVERIFY(TestSupport::receiverSettled(*receiver));
    QCOMPARE(receiver->requestLines().count(u"POST /stop"_s), 1);
}

QTEST_MAIN(VideoCastTest)
#include "tst_videocast.moc"
