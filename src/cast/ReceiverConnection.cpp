/*
 * Keeps one TCP connection to a receiver and sends it HTTP requests one at a time. send queues in
 * m_waiting; pump writes the first queued request once the socket is connected and nothing is in
 * flight (m_awaiting). readAnswers adds incoming bytes to m_buffer, cuts whole messages off with
 * ReceiverAnswer::take, counts a final response as the answer, and pumps again. One Scheduler
 * timer, m_timeout, bounds both connecting and each request. end marks the connection finished on
 * a time-out, close or error, and finishAndClose drains the queue before closeNow shuts the socket
 * and the object deletes itself.
 */
#include "ReceiverConnection.h"

#include "CastLog.h"
#include "Scheduler.h"

#include <QTcpSocket>

namespace {

// Bounds on a message's head and body; anything beyond them is treated as unreadable.
constexpr qsizetype kMaxHead = 64 * 1024;
constexpr qint64 kMaxBody = 16 * 1024 * 1024;

QByteArray headerValue(const QList<QByteArray> &lines, const QByteArray &name)
{
    // Starts at 1 to skip the start line; lines were split on LF, so trimmed() removes the CR left
    // at each end.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0 && lines[i].left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return lines[i].mid(colon + 1).trimmed();
    }
    return {};
}

// The size of a chunked body that begins at `from`, trailers included; -1 while it is still
// coming, -2 when it is no chunked body.
qint64 chunkedSize(const QByteArray &buffer, qsizetype from)
{
    qsizetype at = from;
    for (;;) {
        const qsizetype lineEnd = buffer.indexOf("\r\n", at);
        if (lineEnd < 0)
            return buffer.size() - at > 1024 ? -2 : -1;
        QByteArray sizeText = buffer.mid(at, lineEnd - at);
        if (const qsizetype extension = sizeText.indexOf(';'); extension >= 0)
            sizeText.truncate(extension);
        bool ok = false;
        const qint64 size = sizeText.trimmed().toLongLong(&ok, 16);
        // at - from bounds the whole body so far, not just this chunk.
        if (!ok || size < 0 || size > kMaxBody || at - from > kMaxBody)
            return -2;
        at = lineEnd + 2;
        if (size == 0) {
            // Trailer lines up to an empty one.
            for (;;) {
                const qsizetype end = buffer.indexOf("\r\n", at);
                if (end < 0)
                    return buffer.size() - from > kMaxBody ? -2 : -1;
                const bool empty = end == at;
                at = end + 2;
                if (empty)
                    return at - from;
            }
        }
        // For "5\r\nhello\r\n0\r\n\r\n": the first chunk needs 3 + 5 + 2 bytes, the 0 line starts
        // the trailers, and the empty line gives 15.
        if (buffer.size() < at + size + 2)
            return -1;
        at += size + 2;
    }
}

enum class Start { Response, Request, Unknown, Incomplete };

// What the front of the buffer begins: an answer, a request of the receiver's own, or neither.
Start startOf(const QByteArray &buffer)
{
    const qsizetype lineEnd = buffer.indexOf("\r\n");
    const QByteArray line = lineEnd < 0 ? buffer : buffer.left(lineEnd);
    if (line.startsWith("HTTP/"))
        return Start::Response;
    // A buffer holding just "HTT" could still become a response, so reading waits.
    if (lineEnd < 0 && QByteArrayView("HTTP/").startsWith(line))
        return Start::Incomplete;
    const qsizetype space = line.indexOf(' ');
    const QByteArray method = space < 0 ? line : line.left(space);
    const bool upper = !method.isEmpty() && method.size() <= 20 &&
                       std::all_of(method.begin(), method.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    if (!upper)
        return Start::Unknown;
    // An upper-case method with no line end yet is a request line still arriving, up to kMaxHead.
    if (lineEnd < 0)
        return line.size() > kMaxHead ? Start::Unknown : Start::Incomplete;
    return line.endsWith(" HTTP/1.1") || line.endsWith(" HTTP/1.0") ? Start::Request : Start::Unknown;
}

} // namespace

