/*
 * Works out the angle a view is drawn at: a fixed turn kept in a widget property plus the angles
 * of any Spin objects parented to the view. Each Spin records its start time and period on the
 * Scheduler clock, and its RepeatingTimer repaints the view every frame so the angle moves. turn()
 * adds the fixed turn to each spin's current angle, and applyTurn() rotates a painter about the
 * view's centre by that sum. Spins are found by scanning the view's children, so deleting a spin
 * or its view ends it.
 */
#include "Turn.h"

#include "Animation.h"
#include "Scheduler.h"

#include <QPainter>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <QtMath>

#include <cmath>
#include <memory>

namespace {

const char *const kFixedTurn = "ui.turn";

// One running spin: a child of its view, so it goes with it.
class Spin : public QObject
{
public:
    // A period of zero or less falls back to one second per turn, so angle() never divides by
    // zero.
    Spin(QWidget *view, const QString &key, double secondsPerTurn)
        : QObject(view)
        , key(key)
        , period(secondsPerTurn > 0 ? secondsPerTurn : 1)
        , started(Scheduler::now())
        , frames(ui::kFrame, this, [view] { view->update(); })
    {
        // Repainting starts at once; angle() itself depends only on elapsed time, so a late frame
        // still draws the right angle.
        frames.start();
    }

    qreal angle() const
    {
        const double turns = (Scheduler::now() - started) / period;
        // Only the fraction of the turn count is kept, so the angle stays in [0, 2π): with a
        // 2-second period and 5 seconds elapsed, turns is 2.5 and the angle is π.
        return 2 * M_PI * (turns - std::floor(turns));
    }

    const QString key;

private:
    double period;
    double started;
    RepeatingTimer frames;
};

QList<Spin *> spinsOf(const QWidget *view)
{
    QList<Spin *> spins;
    if (!view)
        return spins;
    for (QObject *child : view->children())
        if (auto *spin = dynamic_cast<Spin *>(child))
            spins.append(spin);
    return spins;
}

} // namespace

namespace ui {

void setTurn(QWidget *view, qreal radians)
{
    if (!view)
        return;
    view->setProperty(kFixedTurn, radians);
    view->update();
}

qreal fixedTurn(const QWidget *view)
{
    return view ? view->property(kFixedTurn).toDouble() : 0;
}

qreal turn(const QWidget *view)
{
    qreal angle = fixedTurn(view);
    for (const Spin *spin : spinsOf(view))
        angle += spin->angle();
    return angle;
}

void applyTurn(QPainter &painter, const QWidget *view)
{
    const qreal angle = turn(view);
    // A sum of exactly 0, from no turn at all or from turns that cancel out, leaves the painter
    // untouched.
    if (angle == 0)
        return;
    const QPointF centre = QRectF(view->rect()).center();
    painter.translate(centre);
    painter.rotate(qRadiansToDegrees(angle));
    painter.translate(-centre);
}

void addSpin(QWidget *view, const QString &key, double secondsPerTurn)
{
    if (!view)
        return;
    // spinsOf returns its own list, so deleting a spin (which takes it out of the view's children)
    // does not disturb this loop.
    for (Spin *spin : spinsOf(view))
        if (spin->key == key)
            delete spin;
    new Spin(view, key, secondsPerTurn);
    view->update();
}

QStringList spinKeys(const QWidget *view)
{
    QStringList keys;
    for (const Spin *spin : spinsOf(view))
        keys.append(spin->key);
    return keys;
}

void removeAllSpins(QWidget *view, double afterSeconds)
{
    if (!view)
        return;
    auto remove = [view] {
        qDeleteAll(spinsOf(view));
        view->update();
    };
    // A delay of zero or less removes at once; otherwise the removal is scheduled with the view as
    // its context.
    if (afterSeconds <= 0)
        remove();
    else
        Scheduler::after(afterSeconds, view, remove);
}

} // namespace ui
