/*
 * Simulates a receiver's HTTP side. A Server object on a private thread accepts TCP connections,
 * cuts requests out of each connection's buffer, checks each against the bundled contract's
 * receiver entries, and logs it with a journal event. It then acts on /play and /stop and answers
 * the request. A connection takes one request at a time: bytes arriving before the answer are
 * flagged, and after an Upgrade they are discarded. Answers can be normal, held until releaseHeld,
 * or never sent, per path or overall. Fields shared with callers live on SimulatedReceiver under
 * its mutex, while Server's own fields are touched only on its thread, so the public setters hop
 * there with a blocking call.
 */
#include "SimulatedReceiver.h"

#include "HttpServer.h"
#include "Plist.h"
#include "RequestContract.h"
#include "SampleService.h"

#include <QLoggingCategory>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPointer>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <map>

Q_DECLARE_LOGGING_CATEGORY(lcSample)

namespace {

// Default answer to /reverse, which switches the connection away from HTTP; every other path gets
// kOk unless answer bytes are set.
const QByteArray kSwitching = "HTTP/1.1 101 Switching Protocols\r\nUpgrade: PTTH/1.0\r\nConnection: Upgrade\r\n\r\n";
const QByteArray kOk = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n";

// What the contract says of a receiver request's body beyond its presence.
QStringList bodyProblems(const ContractRequest &meant, const QByteArray &body)
{
    QStringList problems;
    // Key sets are compared after sorting, so order does not matter but a missing or an extra key
    // both count; each fixed value is checked only when its key is present, since an absent key is
    // already reported by the set comparison.
    if (meant.body == QLatin1String("plist")) {
        bool ok = false;
        const QVariant list = Plist::parse(body, &ok);
        if (!ok || list.typeId() != QMetaType::QVariantMap)
            return {QStringLiteral("body is not a property-list dictionary")};
        const QVariantMap map = list.toMap();
        QStringList keys = map.keys(), expected = meant.bodyKeys;
        keys.sort();
        expected.sort();
        if (keys != expected)
            problems.append(QStringLiteral("property-list keys %1, expected %2")
                                .arg(keys.join(QStringLiteral(", ")), expected.join(QStringLiteral(", "))));
        for (auto it = meant.fixed.begin(); it != meant.fixed.end(); ++it) {
            const QVariant value = map.value(it.key());
            // A double is compared through QString::number, so a property-list real 0.5 must match
            // the text "0.5" and 2.0 must match "2".
            const QString text =
                value.typeId() == QMetaType::Double ? QString::number(value.toDouble()) : value.toString();
            if (map.contains(it.key()) && text != it.value())
                problems.append(QStringLiteral("%1 is not the fixed \"%2\"").arg(it.key(), it.value()));
        }
    } else if (meant.body == QLatin1String("jpeg") && !body.startsWith("\xFF\xD8")) {
        problems.append(QStringLiteral("body is not a JPEG picture"));
    }
    return problems;
}

// Problems of a request against the receiver's entries; empty when one of them fits.
QStringList contractProblems(const ServerRequest &request)
{
    const RequestContract &contract = RequestContract::bundled();
    // Query keys and values are percent-decoded, so the contract sees the same text whatever
    // escaping the sender used.
    ContractCall call{request.method, {}, request.header("Content-Type"), request.body};
    for (const auto &[key, value] : request.queryPairs)
        call.query.append({QString::fromUtf8(QByteArray::fromPercentEncoding(key.toUtf8())),
                           QString::fromUtf8(QByteArray::fromPercentEncoding(value.toUtf8()))});
    // Stays "unknown path" when no receiver entry matches the path.
    QStringList nearest{QStringLiteral("unknown path")};
    bool found = false;
    for (const ContractRequest &meant : contract.requests()) {
        if (meant.server != QLatin1String("airplay") || !meant.matchesPath(request.path))
            continue;
        QStringList problems = contract.problems(meant, call) + bodyProblems(meant, request.body);
        if (problems.isEmpty())
            return {};
        // The first entry with no problems wins; otherwise the shortest list is kept, and the
        // earlier entry wins a tie: entries with 3 problems and 1 problem report the 1.
        if (!found || problems.size() < nearest.size())
            nearest = problems;
        found = true;
    }
    return nearest;
}

} // namespace

