/*
 * A small HTTP/1.1 server over QTcpServer for tests. Bytes from each socket pile up in a
 * per-connection buffer, and takeRequest cuts one request at a time out of it. The handler turns
 * that request into an HttpReply, which send and write put on the wire after applying the reply's
 * fault (drop, hold, delay, status or body changes, dribbling). A connection is busy from the
 * moment its request is parsed until its answer is fully queued, so pipelined requests are served
 * strictly in turn. Held replies wait in a list until releaseHeld or releaseOneHeld sends them.
 * FixedReplyServer runs one such server on a thread of its own, answers by path from a
 * mutex-guarded table and logs every request.
 */
#include "HttpServer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QUrl>

namespace {

// A request bigger than this is refused: the service only ever sees small forms and pictures.
constexpr qsizetype maxRequestBytes = 16 * 1024 * 1024;

// The '+' is replaced before percent-decoding, so an encoded plus survives: "a+b%2Bc" with
// plusIsSpace gives "a b+c".
QString decodeComponent(QByteArray bytes, bool plusIsSpace)
{
    if (plusIsSpace)
        bytes.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(bytes));
}

// Empty pieces such as those from "a=1&&b=2" or a trailing '&' are skipped. A piece without '='
// becomes a key with an empty value. Only the first '=' splits, so "k=a=b" yields the value "a=b".
QList<QPair<QString, QString>> splitPairs(const QByteArray &text, bool plusIsSpace)
{
    QList<QPair<QString, QString>> pairs;
    for (const QByteArray &piece : text.split('&')) {
        if (piece.isEmpty())
            continue;
        const qsizetype eq = piece.indexOf('=');
        const QByteArray key = eq < 0 ? piece : piece.left(eq);
        const QByteArray value = eq < 0 ? QByteArray() : piece.mid(eq + 1);
        pairs.append({decodeComponent(key, plusIsSpace), decodeComponent(value, plusIsSpace)});
    }
    return pairs;
}

// Any status not listed gets the generic phrase "Status", which keeps the status line well-formed.
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 206:
        return "Partial Content";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 413:
        return "Payload Too Large";
    case 416:
        return "Range Not Satisfiable";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

} // namespace

// The match is case-insensitive and the first header of a repeated name wins. An absent header
// gives an empty array, and callers read that as missing: takeRequest, for example, treats a
// missing Content-Length as no body.
QByteArray ServerRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

// Query pairs come first, so param() prefers a query value over a body value with the same name.
// Query pairs keep '+' literal, while form bodies read it as a space. JSON values that are not
// strings go through QVariant, so the number 5 becomes "5". A body that is not a JSON object adds
// nothing. Multipart parts come from a hash, so their order is unspecified.
QList<QPair<QString, QString>> ServerRequest::params() const
{
    QList<QPair<QString, QString>> all;
    for (const auto &[key, value] : queryPairs)
        all.append({decodeComponent(key.toUtf8(), false), decodeComponent(value.toUtf8(), false)});
    const QByteArray type = header("Content-Type").toLower();
    if (type.startsWith("application/x-www-form-urlencoded")) {
        all.append(splitPairs(body, true));
    } else if (type.startsWith("application/json")) {
        const QJsonObject object = QJsonDocument::fromJson(body).object();
        for (auto it = object.begin(); it != object.end(); ++it)
            all.append({it.key(), it.value().isString() ? it.value().toString() : it.value().toVariant().toString()});
    } else if (type.startsWith("multipart/form-data")) {
        const auto parts = multipartParts();
        for (auto it = parts.begin(); it != parts.end(); ++it)
            all.append({it.key(), QString::fromUtf8(it.value())});
    }
    return all;
}

// Every call re-parses all params. Both a missing key and an empty value give an empty string;
// hasParam tells them apart.
QString ServerRequest::param(const QString &key) const
{
    for (const auto &[name, value] : params())
        if (name == key)
            return value;
    return {};
}

