#pragma once

#include "View.h"

#include <QObject>
#include <QPointF>
#include <QPointer>

class TapGestureRecognizer;

// Asked once per touch, when the finger goes down.
class TapGestureRecognizerDelegate
{
public:
    virtual ~TapGestureRecognizerDelegate() = default;
    // touchedView is the innermost view under the finger (the recogniser's view or one of its
    // sub-views; a scroll view's inner content counts as the scroll view itself) and point the
    // touch in that view's own coordinates. Refused touches never tap.
    virtual bool gestureRecognizerShouldReceiveTouch(TapGestureRecognizer *recognizer, QWidget *touchedView,
                                                     const QPointF &point)
    {
        Q_UNUSED(recognizer);
        Q_UNUSED(touchedView);
        Q_UNUSED(point);
        return true;
    }
};

// Recognises a tap (down and up without moving past the drag slop, ending inside the view)
// anywhere on a view or its sub-views. It only watches: the views under the finger still get the touch, so a button or
// row under it works as before. It lives as long as its view.
class TapGestureRecognizer : public QObject
{
    Q_OBJECT
public:
    explicit TapGestureRecognizer(QWidget *view);
    ~TapGestureRecognizer() override;

    QWidget *view() const { return m_view; }
    void setDelegate(TapGestureRecognizerDelegate *delegate) { m_delegate.set(delegate); }
    TapGestureRecognizerDelegate *delegate() const { return m_delegate.get(); }
    bool isEnabled() const { return m_enabled; }
    // A disabled recogniser forgets the touch it was following.
    void setEnabled(bool enabled);
    // Where the last tap was, in the view's coordinates.
    QPointF locationInView() const { return m_location; }

signals:
    // On the release, before the view under the finger gets it: a handler must not delete
    // that view at once (removeFromSuperview deletes later).
    void tapped();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class State { Idle, Tracking, Refused };

    QPointer<QWidget> m_view;
    WeakDelegate<TapGestureRecognizerDelegate> m_delegate;
    State m_state = State::Idle;
    bool m_enabled = true;
    ulong m_pressStamp = 0;
    QPointF m_pressGlobal;
    QPointF m_location;
};