// Case-insensitive, and the first match wins; empty when the header is absent.
QByteArray SimulatedReceiver::Request::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

class SimulatedReceiver::Server : public QObject
{
public:
    explicit Server(SimulatedReceiver &owner)
        : owner(owner)
        , listener(new QTcpServer(this))
    {
        connect(listener, &QTcpServer::newConnection, this, &Server::accept);
    }

    quint16 listen(const QHostAddress &address, quint16 port)
    {
        return listener->listen(address, port) ? listener->serverPort() : 0;
    }

    // Setting the overall mode drops every per-path override.
    void setAnswers(Answers answers)
    {
        mode = answers;
        pathModes.clear();
    }
    void setAnswers(const QString &path, Answers answers) { pathModes.insert(path, answers); }
    void setAnswerBytes(const QByteArray &bytes) { answerBytes = bytes; }

    // held is emptied before answering, so a request that gets held while this drains is kept for
    // the next call. A socket closed meanwhile has a null QPointer and is skipped. After each
    // answer, the connection goes on with the requests it already buffered.
    void releaseHeld()
    {
        const auto waiting = std::exchange(held, {});
        for (const auto &[socket, bytes] : waiting) {
            if (!socket)
                continue;
            answerNow(socket, bytes);
            process(socket);
        }
    }

private:
    struct Connection
    {
        int id = 0;
        QByteArray buffer;
        bool awaiting = false;  // a request is read and not yet answered
        bool upgrading = false; // ... and it asked for an Upgrade
        bool early = false;     // the next request began before that answer
        QString lastLine;
    };

