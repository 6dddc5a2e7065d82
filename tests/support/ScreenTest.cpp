/*
 * Implements the steps of ScreenTest over shared singletons: the RemoteServerManager instance,
 * AppManager, ImageLoader and the sample service. startService points the app at the service, and
 * resetState clears what the previous test left in all of them. tearDown closes the window before
 * releasing held replies and waiting for them. settle waits for the manager's active request count
 * to reach zero while stepping the virtual clock; drain also waits for picture loads and a quiet
 * service log, then settles once more.
 */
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
#include <QDeadlineTimer>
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
    // The toast presenter is held by the manager and the lambda from collectToasts captures this,
    // so it is cleared before the fixture is destroyed.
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
    // A new TestClock for each test, so virtual time does not carry over; settle() steps only this
    // clock.
    clock = std::make_unique<TestClock>();
}

void ScreenTest::useAppTheme()
{
    // The theme in force is saved in a ScopedTheme before AppTheme::install replaces it, so
    // resetting m_theme in tearDown puts it back.
    m_theme = std::make_unique<ScopedTheme>(ui::theme());
    AppTheme::install();
}

void ScreenTest::forgetSignIn(bool secretStore)
{
    // The three settings keys are removed on every call; the secret store entry only when
    // secretStore is true.
    for (const char *key : {"AutoLoginID", "userEmailRem", "userPassRem"})
        UserDefaults::standard().removeObjectForKey(QString::fromLatin1(key));
    if (secretStore)
        SecretStore().remove(AppDelegate::kRememberedPasswordKey);
}

void ScreenTest::tearDown()
{
    // The window goes before held replies are released and awaited; settle's result is discarded
    // because a time-out has already failed the test.
    window.reset();
    service.releaseHeld();
    (void)settle();
    m_theme.reset();
    clock.reset();
    // The device returns to the 4-inch profile that openWindow and pushInWindow also default to.
    DeviceProfile::setCurrent(DeviceProfile::iPhone4Inch());
}

Window *ScreenTest::openWindow(const DeviceProfile &profile)
{
    // Resetting first destroys the old window before the new one is built, so two windows never
    // exist at once.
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
    // With before = 0.5 the clock steps half a virtual second before the wait, so a request a
    // screen sends on a timer due by then counts as active and is waited for.
    if (clock && settleSteps.before > 0)
        clock->advance(settleSteps.before);
    const bool done = QTest::qWaitFor([] { return manager().activeRequestCount() == 0; }, timeoutMs);
    // The after-step runs only when the wait succeeded.
    if (done && clock && settleSteps.after > 0)
        clock->advance(settleSteps.after);
    // Deferred deletes are flushed whether or not the wait succeeded, so objects released with
    // deleteLater are gone before the test checks.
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
    // Pictures are requests of the app too, outside the manager's count: the cells of a list
    // that has just come ask for theirs. The app is still while nothing of either is out and
    // the service's log keeps one length over a quiet spell; a request in flight has not only
    // left the app but reached the service once its reply is in.
    const auto idle = [] { return manager().activeRequestCount() == 0 && ImageLoader::shared().pendingCount() == 0; };
    // One deadline covers the whole loop; each wait gets the time left, at least 1 ms, so an
    // expired deadline still yields a non-zero wait.
    QDeadlineTimer deadline(timeoutMs);
    const qsizetype before = service.requestLog().size();
    bool still = false;
    while (!still && !deadline.hasExpired()) {
        if (!QTest::qWaitFor(idle, int(std::max<qint64>(1, deadline.remainingTime()))))
            break;
        const qsizetype seen = service.requestLog().size();
        // Still means the log length held for 200 ms, the app is idle afterwards and the length
        // equals what was seen before the quiet wait; a new request leaves still false and the
        // loop tries again.
        still = TestSupport::waitQuiet([this] { return service.requestLog().size(); }, 200,
                                       int(std::max<qint64>(1, deadline.remainingTime()))) &&
                idle() && service.requestLog().size() == seen;
    }
    if (!still) {
        // Names what kept coming, the newest last, so that what repeats can be found.
        QStringList came;
        const QList<ServerRequest> log = service.requestLog();
        // At most the last five entries, and none from before the drain began: with before = 17
        // and 20 entries, i runs from max(17, 15) = 17.
        for (qsizetype i = std::max(before, log.size() - 5); i < log.size(); ++i)
            came << QString::fromLatin1(log.at(i).method) + u' ' + log.at(i).path;
        QTest::qFail(qPrintable(QStringLiteral("the app did not keep still: %1 request(s) and %2 picture(s) out, "
                                               "%3 more in the service's log (the last: %4)")
                                    .arg(manager().activeRequestCount())
                                    .arg(ImageLoader::shared().pendingCount())
                                    .arg(log.size() - before)
                                    .arg(came.join(QStringLiteral(", ")))),
                     __FILE__, __LINE__);
        return false;
    }
    // Ends with settle so the clock steps and deferred deletes apply after the last quiet spell as
    // well.
    return settle(timeoutMs);
}
