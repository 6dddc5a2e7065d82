/*
 * Tests AKDevice against a SimulatedReceiver over a real TCP socket on localhost, and tests the
 * ReceiverAnswer framing function on its own. init starts a fresh receiver before every test row
 * and clears the shared Listener. cleanup fails the row if the receiver logged any contract
 * violation. connectedDevice hands each test a device that is already connected, with the Listener
 * as its delegate. The tests switch the receiver's answer mode (Held, Silent, Normal or fixed
 * bytes), or advance a TestClock, to check request order, photo pacing, when a stop goes, the
 * time-out, how answers are decoded to text, and what a destroyed device sends.
 */
#include "AKDevice.h"
#include "Fixtures.h"
#include "Plist.h"
#include "ReceiverConnection.h"
#include "Scheduler.h"
#include "SimulatedReceiver.h"

#include <QImage>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTest>

#include <memory>

namespace {

// Keeps the text of every answer the device passes back; the tests wait on its size to know an
// answer has arrived.
class Listener : public QObject, public AKDeviceDelegate
{
public:
    void deviceDidSendBackMessage(AKDevice *, const QString &message) override { messages.append(message); }
    QStringList messages;
};

// Returns a solid 64x48 image whose hue is seed*40 mod 360, so photo(1) is hue 40 and photo(2) is
// hue 80; the photo test checks the decoded JPEG keeps the 64x48 size.
QImage photo(int seed)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(seed * 40 % 360, 200, 220));
    return image;
}

} // namespace

// Needed so that QList<ReceiverAnswer::Take> can be a QTest data column and a QFETCH type.
Q_DECLARE_METATYPE(ReceiverAnswer::Take)

// The four requests on a device's one connection, read by a strict simulated receiver.
class AKDeviceTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void playIsTheHeadAndAPropertyList_data();
    void playIsTheHeadAndAPropertyList();
    void requestsWaitForTheAnswerBefore();
    void photosArePaced_data();
    void photosArePaced();
    void stopGoesOnceAfterTheAnswerBefore_data();
    void stopGoesOnceAfterTheAnswerBefore();
    void unansweredRequestEndsTheConnection_data();
    void unansweredRequestEndsTheConnection();
    void answerReachesTheDelegateAsText_data();
    void answerReachesTheDelegateAsText();
    void answersAreFramed_data();
    void answersAreFramed();
    void destroyedDeviceStops_data();
    void destroyedDeviceStops();

private:
    // A device connected to the receiver, as the manager hands it over.
    std::unique_ptr<AKDevice> connectedDevice();

    // Recreated in init, so every data row gets a new receiver with fresh counters, requests and
    // journal.
    std::unique_ptr<SimulatedReceiver> receiver;
    Listener listener;
};

void AKDeviceTest::init()
{
    receiver = std::make_unique<SimulatedReceiver>("客厅电视", "Living-Room-TV.local.");
    receiver->setFetchesMedia(false); // the requests are under test here, not what they play
    QVERIFY(receiver->start());
    listener.messages.clear();
}

void AKDeviceTest::cleanup()
{
    QVERIFY2(receiver->contractViolations().isEmpty(), qPrintable(receiver->contractViolations().join('\n')));
    receiver.reset();
}

// Mimics the manager's handover: it connects the socket itself, then sets the socket and marks the
// device connected. A failed connect only warns, so the fault shows up in the test's later checks.
std::unique_ptr<AKDevice> AKDeviceTest::connectedDevice()
{
    auto device = std::make_unique<AKDevice>();
    device->setHostname(receiver->hostName());
    device->setPort(receiver->port());
    device->setDelegate(&listener);
    auto *socket = new QTcpSocket;
    socket->connectToHost(QHostAddress::LocalHost, receiver->port());
    if (!socket->waitForConnected(5000))
        qWarning("the simulated receiver did not accept the connection");
    device->setSocket(socket);
    device->setConnected(true);
    return device;
}

// The URL must reach the property list unchanged, whether it is plain, percent-escaped with a
// query, or raw text beyond ASCII.
void AKDeviceTest::playIsTheHeadAndAPropertyList_data()
{
    QTest::addColumn<QString>("url");
    QTest::newRow("a clip") << "http://127.0.0.1:8090/media/clip-a.mp4";
    QTest::newRow("an escaped playlist with a query")
        << "http://127.0.0.1:8090/media/vod/hd/index.m3u8?name=%E7%AC%AC1%E9%9B%86&t=1";
    QTest::newRow("text beyond ASCII") << "http://example.test/视频/第1集.mp4";
}

