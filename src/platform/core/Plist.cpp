#include "Plist.h"

#include "FileUtil.h"

#include <QDateTime>
#include <QTimeZone>

#include <plist/plist.h>

#include <cstdlib>
#include <limits>
#include <memory>

namespace Plist {

namespace {

struct NodeFree
{
    void operator()(void *node) const { plist_free(node); }
};
using Node = std::unique_ptr<void, NodeFree>;

// Property-list dates count seconds from 2001-01-01 00:00 UTC.
const QDateTime &referenceDate()
{
    static const QDateTime date(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return date;
}

QVariant toVariant(plist_t node, bool *ok);

QVariant dictToVariant(plist_t node, bool *ok)
{
    QVariantMap map;
    plist_dict_iter iter = nullptr;
    plist_dict_new_iter(node, &iter);
    if (!iter)
        return map;
    for (;;) {
        char *key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(node, iter, &key, &value);
        if (!value) {
            std::free(key);
            break;
        }
        map.insert(QString::fromUtf8(key), toVariant(value, ok));
        std::free(key);
    }
    std::free(iter);
    return map;
}

QVariant toVariant(plist_t node, bool *ok)
{
    switch (plist_get_node_type(node)) {
    case PLIST_DICT:
        return dictToVariant(node, ok);
    case PLIST_ARRAY: {
        QVariantList list;
        const uint32_t n = plist_array_get_size(node);
        list.reserve(static_cast<qsizetype>(n));
        for (uint32_t i = 0; i < n; ++i)
            list.append(toVariant(plist_array_get_item(node, i), ok));
        return list;
    }
    case PLIST_STRING:
    case PLIST_KEY: {
        uint64_t length = 0;
        const char *text = plist_get_string_ptr(node, &length);
        return text ? QString::fromUtf8(text, static_cast<qsizetype>(length)) : QString(QLatin1String(""));
    }
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return value != 0;
    }
    case PLIST_UINT: {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        return static_cast<qint64>(value); // negative integers are stored in two's complement
    }
    case PLIST_UID: {
        uint64_t value = 0;
        plist_get_uid_val(node, &value);
        return static_cast<qint64>(value);
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return value;
    }
    case PLIST_DATA: {
        uint64_t length = 0;
        const char *bytes = plist_get_data_ptr(node, &length);
        return bytes ? QByteArray(bytes, static_cast<qsizetype>(length)) : QByteArray("");
    }
    case PLIST_DATE: {
        int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        // libplist reads a date before 2001 as whole seconds and fraction both towards zero.
        const qint64 fraction = qAbs(usec) / 1000;
        return referenceDate().addMSecs(qint64(sec) * 1000 + (sec < 0 ? -fraction : fraction));
    }
    case PLIST_NONE:
        break;
    }
    *ok = false;
    return {};
}

Node fromVariant(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantMap: {
        Node dict(plist_new_dict());
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            Node item = fromVariant(it.value());
            if (!item)
                return nullptr;
            plist_dict_set_item(dict.get(), it.key().toUtf8().constData(), item.release());
        }
        return dict;
    }
    case QMetaType::QVariantHash: {
        QVariantMap sorted;
        const QVariantHash hash = value.toHash();
        for (auto it = hash.cbegin(); it != hash.cend(); ++it)
            sorted.insert(it.key(), it.value());
        return fromVariant(sorted);
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        Node array(plist_new_array());
        const QVariantList list = value.toList();
        for (const QVariant &element : list) {
            Node item = fromVariant(element);
            if (!item)
                return nullptr;
            plist_array_append_item(array.get(), item.release());
        }
        return array;
    }
    case QMetaType::QString:
        return Node(plist_new_string(value.toString().toUtf8().constData()));
    case QMetaType::Bool:
        return Node(plist_new_bool(value.toBool() ? 1 : 0));
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
        return Node(plist_new_uint(static_cast<uint64_t>(value.toLongLong())));
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return Node(plist_new_uint(value.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return Node(plist_new_real(value.toDouble()));
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return Node(plist_new_data(bytes.constData(), static_cast<uint64_t>(bytes.size())));
    }
    case QMetaType::QDateTime: {
        const QDateTime date = value.toDateTime();
        if (!date.isValid())
            return nullptr;
        // Seconds and fraction carry the same sign, as libplist adds them.
        const qint64 ms = referenceDate().msecsTo(date);
        const qint64 sec = ms / 1000;
        if (sec < std::numeric_limits<int32_t>::min() || sec > std::numeric_limits<int32_t>::max())
            return nullptr;
        return Node(plist_new_date(static_cast<int32_t>(sec), static_cast<int32_t>((ms % 1000) * 1000)));
    }
    default:
        return nullptr;
    }
}

} // namespace

QVariant parse(const QByteArray &bytes, bool *ok)
{
    bool good = false;
    QVariant result;
    if (!bytes.isEmpty() && bytes.size() <= std::numeric_limits<uint32_t>::max()) {
        plist_t root = nullptr; // must be null on entry, or libplist does nothing
        plist_from_memory(bytes.constData(), static_cast<uint32_t>(bytes.size()), &root);
        if (root) {
            Node owned(root);
            good = true;
            result = toVariant(root, &good);
            if (!good)
                result = QVariant();
        }
    }
    if (ok)
        *ok = good;
    return result;
}

QByteArray serialize(const QVariant &value, Format format)
{
    Node root = fromVariant(value);
    if (!root)
        return {};
    char *out = nullptr; // must be null on entry, or libplist does nothing
    uint32_t length = 0;
    QByteArray bytes;
    if (format == Format::Xml) {
        plist_to_xml(root.get(), &out, &length);
        if (out)
            bytes = QByteArray(out, static_cast<qsizetype>(length));
        plist_to_xml_free(out);
    } else {
        plist_to_bin(root.get(), &out, &length);
        if (out)
            bytes = QByteArray(out, static_cast<qsizetype>(length));
        plist_to_bin_free(out);
    }
    return bytes;
}

QVariant readFile(const QString &path, bool *ok)
{
    const auto bytes = FileUtil::read(path);
    if (!bytes) {
        if (ok)
            *ok = false;
        return {};
    }
    return parse(*bytes, ok);
}

bool writeFile(const QString &path, const QVariant &value, Format format)
{
    const QByteArray bytes = serialize(value, format);
    return !bytes.isEmpty() && FileUtil::writeAtomically(path, bytes);
}

} // namespace Plist
