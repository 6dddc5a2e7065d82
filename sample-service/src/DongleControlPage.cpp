#include "DongleControlPage.h"

#include "RequestContract.h"
#include "SampleService.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QThread>

Q_DECLARE_LOGGING_CATEGORY(lcSample)

namespace {

// The contract may match a wider path pattern, but normalReply() answers 404 for any path other
// than this one.
const QString kPagePath = QStringLiteral("/cgi-bin/dmr.cgi");

// Blanks or line breaks outside strings: the dongle takes compact bodies only.
bool hasBlankOutsideStrings(const QByteArray &json)
{
    bool inString = false;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char c = json.at(i);
        if (inString) {
            // A backslash skips the next character, so an escaped quote as in "a\"b" does not end
            // the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            return true;
        }
    }
    return false;
}

// The members of a JSON object's text in the order written, each with its value's text.
// The text has already been read as JSON, so only the extent of each value is looked for.
QList<QPair<QString, QByteArray>> membersInOrder(const QByteArray &object)
{
    QList<QPair<QString, QByteArray>> members;
    // Anything before the first brace is skipped; text without one yields no members.
    qsizetype i = object.indexOf('{');
    if (i < 0)
        return members;
    ++i;
    auto skipBlanks = [&] {
        while (i < object.size() &&
               (object.at(i) == ' ' || object.at(i) == '\t' || object.at(i) == '\r' || object.at(i) == '\n'))
            ++i;
    };
    // Starts at an opening quote and steps two past each backslash, so \" is not taken as the
    // close.
    auto stringEnd = [&](qsizetype start) { // index after the closing quote
        qsizetype j = start + 1;
        while (j < object.size() && object.at(j) != '"')
            j += object.at(j) == '\\' ? 2 : 1;
        return j + 1;
    };
    for (;;) {
        skipBlanks();
        if (i >= object.size() || object.at(i) != '"')
            return members;
        const qsizetype keyEnd = stringEnd(i);
        const QByteArray keyText = object.mid(i, keyEnd - i);
        const QString key = QJsonDocument::fromJson("[" + keyText + "]").array().at(0).toString();
        i = keyEnd;
        skipBlanks();
        // The text already parsed as JSON, so the next character after the blanks is taken to be
        // the colon without checking.
        ++i; // the colon
        skipBlanks();
        const qsizetype valueStart = i;
        // Strings are jumped over whole so braces and commas inside them do not count; depth
        // follows nested brackets. In {"a":[1,{"b":2}],"c":3} the value of a ends at the comma
        // after ], giving [1,{"b":2}].
        int depth = 0;
        while (i < object.size()) {
            const char c = object.at(i);
            if (c == '"') {
                i = stringEnd(i);
                continue;
            }
            if (c == '{' || c == '[')
                ++depth;
            else if (c == '}' || c == ']') {
                if (depth == 0)
                    break;
                --depth;
            } else if (c == ',' && depth == 0)
                break;
            ++i;
        }
        // Trimming drops blanks written between the value and the comma or brace.
        members.append({key, object.mid(valueStart, i - valueStart).trimmed()});
        if (i >= object.size() || object.at(i) == '}')
            return members;
        ++i; // the comma
    }
}

QStringList keysOf(const QList<QPair<QString, QByteArray>> &members)
{
    QStringList keys;
    for (const auto &member : members)
        keys.append(member.first);
    return keys;
}

// The array wrapper lets a bare scalar be read; empty text becomes [] and yields an undefined
// value, which fails every isString or isObject test.
QJsonValue valueOf(const QByteArray &text)
{
    return QJsonDocument::fromJson("[" + text + "]").array().at(0);
}

