/*
 * Scrolls by moving one content widget to minus the content offset, with two thin indicator bars
 * drawn above it. Drags arrive either through the DragParticipant callbacks or straight through
 * beginDrag, dragBy and endDrag. At release endDrag picks a resting place (a page boundary, or the
 * end of a slowing glide) and glideTo animates there. Every change of offset, whether dragged,
 * animated or set from code, goes through applyOffset, which lays out, moves the indicators and
 * tells listeners. m_motion holds the running animation's id: stopMotion, glideTo and endDrag read
 * it to tell a view at rest from one in motion.
 */
#include "ScrollView.h"

#include "Animation.h"
#include "Scheduler.h"

#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace {

// A translucent bar whose corner radius is half its shorter side, so the 2-point indicators get
// fully round ends.
class Indicator : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 90));
        const qreal r = qMin(width(), height()) / 2.0;
        p.drawRoundedRect(rect(), r, r);
    }
};

constexpr double kPagingSpeed = 200; // points per second that turn a page without half a page
// Content speed, in points per second, at or below which a release does not glide; it is also the
// speed at which a glide is timed to end.
constexpr double kRestSpeed = 10;

} // namespace

ScrollView::ScrollView(QWidget *parent)
    : View(parent)
{
    TouchRouter::ensureInstalled();
    m_content = new QWidget(this);
    m_content->show();
    m_vIndicator = new Indicator(this);
    m_hIndicator = new Indicator(this);
    for (QWidget *w : {m_vIndicator, m_hIndicator}) {
        // The indicators let presses through to the content beneath them.
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
        w->hide();
    }
    // Gives the content widget the view's size before any content size is set.
    updateContentGeometry();
}

ScrollView::ScrollView(const QRectF &frame, QWidget *parent)
    : ScrollView(parent)
{
    ui::setFrame(this, frame);
}

ScrollView::~ScrollView()
{
    stopMotion();
}

void ScrollView::addSubview(QWidget *view)
{
    // Sub-views go into the content widget; raising the indicators keeps them above each new
    // sub-view.
    ui::addSubview(m_content, view);
    m_vIndicator->raise();
    m_hIndicator->raise();
}

void ScrollView::setContentSize(const QSizeF &size)
{
    m_contentSize = size;
    updateContentGeometry();
    layoutVisibleContent();
}

void ScrollView::setContentInset(const QMarginsF &inset)
{
    m_inset = inset;
    // The inset only moves the limits; the current offset stays where it is until the next scroll.
    updateContentGeometry();
}

void ScrollView::setAutomaticTopInset(qreal amount)
{
    // Example: the bars grow from 0 to 64, so the change is 64 and a view resting at offset 0
    // moves to -64, just below them.
    const qreal change = amount - m_automaticTopInset;
    if (qFuzzyIsNull(change))
        return;
    // A view showing the top of its content follows, so its first row keeps its place below
    // the bars; one scrolled into its content or under a finger keeps its own place.
    const bool atTop = !m_dragging && !m_motion && m_offset.y() <= 0.5;
    // atTop is read before the inset changes, so it judges the old resting place.
    m_automaticTopInset = amount;
    setContentInset(m_inset + QMarginsF(0, change, 0, 0));
    if (atTop)
        setContentOffset(QPointF(m_offset.x(), -m_inset.top()));
}

void ScrollView::scrollToTop()
{
    setContentOffset(QPointF(m_offset.x(), -m_inset.top()), true);
}

QPointF ScrollView::minimumOffset() const
{
    // Leading insets let the content rest below or right of the edge: a top inset of 64 gives a
    // minimum y of -64.
    return {-m_inset.left(), -m_inset.top()};
}

QPointF ScrollView::maximumOffset() const
{
    // Example: content 1000 high, bottom inset 0, view 600 high gives a maximum y of 400; content
    // shorter than the view gives maximum equal to minimum.
    const QPointF min = minimumOffset();
    return {qMax(min.x(), m_contentSize.width() + m_inset.right() - width()),
            qMax(min.y(), m_contentSize.height() + m_inset.bottom() - height())};
}

QPointF ScrollView::clamped(const QPointF &offset) const
{
    const QPointF min = minimumOffset(), max = maximumOffset();
    return {std::clamp(offset.x(), min.x(), max.x()), std::clamp(offset.y(), min.y(), max.y())};
}

