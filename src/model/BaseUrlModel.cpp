#include "BaseUrlModel.h"

#include "AppManager.h"

const FieldTable<UrlListModel> &UrlListModel::fields()
{
    static const FieldTable<UrlListModel> table{
        {"explain", &UrlListModel::explain},
        {"key", &UrlListModel::key},
        {"value", &UrlListModel::value},
    };
    return table;
}

BaseUrlModel::BaseUrlModel(const QJsonValue &json)
{
    const QJsonObject object = fillRecord(*this, json, Paging::Read);
    auto &table = AppManager::instance().urlDictionary;
    for (const UrlListModel &entry : RecordJson::listAt<UrlListModel>(object, QLatin1String("list"))) {
        // An entry whose name or URL is not a non-empty text could only break lookups (an
        // empty URL, or a good one replaced by nothing), so it is left out.
        const QString name = entry.key.isString() ? entry.key.toString() : QString();
        const QString url = entry.value.isString() ? entry.value.toString() : QString();
        if (name.isEmpty() || url.isEmpty()) {
            qCDebug(lcModel) << "service table: entry without name or URL left out";
            continue;
        }
        table.insert(name, url);
    }
}
