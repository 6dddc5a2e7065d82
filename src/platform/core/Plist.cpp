/*
 * Converts property lists, XML or binary, to and from QVariant trees through libplist. parse
 * screens binary input with BinaryKeys, has libplist build a node tree, then walks it recursively
 * with toVariant. serialize walks the QVariant the other way with fromVariant and hands the tree
 * to libplist to write. Every libplist node is owned by a Node, so a tree abandoned partway
 * through is freed. readFile and writeFile wrap parse and serialize around FileUtil.
 */
#include "Plist.h"

#include "FileUtil.h"

#include <QDateTime>
#include <QTimeZone>

#include <plist/plist.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

namespace Plist {

namespace {

struct NodeFree
{
    // Frees a whole libplist tree, so a Node must own only a root or a detached item, never a
    // child still held by a parent.
    void operator()(void *node) const { plist_free(node); }
};
using Node = std::unique_ptr<void, NodeFree>;

// Property-list dates count seconds from 2001-01-01 00:00 UTC.
const QDateTime &referenceDate()
{
    // Built once on first use; both directions of date conversion measure from it.
    static const QDateTime date(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return date;
}

// Binary property lists: libplist (2.2) aborts the process, through an assertion, when asked
// for a dictionary key whose text holds a NUL character, and a file or a peer can send one.
// Such a list is refused before libplist reads it. Everything this walk cannot make sense of
// is left for libplist to refuse.
class BinaryKeys
{
public:
    // Borrows the bytes without copying, so the QByteArray must outlive this object.
    explicit BinaryKeys(const QByteArray &bytes)
        : data(reinterpret_cast<const uchar *>(bytes.constData()))
        , size(quint64(bytes.size()))
    {}

    bool holdNul() const
    {
        // Needs at least an 8-byte header plus the 32-byte trailer; shorter or unmarked input is
        // not walked here and is left to libplist.
        if (size < 8 + 32 || std::memcmp(data, "bplist0", 7) != 0)
            return false;
        const uchar *trailer = data + size - 32;
        const int offsetSize = trailer[6];
        const int refSize = trailer[7];
        const quint64 objects = be(trailer + 8, 8);
        const quint64 table = be(trailer + 24, 8);
        // Each bound is checked by division rather than multiplication, so a huge object count
        // from the trailer cannot overflow past the end of the buffer.
        if (offsetSize < 1 || offsetSize > 8 || refSize < 1 || refSize > 8 || table >= size ||
            objects > (size - table) / quint64(offsetSize))
            return false;
        for (quint64 i = 0; i < objects; ++i) {
            // Reads the i-th entry of the offset table, offsetSize bytes wide, as the start of
            // that object.
            const quint64 at = be(data + table + i * quint64(offsetSize), offsetSize);
            // Only objects whose marker's high nibble is 0xD have their references followed; the
            // rest are skipped.
            if (at >= size || data[at] >> 4 != 0xD)
                continue;
            quint64 count = 0, first = 0;
            // Also rejects counts whose reference list would run past the end, again by dividing
            // instead of multiplying.
            if (!lengthAt(at, count, first) || count > (size - first) / quint64(refSize))
                continue;
            for (quint64 k = 0; k < count; ++k) {
                const quint64 ref = be(data + first + k * quint64(refSize), refSize);
                // References outside the object table are ignored rather than followed.
                if (ref < objects && keyHoldsNul(be(data + table + ref * quint64(offsetSize), offsetSize)))
                    return true;
            }
        }
        return false;
    }

private:
    // Big-endian read of n bytes; for example {0x01, 0x02} with n = 2 gives 0x0102, which is 258.
    static quint64 be(const uchar *p, int n)
    {
        quint64 v = 0;
        for (int i = 0; i < n; ++i)
            v = (v << 8) | p[i];
        return v;
    }

    // The element count of the object at offset at and where its contents begin.
    bool lengthAt(quint64 at, quint64 &count, quint64 &contents) const
    {
        // A low nibble below 0xF is the count itself; 0xF means the count follows as a separate
        // integer object.
        count = data[at] & 0xF;
        contents = at + 1;
        if (count != 0xF)
            return true;
        if (contents >= size || data[contents] >> 4 != 0x1)
            return false;
        // The integer's low nibble gives its width as a power of two; 0x11 means 2 bytes, while a
        // nibble of 4 or more gives 16 or more bytes and is refused by the next check.
        const int n = 1 << (data[contents] & 0xF);
        if (n > 8 || contents + 1 + quint64(n) > size)
            return false;
        count = be(data + contents + 1, n);
        contents += 1 + quint64(n);
        return true;
    }

    bool keyHoldsNul(quint64 at) const
    {
        if (at >= size)
            return false;
        const int type = data[at] >> 4;
        // A NUL is one zero byte in one-byte text but two zero bytes in a UTF-16 unit.
        const quint64 unit = type == 0x6 ? 2 : 1; // UTF-16 or one-byte text
        if (type != 0x5 && type != 0x6 && type != 0x7)
            return false;
        quint64 count = 0, first = 0;
        if (!lengthAt(at, count, first) || count > (size - first) / unit)
            return false;
        for (quint64 i = 0; i < count; ++i) {
            const uchar *c = data + first + i * unit;
            // In UTF-16 a single zero byte is ordinary, as in the high byte of 'A'; only a unit
            // with both bytes zero counts.
            if (c[0] == 0 && (unit == 1 || c[1] == 0))
                return true;
        }
        return false;
    }

    const uchar *data;
    quint64 size;
};

QVariant toVariant(plist_t node, bool *ok);

// A duplicate key overwrites the earlier one, since QVariantMap::insert replaces. A failure inside
// a value leaves *ok false but the walk goes on.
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
        // Iteration ends when no value comes back; the key is freed on every round, including the
        // last.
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

// Only ever clears *ok, never sets it, so one bad node anywhere marks the whole result as failed.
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
        // A missing text pointer gives an empty string, not a null QString.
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
        // A damaged date can hold the smallest int32 as its fraction: widened before negating.
        const qint64 fraction = qAbs(qint64(usec)) / 1000;
        // For example, sec = -1 and usec = -500000 give -1000 - 500, which is -1500 ms.
        return referenceDate().addMSecs(qint64(sec) * 1000 + (sec < 0 ? -fraction : fraction));
    }
    case PLIST_NONE:
        break;
    }
    *ok = false;
    return {};
}

