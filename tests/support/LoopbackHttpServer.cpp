/*
 * Runs a throwaway HTTP server on a thread of its own. LoopbackHttpServer is the side the test
 * touches: it holds the reply table, the request log and the hang-up count under one mutex.
 * LoopbackHttpCore lives on the server thread, owns the listening socket and every connection, and
 * calls back into the owner through record, replyFor and countHangUp. Bytes from a connection
 * collect until parse sees a whole request. The request is then logged and its path's reply is
 * sent, dropped, dribbled, or parked in `held` until release. The constructor blocks until the
 * port is known, and the destructor deletes the core on its own thread before stopping that
 * thread.
 */
#include "LoopbackHttpServer.h"

#include <QPointer>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

// The part that lives in the server thread: the listening socket and one handler per
// connection.
class LoopbackHttpCore : public QObject
{
public:
    explicit LoopbackHttpCore(LoopbackHttpServer *owner)
        : owner(owner)
    {}

    // Port 0 lets the system pick a free port, which serverPort then reports. This runs once, on
    // the server thread, through the constructor's blocking call.
    quint16 listen()
    {
        server = new QTcpServer(this);
        server->listen(QHostAddress::LocalHost, 0);
        // One newConnection signal can stand for several connections, so the loop drains them all.
        connect(server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = server->nextPendingConnection())
                accept(socket);
        });
        return server->serverPort();
    }

    // take removes the path's list, so a second release answers only what was held since the
    // first. The reply is looked up again here, so a setReply after the hold changes what is sent.
    // released=true sends at once and ignores delayMs. The QPointer skips sockets already closed
    // and deleted.
    void release(const QByteArray &path)
    {
        const auto waiting = held.take(path);
        for (const QPointer<QTcpSocket> &socket : waiting) {
            if (socket)
                answer(socket, owner->replyFor(path), true);
        }
    }

private:
    // Reparenting ties each socket's life to the core. The two lambdas share the buffer and the
    // answered flag. Only the first complete request on a connection is served; later bytes are
    // appended and ignored.
    void accept(QTcpSocket *socket)
    {
        socket->setParent(this);
        auto buffer = std::make_shared<QByteArray>();
        auto answered = std::make_shared<bool>(false);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer, answered] {
            buffer->append(socket->readAll());
            if (*answered)
                return;
            LoopbackHttpServer::Request request;
            if (!parse(*buffer, request))
                return;
            *answered = true;
            owner->record(request);
            const LoopbackHttpServer::Reply reply = owner->replyFor(request.path);
            // Marking the socket pending means a client that hangs up before release is counted as
            // a hang-up.
            if (reply.fault == LoopbackHttpServer::Reply::Fault::Hold) {
                socket->setProperty("pending", true);
                held[request.path].append(QPointer<QTcpSocket>(socket));
                return;
            }
            answer(socket, reply, false);
        });
        // A hang-up counts when the client closed before a full request arrived, or while a reply
        // was delayed, held or never coming. Closes made by answer come after pending is cleared,
        // so they do not count.
        connect(socket, &QTcpSocket::disconnected, socket, [this, socket, answered] {
            if (!*answered || socket->property("pending").toBool())
                owner->countHangUp();
            socket->deleteLater();
        });
    }

    // True once the head and the whole Content-Length body are in.
    static bool parse(const QByteArray &buffer, LoopbackHttpServer::Request &out)
    {
        // Parsing restarts from the start of the buffer on each read. Splitting on '\n' and
        // trimming copes with "\r\n" endings. For example, "POST /a?x=1
        // HTTP/1.1\r\nContent-Length: 3\r\n\r\nab" gives path "/a" and query "x=1", and parse
        // returns false until the third body byte arrives.
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return false;
        const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        out.method = requestLine.value(0);
        out.target = requestLine.value(1);
        const qsizetype q = out.target.indexOf('?');
        out.path = q < 0 ? out.target : out.target.left(q);
        out.query = q < 0 ? QByteArray() : out.target.mid(q + 1);
        qsizetype length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed();
            const QByteArray value = line.mid(colon + 1).trimmed();
            out.headers.append({name, value});
            if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
                length = value.toLongLong();
        }
        // Without a Content-Length header the length stays 0 and the body is empty.
        if (buffer.size() < headEnd + 4 + length)
            return false;
        out.body = buffer.mid(headEnd + 4, length);
        return true;
    }

    // The reason phrase is always "Status", whatever the code. Headers the reply gives come first;
    // missing ones are appended after them.
    static QByteArray head(const LoopbackHttpServer::Reply &reply)
    {
        QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + " Status\r\n";
        bool hasLength = false, hasConnection = false;
        for (const auto &[name, value] : reply.headers) {
            hasLength |= name.compare("Content-Length", Qt::CaseInsensitive) == 0;
            hasConnection |= name.compare("Connection", Qt::CaseInsensitive) == 0;
            out += name + ": " + value + "\r\n";
        }
        if (!hasLength)
            out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
        if (!hasConnection)
            out += "Connection: close\r\n";
        return out + "\r\n";
    }

    // pending is set before the delay so that a hang-up during the wait counts; NeverAnswer leaves
    // it set for good. Cases are tried in order: DropBeforeReply, then raw (which overrides status
    // and headers), then DropMidBody, then dribbling. The timer's context is the socket, and the
    // guard covers deletion as well.
    void answer(QTcpSocket *socket, const LoopbackHttpServer::Reply &reply, bool released)
    {
        using Fault = LoopbackHttpServer::Reply::Fault;
        socket->setProperty("pending", true);
        if (reply.fault == Fault::NeverAnswer)
            return;
        QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(released ? 0 : reply.delayMs, socket, [this, guard, reply] {
            if (!guard)
                return;
            QTcpSocket *s = guard;
            s->setProperty("pending", false);
            if (reply.fault == Fault::DropBeforeReply) {
                s->disconnectFromHost();
                return;
            }
            if (!reply.raw.isEmpty()) {
                s->write(reply.raw);
                s->disconnectFromHost();
                return;
            }
            s->write(head(reply));
            // A 5-byte body sends 2 bytes here (5/2), after a head that promised 5.
            if (reply.fault == Fault::DropMidBody) {
                s->write(reply.body.left(reply.body.size() / 2));
                s->disconnectFromHost();
                return;
            }
            if (reply.dribbleBytes <= 0) {
                s->write(reply.body);
                s->disconnectFromHost();
                return;
            }
            dribble(guard, reply, 0);
        });
    }

    // Each step writes up to dribbleBytes from offset, flushes, and schedules the next step. For a
    // 10-byte body with dribbleBytes 4, pieces of 4, 4 and 2 go out at offsets 0, 4 and 8, and
    // offset 12 closes the connection.
    void dribble(QPointer<QTcpSocket> socket, const LoopbackHttpServer::Reply &reply, qsizetype offset)
    {
        if (!socket)
            return;
        if (offset >= reply.body.size()) {
            socket->disconnectFromHost();
            return;
        }
        socket->write(reply.body.mid(offset, reply.dribbleBytes));
        socket->flush();
        QTimer::singleShot(reply.dribbleIntervalMs, socket,
                           [this, socket, reply, offset] { dribble(socket, reply, offset + reply.dribbleBytes); });
    }

    LoopbackHttpServer *owner;
    QTcpServer *server = nullptr;
    // Keyed by request path. Each list holds the sockets waiting for release of that path.
    QHash<QByteArray, QList<QPointer<QTcpSocket>>> held;
};

