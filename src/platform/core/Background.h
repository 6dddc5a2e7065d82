#pragma once

#include <functional>

// Blocking work (a synchronous request) on a pool thread, with its results handed to the main
// thread in the order the work posts them. The work only sends, reads and computes; whatever
// touches views, settings or other objects of the main thread goes through toMain().
namespace Background {

// Runs body on a pool thread.
void start(std::function<void()> body);
// Runs fn on the main thread after everything posted before it (from any thread).
void toMain(std::function<void()> fn);
// Bodies still running and handed-over calls not yet run (the tour waits for them).
int pendingCount();

} // namespace Background
