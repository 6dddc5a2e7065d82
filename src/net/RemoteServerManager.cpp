/*
 * Implements the manager's request paths. Asynchronous GET and POST start on the main thread and
 * answer through the client's callback. Synchronous calls block and answer on the caller's thread.
 * The picture upload returns its body directly. Each delegate path captures the delegate target
 * when it sends and ends in deliver or fail, and fail also picks a toast. The sent-request record
 * and the toasts are handled on the main thread, with queued calls used to get there from other
 * threads.
 */
#include "RemoteServerManager.h"

#include "AppManager.h"
#include "BaseUrlModel.h"
#include "CommonMethod.h"
#include "HttpClient.h"
#include "NetLog.h"
#include "ProcessEnd.h"
#include "ServiceConstants.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

Q_LOGGING_CATEGORY(lcNet, "tolva.net")

namespace {

// multipartContentType and multipartBody both use this one value, so the header and the body
// delimiters always agree.
const QByteArray kBoundary = QByteArrayLiteral("0xKhTmLbOuNdArY");
// Sent as the content type of the picture part only; field parts carry none.
const QByteArray kPictureContentType = QByteArrayLiteral("image/jpge,image/gif, image/jpeg, image/pjpeg, image/pjpeg");

RemoteServerManager::ToastPresenter &toastPresenter()
{
    // The one presenter of the process, reached only through this function, so setToastPresenter
    // and showToast share it.
    static Immortal<RemoteServerManager::ToastPresenter> presenter;
    return *presenter;
}

QList<QByteArray> asyncContentTypes()
{
    // Asynchronous replies accept text/html on top of the standard JSON types.
    QList<QByteArray> types = HttpRequest::standardJsonTypes();
    types.append(QByteArrayLiteral("text/html"));
    return types;
}

// The services that change data on the server although the design sends them by GET (the
// contract marks them "writes"). Every POST writes too; HttpRequest::sendsOnce() knows that.
const QStringList &writingGetServices()
{
    static const QStringList names{QStringLiteral("behavior.addBehavioral"), QStringLiteral("video.addComment")};
    return names;
}

// Whether a GET goes to one of those services: its address without the query is the one the
// service table publishes for it.
bool writes(const QUrl &url)
{
    // Query and fragment are dropped on both sides, so a GET with any parameters still matches its
    // published address. A service absent from the table gives "" and is skipped.
    const auto bare = [](const QUrl &u) { return u.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment); };
    const auto &table = AppManager::instance().urlDictionary;
    for (const QString &name : writingGetServices()) {
        const QString published = table.value(name);
        if (!published.isEmpty() && bare(QUrl(published)) == bare(url))
            return true;
    }
    return false;
}

bool sendable(const QUrl &url)
{
    // A relative or host-less address, such as "video.detail" with no scheme, is turned into an
    // empty request by the callers and so fails as BadUrl.
    return url.isValid() && !url.isRelative() && !url.host().isEmpty();
}

RemoteError badUrlError()
{
    return {RemoteError::Kind::BadUrl, 0, QStringLiteral("不支持的URL")};
}

RemoteError statusError(int status)
{
    return {RemoteError::Kind::HttpStatus, status, QStringLiteral("请求失败:服务器返回状态 %1").arg(status)};
}

RemoteError toRemoteError(const HttpResult &result)
{
    using E = HttpResult::Error;
    // Cancelled, None and Other fall through to the generic kind, which has no toast.
    switch (result.error) {
    case E::TimedOut:
        return {RemoteError::Kind::TimedOut, result.status, QStringLiteral("请求超时。")};
    case E::ConnectionLost:
    case E::CannotConnect:
        return {RemoteError::Kind::ConnectionLost, result.status, QStringLiteral("网络连接已中断。")};
    case E::HttpStatus:
        return statusError(result.status);
    case E::UnacceptedContentType:
        return {RemoteError::Kind::ContentType, result.status,
                QStringLiteral("请求失败:不支持的内容类型 %1").arg(QString::fromLatin1(result.contentType))};
    case E::UndecodableBody:
        return {RemoteError::Kind::Undecodable, result.status, QStringLiteral("请求失败:无法读取数据")};
    case E::None:
    case E::Cancelled:
    case E::Other:
        break;
    }
    return {RemoteError::Kind::Other, result.status, QStringLiteral("请求失败")};
}

QJsonObject jsonObject(const RemoteServerManager::Parameters &parameters)
{
    QJsonObject object;
    // A key given twice keeps its last value, because QJsonObject::insert replaces.
    for (const auto &[key, value] : parameters)
        object.insert(key, value);
    return object;
}