// connect-wifi's arguments: four strings in order, "1", "1", the SSID in lower-case hex, the key.
QStringList connectArgumentProblems(const QByteArray &arguments, DongleControlPage::Request &request)
{
    if (!valueOf(arguments).isObject())
        return {QStringLiteral("connect-wifi arguments are not an object")};
    QStringList problems;
    const auto members = membersInOrder(arguments);
    const QStringList expected{"enable", "dhcp", "ssid0", "key0"};
    // Order counts, not just presence: enable and dhcp swapped is reported.
    if (keysOf(members) != expected)
        problems.append(QStringLiteral("connect-wifi arguments %1, expected %2")
                            .arg(keysOf(members).join(u','), expected.join(u',')));
    for (const auto &[key, text] : members) {
        const QJsonValue value = valueOf(text);
        if (!value.isString()) {
            problems.append(QStringLiteral("%1 is not a string").arg(key));
            continue;
        }
        const QString s = value.toString();
        if ((key == QLatin1String("enable") || key == QLatin1String("dhcp")) && s != QLatin1String("1"))
            problems.append(QStringLiteral("%1 is not \"1\"").arg(key));
        if (key == QLatin1String("ssid0")) {
            // Pairs of lower-case hex digits only; upper-case digits or an odd count fail, and an
            // empty SSID passes.
            static const QRegularExpression hex(QStringLiteral("^([0-9a-f]{2})*$"));
            QStringDecoder utf8(QStringDecoder::Utf8);
            // "616263" decodes to abc. The decoder's error flag is read after this call, which is
            // why decoding comes before the checks.
            const QString ssid = utf8(QByteArray::fromHex(s.toLatin1()));
            if (!hex.match(s).hasMatch())
                problems.append(QStringLiteral("ssid0 is not lower-case hex, two digits a byte"));
            else if (utf8.hasError())
                problems.append(QStringLiteral("ssid0 is not UTF-8"));
            // The decoded SSID is recorded even when the checks above failed, so requestLines()
            // shows what was sent.
            request.ssid = ssid;
        }
        if (key == QLatin1String("key0"))
            request.password = s;
    }
    return problems;
}

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

DongleControlPage::Request DongleControlPage::inspect(const ServerRequest &request)
{
    Request seen{
        request.method, request.path, request.target, request.header("Content-Type"), request.body, {}, {}, {}, {}};
    QStringList &problems = seen.problems;
    const RequestContract &contract = RequestContract::bundled();
    QList<const ContractRequest *> entries;
    // Several dongle entries can share one path and differ only in their fixed "method".
    for (const ContractRequest &meant : contract.requests())
        if (meant.server == QLatin1String("dongle") && meant.matchesPath(request.path))
            entries.append(&meant);
    // The comma expression appends the problem and returns; an unknown path ends inspection with
    // nothing else checked.
    if (entries.isEmpty())
        return problems.append(QStringLiteral("unknown path")), seen;

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(request.body, &error);
    if (!document.isObject())
        return problems.append(QStringLiteral("body is not a JSON object")), seen;
    const QJsonValue method = document.object().value(QLatin1String("method"));
    seen.method = method.toString();
    const ContractRequest *meant = nullptr;
    // Should two entries share a method, the last one wins.
    for (const ContractRequest *entry : std::as_const(entries))
        if (entry->fixed.value(QStringLiteral("method")) == seen.method)
            meant = entry;
    // A method that is not a string reads as empty, finds no entry and is reported as unknown.
    if (!method.isString() || !meant)
        return problems.append(QStringLiteral("unknown method")), seen;

    // Query keys and values are percent-decoded before the contract compares them.
    ContractCall call{request.method, {}, seen.contentType, request.body};
    for (const auto &[key, value] : request.queryPairs)
        call.query.append({QString::fromUtf8(QByteArray::fromPercentEncoding(key.toUtf8())),
                           QString::fromUtf8(QByteArray::fromPercentEncoding(value.toUtf8()))});
    problems += contract.problems(*meant, call);
    // Any query is a problem, even a bare "?" in the target with nothing after it.
    if (!request.rawQuery.isEmpty() || request.target.contains('?'))
        problems.append(QStringLiteral("the page takes no query"));
    // An exact match: "application/json; charset=utf-8" is reported.
    if (seen.contentType != "application/json")
        problems.append(QStringLiteral("Content-Type is not application/json"));
    if (hasBlankOutsideStrings(request.body))
        problems.append(QStringLiteral("body is not compact"));
    const auto members = membersInOrder(request.body);
    if (keysOf(members) != meant->bodyKeys)
        problems.append(
            QStringLiteral("body members %1, expected %2").arg(keysOf(members).join(u','), meant->bodyKeys.join(u',')));
    // The arguments are the second member only when the body has exactly two; otherwise the empty
    // text reads as undefined and fails the checks below.
    const QByteArray arguments = members.size() == 2 ? members.at(1).second : QByteArray();
    // Where the contract fixes arguments they must be exactly that string; connect-wifi, which has
    // none fixed, gets its own member-by-member check.
    if (auto fixed = meant->fixed.find(QStringLiteral("arguments")); fixed != meant->fixed.end()) {
        const QJsonValue value = valueOf(arguments);
        if (!value.isString() || value.toString() != fixed.value())
            problems.append(QStringLiteral("arguments is not the string \"%1\"").arg(fixed.value()));
    } else if (seen.method == QLatin1String("connect-wifi")) {
        problems += connectArgumentProblems(arguments, seen);
    }
    return seen;
}

