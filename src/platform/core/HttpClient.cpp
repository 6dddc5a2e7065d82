/*
 * Runs the app's HTTP exchanges on one dedicated network thread. HttpClient owns that thread and
 * an HttpEngine that lives on it; the engine owns the QNetworkAccessManager, an optional disk
 * cache and the exchanges in flight, keyed by id. send() records a Pending entry with a Scheduler
 * time-out on the main thread, then posts the request to the engine. The engine's result is posted
 * back to the HttpDelivery object, and whichever of result or time-out comes first removes the
 * entry. sendSync() lets the engine enforce the deadline and blocks its caller until the result
 * arrives.
 */
#include "HttpClient.h"

#include "AppPaths.h"
#include "ProcessEnd.h"
#include "Scheduler.h"
#include "Text.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMetaEnum>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QUuid>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <optional>

// The category logs Info and above by default, so the per-exchange debug lines stay silent unless
// debug output is enabled.
Q_LOGGING_CATEGORY(lcHttp, "tolva.platform.http", QtInfoMsg)

namespace {

// Addresses carry tokens in their query: the console only ever sees the rest.
QString loggable(const QUrl &url)
{
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveUserInfo | QUrl::RemoveFragment).toString();
}

QByteArray mediaType(const QByteArray &contentType)
{
    // Drops the parameters and the case: "Application/JSON; charset=utf-8" gives
    // "application/json".
    return contentType.split(';').constFirst().trimmed().toLower();
}

// These short names serve both as log text and as default error text; Other falls through to
// "failed".
const char *errorName(HttpResult::Error error)
{
    switch (error) {
    case HttpResult::Error::None:
        return "ok";
    case HttpResult::Error::TimedOut:
        return "timed out";
    case HttpResult::Error::ConnectionLost:
        return "connection lost";
    case HttpResult::Error::CannotConnect:
        return "cannot connect";
    case HttpResult::Error::HttpStatus:
        return "HTTP status";
    case HttpResult::Error::UnacceptedContentType:
        return "unaccepted content type";
    case HttpResult::Error::UndecodableBody:
        return "undecodable body";
    case HttpResult::Error::Cancelled:
        return "cancelled";
    case HttpResult::Error::Other:
        break;
    }
    return "failed";
}

// The result carries only the request's address and the error; its text is the given detail, or
// the error's short name when no detail is given.
HttpResult failure(const HttpRequest &request, HttpResult::Error error, const QString &detail = {})
{
    HttpResult result;
    result.url = request.url;
    result.error = error;
    result.errorString = detail.isEmpty() ? QString::fromLatin1(errorName(error)) : detail;
    return result;
}

// Transport failures first; then the status; then, for JSON requests, the content.
HttpResult::Error classify(QNetworkReply::NetworkError error, int status)
{
    switch (error) {
    case QNetworkReply::NoError:
        break;
    case QNetworkReply::TimeoutError:
        return HttpResult::Error::TimedOut;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return HttpResult::Error::CannotConnect;
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ContentReSendError: // a request sent once lost its connection before any answer
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionClosedError:
        return HttpResult::Error::ConnectionLost;
    case QNetworkReply::OperationCanceledError:
        return HttpResult::Error::Cancelled;
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
        return HttpResult::Error::Other;
    // Any other Qt error with no HTTP status at all counts as Other; when a status came back, the
    // status check below decides.
    default:
        if (status == 0)
            return HttpResult::Error::Other;
        break;
    }
    // A status outside 200..299 is an HTTP status failure, e.g. 503. A 2xx status with a leftover
    // Qt error counts as Other, and only a 2xx with no error counts as None.
    if (status < 200 || status > 299)
        return HttpResult::Error::HttpStatus;
    return error == QNetworkReply::NoError ? HttpResult::Error::None : HttpResult::Error::Other;
}