bool ScrollView::canScrollHorizontally() const
{
    // An axis scrolls when its content overflows, or when bouncing is enabled and always asked for
    // even if the content fits.
    return scrollEnabled && (maximumOffset().x() > minimumOffset().x() || (bounces && alwaysBounceHorizontal));
}

bool ScrollView::canScrollVertically() const
{
    return scrollEnabled && (maximumOffset().y() > minimumOffset().y() || (bounces && alwaysBounceVertical));
}

void ScrollView::updateContentGeometry()
{
    // The content widget spans at least the view, so sub-views in the visible part show
    // even when the content size leaves an axis at 0.
    const int w = int(std::ceil(qMax(m_contentSize.width(), qreal(width()))));
    const int h = int(std::ceil(qMax(m_contentSize.height(), qreal(height()))));
    m_content->setGeometry(-qRound(m_offset.x()), -qRound(m_offset.y()), w, h);
}

void ScrollView::applyOffset(const QPointF &offset)
{
    // An unchanged offset returns early, so listeners hear nothing for a move of zero.
    if (offset == m_offset)
        return;
    m_offset = offset;
    m_content->move(-qRound(offset.x()), -qRound(offset.y()));
    layoutVisibleContent();
    updateIndicators();
    emit didScroll();
    if (auto *d = m_delegate.get())
        d->scrollViewDidScroll(this);
}

void ScrollView::stopMotion()
{
    // Clearing the motion id and the deceleration flag makes the view count as at rest for
    // isDecelerating, updateIndicators and endDrag.
    if (m_motion)
        ui::cancelAnimation(m_motion);
    m_motion = 0;
    m_decelerating = false;
}

void ScrollView::setContentOffset(const QPointF &offset, bool animated)
{
    stopMotion();
    // An animated move to the offset already shown glides nowhere and so reports no end of
    // scrolling animation.
    if (!animated || offset == m_offset) {
        // A jump under the finger (a looping strip trading a copy for its real page) moves
        // the drag's origin along, so the drag goes on from the new place.
        if (m_dragging)
            m_dragStartOffset += offset - m_offset;
        applyOffset(offset);
        return;
    }
    // Not a deceleration, so its end is reported as didEndScrollingAnimation.
    glideTo(offset, 0.3, false);
}

void ScrollView::scrollRectToVisible(const QRectF &rect, bool animated)
{
    // The right edge is fitted first and the left edge second, so a rect wider than the view shows
    // its left edge: width 320 and a rect spanning 100 to 600 give 280, then 100.
    QPointF target = m_offset;
    if (rect.right() > m_offset.x() + width())
        target.setX(rect.right() - width());
    if (rect.left() < target.x())
        target.setX(rect.left());
    if (rect.bottom() > m_offset.y() + height())
        target.setY(rect.bottom() - height());
    if (rect.top() < target.y())
        target.setY(rect.top());
    setContentOffset(clamped(target), animated);
}

void ScrollView::glideTo(const QPointF &target, double seconds, bool deceleration)
{
    // Each frame eases from the offset at the start to the target and passes through applyOffset
    // like any other move.
    const QPointF start = m_offset;
    m_decelerating = deceleration;
    m_motion = ui::animate(
        this, seconds, [this, start, target](double t) { applyOffset(start + (target - start) * ui::easeOut(t)); },
        [this, deceleration] {
            // State is cleared before any listener is told, so they see a view at rest;
            // updateIndicators then schedules the bars to hide.
            m_motion = 0;
            m_decelerating = false;
            updateIndicators();
            if (deceleration) {
                emit didEndDecelerating();
                if (auto *d = m_delegate.get())
                    d->scrollViewDidEndDecelerating(this);
            } else {
                emit didEndScrollingAnimation();
                if (auto *d = m_delegate.get())
                    d->scrollViewDidEndScrollingAnimation(this);
            }
        });
}

bool ScrollView::canBeginDrag(const QPointF &, const QPointF &delta)
{
    if (!isVisible() || !isEnabled())
        return false;
    // The larger component picks the axis, so a mostly sideways move over a vertical-only view is
    // declined and left for others.
    const bool horizontal = qAbs(delta.x()) > qAbs(delta.y());
    return horizontal ? canScrollHorizontally() : canScrollVertically();
}

void ScrollView::dragBegan(const QPointF &globalPos)
{
    m_dragStartGlobal = globalPos;
    beginDrag();
}