HttpRequest syncPost(const QUrl &url, const RemoteServerManager::Parameters &parameters)
{
    // With parameters the body is a JSON object; without any, a POST with the JSON type and no
    // body is sent.
    if (!parameters.isEmpty())
        return HttpRequest::postJson(url, QJsonDocument(jsonObject(parameters)));
    HttpRequest request;
    request.url = url;
    request.method = QByteArrayLiteral("POST");
    request.contentType = QByteArrayLiteral("application/json"); // the writer's type, with no body
    return request;
}

// The picture as PNG, else as JPEG at full quality; nothing when the file gives no picture.
std::optional<QByteArray> encodedPicture(const QString &path)
{
    // A missing file or one holding no readable picture gives a null image, and nothing is sent.
    const QImage image(path);
    if (image.isNull())
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // When PNG writing fails or writes nothing, the buffer is emptied and rewound, so the JPEG
    // starts at byte 0 with no PNG bytes left in front.
    if (!image.save(&buffer, "PNG") || bytes.isEmpty()) {
        bytes.clear();
        buffer.seek(0);
        if (!image.save(&buffer, "JPEG", 100) || bytes.isEmpty())
            return std::nullopt;
    }
    return bytes;
}

} // namespace

struct RemoteServerManager::Exchange
{
    // sendAsync and sendSync treat an empty URL as BadUrl and never contact the network.
    HttpRequest request; // an empty URL: nothing that can be sent
};

// apiBase starts as the loopback address on the default sample port; initRequestUrl builds on it.
RemoteServerManager::RemoteServerManager()
    : apiBase(QStringLiteral("http://127.0.0.1:%1").arg(ServiceConstants::defaultSamplePort))
{
    // Replies and toasts are posted here from worker threads, so the manager lives on the main thread.
    if (auto *app = QCoreApplication::instance())
        moveToThread(app->thread());
}

RemoteServerManager &RemoteServerManager::shareInstance()
{
    static RemoteServerManager *manager = new RemoteServerManager; // lives for the process
    return *manager;
}

void RemoteServerManager::setRemoteDelegate(RemoteSearverDelegate *delegate)
{
    // The delegate is held through a QPointer to its QObject side. A delegate that is not a
    // QObject, like nullptr, leaves no delegate at all.
    auto *object = dynamic_cast<QObject *>(delegate);
    if (delegate && !object)
        qCWarning(lcNet) << "a reply delegate must be a QObject; ignored";
    delegateTarget = Target{QPointer<QObject>(object), object ? delegate : nullptr};
}

RemoteSearverDelegate *RemoteServerManager::remoteDelegate() const
{
    return delegateTarget.get();
}

QUrl RemoteServerManager::initRequestUrl() const
{
    QUrl url = apiBase;
    url.setPath(QString(ServiceConstants::initPath));
    return url;
}

QString RemoteServerManager::baseRequestURLString(const QString &serviceName)
{
    auto &table = AppManager::instance().urlDictionary;
    if (table.isEmpty()) {
        // The table normally arrives at start; without it no screen can send anything, so
        // every lookup tries again.
        const HttpRequest request = HttpRequest::get(initRequestUrl()).expectJson().withTimeout(timeoutSeconds);
        const HttpResult result = HttpClient::shared().sendSync(request);
        // The BaseUrlModel temporary is not kept; the table is read again below. A failed fetch
        // leaves it empty, so the lookup returns "" and the next lookup fetches again.
        if (result.ok())
            BaseUrlModel(CommonMethod::validateResult(result.json, QStringLiteral("tolva")));
        else
            qCInfo(lcNet) << "service table fetch failed:" << result.errorString;
    }
    return table.value(serviceName);
}

void RemoteServerManager::asyncGetRequestWithString(const QString &url, const QString &identity)
{
    // The request is recorded before its address is checked, so unsendable addresses appear in the
    // record too.
    noteSent(identity, "GET", url, false);
    const QUrl address(url);
    HttpRequest request;
    // An unsendable address leaves the request empty, and sendAsync reports it as BadUrl.
    if (sendable(address)) {
        request = HttpRequest::get(address);
        request.sendOnce = writes(address); // a tap on "collect" is one favourite, never two
    }
    sendAsync({request}, identity);
}

void RemoteServerManager::asyncPostRequestWithString(const QString &url, const Parameters &parameters,
                                                     const QString &identity)
{
    noteSent(identity, "POST", url, false);
    const QUrl address(url);
    // postForm sends the parameters as form fields; an unsendable address gives an empty request.
    sendAsync({sendable(address) ? HttpRequest::postForm(address, parameters) : HttpRequest()}, identity);
}

