#pragma once

#include "RemoteSearverDelegate.h"

#include <QObject>

#include <functional>

// Receives one request's reply (or failure) for its receiver, whose child it is, so the receiver
// can tell the reply of its latest request from those of requests it sent earlier, and from
// replies of other objects that share an identity. It goes once it has delivered.
class ReplyRelay : public QObject, public RemoteSearverDelegate
{
public:
    using Deliver = std::function<void(const QJsonValue &reply, QObject *from)>;
    using Fail = std::function<void(QObject *from)>;

    ReplyRelay(QObject *receiver, Deliver deliver, Fail fail = {})
        : QObject(receiver)
        , m_deliver(std::move(deliver))
        , m_fail(std::move(fail))
    {}
    void didReceiveResponse(const QJsonValue &reply, const QString &) override
    {
        m_deliver(reply, this);
        deleteLater();
    }
    void didFailReceiveRemoteResponseWithError(const RemoteError &, const QString &) override
    {
        if (m_fail)
            m_fail(this);
        deleteLater();
    }

private:
    Deliver m_deliver;
    Fail m_fail;
};
