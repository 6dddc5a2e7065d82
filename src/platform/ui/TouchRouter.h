#pragma once

#include <QPointF>
#include <QPointer>
#include <QWidget>

// A view that follows a finger dragged across it or across its sub-views (scroll views,
// the navigation edge swipe). The router decides who gets a drag once the finger has
// moved a few points, and cancels the press of the sub-view it started on, so a drag
// that starts on a button never taps it.
class DragParticipant
{
public:
    virtual ~DragParticipant() = default;
    // Higher first; among equals the innermost view wins.
    virtual int dragPriority() const { return 0; }
    // start and delta in global coordinates.
    virtual bool canBeginDrag(const QPointF &globalStart, const QPointF &delta) = 0;
    virtual void dragBegan(const QPointF &globalPos) = 0;
    virtual void dragMoved(const QPointF &globalPos) = 0;
    // velocity in points per second (global axes).
    virtual void dragEnded(const QPointF &globalPos, const QPointF &velocity) = 0;
};

namespace TouchRouter {
// Installs the application-wide filter once; views that take part call it when built.
void ensureInstalled();
// Points the finger must move before a drag begins.
constexpr qreal kSlop = 8;
// A view with this property set to true keeps drags that start on it for itself.
constexpr char kKeepsDrag[] = "tolvaKeepsDrag";
} // namespace TouchRouter