void RemoteServerManager::sendAsync(const Exchange &exchange, const QString &identity)
{
    Q_ASSERT_X(QThread::currentThread() == thread(), "RemoteServerManager",
               "asynchronous requests start on the main thread");
    const Target target = delegateTarget; // the reply belongs to the screen that asked
    // active counts asynchronous requests in flight; each path below decrements it, in the queued
    // failure or in the client callback.
    ++active;
    if (exchange.request.url.isEmpty()) {
        // The failure is queued rather than reported at once, so the send call returns before its
        // delegate hears of the failure, just as with a real reply.
        QMetaObject::invokeMethod(
            this,
            [this, target, identity] {
                --active;
                fail(target, badUrlError(), identity);
            },
            Qt::QueuedConnection);
        return;
    }
    HttpRequest json = exchange.request;
    json.expectJson(asyncContentTypes()).withTimeout(timeoutSeconds);
    // An asynchronous POST that has no body type gets the form type.
    if (json.method == "POST" && json.contentType.isEmpty())
        json.contentType = QByteArrayLiteral("application/x-www-form-urlencoded"); // the writer's type, with no body
    // Example: a 204 reply is ok for the client but is not 200, so it becomes an HttpStatus
    // failure, which has no toast.
    HttpClient::shared().send(json, this, [this, target, identity](const HttpResult &result) {
        --active;
        if (!result.ok())
            fail(target, toRemoteError(result), identity);
        else if (result.status != 200) // an asynchronous reader takes 200 only; the sender still hears of it
            fail(target, statusError(result.status), identity);
        else
            deliver(target, result, Reading::Json, identity);
    });
}

void RemoteServerManager::syncGetRequestWithString(const QString &url, const QString &identity)
{
    noteSent(identity, "GET", url, true);
    const QUrl address(url);
    // Unlike the asynchronous path, any status the client counts as ok is delivered, not only 200.
    sendSync({sendable(address) ? HttpRequest::get(address).expectJson() : HttpRequest()}, Reading::Json, identity);
}

void RemoteServerManager::syncPostRequestWithString(const QString &url, const Parameters &parameters,
                                                    const QString &identity)
{
    noteSent(identity, "POST", url, true);
    const QUrl address(url);
    sendSync({sendable(address) ? syncPost(address, parameters).expectJson() : HttpRequest()}, Reading::Json, identity);
}

void RemoteServerManager::syncPostRequestXMLWithString(const QString &url, const Parameters &parameters,
                                                       const QString &identity)
{
    noteSent(identity, "POST", url, true);
    const QUrl address(url);
    // No JSON is expected here, so the raw body goes to didReceiveDataResponse.
    sendSync({sendable(address) ? syncPost(address, parameters) : HttpRequest()}, Reading::Raw, identity);
}

void RemoteServerManager::noteSent(const QString &identity, const QByteArray &method, const QString &url,
                                   bool synchronous)
{
    // Synchronous calls may come from a worker thread; the record is the main thread's.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this, [=, this] { noteSent(identity, method, url, synchronous); }, Qt::QueuedConnection);
        return;
    }
    // kSentRecordSize bounds the record: once it is full, the oldest entry is dropped before each
    // new one.
    if (sent.size() >= kSentRecordSize)
        sent.removeFirst();
    sent.append({identity, method, url, synchronous});
}

void RemoteServerManager::sendSync(const Exchange &exchange, Reading reading, const QString &identity)
{
    // deliver and fail run on the calling thread here, so a worker thread's delegate call happens
    // on that worker thread.
    const Target target = delegateTarget;
    if (exchange.request.url.isEmpty()) {
        fail(target, badUrlError(), identity);
        return;
    }
    HttpRequest request = exchange.request;
    request.withTimeout(timeoutSeconds);
    const HttpResult result = HttpClient::shared().sendSync(request);
    if (result.ok())
        deliver(target, result, reading, identity);
    else
        fail(target, toRemoteError(result), identity);
}

void RemoteServerManager::deliver(const Target &target, const HttpResult &result, Reading reading,
                                  const QString &identity)
{
    RemoteSearverDelegate *delegate = target.get();
    // With no delegate held, the reply is dropped.
    if (!delegate)
        return;
    if (reading == Reading::Raw)
        delegate->didReceiveDataResponse(result.body, identity);
    else
        delegate->didReceiveResponse(result.json, identity);
}

