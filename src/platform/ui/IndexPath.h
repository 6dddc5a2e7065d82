/*
 * A section-and-row position that can key a QMap or QHash and print itself in debug output. It
 * comes with helpers over a map of the cells in view, whose QPointer values turn null when a cell
 * is destroyed. liveCells collects the cells still alive in index-path order, and indexPathOf
 * finds a cell's key by searching linearly.
 */
#pragma once

#include <QDebug>
#include <QHashFunctions>
#include <QMap>
#include <QPointer>

#include <optional>
#include <vector>

// A row (table) or item (collection) within a section.
struct IndexPath
{
    int section = 0;
    int row = 0;
    int item() const { return row; }
    static IndexPath forItem(int item, int section) { return {section, item}; }
    static IndexPath forRow(int row, int section) { return {section, row}; }
    // The defaulted comparison orders by section first, then row, so (0, 5) sorts before (1, 0) in
    // VisibleCells.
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

// The cells in view of a table or collection, by index path.
template<class Cell>
using VisibleCells = QMap<IndexPath, QPointer<Cell>>;

template<class Cell>
std::vector<Cell *> liveCells(const VisibleCells<Cell> &visible)
{
    std::vector<Cell *> cells;
    for (const auto &c : visible) {
        // A destroyed cell's entry stays in the map with a null pointer and is skipped here.
        if (c)
            cells.push_back(c);
    }
    return cells;
}

template<class Cell>
std::optional<IndexPath> indexPathOf(const VisibleCells<Cell> &visible, const Cell *cell)
{
    // Searches by value, so the cost grows with the number of cells in view; a null entry never
    // matches a live cell.
    for (auto it = visible.begin(); it != visible.end(); ++it) {
        if (it.value() == cell)
            return it.key();
    }
    return std::nullopt;
}
