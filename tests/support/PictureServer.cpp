/*
 * Serves registered PNG bodies over HTTP on localhost, on the thread that owns the object. Each
 * readyRead calls serve. serve waits for a full request head, logs the target, and writes a 200
 * with the picture or a 404, then closes the connection, after the picture's delay when it has
 * one.
 */
#include "PictureServer.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

PictureServer::PictureServer(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        }
    });
}

PictureServer::~PictureServer() = default;

// Port 0 picks a free port, so url only means something after a successful start.
bool PictureServer::start()
{
    return m_server->listen(QHostAddress::LocalHost, 0);
}

void PictureServer::stop()
{
    m_server->close();
}

QUrl PictureServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server->serverPort()).arg(path));
}

void PictureServer::addPicture(const QString &path, const QByteArray &png, int delayMs)
{
    m_pictures.insert(path, {png, delayMs});
}

QByteArray PictureServer::solidPng(const QColor &color, const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void PictureServer::serve(QTcpSocket *socket)
{
    // peek leaves a partial head buffered for the next readyRead. A head longer than 8192 bytes is
    // never served.
    const QByteArray head = socket->peek(8192);
    if (!head.contains("\r\n\r\n"))
        return;
    socket->readAll();
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    // The lookup key is the whole request target, so "/a.png?x=1" misses a picture added as
    // "/a.png". Request bodies are discarded.
    const QString path = requestLine.size() >= 2 ? QString::fromLatin1(requestLine[1]) : QString();
    m_requests << path;
    const auto it = m_pictures.constFind(path);
    QByteArray reply;
    if (it == m_pictures.constEnd()) {
        reply = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    } else {
        reply = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nCache-Control: max-age=86400\r\n"
                "Connection: close\r\nContent-Length: " +
                QByteArray::number(it->body.size()) + "\r\n\r\n" + it->body;
    }
    QPointer<QTcpSocket> guard = socket;
    auto send = [guard, reply] {
        if (!guard)
            return;
        guard->write(reply);
        guard->disconnectFromHost();
    };
    // The timer belongs to the server, and the guard drops the reply if the client has gone away
    // meanwhile.
    if (it != m_pictures.constEnd() && it->delayMs > 0)
        QTimer::singleShot(it->delayMs, this, send);
    else
        send();
}
