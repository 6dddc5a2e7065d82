// The remote-control screen against the simulated dongle on loopback and the sample service:
// what each key and touch sends, how reports build and move the play bar, the collect and
// recommend records, and what closing the screen gives back.
#include "AppManager.h"
#include "AppSettings.h"
#include "BehaviorRecord.h"
#include "ControlViewController.h"
#include "Controls.h"
#include "CustomNavigationController.h"
#include "CustomViewController.h"
#include "Images.h"
#include "PlayInfoReport.h"
#include "RecordingSystemSound.h"
#include "RemoteServerManager.h"
#include "SampleService.h"
#include "Scheduler.h"
#include "ScreenTest.h"
#include "SimulatedDongle.h"
#include "UserDefaults.h"
#include "ViewTestHelpers.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QUdpSocket>

using namespace Qt::StringLiterals;
using Control = ControlViewController;

namespace {

// Test account: initTestCase adds it to the sample service, and the collect and recommend tests
// sign it in to get an access token.
const QString kUser = u"tester@tolva.test"_s;
// Sent as videoId in the video dict, and expected back as videoId inside the behaviour record's
// JSON.
const QString kVideo = u"100001"_s; // a video of the sample catalogue
// Reports are CRLF-separated key:value lines with times in milliseconds: 65000 shows as 00:01:05
// and 5400000 as 01:30:00. Its volume of 40 is what reportAndWait waits for.
const QByteArray kFirstReport = "duration:5400000\r\ncurrent_time:65000\r\nstate:PLAYING\r\nvolume:40\r\n";
// The query datagram the screen sends to ask for play info. Tests compare against it to spot
// queries, and sentBeforeMarker uses it as a marker.
const QByteArray kQuery = QByteArray::fromHex("aa5567657470696e666f");

// Binding port 0 lets the system pick an unused port. The probe socket closes on return, which
// leaves the port free for the screen to bind. It returns 0 if the bind fails, and init rejects
// that with QVERIFY.
quint16 freeUdpPort()
{
    QUdpSocket probe;
    // DontShareAddress keeps the probe from reusing a port that another socket already holds.
    return probe.bind(QHostAddress::Any, 0, QAbstractSocket::DontShareAddress) ? probe.localPort() : 0;
}

// Compares pixel data through QImage equality with the named image. A null pixmap never matches,
// so a key that shows no image fails both the pressed and the not-pressed checks.
bool samePicture(const QPixmap &a, const QString &name)
{
    return !a.isNull() && a.toImage() == Images::named(name).toImage();
}

} // namespace

// init gives every test a fresh simulated dongle, report port and sound recorder, and cleanup
// removes them. ScreenTest supplies the sample service, the window, the virtual clock and their
// setup and teardown.
class ControlViewTest : public QObject, public ScreenTest
{
    Q_OBJECT
private slots:
    // Runs once for the whole run: the service and its user outlive every test.
    void initTestCase();
    void init();
    void cleanup();

    // Each _data slot fills rows, and QtTest runs the matching test once per row.
    void loadingAsksAndBuildsThePlayBar();
    void otherStateStopsThePositionAndOkPlays();
    void durationZeroAsksAgainInThreeSeconds();
    void distantReportMovesTheSliderOnlyWithADuration_data();
    void distantReportMovesTheSliderOnlyWithADuration();
    void reportsOutsideTheRulesChangeNothing_data();
    void reportsOutsideTheRulesChangeNothing();
    void wildValuesAreHeldInRange();

    void seeksAndVolumes_data();
    void seeksAndVolumes();
    void playQueriesHalfASecondLaterAndStopPausesTheLoop();
    void padTouches_data();
    void padTouches();
    void touchPad_data();
    void touchPad();
    void volumeKeysVibrateOnlyWhenAsked_data();
    void volumeKeysVibrateOnlyWhenAsked();
    void noClientStillGivesFeedback();
    void commandsGoToTheLastConnection_data();
    void commandsGoToTheLastConnection();

    void collectAndRecommend_data();
    void collectAndRecommend();
    void optionsWithoutAVideoSendNothing();

    void closingFreesThePortAndDropsThePendingQuery();
    void guideShowsOnce();

private:
    // Pushes a remote control on a fresh window and waits for its first query.
    Control *open(const QVariantMap &videoDict = {}, bool waitForQuery = true);
    // Sends to the screen's report port on loopback. The source address is bound to from, so tests
    // can fake a report from an address other than the dongle's.
    void report(const QByteArray &text, const QHostAddress &from = QHostAddress::LocalHost);
    // Sends a report and waits until the screen has taken it (its volume is the marker).
    void reportAndWait(const QByteArray &text, int volume);
    // Every datagram the dongle has received since its last clear, in arrival order.
    QList<QByteArray> sent() const;
    // Waits until a marker query has arrived, then returns what came before it.
    QList<QByteArray> sentBeforeMarker();
    // Null unless the window's root is a NavigationController; open installs one.
    NavigationController *nav() const { return qobject_cast<NavigationController *>((*window)->rootViewController()); }
    // Only requests to the behaviour endpoint's path, so other service traffic does not count.
    QList<ServerRequest> records() const
    {
        return service.requestsTo(service.serviceUrl(u"behavior.addBehavioral"_s).path());
    }

