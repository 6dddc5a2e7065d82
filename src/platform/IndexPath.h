/*
 * Addresses a row or item inside a section; section is compared first, then row, and the hash
 * mixes both fields.
 */
#pragma once

#include <QDebug>
#include <QHashFunctions>

// A row (table) or item (collection) within a section.
struct IndexPath
{
    int section = 0;
    int row = 0;
    int item() const { return row; }
    // The factories take the item or row first and the section second, the reverse of the field
    // order.
    static IndexPath forItem(int item, int section) { return {section, item}; }
    static IndexPath forRow(int row, int section) { return {section, row}; }
    auto operator<=>(const IndexPath &) const = default;
};

inline size_t qHash(const IndexPath &p, size_t seed = 0)
{
    return qHashMulti(seed, p.section, p.row);
}

inline QDebug operator<<(QDebug d, const IndexPath &p)
{
    QDebugStateSaver s(d);
    d.nospace() << "IndexPath(" << p.section << ", " << p.row << ")";
    return d;
}