bool ServerRequest::hasParam(const QString &key) const
{
    for (const auto &pair : params())
        if (pair.first == key)
            return true;
    return false;
}

// A part whose head has no name="..." is dropped, and a repeated name keeps only the last part,
// since QHash::insert replaces. Parsing stops quietly at the first incomplete part, keeping the
// parts found before it.
QHash<QString, QByteArray> ServerRequest::multipartParts() const
{
    QHash<QString, QByteArray> parts;
    const QByteArray type = header("Content-Type");
    const qsizetype at = type.indexOf("boundary=");
    if (at < 0)
        return parts;
    // The 9 skipped bytes are the length of "boundary=". Surrounding quotes are removed after the
    // trim.
    QByteArray boundary = type.mid(at + 9).trimmed();
    if (boundary.startsWith('"') && boundary.endsWith('"') && boundary.size() >= 2)
        boundary = boundary.mid(1, boundary.size() - 2);
    const QByteArray delimiter = "--" + boundary;
    qsizetype pos = body.indexOf(delimiter);
    while (pos >= 0) {
        pos += delimiter.size();
        // A delimiter followed by "--" is the closing one.
        if (body.mid(pos, 2) == "--")
            break;
        const qsizetype headEnd = body.indexOf("\r\n\r\n", pos);
        if (headEnd < 0)
            break;
        const QByteArray head = body.mid(pos, headEnd - pos);
        const qsizetype next = body.indexOf("\r\n" + delimiter, headEnd + 4);
        if (next < 0)
            break;
        QByteArray content = body.mid(headEnd + 4, next - headEnd - 4);
        const qsizetype nameAt = head.indexOf("name=\"");
        if (nameAt >= 0) {
            const qsizetype nameEnd = head.indexOf('"', nameAt + 6);
            if (nameEnd > nameAt)
                parts.insert(QString::fromUtf8(head.mid(nameAt + 6, nameEnd - nameAt - 6)), content);
        }
        // Skipping the CRLF leaves pos on the next delimiter, ready for the next loop round.
        pos = next + 2;
    }
    return parts;
}

// The function returns NeedMore until the blank line ending the headers arrives. Headers that grow
// past the limit without one count as Malformed. Only on Parsed are exactly the header and body
// bytes removed from the buffer, leaving any pipelined bytes behind. On TooLarge, the request's
// headers are already filled in, and processNext passes them to write.
RequestParse takeRequest(QByteArray &buffer, ServerRequest &request)
{
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return buffer.size() > maxRequestBytes ? RequestParse::Malformed : RequestParse::NeedMore;
    request = ServerRequest();
    // Splitting on '\n' and trimming accepts both CRLF and bare LF line ends. Header lines with no
    // colon, or with the colon first, are ignored.
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    if (requestLine.size() < 2)
        return RequestParse::Malformed;
    request.method = requestLine[0].toUpper();
    request.target = requestLine[1];
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    bool lengthOk = true;
    const QByteArray lengthText = request.header("Content-Length");
    const qint64 length = lengthText.isEmpty() ? 0 : lengthText.toLongLong(&lengthOk);
    // A non-numeric, negative or oversized Content-Length is answered with 413 rather than
    // aborted.
    if (!lengthOk || length < 0 || length > maxRequestBytes)
        return RequestParse::TooLarge;
    // For example, with headEnd 100 and length 20, the buffer must hold at least 124 bytes.
    if (buffer.size() < headEnd + 4 + length)
        return RequestParse::NeedMore; // the body is still coming
    request.body = buffer.mid(headEnd + 4, length);
    buffer.remove(0, headEnd + 4 + length);

    const qsizetype question = request.target.indexOf('?');
    const QByteArray rawPath = question < 0 ? request.target : request.target.left(question);
    request.rawQuery = question < 0 ? QByteArray() : request.target.mid(question + 1);
    // Only the path is decoded here. Query pairs stay raw until params() decodes them.
    request.path = QString::fromUtf8(QByteArray::fromPercentEncoding(rawPath));
    for (const QByteArray &piece : request.rawQuery.split('&')) {
        if (piece.isEmpty())
            continue;
        const qsizetype eq = piece.indexOf('=');
        request.queryPairs.append({QString::fromUtf8(eq < 0 ? piece : piece.left(eq)),
                                   QString::fromUtf8(eq < 0 ? QByteArray() : piece.mid(eq + 1))});
    }
    return RequestParse::Parsed;
}

