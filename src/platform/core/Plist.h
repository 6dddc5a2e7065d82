#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

// Property lists, XML and binary, over libplist.
// Types: QVariantMap <-> dict, QVariantList (and QStringList) <-> array, QString <-> string,
// bool <-> boolean, integers <-> integer (read back as qint64), double <-> real,
// QByteArray <-> data, QDateTime <-> date (milliseconds kept in binary, whole seconds in XML).
namespace Plist {

enum class Format { Xml, Binary };

// Either format, told apart by its first bytes. Garbage gives an invalid QVariant and ok = false.
QVariant parse(const QByteArray &bytes, bool *ok = nullptr);
// Empty when the value (or anything inside it) has no property-list type.
QByteArray serialize(const QVariant &value, Format format);

QVariant readFile(const QString &path, bool *ok = nullptr);
// Written atomically: a crash mid-write leaves the old file whole.
bool writeFile(const QString &path, const QVariant &value, Format format = Format::Binary);

} // namespace Plist