void ScrollView::dragMoved(const QPointF &globalPos)
{
    // dragBy works from the offset at the start of the drag.
    dragBy(globalPos - m_dragStartGlobal);
}

void ScrollView::dragEnded(const QPointF &, const QPointF &velocity)
{
    endDrag(velocity);
}

void ScrollView::beginDrag()
{
    stopMotion();
    m_dragging = true;
    m_dragStartOffset = m_offset;
    emit willBeginDragging();
    if (auto *d = m_delegate.get())
        d->scrollViewWillBeginDragging(this);
}

void ScrollView::dragBy(const QPointF &fingerDelta)
{
    if (!m_dragging)
        return;
    // Each step starts from the drag's starting offset, and an axis that cannot scroll keeps its
    // starting value.
    QPointF proposed = m_dragStartOffset;
    if (canScrollHorizontally())
        proposed.setX(proposed.x() - fingerDelta.x());
    if (canScrollVertically())
        proposed.setY(proposed.y() - fingerDelta.y());
    const QPointF inside = clamped(proposed);
    // Past the edges the content follows at half the finger's distance, or not at all.
    const QPointF outside = proposed - inside;
    // Example: minimum y -64 and a finger pulled down 100 from there: proposed -164, inside -64,
    // outside -100, shown at -114.
    applyOffset(bounces ? inside + outside / 2 : inside);
}

QPointF ScrollView::pagedTarget(const QPointF &velocity) const
{
    QPointF target = m_offset;
    const auto axis = [](qreal offset, qreal start, qreal page, qreal speed, qreal min, qreal max) {
        // A view of zero size has no pages, so that axis keeps its offset.
        if (page <= 0)
            return offset;
        const qreal startPage = std::round(start / page);
        qreal p = std::round(offset / page);
        // Example with page 320 and offset 400: speed 300 gives ceil(1.2499) = 2, so 640; speed 0
        // gives round(1.25) = 1, so 320. The 0.0001 keeps an offset lying exactly on a page, such
        // as 320, from moving on.
        if (speed > kPagingSpeed)
            p = std::ceil(offset / page - 0.0001);
        else if (speed < -kPagingSpeed)
            p = std::floor(offset / page + 0.0001);
        // Limited to one page either side of the page the drag started on, so one flick turns at
        // most one page.
        p = std::clamp(p, startPage - 1, startPage + 1);
        // Clamped into the offset range, so a short last page rests at the maximum.
        return std::clamp(p * page, min, max);
    };
    const QPointF min = minimumOffset(), max = maximumOffset();
    if (canScrollHorizontally())
        target.setX(axis(m_offset.x(), m_dragStartOffset.x(), width(), velocity.x(), min.x(), max.x()));
    if (canScrollVertically())
        target.setY(axis(m_offset.y(), m_dragStartOffset.y(), height(), velocity.y(), min.y(), max.y()));
    return target;
}

void ScrollView::endDrag(const QPointF &fingerVelocity)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    QPointF v = -fingerVelocity; // the content moves against the finger
    // Locked axes are zeroed before the target is chosen or shown to the delegate.
    if (!canScrollHorizontally())
        v.setX(0);
    if (!canScrollVertically())
        v.setY(0);
    QPointF target;
    double seconds = 0.3;
    if (pagingEnabled) {
        target = pagedTarget(v);
    } else {
        // Gliding with speed kept at rate r per millisecond covers v·r/(1−r)/1000 points.
        const double r = std::clamp(decelerationRate, 0.9, 0.9999);
        // Example: r 0.998 gives 0.998 / 0.002 / 1000 = 0.499 s, so 1000 points per second glides
        // about 499 points.
        const double reach = r / (1 - r) / 1000;
        const double speed = std::hypot(v.x(), v.y());
        // A slow release rests where it is, clamped, so content dragged past an edge springs back.
        target = speed > kRestSpeed ? clamped(m_offset + v * reach) : clamped(m_offset);
        if (speed > kRestSpeed)
            seconds = std::clamp(std::log(kRestSpeed / speed) / std::log(r) / 1000, 0.3, 2.5);
    }
    if (auto *d = m_delegate.get())
        d->scrollViewWillEndDragging(this, v, &target);
    // Half a point or less counts as already there, and the view is placed without a glide.
    const bool decelerate = std::hypot(target.x() - m_offset.x(), target.y() - m_offset.y()) > 0.5;
    // Snapshots taken before listeners run, to tell whether they moved the content or its inset.
    const QMarginsF insetBefore = m_inset;
    const QPointF offsetBefore = m_offset;
    emit didEndDragging(decelerate);
    if (auto *d = m_delegate.get())
        d->scrollViewDidEndDragging(this, decelerate);
    // A listener may have moved the content itself (a refresh header holding it open, a
    // looping strip trading a copy for its real page).
    if (m_motion || m_offset != offsetBefore)
        return;
    // A listener that changed the inset also changed the limits, so the target is clamped again.
    if (m_inset != insetBefore)
        target = clamped(target);
    if (!decelerate) {
        // m_dragging is already false, so updateIndicators schedules the bars to hide.
        applyOffset(target);
        updateIndicators();
        return;
    }
    if (auto *d = m_delegate.get())
        d->scrollViewWillBeginDecelerating(this);
    glideTo(target, seconds, true);
}

