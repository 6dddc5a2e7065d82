/*
 * Tests a simulated receiver that reads HTTP-style requests on a TCP connection: an upgrade to the
 * reverse channel, play with a binary property-list body, stop, and photo. The helpers build raw
 * request bytes, and Sender writes them and waits for an answer as long as the one expected. Each
 * test configures a receiver (held answers, media fetching, whether off-contract requests are
 * expected), then checks what it recorded: request lines, journal entries, contract violations and
 * playback state. Only the playback test also starts a SampleService as the media source, and it
 * skips when the service has no media.
 */
#include "Fixtures.h"
#include "Plist.h"
#include "SampleService.h"
#include "SimulatedReceiver.h"

#include <QTcpSocket>
#include <QTest>

namespace {

// The headers must each end in CRLF; Content-Length comes from the body, so an empty body gives
// "Content-Length: 0".
QByteArray request(const QByteArray &line, const QByteArray &headers, const QByteArray &body)
{
    return line + "\r\n" + headers + "Content-Length: " + QByteArray::number(body.size()) +
           "\r\nUser-Agent: MediaControl/1.0\r\n\r\n" + body;
}

QByteArray playList(const QVariantMap &entries)
{
    return Plist::serialize(entries, Plist::Format::Binary);
}

// An upgrade request with an empty body, whose expected answer is kSwitching.
const QByteArray kReverse =
    request("POST /reverse HTTP/1.1", "Upgrade: PTTH/1.0\r\nConnection: Upgrade\r\nX-Apple-Purpose: event\r\n", {});
// Written by hand with no Content-Length, and answersOneRequestAtATime checks that the recorded
// head is exactly these bytes.
const QByteArray kStop = "POST /stop HTTP/1.1\r\nUser-Agent: MediaControl/1.0\r\n\r\n";
const QByteArray kSwitching = "HTTP/1.1 101 Switching Protocols\r\nUpgrade: PTTH/1.0\r\nConnection: Upgrade\r\n\r\n";
const QByteArray kOk = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n";

// Start-Position is always 0.5; the "play from another start" row shows that any other value is
// reported as a violation.
QByteArray play(const QString &address)
{
    return request("POST /play HTTP/1.1", "Content-Type: application/x-apple-binary-plist\r\n",
                   playList({{"Content-Location", address}, {"Start-Position", 0.5}}));
}

// A sender's connection to the receiver that reads what comes back.
struct Sender
{
    // Only warns when the connection fails; the exchanges that follow then fail their comparisons.
    explicit Sender(const SimulatedReceiver &receiver)
    {
        socket.connectToHost(QHostAddress::LocalHost, receiver.port());
        if (!socket.waitForConnected(5000))
            qWarning("the simulated receiver did not accept the connection");
    }
    // Writes the bytes and waits (bounded) for as many bytes as the expected answer has.
    QByteArray exchange(const QByteArray &bytes, const QByteArray &expected)
    {
        socket.write(bytes);
        QByteArray answers;
        // Bytes pile up until at least the expected length has arrived. On a timeout, whatever
        // came is still returned, so the caller's QCOMPARE shows the difference.
        if (!QTest::qWaitFor([&] { return (answers += socket.readAll()).size() >= expected.size(); }, 5000))
            qWarning("the receiver did not answer in time");
        return answers;
    }
    // Public, so tests can write to it directly without waiting for an answer.
    QTcpSocket socket;
};

} // namespace

// The simulated receiver: what it answers on the one connection, how strictly it reads, what
// it plays, and the contract it holds a sender to.
class ReceiverTest : public QObject
{
    Q_OBJECT
private slots:
    void answersOneRequestAtATime();
    void bytesOutOfTurn_data();
    void bytesOutOfTurn();
    void heldAnswersComeOnRelease();
    void playFetchesTheAddressAndStopEndsIt();
    void requestsOffTheContractAreNamed_data();
    void requestsOffTheContractAreNamed();
};

void ReceiverTest::answersOneRequestAtATime()
{
    SimulatedReceiver receiver("客厅电视", "Living-Room-TV.local.");
    // Fetching is off, so playing an address nothing answers at cannot change the outcome.
    receiver.setFetchesMedia(false);
    QVERIFY(receiver.start());
    Sender sender(receiver);
    // A sender that waits for each answer has every request read and answered, the commands
    // after the 101 on the same connection.
    QCOMPARE(sender.exchange(kReverse, kSwitching), kSwitching);
    QCOMPARE(sender.exchange(play("http://127.0.0.1:9/a.mp4"), kOk), kOk);
    QCOMPARE(sender.exchange(kStop, kOk), kOk);
    QCOMPARE(receiver.requestLines(), QStringList({"POST /reverse", "POST /play", "POST /stop"}));
    QCOMPARE(receiver.requests().at(2).head, kStop);
    // Each journal entry starts with the connection number; here every entry belongs to connection
    // 1.
    QCOMPARE(receiver.journal(), QStringList({"1 accepted", "1 POST /reverse", "1 answered 101", "1 POST /play",
                                              "1 answered 200", "1 POST /stop", "1 answered 200"}));
    // No request is marked early, because each was answered before the next was sent.
    for (const SimulatedReceiver::Request &read : receiver.requests())
        QVERIFY(!read.early);
    QVERIFY(receiver.contractViolations().isEmpty());
    sender.socket.disconnectFromHost();
    // The close is seen asynchronously, so the test waits for it.
    QTRY_COMPARE(receiver.connectionsClosed(), 1);
    QCOMPARE(receiver.journal().last(), "1 closed");
}

