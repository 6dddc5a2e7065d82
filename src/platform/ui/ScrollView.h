#pragma once

#include "TouchRouter.h"
#include "View.h"

#include <QMarginsF>
#include <QPointF>
#include <QSizeF>

class ScrollView;

// What a scroll view tells its delegate. Every call has a do-nothing default.
class ScrollViewDelegate
{
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView *) {}
    virtual void scrollViewWillBeginDragging(ScrollView *) {}
    // velocity in points per second of the content; targetOffset may be changed.
    virtual void scrollViewWillEndDragging(ScrollView *, const QPointF &velocity, QPointF *targetOffset)
    {
        Q_UNUSED(velocity);
        Q_UNUSED(targetOffset);
    }
    virtual void scrollViewDidEndDragging(ScrollView *, bool willDecelerate) { Q_UNUSED(willDecelerate); }
    virtual void scrollViewWillBeginDecelerating(ScrollView *) {}
    virtual void scrollViewDidEndDecelerating(ScrollView *) {}
    virtual void scrollViewDidEndScrollingAnimation(ScrollView *) {}
};

// A view larger inside than outside. Sub-views go into contentView() and are placed in
// content coordinates; contentOffset is the content point at the view's top-left corner.
// A finger drag moves the content (past the edges by half the distance when it bounces)
// and lets it glide on after release; with paging it comes to rest on a page boundary.
class ScrollView : public View, public DragParticipant
{
    Q_OBJECT
public:
    explicit ScrollView(QWidget *parent = nullptr);
    ScrollView(const QRectF &frame, QWidget *parent = nullptr);
    ~ScrollView() override;

    QWidget *contentView() const { return m_content; }
    void addSubview(QWidget *view);

    QSizeF contentSize() const { return m_contentSize; }
    void setContentSize(const QSizeF &size);
    QPointF contentOffset() const { return m_offset; }
    // Animated: glides there in 0.3 s and then reports the end of the scrolling animation.
    // Without animation while a finger drags, the drag goes on from the new offset.
    void setContentOffset(const QPointF &offset, bool animated = false);
    QMarginsF contentInset() const { return m_inset; }
    void setContentInset(const QMarginsF &inset);
    // The part of the top inset that the screen's layout adds for what lies over the view's
    // top (ViewController::topLayoutGuide). A new amount replaces the earlier one; a view at
    // rest on its top edge stays on it, so its first row shows just below the bars.
    qreal automaticTopInset() const { return m_automaticTopInset; }
    void setAutomaticTopInset(qreal amount);
    void scrollRectToVisible(const QRectF &rect, bool animated);
    QPointF minimumOffset() const;
    QPointF maximumOffset() const;

    bool pagingEnabled = false;
    bool bounces = true;
    bool alwaysBounceVertical = false;
    bool alwaysBounceHorizontal = false;
    bool scrollEnabled = true;
    bool showsHorizontalScrollIndicator = true;
    bool showsVerticalScrollIndicator = true;
    // Whether a tap on the status bar may scroll this view to its top (see scrollToTop).
    bool scrollsToTop = true;
    // Share of speed kept per millisecond while gliding.
    double decelerationRate = 0.998;

    // Glides to the top edge of the content inset, as a tap on the status bar asks.
    void scrollToTop();

    bool isDragging() const { return m_dragging; }
    bool isDecelerating() const { return m_decelerating; }
    bool isScrollIndicatorVisible() const;

    void setDelegate(ScrollViewDelegate *delegate) { m_delegate.set(delegate); }
    ScrollViewDelegate *delegate() const { return m_delegate.get(); }

    // Finger-driven scrolling, also used by tests and the tour: positions in this view's
    // coordinates, velocity in points per second of the finger.
    void beginDrag();
    void dragBy(const QPointF &fingerDelta);
    void endDrag(const QPointF &fingerVelocity);

signals:
    void didScroll();
    void willBeginDragging();
    void didEndDragging(bool willDecelerate);
    void didEndDecelerating();
    void didEndScrollingAnimation();

protected:
    // Subclasses lay out what the new offset or size shows.
    virtual void layoutVisibleContent() {}
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

    bool canBeginDrag(const QPointF &globalStart, const QPointF &delta) override;
    void dragBegan(const QPointF &globalPos) override;
    void dragMoved(const QPointF &globalPos) override;
    void dragEnded(const QPointF &globalPos, const QPointF &velocity) override;

private:
    void applyOffset(const QPointF &offset);
    void stopMotion();
    void glideTo(const QPointF &target, double seconds, bool deceleration);
    QPointF clamped(const QPointF &offset) const;
    QPointF pagedTarget(const QPointF &velocity) const;
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;
    void updateIndicators();
    void updateContentGeometry();

    QWidget *m_content = nullptr;
    QWidget *m_vIndicator = nullptr;
    QWidget *m_hIndicator = nullptr;
    QSizeF m_contentSize;
    QPointF m_offset;
    QMarginsF m_inset;
    qreal m_automaticTopInset = 0;
    QPointF m_dragStartOffset;
    QPointF m_dragStartGlobal;
    bool m_dragging = false;
    bool m_decelerating = false;
    quint64 m_motion = 0;
    quint64 m_indicatorHide = 0;
    WeakDelegate<ScrollViewDelegate> m_delegate;
};