    // Recreated by each init and destroyed in cleanup, so no datagram log carries over between
    // tests.
    std::unique_ptr<SimulatedDongle> dongle;
    // The port the screen listens on for reports. init hands it both to the dongle, as the target
    // for its answers, and to AppSettings.
    quint16 reportPort = 0;
    // Non-owning: SystemSound owns the recorder. The test reads played and vibrations through this
    // pointer.
    RecordingSystemSound *sounds = nullptr;
    // A QPointer, so it turns null once the screen is deleted (after a pop and its deferred
    // delete) instead of dangling.
    QPointer<Control> control;
};

void ControlViewTest::initTestCase()
{
    // Without the service no test here can run, so a failed start fails the whole test case.
    QVERIFY(startService());
    service.addUser(kUser, u"secret1"_s);
}

void ControlViewTest::init()
{
    // Must come first: the setup below writes defaults and settings that resetState would
    // otherwise clear.
    resetState();
    // Nothing to learn from the guide in most tests: it has been shown.
    UserDefaults::standard().setBool(Control::kTeachEverShow, true);
    // The dongle must be started before its port() is read for AppSettings below.
    dongle = std::make_unique<SimulatedDongle>();
    QVERIFY(dongle->start());
    reportPort = freeUdpPort();
    QVERIFY(reportPort);
    dongle->setReportPort(reportPort);
    // The screen reads the dongle's loopback address, its command port and the report port from
    // here.
    AppSettings::setRunDongle(u"127.0.0.1"_s, dongle->port(), reportPort);
    auto recording = std::make_unique<RecordingSystemSound>();
    sounds = recording.get();
    // Ownership moves into SystemSound; only the raw pointer stays behind for assertions.
    SystemSound::install(std::move(recording));
    // Tests that want the dongle's own answers turn them on.
    dongle->setAnswersQueries(false);
}

void ControlViewTest::cleanup()
{
    // The screen is torn down first, while the dongle and the recorder it may still use exist.
    tearDown();
    dongle.reset();
    // The recorder is uninstalled before the pointer into it is cleared.
    SystemSound::install(nullptr);
    sounds = nullptr;
    // Empty settings, so no later test inherits this dongle's address or ports.
    AppSettings::setRunDongle({}, 0, 0);
}

Control *ControlViewTest::open(const QVariantMap &videoDict, bool waitForQuery)
{
    openWindow();
    (*window)->setRootViewController(
        std::make_unique<CustomNavigationController>(std::make_unique<CustomViewController>()));
    auto screen = std::make_unique<Control>();
    screen->setVideoDict(videoDict);
    screen->hidesBottomBarWhenPushed = true;
    // The raw pointer is taken before std::move hands ownership to the navigation controller.
    control = screen.get();
    nav()->pushViewController(std::move(screen), true);
    // Lets the animated push and the screen's load, timed on the virtual clock, run.
    clock->advance(0.5);
    if (waitForQuery) {
        // QTRY_COMPARE returns void on failure, which cannot compile in a function that returns
        // Control*, so the check is wrapped in a void lambda. The check needs exactly one
        // datagram, the load query.
        [&] { QTRY_COMPARE(sent(), QList<QByteArray>{kQuery}); }();
        // Cleared so each test's expectations list only what came after loading.
        dongle->clearDatagrams();
    }
    return control;
}

void ControlViewTest::report(const QByteArray &text, const QHostAddress &from)
{
    // The destination is always loopback and reportPort; only the source varies.
    QVERIFY(SimulatedDongle::sendReport(text, QHostAddress::LocalHost, reportPort, from));
}

// Reports are handled asynchronously, so the volume serves as the marker that this report has been
// taken. Callers pick a volume that differs from the previous one.
void ControlViewTest::reportAndWait(const QByteArray &text, int volume)
{
    report(text);
    // The qint64 cast matches vol()'s type for QCOMPARE.
    QTRY_COMPARE(control->vol(), qint64(volume));
}

QList<QByteArray> ControlViewTest::sent() const
{
    QList<QByteArray> bytes;
    for (const SimulatedDongle::Datagram &datagram : dongle->datagrams())
        bytes.append(datagram.bytes);
    return bytes;
}

QList<QByteArray> ControlViewTest::sentBeforeMarker()
{
    // Answers are turned off, so no reply to the marker query can change the screen's state.
    dongle->setAnswersQueries(false);
    // The marker is the next datagram: what came before may itself end with a query.
    const qsizetype before = sent().size();
    // Makes the screen send one query, which becomes the marker.
    control->getPlayInfo();
    QList<QByteArray> bytes;
    // The same void-lambda wrapping as in open, because this function returns a list. Example: a
    // pad press sends one command, the log becomes [command, query], and the function returns
    // [command].
    [&] { QTRY_VERIFY(sent().size() > before && sent().last() == kQuery); }();
    bytes = sent();
    bytes.removeLast();
    return bytes;
}

// Reports ------------------------------------------------------------------------------------------

