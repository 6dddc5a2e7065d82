/*
 * Field tables and constructors for live-TV replies: programme-guide entries, channels, channel
 * groups and on-air programmes, plus the helper that reads a channel's play addresses.
 * Constructors first let fillRecord fill the mapped fields. ChannelEpgModel then takes its raw
 * "m3u8" value itself. ChannelModel and ChannelHistoryModel sort the groups under "list" by their
 * position in the array. Every table is a function-local static built on first use.
 */
#include "LiveModels.h"

const FieldTable<VideoListModel> &VideoListModel::fields()
{
    using M = VideoListModel;
    static const FieldTable<M> table{
        {"startTime", &M::startTime},
        {"endTime", &M::endTime},
        {"percentage", &M::percentage},
        {"intervalTime", &M::intervalTime},
        {"englishName", &M::englishName},
        {"chaneseName", &M::chaneseName},
        {"imageLink", &M::imageLink},
        {"lpic", &M::lpic},
        {"bpic", &M::bpic},
        {"mpic", &M::mpic},
        {"title", &M::title},
        {"classId", &M::classId},
        {"videoId", &M::videoId},
        {"director", &M::director},
        {"actor", &M::actor},
        {"desc", &M::desc},
        {"oriTitle", &M::oriTitle},
        {"now", &M::now},
        {"next", &M::next},
        {"icon", &M::icon},
        {"webImgLink", &M::webImgLink},
        {"actorId", &M::actorId},
        {"ctitle", &M::ctitle},
        {"description", &M::descriptions},
        {"directorId", &M::directorId},
        {"id", &M::ids},
        {"label", &M::label},
        {"origion", &M::origion},
        {"playInfo", &M::playInfo},
        {"score", &M::score},
        {"type", &M::type},
        {"year", &M::year},
    };
    return table;
}

const FieldTable<ChannelEpgModel> &ChannelEpgModel::fields()
{
    using M = ChannelEpgModel;
    // "m3u8Json" fills the raw m3u8JsonArr. "m3u8" is kept out of this table so that the
    // constructor decides when m3u8Arr leaves its empty-array default.
    static const FieldTable<M> table{
        {"channelId", &M::channelId}, {"zh_name", &M::zh_name},      {"en_name", &M::en_name},
        {"icon", &M::icon},           {"icon2", &M::icon2},          {"city", &M::city},
        {"title", &M::title},         {"m3u8Json", &M::m3u8JsonArr}, {"epgs", &M::epgsArr},
    };
    return table;
}

ChannelEpgModel::ChannelEpgModel(const QJsonValue &json)
{
    const QJsonValue value = fillRecord(*this, json).value(QLatin1String("m3u8"));
    // Only a missing key keeps the default. A present null or a non-array value is stored as it
    // is, and playAddresses then yields no address for it.
    if (!value.isUndefined())
        m3u8Arr = value;
}

const FieldTable<ChannelListModel> &ChannelListModel::fields()
{
    using M = ChannelListModel;
    static const FieldTable<M> table{{"type", &M::type}, {"zh_name", &M::zh_name}, {"channels", &M::channelsArray}};
    return table;
}

ChannelModel::ChannelModel(const QJsonValue &json)
{
    const QJsonObject object = fillRecord(*this, json, Paging::Read);
    // arrayAt gives an empty array when "list" is missing or not an array, which leaves all four
    // lists empty.
    const QJsonArray groups = RecordJson::arrayAt(object, QLatin1String("list"));
    // Example: five groups put group 0 in liveDataArray, 1 in cctvArray, 2 in tvArray, and 3 then
    // 4 in localArray.
    for (qsizetype i = 0; i < groups.size(); ++i) {
        ChannelListModel group(groups.at(i));
        if (i == 0)
            liveDataArray.append(std::move(group));
        else if (i == 1)
            cctvArray.append(std::move(group));
        else if (i == 2)
            tvArray.append(std::move(group));
        else
            localArray.append(std::move(group));
    }
}

ChannelHistoryModel::ChannelHistoryModel(const QJsonValue &json)
{
    const QJsonObject object = fillRecord(*this, json, Paging::Read);
    const QJsonArray groups = RecordJson::arrayAt(object, QLatin1String("list"));
    // Positions rise, so the break stops at the first one past the end; with three groups only
    // positions 1 and 2 are read.
    for (const qsizetype position : {1, 2, 4}) {
        if (position >= groups.size())
            break;
        // Each group is built whole just to read its channels. Channels whose zh_name is neither
        // text nor a number all key under "", and the last such channel wins.
        for (const ChannelEpgModel &channel : ChannelListModel(groups.at(position)).channelsArray)
            allLiveDict.insert(RecordJson::keyText(channel.zh_name), channel);
    }
}

const FieldTable<LivePlayModel> &LivePlayModel::fields()
{
    static const FieldTable<LivePlayModel> table{{"list", &LivePlayModel::listArray}};
    return table;
}

const FieldTable<LiveDetailModel> &LiveDetailModel::fields()
{
    static const FieldTable<LiveDetailModel> table{{"list", &LiveDetailModel::epgArr}};
    return table;
}

const FieldTable<VideoModel> &VideoModel::fields()
{
    static const FieldTable<VideoModel> table{{"list", &VideoModel::videoArray}};
    return table;
}

const FieldTable<RecommemndListModel> &RecommemndListModel::fields()
{
    using M = RecommemndListModel;
    static const FieldTable<M> table{
        {"title", &M::title},
        {"director", &M::director},
        {"actor", &M::actor},
        {"classId", &M::classId},
        {"imageLink", &M::imageLink},
        {"lpic", &M::lpic},
        {"videoId", &M::videoId},
        {"desc", &M::desc},
        {"bpic", &M::bpic},
        {"epgs", &M::epgsArr},
        {"webImgLink", &M::webImgLink},
        {"id", &M::ids},
        {"type", &M::type},
        {"playInfo", &M::playInfo},
    };
    return table;
}

const FieldTable<RecomendModel> &RecomendModel::fields()
{
    static const FieldTable<RecomendModel> table{{"list", &RecomendModel::recommendArr}};
    return table;
}

QStringList ChannelEpgModel::playAddresses(const QJsonValue &m3u8)
{
    QStringList urls;
    // A value that is not an array, such as null or the "" of a missing key, converts to an empty
    // array. Entries that are not text are skipped, not converted: ["a", 3, "b"] gives a and b.
    for (const QJsonValue &url : m3u8.toArray()) {
        if (url.isString())
            urls.append(url.toString());
    }
    return urls;
}
