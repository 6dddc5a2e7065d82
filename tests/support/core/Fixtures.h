#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class SimulatedReceiver;

namespace TestSupport {

// A fixture file under tests/ (relative path), read whole; fails the test when missing.
QByteArray fixture(const QString &relativePath);

// Turns the event loop until count() has kept one value for quietMs: what was on its way has
// come, so that a check that nothing more came means something. False when it was still
// changing after timeoutMs (the caller fails the test).
[[nodiscard]] bool waitQuiet(const std::function<qsizetype()> &count, int quietMs = 200, int timeoutMs = 15000);
// waitQuiet() on what a simulated receiver saw: connections, requests and answers.
[[nodiscard]] bool receiverSettled(const SimulatedReceiver &receiver);

} // namespace TestSupport
