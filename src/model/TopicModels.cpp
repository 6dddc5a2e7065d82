/*
 * Declares the key tables of the topic, celebrity and news records and builds the sports groups by
 * hand. A list member in a table is filled through listOf, so nested records such as a topic's
 * videos or a video's celebrities are decoded in the same pass as their parent. SportsTagModel
 * keeps two views of the same groups: the labels in reply order, and a map from label to news
 * items.
 */
#include "TopicModels.h"

#include <QJsonDocument>

const FieldTable<SpecialListModel> &SpecialListModel::fields()
{
    using M = SpecialListModel;
    // "videoType" fills the videoType member inherited from RemoteModel, which an item record
    // otherwise leaves Undefined. The singular "description" fills descriptions. "list" goes into
    // a plain FieldValue, so it stays the decoded array rather than records.
    static const FieldTable<M> table{
        {"id", &M::ids},
        {"name", &M::name},
        {"videoType", &M::videoType},
        {"imageLink", &M::imageLink},
        {"androidImgLink", &M::androidImgLink},
        {"normalImgLink", &M::normalImgLink},
        {"description", &M::descriptions},
        {"list", &M::list},
    };
    return table;
}

const FieldTable<SpecialModel> &SpecialModel::fields()
{
    // Only "list" is read here; the constructor's Paging::Read fills the paging fields before it.
    static const FieldTable<SpecialModel> table{{"list", &SpecialModel::specArr}};
    return table;
}

const FieldTable<SpecialCategoryListModel> &SpecialCategoryListModel::fields()
{
    using M = SpecialCategoryListModel;
    // Unlike SpecialListModel, this table reads the plural "descriptions" and fills bigImage.
    // "videoType" again lands in the inherited paging member.
    static const FieldTable<M> table{
        {"id", &M::ids},
        {"name", &M::name},
        {"videoType", &M::videoType},
        {"imageLink", &M::imageLink},
        {"bigImage", &M::bigImage},
        {"androidImgLink", &M::androidImgLink},
        {"horiImgLink", &M::horiImgLink},
        {"normalImgLink", &M::normalImgLink},
        {"descriptions", &M::descriptions},
        {"list", &M::specialListArr},
    };
    return table;
}

const FieldTable<SpecialCategoryModel> &SpecialCategoryModel::fields()
{
    static const FieldTable<SpecialCategoryModel> table{{"list", &SpecialCategoryModel::specialCategoryArr}};
    return table;
}

const FieldTable<StarDetailModel> &StarDetailModel::fields()
{
    using M = StarDetailModel;
    // The key "id" fills idx; there is no ids member in this record.
    static const FieldTable<M> table{
        {"birthday", &M::birthday},
        {"firstLetter", &M::firstLetter},
        {"id", &M::idx},
        {"image", &M::image},
        {"imageLink", &M::imageLink},
        {"name", &M::name},
        {"otherName", &M::otherName},
        {"profession", &M::profession},
        {"profile", &M::profile},
        {"region", &M::region},
        {"sex", &M::sex},
        {"sina_count", &M::sina_count},
        {"updateTime", &M::updateTime},
    };
    return table;
}

const FieldTable<StarListModel> &StarListModel::fields()
{
    using M = StarListModel;
    // Each element under "starProFile" becomes one StarDetailModel; a missing or non-array value
    // gives an empty starArray.
    static const FieldTable<M> table{{"id", &M::ids}, {"name", &M::name}, {"starProFile", &M::starArray}};
    return table;
}

const FieldTable<InformationListModel> &InformationListModel::fields()
{
    using M = InformationListModel;
    // "id" and "idx" are two separate keys filling ids and idx. "videoType" fills the inherited
    // paging member.
    static const FieldTable<M> table{
        {"id", &M::ids},
        {"idx", &M::idx},
        {"image", &M::image},
        {"mark", &M::mark},
        {"playCount", &M::playCount},
        {"title", &M::title},
        {"url", &M::url},
        {"videoType", &M::videoType},
        {"video_length", &M::video_length},
        {"webSite_en_name", &M::webSite_en_name},
        {"webSite_zh_name", &M::webSite_zh_name},
        {"website_en", &M::website_en},
        {"website_zh", &M::website_zh},
    };
    return table;
}

const FieldTable<InformationModel> &InformationModel::fields()
{
    static const FieldTable<InformationModel> table{{"list", &InformationModel::informationArr}};
    return table;
}

// A missing "name_zh" key and a group that is not a dictionary both arrive as Undefined and give
// "(null)". Null gives "<null>", a boolean gives "1" or "0", and arrays and dictionaries become
// compact JSON text. Text and numbers go through keyText, so 5 gives "5".
QString SportsTagModel::label(const QJsonValue &nameZh)
{
    QString text;
    switch (nameZh.type()) {
    case QJsonValue::Undefined:
        text = QStringLiteral("(null)");
        break;
    case QJsonValue::Null:
        text = QStringLiteral("<null>");
        break;
    case QJsonValue::Bool:
        text = nameZh.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        break;
    case QJsonValue::Array:
        text = QString::fromUtf8(QJsonDocument(nameZh.toArray()).toJson(QJsonDocument::Compact));
        break;
    case QJsonValue::Object:
        text = QString::fromUtf8(QJsonDocument(nameZh.toObject()).toJson(QJsonDocument::Compact));
        break;
    default:
        text = RecordJson::keyText(nameZh);
    }
    // Non-overlapping pairs from the left, no rescan: "---" and "----" both become "--".
    return text.replace(QStringLiteral("--"), QStringLiteral("-"));
}

SportsTagModel::SportsTagModel(const QJsonValue &json)
{
    // With no fields() table, fillRecord reads only the paging fields here.
    const QJsonObject object = fillRecord(*this, json, Paging::Read);
    // Every group appends its label, repeats included, while the map keeps only the last group's
    // items for a label. A group with no "news" array maps its label to an empty list.
    for (const auto &group : RecordJson::arrayAt(object, QLatin1String("list"))) {
        const QString name = label(group.toObject().value(QLatin1String("name_zh")));
        // Example: labels "a--b" and "a-b" both become "a-b", so the two groups share one map
        // entry.
        dataArray.append(name);
        dataDict.insert(name, RecordJson::listAt<InformationListModel>(group, QLatin1String("news")));
    }
}
