/*
 * Simulates the dongle's UDP control side. A Socket object living on a private thread reads each
 * datagram and hands it to receive(). receive() classifies the datagram by its layout and logs it.
 * It then either records a contract violation, or folds the elapsed play time into the state and
 * applies the command. Every piece of shared state (the log, the violations, the play state, the
 * timer and the settings) is touched only under mutex, so the accessors may run on any thread.
 * start() must run before datagrams can arrive, and the destructor stops the thread before it
 * reports the violations that were not announced.
 */
#include "SimulatedDongle.h"

#include "SampleService.h"

#include <QLoggingCategory>
#include <QMutexLocker>
#include <QThread>
#include <QUdpSocket>

#include <algorithm>

Q_DECLARE_LOGGING_CATEGORY(lcSample)

namespace {

// The exact byte sequence a play-information query must be; any other length or content is not a
// query.
const QByteArray kQuery = QByteArray::fromHex("aa55") + "getpinfo";

} // namespace

// Owns the UDP socket on the dongle's thread; its readyRead handler is the only way datagrams
// reach receive().
class SimulatedDongle::Socket : public QObject
{
public:
    explicit Socket(SimulatedDongle &owner)
        : owner(owner)
        , udp(new QUdpSocket(this))
    {
        connect(udp, &QUdpSocket::readyRead, this, &Socket::read);
    }

    quint16 bind(quint16 port)
    {
        // Binds loopback only and without sharing, so a second bind to a port in use fails; 0
        // tells start() the bind failed, otherwise the port actually bound, which differs from the
        // argument when that was 0.
        return udp->bind(QHostAddress::LocalHost, port, QAbstractSocket::DontShareAddress) ? udp->localPort() : 0;
    }

private:
    void read()
    {
        while (udp->hasPendingDatagrams()) {
            // pendingDatagramSize() can be -1 when nothing is pending; clamping to 0 keeps the
            // buffer size valid, and the size readDatagram returns trims it afterwards.
            QByteArray bytes(qMax<qint64>(udp->pendingDatagramSize(), 0), Qt::Uninitialized);
            QHostAddress sender;
            quint16 senderPort = 0;
            const qint64 size = udp->readDatagram(bytes.data(), bytes.size(), &sender, &senderPort);
            if (size < 0)
                continue;
            bytes.truncate(size);
            QByteArray answer;
            // An empty answer means nothing is sent back, as for every datagram but an answered
            // playInfo query.
            owner.receive(bytes, sender, senderPort, &answer);
            if (!answer.isEmpty())
                udp->writeDatagram(answer, sender, owner.reportPort());
        }
    }

    SimulatedDongle &owner;
    QUdpSocket *udp;
};

SimulatedDongle::SimulatedDongle()
    : thread(std::make_unique<QThread>())
{
    thread->setObjectName(QStringLiteral("simulated-dongle"));
}

// Quitting and waiting first lets the thread's finished signal delete the Socket on that thread,
// so no datagram can add a violation while the list is read below; only violations not announced
// through setExpectOffContract are reported.
SimulatedDongle::~SimulatedDongle()
{
    if (thread->isRunning()) {
        thread->quit();
        thread->wait();
    }
    QStringList unexpected;
    for (const auto &[text, announced] : std::as_const(violations))
        if (!announced)
            unexpected.append(text);
    SampleService::reportContractViolations(unexpected);
}

bool SimulatedDongle::start(quint16 port)
{
    // A second call binds nothing new and only reports whether the first bind succeeded.
    if (socket)
        return commandPort != 0;
    socket = new Socket(*this);
    socket->moveToThread(thread.get());
    QObject::connect(thread.get(), &QThread::finished, socket, &QObject::deleteLater);
    thread->start();
    // Blocks until the bind has run on the socket's thread, so commandPort is set before it is
    // read below.
    QMetaObject::invokeMethod(
        socket, [this, port] { commandPort = socket->bind(port); }, Qt::BlockingQueuedConnection);
    return commandPort != 0;
}

void SimulatedDongle::setReportPort(quint16 port)
{
    QMutexLocker lock(&mutex);
    reportTo = port;
}

quint16 SimulatedDongle::reportPort() const
{
    QMutexLocker lock(&mutex);
    return reportTo;
}

QString SimulatedDongle::commandOf(const QByteArray &bytes)
{
    // Single-byte commands; any other single byte fits no layout.
    if (bytes.size() == 1) {
        switch (quint8(bytes[0])) {
        case 0x02:
            return QStringLiteral("play");
        case 0x03:
            return QStringLiteral("stop");
        case 0x04:
            return QStringLiteral("pause");
        default:
            return {};
        }
    }
    // Seek carries a 32-bit position in the four bytes after its tag; volume accepts only 0 to 100
    // and mute only 0 or 1, so a volume of 101 is off the contract.
    if (bytes.size() == 5 && quint8(bytes[0]) == 0x05)
        return QStringLiteral("seek");
    if (bytes.size() == 2 && quint8(bytes[0]) == 0x06 && quint8(bytes[1]) <= 100)
        return QStringLiteral("volume");
    if (bytes.size() == 2 && quint8(bytes[0]) == 0x07 && quint8(bytes[1]) <= 1)
        return QStringLiteral("mute");
    if (bytes == kQuery)
        return QStringLiteral("playInfo");
    return {};
}