HttpReply HttpReply::json(const QByteArray &body, int status)
{
    HttpReply reply;
    reply.status = status;
    reply.body = body;
    return reply;
}

HttpReply HttpReply::text(int status, const QByteArray &body, const QByteArray &contentType)
{
    HttpReply reply;
    reply.status = status;
    reply.body = body;
    reply.contentType = contentType;
    return reply;
}

HttpReply HttpReply::redirect(const QByteArray &location, int status)
{
    // The content type is cleared, so write sends no Content-Type header, and the empty body gives
    // Content-Length: 0.
    HttpReply reply;
    reply.status = status;
    reply.contentType.clear();
    reply.headers = {{"Location", location}};
    return reply;
}

HttpReply HttpReply::picture(const QByteArray &png, int delayMs)
{
    HttpReply reply = text(200, png, "image/png");
    reply.headers = {{"Cache-Control", "max-age=86400"}};
    // The delay travels as a fault, so send postpones the picture rather than write.
    reply.fault.delayMs = delayMs;
    return reply;
}

struct HttpServer::Connection
{
    QByteArray buffer;
    bool busy = false;     // one request at a time per connection, in order
    bool awaiting = false; // a request is in and its answer has not begun
};

HttpServer::HttpServer(Handler handler, QObject *parent)
    : QObject(parent)
    , handler(std::move(handler))
    , server(new QTcpServer(this))
{
    connect(server, &QTcpServer::newConnection, this, &HttpServer::onNewConnection);
}

HttpServer::~HttpServer() = default;

// A return of 0 means listening failed; on success the real port comes back, which matters when 0
// asked for a free one.
quint16 HttpServer::listen(quint16 port)
{
    return listen(QHostAddress::LocalHost, port);
}

quint16 HttpServer::listen(const QHostAddress &address, quint16 port)
{
    if (!server->listen(address, port))
        return 0;
    return server->serverPort();
}

quint16 HttpServer::port() const
{
    return server->serverPort();
}

void HttpServer::onNewConnection()
{
    // The loop drains every pending connection. Sockets are parented to this server so they go
    // with it.
    while (QTcpSocket *socket = server->nextPendingConnection()) {
        socket->setParent(this);
        connections[socket] = std::make_unique<Connection>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            if (auto it = connections.find(socket); it != connections.end()) {
                // A disconnect counts as a hang-up when a request was waiting for its answer or
                // unparsed bytes remained.
                if (it->second->awaiting || !it->second->buffer.isEmpty())
                    ++hangUps;
                connections.erase(it);
            }
            socket->deleteLater();
        });
    }
}

void HttpServer::onReadyRead(QTcpSocket *socket)
{
    auto it = connections.find(socket);
    if (it == connections.end())
        return;
    it->second->buffer += socket->readAll();
    processNext(socket);
}

void HttpServer::processNext(QTcpSocket *socket)
{
    auto it = connections.find(socket);
    // While busy, later requests stay in the buffer until write or dribble clears the flag and
    // calls back here.
    if (it == connections.end() || it->second->busy)
        return;
    ServerRequest request;
    switch (takeRequest(it->second->buffer, request)) {
    case RequestParse::NeedMore:
        return;
    case RequestParse::Malformed:
        // A malformed request gets no reply; the socket is reset at once.
        socket->abort();
        return;
    case RequestParse::TooLarge:
        write(socket, request, HttpReply::text(413, "request too large\n"));
        socket->disconnectFromHost();
        return;
    case RequestParse::Parsed:
        break;
    }

    it->second->busy = true;
    // The awaiting flag stays set until answering runs, so a client that leaves during a held or
    // delayed reply counts as a hang-up.
    it->second->awaiting = true;
    send(socket, request, handler(request));
}

