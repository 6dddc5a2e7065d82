/*
 * Drives synthetic taps, drags and typing through Qt's normal event delivery, so the tour and
 * tests exercise the same paths as a real mouse. hitTarget finds the widget that a press at a
 * global point would reach, or the reason none can. simulateTap and simulateDrag aim at the view's
 * centre and send press, moves and release to that one widget, stopping if a handler deletes it.
 * simulateTyping gives the view the keyboard focus, then sends each character as a key.
 */
#include "Touch.h"

#include "Animation.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include <cmath>

namespace {

// Each call returns a stamp 16 higher, starting at 1016. No two synthetic presses share a stamp,
// so filters that match a press by its stamp never take a new press for a repeat.
ulong nextStamp()
{
    static ulong stamp = 1000;
    return stamp += 16;
}

void send(QWidget *target, QEvent::Type type, const QPointF &global, Qt::MouseButtons buttons)
{
    if (!target)
        return;
    const QPointF local = target->mapFromGlobal(global);
    // Moves name no button; press and release name the left one, and buttons gives the state after
    // the event.
    QMouseEvent ev(type, local, global, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                   Qt::NoModifier);
    ev.setTimestamp(nextStamp());
    QApplication::sendEvent(target, &ev);
}

QWidget *hitTarget(QWidget *view, const QPointF &global, QString *whyNot)
{
    const auto fail = [whyNot](const QString &reason) -> QWidget * {
        if (whyNot)
            *whyNot = reason;
        return nullptr;
    };
    if (!view)
        return fail(QStringLiteral("no view"));
    QWidget *win = view->window();
    if (!view->isVisibleTo(win) || (view != win && view->isHidden()))
        return fail(QStringLiteral("the view is hidden"));
    if (!view->isEnabled())
        return fail(QStringLiteral("the view is disabled"));
    const QPoint inWindow = win->mapFromGlobal(global.toPoint());
    if (!win->rect().contains(inWindow))
        return fail(QStringLiteral("the view's centre lies outside its window"));
    // childAt gives the deepest child at the point and skips widgets that are transparent for
    // mouse events; an empty spot hits the window itself.
    QWidget *target = win->childAt(inWindow);
    if (!target)
        target = win;
    if (target == view || view->isAncestorOf(target))
        return target;
    // A view that takes no touches (a picture laid over a bar) lets the finger through to
    // the view it lies on; anything else over it covers it.
    bool passesTouches = false;
    for (QWidget *w = view; w && w != target; w = w->parentWidget())
        passesTouches = passesTouches || w->testAttribute(Qt::WA_TransparentForMouseEvents);
    // Passing through counts only when the widget hit contains view, as the bar under a picture
    // does; a sibling on top still covers it.
    if (passesTouches && target->isAncestorOf(view))
        return target;
    return fail(
        QStringLiteral("the view is covered by a %1").arg(QString::fromLatin1(target->metaObject()->className())));
}

} // namespace

namespace ui {

bool simulateTap(QWidget *view, QString *whyNot)
{
    if (!view)
        return hitTarget(view, {}, whyNot) != nullptr;
    const QPointF global = view->mapToGlobal(QPointF(view->width() / 2.0, view->height() / 2.0));
    QWidget *target = hitTarget(view, global, whyNot);
    if (!target)
        return false;
    // A press that deletes its widget (a button closing its screen) nulls the guard, so no release
    // is sent, yet the tap still succeeds.
    QPointer<QWidget> guard = target;
    send(target, QEvent::MouseButtonPress, global, Qt::LeftButton);
    if (guard)
        send(guard, QEvent::MouseButtonRelease, global, Qt::NoButton);
    return true;
}

bool simulateDrag(QWidget *view, const QPointF &delta, double seconds, const std::function<void(double)> &advance,
                  QString *whyNot)
{
    if (!view)
        return hitTarget(view, {}, whyNot) != nullptr;
    const QPointF start = view->mapToGlobal(QPointF(view->width() / 2.0, view->height() / 2.0));
    QPointer<QWidget> target = hitTarget(view, start, whyNot);
    if (!target)
        return false;
    send(target, QEvent::MouseButtonPress, start, Qt::LeftButton);
    // There are at least two frames, and delta is split evenly among them: four frames over (0,
    // 100) move to 25, 50, 75 and 100 points down.
    const int frames = qMax(2, int(std::round(seconds / kFrame)));
    for (int i = 1; i <= frames; ++i) {
        if (advance)
            advance(seconds / frames);
        if (!target)
            break;
        send(target, QEvent::MouseMove, start + delta * (double(i) / frames), Qt::LeftButton);
    }
    if (target)
        send(target, QEvent::MouseButtonRelease, start + delta, Qt::NoButton);
    return true;
}

bool simulateTyping(QWidget *view, const QString &text, QString *whyNot)
{
    const auto fail = [whyNot](const QString &reason) {
        if (whyNot)
            *whyNot = reason;
        return false;
    };
    if (!view)
        return fail(QStringLiteral("no view"));
    if (!view->hasFocus()) {
        if (!(view->focusPolicy() & Qt::ClickFocus))
            return fail(QStringLiteral("the view takes no keyboard focus"));
        // Offscreen nothing activates the window by itself.
        QWidget *window = view->window();
        if (!window->isActiveWindow()) {
            window->activateWindow();
            // setFocus makes the view Qt's focus widget only when its window is the active one, so
            // Qt's active window is set directly as well.
            QApplication::setActiveWindow(window);
        }
        view->setFocus(Qt::MouseFocusReason);
        if (!view->hasFocus())
            return fail(QStringLiteral("the view did not get the keyboard focus"));
    }
    QPointer<QWidget> target = view;
    for (QChar c : text) {
        // The character travels as the event's text with no key code, and text-entry widgets
        // insert the event's text.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        if (!target)
            break;
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &release);
        if (!target)
            break;
    }
    return true;
}

} // namespace ui
