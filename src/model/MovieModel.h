#pragma once

#include "RemoteModel.h"
#include "WallClock.h"

#include <QDateTime>

#include <optional>

// One play source of a video, or one episode of a play source.
struct MoviePlayDetailModel : RemoteModel
{
    FieldValue allCount, bHiden, charge, deTitle, descriptions, failure, high, ids, isTrailers, key, key_en, link,
        online, orderNum, playerParam, states;

    MoviePlayDetailModel() = default;
    explicit MoviePlayDetailModel(const QJsonValue &json) { fillRecord(*this, json); }

    static const FieldTable<MoviePlayDetailModel> &fields();
};

// One video of a list, or the single video of the detail reply with its play sources.
// The key "videoType" fills the inherited videoType; "type" is the genre.
struct MovieListModel : RemoteModel
{
    FieldValue classId, ids, title, alias, imageLink, desc, lpic, bpic, hpic, mpic, year, score, allcount, videoId,
        states, publishTime, updateTime, playCount, director, actor, channel_en, channel_zh, douban_score, bePlay, type,
        origion, videoLength, webSites, webId, classify, url, birthday, firstLetter, image, name, profession, profile,
        region, sex, sina_count, otherName;
    // "details" fills exactly one of these: the play sources when it is an array, the raw
    // value (or "" when missing) otherwise. The other one stays unset.
    std::optional<QList<MoviePlayDetailModel>> details;
    FieldValue detailString;

    MovieListModel() = default;
    explicit MovieListModel(const QJsonValue &json);

    // The celebrity names of actor, as every detail reply refills the shared list with them:
    // the pieces between "|" (empty ones too), else the whole text unless it is empty.
    QStringList starNames() const;

    static const FieldTable<MovieListModel> &fields();
};

// A paged video list (the object under "tolva"). Items updated today also go to todayArray,
// items of an earlier (or otherwise different) date to yestodayArray; items without a date
// text only to listArray. Each array keeps the reply order.
struct MovieModel : RemoteModel
{
    QList<MovieListModel> listArray, yestodayArray, todayArray;

    MovieModel() = default;
    explicit MovieModel(const QJsonValue &json, const QDateTime &now = WallClock::now());

    static const FieldTable<MovieModel> &fields();
};

// The episodes of one play source.
struct SeriesModel : RemoteModel
{
    QList<MoviePlayDetailModel> seriesArr;

    SeriesModel() = default;
    explicit SeriesModel(const QJsonValue &json) { fillRecord(*this, json, Paging::Read); }

    static const FieldTable<SeriesModel> &fields();
};