// Faults are taken in a fixed order: drop, then hold, then delay. Each step clears its own flag
// before sending again, so a reply with noAnswer and a 500 ms delay is held first, delayed on
// release, and then written. The QPointer guard discards a delayed reply whose socket is gone. The
// connection stays busy throughout.
void HttpServer::send(QTcpSocket *socket, const ServerRequest &request, HttpReply reply)
{
    const HttpFault fault = reply.fault;
    if (fault.dropConnection) {
        answering(socket);
        socket->abort();
        return;
    }
    if (fault.noAnswer) {
        reply.fault.noAnswer = false;
        held.append({socket, request, reply});
        return;
    }
    if (fault.delayMs > 0) {
        reply.fault.delayMs = 0;
        QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(fault.delayMs, this, [this, guard, request, reply] {
            if (guard)
                send(guard, request, reply);
        });
        return;
    }
    write(socket, request, reply);
}

void HttpServer::write(QTcpSocket *socket, const ServerRequest &request, const HttpReply &reply)
{
    answering(socket);
    const HttpFault &fault = reply.fault;
    // A non-zero fault status overrides the reply's status, and a fault content type likewise
    // overrides the reply's.
    const int status = fault.status ? fault.status : reply.status;
    QByteArray body = reply.body;
    if (fault.malformedBody)
        body = body.left(qMax<qsizetype>(1, body.size() / 2)) + "#";
    const bool close = request.header("Connection").toLower() == "close";

    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    const QByteArray contentType = fault.contentType.isEmpty() ? reply.contentType : fault.contentType;
    if (!contentType.isEmpty())
        head += "Content-Type: " + contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    for (const auto &[name, value] : reply.headers)
        head += name + ": " + value + "\r\n";
    head += close ? "Connection: close\r\n" : "Connection: keep-alive\r\n";
    head += "\r\n";
    // Content-Length was already computed, so a HEAD answer announces the size the full reply
    // would have.
    if (request.method == "HEAD")
        body.clear();

    // The head promises the full length, so the client sees the body end early.
    if (fault.dropMidBody) {
        socket->write(head + body.left(body.size() / 2));
        socket->disconnectFromHost();
        return;
    }
    if (fault.dribbleBytes > 0) {
        socket->write(head);
        dribble(socket, body, fault.dribbleBytes, qMax(1, fault.dribbleIntervalMs), close);
        return;
    }
    socket->write(head + body);
    if (close) {
        socket->disconnectFromHost();
        return;
    }
    // The next request is started from the event loop rather than called here, so pipelined
    // requests do not nest inside this call.
    if (auto it = connections.find(socket); it != connections.end())
        it->second->busy = false;
    // A pipelined request may already wait in the buffer.
    QPointer<QTcpSocket> guard(socket);
    QTimer::singleShot(0, this, [this, guard] {
        if (guard)
            processNext(guard);
    });
}

void HttpServer::answering(QTcpSocket *socket)
{
    if (auto it = connections.find(socket); it != connections.end())
        it->second->awaiting = false;
}

