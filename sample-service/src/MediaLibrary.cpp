/*
 * Builds the sample media once per cache folder and serves it from then on. ensure() looks for the
 * version folder's "complete" marker and calls generate() only when it is absent, then reads the
 * standard-definition playlist into the segment list that livePlaylist() cycles through.
 * generate() encodes into a side folder with a unique name and renames it into place only after
 * every ffmpeg run has succeeded and the marker is written, so a marker means a whole set.
 */
#include "MediaLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>
#include <QUuid>

#include <memory>
#include <vector>

Q_LOGGING_CATEGORY(lcSampleMedia, "tolva.sample.media")

namespace {

// Bumped whenever the generated set changes, so an old cache is never served.
const QString mediaVersion = QStringLiteral("media-v1");

// A six-second synthetic picture at 15 frames a second with a sine tone. A keyframe every 30
// frames, with scene-cut keyframes turned off, lands one every two seconds, so the two-second HLS
// segments can start on keyframes.
QStringList videoArgs(const QString &source, int width, int height)
{
    return {"-f",
            "lavfi",
            "-i",
            QStringLiteral("%1=size=%2x%3:rate=15:duration=6").arg(source).arg(width).arg(height),
            "-f",
            "lavfi",
            "-i",
            "sine=frequency=440:sample_rate=22050:duration=6",
            "-c:v",
            "libx264",
            "-preset",
            "ultrafast",
            "-tune",
            "zerolatency",
            "-pix_fmt",
            "yuv420p",
            "-g",
            "30",
            "-keyint_min",
            "30",
            "-sc_threshold",
            "0",
            "-c:a",
            "aac",
            "-b:a",
            "32k",
            "-shortest"};
}

} // namespace

bool MediaLibrary::ensure(const QString &folder)
{
    const QString target = QDir(folder).filePath(mediaVersion);
    // Reset on each call, so generatedNow() reports only this call's work; a present marker skips
    // generation entirely.
    generated = false;
    if (!QFileInfo::exists(QDir(target).filePath(QStringLiteral("complete")))) {
        if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty()) {
            qCWarning(lcSampleMedia) << "ffmpeg not found: the service runs without playable media";
            return false;
        }
        if (!generate(target))
            return false;
        generated = true;
    }
    // Canonical, because file() compares canonical paths against this root as a prefix.
    rootDir = QFileInfo(target).canonicalFilePath();
    readSegments();
    ready = !segments.isEmpty();
    return ready;
}

bool MediaLibrary::generate(const QString &target)
{
    QDir().mkpath(QFileInfo(target).absolutePath());
    // A unique side folder per call keeps runs that start at once from writing into each other's
    // output.
    const QString aside = target + QStringLiteral(".tmp-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QDir dir(aside);
    if (!dir.mkpath(QStringLiteral("vod/sd")) || !dir.mkpath(QStringLiteral("vod/hd")))
        return false;

    struct Job
    {
        QStringList args;
    };
    // Split on single spaces into separate arguments; none of these flags contains a space.
    const QString base = QStringLiteral("-hide_banner -loglevel error -y");
    std::vector<Job> jobs;
    auto mp4 = [&](const QString &source, const QString &name) {
        QStringList args = base.split(u' ') + videoArgs(source, 320, 180);
        args << "-movflags"
             << "+faststart" << dir.filePath(name);
        jobs.push_back({args});
    };
    auto hls = [&](int width, int height, const QString &folder) {
        QStringList args = base.split(u' ') + videoArgs(QStringLiteral("testsrc2"), width, height);
        args << "-f"
             << "hls"
             << "-hls_time"
             << "2"
             << "-hls_list_size"
             << "0"
             << "-hls_playlist_type"
             << "vod"
             << "-hls_segment_filename" << dir.filePath(folder + QStringLiteral("/seg%d.ts"))
             << dir.filePath(folder + QStringLiteral("/index.m3u8"));
        jobs.push_back({args});
    };
    mp4(QStringLiteral("testsrc2"), clip(0));
    mp4(QStringLiteral("smptebars"), clip(1));
    hls(320, 180, QStringLiteral("vod/sd"));
    hls(640, 360, QStringLiteral("vod/hd"));

    // The four encodes run side by side; each is a fraction of a second.
    std::vector<std::unique_ptr<QProcess>> processes;
    // All jobs start before any is waited on, so their encodes overlap.
    for (const Job &job : jobs) {
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QStringLiteral("ffmpeg"), job.args);
        processes.push_back(std::move(process));
    }
    bool ok = true;
    // Every process is waited on, even after one has failed; one that fails or runs past 30
    // seconds is killed and given a second to exit before the folder is removed.
    for (auto &process : processes) {
        if (!process->waitForFinished(30000) || process->exitStatus() != QProcess::NormalExit ||
            process->exitCode() != 0) {
            ok = false;
            process->kill();
            process->waitForFinished(1000);
        }
    }
    if (ok) {
        // The empty marker is created only after every encode succeeded; the file closes when
        // marker leaves scope.
        QFile marker(dir.filePath(QStringLiteral("complete")));
        ok = marker.open(QIODevice::WriteOnly);
    }
    if (!ok) {
        qCWarning(lcSampleMedia) << "ffmpeg could not generate the sample media";
        dir.removeRecursively();
        return false;
    }
    // Another process may have finished first; then its copy stays and ours goes.
    if (!QDir().rename(aside, target))
        dir.removeRecursively();
    // Judged by the target's marker, so losing the rename to another process that completed the
    // same set still returns true.
    return QFileInfo::exists(QDir(target).filePath(QStringLiteral("complete")));
}

