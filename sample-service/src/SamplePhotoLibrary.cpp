#include "SamplePhotoLibrary.h"

#include "MediaLibrary.h"
#include "Pictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

#include <functional>
#include <optional>
#include <unistd.h>

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A kept file given to the tour's phone: a second name for the same file where both folders lie
// on one file system (nothing is copied; the phone's libraries only read their files, and a
// deletion there removes its own name only), else a copy.
bool placeFile(const QString &kept, const QString &path)
{
    if (::link(QFile::encodeName(kept).constData(), QFile::encodeName(path).constData()) == 0)
        return true;
    return QFile::copy(kept, path);
}

// A generated picture is made once into the media root (kept between runs like the clips) and
// taken from there, so a tour's launch places pictures instead of encoding them. Without a
// media root it is drawn in place.
bool placePicture(const QString &path, const QString &mediaRoot, const QString &keptName,
                  const std::function<QByteArray()> &make)
{
    if (mediaRoot.isEmpty())
        return writeFile(path, make());
    // Read back (a kept file that is no picture is drawn anew over), or drawn and kept.
    const QString kept = QDir(mediaRoot).filePath(QStringLiteral("photos-1/") + keptName);
    const QByteArray bytes = Pictures::kept(kept, make);
    return (QFileInfo::exists(kept) && placeFile(kept, path)) || writeFile(path, bytes);
}

} // namespace

bool SamplePhotoLibrary::write(const QString &folder, const QString &mediaRoot)
{
    QDir dir(folder);
    const QString album = QStringLiteral("旅行");
    if (!dir.mkpath(album))
        return false;
    // Landscape and portrait pictures, each seed its own colours.
    for (int i = 0; i < 7; ++i) {
        const bool portrait = i % 3 == 1;
        const QString name = QStringLiteral("IMG_%1.png").arg(1001 + i);
        const auto make = [i, portrait] {
            return Pictures::card({}, QStringLiteral("photo-%1").arg(i), portrait ? 480 : 640, portrait ? 640 : 480,
                                  "png");
        };
        if (!placePicture(dir.filePath(name), mediaRoot, name, make))
            return false;
    }
    for (int i = 0; i < 5; ++i) {
        const QString name = QStringLiteral("DSC_%1.png").arg(2001 + i);
        const auto make = [i] { return Pictures::card({}, QStringLiteral("trip-%1").arg(i), 640, 427, "png"); };
        if (!placePicture(dir.filePath(album + u'/' + name), mediaRoot, name, make))
            return false;
    }
    const QString clip = QDir(mediaRoot).filePath(MediaLibrary::clip(0));
    const QString video = dir.filePath(QStringLiteral("VID_3001.mp4"));
    if (!mediaRoot.isEmpty() && QFileInfo::exists(clip) && !QFileInfo::exists(video))
        placeFile(clip, video);
    return true;
}

bool SamplePhotoLibrary::writeMusicAndVideos(const QString &music, const QString &videos, const QString &mediaRoot)
{
    struct Song
    {
        const char *file;
        QString title;
        QString artist;
        bool cover;
    };
    const Song songs[] = {
        {"morning.mp3", QStringLiteral("清晨的河"), QStringLiteral("样例乐队"), true},
        {"road/journey.m4a", QStringLiteral("Long Road"), QStringLiteral("The Samples"), true},
        {"rain.mp3", QStringLiteral("雨天"), QString(), false},
        {"demo-take.m4a", QString(), QString(), false},
    };
    if (!QDir().mkpath(videos))
        return false;
    // Covers are drawn here when a song is made, which a kept song spares.
    std::optional<QTemporaryDir> scratch;
    // Each song is made once with ffmpeg into the media root (kept between runs like the clips)
    // and copied from there: a tour's launch copies files instead of encoding them.
    const QString made = mediaRoot.isEmpty() ? QString() : QDir(mediaRoot).filePath(QStringLiteral("songs-1"));
    int n = 0;
    for (const Song &song : songs) {
        const QString path = QDir(music).filePath(QString::fromLatin1(song.file));
        if (QFileInfo::exists(path))
            continue;
        QDir().mkpath(QFileInfo(path).absolutePath());
        // Named by everything that makes it: its place in the list decides its tone and cover.
        const QString kept = made.isEmpty() ? QString()
                                            : QDir(made).filePath(QStringLiteral("%1-%2").arg(n).arg(
                                                  QString::fromLatin1(song.file).replace(u'/', u'_')));
        if (!kept.isEmpty() && QFileInfo::exists(kept) && placeFile(kept, path)) {
            ++n;
            continue;
        }
        // Encoded beside its kept place and renamed into it whole, so that a run at the same
        // time never copies half a song; without a media root, straight into the music folder.
        QString output = path;
        if (!kept.isEmpty() && QDir().mkpath(made))
            output =
                QDir(made).filePath(QStringLiteral(".part-%1-%2")
                                        .arg(QUuid::createUuid().toString(QUuid::Id128), QFileInfo(kept).fileName()));
        QStringList arguments{QStringLiteral("-hide_banner"),
                              QStringLiteral("-loglevel"),
                              QStringLiteral("error"),
                              QStringLiteral("-y"),
                              QStringLiteral("-f"),
                              QStringLiteral("lavfi"),
                              QStringLiteral("-i"),
                              QStringLiteral("sine=frequency=%1:duration=%2").arg(330 + 110 * n).arg(3 + n)};
        if (song.cover) {
            if (!scratch)
                scratch.emplace();
            if (!scratch->isValid())
                return false;
            const QString cover = scratch->filePath(QStringLiteral("cover-%1.png").arg(n));
            if (!writeFile(cover, Pictures::card({}, QStringLiteral("song-%1").arg(n), 200, 200, "png")))
                return false;
            arguments << QStringLiteral("-i") << cover << QStringLiteral("-map") << QStringLiteral("0:a")
                      << QStringLiteral("-map") << QStringLiteral("1:v") << QStringLiteral("-c:v")
                      << QStringLiteral("png") << QStringLiteral("-disposition:v") << QStringLiteral("attached_pic");
        }
        if (path.endsWith(QLatin1String(".mp3")))
            arguments << QStringLiteral("-c:a") << QStringLiteral("libmp3lame") << QStringLiteral("-id3v2_version")
                      << QStringLiteral("3");
        else
            arguments << QStringLiteral("-c:a") << QStringLiteral("aac");
        arguments << QStringLiteral("-map_metadata") << QStringLiteral("-1");
        if (!song.title.isEmpty())
            arguments << QStringLiteral("-metadata") << QStringLiteral("title=") + song.title;
        if (!song.artist.isEmpty())
            arguments << QStringLiteral("-metadata") << QStringLiteral("artist=") + song.artist;
        arguments << output;
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"), arguments);
        if (!ffmpeg.waitForFinished(30000) || ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0) {
            if (output != path)
                QFile::remove(output);
            return false;
        }
        if (output != path) {
            // Another run may have kept the same song first: then ours goes.
            if (!QFile::rename(output, kept))
                QFile::remove(output);
            if (!placeFile(kept, path))
                return false;
        }
        ++n;
    }
    for (int i = 0; i < 2; ++i) {
        const QString clip = QDir(mediaRoot).filePath(MediaLibrary::clip(i));
        const QString video =
            QDir(videos).filePath(i == 0 ? QStringLiteral("家庭录像.mp4") : QStringLiteral("Holiday.mp4"));
        if (!mediaRoot.isEmpty() && QFileInfo::exists(clip) && !QFileInfo::exists(video))
            placeFile(clip, video);
    }
    return true;
}
