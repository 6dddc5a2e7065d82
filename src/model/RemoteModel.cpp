#include "RemoteModel.h"

#include "CommonMethod.h"

Q_LOGGING_CATEGORY(lcModel, "tolva.model")

namespace RecordJson {

QJsonArray arrayAt(const QJsonValue &object, QLatin1String key)
{
    const QJsonValue value = CommonMethod::validateResult(object, key);
    return value.isArray() ? value.toArray() : QJsonArray();
}

QString keyText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    return {};
}

} // namespace RecordJson

const FieldTable<RemoteModel> &RemoteModel::pagingFields()
{
    static const FieldTable<RemoteModel> table{
        {"totalPage", &RemoteModel::totalPage},   {"currentPage", &RemoteModel::currentPage},
        {"pageSize", &RemoteModel::pageSize},     {"totalrecords", &RemoteModel::totalrecords},
        {"systemTime", &RemoteModel::systemTime}, {"type", &RemoteModel::videoType},
    };
    return table;
}