QByteArray quotedParameter(const QString &value)
{
    // Quotes, CR and LF are percent-encoded so a value cannot end the quoted string or start a new
    // header line: a"b becomes "a%22b".
    QByteArray bytes = value.toUtf8();
    bytes.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return '"' + bytes + '"';
}

// The body of a request that must reach the server at most once. Qt's HTTP stack rewinds a
// request's body before it sends the request again on a new connection (when the first one
// closed before any answer); this body refuses to rewind, so Qt ends the exchange with
// ContentReSendError instead of sending a second copy. A request without a body gets an
// empty one for the same reason.
class OnceBody : public QIODevice
{
public:
    explicit OnceBody(QByteArray bytes)
        : bytes(std::move(bytes))
    {
        // It is opened unbuffered at once, so every read goes straight through readData and pos()
        // tracks exactly what Qt has taken.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    // Not sequential, so size() gives the full length up front.
    bool isSequential() const override { return false; }
    qint64 size() const override { return bytes.size(); }
    // Always fails; this is what turns Qt's attempt to resend into ContentReSendError.
    bool reset() override { return false; }
    // A seek in place or forward is allowed, but any backward seek fails, so the bytes can never
    // be replayed.
    bool seek(qint64 position) override { return position >= pos() && QIODevice::seek(position); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // Reads from the current position. With 10 bytes at position 8 and maxSize 4, two bytes
        // are copied; at the end it returns 0.
        const qint64 n = std::min(maxSize, qint64(bytes.size()) - pos());
        if (n <= 0)
            return 0;
        std::memcpy(data, bytes.constData() + pos(), size_t(n));
        return n;
    }
    // Read-only: every write fails.
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray bytes;
};

} // namespace

// Owns the QNetworkAccessManager and runs every exchange; lives on the network thread only.
class HttpEngine : public QObject
{
public:
    using Done = std::function<void(const HttpResult &)>;

    HttpEngine(QString cacheDirectory, qint64 cacheBytes, QByteArray userAgent)
        : cacheDirectory(std::move(cacheDirectory))
        , cacheBytes(cacheBytes)
        , userAgent(std::move(userAgent))
    {}

    // Takes the whole map first, so a finish() or drop() reached while aborting finds nothing.
    // Each reply is then disconnected from the engine, aborted and deleted, and each waiting
    // caller still gets a Cancelled result.
    ~HttpEngine() override
    {
        auto running = std::move(flights);
        // A moved-from map is valid but its contents are unspecified; clear() makes it certainly
        // empty.
        flights.clear();
        for (auto &[id, flight] : running) {
            flight.reply->disconnect(this);
            flight.reply->abort();
            delete flight.reply;
            flight.done(failure(flight.request, HttpResult::Error::Cancelled));
        }
    }

    // ownDeadline: the engine aborts the exchange at the request's deadline (synchronous
    // calls); asynchronous ones are timed by the Scheduler and dropped through drop().
    void start(quint64 id, const HttpRequest &request, Done done, bool ownDeadline)
    {
        manager(); // the disk cache exists before the request asks it anything
        // Counted before the request is issued, so the cache already sees the address as being
        // asked for when Qt consults it for this reply.
        beginAsking(request);
        QNetworkReply *reply = issue(request);
        Flight &flight = flights[id];
        flight.request = request;
        flight.reply = reply;
        flight.done = std::move(done);
        connect(reply, &QNetworkReply::finished, this, [this, id] { finish(id); });
        if (ownDeadline) {
            // Because the timer is parented to the reply, deleting the reply in finish() or drop()
            // also removes the timer, so a finished exchange leaves no deadline behind to fire.
            flight.deadline = new QTimer(reply);
            flight.deadline->setSingleShot(true);
            flight.deadline->setTimerType(Qt::PreciseTimer);
            connect(flight.deadline, &QTimer::timeout, this, [this, id] {
                const auto it = flights.find(id);
                if (it == flights.end())
                    return;
                // Set before the abort, so when finish() runs it reports TimedOut instead of what
                // the abort alone would classify as.
                it->second.timedOut = true;
                it->second.reply->abort();
            });
            // Rounded up to whole milliseconds and capped at the int range: 2.0001 s waits 2001
            // ms.
            const double ms = std::ceil(request.timeoutSeconds * 1000.0);
            flight.deadline->start(int(std::min(ms, double(std::numeric_limits<int>::max()))));
        }
    }

