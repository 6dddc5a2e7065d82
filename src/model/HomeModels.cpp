/*
 * Field tables and constructors for the home-screen replies: section blocks, banner posters,
 * column features, recommendations and hot search words. Each fields() table maps reply keys to
 * members for fillRecord. A constructor that needs more than a table first lets fillRecord fill
 * the mapped and paging members, then walks the object fillRecord returns to build a map or a flat
 * list. Each table is a function-local static, built once on first use.
 */
#include "HomeModels.h"

const FieldTable<HomeMovieListModel> &HomeMovieListModel::fields()
{
    using M = HomeMovieListModel;
    static const FieldTable<M> table{{"name", &M::name}, {"name_zh", &M::name_zh}, {"list", &M::mListArray}};
    return table;
}

HomeMovieModel::HomeMovieModel(const QJsonValue &json)
{
    const QJsonObject object = fillRecord(*this, json, Paging::Read);
    // The blocks are read a second time through listAt because the map is keyed on each block's
    // name. keyText gives "" for a name that is neither text nor a number, so all such blocks
    // share one entry.
    for (const HomeMovieListModel &block : RecordJson::listAt<HomeMovieListModel>(object, QLatin1String("list")))
        movieTypeDict.insert(RecordJson::keyText(block.name), block.mListArray);
}

const FieldTable<PosterListModel> &PosterListModel::fields()
{
    using M = PosterListModel;
    static const FieldTable<M> table{
        {"id", &M::ids},
        {"title", &M::title},
        {"position", &M::position},
        {"bImage", &M::bImage},
        {"sImage", &M::sImage},
        {"videoType", &M::videoType},
        {"videoId", &M::videoId},
        {"webId", &M::webId},
        {"linkUrl", &M::linkUrl},
        {"description", &M::descriptions},
        {"sort", &M::sort},
    };
    return table;
}

const FieldTable<PosterModel> &PosterModel::fields()
{
    static const FieldTable<PosterModel> table{{"list", &PosterModel::pListArray}};
    return table;
}

CategoryBigModel::CategoryBigModel(const QJsonValue &json)
{
    const QJsonObject object = fillRecord(*this, json, Paging::Read);
    // Every key is visited, paging keys included. A paging key holding a number or text fails the
    // array test and is skipped. Example: {"movie": [{...}, {...}], "pageSize": 20} gives one
    // entry, "movie", built from its first video only.
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const QJsonValue value = *it;
        const QJsonArray videos = value.toArray();
        if (!value.isArray() || videos.isEmpty() || !videos.first().isObject())
            continue;
        cateDict.insert(it.key(), MovieListModel(videos.first()));
    }
}

const FieldTable<RecommendForYouListModel> &RecommendForYouListModel::fields()
{
    using M = RecommendForYouListModel;
    static const FieldTable<M> table{{"label", &M::label}, {"video", &M::videoArray}};
    return table;
}

RecommendForYouModel::RecommendForYouModel(const QJsonValue &json)
{
    const QJsonObject object = fillRecord(*this, json, Paging::Read);
    // Groups are flattened in reply order and their labels dropped; groups of 3 and 2 videos give
    // a listArray of 5.
    for (const auto &group : RecordJson::listAt<RecommendForYouListModel>(object, QLatin1String("list")))
        listArray.append(group.videoArray);
}

const FieldTable<HotSearchListModel> &HotSearchListModel::fields()
{
    using M = HotSearchListModel;
    static const FieldTable<M> table{
        {"word", &M::word},
        {"classId", &M::classId},
        {"videoId", &M::videoId},
        {"imageLink", &M::imageLink},
    };
    return table;
}

HotSeachModel::HotSeachModel(const QJsonValue &json)
{
    // A letter's position here is its map key's offset from 100, so reordering this table moves
    // classes to other keys.
    static const QLatin1String classes[] = {QLatin1String("M"), QLatin1String("T"), QLatin1String("E"),
                                            QLatin1String("C"), QLatin1String("D")};
    const QJsonObject object = fillRecord(*this, json, Paging::Read);
    // All five keys go in before any word, so a class with no words reads as an empty list rather
    // than a missing key.
    for (int i = 0; i < 5; ++i)
        hotSearchDic.insert(100 + i, {});
    for (const HotSearchListModel &word : RecordJson::listAt<HotSearchListModel>(object, QLatin1String("list"))) {
        for (int i = 0; i < 5; ++i) {
            // Only a text classId can match, so a numeric classId, or a letter outside the five,
            // lands nowhere. Example: "E" matches at i = 2 and goes under 102.
            if (word.classId.isString() && word.classId.toString() == classes[i]) {
                hotSearchDic[100 + i].append(word);
                break;
            }
        }
    }
}
