/*
 * Support for view tests. requireTag finds a tagged view and fails the test with the tags present
 * when it can't; tap and drag go through simulated touches; advance moves a test clock in screen
 * frames. grabPng saves a screenshot, and TestWindow swaps in a device profile and restores the
 * old one when it goes. The HUD queries read the toasts and busy indicators showing over a view.
 * Each failing helper hands the caller's file and line to QTest::qFail and returns false or null,
 * so the header's macros can return from the test function.
 */
#include "ViewTestHelpers.h"

#include "Animation.h"
#include "AppPaths.h"
#include "AppSettings.h"
#include "Controls.h"
#include "CustomNavigationController.h"
#include "CustomViewController.h"
#include "Images.h"
#include "ProgressHUD.h"
#include "Scheduler.h"
#include "Touch.h"

#include <QDir>
#include <QTest>
#include <QUdpSocket>

#include <cmath>

namespace ViewTest {

namespace {

// Depth-first over the widget children: every widget with a nonzero tag is listed as "tag
// (class)", and untagged widgets are still descended into.
void collectTags(QWidget *root, QStringList &out)
{
    for (QObject *child : root->children()) {
        if (auto *w = qobject_cast<QWidget *>(child)) {
            if (int t = ui::tag(w))
                out << QStringLiteral("%1 (%2)").arg(t).arg(QString::fromLatin1(w->metaObject()->className()));
            collectTags(w, out);
        }
    }
}

} // namespace

QWidget *requireTag(QWidget *root, int tag, const char *type, const char *file, int line)
{
    if (!root) {
        QTest::qFail(qPrintable(QStringLiteral("looking for tag %1 under a null view").arg(tag)), file, line);
        return nullptr;
    }
    QWidget *found = ui::viewWithTag(root, tag);
    // inherits() compares meta-object class names, so type must name a QObject class.
    if (found && found->inherits(type))
        return found;
    QStringList present;
    collectTags(root, present);
    // One message for a view of the wrong class, another for a missing view that lists the tags
    // found under root, or "none".
    const QString why = found
                            ? QStringLiteral("tag %1 is a %2, not a %3")
                                  .arg(tag)
                                  .arg(QString::fromLatin1(found->metaObject()->className()), QString::fromLatin1(type))
                            : QStringLiteral("no %1 with tag %2 under %3; tags there: %4")
                                  .arg(QString::fromLatin1(type))
                                  .arg(tag)
                                  .arg(QString::fromLatin1(root->metaObject()->className()),
                                       present.isEmpty() ? QStringLiteral("none") : present.join(u", "));
    QTest::qFail(qPrintable(why), file, line);
    return nullptr;
}

bool tap(QWidget *view, const char *file, int line)
{
    QString why;
    if (ui::simulateTap(view, &why))
        return true;
    QTest::qFail(qPrintable(QStringLiteral("cannot tap %1 (tag %2): %3")
                                .arg(view ? QString::fromLatin1(view->metaObject()->className()) : QStringLiteral("?"))
                                .arg(ui::tag(view))
                                .arg(why)),
                 file, line);
    return false;
}

bool drag(QWidget *view, const QPointF &delta, TestClock &clock, double seconds, const char *file, int line)
{
    QString why;
    // Each step the drag takes is passed to clock.advance, so virtual time moves with the finger.
    if (ui::simulateDrag(
            view, delta, seconds, [&clock](double s) { clock.advance(s); }, &why))
        return true;
    QTest::qFail(qPrintable(QStringLiteral("cannot drag tag %1: %2").arg(ui::tag(view)).arg(why)), file, line);
    return false;
}

void advance(TestClock &clock, double seconds)
{
    // Frames as a screen sees them; the last one lands a hair past the end so that a
    // call due exactly then runs despite rounding in the sum of frames.
    const double end = clock.now() + seconds;
    // With frames of length f and seconds of 2.5 f, this loop takes two full frames and the last
    // step takes the remaining half frame plus 1e-9. The max() keeps that last step from going
    // negative when the clock is already past the end.
    while (clock.now() + ui::kFrame < end)
        clock.advance(ui::kFrame);
    clock.advance(std::max(0.0, end - clock.now()) + 1e-9);
}

QString grabPng(QWidget *view, const QString &name)
{
    const QString dir = AppPaths::tmpFile(QStringLiteral("screens"));
    // The folder is made on every call; the picture is saved only for a non-null view, but the
    // path is returned either way.
    QDir().mkpath(dir);
    const QString path = dir + u'/' + name + QStringLiteral(".png");
    if (view)
        view->grab().save(path, "PNG");
    return path;
}

namespace {

// A remote control a screen test opens talks to loopback, never to the dongle's own address,
// and listens on a port no other test holds. A test that set a dongle of its own keeps it.
void keepTheDongleOnLoopback()
{
    if (QHostAddress(AppSettings::dongleAddress()).isLoopback())
        return;
    // Port 0 lets the system pick a free port for each socket. Both sockets close on return, so
    // the ports are free again for the remote to bind.
    QUdpSocket commands, reports; // both held at once, so the two ports differ
    if (!commands.bind(QHostAddress::LocalHost, 0) ||
        !reports.bind(QHostAddress::Any, 0, QAbstractSocket::DontShareAddress))
        return;
    AppSettings::setRunDongle(QStringLiteral("127.0.0.1"), commands.localPort(), reports.localPort());
}

} // namespace

TestWindow::TestWindow(const DeviceProfile &profile)
    : m_previous(DeviceProfile::current())
{
    keepTheDongleOnLoopback();
    // The image cache is cleared only when the scale changes, so images load again at the new
    // scale.
    if (profile.scale != DeviceProfile::current().scale)
        Images::clearCache();
    DeviceProfile::setCurrent(profile);
    m_window = std::make_unique<Window>(profile);
    m_window->makeKeyAndVisible();
}

TestWindow::~TestWindow()
{
    // The window goes first, so its teardown still happens under its own profile.
    m_window.reset();
    DeviceProfile::setCurrent(m_previous);
}

NavigationController *pushOverBlank(Window *window, std::unique_ptr<ViewController> screen, bool animated)
{
    // A blank CustomViewController sits at the bottom of the stack, so the pushed screen has
    // something to pop back to. The window owns the stack, and the returned pointer stays valid
    // while the stack is the window's root.
    auto stack = std::make_unique<CustomNavigationController>(std::make_unique<CustomViewController>());
    NavigationController *nav = stack.get();
    window->setRootViewController(std::move(stack));
    nav->pushViewController(std::move(screen), animated);
    return nav;
}

bool activate(Window *window)
{
    window->activateWindow();
    if (QTest::qWaitForWindowActive(window))
        return true;
    qWarning("the window did not become active");
    return false;
}

QStringList toastTexts(QWidget *view)
{
    QStringList texts;
    for (ProgressHUD *hud : ProgressHUD::allHUDsForView(view))
        if (hud->isShown() && hud->mode() != ProgressHUD::Mode::Indeterminate)
            texts << hud->labelText();
    return texts;
}

int busyIndicators(QWidget *view)
{
    int busy = 0;
    for (ProgressHUD *hud : ProgressHUD::allHUDsForView(view))
        if (hud->isShown() && hud->mode() == ProgressHUD::Mode::Indeterminate)
            ++busy;
    return busy;
}

bool isBusy(QWidget *view)
{
    return busyIndicators(view) > 0;
}

QStringList markedToastTexts(QWidget *view)
{
    // The success image is loaded once per call and compared with QImage equality. Any other image
    // view gives "✕ ", and a HUD without an image view gets no mark.
    const QImage success = Images::named(QStringLiteral("CheckmarkSuccess.png")).toImage();
    QStringList texts;
    for (ProgressHUD *hud : ProgressHUD::allHUDsForView(view)) {
        if (!hud->isShown() || hud->mode() == ProgressHUD::Mode::Indeterminate)
            continue;
        QString mark;
        if (auto *image = qobject_cast<ImageView *>(hud->customView()))
            mark = image->image().toImage() == success ? QStringLiteral("✓ ") : QStringLiteral("✕ ");
        texts << mark + hud->labelText();
    }
    return texts;
}

} // namespace ViewTest