    // Ends an exchange whose caller has stopped waiting; its result goes nowhere.
    void drop(quint64 id)
    {
        const auto it = flights.find(id);
        if (it == flights.end())
            return;
        QNetworkReply *reply = it->second.reply;
        // Uncounted, erased and disconnected before the abort, so the finished signal the abort
        // raises never reaches finish() and the flight's done is never called.
        endAsking(it->second.request);
        flights.erase(it);
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }

private:
    // One exchange in flight: the request as issued, its reply, an optional deadline, whether that
    // deadline fired, and where the result goes. done is called once, from finish() or the
    // engine's destructor, and never for a dropped flight.
    struct Flight
    {
        HttpRequest request;
        QNetworkReply *reply = nullptr;
        QTimer *deadline = nullptr; // child of the reply
        bool timedOut = false;
        Done done;
    };

    // Left to itself, Qt answers a server error (5xx) with a stale cached copy of the address and
    // reports success, unless that copy says "must-revalidate". Every stale copy says so here: a
    // failing server is reported as failing, never papered over with old data.
    class RevalidatingDiskCache : public QNetworkDiskCache
    {
    public:
        using QNetworkDiskCache::QNetworkDiskCache;

        QNetworkCacheMetaData metaData(const QUrl &url) override
        {
            QNetworkCacheMetaData meta = QNetworkDiskCache::metaData(url);
            // A fresh copy answers without asking the server at all, so it is never a fallback,
            // unless a request in flight wants the server to confirm it.
            if (!meta.isValid() || (meta.expirationDate() > QDateTime::currentDateTimeUtc() && !asking.contains(url)))
                return meta;
            // Every Cache-Control header gains must-revalidate unless it already has it, and one
            // is added when none exists: "max-age=60" becomes "max-age=60, must-revalidate".
            QNetworkCacheMetaData::RawHeaderList headers = meta.rawHeaders();
            bool found = false;
            for (auto &[name, value] : headers) {
                if (name.compare("Cache-Control", Qt::CaseInsensitive) != 0)
                    continue;
                found = true;
                if (!value.toLower().contains("must-revalidate"))
                    value += value.isEmpty() ? "must-revalidate" : ", must-revalidate";
            }
            if (!found)
                headers.append(qMakePair(QByteArray("Cache-Control"), QByteArray("must-revalidate")));
            meta.setRawHeaders(headers);
            return meta;
        }

        // Addresses with a revalidating request in flight, and how many.
        QHash<QUrl, int> asking;
    };

    // Counted per address, so two overlapping revalidating requests for one address keep it marked
    // until both have ended, and the entry goes at zero. Nothing is counted while there is no disk
    // cache; start() calls manager() first so the cache exists by then.
    void beginAsking(const HttpRequest &request)
    {
        if (request.revalidate && diskCache)
            ++diskCache->asking[request.url];
    }
    void endAsking(const HttpRequest &request)
    {
        if (!request.revalidate || !diskCache)
            return;
        const auto it = diskCache->asking.find(request.url);
        if (it != diskCache->asking.end() && --it.value() <= 0)
            diskCache->asking.erase(it);
    }

