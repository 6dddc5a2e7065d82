#pragma once

#include "ReceiverConnection.h"
#include "View.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

class AKDevice;
class QImage;
class QTcpSocket;

class AKDeviceDelegate
{
public:
    virtual ~AKDeviceDelegate() = default;
    // An answer of the receiver, unparsed; null when its bytes are not UTF-8.
    virtual void deviceDidSendBackMessage(AKDevice *device, const QString &message)
    {
        Q_UNUSED(device);
        Q_UNUSED(message);
    }
};

// One AirPlay receiver and the one connection the app keeps to it. Every request goes out on
// that connection, one at a time: each is written once the receiver has answered the one
// before (POST /reverse included), since a receiver reads nothing behind an unanswered request
// and drops what follows an Upgrade before its 101. The commands therefore follow the 101 on
// the same connection. Photos are paced: one is written only when the receiver has answered
// since the last one, or when the caller forces it. A stop always reaches the receiver: after
// the connection has failed or timed out it goes on a fresh connection of its own. Made and
// connected by AKAirplayManager; main thread only.
class AKDevice : public QObject
{
    Q_OBJECT
public:
    // A request has this long to be written and answered before the connection ends.
    static constexpr double kTimeout = 20;

    explicit AKDevice(QObject *parent = nullptr);
    // Sends POST /stop when the device has a connection (after the answers it still awaits);
    // the stop goes on without the device, and nobody hears its answer.
    ~AKDevice() override;

    QString hostname() const { return m_hostname; }
    void setHostname(const QString &hostname) { m_hostname = hostname; }
    quint16 port() const { return m_port; }
    void setPort(quint16 port) { m_port = port; }
    AKDeviceDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(AKDeviceDelegate *delegate) { m_delegate.set(delegate); }
    // Set by the manager when the connection is up; nothing reads it.
    bool connected() const { return m_connected; }
    void setConnected(bool connected) { m_connected = connected; }
    QTcpSocket *socket() const;
    // The connection, once up; the device keeps it.
    void setSocket(QTcpSocket *socket);
    double imageQuality() const { return m_imageQuality; }
    void setImageQuality(double quality) { m_imageQuality = quality; }
    // The receiver has answered since the last photo was written.
    bool okToSend() const { return m_okToSend; }
    // Requests asked for and not yet answered on the connection (the one written included).
    int pendingRequests() const;

    // Written once every request before it has been answered; what the receiver sends back
    // goes to the delegate as it arrives. Without a connection, or after it has ended, nothing
    // goes out.
    void sendRawData(const QByteArray &bytes);
    // The same for a text (its UTF-8 bytes).
    void sendRawMessage(const QString &message);
    // POST /play with the media address and the start position.
    void sendContentURL(const QString &url);
    // PUT /photo. forceReady writes it even without an answer since the last photo.
    void sendImage(const QImage &image, bool forceReady);
    // Without an answer since the last photo this photo is dropped.
    void sendImage(const QImage &image);
    static QString generateUuidString();
    // POST /stop. Asked for again while it is still on its way, it is not sent twice; asked for
    // after the connection has ended (or left waiting when it ends), it goes on a fresh one.
    void sendStop();
    void sendReverse();

    // The body of POST /play: a binary property list of the address and the start position.
    static QByteArray playBody(const QString &url);

private:
    void bytesRead(const QByteArray &bytes);
    void connectionEnded();
    bool stopOnItsWay() const;
    // A connection of its own for POST /stop, closed once it is answered.
    void stopOnFreshConnection(QObject *owner);

    QString m_hostname;
    quint16 m_port = 0;
    WeakDelegate<AKDeviceDelegate> m_delegate;
    bool m_connected = false;
    QPointer<ReceiverConnection> m_connection;
    QPointer<ReceiverConnection> m_stopConnection; // a stop on a connection of its own
    bool m_okToSend = false;
    double m_imageQuality = 0.8;
};
