#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <atomic>
#include <functional>
#include <map>
#include <memory>

class QTcpServer;
class QTcpSocket;
class QThread;

// One HTTP request as it arrived. The query stays as sent: pairs in their original order and
// still escaped, so tests can assert exact URLs; params() gives the decoded values of the
// query, a form body or a JSON object body together.
struct ServerRequest
{
    QByteArray method;
    QString path;      // decoded path, without the query
    QByteArray target; // the request target as sent
    QByteArray rawQuery;
    QList<QPair<QString, QString>> queryPairs; // raw (still escaped), in order
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray header(const QByteArray &name) const;
    // Decoded value of a key from the query, else the body; empty when absent.
    QString param(const QString &key) const;
    bool hasParam(const QString &key) const;
    // Decoded parameters in order: query first, then the body's.
    QList<QPair<QString, QString>> params() const;
    // Multipart parts by field name (file contents for file parts).
    QHash<QString, QByteArray> multipartParts() const;
};

// Takes the first whole request off the front of a connection's buffer: Parsed fills the
// request; NeedMore leaves the buffer as it is; after Malformed or TooLarge (its head is
// filled) the connection cannot go on.
enum class RequestParse { NeedMore, Parsed, Malformed, TooLarge };
RequestParse takeRequest(QByteArray &buffer, ServerRequest &request);

// How a reply misbehaves, for tests of the client's failure roads.
struct HttpFault
{
    int delayMs = 0;             // wait before answering
    int status = 0;              // replace the status (0: keep)
    QByteArray contentType;      // replace the content type (empty: keep)
    bool malformedBody = false;  // cut the body short so it no longer parses
    bool dropConnection = false; // close the connection without an answer
    bool dropMidBody = false;    // send the head and half the body, then close
    bool noAnswer = false;       // read the request and never answer (until released)
    int dribbleBytes = 0;        // send the body this many bytes at a time ...
    int dribbleIntervalMs = 0;   // ... with this pause between pieces
    int times = 0;               // the sample service lifts the fault after this many requests (0: never)

    // The faults tests use most, by name.
    static HttpFault held()
    {
        HttpFault fault;
        fault.noAnswer = true;
        return fault;
    }
    static HttpFault dropped()
    {
        HttpFault fault;
        fault.dropConnection = true;
        return fault;
    }
    // Reads the whole request, lets the service act on it, then closes the connection before
    // any byte of the answer: a write that the server has made and the client never hears of.
    // times > 0: only the next that many requests of the path; later ones are answered.
    static HttpFault closedBeforeAnswer(int times = 0)
    {
        HttpFault fault = dropped();
        fault.times = times;
        return fault;
    }
    static HttpFault withStatus(int status)
    {
        HttpFault fault;
        fault.status = status;
        return fault;
    }

    bool isNone() const
    {
        return delayMs == 0 && status == 0 && contentType.isEmpty() && !malformedBody && !dropConnection &&
               !dropMidBody && !noAnswer && dribbleBytes == 0;
    }
};

struct HttpReply
{
    int status = 200;
    QByteArray contentType = "application/json"; // UTF-8 by definition; clients compare the type exactly
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers; // sent after Content-Type (none when empty) and Content-Length
    HttpFault fault;

    static HttpReply json(const QByteArray &body, int status = 200);
    static HttpReply text(int status, const QByteArray &body, const QByteArray &contentType = "text/plain");
    // No body and no Content-Type, only the Location.
    static HttpReply redirect(const QByteArray &location, int status = 302);
    // A PNG picture that caches may keep for a day, sent after delayMs.
    static HttpReply picture(const QByteArray &png, int delayMs = 0);
};

// A small HTTP/1.1 server on QTcpServer: keep-alive, many connections at once, and byte-level
// control over each answer so faults (dribbled body, dropped connection, no answer) are real.
// Lives on one thread; the handler runs there.
class HttpServer : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<HttpReply(const ServerRequest &)>;

    explicit HttpServer(Handler handler, QObject *parent = nullptr);
    ~HttpServer() override;

    // On 127.0.0.1, or on the address given (QHostAddress::Any: every interface).
    quint16 listen(quint16 port);
    quint16 listen(const QHostAddress &address, quint16 port);
    quint16 port() const;
    // Answers every request held by a noAnswer fault on this path (all paths when empty),
    // as if the fault had been a plain reply.
    void releaseHeld(const QString &path);
    // Answers the oldest held request that matches; false when none does.
    bool releaseOneHeld(const std::function<bool(const ServerRequest &)> &matches);
    // Connections the client closed after sending a request (or part of one) and before the
    // answer had begun: a client that gives up rather than leaving the exchange open. Any thread.
    int clientHangUps() const { return hangUps; }

private:
    struct Connection;
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void processNext(QTcpSocket *socket);
    void send(QTcpSocket *socket, const ServerRequest &request, HttpReply reply);
    void write(QTcpSocket *socket, const ServerRequest &request, const HttpReply &reply);
    void answering(QTcpSocket *socket); // the answer begins (or the server drops the connection)
    void dribble(QTcpSocket *socket, QByteArray rest, int bytes, int intervalMs, bool close);

    Handler handler;
    QTcpServer *server = nullptr;
    std::map<QTcpSocket *, std::unique_ptr<Connection>> connections;
    struct Held
    {
        QPointer<QTcpSocket> socket;
        ServerRequest request;
        HttpReply reply;
    };
    QList<Held> held;
    std::atomic<int> hangUps = 0;
};

// An HttpServer of fixed replies by path on 127.0.0.1, for tests that need a peer with exact
// bytes (status, headers, faults) rather than the sample service's routes. Like the service it
// runs on a thread of its own, so it answers while the caller's thread blocks in a synchronous
// request. Every method may be called from any thread.
class FixedReplyServer
{
public:
    // Listens on a free port.
    FixedReplyServer();
    ~FixedReplyServer();
    FixedReplyServer(const FixedReplyServer &) = delete;
    FixedReplyServer &operator=(const FixedReplyServer &) = delete;

    quint16 port() const { return listeningPort; }
    // An address on this server, e.g. url("/api/init.json?x=1").
    QUrl url(const QString &pathAndQuery) const;

    // The reply for a path (without the query); other paths get 404 "not found".
    void setReply(const QString &path, const HttpReply &reply);
    // Answers the requests that a noAnswer reply of the path holds.
    void release(const QString &path);

    // Every request as it arrived, oldest first.
    QList<ServerRequest> requests() const;
    int requestCount(const QString &path) const;
    int clientHangUps() const;

private:
    HttpReply answer(const ServerRequest &request);

    mutable QMutex mutex;
    QHash<QString, HttpReply> replies;
    QList<ServerRequest> log;
    quint16 listeningPort = 0;
    std::unique_ptr<QThread> thread;
    std::unique_ptr<HttpServer> server; // lives on the thread and is deleted there when it ends
};