QByteArray SimulatedDongle::reportText(const State &state)
{
    return "current_time:" + QByteArray::number(state.positionMs) +
           "\r\nduration:" + QByteArray::number(state.durationMs) + "\r\nvolume:" + QByteArray::number(state.volume) +
           "\r\nstate:" + state.stateWord + "\r\n";
}

void SimulatedDongle::receive(const QByteArray &bytes, const QHostAddress &sender, quint16 senderPort,
                              QByteArray *answer)
{
    // Classified before taking the lock, since commandOf touches no shared state.
    const QString command = commandOf(bytes);
    QMutexLocker lock(&mutex);
    log.append(Datagram{bytes, sender, senderPort, command});
    if (command.isEmpty()) {
        const QString text = QStringLiteral("dongle: datagram %1 from %2 fits no command layout")
                                 .arg(QString::fromLatin1(bytes.left(64).toHex(' ')), sender.toString());
        if (expectOffContract)
            qCDebug(lcSample).noquote() << "off the contract, as announced:" << text;
        else
            qCWarning(lcSample).noquote() << "off the contract:" << text;
        violations.append({text, expectOffContract});
        return;
    }
    // Folding in the played time first makes a seek, pause or stop act on the position reached up
    // to now, and restarts the timer for the next interval.
    settle();
    apply(command, bytes);
    if (command == QLatin1String("playInfo") && answers)
        *answer = reportText(current);
}

void SimulatedDongle::apply(const QString &command, const QByteArray &bytes)
{
    const auto byte = [&bytes](int i) { return quint32(quint8(bytes[i])); };
    if (command == QLatin1String("play")) {
        // Play and pause change nothing while no video has started (duration 0).
        if (current.durationMs > 0)
            current.stateWord = "PLAYING";
    } else if (command == QLatin1String("pause")) {
        if (current.durationMs > 0)
            current.stateWord = "PAUSED";
    } else if (command == QLatin1String("stop")) {
        // Stop clears the video, so later play or pause commands are ignored until startPlaying or
        // setState gives a duration.
        current.stateWord = "STOPPED";
        current.positionMs = 0;
        current.durationMs = 0;
    } else if (command == QLatin1String("seek")) {
        // Little-endian: bytes 05 10 27 00 00 give 0x2710, a position of 10000 ms, which is then
        // clamped to the duration once one is known.
        current.positionMs = byte(1) | byte(2) << 8 | byte(3) << 16 | byte(4) << 24;
        if (current.durationMs > 0)
            current.positionMs = std::min(current.positionMs, current.durationMs);
    } else if (command == QLatin1String("volume")) {
        current.volume = int(byte(1));
        // Setting a volume also unmutes.
        current.muted = false;
    } else if (command == QLatin1String("mute")) {
        current.muted = byte(1) == 1;
    }
}

void SimulatedDongle::settle() const
{
    // Adds the time since the last settle while playing, capped at the duration: position 1000
    // with 2500 ms elapsed and duration 3000 gives 3000. The timer restarts on every call, so no
    // interval is counted twice.
    if (advances && current.stateWord == "PLAYING" && played.isValid())
        current.positionMs = std::min(current.positionMs + played.elapsed(), current.durationMs);
    played.start();
}

QList<SimulatedDongle::Datagram> SimulatedDongle::datagrams() const
{
    QMutexLocker lock(&mutex);
    return log;
}

void SimulatedDongle::clearDatagrams()
{
    QMutexLocker lock(&mutex);
    log.clear();
}

SimulatedDongle::State SimulatedDongle::state() const
{
    QMutexLocker lock(&mutex);
    // Settling on read lets a caller see the position advance without any datagram arriving.
    settle();
    return current;
}

void SimulatedDongle::setState(const State &state)
{
    QMutexLocker lock(&mutex);
    current = state;
    // Restarting the timer keeps time from before the scripted state from being added to it.
    played.start();
}

void SimulatedDongle::startPlaying()
{
    QMutexLocker lock(&mutex);
    current.positionMs = 0;
    current.durationMs = playLength;
    current.stateWord = "PLAYING";
    played.start();
}

void SimulatedDongle::setPlayLength(qint64 milliseconds)
{
    QMutexLocker lock(&mutex);
    playLength = milliseconds;
}

void SimulatedDongle::setAdvancesWithTime(bool on)
{
    QMutexLocker lock(&mutex);
    // Settling under the old setting counts the time played before advancing is switched off, and
    // discards the time elapsed before it is switched on.
    settle();
    advances = on;
}

void SimulatedDongle::setAnswersQueries(bool on)
{
    QMutexLocker lock(&mutex);
    answers = on;
}

bool SimulatedDongle::sendReport(const QByteArray &bytes, const QHostAddress &to, quint16 port,
                                 const QHostAddress &from)
{
    QUdpSocket udp;
    // Binding to from at an ephemeral port makes the datagram's source address the given one; the
    // result is true only when the whole datagram was written.
    if (!udp.bind(from, 0))
        return false;
    return udp.writeDatagram(bytes, to, port) == bytes.size();
}

QStringList SimulatedDongle::contractViolations() const
{
    QMutexLocker lock(&mutex);
    QStringList texts;
    // Unlike the destructor's report, this lists announced violations too.
    for (const auto &[text, announced] : violations)
        texts.append(text);
    return texts;
}

void SimulatedDongle::setExpectOffContract(bool expect)
{
    QMutexLocker lock(&mutex);
    expectOffContract = expect;
}
