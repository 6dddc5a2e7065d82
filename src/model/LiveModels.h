#pragma once

#include <QStringList>

#include "RemoteModel.h"

#include <QMap>

// One programme-guide entry or hot programme. "type" stays in type; the inherited
// videoType is never filled.
struct VideoListModel : RemoteModel
{
    FieldValue startTime, endTime, percentage, intervalTime, englishName, chaneseName, imageLink, lpic, bpic, mpic,
        title, classId, videoId, director, actor, desc, oriTitle, now, next, icon, webImgLink, actorId, ctitle,
        descriptions, directorId, ids, label, origion, playInfo, score, type, year;

    VideoListModel() = default;
    explicit VideoListModel(const QJsonValue &json) { fillRecord(*this, json); }

    static const FieldTable<VideoListModel> &fields();
};

// One live channel. m3u8Arr (the play addresses) is an empty array when "m3u8" is missing,
// since the video screen counts it; m3u8JsonArr is "" then, as any raw value.
struct ChannelEpgModel : RemoteModel
{
    FieldValue channelId, zh_name, en_name, icon, icon2, city, title, m3u8JsonArr;
    FieldValue m3u8Arr = QJsonArray();
    QList<VideoListModel> epgsArr;

    ChannelEpgModel() = default;
    explicit ChannelEpgModel(const QJsonValue &json);

    // The play addresses of an "m3u8" value: its text entries in order; none when it is not
    // an array. Every screen and the player read a channel's addresses through this.
    static QStringList playAddresses(const QJsonValue &m3u8);
    QStringList playAddresses() const { return playAddresses(m3u8Arr); }

    static const FieldTable<ChannelEpgModel> &fields();
};

// One channel group.
struct ChannelListModel : RemoteModel
{
    FieldValue type, zh_name;
    QList<ChannelEpgModel> channelsArray;

    ChannelListModel() = default;
    explicit ChannelListModel(const QJsonValue &json) { fillRecord(*this, json); }

    static const FieldTable<ChannelListModel> &fields();
};

// The channel groups by position: 0 liveDataArray, 1 cctvArray, 2 tvArray, 3 and later
// localArray.
struct ChannelModel : RemoteModel
{
    QList<ChannelListModel> cctvArray, tvArray, localArray, liveDataArray;

    ChannelModel() = default;
    explicit ChannelModel(const QJsonValue &json);
};

// Every channel of the groups at positions 1, 2 and 4 under its zh_name; a later channel
// of the same name wins.
struct ChannelHistoryModel : RemoteModel
{
    QMap<QString, ChannelEpgModel> allLiveDict;

    ChannelHistoryModel() = default;
    explicit ChannelHistoryModel(const QJsonValue &json);
};

// The channels of a live play request.
struct LivePlayModel : RemoteModel
{
    QList<ChannelEpgModel> listArray;

    LivePlayModel() = default;
    explicit LivePlayModel(const QJsonValue &json) { fillRecord(*this, json, Paging::Read); }

    static const FieldTable<LivePlayModel> &fields();
};

// One channel's programme guide for one date.
struct LiveDetailModel : RemoteModel
{
    QList<VideoListModel> epgArr;

    LiveDetailModel() = default;
    explicit LiveDetailModel(const QJsonValue &json) { fillRecord(*this, json, Paging::Read); }

    static const FieldTable<LiveDetailModel> &fields();
};

// The hot programmes.
struct VideoModel : RemoteModel
{
    QList<VideoListModel> videoArray;

    VideoModel() = default;
    explicit VideoModel(const QJsonValue &json) { fillRecord(*this, json, Paging::Read); }

    static const FieldTable<VideoModel> &fields();
};

// One programme on air now.
struct RecommemndListModel : RemoteModel
{
    FieldValue title, director, actor, classId, imageLink, lpic, videoId, desc, bpic, webImgLink, ids, type, playInfo;
    QList<VideoListModel> epgsArr;

    RecommemndListModel() = default;
    explicit RecommemndListModel(const QJsonValue &json) { fillRecord(*this, json); }

    static const FieldTable<RecommemndListModel> &fields();
};

// The programmes on air now.
struct RecomendModel : RemoteModel
{
    QList<RecommemndListModel> recommendArr;

    RecomendModel() = default;
    explicit RecomendModel(const QJsonValue &json) { fillRecord(*this, json, Paging::Read); }

    static const FieldTable<RecomendModel> &fields();
};
