#include "ScreenTest.h"

#include "AppDelegate.h"
#include "AppManager.h"
#include "AppSettings.h"
#include "AppTheme.h"
#include "ImageLoader.h"
#include "RemoteServerManager.h"
#include "SecretStore.h"
#include "UserDefaults.h"

#include <QCoreApplication>
#include <QTest>

namespace {

RemoteServerManager &manager()
{
    return RemoteServerManager::shareInstance();
}

} // namespace

ScreenTest::ScreenTest() = default;

ScreenTest::~ScreenTest()
{
    RemoteServerManager::setToastPresenter({});
}

bool ScreenTest::startService()
{
    if (!service.start())
        return false;
    AppSettings::setServers(AppSettings::completedWith({}, service.baseUrl()));
    manager().setApiServer(service.baseUrl());
    return true;
}

void ScreenTest::collectToasts()
{
    RemoteServerManager::setToastPresenter([this](const QString &text) { toasts << text; });
}

void ScreenTest::resetState()
{
    AppManager &app = AppManager::instance();
    app.prepareData();
    app.accessToken = QString();
    app.userLoginModel.reset();
    app.ipString = QString();
    app.isMoviePlay = false;
    service.clearFaults();
    service.clearReplyBodies();
    service.clearRequestLog();
    manager().clearSentRequests();
    manager().setRemoteDelegate(nullptr);
    ImageLoader::resetShared();
    toasts.clear();
    clock = std::make_unique<TestClock>();
}

void ScreenTest::useAppTheme()
{
    m_theme = std::make_unique<ScopedTheme>(ui::theme());
    AppTheme::install();
}

void ScreenTest::forgetSignIn(bool secretStore)
{
    for (const char *key : {"AutoLoginID", "userEmailRem", "userPassRem"})
        UserDefaults::standard().removeObjectForKey(QString::fromLatin1(key));
    if (secretStore)
        SecretStore().remove(AppDelegate::kRememberedPasswordKey);
}

void ScreenTest::tearDown()
{
    window.reset();
    service.releaseHeld();
    (void)settle();
    m_theme.reset();
    clock.reset();
    DeviceProfile::setCurrent(DeviceProfile::iPhone4Inch());
}

Window *ScreenTest::openWindow(const DeviceProfile &profile)
{
    window.reset();
    window = std::make_unique<ViewTest::TestWindow>(profile);
    return window->get();
}

NavigationController *ScreenTest::pushInWindow(std::unique_ptr<ViewController> screen, bool animated,
                                               const DeviceProfile &profile)
{
    return ViewTest::pushOverBlank(openWindow(profile), std::move(screen), animated);
}

QStringList ScreenTest::sentIdentities()
{
    QStringList lines;
    for (const auto &request : manager().sentRequests())
        lines << QString::fromLatin1(request.method) + u' ' + request.identity;
    return lines;
}

bool ScreenTest::settle(int timeoutMs)
{
    const bool done = QTest::qWaitFor([] { return manager().activeRequestCount() == 0; }, timeoutMs);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!done)
        QTest::qFail(qPrintable(QStringLiteral("%1 request(s) still in flight after %2 ms")
                                    .arg(manager().activeRequestCount())
                                    .arg(timeoutMs)),
                     __FILE__, __LINE__);
    return done;
}

bool ScreenTest::drain(int timeoutMs)
{
    if (!settle(timeoutMs))
        return false;
    if (!TestSupport::waitQuiet([this] { return service.requestLog().size(); }, timeoutMs)) {
        QTest::qFail("the sample service's log kept growing", __FILE__, __LINE__);
        return false;
    }
    return settle(timeoutMs);
}
