/*
 * A busy indicator whose arc grows, spins, then fades out. startAnimation sets the drawn fraction
 * to 0 and runs a repeating timer every kTickSeconds; each tick (drawPathAnimation) adds
 * kFillStep, and at 1 the timer stops and a spin is added. stopAnimation clears m_animating,
 * invalidates the timer and fades the alpha to 0 over kFadeSeconds; the fade's end empties the
 * arc, drops the spins and restores full alpha. m_fade holds the running fade's id, 0 when none,
 * and paintEvent draws whatever m_anglePer says.
 */
#include "HYCircleLoadingView.h"

#include "Animation.h"
#include "Scheduler.h"
#include "Turn.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

HYCircleLoadingView::HYCircleLoadingView(QWidget *parent)
    : View(parent)
{
    ui::setBackgroundColor(this, Qt::transparent);
}

HYCircleLoadingView::HYCircleLoadingView(const QRectF &frame, QWidget *parent)
    : View(frame, parent)
{
    ui::setBackgroundColor(this, Qt::transparent);
}

HYCircleLoadingView::~HYCircleLoadingView()
{
    // The fade's callbacks capture this, so a pending one is cancelled before the view goes.
    if (m_fade)
        ui::cancelAnimation(m_fade);
}

void HYCircleLoadingView::setLineWidth(qreal width)
{
    m_lineWidth = width;
    update();
}

void HYCircleLoadingView::setLineColor(const QColor &color)
{
    m_lineColor = color;
    update();
}

void HYCircleLoadingView::setAnglePer(qreal fraction)
{
    m_anglePer = fraction;
    update();
}

bool HYCircleLoadingView::isFilling() const
{
    return m_timer && m_timer->isValid();
}

void HYCircleLoadingView::startAnimation()
{
    // Restarting mid-run: stopAnimation starts a fade, which the block below cancels at once, and
    // the old spin is removed here.
    if (m_animating) {
        stopAnimation();
        ui::removeAllSpins(this);
    }
    // A fade still under way would empty the new arc when it ends: the new fill wins.
    if (m_fade) {
        ui::cancelAnimation(m_fade);
        m_fade = 0;
        ui::setAlpha(this, 1);
    }
    m_animating = true;
    setAnglePer(0);
    // Assigning the new timer destroys any previous one; at 0.03 per tick the arc is full after 34
    // ticks, about 0.68 s.
    m_timer = std::make_unique<RepeatingTimer>(kTickSeconds, this, [this] { drawPathAnimation(); });
    m_timer->start();
}

void HYCircleLoadingView::stopAnimation()
{
    m_animating = false;
    if (m_timer)
        m_timer->invalidate();
    stopRotateAnimation();
}

void HYCircleLoadingView::drawPathAnimation()
{
    setAnglePer(m_anglePer + kFillStep);
    // The 34th tick reaches about 1.02, so the fraction is pinned to exactly 1 and never draws
    // past 330°.
    if (m_anglePer >= 1) {
        setAnglePer(1);
        m_timer->invalidate(); // kept: this call runs inside it
        startRotateAnimation();
    }
}

void HYCircleLoadingView::startRotateAnimation()
{
    ui::addSpin(this, kSpinKey, 1.0);
}

void HYCircleLoadingView::stopRotateAnimation()
{
    if (m_fade)
        ui::cancelAnimation(m_fade);
    // The fade starts from the current alpha, so an alpha of 0.4 goes from 0.4 to 0 rather than
    // jumping back to opaque.
    const qreal from = ui::alpha(this);
    m_fade = ui::animate(
        this, kFadeSeconds, [this, from](double t) { ui::setAlpha(this, from * (1 - t)); },
        [this] {
            m_fade = 0;
            m_anglePer = 0;
            ui::removeAllSpins(this);
            ui::setAlpha(this, 1);
            update();
        });
}

void HYCircleLoadingView::paintEvent(QPaintEvent *)
{
    // Nothing is drawn for an empty arc, and a negative fraction is reset to 0.
    if (m_anglePer <= 0) {
        m_anglePer = 0;
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    ui::applyTurn(p, this);
    const qreal width = m_lineWidth == 0 ? 2 : m_lineWidth;
    const QColor color = m_lineColor.isValid() ? m_lineColor : systemGrey();
    // The stroke is centred on the path; for a 40-wide view with line width 2, the radius is 18
    // and the stroke's outer edge at 19 leaves 1 point free.
    const qreal radius = this->width() / 2.0 - width;
    const QPointF centre = QRectF(rect()).center();
    // Angles grow clockwise on the screen (y points down); Qt's arcs count anticlockwise.
    const qreal start = 120;
    // Qt counts negative angles clockwise: the arc starts 120° clockwise from three o'clock, near
    // seven o'clock, and at fraction 1 sweeps 330° to six o'clock, leaving a 30° gap; fraction 0.5
    // sweeps 165°.
    const qreal span = m_anglePer * 330;
    QPainterPath path;
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    path.arcMoveTo(box, -start);
    path.arcTo(box, -start, -span);
    // Flat caps end the stroke exactly at the arc's ends, so the gap keeps its full size.
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}