    // Ids start at 1 and follow accept order; the journal uses them to tie events to connections.
    void accept()
    {
        while (QTcpSocket *socket = listener->nextPendingConnection()) {
            socket->setParent(this);
            int id = 0;
            {
                QMutexLocker lock(&owner.mutex);
                id = ++owner.accepted;
                owner.events.append(QStringLiteral("%1 accepted").arg(id));
            }
            connections[socket] = Connection{id, {}, false, false, false, {}};
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                const auto it = connections.find(socket);
                // A socket no longer in the map is journaled with id 0.
                const int closedId = it == connections.end() ? 0 : it->second.id;
                connections.erase(socket);
                QMutexLocker lock(&owner.mutex);
                ++owner.closed;
                owner.events.append(QStringLiteral("%1 closed").arg(closedId));
                socket->deleteLater();
            });
        }
    }

    void read(QTcpSocket *socket)
    {
        auto it = connections.find(socket);
        if (it == connections.end())
            return;
        Connection &connection = it->second;
        const QByteArray bytes = socket->readAll();
        if (bytes.isEmpty())
            return;
        // While a request waits for its answer nothing is parsed. Plain bytes are kept for after
        // the answer and mark the next request early; bytes after an Upgrade are thrown away.
        if (connection.awaiting) {
            // A real receiver does not read on before it has answered; after an Upgrade the
            // connection is no longer HTTP until the 101 goes out, so those bytes are lost.
            if (connection.upgrading)
                outOfTurn(connection, bytes.size(), true);
            else {
                outOfTurn(connection, bytes.size(), false);
                connection.buffer += bytes;
            }
            return;
        }
        connection.buffer += bytes;
        process(socket);
    }

    // Reads and answers requests off the buffer until one waits for its answer.
    void process(QTcpSocket *socket)
    {
        // The connection is looked up afresh each round, so one removed from the map, for instance
        // after the abort below, ends the loop.
        for (;;) {
            auto it = connections.find(socket);
            if (it == connections.end())
                return;
            Connection &connection = it->second;
            if (connection.awaiting)
                return;
            const qsizetype headEnd = connection.buffer.indexOf("\r\n\r\n");
            // The head is copied before takeRequest consumes the buffer, so the log keeps the raw
            // header bytes.
            const QByteArray head = headEnd < 0 ? QByteArray() : connection.buffer.left(headEnd + 4);
            ServerRequest request;
            const RequestParse parse = takeRequest(connection.buffer, request);
            if (parse == RequestParse::NeedMore)
                return;
            // Anything but a full parse aborts the connection instead of trying to resynchronise.
            if (parse != RequestParse::Parsed) {
                socket->abort();
                return;
            }
            // early is reset here, so it marks only the request that followed out-of-turn bytes.
            record(connection.id, head, request, std::exchange(connection.early, false));
            if (owner.requestObserver)
                owner.requestObserver(
                    Request{connection.id, head, request.method, request.path, request.headers, request.body});
            // Set before answering: a held or silent answer leaves it true so the next round
            // returns, while an immediate answer clears it and lets the loop take the next
            // buffered request.
            connection.awaiting = true;
            connection.upgrading = !request.header("Upgrade").isEmpty();
            connection.lastLine = QString::fromLatin1(request.method) + u' ' + request.path;
            // What came in the same read as the request came before its answer.
            if (!connection.buffer.isEmpty()) {
                outOfTurn(connection, connection.buffer.size(), connection.upgrading);
                if (connection.upgrading)
                    connection.buffer.clear();
            }
            // Playback state changes before the answer is written, so a caller that sees the
            // answer also sees Loading or Stopped.
            play(request);
            answer(socket, request);
        }
    }

    void outOfTurn(Connection &connection, qsizetype bytes, bool dropped)
    {
        // A dropped chunk does not flag the next request, since its bytes are gone; events read
        // like "3 early 120 bytes".
        if (!dropped)
            connection.early = true;
        const QString event =
            dropped ? QStringLiteral("%1 dropped %2 bytes after the upgrade") : QStringLiteral("%1 early %2 bytes");
        const QString problem = dropped ? QStringLiteral("%1 bytes sent after %2 (an Upgrade) before its 101 were lost")
                                        : QStringLiteral("%1 bytes came before the answer to %2");
        QMutexLocker lock(&owner.mutex);
        owner.events.append(event.arg(connection.id).arg(bytes));
        violation(problem.arg(bytes).arg(connection.lastLine));
    }

    void record(int id, const QByteArray &head, const ServerRequest &request, bool early)
    {
        // The contract check runs outside the lock; only the logging takes it.
        const QStringList problems = contractProblems(request);
        QMutexLocker lock(&owner.mutex);
        owner.log.append(Request{id, head, request.method, request.path, request.headers, request.body, early});
        owner.events.append(QStringLiteral("%1 %2 %3").arg(id).arg(QString::fromLatin1(request.method), request.path));
        if (!problems.isEmpty())
            violation(QStringLiteral("%1 %2: %3")
                          .arg(QString::fromLatin1(request.method), request.path, problems.join(QStringLiteral("; "))));
    }

    // Under the owner's lock.
    void violation(const QString &problem)
    {
        const QString text = QStringLiteral("receiver \"%1\": %2").arg(owner.announcedName, problem);
        // Announced violations are still stored, but they are logged at debug level and left out
        // of the destructor's report.
        if (owner.expectOffContract)
            qCDebug(lcSample).noquote() << "off the contract, as announced:" << text;
        else
            qCWarning(lcSample).noquote() << "off the contract:" << text;
        owner.violations.append({text, owner.expectOffContract});
    }

    void answer(QTcpSocket *socket, const ServerRequest &request)
    {
        // A per-path mode overrides the overall one. Silent leaves the connection awaiting for
        // good, so no later request on it is ever processed.
        const Answers how = pathModes.value(request.path, mode);
        if (how == Answers::Silent)
            return;
        // Custom answer bytes replace the defaults for every path, /reverse included.
        QByteArray bytes = answerBytes;
        if (bytes.isEmpty())
            bytes = request.path == QLatin1String("/reverse") ? kSwitching : kOk;
        if (how == Answers::Held)
            held.append({socket, bytes});
        else
            answerNow(socket, bytes);
    }

    void answerNow(QTcpSocket *socket, const QByteArray &bytes)
    {
        auto it = connections.find(socket);
        if (it == connections.end())
            return;
        socket->write(bytes);
        it->second.awaiting = it->second.upgrading = false;
        // The status is the second space-separated word, so "HTTP/1.1 200 OK" gives "200";
        // left(16) bounds the journal text when custom bytes hold a long second word.
        const QByteArray status = bytes.split(' ').value(1);
        QMutexLocker lock(&owner.mutex);
        owner.events.append(
            QStringLiteral("%1 answered %2").arg(it->second.id).arg(QString::fromLatin1(status.left(16))));
    }

    // What a television does with the requests: POST /play fetches the address (an HLS
    // playlist down to its first media file), POST /stop ends it.
    void play(const ServerRequest &request)
    {
        if (request.method != "POST")
            return;
        // Stop aborts any fetch in progress; the finished handler then finds current already
        // cleared, so the state stays Stopped.
        if (request.path == QLatin1String("/stop")) {
            if (current)
                std::exchange(current, nullptr)->abort();
            QMutexLocker lock(&owner.mutex);
            owner.state = Playback::Stopped;
            return;
        }
        if (request.path != QLatin1String("/play"))
            return;
        // A body that is not a property list leaves the address empty, which fails the scheme
        // check below when fetching.
        const QString address = Plist::parse(request.body).toMap().value(QStringLiteral("Content-Location")).toString();
        bool fetching = false;
        {
            QMutexLocker lock(&owner.mutex);
            // The address and the Loading state are recorded even when fetching is off, so a
            // caller can see what was pushed.
            owner.address = address;
            owner.state = Playback::Loading;
            fetching = owner.fetchesMedia;
        }
        // The previous fetch is aborted before any check, so a new /play always replaces it.
        if (current)
            std::exchange(current, nullptr)->abort();
        const QUrl url(address);
        if (!fetching)
            return;
        if (!url.isValid() || !(url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))) {
            setPlayback(Playback::Failed);
            return;
        }
        fetch(url, 0);
    }

    void fetch(const QUrl &url, int depth)
    {
        // Created lazily as a child of the Server, so it lives and is deleted on the server
        // thread.
        if (!network) {
            network = new QNetworkAccessManager(this);
            network->setProxy(QNetworkProxy::NoProxy); // a television on the network has none
        }
        QNetworkRequest get(url);
        // A stalled download fails after 10 seconds instead of leaving the state at Loading.
        get.setTransferTimeout(10000);
        get.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        QNetworkReply *reply = network->get(get);
        current = reply;
        connect(reply, &QNetworkReply::finished, this, [this, reply, url, depth] {
            reply->deleteLater();
            // deleteLater is queued before this check, so a stale reply is still freed.
            if (reply != current)
                return; // stopped, or replaced by a later POST /play
            current = nullptr;
            if (reply->error() != QNetworkReply::NoError) {
                setPlayback(Playback::Failed);
                return;
            }
            {
                QMutexLocker lock(&owner.mutex);
                owner.fetched.append(url.toString());
            }
            const QByteArray body = reply->readAll();
            // A playlist is followed to its first entry that is neither blank nor a comment,
            // resolved against the playlist's own address. The first fetch is depth 0, so a
            // playlist reached at depth 3 fails instead of fetching again.
            if (body.startsWith("#EXTM3U")) {
                for (const QByteArray &line : body.split('\n')) {
                    const QByteArray entry = line.trimmed();
                    if (entry.isEmpty() || entry.startsWith('#'))
                        continue;
                    if (depth < 3)
                        fetch(url.resolved(QUrl(QString::fromUtf8(entry))), depth + 1);
                    else
                        setPlayback(Playback::Failed);
                    return;
                }
                setPlayback(Playback::Failed); // a playlist without media
                return;
            }
            // Any other successful body counts as playable media.
            setPlayback(Playback::Playing);
        });
    }

    void setPlayback(Playback state)
    {
        QMutexLocker lock(&owner.mutex);
        owner.state = state;
    }

    SimulatedReceiver &owner;
    QTcpServer *listener;
    std::map<QTcpSocket *, Connection> connections;
    QList<QPair<QPointer<QTcpSocket>, QByteArray>> held;
    Answers mode = Answers::Normal;
    QHash<QString, Answers> pathModes;
    QByteArray answerBytes;
    QNetworkAccessManager *network = nullptr;
    QPointer<QNetworkReply> current;
};

