#include "Catalogue.h"

// Two series for the episodes module's edge cases: a list that needs a third section of one
// episode, and play sources of different lengths (a position chosen on the longer one falls
// past the end of the shorter).
QString Catalogue::longSeriesId()
{
    return QStringLiteral("190061");
}

QString Catalogue::unevenSeriesId()
{
    return QStringLiteral("190025");
}

QList<CatalogueVideo> Catalogue::episodeSeries()
{
    auto series = [](const QString &id, const QString &title, int episodes, const QList<CatalogueSource> &sources) {
        CatalogueVideo video;
        video.id = id;
        video.videoId = QStringLiteral("vd") + id;
        video.classId = QStringLiteral("T");
        video.column = QStringLiteral("tv");
        video.title = title;
        video.alias = title;
        video.director = QStringLiteral("周明远");
        video.actors = {QStringLiteral("林若溪"), QStringLiteral("何子墨")};
        video.region = QStringLiteral("内地");
        video.genre = QStringLiteral("剧情");
        video.year = QStringLiteral("2015");
        video.score = QStringLiteral("8.1");
        video.playCount = 52000;
        video.episodes = episodes;
        video.updateTime = QStringLiteral("2015-03-01 20:00:00");
        video.firstLetter = QStringLiteral("C");
        video.desc = QStringLiteral("《%1》是一部内地剧情电视剧。").arg(title);
        video.sources = sources;
        return video;
    };
    return {
        series(longSeriesId(), QStringLiteral("长河岁月"), 61,
               {{QStringLiteral("青橙视频"), QStringLiteral("qingcheng")},
                {QStringLiteral("蓝鲸影院"), QStringLiteral("lanjing")}}),
        series(unevenSeriesId(), QStringLiteral("双城来信"), 20,
               {{QStringLiteral("青橙视频"), QStringLiteral("qingcheng"), 20},
                {QStringLiteral("飞鱼TV"), QStringLiteral("feiyu"), 5}}),
    };
}
