// The dongle's command datagrams as the simulated dongle receives them, the handle checks,
// the strict address parse, the dongle's answer to the query, and the report parser on bytes.
#include "PlayInfoReport.h"
#include "SimulatedDongle.h"
#include "VControlClient.h"

#include <QTest>
#include <QUdpSocket>

#include <arpa/inet.h>

#include <cstring>
#include <functional>
#include <memory>

using Command = std::function<int32_t(vcontrol_client_s *)>;
// Registers Command as a metatype so that QTest data columns and QFETCH can hold it. Without this,
// commandsAreTheirBytes_data would not compile.
Q_DECLARE_METATYPE(Command)

namespace {

using Client = std::unique_ptr<vcontrol_client_s, VControlClientDeleter>;

// A port nothing holds now, on every address.
quint16 freeUdpPort()
{
    // Binding to port 0 lets the system pick an unused port. DontShareAddress keeps the pick from
    // being a port that another socket shares. When the probe goes out of scope, the port is free
    // again for the caller to bind. A failed bind returns 0, which dongleAnswersAtTheReportPort
    // rejects with QVERIFY.
    QUdpSocket probe;
    return probe.bind(QHostAddress::Any, 0, QAbstractSocket::DontShareAddress) ? probe.localPort() : 0;
}

// Makes one call through each command entry point plus one raw send. deadHandleSendsNothing runs
// every entry against a bad handle and expects -1 from each. The argument values only matter in
// that the calls would succeed on a live handle.
const Command kCommands[] = {
    vcontrol_play,
    vcontrol_stop,
    vcontrol_pause,
    [](vcontrol_client_s *c) { return vcontrol_seek(c, 90000); },
    [](vcontrol_client_s *c) { return vcontrol_set_volume(c, 50); },
    [](vcontrol_client_s *c) { return vcontrol_set_mute(c, 1); },
    vcontrol_get_play_info,
    [](vcontrol_client_s *c) {
        // The array is static so that the bytes stay valid after the lambda returns. The length of
        // 1 sends only the single play byte.
        static const uint8_t bytes[] = {0x02};
        return vcontrol_client_send(c, bytes, 1);
    },
};

} // namespace

// Each test function gets a fresh SimulatedDongle from init, so its list of received datagrams
// starts empty. cleanup drops the dongle after every function, data rows included.
class VControlTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void commandsAreTheirBytes_data();
    void commandsAreTheirBytes();
    void queryClearsTheWholeBuffer();
    void deadHandleSendsNothing_data();
    void deadHandleSendsNothing();
    void nullBytesSendNothing();
    void createTakesOnlyDottedAddresses_data();
    void createTakesOnlyDottedAddresses();
    void defaultPortIsTheDongles();

    void dongleAnswersAtTheReportPort();
    void dongleReportsDatagramsOffTheLayouts();

    void reportIsRead_data();
    void reportIsRead();

private:
    // The client is aimed at loopback on the dongle's own port, so every datagram the tests send
    // lands in the dongle's record. The Client deleter releases the handle when the unique_ptr
    // dies.
    Client clientForDongle() const { return Client(vcontrol_client_create("127.0.0.1", dongle->port())); }
    std::unique_ptr<SimulatedDongle> dongle;
};

// A dongle that fails to start ends just this test function through QVERIFY, before any client is
// made.
void VControlTest::init()
{
    dongle = std::make_unique<SimulatedDongle>();
    QVERIFY(dongle->start());
}

void VControlTest::cleanup()
{
    // Destroying the dongle after each function frees its port and its record before the next
    // init.
    dongle.reset();
}

