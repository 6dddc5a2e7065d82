#pragma once

#include <QList>
#include <QString>

// The playable media of the sample service: short MP4 clips and HLS playlists in two
// definitions, generated with ffmpeg into a cache folder on first use (nothing downloaded),
// and a live playlist whose window moves with the clock over the same segments.
class MediaLibrary
{
public:
    // Generates what is missing under folder/<version>; false when ffmpeg is missing or fails.
    // Safe when several processes start at once: each builds aside and renames into place.
    bool ensure(const QString &folder);
    bool isReady() const { return ready; }
    QString root() const { return rootDir; }
    bool generatedNow() const { return generated; }

    // Relative paths (under root) of the two clips and the two on-demand playlists.
    static QString clip(int n) { return n % 2 ? QStringLiteral("clip-b.mp4") : QStringLiteral("clip-a.mp4"); }
    static QString vodPlaylist(bool high)
    {
        return high ? QStringLiteral("vod/hd/index.m3u8") : QStringLiteral("vod/sd/index.m3u8");
    }

    // A live playlist of three segments for the given time: the media sequence is the number
    // of whole segment durations since the epoch, so the window moves with the clock.
    QByteArray livePlaylist(qint64 epochSeconds, const QString &segmentPrefix) const;
    // Absolute file for a path under root, or empty when it leaves root or does not exist.
    QString file(const QString &relativePath) const;

private:
    bool generate(const QString &target);
    void readSegments();

    QString rootDir;
    bool ready = false;
    bool generated = false;
    QList<QString> segments; // of the standard definition, in order
    double segmentSeconds = 2.0;
};
