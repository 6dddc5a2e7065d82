#include "TapGestureRecognizer.h"

#include "ScrollView.h"
#include "TouchRouter.h"

#include <QApplication>
#include <QMouseEvent>

TapGestureRecognizer::TapGestureRecognizer(QWidget *view)
    : QObject(view)
    , m_view(view)
{
    // Touches land on the innermost view; only the application sees those of every sub-view.
    if (qApp)
        qApp->installEventFilter(this);
}

TapGestureRecognizer::~TapGestureRecognizer()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

void TapGestureRecognizer::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!enabled)
        m_state = State::Idle;
}

bool TapGestureRecognizer::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    auto *me = static_cast<QMouseEvent *>(event);
    if (!widget || !m_view)
        return false;
    const QPointF global = me->globalPosition();

    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        if (me->button() != Qt::LeftButton)
            return false;
        // The same press comes by again for each parent it propagates to: the first one, on
        // the innermost view, decides.
        if (m_state != State::Idle && me->timestamp() == m_pressStamp)
            return false;
        m_state = State::Idle;
        if (widget != m_view && !m_view->isAncestorOf(widget))
            return false;
        if (!m_enabled || !m_view->isVisible() || !m_view->isEnabled())
            return false;
        m_pressStamp = me->timestamp();
        m_pressGlobal = global;
        QWidget *touched = widget;
        QPointF point = me->position();
        if (auto *scroll = qobject_cast<ScrollView *>(widget->parentWidget());
            scroll && scroll->contentView() == widget) {
            touched = scroll;
            point = scroll->mapFromGlobal(global);
        }
        TapGestureRecognizerDelegate *d = m_delegate.get();
        const bool receives = !d || d->gestureRecognizerShouldReceiveTouch(this, touched, point);
        m_state = receives ? State::Tracking : State::Refused;
        return false;
    }

    if (m_state != State::Tracking)
        return false;
    const QPointF moved = global - m_pressGlobal;
    const bool withinSlop = qMax(qAbs(moved.x()), qAbs(moved.y())) < TouchRouter::kSlop;
    if (type == QEvent::MouseMove) {
        if ((me->buttons() & Qt::LeftButton) && !withinSlop)
            m_state = State::Refused; // a drag, not a tap
        return false;
    }
    m_state = State::Idle;
    if (!withinSlop)
        return false;
    const QPointF location = m_view->mapFromGlobal(global);
    if (!QRectF(m_view->rect()).contains(location))
        return false;
    m_location = location;
    // Before the view under the finger has its release, as the platform's recognisers act; the
    // action may remove views, but only later (removeFromSuperview), never the touched one now.
    emit tapped();
    return false;
}