// Each row holds the call, the exact bytes expected on the wire, and the command name the dongle
// decodes from them. The seek rows show the position following byte 05 as four little-endian
// bytes. For example, 90,000 is 0x00015F90, giving 90 5f 01 00, and 16,777,216 is 0x01000000,
// giving 00 00 00 01. Volume 100 is one byte, 64. Because the 0x80000001 row has its top bit set,
// the negative int32_t still goes out as 01 00 00 80.
void VControlTest::commandsAreTheirBytes_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");
    QTest::newRow("play") << Command(vcontrol_play) << QByteArray::fromHex("02") << "play";
    QTest::newRow("stop") << Command(vcontrol_stop) << QByteArray::fromHex("03") << "stop";
    QTest::newRow("pause") << Command(vcontrol_pause) << QByteArray::fromHex("04") << "pause";
    QTest::newRow("seek 90,000 ms") << Command([](vcontrol_client_s *c) { return vcontrol_seek(c, 90000); })
                                    << QByteArray::fromHex("05905f0100") << "seek";
    QTest::newRow("seek 16,777,216 ms") << Command([](vcontrol_client_s *c) { return vcontrol_seek(c, 16777216); })
                                        << QByteArray::fromHex("0500000001") << "seek";
    QTest::newRow("seek past 2^31 ms: the low 32 bits")
        << Command([](vcontrol_client_s *c) { return vcontrol_seek(c, int32_t(0x80000001u)); })
        << QByteArray::fromHex("0501000080") << "seek";
    QTest::newRow("volume 100") << Command([](vcontrol_client_s *c) { return vcontrol_set_volume(c, 100); })
                                << QByteArray::fromHex("0664") << "volume";
    QTest::newRow("volume 0") << Command([](vcontrol_client_s *c) { return vcontrol_set_volume(c, 0); })
                              << QByteArray::fromHex("0600") << "volume";
    QTest::newRow("mute on") << Command([](vcontrol_client_s *c) { return vcontrol_set_mute(c, 1); })
                             << QByteArray::fromHex("0701") << "mute";
    QTest::newRow("mute off") << Command([](vcontrol_client_s *c) { return vcontrol_set_mute(c, 0); })
                              << QByteArray::fromHex("0700") << "mute";
    QTest::newRow("play-information query")
        << Command(vcontrol_get_play_info) << QByteArray::fromHex("aa5567657470696e666f") << "playInfo";
}

// Each command returns the count of bytes it sent, so the first comparison ties the return value
// to the row's byte length. UDP delivery reaches the dongle through the event loop, which is why
// QTRY waits for the single datagram. Hex with spaces makes a mismatch readable byte by byte. The
// sender must be the loopback address the client was created with.
void VControlTest::commandsAreTheirBytes()
{
    QFETCH(Command, command);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    // Turning off the dongle's answer leaves only the one command datagram to count, even for the
    // query row.
    dongle->setAnswersQueries(false);
    Client client = clientForDongle();
    QVERIFY(client);
    QCOMPARE(command(client.get()), int32_t(bytes.size()));
    QTRY_COMPARE(dongle->datagrams().size(), 1);
    const SimulatedDongle::Datagram got = dongle->datagrams().first();
    QCOMPARE(got.bytes.toHex(' '), bytes.toHex(' '));
    QCOMPARE(got.command, name);
    QCOMPARE(got.sender, QHostAddress(QHostAddress::LocalHost));
}

// Fills the client's buffer with 0xEE, then sends a 5-byte seek and after it the 10-byte query.
// Every byte from index 10 to the end must then be zero. That proves the query clears the whole
// buffer, not just the bytes it writes, so no leftover from the seek or the fill remains.
void VControlTest::queryClearsTheWholeBuffer()
{
    dongle->setAnswersQueries(false);
    Client client = clientForDongle();
    std::memset(client->message, 0xEE, sizeof client->message);
    QCOMPARE(vcontrol_seek(client.get(), 1), 5);
    QCOMPARE(vcontrol_get_play_info(client.get()), 10);
    for (size_t i = 10; i < sizeof client->message; ++i)
        QCOMPARE(int(client->message[i]), 0);
    // Two datagrams arrive, the seek and then the query, and the last one must hold exactly the
    // query's 10 bytes.
    QTRY_COMPARE(dongle->datagrams().size(), 2);
    QCOMPARE(dongle->datagrams().last().bytes, QByteArray::fromHex("aa5567657470696e666f"));
}

