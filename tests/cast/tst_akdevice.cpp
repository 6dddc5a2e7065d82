#include "AKDevice.h"
#include "Plist.h"
#include "Scheduler.h"
#include "SimulatedReceiver.h"

#include <QImage>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTest>

#include <memory>

namespace {

class Listener : public QObject, public AKDeviceDelegate
{
public:
    void deviceDidSendBackMessage(AKDevice *, const QString &message) override { messages.append(message); }
    QStringList messages;
};

QImage photo(int seed)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(seed * 40 % 360, 200, 220));
    return image;
}

} // namespace

// The four requests on a device's one connection, read by a simulated receiver.
class AKDeviceTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void playIsTheHeadAndAPropertyList_data();
    void playIsTheHeadAndAPropertyList();
    void photosArePaced_data();
    void photosArePaced();
    void stopIsWrittenAgainAfterTheNextAnswer_data();
    void stopIsWrittenAgainAfterTheNextAnswer();
    void silentReceiverIsCutOffAfterTwentySeconds();
    void answerReachesTheDelegateAsText_data();
    void answerReachesTheDelegateAsText();
    void destroyedDeviceWritesStop();

private:
    // A device connected to the receiver, as the manager hands it over.
    std::unique_ptr<AKDevice> connectedDevice();

    std::unique_ptr<SimulatedReceiver> receiver;
    Listener listener;
};

void AKDeviceTest::init()
{
    receiver = std::make_unique<SimulatedReceiver>("客厅电视", "Living-Room-TV.local.");
    QVERIFY(receiver->start());
    listener.messages.clear();
}

void AKDeviceTest::cleanup()
{
    receiver.reset();
}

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

void AKDeviceTest::playIsTheHeadAndAPropertyList_data()
{
    QTest::addColumn<QString>("url");
    QTest::newRow("a clip") << "http://127.0.0.1:8090/media/clip-a.mp4";
    QTest::newRow("an escaped playlist with a query")
        << "http://127.0.0.1:8090/media/vod/hd/index.m3u8?name=%E7%AC%AC1%E9%9B%86&t=1";
    QTest::newRow("text beyond ASCII") << "http://example.test/视频/第1集.mp4";
}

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
    QVERIFY(receiver->contractViolations().isEmpty());
}

void AKDeviceTest::photosArePaced_data()
{
    QTest::addColumn<bool>("firstForced");
    QTest::addColumn<bool>("answerBetween");
    QTest::addColumn<bool>("secondForced");
    QTest::addColumn<int>("written");
    QTest::newRow("nothing answered yet: dropped") << false << false << false << 0;
    QTest::newRow("second without an answer: dropped") << true << false << false << 1;
    QTest::newRow("second forced") << true << false << true << 2;
    QTest::newRow("second after an answer") << true << true << false << 2;
}

void AKDeviceTest::photosArePaced()
{
    QFETCH(bool, firstForced);
    QFETCH(bool, answerBetween);
    QFETCH(bool, secondForced);
    QFETCH(int, written);
    auto device = connectedDevice();
    if (!answerBetween)
        receiver->setAnswers(SimulatedReceiver::Answers::Held);
    device->sendImage(photo(1), firstForced);
    if (answerBetween)
        QTRY_COMPARE(listener.messages.size(), 1);
    device->sendImage(photo(2), secondForced);
    QTRY_COMPARE(receiver->requests().size(), written);
    QTest::qWait(50);
    QCOMPARE(receiver->requests().size(), written);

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
    if (keys.size() == 2)
        QVERIFY(keys[0] != keys[1]);
    QVERIFY(receiver->contractViolations().isEmpty());
}

void AKDeviceTest::stopIsWrittenAgainAfterTheNextAnswer_data()
{
    QTest::addColumn<QString>("before");     // "photo", "reverse" or nothing
    QTest::addColumn<bool>("answeredFirst"); // the receiver answered it before the stop
    QTest::addColumn<QStringList>("requests");
    const QString photo = "PUT /photo", stop = "POST /stop", reverse = "POST /reverse";
    QTest::newRow("right after a photo") << "photo" << false << QStringList{photo, stop, stop};
    QTest::newRow("after the photo's answer") << "photo" << true << QStringList{photo, stop};
    QTest::newRow("nothing answered since the connection") << QString() << false << QStringList{stop, stop};
    QTest::newRow("after an answer, no photo") << "reverse" << true << QStringList{reverse, stop};
}

void AKDeviceTest::stopIsWrittenAgainAfterTheNextAnswer()
{
    QFETCH(QString, before);
    QFETCH(bool, answeredFirst);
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
    device->sendStop();
    // The stop goes out at once, whether or not an answer is awaited.
    QTRY_COMPARE(receiver->requestLines().size(), before.isEmpty() ? 1 : 2);
    QCOMPARE(receiver->requestLines().last(), "POST /stop");
    receiver->setAnswers(SimulatedReceiver::Answers::Normal);
    receiver->releaseHeld();
    QTRY_COMPARE(receiver->requestLines(), requests);
    QTest::qWait(50);
    QCOMPARE(receiver->requestLines(), requests);
}

void AKDeviceTest::silentReceiverIsCutOffAfterTwentySeconds()
{
    TestClock clock;
    receiver->setAnswers(SimulatedReceiver::Answers::Silent);
    auto device = connectedDevice();
    device->sendContentURL("http://127.0.0.1:8090/media/clip-a.mp4");
    QTRY_COMPARE(receiver->requests().size(), 1);
    clock.advance(19.9);
    QTest::qWait(50);
    QCOMPARE(receiver->connectionsClosed(), 0);
    clock.advance(0.1);
    QTRY_COMPARE(receiver->connectionsClosed(), 1);
    // Later requests go nowhere, and nobody is told.
    device->sendStop();
    device->sendImage(photo(1), true);
    QTest::qWait(50);
    QCOMPARE(receiver->requests().size(), 1);
    QVERIFY(listener.messages.isEmpty());
    QVERIFY(device->connected());
}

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
    QCOMPARE(listener.messages.first().isNull(), text.isNull());
    QCOMPARE(listener.messages.first(), text);
}

void AKDeviceTest::destroyedDeviceWritesStop()
{
    auto device = connectedDevice();
    device->sendContentURL("http://127.0.0.1:8090/media/clip-a.mp4");
    QTRY_COMPARE(listener.messages.size(), 1);
    device.reset();
    QTRY_COMPARE(receiver->requestLines(), QStringList({"POST /play", "POST /stop"}));
    QTRY_COMPARE(receiver->connectionsClosed(), 1);
    QVERIFY(receiver->contractViolations().isEmpty());
}

QTEST_MAIN(AKDeviceTest)
#include "tst_akdevice.moc"
