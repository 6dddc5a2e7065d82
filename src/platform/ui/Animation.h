#pragma once

#include <QObject>

#include <functional>

// Time-based animations on the scheduler: steps at about 60 frames a second, driven by the
// test clock in tests, so an animation always reaches its end state when time passes.
namespace ui {

// Calls step(t) with t rising from 0 to 1 over the duration, then done(). A zero duration
// runs step(1) and done() at once. Bound to the context: nothing runs once it is gone.
// Returns an id for cancelAnimation().
quint64 animate(const QObject *context, double seconds, std::function<void(double t)> step,
                std::function<void()> done = {});
void cancelAnimation(quint64 id);
// Ease in and out, like the phone's default curve.
double easeInOut(double t);
double easeOut(double t);

constexpr double kFrame = 1.0 / 60;

} // namespace ui