void ControlViewTest::loadingAsksAndBuildsThePlayBar()
{
    // The dongle's state for its answer: 65 s into a 5400 s item at volume 40, playing.
    SimulatedDongle::State state;
    state.positionMs = 65000;
    state.durationMs = 5400000;
    state.volume = 40;
    state.stateWord = "PLAYING";
    dongle->setState(state);
    // Answers are on, so the query sent at load is answered with the state above without any
    // report from the test.
    dongle->setAnswersQueries(true);
    open({{"videoName", u"星光大道"_s}, {"videoId", kVideo}, {"videoType", u"film"_s}});
    // The dongle answers the query at load by itself.
    QTRY_COMPARE(control->vol(), qint64(40));
    QWidget *root = control->view();
    TAKE_VIEW(Label, position, root, Control::kPositionLabelTag);
    TAKE_VIEW(Label, total, root, Control::kDurationLabelTag);
    TAKE_VIEW(Label, title, root, Control::kTitleLabelTag);
    TAKE_VIEW(Slider, slider, root, Control::kSliderTag);
    TAKE_VIEW(QWidget, bar, root, Control::kPlayBarTag);
    // 65000 ms → 65 s → 00:01:05; 5400000 ms → 5400 s → 01:30:00.
    QCOMPARE(position->text(), u"00:01:05"_s);
    QCOMPARE(total->text(), u"01:30:00"_s);
    QCOMPARE(title->text(), u"正在播放：星光大道"_s);
    // The slider's range is in seconds, not milliseconds.
    QCOMPARE(slider->maximumValue, 5400.f);
    QCOMPARE(control->time(), qint64(65));
    QVERIFY(!control->ifPause());
    QVERIFY(control->isLoopRunning());
    // The bar is 80 points tall and sits flush with the bottom of the 504-point-high area: y = 504
    // - 80 = 424.
    QCOMPARE(ui::frame(bar), QRectF(0, 504 - 80, 320, 80));
    // The report resumed the timer, which fires at once; then once a second.
    ViewTest::advance(*clock, 0.05);
    QCOMPARE(control->time(), qint64(66));
    // Two more one-second ticks: 66 → 68, and the label and the slider follow.
    ViewTest::advance(*clock, 2);
    QCOMPARE(control->time(), qint64(68));
    QCOMPARE(position->text(), u"00:01:08"_s);
    QCOMPARE(slider->value(), 68.f);
}

void ControlViewTest::otherStateStopsThePositionAndOkPlays()
{
    open();
    // Any state other than PLAYING counts as paused here.
    reportAndWait("current_time:65000\r\nduration:5400000\r\nvolume:41\r\nstate:PAUSED_PLAYBACK\r\n", 41);
    QVERIFY(control->ifPause());
    // While paused the position stays at 65 for three seconds.
    ViewTest::advance(*clock, 3);
    QCOMPARE(control->time(), qint64(65));
    TAKE_VIEW(QWidget, pad, control->view(), Control::kCenterViewTag);
    // A press and release at the pad's centre land on the OK key.
    QTest::mousePress(pad, Qt::LeftButton, {}, QPoint(pad->width() / 2, pad->height() / 2));
    QTest::mouseRelease(pad, Qt::LeftButton, {}, QPoint(pad->width() / 2, pad->height() / 2));
    // While playing, the same centre touch sends a different byte in padTouches, so the OK key's
    // command depends on the pause state. Here it also clears the pause.
    QTRY_COMPARE(sent(), QList<QByteArray>{QByteArray::fromHex("02")});
    QVERIFY(!control->ifPause());
}

void ControlViewTest::durationZeroAsksAgainInThreeSeconds()
{
    open();
    // Duration 0 makes the screen ask again three seconds after the report.
    reportAndWait("current_time:0\r\nduration:0\r\nvolume:42\r\nstate:STOPPED\r\n", 42);
    TAKE_VIEW(Label, total, control->view(), Control::kDurationLabelTag);
    QCOMPARE(total->text(), u"00:00:00"_s);
    // Answers are off, so the repeat query gets no reply that would trigger yet another query.
    dongle->setAnswersQueries(false);
    ViewTest::advance(*clock, 2.9);
    QVERIFY(sent().isEmpty());
    ViewTest::advance(*clock, 0.2);
    QTRY_COMPARE(sent(), QList<QByteArray>{kQuery});
    ViewTest::advance(*clock, 5);
    // With no answer, one query per report and no polling: five more seconds add nothing.
    QCOMPARE(sent().size(), 1); // one query per report, no polling
}

void ControlViewTest::distantReportMovesTheSliderOnlyWithADuration_data()
{
    QTest::addColumn<QByteArray>("duration");
    QTest::addColumn<float>("slider");
    // 65 → 80 is 15 s, more than 11, so the slider moves only when the report carries a duration.
    QTest::newRow("with a duration: step 4 sets it") << QByteArray("5400000") << 80.f;
    // With duration 0 the distant report moves only the label; the slider stays at 65.
    QTest::newRow("duration 0: the slider keeps its value") << QByteArray("0") << 65.f;
}

void ControlViewTest::distantReportMovesTheSliderOnlyWithADuration()
{
    QFETCH(QByteArray, duration);
    QFETCH(float, slider);
    open();
    reportAndWait("current_time:65000\r\nduration:5400000\r\nvolume:40\r\nstate:PAUSED\r\n", 40);
    reportAndWait("current_time:80000\r\nduration:" + duration + "\r\nvolume:43\r\n", 43);
    TAKE_VIEW(Slider, bar, control->view(), Control::kSliderTag);
    TAKE_VIEW(Label, position, control->view(), Control::kPositionLabelTag);
    QCOMPARE(bar->value(), slider);
    QCOMPARE(position->text(), u"00:01:20"_s);
    // Within 11 seconds the slider follows even without a duration.
    reportAndWait("current_time:75000\r\nduration:0\r\nvolume:44\r\n", 44);
    QCOMPARE(bar->value(), 75.f);
}

void ControlViewTest::reportsOutsideTheRulesChangeNothing_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<bool>("stranger");
    // A full, valid report that is rejected only because of its source address.
    QTest::newRow("the first report from 127.0.0.2") << kFirstReport << true;
    // Carries a duration and PAUSED, so if it were taken the duration and pause checks below would
    // change.
    QTest::newRow("no current_time") << QByteArray("duration:9000000\r\nvolume:99\r\nstate:PAUSED\r\n") << false;
    QTest::newRow("empty datagram") << QByteArray() << false;
}