// The head is compared byte for byte, so header order, the CRLFs and Content-Length (the body's
// actual size) are all fixed. QVariantMap keys come out sorted, so the list of two names proves
// there are no other keys.
void AKDeviceTest::playIsTheHeadAndAPropertyList()
{
    QFETCH(QString, url);
    auto device = connectedDevice();
    device->sendContentURL(url);
    QTRY_COMPARE(receiver->requests().size(), 1);
    const SimulatedReceiver::Request play = receiver->requests().first();
    QCOMPARE(play.head, QByteArray("POST /play HTTP/1.1\r\n"
                                   "Content-Type: application/x-apple-binary-plist\r\n"
                                   "Content-Length: " +
                                   QByteArray::number(play.body.size()) +
                                   "\r\n"
                                   "User-Agent: MediaControl/1.0\r\n\r\n"));
    QVERIFY(play.body.startsWith("bplist00"));
    bool ok = false;
    const QVariantMap list = Plist::parse(play.body, &ok).toMap();
    QVERIFY(ok);
    QCOMPARE(list.keys(), QStringList({"Content-Location", "Start-Position"}));
    QCOMPARE(list.value("Content-Location").typeId(), QMetaType::QString);
    QCOMPARE(list.value("Content-Location").toString(), url);
    QCOMPARE(list.value("Start-Position").typeId(), QMetaType::Double);
    QCOMPARE(list.value("Start-Position").toDouble(), 0.5);
    // A real of 2^2 bytes holding 0.5 as a single-precision number.
    QVERIFY(play.body.contains(QByteArray::fromHex("223f000000")));
}

void AKDeviceTest::requestsWaitForTheAnswerBefore()
{
    // The casting road asks for three requests at once; each goes out after the answer before
    // it, the command after the 101, all on the one connection.
    receiver->setAnswers("/reverse", SimulatedReceiver::Answers::Held);
    auto device = connectedDevice();
    device->sendReverse();
    device->sendContentURL("http://127.0.0.1:8090/media/clip-a.mp4");
    device->sendStop();
    QTRY_COMPARE(receiver->requestLines(), QStringList{"POST /reverse"});
    QVERIFY(TestSupport::receiverSettled(*receiver));
    QCOMPARE(receiver->requestLines(), QStringList{"POST /reverse"});
    // The held /reverse still counts as pending, so the count is 3 even though only one request is
    // on the wire.
    QCOMPARE(device->pendingRequests(), 3);
    receiver->releaseHeld();
    QTRY_COMPARE(device->pendingRequests(), 0);
    // The "1" prefix is the connection number: every request uses the same connection and goes out
    // only after the answer before it.
    QCOMPARE(receiver->journal(), QStringList({"1 accepted", "1 POST /reverse", "1 answered 101", "1 POST /play",
                                               "1 answered 200", "1 POST /stop", "1 answered 200"}));
    // Each answer reaches the delegate once; the three are counted by their status-line prefix in
    // the joined text.
    QCOMPARE(listener.messages.join(QString()).count("HTTP/1.1 "), 3);
}

// An unforced photo is only written when an answer has come since the last request; otherwise it
// is dropped. A forced photo waits in the queue instead. A fresh connection has had no answer yet,
// so the first row writes nothing.
void AKDeviceTest::photosArePaced_data()
{
    QTest::addColumn<bool>("firstForced");
    QTest::addColumn<bool>("answerBetween");
    QTest::addColumn<bool>("secondForced");
    QTest::addColumn<int>("written");
    QTest::newRow("nothing answered yet: dropped") << false << false << false << 0;
    QTest::newRow("second without an answer: dropped") << true << false << false << 1;
    QTest::newRow("second forced: written after the first's answer") << true << false << true << 2;
    QTest::newRow("second after an answer") << true << true << false << 2;
}