ReceiverAnswer::Take ReceiverAnswer::take(QByteArray &buffer)
{
    if (buffer.isEmpty())
        return Take::NeedMore;
    const Start start = startOf(buffer);
    if (start == Start::Incomplete)
        return Take::NeedMore;
    // Drops everything buffered, including any bytes after it, and reports an Answer, which
    // readAnswers counts as the reply to the request in flight.
    const auto asItCame = [&buffer] {
        buffer.clear();
        return Take::Answer;
    };
    if (start == Start::Unknown)
        return asItCame();
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return buffer.size() > kMaxHead ? asItCame() : Take::NeedMore;
    const qsizetype bodyStart = headEnd + 4;
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    // The status is the second space-separated word: "HTTP/1.1 200 OK" gives 200; a request start
    // gives 0.
    const int status = start == Start::Response ? lines.first().split(' ').value(1).trimmed().toInt() : 0;
    // An interim reply such as 100 is consumed as Other, so the final response still counts as the
    // answer.
    const bool interim = status >= 100 && status < 200 && status != 101;
    qint64 body = 0;
    // These statuses carry no body; without Transfer-Encoding or Content-Length the body is taken
    // to be empty.
    if (status != 101 && status != 204 && status != 304 && !interim) {
        if (headerValue(lines, "Transfer-Encoding").toLower().contains("chunked")) {
            body = chunkedSize(buffer, bodyStart);
            if (body == -1)
                return Take::NeedMore;
            if (body < 0)
                return asItCame();
        } else if (const QByteArray length = headerValue(lines, "Content-Length"); !length.isEmpty()) {
            bool ok = false;
            body = length.toLongLong(&ok);
            if (!ok || body < 0 || body > kMaxBody)
                return asItCame();
        }
    }
    // With the head ending at offset 50 and Content-Length 10, the body starts at 54 and the
    // message needs 64 bytes.
    if (buffer.size() < bodyStart + body)
        return Take::NeedMore;
    buffer.remove(0, bodyStart + body);
    // Requests from the receiver are consumed as Other and never end the wait.
    return start == Start::Response && !interim ? Take::Answer : Take::Other;
}

ReceiverConnection::ReceiverConnection(QTcpSocket *socket, QObject *parent)
    : QObject(parent)
    , m_socket(socket)
{
    // Reparenting makes this object the socket's owner; a socket already unconnected leaves the
    // connection ended from the start, and send then drops everything.
    socket->setParent(this);
    m_peerAddress = socket->peerAddress();
    m_peerPort = socket->peerPort();
    m_ended = socket->state() == QAbstractSocket::UnconnectedState;
    watch();
}

ReceiverConnection::ReceiverConnection(const QHostAddress &address, quint16 port, QObject *parent)
    : QObject(parent)
    , m_socket(new QTcpSocket(this))
    , m_peerAddress(address)
    , m_peerPort(port)
{
    watch();
    // The same time-out bounds connecting; the connected handler cancels it.
    m_timeout = Scheduler::after(kTimeout, this, [this] {
        m_timeout = 0;
        end("it was not up in time");
    });
    m_socket->connectToHost(address, port);
}

ReceiverConnection::~ReceiverConnection() = default;

void ReceiverConnection::watch()
{
    connect(m_socket, &QTcpSocket::connected, this, [this] {
        if (m_timeout)
            Scheduler::cancel(m_timeout);
        m_timeout = 0;
        m_peerAddress = m_socket->peerAddress();
        m_peerPort = m_socket->peerPort();
        pump();
    });
    connect(m_socket, &QTcpSocket::readyRead, this, &ReceiverConnection::readAnswers);
    connect(m_socket, &QTcpSocket::disconnected, this, [this] { end("it was closed"); });
    connect(m_socket, &QAbstractSocket::errorOccurred, this, [this] { end("it failed"); });
}