void ScrollView::wheelEvent(QWheelEvent *event)
{
    // Nothing to scroll here: the wheel belongs to the scroll view around this one.
    if (!canScrollVertically() && !canScrollHorizontally()) {
        event->ignore();
        return;
    }
    // Without a pixel delta the angle delta is divided by 3: one 120-unit notch scrolls 40 points.
    QPointF step = event->pixelDelta().isNull() ? QPointF(event->angleDelta()) / 3.0 : QPointF(event->pixelDelta());
    // A plain vertical wheel turns a horizontal-only view sideways.
    if (!canScrollVertically() && canScrollHorizontally() && step.x() == 0)
        step = QPointF(step.y(), 0);
    if (pagingEnabled) {
        m_dragStartOffset = m_offset;
        // Only the sign counts, so any wheel step turns exactly one page against it: step y -40
        // gives direction 1 and an offset one height further.
        const QPointF dir(step.x() < 0 ? 1 : step.x() > 0 ? -1 : 0, step.y() < 0 ? 1 : step.y() > 0 ? -1 : 0);
        setContentOffset(clamped(m_offset + QPointF(dir.x() * width(), dir.y() * height())), true);
    } else {
        // Without paging the content moves against the wheel, clamped, so the wheel never bounces.
        setContentOffset(clamped(m_offset - step), false);
    }
    event->accept();
}

void ScrollView::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    // The content widget must still cover at least the new view size.
    updateContentGeometry();
    layoutVisibleContent();
}

bool ScrollView::isScrollIndicatorVisible() const
{
    return m_vIndicator->isVisible() || m_hIndicator->isVisible();
}

void ScrollView::updateIndicators()
{
    // Each call cancels the pending hide, so the bars vanish 0.5 s after the last update that
    // found the view still.
    const bool moving = m_dragging || m_motion != 0;
    if (m_indicatorHide)
        Scheduler::cancel(m_indicatorHide);
    m_indicatorHide = 0;
    if (!moving) {
        m_indicatorHide = Scheduler::after(0.5, this, [this] {
            m_indicatorHide = 0;
            m_vIndicator->hide();
            m_hIndicator->hide();
        });
        return;
    }
    const qreal h = height(), w = width();
    const qreal ch = m_contentSize.height() + m_inset.top() + m_inset.bottom();
    const qreal cw = m_contentSize.width() + m_inset.left() + m_inset.right();
    if (showsVerticalScrollIndicator && ch > h && h > 0) {
        // Length is h² over the inset-padded content height, at least 7: view 600 over 1800 gives
        // 200.
        const qreal len = qMax(7.0, h * h / ch);
        // The minimum offset maps to 0 and the maximum to h - len; the clamp keeps the bar inside
        // while bouncing.
        const qreal pos = (m_offset.y() + m_inset.top()) / (ch - h) * (h - len);
        m_vIndicator->setGeometry(int(w - 3.5), int(std::clamp(pos, 0.0, h - len)), 2, int(len));
        m_vIndicator->show();
        m_vIndicator->raise();
    }
    if (showsHorizontalScrollIndicator && cw > w && w > 0) {
        const qreal len = qMax(7.0, w * w / cw);
        const qreal pos = (m_offset.x() + m_inset.left()) / (cw - w) * (w - len);
        m_hIndicator->setGeometry(int(std::clamp(pos, 0.0, w - len)), int(h - 3.5), int(len), 2);
        m_hIndicator->show();
        m_hIndicator->raise();
    }
}
