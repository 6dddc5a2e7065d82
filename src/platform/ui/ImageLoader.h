#pragma once

#include <QCache>
#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QThreadPool>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

struct HttpResult;

// Loads pictures by address for image views and buttons: a memory cache of 4 MiB in front
// of the app's shared HTTP disk cache, one request per address however many views wait for
// it, pictures decoded off the main thread, results on the main thread and only to
// receivers that still exist.
class ImageLoader : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kMemoryCacheBytes = 4 * 1024 * 1024;
    static constexpr int kDecodingThreads = 4;

    enum Option {
        NoOptions = 0,
        // A cached copy (memory or disk) is checked with the server: the memory copy answers
        // at once, then the server's answer follows when it is a picture. For a picture that
        // changes behind the same address (an avatar).
        RefreshCached = 1,
    };
    Q_DECLARE_FLAGS(Options, Option)

    static ImageLoader &shared();
    // Drops the shared loader (memory cache, waiting receivers); the next shared() makes a
    // new one over the same disk cache. Tests use it to prove the disk cache.
    static void resetShared();

    // done(picture) runs once the picture is there, or with a null pixmap on failure,
    // unless the receiver is gone by then. With RefreshCached it may run twice: with the
    // memory copy at once and with the server's picture later (not again on a failure).
    void load(const QUrl &url, const QObject *receiver, std::function<void(const QPixmap &)> done,
              Options options = NoOptions);
    // The picture when it is in memory, else null.
    QPixmap cachedImage(const QUrl &url) const;
    // Addresses asked for and not yet answered, for a receiver that still waits: requests in
    // flight, pictures being decoded, and views' asks not yet sent or put off (countUndecided).
    // A picture whose receivers are all gone is nobody's wait.
    int pendingCount() const;
    // A view's ask waits for the next turn of the event loop, which decides whether it goes out
    // or waits until the view is seen (LoadsWhenSeen); meanwhile it counts as pending.
    static void countUndecided(int delta) { s_undecided += delta; }
    int networkRequestCount() const { return m_requests; }
    void clearMemory() { m_memory.clear(); }
    // The picture leaves the memory cache (the disk cache keeps it): one shown once, for a while.
    void forget(const QUrl &url) { m_memory.remove(url); }

    ~ImageLoader() override;

private:
    ImageLoader();
    void finished(const HttpResult &result, const QUrl &url);
    void decoded(const QUrl &url, QImage image);
    void deliver(const QUrl &url, const QPixmap &pix);

    struct Waiter
    {
        QPointer<const QObject> receiver;
        std::function<void(const QPixmap &)> done;
        bool hasCopy = false; // already shown the memory copy: a failure tells it nothing
    };
    // Whether a receiver of the address is still there.
    static bool anyoneWaits(const std::vector<Waiter> &waiters);
    void request(const QUrl &url, bool revalidate);
    QHash<QUrl, std::vector<Waiter>> m_pending;
    QCache<QUrl, QPixmap> m_memory;
    int m_requests = 0;
    static inline int s_undecided = 0;
    QThreadPool m_decoding; // last, so it goes first: no decoding outlives the loader
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ImageLoader::Options)
