#include "SimulatedReceiver.h"

#include "HttpServer.h"
#include "Plist.h"
#include "RequestContract.h"
#include "SampleService.h"

#include <QLoggingCategory>
#include <QMutexLocker>
#include <QPointer>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <map>

Q_DECLARE_LOGGING_CATEGORY(lcSample)

namespace {

const QByteArray kSwitching = "HTTP/1.1 101 Switching Protocols\r\nUpgrade: PTTH/1.0\r\nConnection: Upgrade\r\n\r\n";
const QByteArray kOk = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n";

// What the contract says of a receiver request's body beyond its presence.
QStringList bodyProblems(const ContractRequest &meant, const QByteArray &body)
{
    QStringList problems;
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
    ContractCall call{request.method, {}, request.header("Content-Type"), request.body};
    for (const auto &[key, value] : request.queryPairs)
        call.query.append({QString::fromUtf8(QByteArray::fromPercentEncoding(key.toUtf8())),
                           QString::fromUtf8(QByteArray::fromPercentEncoding(value.toUtf8()))});
    QStringList nearest{QStringLiteral("unknown path")};
    bool found = false;
    for (const ContractRequest &meant : contract.requests()) {
        if (meant.server != QLatin1String("airplay") || !meant.matchesPath(request.path))
            continue;
        QStringList problems = contract.problems(meant, call) + bodyProblems(meant, request.body);
        if (problems.isEmpty())
            return {};
        if (!found || problems.size() < nearest.size())
            nearest = problems;
        found = true;
    }
    return nearest;
}

} // namespace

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

    void setAnswers(Answers answers) { mode = answers; }
    void setAnswerBytes(const QByteArray &bytes) { answerBytes = bytes; }

    void releaseHeld()
    {
        const auto waiting = std::exchange(held, {});
        for (const auto &[socket, bytes] : waiting)
            if (socket)
                socket->write(bytes);
    }

private:
    struct Connection
    {
        int id = 0;
        QByteArray buffer;
    };

    void accept()
    {
        while (QTcpSocket *socket = listener->nextPendingConnection()) {
            socket->setParent(this);
            int id = 0;
            {
                QMutexLocker lock(&owner.mutex);
                id = ++owner.accepted;
            }
            connections[socket] = Connection{id, {}};
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                connections.erase(socket);
                QMutexLocker lock(&owner.mutex);
                ++owner.closed;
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
        connection.buffer += socket->readAll();
        for (;;) {
            const qsizetype headEnd = connection.buffer.indexOf("\r\n\r\n");
            const QByteArray head = headEnd < 0 ? QByteArray() : connection.buffer.left(headEnd + 4);
            ServerRequest request;
            const RequestParse parse = takeRequest(connection.buffer, request);
            if (parse == RequestParse::NeedMore)
                return;
            if (parse != RequestParse::Parsed) {
                socket->abort();
                return;
            }
            record(connection.id, head, request);
            if (owner.requestObserver)
                owner.requestObserver(
                    Request{connection.id, head, request.method, request.path, request.headers, request.body});
            answer(socket, request);
        }
    }

    void record(int id, const QByteArray &head, const ServerRequest &request)
    {
        const QStringList problems = contractProblems(request);
        QMutexLocker lock(&owner.mutex);
        owner.log.append(Request{id, head, request.method, request.path, request.headers, request.body});
        if (problems.isEmpty())
            return;
        const QString text = QStringLiteral("receiver \"%1\": %2 %3: %4")
                                 .arg(owner.announcedName, QString::fromLatin1(request.method), request.path,
                                      problems.join(QStringLiteral("; ")));
        if (owner.expectOffContract)
            qCDebug(lcSample).noquote() << "off the contract, as announced:" << text;
        else
            qCWarning(lcSample).noquote() << "off the contract:" << text;
        owner.violations.append({text, owner.expectOffContract});
    }

    void answer(QTcpSocket *socket, const ServerRequest &request)
    {
        if (mode == Answers::Silent)
            return;
        QByteArray bytes = answerBytes;
        if (bytes.isEmpty())
            bytes = request.path == QLatin1String("/reverse") ? kSwitching : kOk;
        if (mode == Answers::Held)
            held.append({socket, bytes});
        else
            socket->write(bytes);
    }

    SimulatedReceiver &owner;
    QTcpServer *listener;
    std::map<QTcpSocket *, Connection> connections;
    QList<QPair<QPointer<QTcpSocket>, QByteArray>> held;
    Answers mode = Answers::Normal;
    QByteArray answerBytes;
};

SimulatedReceiver::SimulatedReceiver(QString name, QString hostName)
    : announcedName(std::move(name))
    , announcedHost(std::move(hostName))
    , thread(std::make_unique<QThread>())
{
    thread->setObjectName(QStringLiteral("simulated-receiver"));
}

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
    if (server)
        return listeningPort != 0;
    server = new Server(*this);
    server->moveToThread(thread.get());
    QObject::connect(thread.get(), &QThread::finished, server, &QObject::deleteLater);
    thread->start();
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
    log.clear();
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
    if (server)
        QMetaObject::invokeMethod(
            server, [this, answers] { server->setAnswers(answers); }, Qt::BlockingQueuedConnection);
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
