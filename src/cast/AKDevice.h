#pragma once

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
// that connection and is followed by one read of whatever the receiver answers. Photos are
// paced: one is written only when the receiver has answered since the last one, or when the
// caller forces it. Made and connected by AKAirplayManager; main thread only.
class AKDevice : public QObject
{
    Q_OBJECT
public:
    // Each write, and each read after it, has this long to complete before the connection ends.
    static constexpr double kTimeout = 20;

    explicit AKDevice(QObject *parent = nullptr);
    // Writes POST /stop on the connection when there is one; no answer is awaited.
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
    QTcpSocket *socket() const { return m_socket; }
    // The connection, once up; the device keeps it.
    void setSocket(QTcpSocket *socket);
    double imageQuality() const { return m_imageQuality; }
    void setImageQuality(double quality) { m_imageQuality = quality; }
    // The receiver has answered since the last photo was written.
    bool okToSend() const { return m_okToSend; }

    // Writes the bytes, then reads the next answer. Without a connection nothing goes out.
    void sendRawData(const QByteArray &bytes);
    // Writes the text at once; while no answer has come since the last photo, it is also
    // written once more after the next answer.
    void sendRawMessage(const QString &message);
    // POST /play with the media address and the start position.
    void sendContentURL(const QString &url);
    // PUT /photo. forceReady writes it even without an answer since the last photo.
    void sendImage(const QImage &image, bool forceReady);
    // Without an answer since the last photo this photo is dropped.
    void sendImage(const QImage &image);
    static QString generateUuidString();
    void sendStop();
    void sendReverse();

    // The body of POST /play: a binary property list of the address and the start position.
    static QByteArray playBody(const QString &url);

private:
    void readAnswers();
    void answer(const QByteArray &bytes);
    void armRead();
    void endConnection(const char *why);
    void dropReads();

    QString m_hostname;
    quint16 m_port = 0;
    WeakDelegate<AKDeviceDelegate> m_delegate;
    bool m_connected = false;
    QPointer<QTcpSocket> m_socket;
    bool m_okToSend = false;
    QString m_queuedMessage;
    double m_imageQuality = 0.8;

    int m_pendingReads = 0; // reads asked for and not yet answered, in order
    quint64 m_readTimeout = 0;
    qint64 m_queuedBytes = 0;  // handed to the socket
    qint64 m_writtenBytes = 0; // gone out of it
};
