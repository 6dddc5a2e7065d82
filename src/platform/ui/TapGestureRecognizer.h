#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWidget>

class TapGestureRecognizer;

// Asked before a recogniser follows a touch: touchedView is the view the finger landed on
// (the deepest one under it that takes touches), the recogniser's view or one inside it. A
// scroll view's inner content counts as the scroll view itself.
class GestureRecognizerDelegate
{
public:
    virtual ~GestureRecognizerDelegate() = default;
    virtual bool gestureRecognizerShouldReceiveTouch(TapGestureRecognizer *recognizer, QWidget *touchedView) = 0;
};

// A single tap anywhere on a view, its sub-views included: a press and a release that stay
// within kSlop points of each other, ending inside the view. It only watches: the views under
// the finger still get their touch, so a tap on a button both presses the button and reaches
// the recogniser, unless the delegate keeps such touches from it.
class TapGestureRecognizer : public QObject
{
    Q_OBJECT
public:
    static constexpr qreal kSlop = 10;

    // Watches the view for as long as both live; the view owns the recogniser.
    explicit TapGestureRecognizer(QWidget *view);
    ~TapGestureRecognizer() override;

    QWidget *view() const { return m_view; }
    // Held weakly; it must be a QObject. Without one every touch is followed.
    void setDelegate(GestureRecognizerDelegate *delegate);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // Where the last recognised tap ended, in the view's coordinates.
    QPointF locationInView() const { return m_location; }

signals:
    void recognized(TapGestureRecognizer *recognizer);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_view;
    QPointer<QObject> m_delegateObject;
    GestureRecognizerDelegate *m_delegate = nullptr;
    bool m_enabled = true;
    // A press or release travels from the deepest view up through its parents while none takes
    // it, each stop with the same time stamp: only the first stop is where the finger is.
    quint64 m_pressStamp = 0;
    quint64 m_releaseStamp = 0;
    bool m_following = false;
    QPointF m_start;
    QPointF m_location;
};
