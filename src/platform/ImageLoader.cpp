/*
 * Fetches pictures by URL for a receiver and answers through a callback. A memory cache with costs
 * in KiB answers repeat requests at once, and a disk cache under the network manager serves
 * repeats after that. Requests made while a URL is in flight join one waiting list, so each URL
 * has at most one download at a time. finished decodes the reply, caches it and calls every waiter
 * whose receiver is still set. One shared instance is created on first use and destroyed by a Qt
 * post routine.
 */
#include "ImageLoader.h"

#include "AppPaths.h"
#include "UiLog.h"

#include <QCoreApplication>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {
std::unique_ptr<ImageLoader> &sharedLoader()
{
    static std::unique_ptr<ImageLoader> loader;
    return loader;
}
} // namespace

ImageLoader &ImageLoader::shared()
{
    auto &loader = sharedLoader();
    if (!loader) {
        loader.reset(new ImageLoader);
        // The network manager and the pictures go while the application still stands.
        static const bool registered = (qAddPostRoutine(&ImageLoader::resetShared), true);
        Q_UNUSED(registered);
    }
    return *loader;
}

void ImageLoader::resetShared()
{
    sharedLoader().reset();
}

ImageLoader::ImageLoader()
    : m_nam(new QNetworkAccessManager(this))
    , m_memory(int(kMemoryCacheBytes / 1024)) // costs are counted in KiB
{
    auto *disk = new QNetworkDiskCache(m_nam);
    disk->setCacheDirectory(AppPaths::cachesFile(QStringLiteral("images")));
    disk->setMaximumCacheSize(kDiskCacheBytes);
    m_nam->setCache(disk);
    m_nam->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

ImageLoader::~ImageLoader()
{
    // Replies belong to the manager; abort them so no late signal reaches a dead loader.
    const auto replies = m_nam->findChildren<QNetworkReply *>();
    for (QNetworkReply *reply : replies) {
        reply->disconnect(this);
        reply->abort();
    }
}

QPixmap ImageLoader::cachedImage(const QUrl &url) const
{
    const QPixmap *pix = m_memory.object(url);
    return pix ? *pix : QPixmap();
}

void ImageLoader::load(const QUrl &url, const QObject *receiver, std::function<void(const QPixmap &)> done)
{
    if (!receiver || !done)
        return;
    // An invalid or relative address is answered at once with a null pixmap; no request is made
    // and nothing is cached.
    if (!url.isValid() || url.isRelative()) {
        done({});
        return;
    }
    // A memory hit calls back before load returns, so callers must handle a synchronous answer.
    if (const QPixmap *pix = m_memory.object(url)) {
        done(*pix);
        return;
    }
    auto it = m_pending.find(url);
    // A second caller for a URL already in flight is queued behind the first, and no new request
    // goes out.
    if (it != m_pending.end()) {
        it->push_back({receiver, std::move(done)});
        return;
    }
    m_pending[url].push_back({receiver, std::move(done)});
    QNetworkRequest request(url);
    // PreferCache lets the disk cache answer without the network whenever it holds the URL.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    request.setTransferTimeout(20000);
    ++m_requests;
    QNetworkReply *reply = m_nam->get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply, url] { finished(reply, url); });
}

void ImageLoader::finished(QNetworkReply *reply, const QUrl &url)
{
    reply->deleteLater();
    QPixmap pix;
    if (reply->error() == QNetworkReply::NoError) {
        QImage image = QImage::fromData(reply->readAll());
        if (!image.isNull()) {
            // A picture named for a double-density screen is drawn at half its pixel size.
            if (url.path().contains(QLatin1String("@2x.")))
                image.setDevicePixelRatio(2);
            pix = QPixmap::fromImage(image);
            // The cost is the decoded size in KiB, at least 1: for example a 100×100 ARGB32
            // picture is 40000 bytes, which gives 39.
            const int kib = int(qMax<qint64>(1, qint64(image.sizeInBytes()) / 1024));
            m_memory.insert(url, new QPixmap(pix), kib);
        } else {
            // An undecodable body is logged and not cached; the waiters still get a null pixmap
            // below.
            qCWarning(lcUi) << "not a picture:" << url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo);
        }
    } else {
        // Addresses may carry tokens in their query: log the path only.
        qCWarning(lcUi) << "picture failed:" << url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo)
                        << reply->errorString();
    }
    // The entry is taken before any callback runs, so a callback that calls load for the same URL
    // starts a new fetch instead of joining a list that is being emptied.
    std::vector<Waiter> waiters = m_pending.take(url);
    for (Waiter &w : waiters) {
        if (w.receiver)
            w.done(pix);
    }
}
