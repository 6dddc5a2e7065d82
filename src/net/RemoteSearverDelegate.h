#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

// Why an exchange failed. kind decides the failure toast; description is for the console and
// the screens, and its wording never changes what is shown.
struct RemoteError
{
    enum class Kind {
        ConnectionLost, // refused, dropped, host not found
        TimedOut,
        HttpStatus,  // a status outside 200..299, or other than 200 for an asynchronous request
        ContentType, // a content type the reader does not accept
        Undecodable, // the body is not JSON
        BadUrl,      // nothing to send to (e.g. a service missing from the table)
        Other,
    };
    Kind kind = Kind::Other;
    int status = 0; // the HTTP status when one arrived
    QString description;
};

// The reply protocol of RemoteServerManager. An object that sends requests derives from QObject
// and from this interface, makes itself the manager's delegate and then sends; every reply comes
// back with the identity string given with its request.
class RemoteSearverDelegate
{
public:
    virtual ~RemoteSearverDelegate() = default;

    // The decoded JSON reply (an object or an array).
    virtual void didReceiveResponse(const QJsonValue &reply, const QString &identity) = 0;
    // The raw body of a reply sent with the XML form (syncPostRequestXML...).
    virtual void didReceiveDataResponse(const QByteArray &data, const QString &identity)
    {
        Q_UNUSED(data);
        Q_UNUSED(identity);
    }
    // Optional: a failed exchange. The failure toasts are shown whether or not this is overridden.
    virtual void didFailReceiveRemoteResponseWithError(const RemoteError &error, const QString &identity)
    {
        Q_UNUSED(error);
        Q_UNUSED(identity);
    }
};