QByteArray ReceiverConnection::lastRequest() const
{
    // The newest queued request, or the one in flight when the queue is empty.
    return m_waiting.isEmpty() ? m_awaiting : m_waiting.last();
}

void ReceiverConnection::send(const QByteArray &request)
{
    if (m_ended)
        return;
    m_waiting.append(request);
    pump();
}

void ReceiverConnection::pump()
{
    // At most one request is in flight; the rest wait until its answer or the end.
    if (m_ended || !m_awaiting.isEmpty() || !m_socket || m_socket->state() != QAbstractSocket::ConnectedState)
        return;
    if (m_waiting.isEmpty()) {
        // Closing was asked for and the queue is drained, so the socket can close.
        if (m_closing)
            closeNow();
        return;
    }
    m_awaiting = m_waiting.takeFirst();
    m_socket->write(m_awaiting);
    // The write and its answer share the time: a receiver that takes neither in time is gone.
    m_timeout = Scheduler::after(kTimeout, this, [this] {
        m_timeout = 0;
        end("no answer came");
    });
}

void ReceiverConnection::readAnswers()
{
    const QByteArray bytes = m_socket->readAll();
    if (bytes.isEmpty())
        return;
    // Slots on bytesRead or answered may delete this object, so each emit is followed by a check.
    QPointer<ReceiverConnection> self(this);
    emit bytesRead(bytes);
    if (!self)
        return;
    m_buffer += bytes;
    for (;;) {
        const ReceiverAnswer::Take taken = ReceiverAnswer::take(m_buffer);
        if (taken == ReceiverAnswer::Take::NeedMore)
            return;
        // Consumed without clearing m_awaiting, and the loop goes on to the next buffered message.
        if (taken == ReceiverAnswer::Take::Other || m_awaiting.isEmpty())
            continue; // the receiver's own event, or nothing that was asked for
        m_awaiting.clear();
        if (m_timeout)
            Scheduler::cancel(m_timeout);
        m_timeout = 0;
        emit answered();
        if (!self || m_ended)
            return;
        pump();
    }
}

void ReceiverConnection::end(const char *why)
{
    if (m_ended)
        return;
    m_ended = true;
    if (m_timeout)
        Scheduler::cancel(m_timeout);
    m_timeout = 0;
    qCDebug(lcCast).noquote() << "connection to" << m_peerAddress.toString() << "ended:" << why;
    if (m_socket) {
        // Disconnected first, so the signals the abort raises reach no slot here.
        disconnect(m_socket, nullptr, this, nullptr);
        m_socket->abort();
    }
    QPointer<ReceiverConnection> self(this);
    emit ended();
    // Only a connection asked to close deletes itself; otherwise its owner decides.
    if (self && m_closing)
        deleteLater();
}

void ReceiverConnection::finishAndClose()
{
    m_closing = true;
    // Already ended, so there is nothing to drain.
    if (m_ended) {
        deleteLater();
        return;
    }
    pump();
}

void ReceiverConnection::closeNow()
{
    if (m_timeout)
        Scheduler::cancel(m_timeout);
    m_timeout = 0;
    m_ended = true;
    // Marked ended so later send calls are dropped, and the old slots are cut so closing does not
    // call end.
    disconnect(m_socket, nullptr, this, nullptr);
    QTcpSocket *socket = m_socket;
    // A clean close deletes the object; the timer below covers a receiver that keeps the
    // connection open.
    connect(socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    // A receiver that never lets go is cut off.
    Scheduler::after(kTimeout, this, [this] {
        if (m_socket)
            m_socket->abort();
        deleteLater();
    });
    socket->disconnectFromHost();
    // A socket that is already unconnected raises no later disconnected signal here, so deletion
    // is queued at once.
    if (socket->state() == QAbstractSocket::UnconnectedState)
        deleteLater();
}
