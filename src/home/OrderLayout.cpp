/*
 * Pure geometry for the tag editor. Tiles sit on a 3-column grid, 100 across and 55 down from x
 * 15. The first area starts at y 35, and the second heading and area are placed below the first
 * area's rows. moveFor tests a dragged tile's reference point against the occupied parts of both
 * areas and the second area's top line, in a fixed order.
 */
#include "OrderLayout.h"

#include <algorithm>
#include <cmath>

namespace OrderLayout {

namespace {

constexpr int kColumns = 3;
constexpr qreal kLeft = 15;
constexpr qreal kPitchX = 100;
constexpr qreal kPitchY = 55;
constexpr qreal kFirstTop = 35;
constexpr qreal kHeadingHeight = 30;

// The slot under a point of an occupied part: fractions of the point are dropped first.
int slotAt(const QPointF &point, qreal top)
{
    // For example, (214.7, 100.2) with top 35 truncates to (214, 100). That gives column
    // floor(199/100) = 1, row floor(65/55) = 1, and slot 1 + 3 = 4.
    const int x = int(std::trunc(point.x())), y = int(std::trunc(point.y()));
    const int column = int(std::floor((x - kLeft) / kPitchX));
    const int row = int(std::floor((y - top) / kPitchY));
    return column + kColumns * row;
}

} // namespace

int startRow(int firstCount)
{
    // 0 → 1, 3 → 2, 4 → 3. A partial last row adds one more row than a full one.
    return firstCount / kColumns + (firstCount % kColumns != 0 ? 2 : 1);
}

int secondTop(int firstCount)
{
    return int(kPitchY) * startRow(firstCount) + int(kFirstTop);
}

QRectF firstHeadingFrame(qreal screenWidth)
{
    return {kLeft, 0, screenWidth - 2 * kLeft, kHeadingHeight};
}

QRectF secondHeadingFrame(int firstCount, qreal screenWidth)
{
    // For firstCount 4, s = 3, so the heading is at 55 × 2 + 35 = 145, second tiles start at 55 ×
    // 3 + 18 = 183, and T2 = 200.
    return {kLeft, kPitchY * (startRow(firstCount) - 1) + kFirstTop, screenWidth - 2 * kLeft, kHeadingHeight};
}

QRectF tileFrame(Area area, int index, int firstCount)
{
    const qreal top = area == Area::First ? kFirstTop : kPitchY * startRow(firstCount) + 18;
    return {kLeft + kPitchX * (index % kColumns), top + kPitchY * (index / kColumns), kTileWidth, kTileHeight};
}

QPointF referencePoint(const QPointF &topLeft)
{
    return topLeft + QPointF(50, 27.5);
}

bool overOccupiedPart(qreal top, int count, const QPointF &p)
{
    const int fullRows = count / kColumns, rest = count % kColumns;
    const qreal x = p.x(), y = p.y();
    // The comparisons are strict, so a point exactly on an edge counts as outside.
    const bool inFullRows = x > kLeft && x < kLeft + kColumns * kPitchX && y > top && y < top + kPitchY * fullRows;
    const qreal restTop = top + kPitchY * fullRows;
    const bool inLastRow = x > kLeft && x < kLeft + kPitchX * rest && y > restTop && y < restTop + kPitchY;
    return inFullRows || inLastRow;
}

Move moveFor(int firstCount, int secondCount, Area from, int index, const QPointF &reference)
{
    const int t2 = secondTop(firstCount);
    // The ends of the areas once the tile has left the one it is in.
    const int firstEnd = firstCount - (from == Area::First ? 1 : 0);
    const int secondEnd = secondCount - (from == Area::Second ? 1 : 0);
    if (overOccupiedPart(kFirstTop, firstCount, reference))
        return {Move::Rule::OverFirstArea, Area::First, std::min(slotAt(reference, kFirstTop), firstCount - 1)};
    // Between the first area's tiles and T2 the tile goes to the end of the first area. firstEnd
    // leaves out the tile itself, so the 5th of 5 first-area tiles gets slot 4.
    if (reference.y() < t2)
        return {Move::Rule::AboveSecondTop, Area::First, firstEnd};
    if (overOccupiedPart(t2, secondCount, reference))
        return {Move::Rule::OverSecondArea, Area::Second, std::min(slotAt(reference, t2), secondCount - 1)};
    if (reference.y() > t2)
        return {Move::Rule::BelowSecondTop, Area::Second, secondEnd};
    // Reached only when the point is over no tiles and y is exactly T2; the tile keeps its place.
    return {Move::Rule::OnSecondTop, from, index};
}

} // namespace OrderLayout