    // Made lazily on the network thread, so the manager and its cache belong to that thread.
    // Replies are not auto-deleted because finish(), drop() and the destructor delete them. With
    // an empty cache directory there is no disk cache and diskCache stays null.
    QNetworkAccessManager *manager()
    {
        if (!nam) {
            nam = new QNetworkAccessManager(this);
            nam->setAutoDeleteReplies(false);
            if (!cacheDirectory.isEmpty()) {
                auto *cache = new RevalidatingDiskCache(nam);
                cache->setCacheDirectory(cacheDirectory);
                cache->setMaximumCacheSize(cacheBytes);
                nam->setCache(cache);
                diskCache = cache;
            }
        }
        return nam;
    }

    QNetworkReply *issue(const HttpRequest &request)
    {
        QNetworkRequest nr(request.url);
        // Up to ten redirects are followed, but never from HTTPS to plain HTTP.
        nr.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        nr.setMaximumRedirectsAllowed(10);
        nr.setHeader(QNetworkRequest::UserAgentHeader, userAgent);
        // With useCache off, the cache is bypassed for both loading and saving. preferCache
        // accepts a cached copy even when it is stale, unless the caller asked for revalidation.
        if (!request.useCache) {
            nr.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
            nr.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        } else if (request.preferCache && !request.revalidate) {
            nr.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
        }
        // Accept lists the allowed types only for JSON requests, e.g. "application/json,
        // text/json"; an empty list sends no Accept header.
        if (request.decodeJson && !request.acceptedContentTypes.isEmpty())
            nr.setRawHeader("Accept", request.acceptedContentTypes.join(", "));
        if (!request.contentType.isEmpty())
            nr.setHeader(QNetworkRequest::ContentTypeHeader, request.contentType);
        for (const auto &[name, value] : request.headers)
            nr.setRawHeader(name, value);

        const QByteArray method = request.method.toUpper();
        // Every verb other than GET and HEAD, and any request marked sendOnce, goes through
        // OnceBody and never touches the cache, even with an empty body: a DELETE is sent with
        // Content-Length 0.
        if (request.sendsOnce()) {
            nr.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
            nr.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
            nr.setHeader(QNetworkRequest::ContentLengthHeader, request.body.size());
            auto *body = new OnceBody(request.body);
            QNetworkReply *reply = method == "POST"  ? manager()->post(nr, body)
                                   : method == "PUT" ? manager()->put(nr, body)
                                                     : manager()->sendCustomRequest(nr, method, body);
            // The body becomes a child of the reply, so it lives as long as Qt may read it and
            // goes when the reply does.
            body->setParent(reply);
            return reply;
        }
        if (method == "GET")
            return manager()->get(nr);
        if (method == "HEAD")
            return manager()->head(nr);
        if (method == "POST")
            return manager()->post(nr, request.body);
        if (method == "PUT")
            return manager()->put(nr, request.body);
        return manager()->sendCustomRequest(nr, method, request.body);
    }

    // Runs once per exchange, from the reply's finished signal. A flight that was already dropped
    // is not found, and nothing happens. The flight is moved out and erased first, so done() runs
    // with the map already consistent.
    void finish(quint64 id)
    {
        const auto it = flights.find(id);
        if (it == flights.end())
            return;
        Flight flight = std::move(it->second);
        endAsking(flight.request);
        flights.erase(it);
        QNetworkReply *reply = flight.reply;
        reply->disconnect(this);
        // This runs inside the reply's own finished signal, so the reply is deleted on a later
        // turn; its data are read below before that.
        reply->deleteLater();

        HttpResult result;
        result.url = reply->url();
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.headers = reply->rawHeaderPairs();
        result.contentType = reply->rawHeader("Content-Type");
        if (reply->isOpen()) // an aborted reply is closed
            result.body = reply->readAll();
        result.fromCache = reply->attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool();
        // An abort at the deadline would otherwise be classified from the reply's error, so
        // timedOut takes precedence.
        result.error = flight.timedOut ? HttpResult::Error::TimedOut : classify(reply->error(), result.status);
        // A failure's text names the Qt error, e.g. "timed out (TimeoutError)". Only a clean 2xx
        // reaches JSON decoding, which may itself set UnacceptedContentType or UndecodableBody.
        if (result.error == HttpResult::Error::HttpStatus)
            result.errorString = QStringLiteral("HTTP status %1").arg(result.status);
        else if (result.error != HttpResult::Error::None)
            result.errorString = QStringLiteral("%1 (%2)").arg(
                QString::fromLatin1(errorName(result.error)),
                QString::fromLatin1(QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(reply->error())));
        else if (flight.request.decodeJson)
            HttpBody::decodeJson(flight.request, result);
        // A result that counts as success carries no error text.
        if (result.error == HttpResult::Error::None)
            result.errorString.clear();

        qCDebug(lcHttp).noquote() << flight.request.method << loggable(flight.request.url) << result.status
                                  << errorName(result.error) << (result.fromCache ? "(cache)" : "");
        flight.done(result);
    }

