#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QUrl>

#include <map>
#include <memory>

class QThread;
class LoopbackHttpCore;

// A small HTTP/1.1 server on 127.0.0.1 for tests that need byte-level control of a reply:
// status, headers, body, a delay, a dribbled body, a dropped connection or no answer at all.
// It runs on its own thread, so it keeps answering while the test's main thread is blocked
// in a synchronous request. Every response closes its connection.
class LoopbackHttpServer
{
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    struct Reply
    {
        enum class Fault {
            None,
            DropBeforeReply, // read the request, then close without a byte
            DropMidBody,     // send the head and half the body, then close
            NeverAnswer,     // keep the connection open and silent
            Hold,            // answer only after release()
        };
        int status = 200;
        Headers headers; // sent as given; Content-Length and Connection added when absent
        QByteArray body;
        int delayMs = 0;           // before the first byte
        int dribbleBytes = 0;      // > 0: the body goes out in pieces of this size ...
        int dribbleIntervalMs = 0; // ... this far apart
        Fault fault = Fault::None;
        QByteArray raw; // when set, written verbatim instead of head and body
    };

    struct Request
    {
        QByteArray method;
        QByteArray target; // path and query, as sent
        QByteArray path;
        QByteArray query;
        Headers headers;
        QByteArray body;
        QByteArray header(const QByteArray &name) const;
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer &) = delete;
    LoopbackHttpServer &operator=(const LoopbackHttpServer &) = delete;

    quint16 port() const { return listeningPort; }
    // An address on this server, e.g. url("/api/init.json?x=1").
    QUrl url(const QString &pathAndQuery) const;

    // The reply for a path (without query); unknown paths get 404.
    void setReply(const QString &path, const Reply &reply);
    static Reply json(const QByteArray &body, int status = 200);
    static Reply redirect(const QByteArray &location, int status = 302);
    // A PNG picture that caches may keep for a day, sent after delayMs real milliseconds.
    static Reply picture(const QByteArray &png, int delayMs = 0);

    // Lets every held request for the path be answered.
    void release(const QString &path);

    QList<Request> requests() const;
    int requestCount(const QString &path) const;
    // Connections the client closed before the server had answered.
    int clientHangUps() const;

private:
    friend class LoopbackHttpCore;
    Reply replyFor(const QByteArray &path) const;
    void record(const Request &request);
    void countHangUp();

    mutable QMutex mutex;
    std::map<QByteArray, Reply> replies;
    QList<Request> log;
    int hangUps = 0;
    quint16 listeningPort = 0;
    std::unique_ptr<QThread> thread;
    LoopbackHttpCore *core = nullptr; // lives in the thread, deleted there
};
