/*
 * Implements the photo library on a folder read fresh at each question. Every question captures
 * the folder and its arguments, runs its work on a private two-thread pool through AnswerOnMain,
 * and hands the result to the caller's callback. A shared counter records the questions in flight.
 * Albums are the folder's own files plus each direct sub-folder. Address texts go back to files
 * only through fileForUrl, which keeps them inside the canonical library folder. assetType decides
 * what counts as a photo or a video everywhere.
 */
#include "PhotoLibrary.h"

#include "AnswerOnMain.h"
#include "AppPaths.h"
#include "DeviceProfile.h"
#include "MpvMediaProbe.h"
#include "OutsideComponent.h"
#include "PhotoPictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLoggingCategory>
#include <QPointer>
#include <QSet>
#include <QThreadPool>
#include <QUrl>

#include <atomic>

Q_LOGGING_CATEGORY(lcPhotos, "tolva.platform.photos")

namespace {

const QSet<QString> &videoSuffixes()
{
    // Compared against the lower-cased suffix, so "CLIP.MOV" counts as a video.
    static const QSet<QString> suffixes{QStringLiteral("mp4"), QStringLiteral("m4v"), QStringLiteral("mov"),
                                        QStringLiteral("mkv"), QStringLiteral("avi"), QStringLiteral("webm")};
    return suffixes;
}

// With Result named explicitly, each lambda converts to the std::function parameters instead of
// having to be deduced.
template<class Result>
void runFor(QThreadPool &pool, const std::shared_ptr<std::atomic_int> &pending, const QObject *context,
            std::function<Result()> work, std::function<void(const Result &)> done)
{
    AnswerOnMain::run<Result>(pool, pending, context, std::move(work), std::move(done));
}

QString libraryFolder()
{
    return AppPaths::pictures();
}

QList<PhotoAsset> assetsIn(const QString &folder)
{
    QList<PhotoAsset> assets;
    // Sorted by name, ignoring case and following the locale, which gives the order
    // enumerateAssets answers in.
    const QFileInfoList files =
        QDir(folder).entryInfoList(QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    for (const QFileInfo &file : files) {
        const auto type = FolderPhotoLibrary::assetType(file.absoluteFilePath());
        if (!type)
            continue;
        // The fully encoded file URL is the asset's address text; fileForUrl turns it back into
        // the path.
        assets.append(
            {*type, QUrl::fromLocalFile(file.absoluteFilePath()).toString(QUrl::FullyEncoded), file.fileName()});
    }
    return assets;
}

struct AlbumList
{
    QList<PhotoAlbum> albums;
    std::optional<PhotoLibraryError> error;
};

AlbumList albumsIn(const QString &root)
{
    const QFileInfo info(root);
    // A missing library is not an access problem, so accessDenied is false; an unreadable one
    // below sets it to true.
    if (root.isEmpty() || !info.exists() || !info.isDir())
        return {{}, PhotoLibraryError{QStringLiteral("no photo library at \"%1\"").arg(root), false}};
    QDir dir(root);
    if (!info.isReadable() || !info.isExecutable() || !dir.isReadable())
        return {{}, PhotoLibraryError{QStringLiteral("the photo library \"%1\" may not be read").arg(root), true}};
    AlbumList list;
    // Camera Roll appears only when the root holds at least one photo or video, and it always
    // comes first.
    if (!assetsIn(root).isEmpty())
        list.albums.append({QString::fromLatin1(FolderPhotoLibrary::kCameraRoll), info.absoluteFilePath()});
    // Sub-folders become albums even when empty or unreadable; their contents are checked only
    // when asked.
    const QFileInfoList folders =
        dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    for (const QFileInfo &folder : folders)
        list.albums.append({folder.fileName(), folder.absoluteFilePath()});
    return list;
}

} // namespace

struct FolderPhotoLibrary::Private
{
    QThreadPool pool;
    // Held through a shared pointer so the counter can be handed to each job along with the pool.
    std::shared_ptr<std::atomic_int> pending = std::make_shared<std::atomic_int>(0);
};

PhotoLibrary &PhotoLibrary::shared()
{
    return OutsideComponent<PhotoLibrary, FolderPhotoLibrary>::shared();
}

void PhotoLibrary::install(std::unique_ptr<PhotoLibrary> library)
{
    OutsideComponent<PhotoLibrary, FolderPhotoLibrary>::install(std::move(library));
}

FolderPhotoLibrary::FolderPhotoLibrary()
    : d(std::make_unique<Private>())
{
    // Two decoders at a time: enough for a row of thumbnails, and the screen stays smooth.
    d->pool.setMaxThreadCount(2);
}

int FolderPhotoLibrary::pendingCount() const
{
    return d->pending->load();
}

FolderPhotoLibrary::~FolderPhotoLibrary()
{
    // Queued jobs that have not started are dropped, and running ones are waited for before the
    // pool and counter go.
    d->pool.clear();
    d->pool.waitForDone();
}

std::optional<PhotoAsset::Type> FolderPhotoLibrary::assetType(const QString &path)
{
    const QFileInfo info(path);
    // Directories, missing paths and hidden files are never assets.
    if (!info.isFile() || info.isHidden())
        return std::nullopt;
    if (videoSuffixes().contains(info.suffix().toLower()))
        return PhotoAsset::Type::Video;
    QImageReader reader(path);
    // A picture is recognised by whether Qt can read it, not by its extension.
    if (reader.canRead())
        return PhotoAsset::Type::Photo;
    return std::nullopt;
}

QString FolderPhotoLibrary::fileForUrl(const QString &url, const QString &libraryFolder)
{
    const QUrl address(url, QUrl::StrictMode);
    if (!address.isValid() || !address.isLocalFile() || !address.host().isEmpty())
        return {};
    // Canonical paths resolve ".." and links and are empty for files that do not exist. A URL
    // leading out of the folder then fails the prefix test, and the appended slash keeps
    // "/P/PicturesOld" out of "/P/Pictures".
    const QString root = QFileInfo(libraryFolder).canonicalFilePath();
    const QFileInfo file(address.toLocalFile());
    const QString path = file.canonicalFilePath();
    // Only the library's own files: an address can name nothing else on the disk.
    if (root.isEmpty() || path.isEmpty() || !file.isFile() || !path.startsWith(root + u'/'))
        return {};
    return path;
}

PhotoImage FolderPhotoLibrary::readThumbnail(const QString &path, int side)
{
    if (assetType(path) == PhotoAsset::Type::Video) {
        // The frame is asked within four times the side (600×600 for 150) and then cropped to the
        // centred square.
        const MpvMediaProbe probe = MpvMediaProbe::probe(path, true, QSize(side * 4, side * 4));
        if (probe.frame.isNull())
            return {{}, probe.error.isEmpty() ? QStringLiteral("the video has no picture") : probe.error};
        return {PhotoPictures::centredSquare(probe.frame, side), {}};
    }
    QImageReader reader(path);
    return PhotoPictures::thumbnail(reader, side);
}

PhotoImage FolderPhotoLibrary::readFitted(const QString &path, const QSize &bounds)
{
    if (assetType(path) == PhotoAsset::Type::Video) {
        const MpvMediaProbe probe = MpvMediaProbe::probe(path, true, bounds);
        if (probe.frame.isNull())
            return {{}, probe.error.isEmpty() ? QStringLiteral("the video has no picture") : probe.error};
        return {probe.frame, {}};
    }
    QImageReader reader(path);
    return PhotoPictures::fitted(reader, bounds);
}

void FolderPhotoLibrary::enumerateAlbums(const QObject *context, std::function<void(const QList<PhotoAlbum> &)> albums,
                                         std::function<void(const PhotoLibraryError &)> failure)
{
    // The folder is read on the calling thread and copied into the job, so a later change of
    // folder does not affect this question.
    const QString root = libraryFolder();
    runFor<AlbumList>(
        d->pool, d->pending, context, [root] { return albumsIn(root); },
        [albums = std::move(albums), failure = std::move(failure)](const AlbumList &list) {
            if (list.error) {
                // Failures are logged as they arrive, whether or not a failure callback was given.
                qCInfo(lcPhotos).noquote() << list.error->description;
                if (failure)
                    failure(*list.error);
                return;
            }
            if (albums)
                albums(list.albums);
        });
}

void FolderPhotoLibrary::enumerateAssets(const PhotoAlbum &album, const QObject *context,
                                         std::function<void(const QList<PhotoAsset> &)> assets)
{
    const QString root = libraryFolder();
    const QString folder = album.folder;
    runFor<QList<PhotoAsset>>(
        d->pool, d->pending, context,
        [root, folder] {
            // Only the library's own folders are listed.
            const QString canonical = QFileInfo(folder).canonicalFilePath();
            const QString base = QFileInfo(root).canonicalFilePath();
            // Only the root itself or a direct sub-folder is listed: with root /P, /P/Trips passes
            // and /P/Trips/2019 yields an empty list.
            if (base.isEmpty() || (canonical != base && QFileInfo(canonical).absolutePath() != base))
                return QList<PhotoAsset>();
            return assetsIn(canonical);
        },
        std::move(assets));
}

void FolderPhotoLibrary::posterImage(const PhotoAlbum &album, const QObject *context,
                                     std::function<void(const PhotoImage &)> poster)
{
    const QString root = libraryFolder();
    const QString folder = album.folder;
    runFor<PhotoImage>(
        d->pool, d->pending, context,
        [root, folder] {
            const QString canonical = QFileInfo(folder).canonicalFilePath();
            const QString base = QFileInfo(root).canonicalFilePath();
            if (base.isEmpty() || (canonical != base && QFileInfo(canonical).absolutePath() != base))
                return PhotoImage{{}, QStringLiteral("not an album of the library")};
            const QList<PhotoAsset> assets = assetsIn(canonical);
            if (assets.isEmpty())
                return PhotoImage{{}, QStringLiteral("the album is empty")};
            // The first asset's address text is resolved back through fileForUrl, the same way a
            // thumbnail question would be.
            return readThumbnail(fileForUrl(assets.constFirst().url, root), kThumbnailPixels);
        },
        std::move(poster));
}

void FolderPhotoLibrary::assetForUrl(const QString &url, const QObject *context,
                                     std::function<void(const std::optional<PhotoAsset> &, const QString &error)> asset)
{
    struct Found
    {
        std::optional<PhotoAsset> asset;
        QString error;
    };
    const QString root = libraryFolder();
    runFor<Found>(
        d->pool, d->pending, context,
        [root, url] {
            const QString path = fileForUrl(url, root);
            // The type is read only for a path that resolved inside the library.
            const auto type = path.isEmpty() ? std::nullopt : assetType(path);
            if (!type)
                return Found{std::nullopt, QStringLiteral("no asset at \"%1\"").arg(url)};
            // The answer keeps the caller's address text as given, with the file name taken from
            // the resolved path.
            return Found{PhotoAsset{*type, url, QFileInfo(path).fileName()}, {}};
        },
        [asset = std::move(asset)](const Found &found) {
            if (asset)
                asset(found.asset, found.error);
        });
}

void FolderPhotoLibrary::thumbnail(const QString &url, const QObject *context,
                                   std::function<void(const PhotoImage &)> image)
{
    const QString root = libraryFolder();
    runFor<PhotoImage>(
        d->pool, d->pending, context,
        [root, url] {
            const QString path = fileForUrl(url, root);
            if (path.isEmpty())
                return PhotoImage{{}, QStringLiteral("no asset at \"%1\"").arg(url)};
            return readThumbnail(path, kThumbnailPixels);
        },
        std::move(image));
}

void FolderPhotoLibrary::fullScreenImage(const QString &url, const QObject *context,
                                         std::function<void(const PhotoImage &)> image)
{
    const QString root = libraryFolder();
    const DeviceProfile &screen = DeviceProfile::current();
    // The bounds are the screen's width and height multiplied by its scale, so the picture is
    // decoded at the device's pixel size.
    const QSize bounds(screen.width * screen.scale, screen.height * screen.scale);
    runFor<PhotoImage>(
        d->pool, d->pending, context,
        [root, url, bounds] {
            const QString path = fileForUrl(url, root);
            if (path.isEmpty())
                return PhotoImage{{}, QStringLiteral("no asset at \"%1\"").arg(url)};
            return readFitted(path, bounds);
        },
        std::move(image));
}

void FolderPhotoLibrary::duration(const QString &url, const QObject *context,
                                  std::function<void(double seconds, const QString &error)> seconds)
{
    struct Length
    {
        double seconds = 0;
        QString error;
    };
    const QString root = libraryFolder();
    runFor<Length>(
        d->pool, d->pending, context,
        [root, url] {
            const QString path = fileForUrl(url, root);
            if (path.isEmpty())
                return Length{0, QStringLiteral("no asset at \"%1\"").arg(url)};
            // A photo answers a length of 0 with no error, as the interface promises.
            if (assetType(path) != PhotoAsset::Type::Video)
                return Length{0, {}};
            const MpvMediaProbe probe = MpvMediaProbe::probe(path, false);
            // The probe's error is passed on unchanged, empty when the length was read.
            return Length{probe.duration, probe.error};
        },
        [seconds = std::move(seconds)](const Length &length) {
            if (seconds)
                seconds(length.seconds, length.error);
        });
}
