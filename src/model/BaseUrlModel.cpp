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
        // A name or URL that is not a non-empty text would make every lookup of that
        // service (or of the empty name) go nowhere; such entries are left out.
        const QString name = entry.key.isString() ? entry.key.toString() : QString();
        const QString url = entry.value.isString() ? entry.value.toString() : QString();
        if (name.isEmpty() || url.isEmpty()) {
            qCDebug(lcModel) << "service table: entry without name or URL left out";
            continue;
        }
        table.insert(name, url);
    }
}
