#pragma once

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QObject;

// An album of the photo library.
struct PhotoAlbum
{
    QString name;   // "Camera Roll" for the library folder's own files, else the folder's name
    QString folder; // where its files are
    bool operator==(const PhotoAlbum &) const = default;
};

// A photo or a video of the photo library.
struct PhotoAsset
{
    enum class Type { Photo, Video };
    Type type = Type::Photo;
    // The asset's address text: it names the asset for the screens and resolves back to it.
    QString url;
    QString fileName;
    bool operator==(const PhotoAsset &) const = default;
};

// A picture of an asset, or why there is none.
struct PhotoImage
{
    QImage image;
    QString error; // empty when the picture was read
};

// Why the library could not be read.
struct PhotoLibraryError
{
    QString description;
    bool accessDenied = false; // the library exists but may not be read
};

// The phone's photo library: albums, each a list of photos and videos in order, and the
// pictures of an asset (a square thumbnail, a picture fitted to the screen, a video's length)
// by its address text. Every answer arrives later, on the main thread, and only while the
// context object given with the question still exists. The reading and decoding happen on
// worker threads.
class PhotoLibrary
{
public:
    // The side of a thumbnail in pixels: a centred square of the picture.
    static constexpr int kThumbnailPixels = 150;

    virtual ~PhotoLibrary() = default;

    // Every album, in the library's order (a failure instead when the library cannot be read).
    virtual void enumerateAlbums(const QObject *context, std::function<void(const QList<PhotoAlbum> &)> albums,
                                 std::function<void(const PhotoLibraryError &)> failure) = 0;
    // The album's assets in order; none for an album that cannot be read.
    virtual void enumerateAssets(const PhotoAlbum &album, const QObject *context,
                                 std::function<void(const QList<PhotoAsset> &)> assets) = 0;
    // The album's poster: the thumbnail of its first asset.
    virtual void posterImage(const PhotoAlbum &album, const QObject *context,
                             std::function<void(const PhotoImage &)> poster) = 0;
    // The asset an address text names; nothing with the reason when it names none.
    virtual void assetForUrl(const QString &url, const QObject *context,
                             std::function<void(const std::optional<PhotoAsset> &, const QString &error)> asset) = 0;
    // The square thumbnail (a video's first picture for a video).
    virtual void thumbnail(const QString &url, const QObject *context,
                           std::function<void(const PhotoImage &)> image) = 0;
    // The picture fitted into the screen's pixels, turned as the photo says it was taken.
    virtual void fullScreenImage(const QString &url, const QObject *context,
                                 std::function<void(const PhotoImage &)> image) = 0;
    // A video's length in seconds (0 for a photo or an unknown length), or the reason.
    virtual void duration(const QString &url, const QObject *context,
                          std::function<void(double seconds, const QString &error)> seconds) = 0;

    // Questions not yet answered (the tour lets them arrive before it takes a picture).
    virtual int pendingCount() const { return 0; }

    // The installed library (the Pictures folder's until another is installed).
    static PhotoLibrary &shared();
    static void install(std::unique_ptr<PhotoLibrary> library);
};

// The photo library on the Pictures folder (AppPaths::pictures(), read at each question): its
// own files form "Camera Roll", shown first when there are any, then each sub-folder, by name,
// is an album of its files. A file is a photo when Qt can read it as a picture and a video by
// its extension (mp4, m4v, mov, mkv, avi, webm); other files, hidden ones and deeper folders
// are left out. An address text is the file's URL; only files inside the folder resolve.
// Pictures are decoded at the size they are shown; a video's length and picture come from
// the libmpv back end.
class FolderPhotoLibrary : public PhotoLibrary
{
public:
    FolderPhotoLibrary();
    ~FolderPhotoLibrary() override;

    void enumerateAlbums(const QObject *context, std::function<void(const QList<PhotoAlbum> &)> albums,
                         std::function<void(const PhotoLibraryError &)> failure) override;
    void enumerateAssets(const PhotoAlbum &album, const QObject *context,
                         std::function<void(const QList<PhotoAsset> &)> assets) override;
    void posterImage(const PhotoAlbum &album, const QObject *context,
                     std::function<void(const PhotoImage &)> poster) override;
    void assetForUrl(const QString &url, const QObject *context,
                     std::function<void(const std::optional<PhotoAsset> &, const QString &error)> asset) override;
    void thumbnail(const QString &url, const QObject *context, std::function<void(const PhotoImage &)> image) override;
    void fullScreenImage(const QString &url, const QObject *context,
                         std::function<void(const PhotoImage &)> image) override;
    void duration(const QString &url, const QObject *context,
                  std::function<void(double seconds, const QString &error)> seconds) override;
    int pendingCount() const override;

    static constexpr const char *kCameraRoll = "Camera Roll";

    // The decoders, callable on any thread (tests and fuzzing call them directly).
    static PhotoImage readThumbnail(const QString &path, int side);
    static PhotoImage readFitted(const QString &path, const QSize &bounds);
    // The file an address text names inside the library folder, or empty.
    static QString fileForUrl(const QString &url, const QString &libraryFolder);
    static std::optional<PhotoAsset::Type> assetType(const QString &path);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
