#include "ColumnModels.h"

#include "AppManager.h"

namespace {

// The "value" of every entry that has a text (or number) one; the tab lists hold texts only.
QStringList valuesOf(const QJsonArray &entries, const std::function<void(const QJsonObject &)> &each = {})
{
    QStringList values;
    for (const auto &element : entries) {
        const QJsonObject entry = element.toObject();
        const QJsonValue value = entry.value(QLatin1String("value"));
        if (!value.isString() && !value.isDouble()) {
            qCDebug(lcModel) << "tab entry without a text value skipped";
            continue;
        }
        values.append(RecordJson::keyText(value));
        if (each)
            each(entry);
    }
    return values;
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
    itemsArr = valuesOf(RecordJson::arrayAt(object, QLatin1String("tagValue")), [this](const QJsonObject &entry) {
        if (entry.value(QLatin1String("value")) == QJsonValue(QStringLiteral("足球")))
            footballArr += valuesOf(RecordJson::arrayAt(entry, QLatin1String("tagSecValue")));
    });
}

const FieldTable<SubItemModel> &SubItemModel::fields()
{
    static const FieldTable<SubItemModel> table{};
    return table;
}

SubItemModel::SubItemModel(const QJsonValue &json)
{
    const QJsonObject object = fillRecord(*this, json, Paging::Read);
    for (const SubItemListModel &column : RecordJson::listAt<SubItemListModel>(object, QLatin1String("list"))) {
        itemsDic.insert(RecordJson::keyText(column.name), column.itemsArr);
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
    for (const FilterListModel &column : std::as_const(dataArray))
        filters.insert(RecordJson::keyText(column.name), column.filterDataArr);
}

const FieldTable<TopListModel> &TopListModel::fields()
{
    using M = TopListModel;
    static const FieldTable<M> table{
        {"bpic", &M::bpic},           {"channel", &M::channel},       {"channelId", &M::channelId},
        {"channelName", &M::channelName}, {"dimension", &M::dimension}, {"endDate", &M::endDate},
        {"flag", &M::flag},           {"floating", &M::floating},     {"hpic", &M::hpic},
        {"id", &M::ids},              {"imageLink", &M::imageLink},   {"lpic", &M::lpic},
        {"mpic", &M::mpic},           {"rank", &M::rank},             {"startDate", &M::startDate},
        {"title", &M::title},         {"type", &M::type},             {"value", &M::value},
        {"videoId", &M::videoId},     {"week", &M::week},             {"year", &M::year},
        {"videoType", &M::videoType},
    };
    return table;
}

const FieldTable<TopModel> &TopModel::fields()
{
    static const FieldTable<TopModel> table{{"list", &TopModel::dataArray}};
    return table;
}