void ReceiverTest::bytesOutOfTurn_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<bool>("held");        // the first answer waits, and the second request comes meanwhile
    QTest::addColumn<QStringList>("read"); // requests read, in order
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("problem");
    const QStringList reverseOnly{"POST /reverse"}, twoStops{"POST /stop", "POST /stop"};
    // After an upgrade, the stop sent with it or before the 101 is dropped and only the reverse is
    // read; a stop sent too soon after another stop is read anyway, but marked early.
    QTest::newRow("a command in the same write as the upgrade") << kReverse << false << reverseOnly << "1 dropped"
                                                                << "(an Upgrade) before its 101 were lost";
    QTest::newRow("a command before the 101 has gone out") << kReverse << true << reverseOnly << "1 dropped"
                                                           << "(an Upgrade) before its 101 were lost";
    QTest::newRow("two requests in one write") << kStop << false << twoStops << "1 early"
                                               << "came before the answer to POST /stop";
    QTest::newRow("a request before the answer") << kStop << true << twoStops << "1 early"
                                                 << "came before the answer to POST /stop";
}

void ReceiverTest::bytesOutOfTurn()
{
    QFETCH(QByteArray, first);
    QFETCH(bool, held);
    QFETCH(QStringList, read);
    QFETCH(QString, event);
    QFETCH(QString, problem);
    SimulatedReceiver receiver("客厅电视", "Living-Room-TV.local.");
    receiver.setExpectOffContract(true);
    QVERIFY(receiver.start());
    // Answers are held after start and before connecting, so the first request's answer waits
    // while the stop is written.
    if (held)
        receiver.setAnswers(SimulatedReceiver::Answers::Held);
    Sender sender(receiver);
    if (held) {
        sender.socket.write(first);
        // The stop is only written once the first request is recorded, so it lands while that
        // answer is held.
        QTRY_COMPARE(receiver.requests().size(), 1);
        sender.socket.write(kStop);
    } else {
        sender.socket.write(first + kStop);
    }
    QTRY_VERIFY(!receiver.contractViolations().isEmpty());
    // Nothing more is read before the answer; once it is out, the receiver reads on.
    QVERIFY(TestSupport::receiverSettled(receiver));
    // With a held answer only the first request is read so far; without one, the full expected
    // list is already read.
    QCOMPARE(receiver.requestLines(), read.mid(0, held ? 1 : read.size()));
    // Back to normal answers before releasing, so nothing after the release is held.
    receiver.setAnswers(SimulatedReceiver::Answers::Normal);
    receiver.releaseHeld();
    // For the upgrade rows the list stays at the reverse, because the dropped bytes are never
    // read.
    QTRY_COMPARE(receiver.requestLines(), read);
    if (read.size() == 2)
        QVERIFY(receiver.requests().at(1).early);
    // Exactly one journal entry names the event, and the journal is printed if this fails.
    QVERIFY2(receiver.journal().filter(event).size() == 1, qPrintable(receiver.journal().join(", ")));
    QCOMPARE(receiver.contractViolations().size(), 1);
    QVERIFY2(receiver.contractViolations().first().contains(problem),
             qPrintable(receiver.contractViolations().first()));
}

void ReceiverTest::heldAnswersComeOnRelease()
{
    SimulatedReceiver receiver("客厅电视", "Living-Room-TV.local.");
    QVERIFY(receiver.start());
    // Only the path named waits.
    receiver.setAnswers("/play", SimulatedReceiver::Answers::Held);
    receiver.setFetchesMedia(false);
    Sender sender(receiver);
    QCOMPARE(sender.exchange(kReverse, kSwitching), kSwitching);
    sender.socket.write(play("http://127.0.0.1:9/a.mp4"));
    QTRY_COMPARE(receiver.requests().size(), 2); // recorded as it came, answered later
    // Waits until nothing more arrives, so the zero below shows that no answer reached the sender
    // while the play was held.
    QVERIFY(TestSupport::waitQuiet([&sender] { return sender.socket.bytesAvailable(); }));
    QCOMPARE(sender.socket.bytesAvailable(), 0);
    receiver.releaseHeld();
    QByteArray answer;
    // Collects the released answer across reads until it equals kOk.
    QTRY_COMPARE(answer += sender.socket.readAll(), kOk);
}

