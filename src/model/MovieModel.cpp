/*
 * Field tables and constructors for video replies: play sources, list videos, paged lists split by
 * update day, and a source's episodes. MovieListModel lets fillRecord fill its mapped fields, then
 * reads "details" itself. MovieModel fills listArray, then copies each item that has a date text
 * into the today or the earlier array. The comparison is against CommonMethod's date text for a
 * given time. starNames splits the actor text into names.
 */
#include "MovieModel.h"

#include "CommonMethod.h"

const FieldTable<MoviePlayDetailModel> &MoviePlayDetailModel::fields()
{
    using M = MoviePlayDetailModel;
    static const FieldTable<M> table{
        {"allCount", &M::allCount},
        {"bHiden", &M::bHiden},
        {"charge", &M::charge},
        {"deTitle", &M::deTitle},
        {"description", &M::descriptions},
        {"failure", &M::failure},
        {"high", &M::high},
        {"id", &M::ids},
        {"isTrailers", &M::isTrailers},
        {"key", &M::key},
        {"key_en", &M::key_en},
        {"link", &M::link},
        {"online", &M::online},
        {"orderNum", &M::orderNum},
        {"playerParam", &M::playerParam},
        {"states", &M::states},
    };
    return table;
}

const FieldTable<MovieListModel> &MovieListModel::fields()
{
    using M = MovieListModel;
    // The table also maps keys such as birthday, profession and sex, so this one record type holds
    // any reply that carries them.
    static const FieldTable<M> table{
        {"classId", &M::classId},
        {"id", &M::ids},
        {"title", &M::title},
        {"alias", &M::alias},
        {"imageLink", &M::imageLink},
        {"desc", &M::desc},
        {"lpic", &M::lpic},
        {"bpic", &M::bpic},
        {"hpic", &M::hpic},
        {"mpic", &M::mpic},
        {"year", &M::year},
        {"score", &M::score},
        {"allcount", &M::allcount},
        {"videoId", &M::videoId},
        {"videoType", &M::videoType},
        {"states", &M::states},
        {"publishTime", &M::publishTime},
        {"updateTime", &M::updateTime},
        {"playCount", &M::playCount},
        {"director", &M::director},
        {"actor", &M::actor},
        {"channel_en", &M::channel_en},
        {"channel_zh", &M::channel_zh},
        {"douban_score", &M::douban_score},
        {"bePlay", &M::bePlay},
        {"type", &M::type},
        {"origion", &M::origion},
        {"videoLength", &M::videoLength},
        {"webSites", &M::webSites},
        {"webId", &M::webId},
        {"classify", &M::classify},
        {"url", &M::url},
        {"birthday", &M::birthday},
        {"firstLetter", &M::firstLetter},
        {"image", &M::image},
        {"name", &M::name},
        {"profession", &M::profession},
        {"profile", &M::profile},
        {"region", &M::region},
        {"sex", &M::sex},
        {"sina_count", &M::sina_count},
        {"otherName", &M::otherName},
    };
    return table;
}

QStringList MovieListModel::starNames() const
{
    // keyText turns a numeric actor into its number text, and any other value into "", which then
    // yields an empty list.
    const QString text = RecordJson::keyText(actor);
    // Example: "A||B" gives A, "", B; a text without "|" gives a single name.
    if (text.contains(u'|'))
        return text.split(u'|', Qt::KeepEmptyParts);
    return text.isEmpty() ? QStringList() : QStringList{text};
}

MovieListModel::MovieListModel(const QJsonValue &json)
{
    // "details" is left out of the table because its shape decides which member receives it.
    const QJsonValue value = fillRecord(*this, json).value(QLatin1String("details"));
    if (value.isArray())
        details = RecordJson::listOf<MoviePlayDetailModel>(value.toArray());
    else
        detailString = value.isUndefined() ? RecordJson::emptyText() : value;
}

const FieldTable<MovieModel> &MovieModel::fields()
{
    static const FieldTable<MovieModel> table{{"list", &MovieModel::listArray}};
    return table;
}

MovieModel::MovieModel(const QJsonValue &json, const QDateTime &now)
{
    fillRecord(*this, json, Paging::Read);
    // Today is taken from the passed-in time, not the clock, so the split can be run against a
    // fixed time; the default argument is WallClock::now().
    const QString todayText = CommonMethod::getTodaySystemData(now);
    for (const MovieListModel &item : std::as_const(listArray)) {
        // Only a date text decides; a number or null leaves the item in listArray alone,
        // and a text shorter than a date is compared whole.
        if (!item.updateTime.isString())
            continue;
        const QString date = item.updateTime.toString();
        if (date.isEmpty())
            continue;
        (date.left(10) == todayText ? todayArray : yestodayArray).append(item);
    }
}

const FieldTable<SeriesModel> &SeriesModel::fields()
{
    static const FieldTable<SeriesModel> table{{"list", &SeriesModel::seriesArr}};
    return table;
}
