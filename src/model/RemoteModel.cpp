/*
 * JSON reading helpers shared by every model, and the paging table that fills RemoteModel's common
 * members from any reply that has them.
 */
#include "RemoteModel.h"

#include "CommonMethod.h"

Q_LOGGING_CATEGORY(lcModel, "tolva.model")

namespace RecordJson {

QJsonArray arrayAt(const QJsonValue &object, QLatin1String key)
{
    // The lookup goes through CommonMethod::validateResult; anything but an array comes back as an
    // empty array.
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

quint64 wholeNumber(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toDouble() > 0 ? quint64(value.toDouble()) : 0;
    if (value.isString()) {
        bool ok = false;
        // The text is trimmed, then parsed as a whole integer: " 42 " gives 42, while "4.2" and
        // "-5" both give 0.
        const qlonglong n = value.toString().trimmed().toLongLong(&ok);
        return ok && n > 0 ? quint64(n) : 0;
    }
    return 0;
}

} // namespace RecordJson

const FieldTable<RemoteModel> &RemoteModel::pagingFields()
{
    // The key "type" fills the inherited videoType here, not a member named type.
    static const FieldTable<RemoteModel> table{
        {"totalPage", &RemoteModel::totalPage},   {"currentPage", &RemoteModel::currentPage},
        {"pageSize", &RemoteModel::pageSize},     {"totalrecords", &RemoteModel::totalrecords},
        {"systemTime", &RemoteModel::systemTime}, {"type", &RemoteModel::videoType},
    };
    return table;
}
