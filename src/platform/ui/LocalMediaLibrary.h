#pragma once

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class QObject;

// A song or a video of the phone's own media library.
struct MediaItem
{
    QString title;           // the tag's title, or the file's base name
    QString artist;          // empty when the tag names none
    double duration = 0;     // seconds; 0 when unknown
    QString assetUrl;        // the file URL; empty for a file that cannot be read
    QString path;            // where the file is
    bool hasArtwork = false; // a picture is embedded (read with artwork())
    bool operator==(const MediaItem &) const = default;
};

// The phone's media library: the songs under the Music folder and the videos under the
// Videos folder. Answers arrive later on the main thread, only while the context object given
// with the question still exists; the scanning and tag reading run on worker threads.
class LocalMediaLibrary
{
public:
    virtual ~LocalMediaLibrary() = default;

    // Every song, ordered by title, then path.
    virtual void songs(const QObject *context, std::function<void(const QList<MediaItem> &)> songs) = 0;
    // Every video, ordered by title, then path.
    virtual void videos(const QObject *context, std::function<void(const QList<MediaItem> &)> videos) = 0;
    // The item's embedded picture scaled into the size (null when it has none).
    virtual void artwork(const MediaItem &item, const QSize &size, const QObject *context,
                         std::function<void(const QImage &)> artwork) = 0;

    // Questions not yet answered (the tour lets them arrive before it takes a picture).
    virtual int pendingCount() const { return 0; }

    // The installed library (the Music and Videos folders' until another is installed).
    static LocalMediaLibrary &shared();
    static void install(std::unique_ptr<LocalMediaLibrary> library);
};

// The media library on AppPaths::music() and AppPaths::videos() (read at each question).
// Songs: audio files (mp3, m4a, aac, flac, ogg, opus, wav) anywhere under the Music folder,
// folder links not followed; title, artist, length and cover from their tags. Videos: the
// video files (mp4, m4v, mov, mkv, avi, webm) under the Videos folder, the title from the tag
// where the format has one, the length from the libmpv back end.
class FolderMediaLibrary : public LocalMediaLibrary
{
public:
    FolderMediaLibrary();
    ~FolderMediaLibrary() override;

    void songs(const QObject *context, std::function<void(const QList<MediaItem> &)> songs) override;
    void videos(const QObject *context, std::function<void(const QList<MediaItem> &)> videos) override;
    void artwork(const MediaItem &item, const QSize &size, const QObject *context,
                 std::function<void(const QImage &)> artwork) override;
    int pendingCount() const override;

    // The readers, callable on any thread (tests and fuzzing call them directly).
    static QList<MediaItem> scanSongs(const QString &folder);
    static QList<MediaItem> scanVideos(const QString &folder);
    // One file's tags (title falls back to the base name); no length for a video here.
    static MediaItem readTags(const QString &path);
    // The picture embedded in the file's tags (ID3v2 APIC, MP4 "covr", FLAC and Xiph pictures).
    static QImage readCover(const QString &path);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
