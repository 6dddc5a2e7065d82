#include "AKDevice.h"

#include "CastLog.h"
#include "Plist.h"
#include "Scheduler.h"
#include "Text.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QStringDecoder>
#include <QTcpSocket>
#include <QVariantMap>

Q_LOGGING_CATEGORY(lcCast, "tolva.cast")

namespace {

const char kPlayHead[] = "POST /play HTTP/1.1\r\nContent-Type: application/x-apple-binary-plist\r\nContent-Length: "
                         "%1\r\nUser-Agent: MediaControl/1.0\r\n\r\n";
const char kPhotoHead[] = "PUT /photo HTTP/1.1\r\nX-Apple-AssetKey: %1\r\nContent-Length: %2\r\nUser-Agent: "
                          "MediaControl/1.0\r\n\r\n";
const char kStop[] = "POST /stop HTTP/1.1\r\nUser-Agent: MediaControl/1.0\r\n\r\n";
const char kReverse[] = "POST /reverse HTTP/1.1\r\nUpgrade: PTTH/1.0\r\nConnection: Upgrade\r\nX-Apple-Purpose: "
                        "event\r\nContent-Length: 0\r\nUser-Agent: MediaControl/1.0\r\n\r\n";

} // namespace

AKDevice::AKDevice(QObject *parent)
    : QObject(parent)
{}

AKDevice::~AKDevice()
{
    if (!m_socket)
        return;
    QTcpSocket *socket = m_socket;
    disconnect(socket, nullptr, this, nullptr);
    if (socket->state() != QAbstractSocket::ConnectedState)
        return; // it goes with this device
    // The stop goes out before the connection closes; the socket outlives the device for that.
    socket->write(kStop);
    socket->setParent(QCoreApplication::instance());
    connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    Scheduler::after(kTimeout, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    socket->disconnectFromHost();
}

void AKDevice::setSocket(QTcpSocket *socket)
{
    if (m_socket)
        m_socket->deleteLater();
    m_socket = socket;
    dropReads();
    m_queuedBytes = m_writtenBytes = 0;
    if (!socket)
        return;
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, &AKDevice::readAnswers);
    connect(socket, &QTcpSocket::bytesWritten, this, [this](qint64 bytes) { m_writtenBytes += bytes; });
    connect(socket, &QTcpSocket::disconnected, this, [this] {
        qCDebug(lcCast).noquote() << "connection to" << m_hostname << "closed";
        dropReads();
    });
}

void AKDevice::sendRawData(const QByteArray &bytes)
{
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState)
        return; // no connection, or it has ended: the request is lost
    m_socket->write(bytes);
    m_queuedBytes += bytes.size();
    const qint64 end = m_queuedBytes;
    Scheduler::after(kTimeout, this, [this, end] {
        if (m_writtenBytes < end)
            endConnection("a write did not complete");
    });
    if (++m_pendingReads == 1)
        armRead();
    // An answer that came while no read was asked for is this read's.
    if (m_socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &AKDevice::readAnswers, Qt::QueuedConnection);
}

void AKDevice::sendRawMessage(const QString &message)
{
    if (!m_okToSend)
        m_queuedMessage = message;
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
    sendRawData(QString::fromLatin1(kPlayHead).arg(body.size()).toUtf8() + body);
}

void AKDevice::sendImage(const QImage &image, bool forceReady)
{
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
    if (!image.save(&buffer, "JPEG", qRound(m_imageQuality * 100))) {
        qCWarning(lcCast) << "a photo could not be encoded";
        return;
    }
    m_okToSend = false;
    sendRawData(QString::fromLatin1(kPhotoHead).arg(generateUuidString()).arg(jpeg.size()).toUtf8() + jpeg);
}

QString AKDevice::generateUuidString()
{
    return Text::uuid();
}

void AKDevice::sendStop()
{
    sendRawMessage(QString::fromLatin1(kStop));
}

void AKDevice::sendReverse()
{
    sendRawData(kReverse);
}

void AKDevice::readAnswers()
{
    QPointer<AKDevice> self(this);
    while (self && m_pendingReads > 0 && m_socket && m_socket->bytesAvailable() > 0) {
        // A read takes whatever has arrived: part of an answer, one, or several.
        const QByteArray bytes = m_socket->readAll();
        --m_pendingReads;
        Scheduler::cancel(m_readTimeout);
        m_readTimeout = 0;
        if (m_pendingReads > 0)
            armRead();
        answer(bytes);
    }
}

void AKDevice::answer(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString();
    qCDebug(lcCast).noquote() << "sock did read data:" << text;
    QPointer<AKDevice> self(this);
    if (AKDeviceDelegate *d = m_delegate.get())
        d->deviceDidSendBackMessage(this, text);
    if (!self)
        return;
    m_okToSend = true;
    if (!m_queuedMessage.isNull())
        sendRawData(std::exchange(m_queuedMessage, QString()).toUtf8());
}

void AKDevice::armRead()
{
    m_readTimeout = Scheduler::after(kTimeout, this, [this] {
        m_readTimeout = 0;
        endConnection("no answer came");
    });
}

void AKDevice::endConnection(const char *why)
{
    // The device is not told: it stays "connected", and what it writes later goes nowhere.
    qCDebug(lcCast).noquote() << "connection to" << m_hostname << "ended:" << why;
    dropReads();
    if (m_socket)
        m_socket->abort();
}

void AKDevice::dropReads()
{
    m_pendingReads = 0;
    if (m_readTimeout)
        Scheduler::cancel(m_readTimeout);
    m_readTimeout = 0;
}