// Covers two ways a handle must be refused: a null pointer, and an allocated handle whose tag word
// no longer matches.
void VControlTest::deadHandleSendsNothing_data()
{
    QTest::addColumn<bool>("nullHandle");
    QTest::newRow("null handle") << true;
    QTest::newRow("cleared tag word") << false;
}

// Every command, the raw send and destroy must return -1 on the bad handle. Afterwards a single
// stop goes out on a separate live client as a marker. The dongle must then have received exactly
// that one datagram.
void VControlTest::deadHandleSendsNothing()
{
    QFETCH(bool, nullHandle);
    dongle->setAnswersQueries(false);
    Client live = clientForDongle();
    Client dead = clientForDongle();
    // A live handle whose tag word was cleared: it must fail the check as a destroyed one would.
    dead->magic = 0;
    // Both rows clear dead's tag. Only the row with false passes that handle; the other passes
    // nullptr.
    vcontrol_client_s *handle = nullHandle ? nullptr : dead.get();
    for (const Command &command : kCommands)
        QCOMPARE(command(handle), -1);
    // Destroy on a failing handle also returns -1, so the memory stays allocated until the tag is
    // put back.
    QCOMPARE(vcontrol_client_destroy(handle), -1);
    dead->magic = VCONTROL_CLIENT_MAGIC; // the deleter frees it for real
    // Datagrams from one socket arrive in order: the marker is the first and only one.
    QCOMPARE(vcontrol_stop(live.get()), 1);
    QTRY_COMPARE(dongle->datagrams().size(), 1);
    QCOMPARE(dongle->datagrams().first().command, QStringLiteral("stop"));
}

// A null byte pointer with a nonzero length is refused with -1. release hands the handle out of
// the unique_ptr, so the explicit destroy, which must return 0 on a live handle, is the only one.
void VControlTest::nullBytesSendNothing()
{
    Client client = clientForDongle();
    QCOMPARE(vcontrol_client_send(client.get(), nullptr, 4), -1);
    QCOMPARE(vcontrol_client_destroy(client.release()), 0);
}

// Only four-part dotted-decimal IPv4 text is accepted. Null text, three parts, a part above 255, a
// host name, a leading blank and IPv6 notation all yield no handle.
void VControlTest::createTakesOnlyDottedAddresses_data()
{
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<bool>("made");
    QTest::newRow("loopback") << QByteArray("127.0.0.1") << true;
    QTest::newRow("the dongle's hotspot") << QByteArray("10.1.1.1") << true;
    QTest::newRow("null text") << QByteArray() << false;
    QTest::newRow("three parts") << QByteArray("10.1.1") << false;
    QTest::newRow("empty") << QByteArray("") << false;
    QTest::newRow("part above 255") << QByteArray("10.1.1.256") << false;
    QTest::newRow("host name") << QByteArray("localhost") << false;
    QTest::newRow("leading blank") << QByteArray(" 10.1.1.1") << false;
    QTest::newRow("IPv4-mapped IPv6") << QByteArray("::ffff:127.0.0.1") << false;
}

// A null QByteArray becomes a real nullptr, which tests the null case rather than an empty string.
// On success, the handle carries the tag and its destination address, turned back into text by
// inet_ntop, equals the input exactly.
void VControlTest::createTakesOnlyDottedAddresses()
{
    QFETCH(QByteArray, address);
    QFETCH(bool, made);
    Client client(vcontrol_client_create(address.isNull() ? nullptr : address.constData(), dongle->port()));
    QCOMPARE(bool(client), made);
    if (!made)
        return;
    QCOMPARE(client->magic, VCONTROL_CLIENT_MAGIC);
    char text[INET_ADDRSTRLEN] = {};
    QVERIFY(inet_ntop(AF_INET, &client->destination.sin_addr, text, sizeof text));
    QCOMPARE(QByteArray(text), address);
}