SimulatedReceiver::SimulatedReceiver(QString name, QString hostName)
    : announcedName(std::move(name))
    , announcedHost(std::move(hostName))
    , thread(std::make_unique<QThread>())
{
    thread->setObjectName(QStringLiteral("simulated-receiver"));
}

// The thread is stopped first so the Server, deleted on it, can no longer add violations; only
// unannounced ones are reported.
SimulatedReceiver::~SimulatedReceiver()
{
    if (thread->isRunning()) {
        thread->quit();
        thread->wait();
    }
    QStringList unexpected;
    for (const auto &[text, announced] : std::as_const(violations))
        if (!announced)
            unexpected.append(text);
    SampleService::reportContractViolations(unexpected);
}

bool SimulatedReceiver::start(const QHostAddress &address, quint16 port)
{
    // Repeated calls do not listen again; they report whether the first listen worked.
    if (server)
        return listeningPort != 0;
    server = new Server(*this);
    server->moveToThread(thread.get());
    QObject::connect(thread.get(), &QThread::finished, server, &QObject::deleteLater);
    thread->start();
    // Waits for listen to finish on the server thread, so listeningPort is set before it is
    // returned.
    QMetaObject::invokeMethod(
        server, [this, address, port] { listeningPort = server->listen(address, port); }, Qt::BlockingQueuedConnection);
    return listeningPort != 0;
}

