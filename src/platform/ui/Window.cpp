/*
 * Emulates a phone's window system on Qt widgets. StatusBar paints a fixed status picture taken
 * from a small shared cache. Window holds the root controller's view and the chain of presented
 * controllers above it, and raises the status bar over them after each change. Application is the
 * process-wide object holding the delegate, key window, lifecycle state and status bar settings;
 * it pushes the bar settings onto the key window, and setDeviceOrientation reaches
 * Window::rotateTo. launch() puts the delegate's launch picture up, waits briefly until it is
 * exposed, runs the launch hook, then drops the picture and becomes active.
 */
#include "Window.h"

#include "Controls.h"
#include "NotificationCenter.h"
#include "ProcessEnd.h"
#include "ScrollView.h"
#include "Theme.h"
#include "UiLog.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QThread>
#include <QWindow>

#include <vector>

// ---------------------------------------------------------------- StatusBar

StatusBar::StatusBar(QWidget *parent)
    : View(parent)
{
    // Per the header, the bar only draws; a tap on it is caught by the Window's mouse handlers,
    // which check the bar's geometry.
    ui::setUserInteractionEnabled(this, false);
}

void StatusBar::setStyle(Style style)
{
    m_style = style;
    // The repaint fetches the picture for the new style from the shared cache.
    update();
}

