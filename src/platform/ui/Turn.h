#pragma once

#include <QString>
#include <QStringList>

class QPainter;
class QWidget;

// Views drawn at an angle: the platform has no view transforms, so a view that can be turned
// draws its picture turned about its centre. The angle is a fixed turn plus the spins running
// on the view (radians, clockwise on the screen). Button, ImageView and views that call
// applyTurn() in their paintEvent honour it.
namespace ui {

void setTurn(QWidget *view, qreal radians);
// The fixed turn alone.
qreal fixedTurn(const QWidget *view);
// The angle the view is drawn at now: the fixed turn and every running spin.
qreal turn(const QWidget *view);
// Turns the painter about the view's centre by turn(view); nothing at 0.
void applyTurn(QPainter &painter, const QWidget *view);

// An endless spin, one whole turn every secondsPerTurn, drawn in frames on the Scheduler (the
// TestClock in tests). Kept under a key: another spin with the same key replaces it. It ends
// with the view.
void addSpin(QWidget *view, const QString &key, double secondsPerTurn);
QStringList spinKeys(const QWidget *view);
// Ends every spin of the view after the delay (at once for 0); the view turns until then and
// then stands at its fixed turn.
void removeAllSpins(QWidget *view, double afterSeconds = 0);

} // namespace ui