void AKDeviceTest::photosArePaced()
{
    QFETCH(bool, firstForced);
    QFETCH(bool, answerBetween);
    QFETCH(bool, secondForced);
    QFETCH(int, written);
    auto device = connectedDevice();
    // Holding every answer keeps the first photo unanswered when the second is sent.
    if (!answerBetween)
        receiver->setAnswers(SimulatedReceiver::Answers::Held);
    device->sendImage(photo(1), firstForced);
    if (answerBetween)
        QTRY_COMPARE(listener.messages.size(), 1);
    device->sendImage(photo(2), secondForced);
    if (!answerBetween) {
        // The receiver has not answered the first: nothing follows it yet.
        QTRY_COMPARE(receiver->requests().size(), qMin(written, 1));
        QVERIFY(TestSupport::receiverSettled(*receiver));
        QCOMPARE(receiver->requests().size(), qMin(written, 1));
        receiver->setAnswers(SimulatedReceiver::Answers::Normal);
        receiver->releaseHeld();
    }
    QTRY_COMPARE(receiver->requests().size(), written);
    QVERIFY(TestSupport::receiverSettled(*receiver));
    QCOMPARE(receiver->requests().size(), written);

    // The asset key must be an upper-case UUID, and the captured Content-Length must equal the
    // body size.
    static const QRegularExpression head(
        "^PUT /photo HTTP/1\\.1\r\n"
        "X-Apple-AssetKey: ([0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12})\r\n"
        "Content-Length: (\\d+)\r\n"
        "User-Agent: MediaControl/1\\.0\r\n\r\n$");
    QStringList keys;
    for (const SimulatedReceiver::Request &put : receiver->requests()) {
        const auto match = head.match(QString::fromLatin1(put.head));
        QVERIFY2(match.hasMatch(), put.head.constData());
        QCOMPARE(match.captured(2).toLongLong(), put.body.size());
        QCOMPARE(QImage::fromData(put.body, "JPEG").size(), QSize(64, 48));
        keys.append(match.captured(1));
    }
    // Two photos must not share an asset key.
    if (keys.size() == 2)
        QVERIFY(keys[0] != keys[1]);
}

void AKDeviceTest::stopGoesOnceAfterTheAnswerBefore_data()
{
    QTest::addColumn<QString>("before");     // "photo", "reverse" or nothing
    QTest::addColumn<bool>("answeredFirst"); // the receiver answered it before the stop
    QTest::addColumn<int>("stops");          // how often the stop is asked for
    QTest::addColumn<QStringList>("requests");
    const QString photo = "PUT /photo", stop = "POST /stop", reverse = "POST /reverse";
    QTest::newRow("right after a photo") << "photo" << false << 1 << QStringList{photo, stop};
    QTest::newRow("after the photo's answer") << "photo" << true << 1 << QStringList{photo, stop};
    QTest::newRow("nothing answered since the connection") << QString() << false << 1 << QStringList{stop};
    QTest::newRow("after an answer, no photo") << "reverse" << true << 1 << QStringList{reverse, stop};
    QTest::newRow("asked again while it waits") << "photo" << false << 2 << QStringList{photo, stop};
    // With held answers and nothing sent before, the first stop goes out at once; a second stop
    // asked while it is unanswered adds no request.
    QTest::newRow("asked again while it is answered") << QString() << false << 2 << QStringList{stop};
}

void AKDeviceTest::stopGoesOnceAfterTheAnswerBefore()
{
    QFETCH(QString, before);
    QFETCH(bool, answeredFirst);
    QFETCH(int, stops);
    QFETCH(QStringList, requests);
    auto device = connectedDevice();
    if (!answeredFirst)
        receiver->setAnswers(SimulatedReceiver::Answers::Held);
    if (before == "photo")
        device->sendImage(photo(1), true);
    else if (before == "reverse")
        device->sendReverse();
    if (answeredFirst)
        QTRY_COMPARE(listener.messages.size(), 1);
    for (int i = 0; i < stops; ++i)
        device->sendStop();
    // Behind an unanswered request the stop waits; otherwise it goes at once.
    const qsizetype atOnce = before.isEmpty() || answeredFirst ? requests.size() : requests.size() - 1;
    QTRY_COMPARE(receiver->requestLines().size(), atOnce);
    QVERIFY(TestSupport::receiverSettled(*receiver));
    QCOMPARE(receiver->requestLines(), requests.mid(0, atOnce));
    receiver->setAnswers(SimulatedReceiver::Answers::Normal);
    receiver->releaseHeld();
    QTRY_COMPARE(receiver->requestLines(), requests);
    QTRY_COMPARE(device->pendingRequests(), 0);
    QVERIFY(TestSupport::receiverSettled(*receiver));
    QCOMPARE(receiver->requestLines(), requests);
}

