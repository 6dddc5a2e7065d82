// TOLVA_TEST_NEEDS_KEYRING: runs inside a private session bus with an unlocked secret service.
#include "SecretStore.h"

#include <QDirIterator>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstring>

using namespace Qt::StringLiterals;

// Registers SecretStore::Error with Qt's meta-type system so values of it can be held in a
// QVariant.
Q_DECLARE_METATYPE(SecretStore::Error)

class SecretStoreTest : public QObject
{
    Q_OBJECT
private slots:
    void keepsReplacesAndForgets_data();
    void keepsReplacesAndForgets();
    void servicesAreSeparate();
    void callOnMainThreadProcessesNoEvents();
    void secretIsNowhereOnDiskInPlainText();
    void reportsMissingSecretService();
};

// Keys and secrets with URL-reserved signs, non-ASCII text, nothing at all and a line break must
// each come back unchanged.
void SecretStoreTest::keepsReplacesAndForgets_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("secret");
    QTest::newRow("remembered password") << "userPassRem"
                                         << "p@ss w0rd&=+/";
    QTest::newRow("Chinese key and secret") << u"家里的WiFi"_s << u"密码123"_s;
    QTest::newRow("empty secret") << "emptyOne"
                                  << "";
    QTest::newRow("line breaks") << "multi"
                                 << "first\nsecond";
}

void SecretStoreTest::keepsReplacesAndForgets()
{
    QFETCH(QString, key);
    QFETCH(QString, secret);
    const SecretStore store;

    // Each step shows the Result's message on failure, so a broken keyring reports why.
    const SecretStore::Result stored = store.set(key, secret);
    QVERIFY2(stored.ok(), qPrintable(stored.message));
    SecretStore::Result read = store.get(key);
    QVERIFY2(read.ok(), qPrintable(read.message));
    QCOMPARE(read.value, secret);

    // Setting an existing key replaces its secret: get returns the new text.
    QVERIFY(store.set(key, secret + "2").ok());
    QCOMPARE(store.get(key).value, secret + "2");

    QVERIFY(store.remove(key).ok());
    // After removal, get reports NotFound and an empty value.
    read = store.get(key);
    QCOMPARE(read.error, SecretStore::Error::NotFound);
    QVERIFY(read.value.isEmpty());
    QVERIFY(store.remove(key).ok()); // removing twice is not an error
}

void SecretStoreTest::servicesAreSeparate()
{
    // A default SecretStore and one named TolvaOther keep the same key apart: writing, reading and
    // removing it in one never shows in the other.
    const SecretStore tolva;
    const SecretStore other(u"TolvaOther"_s);
    QVERIFY(tolva.set("AutoLoginID", "mine").ok());
    QCOMPARE(other.get("AutoLoginID").error, SecretStore::Error::NotFound);
    QVERIFY(other.set("AutoLoginID", "theirs").ok());
    QCOMPARE(tolva.get("AutoLoginID").value, "mine");
    QVERIFY(tolva.remove("AutoLoginID").ok());
    QCOMPARE(other.get("AutoLoginID").value, "theirs");
    QVERIFY(other.remove("AutoLoginID").ok());
}

void SecretStoreTest::callOnMainThreadProcessesNoEvents()
{
    QObject owner;
    bool posted = false, timer = false;
    // A queued call and a zero-delay timer are waiting before the store is used; neither has run
    // once set and get return, so those calls do not spin the event loop, and QTRY_VERIFY then
    // lets both run.
    QMetaObject::invokeMethod(
        &owner, [&] { posted = true; }, Qt::QueuedConnection);
    QTimer::singleShot(0, &owner, [&] { timer = true; });
    QVERIFY(SecretStore().set("quiet", "x").ok());
    QCOMPARE(SecretStore().get("quiet").value, "x");
    QVERIFY(!posted);
    QVERIFY(!timer);
    QTRY_VERIFY(posted && timer);
    QVERIFY(SecretStore().remove("quiet").ok());
}

void SecretStoreTest::secretIsNowhereOnDiskInPlainText()
{
    const QByteArray secret = "very-distinct-secret-4711";
    QVERIFY(SecretStore().set("userPassRem", QString::fromLatin1(secret)).ok());
    // Walks every file, hidden ones included, below each directory these variables name and fails
    // if any of them holds the secret's bytes; files of 10 MiB or more are skipped.
    for (const char *variable : {"HOME", "TOLVA_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
        QDirIterator it(qEnvironmentVariable(variable), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.size() < 10 * 1024 * 1024 && file.open(QIODevice::ReadOnly))
                QVERIFY2(!file.readAll().contains(secret), qPrintable(file.fileName()));
        }
    }
    // The secret is removed again so it stays in the keyring no longer than this test.
    QVERIFY(SecretStore().remove("userPassRem").ok());
}

void SecretStoreTest::reportsMissingSecretService()
{
    // A child process whose session bus address leads nowhere.
    QProcess child;
    // The child is this same test binary, given a session bus address that leads to no socket, so
    // it finds no secret service.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tolva-no-bus");
    child.setProcessEnvironment(env);
    // The --no-service-child argument makes main run noServiceChild instead of the tests.
    child.start(QCoreApplication::applicationFilePath(), {"--no-service-child"});
    QVERIFY(child.waitForFinished(60000));
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(out.trimmed(), "set: NoSecretService; get: NoSecretService; remove: NoSecretService; message: yes");
}

namespace {

// Gives each Error its name for the child's output; Other leaves the switch and reaches the return
// below it, as any value outside the listed cases would.
const char *name(SecretStore::Error error)
{
    switch (error) {
    case SecretStore::Error::None:
        return "None";
    case SecretStore::Error::NotFound:
        return "NotFound";
    case SecretStore::Error::NoSecretService:
        return "NoSecretService";
    case SecretStore::Error::AccessDenied:
        return "AccessDenied";
    case SecretStore::Error::TimedOut:
        return "TimedOut";
    case SecretStore::Error::Other:
        break;
    }
    return "Other";
}

// Runs set, get and remove once each against the unreachable service and prints one line that
// reportsMissingSecretService compares as a whole; it returns 0, so the parent judges by the text.
int noServiceChild()
{
    const SecretStore store;
    const SecretStore::Result set = store.set("userPassRem", "x");
    const SecretStore::Result get = store.get("userPassRem");
    const SecretStore::Result remove = store.remove("userPassRem");
    std::printf("set: %s; get: %s; remove: %s; message: %s\n", name(set.error), name(get.error), name(remove.error),
                set.message.contains("no secret service") ? "yes" : "no");
    return 0;
}

} // namespace

// A hand-written main lets the same binary act as the child; the QCoreApplication exists before
// the argument is checked, and otherwise the test object runs under QTest::qExec.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--no-service-child") == 0)
        return noServiceChild();
    SecretStoreTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_secretstore.moc"
