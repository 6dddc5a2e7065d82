#pragma once

#include "DeviceProfile.h"
#include "Fixtures.h"
#include "SampleService.h"
#include "Scheduler.h"
#include "ScopedTheme.h"
#include "ViewTestHelpers.h"

#include <QStringList>

#include <memory>

// What a test of screens against the sample service starts from: the service (over loopback;
// the contract harness fails a test that sent it a request off the interface contract), the
// app's shared state reset before each test, virtual time, and a window of the device's size.
// A test class derives from it beside QObject and calls its steps from its own initTestCase(),
// init() and cleanup(); what a test needs beyond them it sets up itself.
class ScreenTest
{
protected:
    ScreenTest();
    ~ScreenTest();

    // initTestCase(): starts the service and points the app's servers at it; the caller
    // checks it: QVERIFY(startService()).
    [[nodiscard]] bool startService();
    // The network layer's toasts land in `toasts` (emptied by resetState()) instead of the log.
    void collectToasts();

    // init(): a fresh, signed-out AppManager; the service without faults, fixed reply bodies
    // or log; no sent requests and no remote delegate; pictures loaded anew; a fresh clock.
    void resetState();
    // The app's own theme (its brand colours), until tearDown().
    void useAppTheme();
    // No remembered sign-in: its settings go, and with secretStore the remembered password
    // in the secret store (a test that runs with the secret service).
    void forgetSignIn(bool secretStore);

    // cleanup(): closes the window, releases held replies, waits for the requests still in
    // flight, ends the theme and the clock and puts the device back.
    void tearDown();

    // A window of the device's size, shown and made the key window; replaces the one before.
    Window *openWindow(const DeviceProfile &profile = DeviceProfile::iPhone4Inch());
    // openWindow() with a navigation stack over a blank screen, and the screen pushed on it as
    // a tab pushes one; the stack.
    NavigationController *pushInWindow(std::unique_ptr<ViewController> screen, bool animated = false,
                                       const DeviceProfile &profile = DeviceProfile::iPhone4Inch());

    // No request of the app in flight and objects deleted later gone; false, with the test
    // failed, when requests are still out after the time-out (SETTLE() and DRAIN() then end
    // the test function). With settleSteps set, the clock steps before the wait (what a screen
    // sends on a timer goes out) and after it (busy indicators fade, animated removals end).
    [[nodiscard]] bool settle(int timeoutMs = 15000);
    // settle(), then no picture loading either and the service's log still for a moment:
    // whatever the app sent has come, so that a check that nothing more came means it.
    [[nodiscard]] bool drain(int timeoutMs = 15000);

    // "METHOD IDENTITY" of every request the app sent since resetState(), in the order sent.
    static QStringList sentIdentities();

    // Virtual seconds settle() lets pass before and after its wait; none unless a test sets them.
    struct ClockSteps
    {
        double before = 0;
        double after = 0;
    };
    ClockSteps settleSteps;

    SampleService service;
    std::unique_ptr<TestClock> clock;
    std::unique_ptr<ViewTest::TestWindow> window;
    QStringList toasts;

private:
    std::unique_ptr<ScopedTheme> m_theme;
};

// Waits as settle() / drain() do, or ends the test function that failed to.
#define SETTLE()                                                                                                       \
    do {                                                                                                               \
        if (!settle())                                                                                                 \
            return;                                                                                                    \
    } while (false)
#define DRAIN()                                                                                                        \
    do {                                                                                                               \
        if (!drain())                                                                                                  \
            return;                                                                                                    \
    } while (false)