// Returns null for any value without a property-list type; the partly built tree is then freed by
// its Node.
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
            // release hands the item to the dictionary, which owns it from then on.
            plist_dict_set_item(dict.get(), it.key().toUtf8().constData(), item.release());
        }
        return dict;
    }
    case QMetaType::QVariantHash: {
        // Copied into a key-sorted map so the output order does not depend on hash order.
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
        // Negative values go in as two's complement, which toVariant reverses with its signed
        // cast.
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
        // C++ division and % truncate toward zero, so -1500 ms gives sec = -1 and usec = -500000,
        // both with the same sign.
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
    // Empty input, input longer than libplist's 32-bit length, and a binary list with a NUL key
    // are all refused without calling libplist.
    if (!bytes.isEmpty() && bytes.size() <= std::numeric_limits<uint32_t>::max() && !BinaryKeys(bytes).holdNul()) {
        plist_t root = nullptr; // must be null on entry, or libplist does nothing
        plist_from_memory(bytes.constData(), static_cast<uint32_t>(bytes.size()), &root);
        if (root) {
            Node owned(root);
            good = true;
            result = toVariant(root, &good);
            // A partial tree is discarded, so a failure always yields an invalid QVariant.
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
        // The buffer is freed only after its bytes have been copied out; the same order holds in
        // the binary branch.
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
    // An unreadable file reports failure the same way as unparsable content.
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
    // An empty serialization counts as failure, and the short-circuit means the file is then never
    // touched.
    return !bytes.isEmpty() && FileUtil::writeAtomically(path, bytes);
}

} // namespace Plist