void ControlViewTest::reportsOutsideTheRulesChangeNothing()
{
    QFETCH(QByteArray, datagram);
    QFETCH(bool, stranger);
    open();
    report(datagram, stranger ? QHostAddress(u"127.0.0.2"_s) : QHostAddress(QHostAddress::LocalHost));
    // A marker from the dongle with the position and volume only: whatever else the first
    // datagram said would still show.
    reportAndWait("current_time:3000\r\nvolume:7\r\n", 7);
    // kFirstReport or the second row would have set a nonzero duration if either had been taken.
    QCOMPARE(control->duration(), qint64(0));
    QVERIFY(!control->ifPause());
    // 3000 ms → 3 s, from the marker report alone.
    QCOMPARE(control->time(), qint64(3));
}

void ControlViewTest::wildValuesAreHeldInRange()
{
    open();
    // The position overflows any 64-bit integer and is held at kMaxSeconds. The volume 300 is held
    // at 100, which is also the marker.
    reportAndWait("current_time:123456789012345678901234567890\r\nduration:5400000\r\nvolume:300\r\n", 100);
    QCOMPARE(control->time(), PlayInfoReport::kMaxSeconds);
    // The next key sends 100, not 300's low byte (44).
    control->voiceUp();
    QTRY_COMPARE(sent(), QList<QByteArray>{QByteArray::fromHex("0664")});
    // Negative position and volume are both held at 0. The marker 0 works because the volume was
    // 100.
    reportAndWait("current_time:-9000\r\nvolume:-1\r\n", 0);
    QCOMPARE(control->time(), qint64(0));
}

// Keys ---------------------------------------------------------------------------------------------

void ControlViewTest::seeksAndVolumes_data()
{
    QTest::addColumn<QByteArray>("position");
    QTest::addColumn<QByteArray>("volume");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QList<QByteArray>>("bytes");
    QTest::addColumn<qint64>("time");
    QTest::addColumn<qint64>("vol");
    // At 15 s, goLeft lands on 1 s, not below it; at 100 s (next row) it goes back 20 s to 80.
    QTest::newRow("goLeft at 15: to one second")
        << QByteArray("15000") << QByteArray("60") << QStringList{"goLeft"}
        << QList<QByteArray>{QByteArray::fromHex("05e8030000")} << qint64(1) << qint64(60);
    QTest::newRow("goLeft at 100") << QByteArray("100000") << QByteArray("60") << QStringList{"goLeft"}
                                   << QList<QByteArray>{QByteArray::fromHex("0580380100")} << qint64(80) << qint64(60);
    // 5390 + 20 = 5410, past the 5400 s duration: seeks forward have no upper bound.
    QTest::newRow("goRight at 5,390 of 5,400: no bound")
        << QByteArray("5390000") << QByteArray("60") << QStringList{"goRight"}
        << QList<QByteArray>{QByteArray::fromHex("05d08c5200")} << qint64(5410) << qint64(60);
    // Volume is capped at 100, so both presses send the same volume.
    QTest::newRow("voiceUp at 95 twice") << QByteArray("0") << QByteArray("95") << QStringList{"voiceUp", "voiceUp"}
                                         << QList<QByteArray>{QByteArray::fromHex("0664"), QByteArray::fromHex("0664")}
                                         << qint64(0) << qint64(100);
    // 5 down to 0: the floor holds.
    QTest::newRow("voiceDown at 5") << QByteArray("0") << QByteArray("5") << QStringList{"voiceDown"}
                                    << QList<QByteArray>{QByteArray::fromHex("0600")} << qint64(0) << qint64(0);
    // Steps of 4: 50 → 54 → 50 → 46.
    QTest::newRow("volumeUp and volumeDown step 4")
        << QByteArray("0") << QByteArray("50") << QStringList{"volumeUp", "volumeDown", "volumeDown"}
        << QList<QByteArray>{QByteArray::fromHex("0636"), QByteArray::fromHex("0632"), QByteArray::fromHex("062e")}
        << qint64(0) << qint64(46);
    // Mute sends two different bytes in turn and leaves the known volume at 50.
    QTest::newRow("mute toggles") << QByteArray("0") << QByteArray("50") << QStringList{"mute", "mute"}
                                  << QList<QByteArray>{QByteArray::fromHex("0701"), QByteArray::fromHex("0700")}
                                  << qint64(0) << qint64(50);
}

