#include "ImageLoader.h"

#include "HttpClient.h"
#include "ProcessEnd.h"
#include "UiLog.h"

#include <QCoreApplication>
#include <QImage>
#include <QThread>

#include <algorithm>

namespace {
std::unique_ptr<ImageLoader> &sharedLoader()
{
    static Immortal<std::unique_ptr<ImageLoader>> loader;
    return *loader;
}
} // namespace

ImageLoader &ImageLoader::shared()
{
    auto &loader = sharedLoader();
    if (!loader) {
        loader.reset(new ImageLoader);
        // The pictures and their requests go while the application and the request layer still
        // stand.
        ProcessEnd::atEnd(ProcessEnd::Stage::Pictures, &ImageLoader::resetShared);
    }
    return *loader;
}

void ImageLoader::resetShared()
{
    sharedLoader().reset();
}

ImageLoader::ImageLoader()
    : m_memory(int(kMemoryCacheBytes / 1024)) // costs are counted in KiB
{
    m_decoding.setObjectName(QStringLiteral("ImageLoader"));
    m_decoding.setMaxThreadCount(qBound(1, QThread::idealThreadCount(), kDecodingThreads));
}

// Exchanges still running finish in the client; their answers are dropped with this loader.
// Decodings under way end first; what they post back goes with the loader.
ImageLoader::~ImageLoader()
{
    m_decoding.waitForDone();
}

bool ImageLoader::anyoneWaits(const std::vector<Waiter> &waiters)
{
    return std::any_of(waiters.begin(), waiters.end(), [](const Waiter &w) { return !w.receiver.isNull(); });
}

int ImageLoader::pendingCount() const
{
    return s_undecided + int(std::count_if(m_pending.begin(), m_pending.end(), &ImageLoader::anyoneWaits));
}

QPixmap ImageLoader::cachedImage(const QUrl &url) const
{
    const QPixmap *pix = m_memory.object(url);
    return pix ? *pix : QPixmap();
}

void ImageLoader::load(const QUrl &url, const QObject *receiver, std::function<void(const QPixmap &)> done,
                       Options options)
{
    if (!receiver || !done)
        return;
    if (!url.isValid() || url.isRelative()) {
        done({});
        return;
    }
    const bool refresh = options.testFlag(RefreshCached);
    bool hasCopy = false;
    if (const QPixmap *pix = m_memory.object(url)) {
        done(*pix);
        if (!refresh)
            return;
        hasCopy = true;
    }
    // A request already on its way answers a refresh too: it left after the copy was made.
    auto it = m_pending.find(url);
    if (it != m_pending.end()) {
        it->push_back({receiver, std::move(done), hasCopy});
        return;
    }
    m_pending[url].push_back({receiver, std::move(done), hasCopy});
    request(url, refresh);
}

void ImageLoader::request(const QUrl &url, bool revalidate)
{
    HttpRequest request = HttpRequest::get(url).withTimeout(20);
    request.preferCache = !revalidate;
    request.revalidate = revalidate;
    ++m_requests;
    HttpClient::shared().send(request, this, [this, url](const HttpResult &result) { finished(result, url); });
}

void ImageLoader::finished(const HttpResult &result, const QUrl &url)
{
    if (!result.ok()) {
        // Addresses may carry tokens in their query: log the path only.
        qCWarning(lcUi) << "picture failed:" << url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo)
                        << result.errorString;
        deliver(url, {});
        return;
    }
    // Nobody waits any more (the views went while it was on its way): the disk cache has it,
    // and it is decoded when it is asked for again.
    const auto waiting = m_pending.constFind(url);
    if (waiting == m_pending.constEnd() || !anyoneWaits(*waiting)) {
        m_pending.remove(url);
        return;
    }
    // Decoding a large picture takes a while: it runs on the loader's own threads, beside the
    // main thread's work, and the picture comes back to the main thread. The address stays
    // pending until then, so a view that asks meanwhile waits for this picture.
    m_decoding.start([this, url, body = result.body] {
        QImage image = QImage::fromData(body);
        // A picture named for a double-density screen is drawn at half its pixel size.
        if (!image.isNull() && url.path().contains(QLatin1String("@2x.")))
            image.setDevicePixelRatio(2);
        QMetaObject::invokeMethod(
            this, [this, url, image = std::move(image)]() mutable { decoded(url, std::move(image)); },
            Qt::QueuedConnection);
    });
}

void ImageLoader::decoded(const QUrl &url, QImage image)
{
    QPixmap pix;
    if (!image.isNull()) {
        const int kib = int(qMax<qint64>(1, qint64(image.sizeInBytes()) / 1024));
        pix = QPixmap::fromImage(std::move(image));
        m_memory.insert(url, new QPixmap(pix), kib);
    } else {
        qCWarning(lcUi) << "not a picture:" << url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo);
    }
    deliver(url, pix);
}

void ImageLoader::deliver(const QUrl &url, const QPixmap &pix)
{
    std::vector<Waiter> waiters = m_pending.take(url);
    for (Waiter &w : waiters) {
        if (w.receiver && !(pix.isNull() && w.hasCopy))
            w.done(pix);
    }
}