    QString cacheDirectory;
    qint64 cacheBytes;
    QByteArray userAgent;
    QNetworkAccessManager *nam = nullptr;
    QPointer<RevalidatingDiskCache> diskCache;
    std::map<quint64, Flight> flights;
};

// Receives finished asynchronous exchanges on the main thread.
class HttpDelivery : public QObject
{};

// The main-thread side of the client. pending pairs each asynchronous id with its callback, a
// guard on its context object and its Scheduler time-out. finish() and timeOut() each remove the
// entry, so whichever comes first wins and the other finds nothing.
struct HttpClient::Private
{
    struct Pending
    {
        QPointer<const QObject> context;
        Callback callback;
        quint64 timeoutCall = 0;
        QUrl url;
    };

    QString cacheDirectory;
    std::unique_ptr<QThread> thread;
    HttpEngine *engine = nullptr; // lives on the thread, deleted there
    std::unique_ptr<HttpDelivery> delivery;
    std::map<quint64, Pending> pending; // main thread only
    // Shared by send() and sendSync() across threads, so ids never repeat in the engine's map.
    std::atomic<quint64> nextId{1};
    std::atomic<double> defaultTimeout{kDefaultTimeoutSeconds}; // read by any calling thread

    // The request as the engine runs it: always with a deadline.
    HttpRequest withDeadline(HttpRequest request) const
    {
        // Zero, negative and NaN all take the current default, so withTimeout(-1) gets whatever
        // setDefaultTimeout last set.
        if (!(request.timeoutSeconds > 0)) // NaN included
            request.timeoutSeconds = defaultTimeout.load();
        return request;
    }

    // The entry is taken out before the callback, so a callback that sends again sees a consistent
    // map. The callback is skipped when its context object has been destroyed.
    void finish(quint64 id, const HttpResult &result)
    {
        const auto it = pending.find(id);
        if (it == pending.end())
            return; // timed out earlier
        Pending p = std::move(it->second);
        pending.erase(it);
        if (p.timeoutCall)
            Scheduler::cancel(p.timeoutCall);
        if (p.context && p.callback)
            p.callback(result);
    }

    // Called by the Scheduler when the deadline comes first. The entry is removed so a late result
    // is ignored by finish(), the engine is told on its own thread to drop the exchange, and the
    // callback gets a failure such as "timed out after 30 s".
    void timeOut(quint64 id, double seconds)
    {
        const auto it = pending.find(id);
        if (it == pending.end())
            return;
        Pending p = std::move(it->second);
        pending.erase(it);
        QMetaObject::invokeMethod(
            engine, [e = engine, id] { e->drop(id); }, Qt::QueuedConnection);
        qCDebug(lcHttp).noquote() << "timed out:" << loggable(p.url);
        if (p.context && p.callback) {
            // The entry keeps only the address, so the failure is built from a request carrying
            // just that.
            HttpRequest request;
            request.url = p.url;
            p.callback(
                failure(request, HttpResult::Error::TimedOut, QStringLiteral("timed out after %1 s").arg(seconds)));
        }
    }
};

