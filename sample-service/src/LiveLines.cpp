// The switch that ends or breaks one line of a live channel while the other plays on.
#include "SampleServicePrivate.h"

namespace {

QString lineKey(const QString &channelId, int line)
{
    return channelId + QLatin1Char('/') + QString::number(line);
}

// The playlist as it stands, cut after its first segment and closed: a player plays that
// segment and then meets the end of the stream.
QByteArray endedPlaylist(const QByteArray &live)
{
    QByteArray text;
    bool segmentTaken = false;
    for (const QByteArray &line : live.split('\n')) {
        if (line.isEmpty())
            continue;
        text += line + '\n';
        if (!line.startsWith('#')) {
            segmentTaken = true;
            break;
        }
    }
    return segmentTaken ? text + "#EXT-X-ENDLIST\n" : text;
}

} // namespace

void SampleService::setLiveLine(const QString &channelId, int line, LiveLine state)
{
    QMutexLocker lock(&d->mutex);
    if (state == LiveLine::Playing)
        d->liveLines.remove(lineKey(channelId, line));
    else
        d->liveLines.insert(lineKey(channelId, line), state);
}

void SampleService::clearLiveLines()
{
    QMutexLocker lock(&d->mutex);
    d->liveLines.clear();
}

std::optional<HttpReply> SampleService::Private::liveLineReply(const QString &channelId,
                                                               const ServerRequest &request) const
{
    const int line = request.param(QStringLiteral("line")) == QLatin1String("2") ? 2 : 1;
    const LiveLine state = liveLines.value(lineKey(channelId, line), LiveLine::Playing);
    if (state == LiveLine::Broken)
        return HttpReply::text(503, "line down\n");
    if (state != LiveLine::Ended)
        return std::nullopt;
    HttpReply reply =
        HttpReply::text(200,
                        endedPlaylist(mediaLibrary.livePlaylist(QDateTime::currentSecsSinceEpoch(),
                                                                base() + QStringLiteral("/media/vod/sd/"))),
                        "application/vnd.apple.mpegurl");
    reply.headers.append({QByteArray("Cache-Control"), QByteArray("no-cache")});
    return reply;
}
