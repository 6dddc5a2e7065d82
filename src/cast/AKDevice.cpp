/*
 * Drives one AirPlay receiver through a ReceiverConnection. Each send builds a complete HTTP
 * request (play, photo, stop, reverse) and hands it to the connection, which writes it only after
 * the requests before it have been answered. Answers come back through bytesRead and go to the
 * delegate, and every answer reopens the photo gate m_okToSend. A stop is never sent twice while
 * one is on its way, and if the main connection has ended it goes on a fresh ReceiverConnection to
 * the same peer. On destruction, the connections are re-parented to the application object so a
 * last stop is still written after the device is gone.
 */
#include "AKDevice.h"

#include "CastLog.h"
#include "Plist.h"
#include "Scheduler.h"
#include "Text.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QHostAddress>
#include <QImage>
#include <QStringDecoder>
#include <QTcpSocket>
#include <QVariantMap>

namespace {

// %1 is the body's byte count, filled in by sendContentURL with QString::arg.
const char kPlayHead[] = "POST /play HTTP/1.1\r\nContent-Type: application/x-apple-binary-plist\r\nContent-Length: "
                         "%1\r\nUser-Agent: MediaControl/1.0\r\n\r\n";
// arg is applied in order, so %1 takes the fresh asset key and %2 takes the JPEG byte count.
const char kPhotoHead[] = "PUT /photo HTTP/1.1\r\nX-Apple-AssetKey: %1\r\nContent-Length: %2\r\nUser-Agent: "
                          "MediaControl/1.0\r\n\r\n";
const QByteArray kStop = "POST /stop HTTP/1.1\r\nUser-Agent: MediaControl/1.0\r\n\r\n";
// Asks the receiver to turn this connection into its event channel; the commands that follow go on
// the same connection after its 101.
const QByteArray kReverse = "POST /reverse HTTP/1.1\r\nUpgrade: PTTH/1.0\r\nConnection: Upgrade\r\nX-Apple-Purpose: "
                            "event\r\nContent-Length: 0\r\nUser-Agent: MediaControl/1.0\r\n\r\n";

} // namespace

AKDevice::AKDevice(QObject *parent)
    : QObject(parent)
{}

AKDevice::~AKDevice()
{
    // What is on its way to the receiver goes on without the device: the app's object keeps
    // it until it is done (it closes and deletes itself).
    QObject *keeper = QCoreApplication::instance();
    // A stop already on its own connection is cut from this device's slots and handed to the
    // application object, so it is not destroyed along with its parent.
    if (m_stopConnection) {
        disconnect(m_stopConnection, nullptr, this, nullptr);
        if (keeper)
            m_stopConnection->setParent(keeper);
    }
    // Copied from the weak pointer: the connection may already have been freed.
    ReceiverConnection *connection = m_connection;
    if (!connection || !keeper)
        return;
    disconnect(connection, nullptr, this, nullptr);
    // An ended connection can carry nothing, so the stop goes on a new connection owned by the
    // application, unless a stop connection already exists.
    if (connection->isEnded()) {
        if (!m_stopConnection)
            stopOnFreshConnection(keeper);
        return;
    }
    // Re-parented so it outlives the device. A stop is added only if the last request asked for
    // was not already one, and the connection then closes itself after its answers.
    connection->setParent(keeper);
    if (connection->lastRequest() != kStop)
        connection->send(kStop);
    connection->finishAndClose();
}

QTcpSocket *AKDevice::socket() const
{
    return m_connection ? m_connection->socket() : nullptr;
}

void AKDevice::setSocket(QTcpSocket *socket)
{
    // The old connection is cut loose first, so its late signals (an end, an answer) cannot reach
    // the device or touch m_okToSend.
    if (m_connection) {
        disconnect(m_connection, nullptr, this, nullptr);
        m_connection->deleteLater();
    }
    m_connection = nullptr;
    if (!socket)
        return;
    auto *connection = new ReceiverConnection(socket, this);
    connect(connection, &ReceiverConnection::bytesRead, this, &AKDevice::bytesRead);
    // Any answer, not only one to a photo, opens the photo gate.
    connect(connection, &ReceiverConnection::answered, this, [this] { m_okToSend = true; });
    connect(connection, &ReceiverConnection::ended, this, &AKDevice::connectionEnded);
    m_connection = connection;
}

int AKDevice::pendingRequests() const
{
    if (!m_connection || m_connection->isEnded())
        return 0;
    // Queued requests plus the written, unanswered one if there is one: two waiting and one
    // awaiting gives 3.
    return int(m_connection->waiting().size()) + (m_connection->awaiting().isEmpty() ? 0 : 1);
}

void AKDevice::sendRawData(const QByteArray &bytes)
{
    if (!m_connection || m_connection->isEnded())
        return; // no connection, or it has ended: the request is lost
    m_connection->send(bytes);
}