// A linear, case-insensitive search: the first match wins, and a missing header gives an empty
// array.
QByteArray HttpResult::header(QByteArrayView name) const
{
    for (const auto &[key, value] : headers) {
        if (QByteArrayView(key).compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QList<QByteArray> HttpRequest::standardJsonTypes()
{
    return {"application/json", "text/json", "text/javascript"};
}

HttpRequest HttpRequest::get(const QUrl &url)
{
    HttpRequest request;
    request.url = url;
    return request;
}

HttpRequest HttpRequest::postForm(const QUrl &url, const FormFields &fields)
{
    HttpRequest request;
    request.url = url;
    request.method = "POST";
    // With no fields the request is still a POST, but it has neither a body nor a Content-Type.
    if (!fields.isEmpty()) {
        request.body = HttpBody::form(fields);
        request.contentType = "application/x-www-form-urlencoded";
    }
    return request;
}

HttpRequest HttpRequest::postJson(const QUrl &url, const QByteArray &json)
{
    HttpRequest request;
    request.url = url;
    request.method = "POST";
    request.body = json;
    request.contentType = "application/json";
    return request;
}

HttpRequest HttpRequest::postJson(const QUrl &url, const QJsonDocument &json)
{
    return postJson(url, json.toJson(QJsonDocument::Compact));
}

HttpRequest HttpRequest::postMultipart(const QUrl &url, const QList<MultipartPart> &parts, const QByteArray &boundary)
{
    // An empty boundary gets a fresh random one, and the Content-Type names the same boundary the
    // body uses.
    const QByteArray b = boundary.isEmpty() ? HttpBody::newBoundary() : boundary;
    HttpRequest request;
    request.url = url;
    request.method = "POST";
    request.body = HttpBody::multipart(parts, b);
    request.contentType = "multipart/form-data; boundary=" + b;
    return request;
}

bool HttpRequest::sendsOnce() const
{
    // Compared without case, so "get" counts as GET. Any other verb, or sendOnce, makes the
    // request send once.
    const QByteArray verb = method.toUpper();
    return sendOnce || (verb != "GET" && verb != "HEAD");
}

HttpRequest &HttpRequest::expectJson(const QList<QByteArray> &types)
{
    // Replaces the accepted types rather than adding to them. With an empty list, only a reply
    // that has neither a body nor a type passes decodeJson.
    decodeJson = true;
    acceptedContentTypes = types;
    return *this;
}

HttpRequest &HttpRequest::withTimeout(double seconds)
{
    timeoutSeconds = seconds;
    return *this;
}

namespace HttpBody {

QByteArray form(const FormFields &fields)
{
    QByteArray out;
    // Pairs are joined with '&' in the order given, and each key and value goes through
    // Text::escapeComponent first.
    for (const auto &[key, value] : fields) {
        if (!out.isEmpty())
            out += '&';
        out += Text::escapeComponent(key).toLatin1() + '=' + Text::escapeComponent(value).toLatin1();
    }
    return out;
}

QByteArray multipart(const QList<MultipartPart> &parts, const QByteArray &boundary)
{
    QByteArray out;
    // Each part is a "--boundary" line, a Content-Disposition with the quoted name and optional
    // file name, an optional Content-Type stripped of CR and LF, a blank line, then the data and
    // CRLF. The body ends with "--boundary--" and no trailing CRLF, and the data is not scanned
    // for the boundary.
    for (const MultipartPart &part : parts) {
        out += "--" + boundary + "\r\n";
        out += "Content-Disposition: form-data; name=" + quotedParameter(part.name);
        if (!part.fileName.isEmpty())
            out += "; filename=" + quotedParameter(part.fileName);
        out += "\r\n";
        if (!part.contentType.isEmpty()) {
            QByteArray type = part.contentType;
            type.replace('\r', "").replace('\n', "");
            out += "Content-Type: " + type + "\r\n";
        }
        out += "\r\n" + part.data + "\r\n";
    }
    return out + "--" + boundary + "--";
}

void decodeJson(const HttpRequest &request, HttpResult &result)
{
    // Types are compared without parameters or case, so "application/json; charset=utf-8" matches
    // "application/json".
    const QByteArray type = mediaType(result.contentType);
    const bool accepted = std::any_of(request.acceptedContentTypes.begin(), request.acceptedContentTypes.end(),
                                      [&](const QByteArray &t) { return t.trimmed().toLower() == type; });
    // An empty reply without a type is an empty answer, not a wrong one.
    if (!accepted && !(result.contentType.isEmpty() && result.body.isEmpty())) {
        result.error = HttpResult::Error::UnacceptedContentType;
        result.errorString = QStringLiteral("unaccepted content type %1").arg(QString::fromLatin1(type));
        return;
    }
    // A body of only whitespace is a success with json left undefined.
    if (result.body.trimmed().isEmpty())
        return; // nothing to decode: ok, json stays Undefined
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(result.body, &parseError);
    // A body that parses but is neither an object nor an array, such as 42, counts as undecodable
    // too.
    if (parseError.error != QJsonParseError::NoError || !(doc.isObject() || doc.isArray())) {
        result.error = HttpResult::Error::UndecodableBody;
        result.errorString = QStringLiteral("undecodable JSON at offset %1").arg(parseError.offset);
        return;
    }
    result.json = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

QByteArray newBoundary()
{
    // A fixed prefix followed by a random UUID's 32 hex digits, so each call gives a different
    // boundary.
    return "TolvaBoundary" + QUuid::createUuid().toByteArray(QUuid::Id128);
}

} // namespace HttpBody

// The user agent uses the application version, or "1.0" when none is set. The delivery object is
// moved to the application's thread when an application exists, so results land there. The engine
// is moved to the new thread before that thread starts.
HttpClient::HttpClient(const QString &cacheDirectory, qint64 cacheBytes)
    : d(std::make_unique<Private>())
{
    d->cacheDirectory = cacheDirectory;
    QString version = QCoreApplication::applicationVersion();
    if (version.isEmpty())
        version = QStringLiteral("1.0");
    const QByteArray userAgent = "Tolva/" + version.toUtf8() + " (Linux; Qt " + qVersion() + ")";

    d->delivery = std::make_unique<HttpDelivery>();
    if (QCoreApplication::instance())
        d->delivery->moveToThread(QCoreApplication::instance()->thread());

    d->thread = std::make_unique<QThread>();
    d->thread->setObjectName(QStringLiteral("HttpClient"));
    d->engine = new HttpEngine(cacheDirectory, cacheBytes, userAgent);
    d->engine->moveToThread(d->thread.get());
    d->thread->start();
}

// The engine is deleted on its own thread while this thread waits, which cancels its flights
// there; only then does the thread quit. Scheduler time-outs still registered are cancelled so
// none can reach the freed Private.
HttpClient::~HttpClient()
{
    QMetaObject::invokeMethod(
        d->engine, [e = d->engine] { delete e; }, Qt::BlockingQueuedConnection);
    d->thread->quit();
    d->thread->wait();
    for (const auto &[id, p] : d->pending) {
        if (p.timeoutCall)
            Scheduler::cancel(p.timeoutCall);
    }
}

// Made on the first call under the lock, with its cache in the caches folder under "http". At the
// network stage of process end, the client is moved out under the lock and destroyed after the
// lock is released.
HttpClient &HttpClient::shared()
{
    // Asked for from worker threads too (synchronous requests).
    static Immortal<QMutex> lock;
    static Immortal<std::unique_ptr<HttpClient>> client;
    QMutexLocker locker(&*lock);
    if (!*client) {
        *client = std::make_unique<HttpClient>(AppPaths::cachesFile(QStringLiteral("http")), kDiskCacheBytes);
        // Its thread stops after everything that sends requests has gone.
        ProcessEnd::atEnd(ProcessEnd::Stage::Network, [] {
            std::unique_ptr<HttpClient> going;
            {
                QMutexLocker locker(&*lock);
                going = std::move(*client);
            }
        });
    }
    return **client;
}

void HttpClient::send(const HttpRequest &asked, const QObject *context, Callback callback)
{
    // Must be called on the thread that owns the delivery object, so the pending entries are only
    // ever touched on one thread.
    Q_ASSERT_X(QThread::currentThread() == d->delivery->thread(), "HttpClient::send",
               "asynchronous requests are made on the main thread");
    const HttpRequest request = d->withDeadline(asked);
    const quint64 id = d->nextId++;
    Private::Pending p{QPointer<const QObject>(context), std::move(callback), 0, request.url};
    const double seconds = request.timeoutSeconds;
    // The time-out is scheduled before the request is posted, so every entry has one from the
    // moment it exists.
    p.timeoutCall = Scheduler::after(seconds, d->delivery.get(), [this, id, seconds] { d->timeOut(id, seconds); });
    d->pending.emplace(id, std::move(p));

    Private *priv = d.get();
    HttpDelivery *delivery = d->delivery.get();
    QMetaObject::invokeMethod(
        d->engine,
        [e = d->engine, id, request, priv, delivery] {
            // false: the engine sets no deadline of its own; the Scheduler time-out ends the
            // exchange through drop().
            e->start(
                id, request,
                [id, priv, delivery](const HttpResult &result) {
                    // Posted to an object that lives as long as the client; events still queued
                    // when it goes are discarded with it.
                    QMetaObject::invokeMethod(
                        delivery, [id, priv, result] { priv->finish(id, result); }, Qt::QueuedConnection);
                },
                false);
        },
        Qt::QueuedConnection);
}

HttpResult HttpClient::sendSync(const HttpRequest &asked)
{
    const HttpRequest request = d->withDeadline(asked);
    // On the network thread the call would wait on itself, so it fails at once.
    if (QThread::currentThread() == d->thread.get())
        return failure(request, HttpResult::Error::Other, QStringLiteral("synchronous request on the network thread"));

    struct Wait
    {
        std::mutex mutex;
        std::condition_variable done;
        std::optional<HttpResult> result;
    };
    // Shared, so the engine's callback can still write to it in whatever order the two threads
    // finish.
    auto wait = std::make_shared<Wait>();
    const quint64 id = d->nextId++;
    QMetaObject::invokeMethod(
        d->engine,
        [e = d->engine, id, request, wait] {
            e->start(
                id, request,
                [wait](const HttpResult &result) {
                    std::lock_guard lock(wait->mutex);
                    wait->result = result;
                    wait->done.notify_all();
                },
                true);
        },
        Qt::QueuedConnection);

    std::unique_lock lock(wait->mutex);
    // The predicate covers spurious wake-ups and a result that was set before the wait began. The
    // engine's deadline bounds the wait.
    wait->done.wait(lock, [&] { return wait->result.has_value(); });
    return std::move(*wait->result);
}

void HttpClient::setDefaultTimeout(double seconds)
{
    // Zero, negative or NaN restores kDefaultTimeoutSeconds. The value applies to requests made
    // afterwards, through withDeadline.
    d->defaultTimeout = seconds > 0 ? seconds : kDefaultTimeoutSeconds;
}

double HttpClient::defaultTimeout() const
{
    return d->defaultTimeout.load();
}

int HttpClient::pendingCount() const
{
    // Counts only asynchronous requests still awaiting a result or a time-out; synchronous ones
    // are never recorded here.
    return int(d->pending.size());
}

QString HttpClient::cacheDirectory() const
{
    return d->cacheDirectory;
}