// The first case-insensitive match wins. An absent header returns empty, the same as an empty
// value.
QByteArray LoopbackHttpServer::Request::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// The core is moved before the thread starts. The blocking call waits for listen to run on the
// server thread, so listeningPort is set by the time the constructor returns.
LoopbackHttpServer::LoopbackHttpServer()
    : thread(std::make_unique<QThread>())
{
    thread->setObjectName(QStringLiteral("LoopbackHttpServer"));
    core = new LoopbackHttpCore(this);
    core->moveToThread(thread.get());
    thread->start();
    QMetaObject::invokeMethod(
        core, [this] { listeningPort = core->listen(); }, Qt::BlockingQueuedConnection);
}

// Deleting the core on its own thread also deletes its QTcpServer and remaining sockets before the
// thread is quit and joined.
LoopbackHttpServer::~LoopbackHttpServer()
{
    QMetaObject::invokeMethod(
        core, [this] { delete core; }, Qt::BlockingQueuedConnection);
    thread->quit();
    thread->wait();
}

// pathAndQuery is appended as given, so it needs its leading "/".
QUrl LoopbackHttpServer::url(const QString &pathAndQuery) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(listeningPort).arg(pathAndQuery));
}

// Keys are matched byte for byte against the request path as sent. The mutex is needed because
// replyFor reads this map on the server thread.
void LoopbackHttpServer::setReply(const QString &path, const Reply &reply)
{
    QMutexLocker lock(&mutex);
    replies[path.toUtf8()] = reply;
}

LoopbackHttpServer::Reply LoopbackHttpServer::json(const QByteArray &body, int status)
{
    Reply reply;
    reply.status = status;
    reply.headers = {{"Content-Type", "application/json; charset=utf-8"}};
    reply.body = body;
    return reply;
}

LoopbackHttpServer::Reply LoopbackHttpServer::picture(const QByteArray &png, int delayMs)
{
    Reply reply;
    reply.headers = {{"Content-Type", "image/png"}, {"Cache-Control", "max-age=86400"}};
    reply.body = png;
    reply.delayMs = delayMs;
    return reply;
}

// With an empty body, head adds "Content-Length: 0".
LoopbackHttpServer::Reply LoopbackHttpServer::redirect(const QByteArray &location, int status)
{
    Reply reply;
    reply.status = status;
    reply.headers = {{"Location", location}};
    return reply;
}

// Queued and not waited for. Only requests already held when this runs on the server thread are
// released.
void LoopbackHttpServer::release(const QString &path)
{
    QMetaObject::invokeMethod(
        core, [this, path = path.toUtf8()] { core->release(path); }, Qt::QueuedConnection);
}

QList<LoopbackHttpServer::Request> LoopbackHttpServer::requests() const
{
    QMutexLocker lock(&mutex);
    return log;
}

// Compares the path only, so "/a?x=1" and "/a" count together.
int LoopbackHttpServer::requestCount(const QString &path) const
{
    QMutexLocker lock(&mutex);
    const QByteArray p = path.toUtf8();
    return int(std::count_if(log.begin(), log.end(), [&](const Request &r) { return r.path == p; }));
}

int LoopbackHttpServer::clientHangUps() const
{
    QMutexLocker lock(&mutex);
    return hangUps;
}

// Unknown paths get a plain-text 404 reply.
LoopbackHttpServer::Reply LoopbackHttpServer::replyFor(const QByteArray &path) const
{
    QMutexLocker lock(&mutex);
    const auto it = replies.find(path);
    if (it != replies.end())
        return it->second;
    Reply notFound;
    notFound.status = 404;
    notFound.headers = {{"Content-Type", "text/plain"}};
    notFound.body = "not found";
    return notFound;
}

void LoopbackHttpServer::record(const Request &request)
{
    QMutexLocker lock(&mutex);
    log.append(request);
}

void LoopbackHttpServer::countHangUp()
{
    QMutexLocker lock(&mutex);
    ++hangUps;
}