void AKDevice::sendRawMessage(const QString &message)
{
    sendRawData(message.toUtf8());
}

QByteArray AKDevice::playBody(const QString &url)
{
    // The writer keeps 0.5 as a 4-byte real, as receivers expect.
    return Plist::serialize(
        QVariantMap{{QStringLiteral("Content-Location"), url}, {QStringLiteral("Start-Position"), 0.5}},
        Plist::Format::Binary);
}

void AKDevice::sendContentURL(const QString &url)
{
    const QByteArray body = playBody(url);
    // Content-Length is the byte size of the binary plist, not a character count; the header and
    // body go out in one send.
    sendRawData(QString::fromLatin1(kPlayHead).arg(body.size()).toUtf8() + body);
}

void AKDevice::sendImage(const QImage &image, bool forceReady)
{
    // Forcing only opens the gate; if encoding then fails, the gate stays open.
    if (forceReady)
        m_okToSend = true;
    sendImage(image);
}

void AKDevice::sendImage(const QImage &image)
{
    if (!m_okToSend)
        return; // dropped, not held back
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // m_imageQuality is a fraction, so 0.8 becomes JPEG quality 80.
    if (!image.save(&buffer, "JPEG", qRound(m_imageQuality * 100))) {
        qCWarning(lcCast) << "a photo could not be encoded";
        return;
    }
    // The gate closes only once a photo has been encoded and handed to sendRawData, and the next
    // answer opens it again.
    m_okToSend = false;
    sendRawData(QString::fromLatin1(kPhotoHead).arg(generateUuidString()).arg(jpeg.size()).toUtf8() + jpeg);
}

QString AKDevice::generateUuidString()
{
    return Text::uuid();
}

void AKDevice::sendStop()
{
    // Leaving a screen may ask twice in a row; the receiver is told once.
    if (stopOnItsWay())
        return;
    // A stop must not be lost with a connection that failed or timed out.
    if (m_connection && m_connection->isEnded()) {
        // Here the device owns the stop connection, so its answers reach the delegate through
        // bytesRead.
        stopOnFreshConnection(this);
        return;
    }
    // Sent as text, which yields the same bytes as kStop, so the lastRequest comparison in
    // stopOnItsWay still matches.
    sendRawMessage(QString::fromLatin1(kStop));
}

void AKDevice::sendReverse()
{
    sendRawData(kReverse);
}

void AKDevice::bytesRead(const QByteArray &bytes)
{
    // Stateless: no partial character is carried over to the next read. Any invalid bytes make the
    // text null, which is the null the delegate is told about.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString();
    qCDebug(lcCast).noquote() << "sock did read data:" << text;
    if (AKDeviceDelegate *d = m_delegate.get())
        d->deviceDidSendBackMessage(this, text);
}

void AKDevice::connectionEnded()
{
    // The device is not told: it stays "connected", and what it writes later goes nowhere,
    // except a stop, which was waiting behind the request that failed.
    qCDebug(lcCast).noquote() << "connection to" << m_hostname << "ended";
    // Only a stop still queued in waiting() is sent again on a new connection; other queued
    // requests are dropped with the ended connection.
    if (m_connection && m_connection->waiting().contains(QByteArray(kStop)))
        stopOnFreshConnection(this);
}

bool AKDevice::stopOnItsWay() const
{
    if (m_stopConnection && !m_stopConnection->isEnded())
        return true;
    // lastRequest is the most recent request asked for, so a stop queued behind others also counts
    // as on its way.
    return m_connection && !m_connection->isEnded() && m_connection->lastRequest() == kStop;
}

void AKDevice::stopOnFreshConnection(QObject *owner)
{
    const QHostAddress address = m_connection ? m_connection->peerAddress() : QHostAddress();
    // The peer's own port is preferred; m_port is the fallback when the connection reports 0.
    const quint16 port = m_connection && m_connection->peerPort() ? m_connection->peerPort() : m_port;
    // Without a connection there is no address: m_hostname is only logged, never resolved, so no
    // stop goes out.
    if (address.isNull() || port == 0) {
        qCInfo(lcCast).noquote() << "no address to send the stop to" << m_hostname;
        return;
    }
    qCInfo(lcCast).noquote() << "the connection to" << m_hostname << "has ended: the stop goes on a new one";
    auto *fresh = new ReceiverConnection(address, port, owner);
    // Only a device-owned stop connection is tracked and heard; one owned by the application is
    // left to close on its own.
    if (owner == this) {
        connect(fresh, &ReceiverConnection::bytesRead, this, &AKDevice::bytesRead);
        m_stopConnection = fresh;
    }
    fresh->send(kStop);
    fresh->finishAndClose();
}
