#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <QPointer>

#include <functional>
#include <map>
#include <memory>

class QTcpServer;
class QTcpSocket;

// One HTTP request as it arrived. The query stays as sent: pairs in their original order and
// still escaped, so tests can assert exact URLs; params() gives the decoded values of the
// query, a form body or a JSON object body together.
// The client library has its own HttpRequest; this namespace keeps the two types apart at
// link time while the sample service keeps its short name.
inline namespace sample_server {
struct HttpRequest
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
} // namespace sample_server

// How a reply misbehaves, for tests of the client's failure roads.
struct HttpFault
{
    int delayMs = 0;             // wait before answering
    int status = 0;              // replace the status (0: keep)
    QByteArray contentType;      // replace the content type (empty: keep)
    bool malformedBody = false;  // cut the body short so it no longer parses
    bool dropConnection = false; // close the connection without an answer
    bool noAnswer = false;       // read the request and never answer (until released)
    int dribbleBytes = 0;        // send the body this many bytes at a time ...
    int dribbleIntervalMs = 0;   // ... with this pause between pieces

    bool isNone() const
    {
        return delayMs == 0 && status == 0 && contentType.isEmpty() && !malformedBody && !dropConnection && !noAnswer &&
               dribbleBytes == 0;
    }
};

struct HttpReply
{
    int status = 200;
    QByteArray contentType = "application/json"; // UTF-8 by definition; clients compare the type exactly
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    HttpFault fault;

    static HttpReply json(const QByteArray &body);
    static HttpReply text(int status, const QByteArray &body, const QByteArray &contentType = "text/plain");
};

// A small HTTP/1.1 server on QTcpServer: keep-alive, many connections at once, and byte-level
// control over each answer so faults (dribbled body, dropped connection, no answer) are real.
// Lives on one thread; the handler runs there.
class HttpServer : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<HttpReply(const HttpRequest &)>;

    explicit HttpServer(Handler handler, QObject *parent = nullptr);
    ~HttpServer() override;

    quint16 listen(quint16 port);
    quint16 port() const;
    // Answers every request held by a noAnswer fault on this path (all paths when empty),
    // as if the fault had been a plain reply.
    void releaseHeld(const QString &path);

private:
    struct Connection;
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void processNext(QTcpSocket *socket);
    void send(QTcpSocket *socket, const HttpRequest &request, HttpReply reply);
    void write(QTcpSocket *socket, const HttpRequest &request, const HttpReply &reply);
    void dribble(QTcpSocket *socket, QByteArray rest, int bytes, int intervalMs, bool close);

    Handler handler;
    QTcpServer *server = nullptr;
    std::map<QTcpSocket *, std::unique_ptr<Connection>> connections;
    struct Held
    {
        QPointer<QTcpSocket> socket;
        HttpRequest request;
        HttpReply reply;
    };
    QList<Held> held;
};