QList<SimulatedReceiver::Request> SimulatedReceiver::requests() const
{
    QMutexLocker lock(&mutex);
    return log;
}

QStringList SimulatedReceiver::requestLines() const
{
    QMutexLocker lock(&mutex);
    QStringList lines;
    for (const Request &request : log)
        lines.append(QString::fromLatin1(request.method) + u' ' + request.path);
    return lines;
}

void SimulatedReceiver::clearRequests()
{
    QMutexLocker lock(&mutex);
    // Clears the log and the journal only; violations and the connection counters stay.
    log.clear();
    events.clear();
}

QStringList SimulatedReceiver::journal() const
{
    QMutexLocker lock(&mutex);
    return events;
}

void SimulatedReceiver::setFetchesMedia(bool fetch)
{
    QMutexLocker lock(&mutex);
    fetchesMedia = fetch;
}

SimulatedReceiver::Playback SimulatedReceiver::playback() const
{
    QMutexLocker lock(&mutex);
    return state;
}

QString SimulatedReceiver::playingAddress() const
{
    QMutexLocker lock(&mutex);
    return address;
}

QStringList SimulatedReceiver::fetchedAddresses() const
{
    QMutexLocker lock(&mutex);
    return fetched;
}

int SimulatedReceiver::connectionsAccepted() const
{
    QMutexLocker lock(&mutex);
    return accepted;
}

int SimulatedReceiver::connectionsClosed() const
{
    QMutexLocker lock(&mutex);
    return closed;
}

void SimulatedReceiver::setAnswers(Answers answers)
{
    // Does nothing before start. The blocking call puts the change into effect before returning;
    // called from the server thread itself, such as from requestObserver, it would deadlock.
    if (server)
        QMetaObject::invokeMethod(
            server, [this, answers] { server->setAnswers(answers); }, Qt::BlockingQueuedConnection);
}

void SimulatedReceiver::setAnswers(const QString &path, Answers answers)
{
    if (server)
        QMetaObject::invokeMethod(
            server, [this, path, answers] { server->setAnswers(path, answers); }, Qt::BlockingQueuedConnection);
}

void SimulatedReceiver::releaseHeld()
{
    if (server)
        QMetaObject::invokeMethod(
            server, [this] { server->releaseHeld(); }, Qt::BlockingQueuedConnection);
}

void SimulatedReceiver::setAnswerBytes(const QByteArray &bytes)
{
    if (server)
        QMetaObject::invokeMethod(
            server, [this, bytes] { server->setAnswerBytes(bytes); }, Qt::BlockingQueuedConnection);
}

QStringList SimulatedReceiver::contractViolations() const
{
    QMutexLocker lock(&mutex);
    // Announced violations are included here, unlike in the destructor's report.
    QStringList texts;
    for (const auto &[text, announced] : violations)
        texts.append(text);
    return texts;
}

void SimulatedReceiver::setExpectOffContract(bool expect)
{
    QMutexLocker lock(&mutex);
    expectOffContract = expect;
}