void MediaLibrary::readSegments()
{
    // An unreadable playlist leaves the list empty, which makes ensure() report not ready.
    segments.clear();
    QFile playlist(QDir(rootDir).filePath(vodPlaylist(false)));
    if (!playlist.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray &line : playlist.readAll().split('\n')) {
        const QByteArray trimmed = line.trimmed();
        // 22 is the length of the tag prefix. The duration is kept at one second or more so
        // livePlaylist() never divides by zero; every other non-comment line is a segment name
        // relative to the playlist.
        if (trimmed.startsWith("#EXT-X-TARGETDURATION:"))
            segmentSeconds = qMax(1.0, trimmed.mid(22).toDouble());
        else if (!trimmed.isEmpty() && !trimmed.startsWith('#'))
            segments.append(QString::fromUtf8(trimmed));
    }
}

QByteArray MediaLibrary::livePlaylist(qint64 epochSeconds, const QString &segmentPrefix) const
{
    if (segments.isEmpty())
        return {};
    // Example with three two-second segments at epoch second 1001: sequence is 500, and the window
    // holds 500, 501 and 502, mapped to segments 2, 0 and 1, with a discontinuity before 501 where
    // the pool restarts. The restarts before the window are the multiples of 3 from 1 to 499, so
    // the discontinuity sequence is (500 - 1) / 3 = 166.
    const qint64 duration = qint64(segmentSeconds);
    const qint64 count = segments.size();
    const qint64 sequence = epochSeconds / duration;
    QByteArray text = "#EXTM3U\n#EXT-X-VERSION:3\n";
    text += "#EXT-X-TARGETDURATION:" + QByteArray::number(duration) + "\n";
    text += "#EXT-X-MEDIA-SEQUENCE:" + QByteArray::number(sequence) + "\n";
    // Each wrap of the segment pool starts a discontinuity; those already out of the window count.
    text += "#EXT-X-DISCONTINUITY-SEQUENCE:" + QByteArray::number(sequence > 0 ? (sequence - 1) / count : 0) + "\n";
    for (qint64 i = 0; i < 3; ++i) {
        const qint64 s = sequence + i;
        if (s > 0 && s % count == 0)
            text += "#EXT-X-DISCONTINUITY\n";
        text += "#EXTINF:" + QByteArray::number(segmentSeconds, 'f', 3) + ",\n";
        text += (segmentPrefix + segments.at(s % count)).toUtf8() + "\n";
    }
    return text;
}

QString MediaLibrary::file(const QString &relativePath) const
{
    if (!ready)
        return {};
    const QString path = QFileInfo(QDir(rootDir).filePath(relativePath)).canonicalFilePath();
    // A missing file has an empty canonical path. Requiring the root plus a slash as prefix
    // rejects the root itself and any path, through ../ or a symbolic link, that resolves outside
    // it; folders are rejected too.
    if (path.isEmpty() || !path.startsWith(rootDir + u'/') || !QFileInfo(path).isFile())
        return {};
    return path;
}