void ControlViewTest::seeksAndVolumes()
{
    QFETCH(QByteArray, position);
    QFETCH(QByteArray, volume);
    QFETCH(QStringList, keys);
    QFETCH(QList<QByteArray>, bytes);
    QFETCH(qint64, time);
    QFETCH(qint64, vol);
    open();
    // PAUSED is set, so the test can check that a seek switches to playing.
    report("current_time:" + position + "\r\nduration:5400000\r\nstate:PAUSED\r\nvolume:" + volume + "\r\n");
    // The report is in once its position shows (the volume may have been that already).
    QTRY_VERIFY(control->ifPause() && control->time() == position.toLongLong() / 1000);
    QCOMPARE(control->vol(), volume.toLongLong());
    // Seek rows are those whose first key is goLeft or goRight, and no row mixes seek and volume
    // keys.
    const bool seek = keys.first().startsWith(u"go");
    // Member-function pointers by name. std::map::at throws on a key name missing from this map,
    // so a misspelt row fails loudly.
    const std::map<QString, void (Control::*)()> operations{
        {u"goLeft"_s, &Control::goLeft},     {u"goRight"_s, &Control::goRight},
        {u"voiceUp"_s, &Control::voiceUp},   {u"voiceDown"_s, &Control::voiceDown},
        {u"volumeUp"_s, &Control::volumeUp}, {u"volumeDown"_s, &Control::volumeDown},
        {u"mute"_s, &Control::mute},
    };
    // The keys run in row order, and the bytes are expected in that same order.
    for (const QString &key : keys)
        (control->*operations.at(key))();
    QTRY_COMPARE(sent(), bytes);
    QCOMPARE(control->time(), time);
    QCOMPARE(control->vol(), vol);
    // A seek counts as playing and asks again 5 seconds later; a volume key asks nothing.
    QCOMPARE(control->ifPause(), !seek);
    // Until 4.9 s no extra datagram: volume keys never ask, and a seek has not asked yet.
    ViewTest::advance(*clock, 4.9);
    QCOMPARE(sent().size(), bytes.size());
    ViewTest::advance(*clock, 0.2);
    if (seek)
        QTRY_COMPARE(sent().size(), bytes.size() + 1);
    // The marker separates the commands (and, after a seek, its 5 s query) from the marker query.
    // goLeft gives [command, query, marker] → 2 = 1 + 1.
    QCOMPARE(sentBeforeMarker().size(), bytes.size() + (seek ? 1 : 0));
}

void ControlViewTest::playQueriesHalfASecondLaterAndStopPausesTheLoop()
{
    open();
    reportAndWait(kFirstReport, 40);
    // pause() toggles: while playing it pauses and stops the position loop.
    control->pause();
    QVERIFY(control->ifPause());
    QVERIFY(!control->isLoopRunning());
    // The second call resumes playing and restarts the loop.
    control->pause();
    QVERIFY(control->isLoopRunning());
    // One datagram for the pause and one for the play, in that order.
    QTRY_COMPARE(sent(), (QList<QByteArray>{QByteArray::fromHex("04"), QByteArray::fromHex("02")}));
    // Still two datagrams at 0.45 s; the third, a query, arrives by 0.55 s, half a second after
    // play.
    ViewTest::advance(*clock, 0.45);
    QCOMPARE(sent().size(), 2);
    ViewTest::advance(*clock, 0.1);
    QTRY_COMPARE(sent().size(), 3);
    QCOMPARE(sent().last(), kQuery);
    // Home and exit stop the dongle and the position; menu sends nothing.
    TAKE_VIEW(QWidget, keyPad, control->view(), Control::kControlViewTag);
    // The menu key is tapped before home. Only one more datagram arrives, and it is home's, so the
    // menu sent nothing.
    for (int tag : {Control::kMenuTag, Control::kHomeTag}) {
        TAKE_VIEW(Button, key, keyPad, tag);
        TAP(key);
    }
    QTRY_COMPARE(sent().size(), 4);
    QCOMPARE(sent().last(), QByteArray::fromHex("03"));
    // Home stops the loop, and the position then stays put for three seconds.
    QVERIFY(!control->isLoopRunning());
    const qint64 stoppedAt = control->time();
    ViewTest::advance(*clock, 3);
    QCOMPARE(control->time(), stoppedAt);
}

void ControlViewTest::padTouches_data()
{
    QTest::addColumn<QPointF>("offset"); // from the pad's centre (270-point pad, 85-point OK key)
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("pressedTag");
    QTest::addColumn<QString>("pressed");
    QTest::newRow("OK, centre") << QPointF(0, 0) << QByteArray::fromHex("04") << int(Control::kOkTag)
                                << "control_ok_btn_press.png";
    // (30, -30) is √1800 ≈ 42.43 from the centre, just under the 42.5-point radius of the 85-point
    // key.
    QTest::newRow("OK, just inside its circle")
        << QPointF(30, -30) << QByteArray::fromHex("04") << int(Control::kOkTag) << "control_ok_btn_press.png";
    // |dx| = 80 beats |dy| = 10, so the touch counts as horizontal.
    QTest::newRow("right arrow") << QPointF(80, 10) << QByteArray::fromHex("05905f0100") << int(Control::kRightTag)
                                 << "control_right_btn_press.png";
    QTest::newRow("left arrow") << QPointF(-80, -10) << QByteArray::fromHex("0550c30000") << int(Control::kLeftTag)
                                << "control_left_btn_press.png";
    QTest::newRow("up arrow: volume + 4")
        << QPointF(10, -80) << QByteArray::fromHex("0644") << int(Control::kUpTag) << "control_up_btn_press.png";
    QTest::newRow("down arrow: volume - 4")
        << QPointF(-10, 80) << QByteArray::fromHex("063c") << int(Control::kDownTag) << "control_down_btn_press.png";
    // |dx| = |dy| = 60: a tie goes to the vertical arrow, here down.
    QTest::newRow("diagonal tie counts as vertical")
        << QPointF(60, 60) << QByteArray::fromHex("063c") << int(Control::kDownTag) << "control_down_btn_press.png";
    // √(130² + 130²) ≈ 183.8 > 135, the pad's radius, so nothing is pressed or sent.
    QTest::newRow("outside the pad's circle") << QPointF(-130, -130) << QByteArray() << 0 << QString();
}