void AKDeviceTest::unansweredRequestEndsTheConnection_data()
{
    QTest::addColumn<bool>("stopWaits"); // the stop is asked for before the time-out
    QTest::newRow("stop asked after the time-out") << false;
    QTest::newRow("stop waiting behind the unanswered request") << true;
}

// /play never gets an answer. At 19.9 the connection is still open with no new request, and the
// extra 0.1 closes it: the time-out is reached at 20 on the test clock. The photo sent afterwards
// never appears, and the stop goes on connection 2.
void AKDeviceTest::unansweredRequestEndsTheConnection()
{
    QFETCH(bool, stopWaits);
    TestClock clock;
    receiver->setAnswers("/play", SimulatedReceiver::Answers::Silent);
    auto device = connectedDevice();
    device->sendContentURL("http://127.0.0.1:8090/media/clip-a.mp4");
    QTRY_COMPARE(receiver->requests().size(), 1);
    if (stopWaits)
        device->sendStop();
    clock.advance(19.9);
    QVERIFY(TestSupport::receiverSettled(*receiver));
    QCOMPARE(receiver->connectionsClosed(), 0);
    QCOMPARE(receiver->requests().size(), 1);
    clock.advance(0.1);
    // (A stop that waited is on its new connection at once, which may close as soon.)
    QTRY_VERIFY(receiver->connectionsClosed() >= 1);
    // Nobody is told, and what is asked later is lost, except a stop: it goes on a new
    // connection, which closes once the stop is answered.
    if (!stopWaits)
        device->sendStop();
    device->sendImage(photo(1), true);
    QTRY_COMPARE(receiver->requestLines(), QStringList({"POST /play", "POST /stop"}));
    QCOMPARE(receiver->requests().at(1).connection, 2);
    QTRY_COMPARE(receiver->connectionsClosed(), 2);
    QVERIFY(TestSupport::receiverSettled(*receiver));
    QCOMPARE(receiver->requestLines(), QStringList({"POST /play", "POST /stop"}));
    // Exactly two connections: the first, which timed out, and the one that carried the stop; the
    // device still reports itself connected.
    QCOMPARE(receiver->connectionsAccepted(), 2);
    QVERIFY(device->connected());
}

// An empty answer column leaves the receiver's usual answer in place. Bytes that are not UTF-8
// must reach the delegate as a null QString.
void AKDeviceTest::answerReachesTheDelegateAsText_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("text"); // null: no text
    QTest::newRow("the usual answer") << QByteArray()
                                      << "HTTP/1.1 101 Switching Protocols\r\nUpgrade: PTTH/1.0\r\n"
                                         "Connection: Upgrade\r\n\r\n";
    QTest::newRow("UTF-8 beyond ASCII") << QByteArray("HTTP/1.1 200 好\r\n\r\n") << "HTTP/1.1 200 好\r\n\r\n";
    QTest::newRow("not UTF-8") << QByteArray("HTTP/1.1 200 \xff\xfe\r\n\r\n") << QString();
}

void AKDeviceTest::answerReachesTheDelegateAsText()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, text);
    receiver->setAnswerBytes(answer);
    auto device = connectedDevice();
    device->sendReverse();
    QTRY_COMPARE(listener.messages.size(), 1);
    // QCOMPARE treats a null QString and an empty one as equal, so nullness is checked on its own
    // first.
    QCOMPARE(listener.messages.first().isNull(), text.isNull());
    QCOMPARE(listener.messages.first(), text);
    // The device must be ready to send again after handing on the answer.
    QTRY_VERIFY(device->okToSend());
}

