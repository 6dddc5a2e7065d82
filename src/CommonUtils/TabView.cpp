/*
 * Paints a tab as two grey hairlines plus, when selected, a thick bar in the indicator colour, and
 * emits tapped when a press it accepts is released inside its bounds; both setters repaint.
 */
#include "TabView.h"

#include <QMouseEvent>
#include <QPainter>

TabView::TabView(const QRectF &frame, QWidget *parent)
    : View(frame, parent)
{}

void TabView::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

void TabView::setIndicatorColor(const QColor &color)
{
    m_indicatorColor = color;
    update();
}

void TabView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintLayer(p);
    const qreal w = width(), h = height();
    // Hairlines on the edges: half of each 1-point line falls inside the tab.
    p.setPen(QPen(ui::rgb(197, 197, 197, 0.75), 1));
    p.drawLine(QPointF(0, 0), QPointF(w, 0));
    p.drawLine(QPointF(0, h), QPointF(w, h));
    if (m_selected) {
        // The 5-point bar is centred at h - 1, so only about 3.5 points of it fall inside the tab.
        p.setPen(QPen(m_indicatorColor, 5, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(0, h - 1), QPointF(w, h - 1));
    }
}

void TabView::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void TabView::mouseReleaseEvent(QMouseEvent *event)
{
    if (rect().contains(event->position().toPoint()))
        emit tapped(this);
}
