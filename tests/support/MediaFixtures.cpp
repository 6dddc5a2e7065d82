/*
 * Makes song and video files for media tests by running the ffmpeg command line on generated
 * sources. Each writer builds an argument list, creates the target's folder and passes the list to
 * one helper that runs the process and reports success.
 */
#include "MediaFixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

namespace MediaFixtures {

namespace {

// -y overwrites an existing file. ffmpeg's errors go to the test's own stderr. The helper returns
// false when ffmpeg cannot start, runs past 60 s, crashes, or exits non-zero.
bool ffmpeg(const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral("ffmpeg"), QStringList{"-hide_banner", "-loglevel", "error", "-y"} + arguments);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

// The cover is a 32×32 PNG in a temporary folder that lasts until this function returns. ffmpeg
// has finished with it by then.
bool writeSong(const QString &path, const Song &song)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QTemporaryDir scratch;
    QStringList arguments{"-f", "lavfi", "-i", QStringLiteral("sine=frequency=440:duration=%1").arg(song.seconds)};
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (song.cover.isValid()) {
        QImage cover(32, 32, QImage::Format_RGB32);
        cover.fill(song.cover);
        const QString coverPath = scratch.filePath(QStringLiteral("cover.png"));
        if (!cover.save(coverPath))
            return false;
        // Maps the tone as audio and the picture as an attached cover, so the output holds both
        // streams.
        arguments << "-i" << coverPath << "-map"
                  << "0:a"
                  << "-map"
                  << "1:v"
                  << "-c:v"
                  << "png"
                  << "-disposition:v"
                  << "attached_pic";
    }
    // The codec is chosen by suffix; any other suffix is left to ffmpeg's own default.
    if (suffix == QLatin1String("mp3"))
        arguments << "-c:a"
                  << "libmp3lame"
                  << "-id3v2_version"
                  << "3";
    else if (suffix == QLatin1String("m4a"))
        arguments << "-c:a"
                  << "aac";
    // Dropping inherited metadata leaves only the title and artist tags set below.
    arguments << "-map_metadata"
              << "-1";
    if (!song.title.isEmpty())
        arguments << "-metadata" << QStringLiteral("title=%1").arg(song.title);
    if (!song.artist.isEmpty())
        arguments << "-metadata" << QStringLiteral("artist=%1").arg(song.artist);
    arguments << path;
    return ffmpeg(arguments);
}

bool writeVideo(const QString &path, double seconds)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return ffmpeg({"-f", "lavfi", "-i", QStringLiteral("color=c=0x3050c0:s=16x16:r=1:d=%1").arg(seconds), "-c:v",
                   "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", path});
}

} // namespace MediaFixtures
