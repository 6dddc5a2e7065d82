#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>

// Where one answer of a receiver ends in the bytes that have arrived on its connection.
namespace ReceiverAnswer {

enum class Take {
    NeedMore, // nothing whole yet; the bytes stay
    Answer,   // an answer was taken off the front
    Other,    // something that is no answer was taken off (an interim 1xx, an event request)
};

// Takes the first whole message off the front of the buffer: an HTTP response head with the
// body its Content-Length or chunked coding gives, a request the receiver sends on a reversed
// connection, or, for bytes that are no HTTP at all, everything there is (an answer as it came).
Take take(QByteArray &buffer);

} // namespace ReceiverAnswer

// One TCP connection to an AirPlay receiver that carries one request at a time: a request is
// written only when every request before it has been answered, as a receiver reads nothing
// behind a request it has not answered (nor anything behind an Upgrade before its 101). A
// request unanswered after kTimeout ends the connection; what was still waiting is left in
// waiting() for the owner to deal with. Main thread.
class ReceiverConnection : public QObject
{
    Q_OBJECT
public:
    static constexpr double kTimeout = 20;

    // Takes over a socket (connected, or still connecting).
    explicit ReceiverConnection(QTcpSocket *socket, QObject *parent = nullptr);
    // Opens a connection of its own; requests wait until it is up (kTimeout at most).
    ReceiverConnection(const QHostAddress &address, quint16 port, QObject *parent = nullptr);
    ~ReceiverConnection() override;

    QTcpSocket *socket() const { return m_socket; }
    QHostAddress peerAddress() const { return m_peerAddress; }
    quint16 peerPort() const { return m_peerPort; }
    bool isEnded() const { return m_ended; }

    void send(const QByteArray &request);
    // The request written and not yet answered (empty when none), and those behind it.
    QByteArray awaiting() const { return m_awaiting; }
    const QList<QByteArray> &waiting() const { return m_waiting; }
    // The request that would be answered last: the last one waiting, else the one awaited.
    QByteArray lastRequest() const;

    // Closes the connection once every request has been answered (at once when none waits),
    // then deletes itself.
    void finishAndClose();

signals:
    // Everything the receiver sends, as it arrives.
    void bytesRead(const QByteArray &bytes);
    // The answer to the request written last is complete.
    void answered();
    // The connection is over: failed, closed by the receiver, or a request went unanswered.
    void ended();

private:
    void watch();
    void pump();
    void readAnswers();
    void end(const char *why);
    void closeNow();

    QPointer<QTcpSocket> m_socket;
    QHostAddress m_peerAddress;
    quint16 m_peerPort = 0;
    QList<QByteArray> m_waiting;
    QByteArray m_awaiting;
    QByteArray m_buffer;
    quint64 m_timeout = 0;
    bool m_ended = false;
    bool m_closing = false;
};
