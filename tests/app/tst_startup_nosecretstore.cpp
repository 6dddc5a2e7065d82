// Automatic sign-in on a machine without a secret service: nothing is sent, and the console
// says why.

#include "AppDelegate.h"
#include "AppManager.h"
#include "AppSettings.h"
#include "SampleService.h"
#include "Scheduler.h"
#include "UserDefaults.h"
#include "Window.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

class StartupNoSecretStoreTest : public QObject
{
    Q_OBJECT
private slots:
    void noSecretStoreMeansNoAutomaticSignIn();
};

void StartupNoSecretStoreTest::noSecretStoreMeansNoAutomaticSignIn()
{
    SampleService service;
    QVERIFY(service.start());
    service.addUser(u"demo@tolva.test"_s, u"tolva123"_s);
    AppSettings::setServers(AppSettings::completedWith({}, service.baseUrl()));
    UserDefaults::standard().setBool(u"AutoLoginID"_s, true);
    UserDefaults::standard().setObject(u"userEmailRem"_s, u"demo@tolva.test"_s);
    // Even a password left in the settings file is not used in its place.
    UserDefaults::standard().setObject(u"userPassRem"_s, u"tolva123"_s);
    TestClock clock;

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"automatic sign-in skipped.*"_s));
    Application::shared().setDelegate(std::make_unique<AppDelegate>());
    Application::shared().launch();

    QVERIFY(service.requestsTo(service.serviceUrl(u"behavior.login"_s).path()).isEmpty());
    QVERIFY(!AppManager::instance().isUserLogin);
    QVERIFY(AppManager::instance().accessToken.isEmpty());
    // The rest of the launch goes on.
    QVERIFY(Application::shared().keyWindow());
    Application::shared().setDelegate(nullptr);
}

int main(int argc, char **argv)
{
    // A session bus address that leads nowhere: no secret service can answer.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tolva-no-bus");
    QApplication app(argc, argv);
    StartupNoSecretStoreTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startup_nosecretstore.moc"
