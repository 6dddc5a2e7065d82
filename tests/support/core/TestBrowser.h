#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QUrl>

// What a test does in place of the system browser: it opens an address and follows the
// redirects as a browser would, with a bounded wait.
namespace TestBrowser {

struct Visit
{
    QList<QUrl> addresses; // the one opened, then every redirect's target
    int status = 0;        // of the last answer
    QByteArray location;   // the last answer's Location header, if any
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    bool finished = false; // false when an answer did not come in time

    QUrl lastAddress() const { return addresses.isEmpty() ? QUrl() : addresses.last(); }
};

// GET, following at most maxRedirects redirects (0: none); each answer may take timeoutMs.
Visit open(const QUrl &url, int maxRedirects = 10, int timeoutMs = 10000);

} // namespace TestBrowser