// Creating the client with the address alone must use the default port. sin_port is kept in
// network byte order, so byte 0 is the high byte. Checking the raw bytes keeps the test
// independent of the host's byte order.
void VControlTest::defaultPortIsTheDongles()
{
    Client client(vcontrol_client_create("10.1.1.1"));
    QVERIFY(client);
    const auto *port = reinterpret_cast<const uint8_t *>(&client->destination.sin_port);
    QCOMPARE(int(port[0]), 0xFE);
    QCOMPARE(int(port[1]), 0x61);
}

// A phone socket is bound on loopback at a free port, and the dongle is told to send its reports
// there. A query then brings back one datagram of CR LF-ended lines built from the state set
// below. That datagram must come from the dongle's own port.
void VControlTest::dongleAnswersAtTheReportPort()
{
    const quint16 reportPort = freeUdpPort();
    QVERIFY(reportPort);
    QUdpSocket phone;
    QVERIFY(phone.bind(QHostAddress::LocalHost, reportPort));
    dongle->setReportPort(reportPort);
    SimulatedDongle::State state;
    state.positionMs = 65000;
    state.durationMs = 5400000;
    state.volume = 40;
    state.stateWord = "PLAYING";
    dongle->setState(state);
    Client client = clientForDongle();
    QCOMPARE(vcontrol_get_play_info(client.get()), 10);
    QTRY_VERIFY(phone.hasPendingDatagrams());
    // The buffer is sized from pendingDatagramSize so that the whole report is read in one go.
    QByteArray report(phone.pendingDatagramSize(), Qt::Uninitialized);
    QHostAddress from;
    quint16 fromPort = 0;
    phone.readDatagram(report.data(), report.size(), &from, &fromPort);
    QCOMPARE(report, QByteArray("current_time:65000\r\nduration:5400000\r\nvolume:40\r\nstate:PLAYING\r\n"));
    QCOMPARE(fromPort, dongle->port());
    // Commands change what the next report says.
    QCOMPARE(vcontrol_pause(client.get()), 1);
    QCOMPARE(vcontrol_set_volume(client.get(), 70), 2);
    // Three datagrams have arrived by now: the query, the pause and the volume change. Only after
    // all three is the dongle's state sure to reflect both commands.
    QTRY_COMPARE(dongle->datagrams().size(), 3);
    QCOMPARE(dongle->state().stateWord, QByteArray("PAUSED"));
    QCOMPARE(dongle->state().volume, 70);
}

// setExpectOffContract(true) has the dongle take the stray datagrams below and list them as
// contract violations. Each one breaks the layouts that commandsAreTheirBytes checks. They are a
// first byte that no command uses, a volume byte of 200, and play followed by an extra byte.
void VControlTest::dongleReportsDatagramsOffTheLayouts()
{
    dongle->setExpectOffContract(true);
    Client client = clientForDongle();
    const uint8_t strays[][3] = {{0x09, 0, 0}, {0x06, 200, 0}, {0x02, 0x02, 0}};
    // Only the first lengths[i] bytes of each row are sent: 1, 2 and 2.
    const uint32_t lengths[] = {1, 2, 2};
    for (int i = 0; i < 3; ++i)
        QCOMPARE(vcontrol_client_send(client.get(), strays[i], lengths[i]), int32_t(lengths[i]));
    QTRY_COMPARE(dongle->datagrams().size(), 3);
    // All three strays count as violations, and the first one's text names its leading byte 09 in
    // hex.
    QCOMPARE(dongle->contractViolations().size(), 3);
    QVERIFY(dongle->contractViolations().first().contains(QStringLiteral("09")));
}

