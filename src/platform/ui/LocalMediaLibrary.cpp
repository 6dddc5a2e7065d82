/*
 * Finds the media files under the Music and Videos folders by suffix, reads each one's tags and
 * sorts them by title. For videos, the length comes from an mpv probe. The songs, videos and
 * artwork calls read the folder on the calling thread, then pass the static reader to
 * AnswerOnMain::run. That call gets a pool capped at two threads and a shared pending counter,
 * which pendingCount reads. The destructor drops queued work and waits for running work before the
 * pool goes.
 */
#include "LocalMediaLibrary.h"

#include "AnswerOnMain.h"
#include "AppPaths.h"
#include "MediaTags.h"
#include "MpvMediaProbe.h"
#include "OutsideComponent.h"

#include <QCollator>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>
#include <QUrl>

#include <algorithm>

namespace {

const QSet<QString> &songSuffixes()
{
    static const QSet<QString> suffixes{QStringLiteral("mp3"),  QStringLiteral("m4a"), QStringLiteral("aac"),
                                        QStringLiteral("flac"), QStringLiteral("ogg"), QStringLiteral("opus"),
                                        QStringLiteral("wav")};
    return suffixes;
}

const QSet<QString> &videoSuffixes()
{
    static const QSet<QString> suffixes{QStringLiteral("mp4"), QStringLiteral("m4v"), QStringLiteral("mov"),
                                        QStringLiteral("mkv"), QStringLiteral("avi"), QStringLiteral("webm")};
    return suffixes;
}

// Every file of the kind under the folder, folder links not followed, hidden ones left out.
QStringList filesUnder(const QString &folder, const QSet<QString> &suffixes)
{
    QStringList files;
    // An empty path or one that is not a folder gives an empty list, so the scan finds nothing.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return files;
    QDirIterator it(folder, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        // The suffix is lowercased before the check, so "Song.MP3" matches the lowercase sets.
        if (info.isHidden() || !suffixes.contains(info.suffix().toLower()))
            continue;
        // A linked folder's content is reached only through the folder itself.
        if (QFileInfo(info.absolutePath()).isSymLink())
            continue;
        files.append(info.absoluteFilePath());
    }
    return files;
}

void order(QList<MediaItem> &items)
{
    // Numeric mode puts "Track 2" before "Track 10", and case is ignored. Equal titles, such as
    // one song in two folders, fall back to comparing paths, so repeated scans give the same
    // order.
    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(items.begin(), items.end(), [&collator](const MediaItem &a, const MediaItem &b) {
        const int byTitle = collator.compare(a.title, b.title);
        return byTitle != 0 ? byTitle < 0 : a.path < b.path;
    });
}

} // namespace

struct FolderMediaLibrary::Private
{
    QThreadPool pool;
    // The counter is passed to each AnswerOnMain::run call, and pendingCount reports it.
    std::shared_ptr<std::atomic_int> pending = std::make_shared<std::atomic_int>(0);
};

LocalMediaLibrary &LocalMediaLibrary::shared()
{
    return OutsideComponent<LocalMediaLibrary, FolderMediaLibrary>::shared();
}

void LocalMediaLibrary::install(std::unique_ptr<LocalMediaLibrary> library)
{
    OutsideComponent<LocalMediaLibrary, FolderMediaLibrary>::install(std::move(library));
}

FolderMediaLibrary::FolderMediaLibrary()
    : d(std::make_unique<Private>())
{
    // At most two scans or cover reads run at once; any more wait in the pool's queue.
    d->pool.setMaxThreadCount(2);
}

FolderMediaLibrary::~FolderMediaLibrary()
{
    // clear() removes tasks that have not started, and waitForDone() then blocks until the running
    // ones end. This happens before Private is destroyed.
    d->pool.clear();
    d->pool.waitForDone();
}

int FolderMediaLibrary::pendingCount() const
{
    return d->pending->load();
}

MediaItem FolderMediaLibrary::readTags(const QString &path)
{
    return MediaTags::read(path);
}

QImage FolderMediaLibrary::readCover(const QString &path)
{
    return MediaTags::cover(path);
}

QList<MediaItem> FolderMediaLibrary::scanSongs(const QString &folder)
{
    QList<MediaItem> items;
    for (const QString &path : filesUnder(folder, songSuffixes()))
        items.append(readTags(path));
    order(items);
    return items;
}

QList<MediaItem> FolderMediaLibrary::scanVideos(const QString &folder)
{
    QList<MediaItem> items;
    for (const QString &path : filesUnder(folder, videoSuffixes())) {
        MediaItem item = readTags(path);
        // The tag reader knows few video formats; libmpv knows every video's length.
        if (!item.assetUrl.isEmpty()) {
            const MpvMediaProbe probe = MpvMediaProbe::probe(item.path, false);
            if (probe.error.isEmpty() && probe.duration > 0)
                item.duration = probe.duration;
        }
        items.append(item);
    }
    order(items);
    return items;
}

void FolderMediaLibrary::songs(const QObject *context, std::function<void(const QList<MediaItem> &)> songs)
{
    // The folder is read at each question, so a changed AppPaths::music() applies from the next
    // call. The worker gets a copy of the string.
    const QString folder = AppPaths::music();
    AnswerOnMain::run<QList<MediaItem>>(
        d->pool, d->pending, context, [folder] { return scanSongs(folder); }, std::move(songs));
}

void FolderMediaLibrary::videos(const QObject *context, std::function<void(const QList<MediaItem> &)> videos)
{
    const QString folder = AppPaths::videos();
    AnswerOnMain::run<QList<MediaItem>>(
        d->pool, d->pending, context, [folder] { return scanVideos(folder); }, std::move(videos));
}

void FolderMediaLibrary::artwork(const MediaItem &item, const QSize &size, const QObject *context,
                                 std::function<void(const QImage &)> artwork)
{
    const QString path = item.path;
    AnswerOnMain::run<QImage>(
        d->pool, d->pending, context,
        [path, size] {
            const QImage cover = readCover(path);
            // An invalid or empty size returns the cover at its own size. Otherwise the aspect
            // ratio is ignored, so a 600×400 cover asked at 100×100 comes back as a 100×100
            // picture.
            if (cover.isNull() || !size.isValid() || size.isEmpty())
                return cover;
            return cover.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        },
        std::move(artwork));
}
