/*
 * Fetches an address with Qt's network manager and handles redirects itself. Each hop's reply gets
 * a bounded wait, and its status, Location, body and error are recorded. A 3xx answer with a
 * Location leads to one more hop.
 */
#include "TestBrowser.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>

#include <memory>

namespace TestBrowser {

Visit open(const QUrl &url, int maxRedirects, int timeoutMs)
{
    QNetworkAccessManager network;
    Visit visit;
    QUrl next = url;
    for (int hop = 0; hop <= maxRedirects; ++hop) {
        visit.addresses.append(next);
        QNetworkRequest request(next);
        // The manual policy keeps Qt from following redirects on its own, so every hop's address
        // and answer are seen here.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        std::unique_ptr<QNetworkReply> reply(network.get(request));
        QSignalSpy done(reply.get(), &QNetworkReply::finished);
        visit.finished = reply->isFinished() || done.wait(timeoutMs);
        if (!visit.finished) {
            reply->abort();
            return visit;
        }
        visit.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        visit.location = reply->rawHeader("Location");
        visit.body = reply->readAll();
        visit.error = reply->error();
        // At hop == maxRedirects the redirect answer itself is returned, so maxRedirects 0 gives
        // the first 3xx as it came.
        if (visit.status < 300 || visit.status >= 400 || visit.location.isEmpty() || hop == maxRedirects)
            return visit;
        next = next.resolved(QUrl::fromEncoded(visit.location));
    }
    return visit;
}

} // namespace TestBrowser
