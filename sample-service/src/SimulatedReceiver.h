#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QThread;

// A stand-in for an AirPlay receiver, written from the receiver's interface alone: it listens
// on 127.0.0.1, reads the HTTP requests a sender writes on its connection, records each one as
// it arrives and answers it on the same connection ("101 Switching Protocols" to /reverse,
// "HTTP/1.1 200 OK" with Content-Length 0 to the rest). It checks every request against the
// receiver's entries of the interface contract, like the sample service, and hands what it
// found to the same reporter when it ends.
//
// It is as strict as a real receiver where a lenient stand-in would hide a sender's fault: it
// reads a request only after it has answered the one before on that connection, and it drops
// whatever follows an Upgrade request before its 101 has gone out. Bytes that come before the
// previous answer are reported like a request off the contract. Given POST /play it fetches the
// media address as a television would, and POST /stop ends that playback.
//
// It runs on a thread of its own; every method may be called from any thread.
class SimulatedReceiver
{
public:
    struct Request
    {
        int connection = 0; // 1 for the first connection the receiver accepted, and so on
        QByteArray head;    // the request line and header lines as sent, blank line included
        QByteArray method;
        QString path;
        QList<QPair<QByteArray, QByteArray>> headers; // in the order sent
        QByteArray body;
        // Some of its bytes came before the previous request on its connection was answered.
        bool early = false;

        QByteArray header(const QByteArray &name) const;
    };

    enum class Answers {
        Normal, // each request is answered as soon as it is in
        Held,   // answers wait for releaseHeld()
        Silent, // nothing is ever answered
    };

    enum class Playback {
        Idle,    // no POST /play yet
        Loading, // fetching what the last POST /play named
        Playing, // fetched it (an HLS playlist down to its first media file)
        Failed,  // the address could not be fetched
        Stopped, // POST /stop came
    };

    // The name it is announced under and the host name it resolves to ("Name.local.").
    SimulatedReceiver(QString name, QString hostName);
    ~SimulatedReceiver();
    SimulatedReceiver(const SimulatedReceiver &) = delete;
    SimulatedReceiver &operator=(const SimulatedReceiver &) = delete;

    // Port 0 picks a free one. Returns false when it cannot listen.
    bool start(const QHostAddress &address = QHostAddress::LocalHost, quint16 port = 0);
    quint16 port() const { return listeningPort; }
    QString name() const { return announcedName; }
    QString hostName() const { return announcedHost; }

    QList<Request> requests() const;
    // "POST /play", "PUT /photo" ... in the order they arrived.
    QStringList requestLines() const;
    void clearRequests();
    int connectionsAccepted() const;
    // Connections the sender closed, or that broke.
    int connectionsClosed() const;
    // What happened on the connections, in order, one line each, led by the connection number:
    // "1 accepted", "1 POST /play" (a request read), "1 answered 200", "1 early 52 bytes" (bytes
    // that came before the answer to the request before them), "1 dropped 187 bytes after the
    // upgrade", "1 closed".
    QStringList journal() const;

    // For every path, or (with a path) for requests to that path only.
    void setAnswers(Answers answers);
    void setAnswers(const QString &path, Answers answers);
    // Writes every held answer, in order.
    void releaseHeld();
    // Every answer from now on is these bytes instead (e.g. bytes that are not UTF-8);
    // empty: the usual answers.
    void setAnswerBytes(const QByteArray &bytes);

    // Called on the receiver's thread with each request once it is recorded (the sample world's
    // dongle starts playing on a push). Set before start().
    void setRequestObserver(std::function<void(const Request &)> observer) { requestObserver = std::move(observer); }

    // Playback of the last POST /play. On by default; a test of the requests alone may turn the
    // fetch off (the state then stays Loading until a stop).
    void setFetchesMedia(bool fetch);
    Playback playback() const;
    QString playingAddress() const;
    // Every address fetched for playback, in order.
    QStringList fetchedAddresses() const;

    // Requests off the contract (and bytes sent out of turn), one line each.
    QStringList contractViolations() const;
    // While on, requests off the contract are still recorded but not reported at the end.
    void setExpectOffContract(bool expect);

private:
    class Server;
    friend class Server;

    QString announcedName, announcedHost;
    quint16 listeningPort = 0;
    std::unique_ptr<QThread> thread;
    Server *server = nullptr; // lives on the thread and is deleted there when it ends

    mutable QMutex mutex;
    QList<Request> log;
    QStringList events;
    QList<QPair<QString, bool>> violations; // text, whether it was announced
    bool expectOffContract = false;
    int accepted = 0;
    int closed = 0;
    std::function<void(const Request &)> requestObserver;
    bool fetchesMedia = true;
    Playback state = Playback::Idle;
    QString address;
    QStringList fetched;
};
