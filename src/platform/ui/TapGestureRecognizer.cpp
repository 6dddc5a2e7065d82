#include "TapGestureRecognizer.h"

#include "ScrollView.h"

#include <QApplication>
#include <QLineF>
#include <QMouseEvent>

TapGestureRecognizer::TapGestureRecognizer(QWidget *view)
    : QObject(view)
    , m_view(view)
{
    // Touches on sub-views never reach the view itself when a sub-view takes them, so the
    // recogniser watches them where every widget's events pass: the application.
    qApp->installEventFilter(this);
}

TapGestureRecognizer::~TapGestureRecognizer()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

void TapGestureRecognizer::setDelegate(GestureRecognizerDelegate *delegate)
{
    m_delegate = delegate;
    m_delegateObject = dynamic_cast<QObject *>(delegate);
    if (delegate && !m_delegateObject)
        m_delegate = nullptr; // a delegate that cannot tell us it died is not kept
}

void TapGestureRecognizer::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!enabled)
        m_following = false;
}

bool TapGestureRecognizer::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget) // the window system's window sees the touch before the view under the finger
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (type == QEvent::MouseMove) {
        if (m_following && QLineF(m_start, mouse->globalPosition()).length() > kSlop)
            m_following = false;
        return false;
    }
    if (type == QEvent::MouseButtonPress) {
        if (mouse->timestamp() == m_pressStamp)
            return false;
        m_pressStamp = mouse->timestamp();
        m_following = false;
        if (!m_enabled || !m_view || !m_view->isVisible())
            return false;
        if (widget != m_view && !m_view->isAncestorOf(widget))
            return false;
        QWidget *touched = widget;
        if (auto *scroll = qobject_cast<ScrollView *>(widget->parentWidget());
            scroll && scroll->contentView() == widget)
            touched = scroll;
        GestureRecognizerDelegate *delegate = m_delegateObject ? m_delegate : nullptr;
        if (delegate && !delegate->gestureRecognizerShouldReceiveTouch(this, touched))
            return false;
        m_following = true;
        m_start = mouse->globalPosition();
        return false;
    }
    if (mouse->timestamp() == m_releaseStamp)
        return false;
    m_releaseStamp = mouse->timestamp();
    if (!m_following)
        return false;
    m_following = false;
    if (!m_view || QLineF(m_start, mouse->globalPosition()).length() > kSlop)
        return false;
    const QPointF local = m_view->mapFromGlobal(mouse->globalPosition());
    if (!QRectF(m_view->rect()).contains(local))
        return false;
    m_location = local;
    emit recognized(this);
    return false;
}