// The thread is made here but only started by start().
DongleControlPage::DongleControlPage()
    : statuses{statusArguments(QString(), QStringLiteral("DISCONNECTED"))}
    , thread(std::make_unique<QThread>())
{
    thread->setObjectName(QStringLiteral("dongle-control-page"));
}

DongleControlPage::~DongleControlPage()
{
    // Quitting emits finished on the server thread, whose handler resets the server there before
    // wait() returns.
    if (thread->isRunning()) {
        thread->quit();
        thread->wait();
    }
    QStringList unexpected;
    // Only violations not announced through setExpectOffContract() are reported.
    for (const auto &[text, announced] : std::as_const(violations))
        if (!announced)
            unexpected.append(text);
    SampleService::reportContractViolations(unexpected);
}

bool DongleControlPage::start(quint16 port)
{
    // A second call makes no new server and only reports whether the first listen gave a port.
    if (server)
        return listeningPort != 0;
    server = std::make_unique<HttpServer>([this](const ServerRequest &request) { return answer(request); });
    // The server and answer() then run on the page's thread, which is why answer() takes the
    // mutex.
    server->moveToThread(thread.get());
    QObject::connect(
        thread.get(), &QThread::finished, thread.get(), [this] { server.reset(); }, Qt::DirectConnection);
    thread->start();
    // Blocks until listen() has run on the server thread, so listeningPort is set before it is
    // read below.
    QMetaObject::invokeMethod(
        server.get(), [this, port] { listeningPort = server->listen(port); }, Qt::BlockingQueuedConnection);
    return listeningPort != 0;
}

QUrl DongleControlPage::url() const
{
    // Before a successful start() the port in the URL is 0.
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(listeningPort));
}

void DongleControlPage::setScanList(const QStringList &ssids)
{
    QMutexLocker lock(&mutex);
    // The list order sets the signal each network is given in scan-wifi replies.
    scanList = ssids;
}

void DongleControlPage::setStatusSequence(const QList<QJsonObject> &arguments)
{
    QMutexLocker lock(&mutex);
    // An empty list is replaced by one DISCONNECTED status so normalReply() always has an entry at
    // statusIndex.
    statuses = arguments.isEmpty() ? QList<QJsonObject>{statusArguments(QString(), QStringLiteral("DISCONNECTED"))}
                                   : arguments;
    statusIndex = 0;
}

void DongleControlPage::setJoinable(const QString &ssid, const QString &password)
{
    QMutexLocker lock(&mutex);
    // A second call for the same SSID replaces its password.
    joinable.insert(ssid, password);
}

QJsonObject DongleControlPage::statusArguments(const QString &ssid, const QJsonValue &status)
{
    // ssid0 carries the SSID's UTF-8 bytes as lower-case hex: "ab" gives "6162".
    return QJsonObject{{"ssid0", QString::fromLatin1(ssid.toUtf8().toHex())}, {"ssid", ssid}, {"status", status}};
}

void DongleControlPage::setReplyBody(const QString &method, const QByteArray &body)
{
    QMutexLocker lock(&mutex);
    // A body stored under an empty method serves every method that has none of its own.
    replyBodies.insert(method, body);
}

void DongleControlPage::setFault(const QString &method, const HttpFault &fault)
{
    QMutexLocker lock(&mutex);
    faults.insert(method, fault);
}

void DongleControlPage::clearFaults()
{
    QMutexLocker lock(&mutex);
    // Reply bodies are cleared too; the scan list, statuses and joinable networks stay.
    faults.clear();
    replyBodies.clear();
}

void DongleControlPage::releaseHeld()
{
    // Before start() there is no server and this does nothing; otherwise it waits for the server
    // thread to release held replies.
    if (server)
        QMetaObject::invokeMethod(
            server.get(), [this] { server->releaseHeld(QString()); }, Qt::BlockingQueuedConnection);
}

QList<DongleControlPage::Request> DongleControlPage::requests() const
{
    QMutexLocker lock(&mutex);
    return log;
}