void RemoteServerManager::fail(const Target &target, const RemoteError &error, const QString &identity)
{
    // Only the identity and the description reach the console, never the URL or the parameters.
    qCInfo(lcNet) << "request" << identity << "failed:" << error.description;
    if (RemoteSearverDelegate *delegate = target.get())
        delegate->didFailReceiveRemoteResponseWithError(error, identity);
    showNetWorkConnectErrorWithMessage(error);
}

QString RemoteServerManager::failureToast(RemoteError::Kind kind)
{
    // Only lost connections and time-outs have a toast. Every other kind returns "", which
    // showNetWorkConnectErrorWithMessage takes as no toast.
    switch (kind) {
    case RemoteError::Kind::ConnectionLost:
        return QStringLiteral("网络连接已断开,请检查设置");
    case RemoteError::Kind::TimedOut:
        return QStringLiteral("请求超时,请稍后再试");
    case RemoteError::Kind::HttpStatus:
    case RemoteError::Kind::ContentType:
    case RemoteError::Kind::Undecodable:
    case RemoteError::Kind::BadUrl:
    case RemoteError::Kind::Other:
        break;
    }
    return {};
}

void RemoteServerManager::showNetWorkConnectErrorWithMessage(const RemoteError &error)
{
    const QString toast = failureToast(error.kind);
    if (!toast.isEmpty())
        showToast(toast);
}

void RemoteServerManager::showToast(const QString &text)
{
    // A synchronous request may fail on a worker thread; toasts are drawn on the main thread.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this, [this, text] { showToast(text); }, Qt::QueuedConnection);
        return;
    }
    // Without a presenter, the toast text only goes to the console.
    if (const ToastPresenter &presenter = toastPresenter())
        presenter(text);
    else
        qCInfo(lcNet) << "toast:" << text;
}

void RemoteServerManager::setToastPresenter(ToastPresenter presenter)
{
    // Replaces the process-wide presenter; an empty function brings back console output.
    toastPresenter() = std::move(presenter);
}

QByteArray RemoteServerManager::multipartContentType()
{
    return QByteArrayLiteral("multipart/form-data; boundary=") + kBoundary;
}

QByteArray RemoteServerManager::multipartBody(const Parameters &fields, const std::optional<QByteArray> &picture,
                                              const QString &picFileName)
{
    QList<MultipartPart> parts;
    // Fields become plain parts in the order given, with no file name or type; the picture part,
    // named "myfile", comes last.
    for (const auto &[key, value] : fields)
        parts.append(MultipartPart{key, value.toUtf8(), QString(), QByteArray()});
    if (picture)
        parts.append(MultipartPart{QStringLiteral("myfile"), *picture, picFileName, kPictureContentType});
    QByteArray body = HttpBody::multipart(parts, kBoundary);
    if (!picture) {
        // Without a picture the server has always received one more CR LF before the closing
        // delimiter.
        const QByteArray closing = "--" + kBoundary + "--";
        // The closing delimiter is cut from the end and put back after an extra CR LF: a body
        // ending in X--B-- then ends in X\r\n--B--.
        body.chop(closing.size());
        body += "\r\n" + closing;
    }
    return body;
}

std::optional<QString> RemoteServerManager::postImageRequestWithURL(const QString &url, const Parameters &postParems,
                                                                    const QString &picFilePath,
                                                                    const QString &picFileName)
{
    const QUrl address(url);
    // An unsendable address returns nothing, with no toast and no delegate call; callers see
    // failure only as the empty optional.
    if (!sendable(address))
        return std::nullopt;
    std::optional<QByteArray> picture;
    // An empty path means an upload of fields only.
    if (!picFilePath.isEmpty()) {
        picture = encodedPicture(picFilePath);
        if (!picture) {
            // Sending the fields without the picture would look like a successful change.
            qCWarning(lcNet) << "upload: the picture file cannot be read; nothing sent";
            return std::nullopt;
        }
    }
    // Field values are tokens: only their names reach the console.
    for (const auto &field : postParems)
        qCDebug(lcNet) << "upload field" << field.first;

    HttpRequest request;
    request.url = address;
    request.method = QByteArrayLiteral("POST");
    request.body = multipartBody(postParems, picture, picFileName);
    request.contentType = multipartContentType();
    // Uploads bypass the cache and get half of the manager's time-out, e.g. 20 s becomes 10 s.
    request.useCache = false;
    request.timeoutSeconds = timeoutSeconds / 2;
    const HttpResult result = HttpClient::shared().sendSync(request);
    if (!result.ok()) // a status outside 200..299 or a broken transfer
        return std::nullopt;
    // The body is returned as UTF-8 text with no JSON decoding; this path calls no delegate and
    // shows no toast.
    return QString::fromUtf8(result.body);
}
