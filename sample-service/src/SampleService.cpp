#include "SampleService.h"

#include <QHostAddress>
#include <QHttpServer>
#include <QJsonObject>

struct SampleService::Private
{
    QHttpServer server;
    quint16 port = 0;
};

SampleService::SampleService(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
    d->server.route("/ping", [] { return QJsonObject{{QStringLiteral("ok"), true}}; });
}

SampleService::~SampleService() = default;

bool SampleService::start(quint16 port)
{
    d->port = d->server.listen(QHostAddress::LocalHost, port);
    return d->port != 0;
}

quint16 SampleService::port() const
{
    return d->port;
}

QUrl SampleService::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(d->port));
}
