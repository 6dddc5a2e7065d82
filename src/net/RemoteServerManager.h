#pragma once

#include "RemoteSearverDelegate.h"
#include "RequestQuery.h"

#include <QByteArray>
#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

struct HttpResult;

// The one gate through which the screens talk to the API server.
//
// A screen makes itself the delegate, then sends with an identity string; the reply comes back
// to that screen with the identity. A reply goes to the delegate that was set when its request
// was sent, and only while that object exists: a screen that became delegate later never gets
// another screen's data, and a closed screen gets nothing.
//
// Asynchronous replies arrive on the main thread; one with a 2xx status other than 200 is a
// failure (HttpStatus), so a waiting screen always hears back. Synchronous calls block the calling thread
// (main or worker) without running the main event loop and deliver before they return.
class RemoteServerManager : public QObject
{
    Q_OBJECT
public:
    using Parameters = RequestQuery::Items;
    // Shows a text toast on the key window; the app installs the real one, tests record calls.
    using ToastPresenter = std::function<void(const QString &text)>;

    static RemoteServerManager &shareInstance();

    // The delegate must also be a QObject; it is held weakly.
    void setRemoteDelegate(RemoteSearverDelegate *delegate);
    RemoteSearverDelegate *remoteDelegate() const;

    // The URL of a dotted service name from the service table; while the table is empty it is
    // first fetched again, synchronously. Empty when the name is unknown.
    QString baseRequestURLString(const QString &serviceName);

    void asyncGetRequestWithString(const QString &url, const QString &identity);
    // parameters become an application/x-www-form-urlencoded body; none: no body.
    void asyncPostRequestWithString(const QString &url, const Parameters &parameters, const QString &identity);
    void syncGetRequestWithString(const QString &url, const QString &identity);
    // parameters become a JSON object body; none: no body.
    void syncPostRequestWithString(const QString &url, const Parameters &parameters, const QString &identity);
    // Like the above, but the reply is the raw body (any content type), delivered through
    // didReceiveDataResponse.
    void syncPostRequestXMLWithString(const QString &url, const Parameters &parameters, const QString &identity);

    // The avatar upload: a blocking multipart POST (10 s) of the fields and, when a path is
    // given, the picture as "myfile". The reply body as text on 200..299, else nothing.
    std::optional<QString> postImageRequestWithURL(const QString &url, const Parameters &postParems,
                                                   const QString &picFilePath, const QString &picFileName);

    // Asynchronous requests sent and not yet answered or failed (the network-activity indicator).
    int activeRequestCount() const { return active; }

    // What the screens have asked to send, in the order they asked (the last kSentRecordSize),
    // including requests that could not go out. Requests over several connections may reach a
    // server in another order; this is the order the app sent them in. Kept in memory only.
    struct SentRequest
    {
        QString identity;
        QByteArray method;
        QString url;
        bool synchronous = false;
    };
    static constexpr int kSentRecordSize = 200;
    QList<SentRequest> sentRequests() const { return sent; }
    void clearSentRequests() { sent.clear(); }

    // The failure toast rule: the toast follows the failure's kind (a lost connection or a
    // time-out), never the wording of its description.
    void showNetWorkConnectErrorWithMessage(const RemoteError &error);
    // The toast text of a failure kind; empty when the kind shows none.
    static QString failureToast(RemoteError::Kind kind);

    // The multipart body of the upload, byte for byte (picture: the encoded bytes, or none).
    static QByteArray multipartBody(const Parameters &fields, const std::optional<QByteArray> &picture,
                                    const QString &picFileName);
    static QByteArray multipartContentType();

    // The API server ("http://host:port"); the table's fallback fetch goes to its /api/init.json.
    void setApiServer(const QUrl &base) { apiBase = base; }
    QUrl apiServer() const { return apiBase; }
    QUrl initRequestUrl() const;
    // Seconds before a request gives up (20 by default; the upload takes half of it).
    void setRequestTimeout(double seconds) { timeoutSeconds = seconds; }
    double requestTimeout() const { return timeoutSeconds; }

    static void setToastPresenter(ToastPresenter presenter);

private:
    RemoteServerManager();

    struct Target
    {
        QPointer<QObject> object;
        RemoteSearverDelegate *delegate = nullptr;
        RemoteSearverDelegate *get() const { return object ? delegate : nullptr; }
    };
    enum class Reading { Json, Raw };

    struct Exchange; // the client's request, kept out of this header
    void sendSync(const Exchange &exchange, Reading reading, const QString &identity);
    void deliver(const Target &target, const HttpResult &result, Reading reading, const QString &identity);
    void fail(const Target &target, const RemoteError &error, const QString &identity);
    void showToast(const QString &text);

    void sendAsync(const Exchange &exchange, const QString &identity);
    void noteSent(const QString &identity, const QByteArray &method, const QString &url, bool synchronous);

    Target delegateTarget;
    QUrl apiBase;
    int active = 0;
    QList<SentRequest> sent;
    double timeoutSeconds = 20;
};