// Time and duration are read from milliseconds into whole seconds, cut down rather than rounded,
// so 65999 becomes 65 and 12345ms becomes 12. A report without current_time is not taken at all.
// paused is 0 only for a state word of exactly PLAYING and 1 for any other state present,
// including an empty one or one with a leading blank. Values are clamped: volume 300 gives 100,
// negatives give 0, and huge numbers give kMaxSeconds. Reading digits stops at the first other
// byte, so 0xff leaves the position at 0.
void VControlTest::reportIsRead_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<qint64>("time");
    QTest::addColumn<qint64>("duration"); // -1: absent
    QTest::addColumn<int>("volume");      // -1: absent
    QTest::addColumn<int>("paused");      // -1: absent
    QTest::newRow("the first report") << QByteArray(
                                             "current_time:65000\r\nduration:5400000\r\nvolume:40\r\nstate:PLAYING\r\n")
                                      << true << qint64(65) << qint64(5400) << 40 << 0;
    QTest::newRow("lines in another order, no final CR LF")
        << QByteArray("state:PAUSED\r\nvolume:40\r\nduration:5400000\r\ncurrent_time:65999") << true << qint64(65)
        << qint64(5400) << 40 << 1;
    QTest::newRow("no current_time") << QByteArray("duration:5400000\r\nvolume:40\r\nstate:PLAYING\r\n") << false
                                     << qint64(0) << qint64(-1) << -1 << -1;
    QTest::newRow("only current_time keeps the rest")
        << QByteArray("current_time:1000\r\n") << true << qint64(1) << qint64(-1) << -1 << -1;
    QTest::newRow("blanks and a sign") << QByteArray("current_time:  +7000\r\nduration: \t9000\r\nvolume:+5\r\n")
                                       << true << qint64(7) << qint64(9) << 5 << -1;
    QTest::newRow("no digits read as 0") << QByteArray("current_time:abc\r\nduration:\r\nvolume:x1\r\nstate:\r\n")
                                         << true << qint64(0) << qint64(0) << 0 << 1;
    QTest::newRow("digits stop at the first other character")
        << QByteArray("current_time:12345ms\r\nduration:99999.9\r\n") << true << qint64(12) << qint64(99) << -1 << -1;
    QTest::newRow("volume above 100 is held at 100")
        << QByteArray("current_time:0\r\nvolume:300\r\n") << true << qint64(0) << qint64(-1) << 100 << -1;
    QTest::newRow("negative values held at 0") << QByteArray("current_time:-5000\r\nduration:-1\r\nvolume:-3\r\n")
                                               << true << qint64(0) << qint64(0) << 0 << -1;
    QTest::newRow("a 30-digit position is held in range")
        << QByteArray("current_time:123456789012345678901234567890\r\nduration:999999999999999999999\r\n") << true
        << PlayInfoReport::kMaxSeconds << PlayInfoReport::kMaxSeconds << -1 << -1;
    QTest::newRow("a state word with a blank is not PLAYING")
        << QByteArray("current_time:0\r\nstate: PLAYING\r\n") << true << qint64(0) << qint64(-1) << -1 << 1;
    QTest::newRow("bytes beyond ASCII and a NUL")
        << QByteArray("current_time:") + QByteArray("\xff\x00", 2) + QByteArray("5\r\nstate:PLAYING\r\n") << true
        << qint64(0) << qint64(-1) << -1 << 0;
}

// Missing optionals and a missing paused state are mapped to -1 so that one int column can compare
// them with the row.
void VControlTest::reportIsRead()
{
    QFETCH(QByteArray, datagram);
    QFETCH(bool, taken);
    QFETCH(qint64, time);
    QFETCH(qint64, duration);
    QFETCH(int, volume);
    QFETCH(int, paused);
    const std::optional<PlayInfoReport> report = PlayInfoReport::parse(datagram);
    QCOMPARE(report.has_value(), taken);
    if (!report)
        return;
    QCOMPARE(report->time, time);
    QCOMPARE(report->duration.value_or(-1), duration);
    QCOMPARE(report->volume.value_or(-1), volume);
    // paused() yields an optional bool: empty when the report carried no state, otherwise true or
    // false.
    QCOMPARE(report->paused() ? int(*report->paused()) : -1, paused);
}

QTEST_GUILESS_MAIN(VControlTest)
#include "tst_vcontrol.moc"
