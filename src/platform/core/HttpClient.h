#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;
// Form fields in the order they are sent.
using FormFields = QList<QPair<QString, QString>>;

// One part of a multipart/form-data body. A part with a file name is a file part.
struct MultipartPart
{
    QString name;
    QByteArray data;
    QString fileName;       // empty: a plain field
    QByteArray contentType; // empty: no Content-Type line
};

// The outcome of one exchange. Status, headers and body are kept whatever the outcome, so a
// caller that wants the body of a 500 still has it.
struct HttpResult
{
    enum class Error {
        None,
        TimedOut,              // the request's deadline passed first
        ConnectionLost,        // the connection broke during the exchange (dropped by the peer)
        CannotConnect,         // no connection was made: refused, unknown host, proxy failure
        HttpStatus,            // answered with a status outside 200-299 (see status)
        UnacceptedContentType, // JSON asked, and the content type is not one the request accepts
        UndecodableBody,       // JSON asked, and the body is not a JSON object or array
        Cancelled,             // the client shut down before the exchange ended
        Other,                 // any other failure (protocol error, too many redirects ...)
    };

    Error error = Error::Other;
    QString errorString; // for the console; never holds the query or the body
    int status = 0;      // 0 when no response arrived
    QByteArray contentType;
    QByteArray body;
    QJsonValue json; // object or array when JSON was asked and decoded; Undefined otherwise
    HttpHeaders headers;
    QUrl url; // after redirects
    bool fromCache = false;

    bool ok() const { return error == Error::None; }
    // The first header of that name, compared without case.
    QByteArray header(QByteArrayView name) const;
};

// What to send. The static makers cover the app's request kinds; the fields stay open for
// the rest.
struct HttpRequest
{
    QUrl url;
    QByteArray method = "GET";
    QByteArray body;
    QByteArray contentType;
    HttpHeaders headers;
    // Whole-exchange deadline, redirects included; 0 or less takes the client's default, so
    // no request can wait for ever.
    double timeoutSeconds = 60;
    // Decode the reply as JSON, accepting only these content types (see expectJson()).
    bool decodeJson = false;
    QList<QByteArray> acceptedContentTypes;
    // False: neither read from nor written to the disk cache.
    bool useCache = true;
    // True: a cached copy answers even when stale (pictures, which do not change at an address).
    bool preferCache = false;
    // True: a cached copy, fresh or not, answers only once the server has confirmed it; a new
    // answer replaces it. For pictures that change behind the same address.
    bool revalidate = false;
    // True: a request that changes data on the server. It goes out at most once: Qt's HTTP
    // stack sends a request again on a new connection when the old one closes before any
    // answer, and for these that second copy is refused, so the close is the outcome
    // (ConnectionLost). Never answered from or kept in the disk cache. Every method other
    // than GET and HEAD counts as such a request whatever this says.
    bool sendOnce = false;
    bool sendsOnce() const;

    static HttpRequest get(const QUrl &url);
    // application/x-www-form-urlencoded; keys and values escaped in the full component form.
    // No fields: a POST without body.
    static HttpRequest postForm(const QUrl &url, const FormFields &fields);
    // A JSON body as given, so a caller that needs a key order writes the bytes itself.
    static HttpRequest postJson(const QUrl &url, const QByteArray &json);
    static HttpRequest postJson(const QUrl &url, const QJsonDocument &json);
    // An empty boundary picks a random one.
    static HttpRequest postMultipart(const QUrl &url, const QList<MultipartPart> &parts,
                                     const QByteArray &boundary = {});

    // The JSON reader's usual types: application/json, text/json, text/javascript.
    static QList<QByteArray> standardJsonTypes();
    HttpRequest &expectJson(const QList<QByteArray> &types = standardJsonTypes());
    HttpRequest &withTimeout(double seconds);
};

namespace HttpBody {

QByteArray form(const FormFields &fields);
// "--boundary" CRLF, the part's headers, CRLF, its data, CRLF, for each part; then
// "--boundary--" with nothing after it. Quotes and line breaks in names and file names are
// escaped (%22, %0D, %0A) so a name cannot add headers or parts.
QByteArray multipart(const QList<MultipartPart> &parts, const QByteArray &boundary);
QByteArray newBoundary();
// Reads a reply that asked for JSON (request.decodeJson): its content type must be one the
// request accepts and its body a JSON object or array, which goes to result.json; an empty
// body without a type is an empty answer. Otherwise result.error says which check failed.
void decodeJson(const HttpRequest &request, HttpResult &result);

} // namespace HttpBody

// HTTP on QNetworkAccessManager. All network work runs on one worker thread that owns the
// one QNetworkAccessManager and its QNetworkDiskCache, so the cache (which is not safe to use
// from two threads) is only ever touched by that thread.
//
// - send(): asynchronous. Call it on the main thread; the callback runs on the main thread,
//   and only while the context object still exists (a reply whose context is gone is dropped;
//   the exchange itself still runs to its end, so a write reaches the server; a null context
//   sends without wanting the reply). The deadline runs on the Scheduler, so a TestClock
//   drives it.
// - sendSync(): blocks the calling thread on a condition until the worker has the result,
//   then returns it. The calling thread processes no events meanwhile (no nested event loop),
//   so it is safe on the main thread. The deadline runs on the worker.
//
// Redirects: followed, up to 10, except from https to http (Qt's no-less-safe policy); the
// result carries the final URL and only the final response.
// The console gets the method, the address without its query, the status and the outcome;
// never a query, a header value or a body (queries carry tokens).
class HttpClient
{
public:
    using Callback = std::function<void(const HttpResult &)>;

    static constexpr qint64 kDiskCacheBytes = 20 * 1024 * 1024;
    static constexpr double kDefaultTimeoutSeconds = 60;

    // An empty cacheDirectory: no disk cache.
    explicit HttpClient(const QString &cacheDirectory = {}, qint64 cacheBytes = kDiskCacheBytes);
    ~HttpClient(); // exchanges still running end as Cancelled; their callbacks are dropped
    HttpClient(const HttpClient &) = delete;
    HttpClient &operator=(const HttpClient &) = delete;

    // The app's client: disk cache of 20 MiB in AppPaths::caches() + "/http". Made on first
    // use (from any thread), shut down when the application object goes.
    static HttpClient &shared();

    void send(const HttpRequest &request, const QObject *context, Callback callback);
    HttpResult sendSync(const HttpRequest &request);

    // The deadline of a request that asks for 0 seconds or less. Settable so a test need not
    // wait a minute; 0 or less restores kDefaultTimeoutSeconds.
    void setDefaultTimeout(double seconds);
    double defaultTimeout() const;

    // Asynchronous exchanges whose callback has neither run nor been dropped yet.
    int pendingCount() const;
    QString cacheDirectory() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
