#include "ListPaging.h"

#include <QString>

// Reads a page number from a JSON number or its text, truncating fractions; zero, negative or
// non-numeric input gives 0.
quint64 ListPaging::pageNumber(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toDouble() > 0 ? quint64(value.toDouble()) : 0;
    if (value.isString()) {
        bool ok = false;
        const qlonglong n = value.toString().trimmed().toLongLong(&ok);
        return ok && n > 0 ? quint64(n) : 0;
    }
    return 0;
}