void ReceiverTest::playFetchesTheAddressAndStopEndsIt()
{
    // A television fetches what it is told to play; the service's log shows it.
    SampleService service;
    QVERIFY(service.start());
    // Skips rather than fails when the service has no media.
    if (!service.mediaReady())
        QSKIP("no media without ffmpeg");
    SimulatedReceiver receiver("客厅电视", "Living-Room-TV.local.");
    QVERIFY(receiver.start());
    Sender sender(receiver);
    QCOMPARE(receiver.playback(), SimulatedReceiver::Playback::Idle);
    const QString playlist = service.baseUrl().toString() + "/media/vod/sd/index.m3u8";
    QCOMPARE(sender.exchange(play(playlist), kOk), kOk);
    QTRY_COMPARE(receiver.playback(), SimulatedReceiver::Playback::Playing);
    QCOMPARE(receiver.playingAddress(), playlist);
    // The playlist, then its first segment.
    QCOMPARE(receiver.fetchedAddresses(),
             QStringList({playlist, service.baseUrl().toString() + "/media/vod/sd/seg0.ts"}));
    // The receiver fetched each address exactly once.
    QCOMPARE(service.requestsTo("/media/vod/sd/index.m3u8").size(), 1);
    QCOMPARE(service.requestsTo("/media/vod/sd/seg0.ts").size(), 1);
    QCOMPARE(sender.exchange(kStop, kOk), kOk);
    // Checked without waiting: stop's 200 comes after playback has already stopped.
    QCOMPARE(receiver.playback(), SimulatedReceiver::Playback::Stopped);
    // An address nothing answers at.
    QCOMPARE(sender.exchange(play("http://127.0.0.1:9/a.mp4"), kOk), kOk);
    // Port 9 on the loopback address: the fetch fails and playback ends as Failed.
    QTRY_COMPARE(receiver.playback(), SimulatedReceiver::Playback::Failed);
}

void ReceiverTest::requestsOffTheContractAreNamed_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("problem"); // empty: none
    const QByteArray plistType = "Content-Type: application/x-apple-binary-plist\r\n";
    const QString url = "http://127.0.0.1:8090/media/clip-a.mp4";
    // The same bytes play() builds, so this row must give no violation.
    QTest::newRow("play as sent") << request("POST /play HTTP/1.1", plistType,
                                             playList({{"Content-Location", url}, {"Start-Position", 0.5}}))
                                  << QString();
    QTest::newRow("play without its start")
        << request("POST /play HTTP/1.1", plistType, playList({{"Content-Location", url}})) << "property-list keys";
    QTest::newRow("play from another start")
        << request("POST /play HTTP/1.1", plistType, playList({{"Content-Location", url}, {"Start-Position", 0.0}}))
        << "Start-Position is not the fixed \"0.5\"";
    QTest::newRow("play of text") << request("POST /play HTTP/1.1", plistType, "Content-Location: x")
                                  << "not a property-list dictionary";
    QTest::newRow("a photo that is no JPEG")
        << request("PUT /photo HTTP/1.1", "X-Apple-AssetKey: K\r\n", "PNG") << "not a JPEG";
    QTest::newRow("stop with a body") << request("POST /stop HTTP/1.1", {}, "now") << "unexpected body";
    QTest::newRow("stop by GET") << request("GET /stop HTTP/1.1", {}, {}) << "method GET";
    QTest::newRow("a request receivers are never sent") << request("POST /volume HTTP/1.1", {}, {}) << "unknown path";
}

// A raw socket, since no answer is compared; the test waits for the request to be recorded, then
// reads the violations.
void ReceiverTest::requestsOffTheContractAreNamed()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, problem);
    SimulatedReceiver receiver("客厅电视", "Living-Room-TV.local.");
    receiver.setExpectOffContract(true);
    QVERIFY(receiver.start());
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, receiver.port());
    QVERIFY(socket.waitForConnected(5000));
    socket.write(bytes);
    QTRY_COMPARE(receiver.requests().size(), 1);
    const QStringList violations = receiver.contractViolations();
    // A conforming request must give no violations at all.
    if (problem.isEmpty()) {
        QCOMPARE(violations, QStringList());
        return;
    }
    // Exactly one violation, and it names the problem, which is printed in full if it does not.
    QCOMPARE(violations.size(), 1);
    QVERIFY2(violations.first().contains(problem), qPrintable(violations.first()));
}

QTEST_GUILESS_MAIN(ReceiverTest)
#include "tst_receiver.moc"
