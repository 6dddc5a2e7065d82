/*
 * Fills the startup records. The module switches are gathered by hand from nested arrays. The
 * loading image, the user and the token reply each only declare a key table, and fillRecord
 * applies it. Every table is a function-local static built on first use.
 */
#include "StartupModels.h"

InitModuleModel::InitModuleModel(const QJsonValue &json)
{
    // InitModuleModel has no fields() table, so fillRecord reads only the paging fields; the
    // dictionary it returns is reused to find the switch groups.
    const QJsonObject object = fillRecord(*this, json, Paging::Read);
    // A group that is not a dictionary or has no "tagValue" array adds nothing, because arrayAt
    // gives an empty array.
    for (const auto &group : RecordJson::arrayAt(object, QLatin1String("list"))) {
        for (const auto &element : RecordJson::arrayAt(group, QLatin1String("tagValue"))) {
            // A switch needs a text name to be looked up by; a missing value reads as "".
            const QJsonObject entry = element.toObject();
            const QJsonValue name = entry.value(QLatin1String("name"));
            if (!name.isString())
                continue;
            const QJsonValue value = entry.value(QLatin1String("value"));
            // QMap::insert replaces, so the last entry of a name across all groups wins; a null
            // value is stored as null.
            moduleDict.insert(name.toString(), value.isUndefined() ? RecordJson::emptyText() : value);
        }
    }
}

const FieldTable<LoadImageModel> &LoadImageModel::fields()
{
    // The keys keep the leading "_" of attribute names, so these members fill only when the
    // dictionary is built with that prefix.
    static const FieldTable<LoadImageModel> table{
        {"_bg_type_phone", &LoadImageModel::phoneType},
        {"_bg_welcome_phone", &LoadImageModel::loadImageUrl},
    };
    return table;
}

const FieldTable<UserMessageModel> &UserMessageModel::fields()
{
    using M = UserMessageModel;
    // The key "id" fills ids; every other key fills the member of its own name, pwd and userpwd
    // included.
    static const FieldTable<M> table{
        {"address", &M::address},
        {"age", &M::age},
        {"auto_reg_status", &M::auto_reg_status},
        {"avatarImgLink", &M::avatarImgLink},
        {"birthday", &M::birthday},
        {"code", &M::code},
        {"email", &M::email},
        {"id", &M::ids},
        {"interest", &M::interest},
        {"isFirst", &M::isFirst},
        {"lastLoginTime", &M::lastLoginTime},
        {"platForm", &M::platForm},
        {"profession", &M::profession},
        {"pwd", &M::pwd},
        {"regType", &M::regType},
        {"registorTime", &M::registorTime},
        {"sex", &M::sex},
        {"time", &M::time},
        {"status", &M::status},
        {"username", &M::username},
        {"userId", &M::userId},
        {"userpwd", &M::userpwd},
    };
    return table;
}

const FieldTable<VOauthModel> &VOauthModel::fields()
{
    static const FieldTable<VOauthModel> table{
        {"freshToken", &VOauthModel::freshToken},
        {"timeInit", &VOauthModel::timeInit},
        {"timeStr", &VOauthModel::timeStr},
        {"token", &VOauthModel::token},
    };
    return table;
}