// Each take removes one whole message from the front of bytes, and "left" is what remains. For "a
// body still coming": the 38-byte head plus "hel" is 41, nothing is removed, and the lower-case
// content-length is still honoured. For "a chunked body still coming": the 47-byte head plus 10
// chunk bytes is 57. Input that is not a number or not HTTP is taken whole as one Answer, so the
// rows expect 0 left.
void AKDeviceTest::answersAreFramed_data()
{
    using Take = ReceiverAnswer::Take;
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<Take>>("takes"); // until nothing whole is left
    QTest::addColumn<int>("left");          // bytes still waiting for more
    const QByteArray ok = "HTTP/1.1 200 OK\r\n\r\n";
    const QByteArray chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    QTest::newRow("a 101") << QByteArray("HTTP/1.1 101 Switching Protocols\r\nUpgrade: PTTH/1.0\r\n\r\n")
                           << QList<Take>{Take::Answer} << 0;
    QTest::newRow("a body by its length")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello") << QList<Take>{Take::Answer} << 0;
    QTest::newRow("a body still coming") << QByteArray("HTTP/1.1 200 OK\r\ncontent-length: 5\r\n\r\nhel")
                                         << QList<Take>{} << 41;
    QTest::newRow("a head still coming") << QByteArray("HTTP/1.1 200 OK\r\nContent-") << QList<Take>{} << 25;
    QTest::newRow("part of the status line") << QByteArray("HTT") << QList<Take>{} << 3;
    QTest::newRow("two answers in one read") << ok + ok << QList<Take>{Take::Answer, Take::Answer} << 0;
    QTest::newRow("a chunked body") << chunked + "5\r\nhello\r\n0\r\n\r\n" << QList<Take>{Take::Answer} << 0;
    QTest::newRow("a chunked body with a trailer") << chunked + "5;x=1\r\nhello\r\n0\r\nX-A: 1\r\n\r\n"
                                                   << QList<Take>{Take::Answer} << 0;
    QTest::newRow("a chunked body still coming") << chunked + "5\r\nhello\r\n" << QList<Take>{} << 57;
    QTest::newRow("an interim answer, then the answer")
        << "HTTP/1.1 100 Continue\r\n\r\n" + ok << QList<Take>{Take::Other, Take::Answer} << 0;
    QTest::newRow("an event of the receiver, then the answer")
        << "POST /event HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc" + ok << QList<Take>{Take::Other, Take::Answer} << 0;
    QTest::newRow("no HTTP at all: an answer as it came")
        << QByteArray("\xff\xfe not http\r\n\r\n") << QList<Take>{Take::Answer} << 0;
    QTest::newRow("a length that is no number")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: x\r\n\r\nabc") << QList<Take>{Take::Answer} << 0;
    QTest::newRow("a chunk size that is no number") << chunked + "zz\r\n" << QList<Take>{Take::Answer} << 0;
    QTest::newRow("a head that never ends")
        << "HTTP/1.1 200 OK\r\n" + QByteArray(70000, 'a') << QList<Take>{Take::Answer} << 0;
}

void AKDeviceTest::answersAreFramed()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<ReceiverAnswer::Take>, takes);
    QFETCH(int, left);
    QList<ReceiverAnswer::Take> taken;
    // Ten rounds bound the loop in case take never reports NeedMore.
    for (int i = 0; i < 10; ++i) {
        const ReceiverAnswer::Take take = ReceiverAnswer::take(bytes);
        if (take == ReceiverAnswer::Take::NeedMore)
            break;
        taken.append(take);
    }
    QCOMPARE(taken, takes);
    QCOMPARE(bytes.size(), left);
}

void AKDeviceTest::destroyedDeviceStops_data()
{
    QTest::addColumn<bool>("answered"); // the receiver had answered /play when the device went
    QTest::newRow("after the answer") << true;
    QTest::newRow("while an answer is awaited") << false;
}

// Destroying the device sends a stop on the same single connection, which is then closed. When
// /play is held, the stop follows only once the held answer is released.
void AKDeviceTest::destroyedDeviceStops()
{
    QFETCH(bool, answered);
    if (!answered)
        receiver->setAnswers("/play", SimulatedReceiver::Answers::Held);
    auto device = connectedDevice();
    device->sendContentURL("http://127.0.0.1:8090/media/clip-a.mp4");
    if (answered)
        QTRY_COMPARE(listener.messages.size(), 1);
    else
        QTRY_COMPARE(receiver->requests().size(), 1);
    device.reset();
    receiver->releaseHeld();
    QTRY_COMPARE(receiver->requestLines(), QStringList({"POST /play", "POST /stop"}));
    QTRY_COMPARE(receiver->connectionsClosed(), 1);
    QCOMPARE(receiver->connectionsAccepted(), 1);
}

QTEST_MAIN(AKDeviceTest)
#include "tst_akdevice.moc"
