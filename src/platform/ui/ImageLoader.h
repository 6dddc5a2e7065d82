#pragma once

#include <QCache>
#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

struct HttpResult;

// Loads pictures by address for image views and buttons: a memory cache of 4 MiB in front
// of the app's shared HTTP disk cache, one request per address however many views wait for
// it, results on the main thread and only to receivers that still exist.
class ImageLoader : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kMemoryCacheBytes = 4 * 1024 * 1024;

    static ImageLoader &shared();
    // Drops the shared loader (memory cache, waiting receivers); the next shared() makes a
    // new one over the same disk cache. Tests use it to prove the disk cache.
    static void resetShared();

    // done(picture) runs once the picture is there, or with a null pixmap on failure,
    // unless the receiver is gone by then.
    void load(const QUrl &url, const QObject *receiver, std::function<void(const QPixmap &)> done);
    // The picture when it is in memory, else null.
    QPixmap cachedImage(const QUrl &url) const;
    int pendingCount() const { return int(m_pending.size()); }
    int networkRequestCount() const { return m_requests; }
    void clearMemory() { m_memory.clear(); }

    ~ImageLoader() override;

private:
    ImageLoader();
    void finished(const HttpResult &result, const QUrl &url);

    struct Waiter
    {
        QPointer<const QObject> receiver;
        std::function<void(const QPixmap &)> done;
    };
    QHash<QUrl, std::vector<Waiter>> m_pending;
    QCache<QUrl, QPixmap> m_memory;
    int m_requests = 0;
};
