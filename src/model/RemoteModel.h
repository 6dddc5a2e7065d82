#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1String>
#include <QList>
#include <QLoggingCategory>
#include <QString>

#include <functional>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

Q_DECLARE_LOGGING_CATEGORY(lcModel)

// A record field: the value exactly as decoded. It starts unset (Undefined), which differs
// from null (the server sent null) and from "" (the key was missing).
class FieldValue : public QJsonValue
{
public:
    FieldValue() noexcept
        : QJsonValue(QJsonValue::Undefined)
    {}
    FieldValue(const QJsonValue &other)
        : QJsonValue(other)
    {}
    FieldValue(QJsonValue &&other) noexcept
        : QJsonValue(std::move(other))
    {}
    using QJsonValue::QJsonValue;
};

// Records hold reply values exactly as decoded: a field meant as text may hold a number or
// null, and every reader that needs text converts it itself.
namespace RecordJson {

// The value a missing key leaves in a field.
inline QJsonValue emptyText()
{
    return QJsonValue(QLatin1String(""));
}

// The array under key, or an empty array when the value is not a dictionary, the key is
// missing, or its value is not an array (null, the text "null", a text, a dictionary).
QJsonArray arrayAt(const QJsonValue &object, QLatin1String key);

// A value as a dictionary key or label: text as it is, a number in decimal, anything else "".
QString keyText(const QJsonValue &value);

// A count such as totalPage read as a whole number: a number or the text of one; anything
// else (missing, null, other text, negative) is 0.
quint64 wholeNumber(const QJsonValue &value);

// A list of records, one per element in order. An element that is not a dictionary still
// takes its place as an empty record, so lists read by position keep their positions.
template<class Item>
QList<Item> listOf(const QJsonArray &array)
{
    QList<Item> items;
    items.reserve(array.size());
    for (const auto &element : array)
        items.append(Item(QJsonValue(element)));
    return items;
}

template<class Item>
QList<Item> listAt(const QJsonValue &object, QLatin1String key)
{
    return listOf<Item>(arrayAt(object, key));
}

} // namespace RecordJson

// The fields a record fills from a dictionary, each declared once as (JSON key, member).
// A member is either a plain value (kept as decoded; a missing key gives the table's
// "missing" value) or a list of item records (empty unless the key holds an array).
template<class R>
class FieldTable
{
public:
    struct Field
    {
        Field(const char *key, FieldValue R::*member)
            : key(key)
            , value(member)
        {}
        template<class Item>
        Field(const char *key, QList<Item> R::*member)
            : key(key)
            , list([member](R &record, const QJsonValue &v) {
                record.*member = v.isArray() ? RecordJson::listOf<Item>(v.toArray()) : QList<Item>();
            })
        {}

        QLatin1String key;
        FieldValue R::*value = nullptr;
        std::function<void(R &, const QJsonValue &)> list;
    };

    FieldTable(std::initializer_list<Field> fields)
        : fields(fields)
    {}

    void fill(R &record, const QJsonObject &object, const QJsonValue &missing = RecordJson::emptyText()) const
    {
        for (const Field &field : fields) {
            const auto it = object.constFind(field.key);
            const bool found = it != object.constEnd();
            if (field.value)
                record.*field.value = found ? QJsonValue(*it) : missing;
            else
                field.list(record, found ? QJsonValue(*it) : QJsonValue());
        }
    }

    // The JSON keys the table reads, in declaration order (to find keys a reply carries
    // that no record reads).
    QList<QLatin1String> keys() const
    {
        QList<QLatin1String> out;
        for (const Field &field : fields)
            out.append(field.key);
        return out;
    }

private:
    std::vector<Field> fields;
};

// Base of every reply and item record: the six paging fields of a list reply. An item
// record never reads them, so they stay Undefined there even when its dictionary holds
// the keys; a reply record reads them before its own fields.
struct RemoteModel
{
    FieldValue totalPage, currentPage, pageSize, totalrecords, systemTime, videoType;

    static const FieldTable<RemoteModel> &pagingFields();

    void readPaging(const QJsonObject &object, const QJsonValue &missing = RecordJson::emptyText())
    {
        pagingFields().fill(*this, object, missing);
    }
};

// The one construction routine: an item record fills its table (a record made only of
// special rules has none), a reply record reads the paging fields first. Anything that is
// not a dictionary counts as an empty one, so a record built from nothing has "" in every
// field and empty lists.
enum class Paging { Skip, Read };

template<class R>
QJsonObject fillRecord(R &record, const QJsonValue &json, Paging paging = Paging::Skip,
                       const QJsonValue &missing = RecordJson::emptyText())
{
    const QJsonObject object = json.toObject();
    if constexpr (std::is_base_of_v<RemoteModel, R>) {
        if (paging == Paging::Read)
            record.readPaging(object, missing);
    }
    if constexpr (requires { R::fields(); })
        R::fields().fill(record, object, missing);
    return object;
}