namespace {

void drawStatus(QPainter &p, const QSizeF &size, StatusBar::Style style)
{
    p.setRenderHint(QPainter::Antialiasing);
    // LightContent draws in white; every other style draws in black.
    const QColor ink = style == StatusBar::Style::LightContent ? QColor(Qt::white) : QColor(Qt::black);
    p.setPen(ink);
    p.setFont(ui::systemFont(12, true));
    p.drawText(QRectF(QPointF(0, 0), size), Qt::AlignCenter, QStringLiteral("9:41"));
    // Signal strength, four dots of five, then the operator.
    const qreal dot = 5.5;
    // Five dots 5.5 wide with 1.5 between them, from x 6; only the first four are filled. The
    // operator's name then starts at 6 + 5 × 7 + 3 = 44.
    for (int i = 0; i < 5; ++i) {
        p.setPen(QPen(ink, 0.8));
        p.setBrush(i < 4 ? QBrush(ink) : QBrush(Qt::NoBrush));
        p.drawEllipse(QRectF(6 + i * (dot + 1.5), (size.height() - dot) / 2, dot, dot));
    }
    p.setFont(ui::systemFont(12));
    p.drawText(QRectF(6 + 5 * (dot + 1.5) + 3, 0, 100, size.height()), Qt::AlignVCenter | Qt::AlignLeft,
               ui::theme().carrierName);
    // A 22 × 9 outline 32 from the right edge; the fill stops 5 short of its right side, and the
    // 1.5 × 3 nub sits 1 past it.
    const QRectF battery(size.width() - 32, 6, 22, 9);
    p.setPen(ink);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(battery, 2, 2);
    p.fillRect(battery.adjusted(1.5, 1.5, -5, -1.5), ink);
    p.fillRect(QRectF(battery.right() + 1, battery.top() + 3, 1.5, 3), ink);
}

// The bar shows the same time, signal, operator and battery all the time: drawn once per look,
// size, operator and font, and every bar of every window shows that picture.
QPixmap statusPicture(const QSize &size, qreal ratio, StatusBar::Style style)
{
    struct Drawn
    {
        QSize size;
        qreal ratio = 0;
        StatusBar::Style style = StatusBar::Style::Default;
        QString carrier;
        QString family;
        QPixmap picture;
    };
    // The static bool's initialiser runs once, at the first call, so the clearing hook is
    // registered exactly once.
    static Immortal<std::vector<Drawn>> kept;
    std::vector<Drawn> &drawn = *kept;
    static const bool cleared = (ProcessEnd::atEnd(ProcessEnd::Stage::Pictures, [] { kept->clear(); }), true);
    Q_UNUSED(cleared);
    const QString carrier = ui::theme().carrierName;
    const QString family = ui::theme().fontFamily;
    // Carrier and font family are read from the theme on each call and are part of the key, so a
    // theme change draws a new picture.
    for (const Drawn &d : drawn) {
        if (d.size == size && qFuzzyCompare(d.ratio, ratio) && d.style == style && d.carrier == carrier &&
            d.family == family)
            return d.picture;
    }
    // The pixmap is in device pixels: a 375 × 20 bar at ratio 2 gets 750 × 40. The ratio set on it
    // lets drawStatus work in points.
    QPixmap picture((QSizeF(size) * ratio).toSize());
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    drawStatus(p, size, style);
    p.end();
    // At most 8 pictures are kept; the first one stored goes first, since a hit does not move its
    // entry.
    if (drawn.size() >= 8)
        drawn.erase(drawn.begin());
    drawn.push_back({size, ratio, style, carrier, family, picture});
    return picture;
}

// Tells whether a window has been painted.
class FirstPaint : public QObject
{
public:
    // Set by the first paint event the watched window receives; the filter never consumes events.
    bool seen = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            seen = true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void StatusBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawPixmap(0, 0, statusPicture(size(), devicePixelRatioF(), m_style));
}

// ---------------------------------------------------------------- Window

Window::Window(const DeviceProfile &profile, QWidget *parent)
    : View(parent)
    , m_profile(profile)
{
    setWindowTitle(QGuiApplication::applicationDisplayName());
    ui::setBackgroundColor(this, Qt::white);
    // Fixed at the profile's portrait size in points; rotateTo swaps it.
    setFixedSize(profile.pointSize());
    m_statusBar = new StatusBar(this);
    m_statusBar->setGeometry(0, 0, width(), StatusBar::kHeight);
}

Window::~Window()
{
    // The application stops naming this window as its key window before the window is gone.
    if (Application::shared().keyWindow() == this)
        Application::shared().setKeyWindow(nullptr);
    m_root.reset(); // screens remove their views while the window still stands
}

void Window::setRootViewController(std::unique_ptr<ViewController> controller)
{
    if (m_root) {
        // The old root gets its disappearance callbacks before it is handed off.
        m_root->beginAppearanceTransition(false, false);
        m_root->endAppearanceTransition();
        std::vector<std::unique_ptr<ViewController>> old;
        old.push_back(std::move(m_root));
        ViewController::releaseLater(this, std::move(old)); // it may be asking from its own button
    }
    m_root = std::move(controller);
    if (!m_root)
        return;
    // Window is a friend of ViewController, so it can set the controller's window directly.
    m_root->m_window = this;
    QWidget *v = m_root->view();
    v->setParent(this);
    v->setGeometry(rect());
    v->show();
    // The root's view was added after the bar, so the bar is raised again to stay on top.
    m_statusBar->raise();
    m_root->beginAppearanceTransition(true, false);
    m_root->endAppearanceTransition();
}

ViewController *Window::topViewController() const
{
    ViewController *c = m_root.get();
    while (c && c->presentedViewController())
        c = c->presentedViewController();
    return c;
}

void Window::makeKeyAndVisible()
{
    // A window that opens during the launch takes the launch picture's place on the desktop.
    const Window *launch = Application::shared().launchScreen();
    // Only a window not yet on screen, and not the launch window itself, takes the launch
    // picture's position.
    if (launch && launch != this && !isVisible())
        move(launch->pos());
    Application::shared().setKeyWindow(this);
    m_statusBar->setStyle(Application::shared().statusBarStyle());
    // Application applies its bar settings only to the key window, so a new key window takes them
    // here.
    m_statusBar->setVisible(!Application::shared().isStatusBarHidden());
    show();
}

void Window::installPresented(ViewController *controller)
{
    QWidget *v = controller->view();
    v->setParent(this);
    v->setGeometry(rect());
    v->show();
    // Each presented view goes above the earlier ones, and the bar above them all.
    v->raise();
    m_statusBar->raise();
}

void Window::layoutContent()
{
    // Views not loaded yet are skipped; installPresented and setRootViewController size them when
    // they are added.
    for (ViewController *c = m_root.get(); c; c = c->presentedViewController()) {
        if (c->isViewLoaded())
            c->view()->setGeometry(rect());
    }
    m_statusBar->setGeometry(0, 0, width(), StatusBar::kHeight);
    m_statusBar->raise();
}

void Window::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    layoutContent();
}