void ControlViewTest::padTouches()
{
    QFETCH(QPointF, offset);
    QFETCH(QByteArray, bytes);
    QFETCH(int, pressedTag);
    QFETCH(QString, pressed);
    open();
    reportAndWait("current_time:69000\r\nduration:5400000\r\nvolume:64\r\nstate:PLAYING\r\n", 64);
    // The report restarts the loop, which ticks once at once: 69 → 70.
    ViewTest::advance(*clock, 0.05); // the report resumed the loop: 70 now
    QCOMPARE(control->time(), qint64(70));
    // Drops the query from loading and anything the report caused, so only the touch's bytes
    // remain.
    dongle->clearDatagrams();
    TAKE_VIEW(QWidget, pad, control->view(), Control::kCenterViewTag);
    QCOMPARE(pad->size(), QSize(270, 270));
    // The pad's centre (135, 135) plus the row's offset, rounded to whole points.
    const QPoint point = (QPointF(135, 135) + offset).toPoint();
    // A press alone, with no release, already sends the command and shows the pressed image.
    QTest::mousePress(pad, Qt::LeftButton, {}, point);
    const QList<QByteArray> got = sentBeforeMarker();
    // The row with no bytes expects nothing before the marker.
    QCOMPARE(got, bytes.isEmpty() ? QList<QByteArray>{} : QList<QByteArray>{bytes});
    if (pressedTag) {
        TAKE_VIEW(ImageView, key, pad, pressedTag);
        QVERIFY(samePicture(key->image(), pressed));
        QCOMPARE(ViewTest::toastTexts(control->view()), QStringList{Control::kSentNotice});
        QCOMPARE(sounds->played, QStringList{u"Tock.caf"_s});
    } else {
        QVERIFY(ViewTest::toastTexts(control->view()).isEmpty());
        QVERIFY(sounds->played.isEmpty());
    }
    QCOMPARE(sounds->vibrations, 0); // the pad never vibrates
    // Releasing puts the key's normal image back within 0.25 s.
    QTest::mouseRelease(pad, Qt::LeftButton, {}, point);
    ViewTest::advance(*clock, 0.25);
    if (pressedTag) {
        TAKE_VIEW(ImageView, key, pad, pressedTag);
        QVERIFY(!samePicture(key->image(), pressed));
    }
    // The notice shows for one second.
    ViewTest::advance(*clock, 1.2);
    QVERIFY(ViewTest::toastTexts(control->view()).isEmpty());
}

void ControlViewTest::touchPad_data()
{
    QTest::addColumn<QPointF>("swipe"); // none: a tap
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("mark");
    // The 120-point swipes are mostly along one axis and send the same bytes as the pad's arrows.
    QTest::newRow("right") << QPointF(120, 10) << QByteArray::fromHex("05905f0100") << "Control_arrowRight.png";
    QTest::newRow("left") << QPointF(-120, -10) << QByteArray::fromHex("0550c30000") << "Control_arrowLeft.png";
    QTest::newRow("down") << QPointF(10, 120) << QByteArray::fromHex("063c") << "Control_arrowDown.png";
    QTest::newRow("up") << QPointF(-10, -120) << QByteArray::fromHex("0644") << "Control_arrowUp.png";
    // A tap sends the same byte as the OK key while playing.
    QTest::newRow("tap") << QPointF() << QByteArray::fromHex("04") << "Control_sure.png";
}

void ControlViewTest::touchPad()
{
    QFETCH(QPointF, swipe);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, mark);
    open();
    reportAndWait("current_time:69000\r\nduration:5400000\r\nvolume:64\r\nstate:PLAYING\r\n", 64);
    ViewTest::advance(*clock, 0.05);
    dongle->clearDatagrams();
    TAKE_VIEW(SegmentedControl, segments, control->view(), Control::kSegmentTag);
    // A click three quarters of the way across the segmented control selects the gesture view,
    // which the next line confirms.
    QTest::mouseClick(segments, Qt::LeftButton, {}, QPoint(segments->width() * 3 / 4, segments->height() / 2));
    QVERIFY(control->isGestureView());
    TAKE_VIEW(ImageView, surface, control->view(), Control::kGestureTouchTag);
    TAKE_VIEW(ImageView, shown, control->view(), Control::kTouchMarkTag);
    // A null swipe means a tap; otherwise a drag by the swipe over 0.2 s of virtual time.
    if (swipe.isNull())
        TAP(surface);
    else
        DRAG(surface, swipe, *clock, 0.2);
    // Exactly one command per gesture before the marker.
    QCOMPARE(sentBeforeMarker(), QList<QByteArray>{bytes});
    QVERIFY(shown->isVisible());
    QVERIFY(samePicture(shown->image(), mark));
    // In the gesture view the notice appears on the touch surface, not on the screen's root view.
    QCOMPARE(ViewTest::toastTexts(surface), QStringList{Control::kSentNotice});
    // Gestures give neither a click sound nor a vibration.
    QVERIFY(sounds->played.isEmpty());
    QCOMPARE(sounds->vibrations, 0);
    ViewTest::advance(*clock, 0.25);
    // The mark hides again within 0.25 s.
    QVERIFY(!shown->isVisible());
}

void ControlViewTest::volumeKeysVibrateOnlyWhenAsked_data()
{
    QTest::addColumn<bool>("shake");
    QTest::newRow("vibration off") << false;
    QTest::newRow("vibration on") << true;
}