QStringList DongleControlPage::requestLines() const
{
    QMutexLocker lock(&mutex);
    QStringList lines;
    for (const Request &request : log)
        lines.append(request.method == QLatin1String("connect-wifi")
                         ? QStringLiteral("connect-wifi %1 %2").arg(request.ssid, request.password)
                         : request.method);
    return lines;
}

void DongleControlPage::clearRequests()
{
    QMutexLocker lock(&mutex);
    log.clear();
}

QStringList DongleControlPage::contractViolations() const
{
    QMutexLocker lock(&mutex);
    QStringList texts;
    // Announced violations are included here, unlike the destructor's report.
    for (const auto &[text, announced] : violations)
        texts.append(text);
    return texts;
}

void DongleControlPage::setExpectOffContract(bool expect)
{
    QMutexLocker lock(&mutex);
    expectOffContract = expect;
}

HttpReply DongleControlPage::answer(const ServerRequest &request)
{
    // inspect() reads only the request and the bundled contract, so it runs before the lock is
    // taken.
    const Request seen = inspect(request);
    QMutexLocker lock(&mutex);
    // Every request is logged, those with problems included.
    log.append(seen);
    if (!seen.problems.isEmpty()) {
        // The password stays out of the report: only what is wrong and where.
        const QString text = QStringLiteral("dongle page: %1 %2 %3: %4")
                                 .arg(QString::fromLatin1(seen.httpMethod), seen.path, seen.method,
                                      seen.problems.join(QStringLiteral("; ")));
        if (expectOffContract)
            qCDebug(lcSample).noquote() << "off the contract, as announced:" << text;
        else
            qCWarning(lcSample).noquote() << "off the contract:" << text;
        // The announced flag is kept with the text so the destructor can leave expected violations
        // out.
        violations.append({text, expectOffContract});
    }
    // The scripted reply comes first; a reply body or fault set for this method replaces it, or
    // else one set under an empty method.
    HttpReply reply = normalReply(seen);
    if (auto body = replyBodies.find(seen.method); body != replyBodies.end())
        reply.body = body.value();
    else if (auto any = replyBodies.find(QString()); any != replyBodies.end())
        reply.body = any.value();
    if (auto fault = faults.find(seen.method); fault != faults.end())
        reply.fault = fault.value();
    else if (auto any = faults.find(QString()); any != faults.end())
        reply.fault = any.value();
    return reply;
}

// Called with the mutex held.
HttpReply DongleControlPage::normalReply(const Request &request)
{
    if (request.path != kPagePath)
        return HttpReply::text(404, "not found");
    if (request.method == QLatin1String("scan-wifi")) {
        QJsonArray networks;
        // Signals fall by 7 per network: -38, -45, -52 and so on, sent as strings.
        int signal = -38;
        for (const QString &ssid : std::as_const(scanList)) {
            networks.append(QJsonArray{ssid, QString::number(signal), QStringLiteral("WPA2PSK")});
            signal -= 7;
        }
        return HttpReply::json(compact(QJsonObject{{"result", 0}, {"arguments", networks}}));
    }
    if (request.method == QLatin1String("get-wifi-status")) {
        const QJsonObject arguments = statuses.at(statusIndex);
        // Each poll returns the next status and the last one repeats: with SCANNING then
        // COMPLETED, the first poll gets SCANNING and every later one COMPLETED.
        statusIndex = qMin(statusIndex + 1, statuses.size() - 1);
        return HttpReply::json(compact(QJsonObject{{"result", 0}, {"arguments", arguments}}));
    }
    if (request.method == QLatin1String("connect-wifi")) {
        // An SSID that is not joinable leaves the statuses as they are; for a joinable one, the
        // right password leads through SCANNING to COMPLETED and a wrong one to DISCONNECTED. The
        // reply reports success either way.
        if (auto known = joinable.find(request.ssid); known != joinable.end()) {
            if (known.value() == request.password)
                statuses = {statusArguments(request.ssid, QStringLiteral("SCANNING")),
                            statusArguments(request.ssid, QStringLiteral("COMPLETED"))};
            else
                statuses = {statusArguments(QString(), QStringLiteral("DISCONNECTED"))};
            statusIndex = 0;
        }
        return HttpReply::json(compact(QJsonObject{{"result", 0}, {"arguments", QString()}}));
    }
    // Methods other than the three above get result -1.
    return HttpReply::json(compact(QJsonObject{{"result", -1}}));
}
