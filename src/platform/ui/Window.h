#pragma once

#include "DeviceProfile.h"
#include "View.h"
#include "ViewController.h"

#include <QPixmap>
#include <QUrl>
#include <QVariantMap>

#include <memory>

// The stand-in for the phone's status bar: 20 points over the top of the window.
class StatusBar : public View
{
    Q_OBJECT
public:
    enum class Style { Default, LightContent };
    static constexpr int kHeight = 20;
    explicit StatusBar(QWidget *parent = nullptr);
    Style style() const { return m_style; }
    void setStyle(Style style);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool paintsLayer() const override { return false; }

private:
    Style m_style = Style::Default;
};

// The one top-level window, sized by the device profile (points) and turned by rotateTo().
// Its root controller's view fills it; presented controllers, alerts and HUDs lie above.
class Window : public View
{
    Q_OBJECT
public:
    explicit Window(const DeviceProfile &profile = DeviceProfile::current(), QWidget *parent = nullptr);
    ~Window() override;

    void setRootViewController(std::unique_ptr<ViewController> controller);
    ViewController *rootViewController() const { return m_root.get(); }
    // The controller whose screen is on top: the last presented one, else the root.
    ViewController *topViewController() const;
    // Makes it the application's key window and shows it.
    void makeKeyAndVisible();

    StatusBar *statusBar() const { return m_statusBar; }
    const DeviceProfile &profile() const { return m_profile; }
    Orientation orientation() const { return m_orientation; }
    // Turns the window when the top controller allows it (W × H becomes H × W for
    // landscape). Returns whether it turned.
    bool rotateTo(Orientation orientation);
    // A picture of the window as the user sees it.
    QImage snapshot();
    // What a tap on the status bar does: the one scroll view in sight that scrolls to the
    // top does so; with several, none does, as on the phone. True when one did. The bar itself
    // lets touches through to what lies under it; a tap there that nothing takes comes here.
    bool scrollToTop();
    // The shown screens lay their views out again (the status bar showed or hid).
    void layoutScreens();

signals:
    void orientationChanged(Orientation orientation);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    friend class ViewController;
    bool onStatusBar(const QPointF &position) const;
    void installPresented(ViewController *controller);
    void layoutContent();

    DeviceProfile m_profile;
    std::unique_ptr<ViewController> m_root;
    StatusBar *m_statusBar = nullptr;
    Orientation m_orientation = Orientation::Portrait;
};

// Hooks the application calls on its delegate.
class ApplicationDelegate
{
public:
    virtual ~ApplicationDelegate() = default;
    virtual bool didFinishLaunching(const QVariantMap &options)
    {
        Q_UNUSED(options);
        return true;
    }
    // A URL the application was opened with; true when it was handled.
    virtual bool openURL(const QUrl &url, const QString &sourceApplication)
    {
        Q_UNUSED(url);
        Q_UNUSED(sourceApplication);
        return false;
    }
    virtual void willResignActive() {}
    virtual void didEnterBackground() {}
    virtual void willEnterForeground() {}
    virtual void didBecomeActive() {}
    virtual void willTerminate() {}
    virtual int supportedInterfaceOrientationsForWindow(Window *) { return OrientationMask::All; }
    // The launch picture, on screen while didFinishLaunching runs; a null picture shows none.
    virtual QPixmap launchImage() const { return {}; }
};

// The application object: its delegate, key window, state and status bar.
class Application : public QObject
{
    Q_OBJECT
public:
    enum class State { Inactive, Active, Background };

    static Application &shared();

    void setDelegate(std::unique_ptr<ApplicationDelegate> delegate);
    ApplicationDelegate *delegate() const { return m_delegate.get(); }

    // Shows the delegate's launch picture, runs its launch hook, then makes the application
    // active. The launch screen goes once the hook has returned (with its window shown).
    bool launch(const QVariantMap &options = {});
    // Puts the delegate's launch picture on screen now, painted, unless it is there already;
    // for a caller with slow work of its own before launch().
    void showLaunchScreen();
    // The window of the launch picture while it stands, else null. Never the key window.
    Window *launchScreen() const { return m_launchScreen.get(); }
    // A URL from outside for this application: goes to the delegate.
    bool handleOpenURL(const QUrl &url, const QString &sourceApplication = {});
    // Opens a page outside the application (the system browser). Recorded for tests.
    bool openURL(const QUrl &url);
    QUrl lastOpenedURL() const { return m_lastOpened; }
    void enterBackground();
    void enterForeground();
    void terminate();
    State state() const { return m_state; }

    Window *keyWindow() const { return m_keyWindow; }
    void setKeyWindow(Window *window) { m_keyWindow = window; }

    StatusBar::Style statusBarStyle() const { return m_statusStyle; }
    void setStatusBarStyle(StatusBar::Style style);
    bool isStatusBarHidden() const { return m_statusHidden; }
    void setStatusBarHidden(bool hidden);
    bool networkActivityIndicatorVisible = false;

    // The device's orientation value, which the app may set to force a turn: the key window
    // turns to it when its top screen's rotation answers allow it (Window::rotateTo).
    Orientation deviceOrientation() const { return m_deviceOrientation; }
    void setDeviceOrientation(Orientation orientation);
    // The status bar's orientation: the key window's after each turn, or what the app set last.
    Orientation statusBarOrientation() const { return m_statusBarOrientation; }
    void setStatusBarOrientation(Orientation orientation) { m_statusBarOrientation = orientation; }

    // Notification names posted on the default centre.
    static inline const QString kDidEnterBackground = QStringLiteral("ApplicationDidEnterBackground");
    static inline const QString kWillEnterForeground = QStringLiteral("ApplicationWillEnterForeground");
    static inline const QString kDidBecomeActive = QStringLiteral("ApplicationDidBecomeActive");

private:
    Application() = default;
    void applyStatusBar();

    std::unique_ptr<ApplicationDelegate> m_delegate;
    std::unique_ptr<Window> m_launchScreen;
    QPointer<Window> m_keyWindow;
    State m_state = State::Inactive;
    StatusBar::Style m_statusStyle = StatusBar::Style::Default;
    bool m_statusHidden = false;
    Orientation m_deviceOrientation = Orientation::Portrait;
    Orientation m_statusBarOrientation = Orientation::Portrait;
    QUrl m_lastOpened;
};