bool Window::rotateTo(Orientation orientation)
{
    // Turning to the current orientation succeeds without asking the controller.
    if (orientation == m_orientation)
        return true;
    ViewController *top = topViewController();
    if (!top)
        return false;
    // The controller's mask is intersected with the delegate's: if the controller allows portrait
    // and landscape but the delegate only portrait, a landscape turn returns false and nothing
    // changes.
    int allowed = top->supportedInterfaceOrientations();
    if (ApplicationDelegate *d = Application::shared().delegate())
        allowed &= d->supportedInterfaceOrientationsForWindow(this);
    if (!top->shouldAutorotate() || !(allowed & int(orientation)))
        return false;
    const Orientation from = m_orientation;
    m_orientation = orientation;
    const QSize portrait = m_profile.pointSize();
    // A 320 × 480 portrait profile becomes 480 × 320 in either landscape orientation.
    setFixedSize(isLandscape(orientation) ? portrait.transposed() : portrait);
    layoutContent();
    for (ViewController *c = m_root.get(); c; c = c->presentedViewController())
        c->didRotateFromInterfaceOrientation(from);
    if (Application::shared().keyWindow() == this)
        Application::shared().setStatusBarOrientation(orientation);
    emit orientationChanged(orientation);
    return true;
}

QImage Window::snapshot()
{
    // Raised first so the bar shows over any view added since the last layout.
    m_statusBar->raise();
    return grab().toImage();
}

bool Window::onStatusBar(const QPointF &position) const
{
    // A hidden bar never takes taps.
    return m_statusBar->isVisible() && m_statusBar->geometry().contains(position.toPoint());
}

void Window::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press makes the release come to this window too, where the tap is acted on.
    if (onStatusBar(event->position()))
        event->accept();
    else
        View::mousePressEvent(event);
}

void Window::mouseReleaseEvent(QMouseEvent *event)
{
    if (onStatusBar(event->position()))
        scrollToTop();
    else
        View::mouseReleaseEvent(event);
}

bool Window::scrollToTop()
{
    ScrollView *only = nullptr;
    // findChildren searches all descendants. Finding a second candidate returns false at once, so
    // with several candidates none scrolls.
    for (ScrollView *scroll : findChildren<ScrollView *>()) {
        if (!scroll->scrollsToTop || !ui::isSeen(scroll))
            continue;
        if (only)
            return false;
        only = scroll;
    }
    if (only)
        only->scrollToTop();
    return only != nullptr;
}

void Window::layoutScreens()
{
    for (ViewController *c = m_root.get(); c; c = c->presentedViewController())
        c->layoutShownViews();
}

// ---------------------------------------------------------------- Application

Application &Application::shared()
{
    // Never deleted, so the reference stays valid until the process exits.
    static Application *app = new Application; // lives for the process, like the event loop
    return *app;
}

void Application::setDelegate(std::unique_ptr<ApplicationDelegate> delegate)
{
    m_launchScreen.reset(); // the picture was the previous delegate's
    m_delegate = std::move(delegate);
}

bool Application::launch(const QVariantMap &options)
{
    // The launch hook's requests block the main thread, so nothing drawn after it starts could
    // reach the screen before it ends: the launch picture goes up first, as on a phone.
    showLaunchScreen();
    // Without a delegate, the launch counts as successful.
    const bool ok = m_delegate ? m_delegate->didFinishLaunching(options) : true;
    // Order: the launch picture goes, the state becomes Active, the delegate is told, then the
    // notification is posted.
    m_launchScreen.reset();
    m_state = State::Active;
    if (m_delegate)
        m_delegate->didBecomeActive();
    NotificationCenter::defaultCenter().post(kDidBecomeActive);
    return ok;
}

