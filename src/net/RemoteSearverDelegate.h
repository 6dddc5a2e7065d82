#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

struct RemoteError;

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
