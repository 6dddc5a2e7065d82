#include "Plist.h"
#include "SimulatedReceiver.h"

#include <QTcpSocket>
#include <QTest>

namespace {

QByteArray request(const QByteArray &line, const QByteArray &headers, const QByteArray &body)
{
    return line + "\r\n" + headers + "Content-Length: " + QByteArray::number(body.size()) +
           "\r\nUser-Agent: MediaControl/1.0\r\n\r\n" + body;
}

QByteArray playList(const QVariantMap &entries)
{
    return Plist::serialize(entries, Plist::Format::Binary);
}

} // namespace

// The simulated receiver: what it answers on the one connection, and the contract it holds a
// sender to.
class ReceiverTest : public QObject
{
    Q_OBJECT
private slots:
    void answersEachRequestOnTheSameConnection();
    void heldAnswersComeOnRelease();
    void requestsOffTheContractAreNamed_data();
    void requestsOffTheContractAreNamed();
};

void ReceiverTest::answersEachRequestOnTheSameConnection()
{
    SimulatedReceiver receiver("客厅电视", "Living-Room-TV.local.");
    QVERIFY(receiver.start());
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, receiver.port());
    QVERIFY(socket.waitForConnected(5000));
    // Two requests in one write: both recorded, both answered, in order.
    socket.write(request("POST /reverse HTTP/1.1",
                         "Upgrade: PTTH/1.0\r\nConnection: Upgrade\r\nX-Apple-Purpose: event\r\n", {}) +
                 "POST /stop HTTP/1.1\r\nUser-Agent: MediaControl/1.0\r\n\r\n");
    const QByteArray expected = "HTTP/1.1 101 Switching Protocols\r\nUpgrade: PTTH/1.0\r\nConnection: Upgrade\r\n\r\n"
                                "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n";
    QByteArray answers;
    QTRY_VERIFY((answers += socket.readAll()).size() >= expected.size());
    QCOMPARE(answers, expected);
    QCOMPARE(receiver.requestLines(), QStringList({"POST /reverse", "POST /stop"}));
    QCOMPARE(receiver.requests().at(1).head, QByteArray("POST /stop HTTP/1.1\r\nUser-Agent: MediaControl/1.0\r\n\r\n"));
    QCOMPARE(receiver.connectionsAccepted(), 1);
    QVERIFY(receiver.contractViolations().isEmpty());
    socket.disconnectFromHost();
    QTRY_COMPARE(receiver.connectionsClosed(), 1);
}

void ReceiverTest::heldAnswersComeOnRelease()
{
    SimulatedReceiver receiver("客厅电视", "Living-Room-TV.local.");
    QVERIFY(receiver.start());
    receiver.setAnswers(SimulatedReceiver::Answers::Held);
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, receiver.port());
    QVERIFY(socket.waitForConnected(5000));
    socket.write("POST /stop HTTP/1.1\r\nUser-Agent: MediaControl/1.0\r\n\r\n");
    QTRY_COMPARE(receiver.requests().size(), 1); // recorded as it came, answered later
    QTest::qWait(50);
    QCOMPARE(socket.bytesAvailable(), 0);
    receiver.releaseHeld();
    QByteArray answer;
    QTRY_COMPARE(answer += socket.readAll(), QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"));
}

void ReceiverTest::requestsOffTheContractAreNamed_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("problem"); // empty: none
    const QByteArray plistType = "Content-Type: application/x-apple-binary-plist\r\n";
    const QString url = "http://127.0.0.1:8090/media/clip-a.mp4";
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
    if (problem.isEmpty()) {
        QCOMPARE(violations, QStringList());
        return;
    }
    QCOMPARE(violations.size(), 1);
    QVERIFY2(violations.first().contains(problem), qPrintable(violations.first()));
}

QTEST_GUILESS_MAIN(ReceiverTest)
#include "tst_receiver.moc"