void Application::showLaunchScreen()
{
    // A second call while the picture stands, no delegate, or a null picture shows nothing.
    if (m_launchScreen || !m_delegate)
        return;
    const QPixmap image = m_delegate->launchImage();
    if (image.isNull())
        return;
    // A plain Window that never goes through makeKeyAndVisible, so it never becomes the key
    // window.
    auto screen = std::make_unique<Window>(DeviceProfile::current());
    auto *picture = new ImageView(screen.get());
    picture->setImage(image);
    ui::setFrame(picture, QRectF(QPointF(0, 0), QSizeF(screen->size())));
    screen->statusBar()->setStyle(m_statusStyle);
    screen->statusBar()->setVisible(!m_statusHidden);
    screen->statusBar()->raise();
    FirstPaint painted;
    screen->installEventFilter(&painted);
    screen->show();
    // processEvents can run code that resets m_launchScreen (setDelegate does). The guarded
    // pointer then turns null and the wait stops.
    const QPointer<Window> shown = screen.get();
    m_launchScreen = std::move(screen);

    // The window system maps a window in its own time and the picture is drawn on that expose,
    // so wait for it here (briefly: a platform that never exposes costs at most this long).
    constexpr qint64 kExposeWaitMs = 1000;
    QElapsedTimer waited;
    waited.start();
    const auto exposed = [&shown] { return shown && shown->windowHandle() && shown->windowHandle()->isExposed(); };
    // Up to 1000 ms: events run without user input, with a 1 ms sleep between checks while not yet
    // exposed.
    while (shown && !exposed() && waited.elapsed() < kExposeWaitMs) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (!exposed())
            QThread::msleep(1);
    }
    if (!shown)
        return;
    if (!exposed())
        qCInfo(lcUi) << "the launch picture's window was not exposed in time";
    shown->removeEventFilter(&painted);
    // The expose normally paints it; drawn here when it did not.
    if (!painted.seen)
        shown->repaint();
}

bool Application::handleOpenURL(const QUrl &url, const QString &sourceApplication)
{
    return m_delegate && m_delegate->openURL(url, sourceApplication);
}

bool Application::openURL(const QUrl &url)
{
    // An invalid URL returns false and is not recorded.
    if (!url.isValid())
        return false;
    m_lastOpened = url;
    // Headless runs (tests, the tour) only record the address.
    if (QGuiApplication::platformName() == QLatin1String("offscreen") || qEnvironmentVariableIsSet("TOLVA_TOUR"))
        return true;
    return QDesktopServices::openUrl(url);
}

void Application::enterBackground()
{
    // Repeated calls do nothing. Order: willResignActive, state change, didEnterBackground, then
    // the notification.
    if (m_state == State::Background)
        return;
    if (m_delegate)
        m_delegate->willResignActive();
    m_state = State::Background;
    if (m_delegate)
        m_delegate->didEnterBackground();
    NotificationCenter::defaultCenter().post(kDidEnterBackground);
}

void Application::enterForeground()
{
    // Only a backgrounded application comes back; calls while Inactive or Active are ignored.
    if (m_state != State::Background)
        return;
    if (m_delegate)
        m_delegate->willEnterForeground();
    NotificationCenter::defaultCenter().post(kWillEnterForeground);
    m_state = State::Active;
    if (m_delegate)
        m_delegate->didBecomeActive();
    NotificationCenter::defaultCenter().post(kDidBecomeActive);
}

void Application::setDeviceOrientation(Orientation orientation)
{
    m_deviceOrientation = orientation;
    // The orientation is stored even when there is no key window or the turn is refused.
    if (m_keyWindow)
        m_keyWindow->rotateTo(orientation);
}

void Application::terminate()
{
    // Only the delegate hook runs; the state and notifications are left unchanged.
    if (m_delegate)
        m_delegate->willTerminate();
}

void Application::setStatusBarStyle(StatusBar::Style style)
{
    m_statusStyle = style;
    applyStatusBar();
}

void Application::setStatusBarHidden(bool hidden)
{
    m_statusHidden = hidden;
    applyStatusBar();
}

void Application::applyStatusBar()
{
    // Without a key window the settings are only stored, and makeKeyAndVisible applies them later.
    if (!m_keyWindow)
        return;
    m_keyWindow->statusBar()->setStyle(m_statusStyle);
    m_keyWindow->statusBar()->setVisible(!m_statusHidden);
    // Screens lay out again because the bar's visibility may have changed the room they have.
    m_keyWindow->layoutScreens();
}