// Each round writes up to `bytes` bytes and schedules the remainder. With a 10-byte body and bytes
// 4, it writes 4 now, 4 after one interval and 2 after another, then frees the connection. The
// remainder is captured by value, so each timer carries its own copy.
void HttpServer::dribble(QTcpSocket *socket, QByteArray rest, int bytes, int intervalMs, bool close)
{
    socket->write(rest.left(bytes));
    rest.remove(0, bytes);
    QPointer<QTcpSocket> guard(socket);
    if (rest.isEmpty()) {
        if (close) {
            socket->disconnectFromHost();
            return;
        }
        if (auto it = connections.find(socket); it != connections.end())
            it->second->busy = false;
        QTimer::singleShot(0, this, [this, guard] {
            if (guard)
                processNext(guard);
        });
        return;
    }
    QTimer::singleShot(intervalMs, this, [this, guard, rest, bytes, intervalMs, close] {
        if (guard)
            dribble(guard, rest, bytes, intervalMs, close);
    });
}

void HttpServer::releaseHeld(const QString &path)
{
    QList<Held> keep;
    QList<Held> release;
    // An empty path releases everything. The held list is replaced before sending, and entries
    // whose socket has been deleted are dropped without a reply.
    for (Held &entry : held)
        (path.isEmpty() || entry.request.path == path ? release : keep).append(std::move(entry));
    held = std::move(keep);
    for (const Held &entry : release)
        if (entry.socket)
            send(entry.socket, entry.request, entry.reply);
}

// Only the oldest matching entry is released; the return value says whether one matched.
bool HttpServer::releaseOneHeld(const std::function<bool(const ServerRequest &)> &matches)
{
    for (qsizetype i = 0; i < held.size(); ++i) {
        if (!matches(held.at(i).request))
            continue;
        const Held entry = held.takeAt(i);
        if (entry.socket)
            send(entry.socket, entry.request, entry.reply);
        return true;
    }
    return false;
}

// The handler runs on the server thread. The finished signal is connected directly, so the server
// is deleted on its own thread as that thread ends. Listening is invoked blocking, so
// listeningPort is set, or 0 on failure, by the time the constructor returns.
FixedReplyServer::FixedReplyServer()
    : thread(std::make_unique<QThread>())
    , server(std::make_unique<HttpServer>([this](const ServerRequest &request) { return answer(request); }))
{
    server->moveToThread(thread.get());
    QObject::connect(
        thread.get(), &QThread::finished, thread.get(), [this] { server.reset(); }, Qt::DirectConnection);
    thread->setObjectName(QStringLiteral("fixed-reply-server"));
    thread->start();
    QMetaObject::invokeMethod(
        server.get(), [this] { listeningPort = server->listen(0); }, Qt::BlockingQueuedConnection);
}

FixedReplyServer::~FixedReplyServer()
{
    // Waiting for the thread ensures the server is gone before the remaining members are
    // destroyed.
    thread->quit();
    thread->wait();
}

QUrl FixedReplyServer::url(const QString &pathAndQuery) const
{
    // pathAndQuery is appended as given, so it should begin with "/".
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(listeningPort).arg(pathAndQuery));
}

void FixedReplyServer::setReply(const QString &path, const HttpReply &reply)
{
    QMutexLocker lock(&mutex);
    replies.insert(path, reply);
}

void FixedReplyServer::release(const QString &path)
{
    // The call is queued because the held list belongs to the server thread and has no lock.
    QMetaObject::invokeMethod(
        server.get(), [this, path] { server->releaseHeld(path); }, Qt::QueuedConnection);
}

QList<ServerRequest> FixedReplyServer::requests() const
{
    QMutexLocker lock(&mutex);
    return log;
}

int FixedReplyServer::requestCount(const QString &path) const
{
    QMutexLocker lock(&mutex);
    return int(std::count_if(log.begin(), log.end(), [&](const ServerRequest &r) { return r.path == path; }));
}

int FixedReplyServer::clientHangUps() const
{
    return server->clientHangUps();
}

HttpReply FixedReplyServer::answer(const ServerRequest &request)
{
    // The lookup uses the decoded path and ignores the query. Unknown paths get 404 "not found".
    QMutexLocker lock(&mutex);
    log.append(request);
    return replies.value(request.path, HttpReply::text(404, "not found"));
}
