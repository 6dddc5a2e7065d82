#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QUrl>

class QTcpServer;
class QTcpSocket;

// A small HTTP server on 127.0.0.1 that serves pictures by path, for the image loader's
// tests. A path can be held back for some real milliseconds; every request is logged.
class PictureServer : public QObject
{
    Q_OBJECT
public:
    explicit PictureServer(QObject *parent = nullptr);
    ~PictureServer() override;

    bool start();
    void stop();
    QUrl url(const QString &path) const;

    void addPicture(const QString &path, const QByteArray &png, int delayMs = 0);
    // A PNG of one colour and size, for fixtures.
    static QByteArray solidPng(const QColor &color, const QSize &size);
    QStringList requests() const { return m_requests; }

private:
    void serve(QTcpSocket *socket);

    QTcpServer *m_server = nullptr;
    struct Entry
    {
        QByteArray body;
        int delayMs = 0;
    };
    QHash<QString, Entry> m_pictures;
    QStringList m_requests;
};