void ControlViewTest::volumeKeysVibrateOnlyWhenAsked()
{
    QFETCH(bool, shake);
    // The app-wide switch that makes these keys vibrate.
    AppManager::instance().isShake = shake;
    open();
    // Voice up, voice down and mute, tapped in that order on the key pad.
    for (int tag : {Control::kVoiceUpTag, Control::kVoiceDownTag, Control::kMuteTag}) {
        TAKE_VIEW(Button, key, control->view(), tag);
        TAP(key);
    }
    QTRY_COMPARE(sent(), (QList<QByteArray>{QByteArray::fromHex("0646"), QByteArray::fromHex("063c"),
                                            QByteArray::fromHex("0701")}));
    // Every key plays a sound; vibration depends only on isShake.
    QCOMPARE(sounds->played.size(), 3);
    QCOMPARE(sounds->vibrations, shake ? 3 : 0);
    // The keys on the touch pad's bar neither vibrate nor differ from the key pad's.
    QTest::mouseClick(ui::viewWithTag(control->view(), Control::kSegmentTag), Qt::LeftButton, {}, QPoint(200, 15));
    TAKE_VIEW(QWidget, gesture, control->view(), Control::kGestureViewTag);
    TAKE_VIEW(Button, exitKey, gesture, Control::kExitTag);
    TAP(exitKey);
    // The gesture bar's exit key sends one datagram: a sound, but no vibration even with isShake
    // on.
    QTRY_COMPARE(sent().size(), 4);
    QCOMPARE(sent().last(), QByteArray::fromHex("03"));
    QCOMPARE(sounds->played.size(), 4);
    QCOMPARE(sounds->vibrations, shake ? 3 : 0);
}

void ControlViewTest::noClientStillGivesFeedback()
{
    AppManager::instance().ipString = u"10.1.1"_s; // not an address: no client
    // No client means no load query, so open must not wait for one.
    open({}, false);
    QVERIFY(!control->client());
    TAKE_VIEW(Button, key, control->view(), Control::kVoiceUpTag);
    TAP(key);
    QCOMPARE(sounds->played.size(), 1);
    QCOMPARE(ViewTest::toastTexts(control->view()), QStringList{Control::kSentNotice});
    // With no report yet, one voice-up leaves the volume at 60.
    QCOMPARE(control->vol(), qint64(60));
    // Reports count only from the dongle's address, and there is none.
    report(kFirstReport);
    // Time for the report to be handled if it counted; the play bar is never built.
    ViewTest::advance(*clock, 1.5);
    QVERIFY(!ui::viewWithTag(control->view(), Control::kPlayBarTag));
    // Nothing reached the dongle: neither the key nor a query was sent.
    QVERIFY(dongle->datagrams().isEmpty());
}

void ControlViewTest::commandsGoToTheLastConnection_data()
{
    QTest::addColumn<QString>("ipString");
    // An empty ipString falls back to the dongle address from AppSettings.
    QTest::newRow("none: the dongle setting") << QString();
    QTest::newRow("dotted") << u"127.0.0.1"_s;
    QTest::newRow("IPv4-mapped") << u"::ffff:127.0.0.1"_s;
}

void ControlViewTest::commandsGoToTheLastConnection()
{
    QFETCH(QString, ipString);
    AppManager::instance().ipString = ipString;
    open();
    QVERIFY(control->client());
    // Sends one datagram to the chosen address, which is the dongle in every row.
    control->stopAirPlay();
    QTRY_COMPARE(sent(), QList<QByteArray>{QByteArray::fromHex("03")});
    // Reports from that address count.
    reportAndWait("current_time:2000\r\nvolume:9\r\n", 9);
}

// Collect and recommend -----------------------------------------------------------------------------

void ControlViewTest::collectAndRecommend_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("toast");
    QTest::newRow("collect") << int(Control::kCollectTag) << true << "collect"
                             << "收藏成功";
    QTest::newRow("recommend") << int(Control::kRecommendTag) << true << "recommend"
                               << "推荐成功";
    // With no sign-in the token is empty, and the toast shows the service's own message.
    QTest::newRow("signed out: empty token, the server's msg") << int(Control::kCollectTag) << false << "collect"
                                                               << "用户未登录或登录已过期，请重新登录";
}

void ControlViewTest::collectAndRecommend()
{
    QFETCH(int, tag);
    QFETCH(bool, signedIn);
    QFETCH(QString, type);
    QFETCH(QString, toast);
    if (signedIn)
        AppManager::instance().accessToken = service.signIn(kUser);
    dongle->setState({65000, 5400000, 40, "PLAYING", false});
    // Answers are on so the load query gets a reply and the play bar, which holds these keys, is
    // built.
    dongle->setAnswersQueries(true);
    open({{"videoName", u"星光大道"_s}, {"videoId", kVideo}, {"videoType", u"film"_s}});
    QWidget *bar = nullptr;
    // The assignment sits in double parentheses so QTRY_VERIFY keeps polling until the play bar
    // exists.
    QTRY_VERIFY((bar = ui::viewWithTag(control->view(), Control::kPlayBarTag)));
    TAKE_VIEW(Button, key, bar, tag);
    TAP(key);
    SETTLE();
    const QList<ServerRequest> sent = records();
    // One tap makes exactly one record request.
    QCOMPARE(sent.size(), 1);
    const ServerRequest &request = sent.first();
    QCOMPARE(request.method, QByteArray("GET"));
    QStringList keys;
    QString rawJson;
    // The names are collected in order, and the raw, still-escaped behaviorJson value is kept.
    for (const auto &[name, value] : request.queryPairs) {
        keys << name;
        if (name == u"behaviorJson")
            rawJson = value;
    }
    // The exact names and their order, so no extra or missing parameter passes.
    QCOMPARE(keys, (QStringList{"appKey", "appScrect", "token", "behaviorType", "behaviorJson"}));
    QCOMPARE(request.param(u"token"_s), signedIn ? AppManager::instance().accessToken : QString(""));
    // A signed-out request sends an empty token, not the text null.
    QVERIFY(!request.param(u"token"_s).contains(u"null"));
    QCOMPARE(request.param(u"behaviorType"_s), type);
    // Escaped once, in the full component form.
    QVERIFY(rawJson.startsWith(u"%7B%22"));
    // No raw quote or brace, and no %25 (an escaped percent sign), which would show that it was
    // escaped twice.
    QVERIFY(!rawJson.contains(u'"') && !rawJson.contains(u'{') && !rawJson.contains(u"%25"));
    // param() gives the decoded value, which must parse as this JSON object.
    const QJsonObject record = QJsonDocument::fromJson(request.param(u"behaviorJson"_s).toUtf8()).object();
    QCOMPARE(
        record,
        (QJsonObject{{"videoId", kVideo}, {"classId", "film"}, {"subTitle", "1"}, {"source", ""}, {"breakPoint", ""}}));
    QTRY_COMPARE(ViewTest::toastTexts(control->view()), QStringList{toast});
    // No click, no notice of a command.
    QVERIFY(sounds->played.isEmpty());
}

