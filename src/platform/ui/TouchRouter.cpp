/*
 * Decides, for the whole application, which DragParticipant takes over a left-button drag. Router
 * filters every widget's mouse events. A press records the widget under the finger and the enabled
 * participants from it out to its window. Once the finger passes kSlop, the first participant by
 * priority that accepts gets the drag, the pressed widget gets a far-away release, and later moves
 * and the release reach only the participant. When none accepts, the gesture goes on untouched
 * until the next press.
 */
#include "TouchRouter.h"

#include "Scheduler.h"

#include <QApplication>
#include <QMouseEvent>

#include <algorithm>
#include <vector>

namespace {

class Router : public QObject
{
public:
    bool eventFilter(QObject *obj, QEvent *event) override;

private:
    struct Sample
    {
        QPointF pos;
        double time;
    };
    void press(QWidget *target, const QPointF &global, ulong timestamp);
    bool move(const QPointF &global);
    bool release(const QPointF &global);
    void cancelPress();
    QPointF velocity() const;

    QPointer<QWidget> m_target;
    std::vector<QPointer<QWidget>> m_candidates; // participants under the finger
    QPointer<QWidget> m_dragger;
    QPointF m_start;
    ulong m_pressStamp = 0;
    bool m_active = false;
    // Set while cancelPress sends its own release, so the filter lets that release through instead
    // of ending the gesture.
    bool m_synthesizing = false;
    std::vector<Sample> m_samples;
};

DragParticipant *participant(QWidget *w)
{
    return dynamic_cast<DragParticipant *>(w);
}

bool Router::eventFilter(QObject *obj, QEvent *event)
{
    if (m_synthesizing)
        return false;
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    auto *widget = qobject_cast<QWidget *>(obj);
    auto *me = static_cast<QMouseEvent *>(event);
    // A release carries the button it lets go, so a right-button release does not end a
    // left-button drag.
    if (!widget || me->button() == Qt::RightButton)
        return false;
    const QPointF global = me->globalPosition();
    switch (type) {
    case QEvent::MouseButtonPress:
        // The same press passes here again while it propagates to the parents.
        if (m_active && me->timestamp() == m_pressStamp && global == m_start)
            return false;
        press(widget, global, me->timestamp());
        return false;
    case QEvent::MouseMove:
        if (!(me->buttons() & Qt::LeftButton))
            return false;
        return move(global);
    default:
        return release(global);
    }
}

void Router::press(QWidget *target, const QPointF &global, ulong timestamp)
{
    m_candidates.clear();
    m_dragger = nullptr;
    m_target = target;
    m_start = global;
    m_pressStamp = timestamp;
    m_samples = {{global, Scheduler::now()}};
    // Candidates are listed innermost first, and the stable sort in move keeps that order among
    // equal priorities.
    for (QWidget *w = target; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        // A control that follows the finger itself (a slider) keeps the drag from the
        // scroll views around it.
        if (m_candidates.empty() && w->property(TouchRouter::kKeepsDrag).toBool())
            break;
        if (participant(w) && w->isEnabled())
            m_candidates.emplace_back(w);
    }
    m_active = !m_candidates.empty();
}

bool Router::move(const QPointF &global)
{
    if (!m_active)
        return false;
    m_samples.push_back({global, Scheduler::now()});
    if (m_samples.size() > 6)
        m_samples.erase(m_samples.begin());
    if (m_dragger) {
        if (auto *p = participant(m_dragger))
            p->dragMoved(global);
        // Returning true from the filter stops delivery, so while a drag is under way no widget
        // sees the moves.
        return true;
    }
    const QPointF delta = global - m_start;
    if (qMax(qAbs(delta.x()), qAbs(delta.y())) < TouchRouter::kSlop)
        return false;
    std::vector<QPointer<QWidget>> ordered = m_candidates;
    std::stable_sort(ordered.begin(), ordered.end(), [](const QPointer<QWidget> &a, const QPointer<QWidget> &b) {
        // A participant deleted since the press ranks as -1 and is skipped by the loop below.
        return (a ? participant(a)->dragPriority() : -1) > (b ? participant(b)->dragPriority() : -1);
    });
    for (const QPointer<QWidget> &w : ordered) {
        if (w && participant(w)->canBeginDrag(m_start, delta)) {
            m_dragger = w;
            break;
        }
    }
    if (!m_dragger) {
        m_active = false; // nobody wants it: leave the gesture to the view under the finger
        return false;
    }
    // dragBegan gets the press point and dragMoved the current one, so the participant catches up
    // on the slop already moved.
    cancelPress();
    participant(m_dragger)->dragBegan(m_start);
    participant(m_dragger)->dragMoved(global);
    return true;
}

bool Router::release(const QPointF &global)
{
    if (!m_active)
        return false;
    m_active = false;
    QPointer<QWidget> dragger = m_dragger;
    m_dragger = nullptr;
    // Without a dragger the release goes to the widget as usual, so a tap that never passed the
    // slop still clicks.
    if (!dragger)
        return false;
    m_samples.push_back({global, Scheduler::now()});
    participant(dragger)->dragEnded(global, velocity());
    return true;
}

void Router::cancelPress()
{
    // The view the finger went down on sees it lifted far away: no click, no tap.
    if (!m_target)
        return;
    // A release at local (-1e5, -1e5) lies outside any widget, so a button sees the press released
    // outside and does not click.
    const QPointF away(-1e5, -1e5);
    QMouseEvent cancel(QEvent::MouseButtonRelease, away, m_target->mapToGlobal(away), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
    m_synthesizing = true;
    QApplication::sendEvent(m_target, &cancel);
    m_synthesizing = false;
}

QPointF Router::velocity() const
{
    // Over the last samples that are at least a frame apart.
    if (m_samples.size() < 2)
        return {};
    const Sample &last = m_samples.back();
    for (auto it = m_samples.rbegin() + 1; it != m_samples.rend(); ++it) {
        const double dt = last.time - it->time;
        // Steps back to the first sample at least 1/120 s older than the last. With the last at
        // y=200, t=1.000, a sample at t=0.995 is skipped, and one at y=180, t=0.990 gives (0,
        // 2000) points per second.
        if (dt >= 1.0 / 120)
            return (last.pos - it->pos) / dt;
    }
    return {};
}

} // namespace

namespace TouchRouter {
void ensureInstalled()
{
    static Router *router = nullptr;
    // The router is created once, with qApp as its parent so it goes with the application; without
    // a qApp nothing happens and a later call tries again.
    if (!router && qApp) {
        router = new Router;
        router->setParent(qApp);
        qApp->installEventFilter(router);
    }
}
} // namespace TouchRouter
