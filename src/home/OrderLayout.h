#pragma once

#include <QPointF>
#include <QRectF>

// The arithmetic of the tag order editor, apart from its widgets: where the headings and
// tiles sit for the number of chosen tags, and where a dragged tile goes for its reference
// point. Three columns, 100 points across and 55 down; points are in the editor's view.
namespace OrderLayout {

enum class Area { First, Second };

constexpr qreal kTileWidth = 90;
constexpr qreal kTileHeight = 38;

// s: the row the second area starts on, for the first area's count.
int startRow(int firstCount);
// T2 = 55 s + 35: the second area's top line, the border the drag rules turn on.
int secondTop(int firstCount);

QRectF firstHeadingFrame(qreal screenWidth);
QRectF secondHeadingFrame(int firstCount, qreal screenWidth);
QRectF tileFrame(Area area, int index, int firstCount);
// The point a tile at that top-left corner is judged by: 50 right, 27.5 down.
QPointF referencePoint(const QPointF &topLeft);
// Whether the point lies over the tiles of an area with that top line and count.
bool overOccupiedPart(qreal top, int count, const QPointF &point);

struct Move
{
    // The drag rules, in the order they are tried.
    enum class Rule { OverFirstArea, AboveSecondTop, OverSecondArea, BelowSecondTop, OnSecondTop };
    Rule rule;
    Area area; // where the tile is listed afterwards
    int slot;  // its index there afterwards
};

// Where a dragged tile goes. The counts include the tile in the area it is listed in now
// (`from`, at `index`); the first rule that holds for the reference point applies.
Move moveFor(int firstCount, int secondCount, Area from, int index, const QPointF &reference);

} // namespace OrderLayout
