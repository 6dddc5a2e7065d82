#pragma once

#include <QPointF>
#include <QString>

#include <functional>

class QWidget;

// Synthetic touches for the tour and the tests: they travel the same road as a real
// mouse (press on the deepest view under the point, moves and release to that view).
namespace ui {

// Taps the centre of the view. Fails (with the reason) when the view is hidden, disabled,
// outside its window, or covered there by a view that is not inside it. A view that takes
// no touches passes the tap to the view it lies on.
bool simulateTap(QWidget *view, QString *whyNot = nullptr);
// Drags from the view's centre by delta (points) over the given seconds in frames;
// advance(seconds) is called between frames to move time on.
bool simulateDrag(QWidget *view, const QPointF &delta, double seconds, const std::function<void(double)> &advance,
                  QString *whyNot = nullptr);

// Types the text into the view, one key per character, giving it the keyboard focus first (as
// a tap on a field does once its window is active). Fails when it takes no focus.
bool simulateTyping(QWidget *view, const QString &text, QString *whyNot = nullptr);

} // namespace ui
