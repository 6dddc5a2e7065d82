/*
 * Parses the column configuration, filter and top-list replies into records, and merges the tab
 * and filter replies into AppManager's shared dictionaries. Each fields() table maps JSON keys to
 * members for fillRecord, and the constructors then walk the nested arrays themselves.
 * SubItemListModel collects a column's tab texts, plus the sub-tab texts of its "足球" tab only.
 * SubItemModel keys these by column name and inserts them into itemDictionary. FilterModel inserts
 * each column's filter dimensions into allFilerDictionary under the column's name.
 */
#include "ColumnModels.h"

#include "AppManager.h"

namespace {

// Appends an entry's "value" when it is a text (or a number); the tab lists hold texts only.
bool appendValue(QStringList &values, const QJsonValue &entry)
{
    // An entry that is not an object yields an empty object whose "value" is undefined, so it is
    // skipped like an entry without a value.
    const QJsonValue value = entry.toObject().value(QLatin1String("value"));
    if (!value.isString() && !value.isDouble()) {
        qCDebug(lcModel) << "tab entry without a text value skipped";
        return false;
    }
    values.append(RecordJson::keyText(value));
    return true;
}

} // namespace

const FieldTable<SubItemListModel> &SubItemListModel::fields()
{
    static const FieldTable<SubItemListModel> table{
        {"name", &SubItemListModel::name},
        {"name_zh", &SubItemListModel::name_zh},
    };
    return table;
}

SubItemListModel::SubItemListModel(const QJsonValue &json)
{
    const QJsonObject object = fillRecord(*this, json);
    for (const auto &entry : RecordJson::arrayAt(object, QLatin1String("tagValue"))) {
        // last() is read only after a successful append, so it is always this entry's own text. A
        // skipped entry short-circuits first, so an earlier tab's "足球" is never matched twice.
        if (!appendValue(itemsArr, entry) || itemsArr.last() != QStringLiteral("足球"))
            continue;
        // Sub-tabs of every "足球" tab in the column accumulate in the one footballArr.
        for (const auto &sub : RecordJson::arrayAt(entry, QLatin1String("tagSecValue")))
            appendValue(footballArr, sub);
    }
}

SubItemModel::SubItemModel(const QJsonValue &json)
{
    const QJsonObject object = fillRecord(*this, json, Paging::Read);
    for (const SubItemListModel &column : RecordJson::listAt<SubItemListModel>(object, QLatin1String("list"))) {
        itemsDic.insert(RecordJson::keyText(column.name), column.itemsArr);
        // Every column with football sub-tabs writes them under the same fixed key "football", so
        // the last such column in the list wins.
        if (!column.footballArr.isEmpty())
            itemsDic.insert(QStringLiteral("football"), column.footballArr);
    }
    AppManager::instance().itemDictionary.insert(itemsDic);
}

const FieldTable<FilterDetailModel> &FilterDetailModel::fields()
{
    static const FieldTable<FilterDetailModel> table{
        {"name", &FilterDetailModel::name},
        {"filed", &FilterDetailModel::filed},
    };
    return table;
}

FilterDetailModel::FilterDetailModel(const QJsonValue &json)
{
    // A missing "values" keeps the empty-array default. A present one replaces it even when it is
    // null, because null is not undefined.
    const QJsonValue value = fillRecord(*this, json).value(QLatin1String("values"));
    if (!value.isUndefined())
        valuesArray = value;
}

const FieldTable<FilterListModel> &FilterListModel::fields()
{
    using M = FilterListModel;
    static const FieldTable<M> table{
        {"id", &M::ids},
        {"name", &M::name},
        {"name_zh", &M::name_zh},
        {"list", &M::filterDataArr},
    };
    return table;
}

const FieldTable<FilterModel> &FilterModel::fields()
{
    static const FieldTable<FilterModel> table{{"list", &FilterModel::dataArray}};
    return table;
}

FilterModel::FilterModel(const QJsonValue &json)
{
    fillRecord(*this, json, Paging::Read);
    auto &filters = AppManager::instance().allFilerDictionary;
    // std::as_const keeps the range-for from detaching the implicitly shared QList.
    for (const FilterListModel &column : std::as_const(dataArray))
        filters.insert(RecordJson::keyText(column.name), column.filterDataArr);
}

const FieldTable<TopListModel> &TopListModel::fields()
{
    using M = TopListModel;
    static const FieldTable<M> table{
        {"bpic", &M::bpic},           {"channel", &M::channel},
        {"channelId", &M::channelId}, {"channelName", &M::channelName},
        {"dimension", &M::dimension}, {"endDate", &M::endDate},
        {"flag", &M::flag},           {"floating", &M::floating},
        {"hpic", &M::hpic},           {"id", &M::ids},
        {"imageLink", &M::imageLink}, {"lpic", &M::lpic},
        {"mpic", &M::mpic},           {"rank", &M::rank},
        {"startDate", &M::startDate}, {"title", &M::title},
        {"type", &M::type},           {"value", &M::value},
        {"videoId", &M::videoId},     {"week", &M::week},
        {"year", &M::year},           {"videoType", &M::videoType},
    };
    return table;
}

const FieldTable<TopModel> &TopModel::fields()
{
    static const FieldTable<TopModel> table{{"list", &TopModel::dataArray}};
    return table;
}