void ControlViewTest::optionsWithoutAVideoSendNothing()
{
    AppManager::instance().accessToken = service.signIn(kUser);
    dongle->setState({65000, 5400000, 40, "PLAYING", false});
    dongle->setAnswersQueries(true);
    // An empty videoType, so the option keys have no video to record.
    open({{"videoName", u"星光大道"_s}, {"videoId", kVideo}, {"videoType", u""_s}});
    QWidget *bar = nullptr;
    QTRY_VERIFY((bar = ui::viewWithTag(control->view(), Control::kPlayBarTag)));
    // Collect, recommend and episodes are tapped in turn.
    for (int tag : {Control::kCollectTag, Control::kRecommendTag, Control::kEpisodesTag}) {
        TAKE_VIEW(Button, key, bar, tag);
        TAP(key);
    }
    // The episodes key too: a marker request shows nothing else went before it.
    BehaviorRecord::send(control, BehaviorRecord::kHistory, BehaviorRecord{kVideo, u"film"_s, u"1"_s},
                         BehaviorRecord::kHistoryIdentity);
    SETTLE();
    // Only the marker arrived, so none of the three keys sent a record.
    QCOMPARE(records().size(), 1);
    QCOMPARE(records().first().param(u"behaviorType"_s), BehaviorRecord::kHistory);
    // No success or failure notice either.
    QVERIFY(ViewTest::toastTexts(control->view()).isEmpty());
}

// Closing ------------------------------------------------------------------------------------------

void ControlViewTest::closingFreesThePortAndDropsThePendingQuery()
{
    open();
    // Duration 0: a query is due three seconds after this report.
    reportAndWait("current_time:0\r\nduration:0\r\nvolume:45\r\n", 45);
    // A seek: a second query is due five seconds after it.
    control->goRight(); // a query is due in 5 seconds, another in 3
    // Only the seek's command so far.
    QTRY_COMPARE(sent().size(), 1);
    dongle->clearDatagrams();
    QVERIFY(control->isListening());
    // Popped without animation, so the screen leaves at once.
    nav()->popViewController(false);
    ViewTest::advance(*clock, 0.1);
    // Runs the pending deferred deletes, so the popped screen is destroyed and control turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The port is free for anyone.
    {
        QUdpSocket probe;
        // DontShareAddress succeeds only if no socket holds the port, which shows that the closed
        // screen released it.
        QVERIFY(probe.bind(QHostAddress::Any, reportPort, QAbstractSocket::DontShareAddress));
    }
    // Six seconds passes both the 3 s and the 5 s due times of the old screen's queries.
    ViewTest::advance(*clock, 6);
    // A new remote control binds the port and takes reports; the old query never went.
    auto screen = std::make_unique<Control>();
    control = screen.get();
    nav()->pushViewController(std::move(screen), false);
    ViewTest::advance(*clock, 0.1);
    QVERIFY(control->isListening());
    // Only the new screen's load query: had an old query gone out, the list would be longer.
    QTRY_COMPARE(sent(), QList<QByteArray>{kQuery});
    reportAndWait("current_time:5000\r\nduration:0\r\nvolume:46\r\n", 46);
    // 5000 ms → 5 s, taken through the rebound port.
    QCOMPARE(control->time(), qint64(5));
}

void ControlViewTest::guideShowsOnce()
{
    // Cleared so that this open shows the guide.
    UserDefaults::standard().setBool(Control::kTeachEverShow, false);
    open();
    TAKE_VIEW(Button, guide, control->view(), Control::kGuideTag);
    // The flag is set as soon as the guide is shown, before any tap.
    QVERIFY(UserDefaults::standard().boolForKey(Control::kTeachEverShow));
    TAKE_VIEW(QWidget, gesture, control->view(), Control::kGestureViewTag);
    // The guide covers exactly the gesture view.
    QCOMPARE(guide->size(), gesture->size());
    // The guide is visible once the gesture view is selected.
    QTest::mouseClick(ui::viewWithTag(control->view(), Control::kSegmentTag), Qt::LeftButton, {}, QPoint(200, 15));
    QVERIFY(guide->isVisible());
    TAP(guide);
    QVERIFY(!guide->isVisible());
    // The next remote control shows no guide.
    open();
    QVERIFY(!ui::viewWithTag(control->view(), Control::kGuideTag));
}

// QTEST_MAIN creates the application and runs every private slot, with init and cleanup around
// each test function.
QTEST_MAIN(ControlViewTest)
#include "tst_controlview.moc"
