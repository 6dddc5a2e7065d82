#pragma once

#include <QStringList>

#include "DeviceProfile.h"
#include "View.h"
#include "Window.h"

#include <QPointF>
#include <QString>

#include <memory>

class NavigationController;
class TestClock;
class ViewController;

// Helpers for tests that drive screens through their views.
namespace ViewTest {

// The view with the tag under root; fails the test with a message naming the tags that
// are there when it is missing or of another class.
QWidget *requireTag(QWidget *root, int tag, const char *type, const char *file, int line);
template<class T>
T *requireTag(QWidget *root, int tag, const char *file, int line)
{
    return static_cast<T *>(requireTag(root, tag, T::staticMetaObject.className(), file, line));
}
// Taps the view's centre as a finger would; fails the test when it cannot be tapped
// (hidden, disabled, covered).
bool tap(QWidget *view, const char *file, int line);
// Drags from the view's centre by delta over the seconds, in frames of virtual time.
bool drag(QWidget *view, const QPointF &delta, TestClock &clock, double seconds, const char *file, int line);
// Lets virtual time pass in frames, as a screen would see it.
void advance(TestClock &clock, double seconds);
// Writes the view's picture as a PNG under the test's home folder; returns the path.
QString grabPng(QWidget *view, const QString &name);
// The texts of the toasts (every HUD but a busy indicator) showing over a view now; marked,
// a toast with a mark reads "✓ text" (success) or "✕ text" (any other mark).
QStringList toastTexts(QWidget *view);
QStringList markedToastTexts(QWidget *view);
// How many busy indicators show over a view now, and whether any does.
int busyIndicators(QWidget *view);
bool isBusy(QWidget *view);

// A navigation stack over a blank screen as the window's root, with the screen pushed on it as
// a tab pushes one; the stack.
NavigationController *pushOverBlank(Window *window, std::unique_ptr<ViewController> screen, bool animated = false);
// Makes the window the active one (focus and editing need it); false, with a warning, when
// it does not become active.
bool activate(Window *window);

// A window of the given device, shown offscreen and made the key window.
class TestWindow
{
public:
    explicit TestWindow(const DeviceProfile &profile = DeviceProfile::iPhone4Inch());
    ~TestWindow();
    Window *operator->() const { return m_window.get(); }
    Window *get() const { return m_window.get(); }

private:
    DeviceProfile m_previous;
    std::unique_ptr<Window> m_window;
};

} // namespace ViewTest

// Declares `var`, the view with the tag under root, or ends the test function.
#define TAKE_VIEW(Type, var, root, tag)                                                                                \
    Type *var = ViewTest::requireTag<Type>(root, tag, __FILE__, __LINE__);                                             \
    if (!var)                                                                                                          \
    return
#define TAP(view)                                                                                                      \
    do {                                                                                                               \
        if (!ViewTest::tap(view, __FILE__, __LINE__))                                                                  \
            return;                                                                                                    \
    } while (false)
#define DRAG(view, delta, clock, seconds)                                                                              \
    do {                                                                                                               \
        if (!ViewTest::drag(view, delta, clock, seconds, __FILE__, __LINE__))                                          \
            return;                                                                                                    \
    } while (false)
