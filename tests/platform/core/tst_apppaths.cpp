/*
 * Checks how AppPaths picks its root folder and builds the folders under it. An explicit setRoot
 * beats the TOLVA_HOME variable, which beats the generic XDG data location plus "/tolva". The root
 * and each standard subfolder must already exist as directories when their paths are asked for.
 * cleanup clears the explicit root and puts the saved variable back after every test function, so
 * each data row starts from the same state.
 */
#include "AppPaths.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class AppPathsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void rootChoice_data();
    void rootChoice();
    void foldersAreCreatedUnderTheRoot();

private:
    QTemporaryDir scratch;
    QByteArray originalHome;
};

void AppPathsTest::initTestCase()
{
    QVERIFY(scratch.isValid());
    // Kept so cleanup can put the caller's TOLVA_HOME back after each test.
    originalHome = qgetenv("TOLVA_HOME");
}

void AppPathsTest::cleanup()
{
    // An empty root drops the explicit choice, so the next row falls back to the variable or XDG.
    AppPaths::setRoot({});
    qputenv("TOLVA_HOME", originalHome);
}

void AppPathsTest::rootChoice_data()
{
    QTest::addColumn<QString>("env");
    QTest::addColumn<QString>("explicitRoot");
    QTest::addColumn<QString>("expected");
    QTest::newRow("--home wins over TOLVA_HOME") << "env"
                                                 << "option"
                                                 << "option";
    QTest::newRow("TOLVA_HOME alone") << "env"
                                      << ""
                                      << "env";
    QTest::newRow("--home alone") << ""
                                  << "option"
                                  << "option";
    QTest::newRow("neither: the XDG data folder") << ""
                                                  << ""
                                                  << "xdg";
}

void AppPathsTest::rootChoice()
{
    QFETCH(QString, env);
    QFETCH(QString, explicitRoot);
    QFETCH(QString, expected);
    // Turns a row tag into a real folder: "xdg" becomes the standard location, and any other tag a
    // same-named folder in scratch, e.g. "env" becomes scratch/env.
    const auto place = [&](const QString &which) {
        if (which == "xdg")
            return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/tolva";
        return scratch.filePath(which);
    };
    // The "neither" rows set an empty TOLVA_HOME and still expect XDG, so an empty value must
    // count as no choice.
    qputenv("TOLVA_HOME", env.isEmpty() ? QByteArray() : place(env).toUtf8());
    if (!explicitRoot.isEmpty())
        AppPaths::setRoot(place(explicitRoot));
    QCOMPARE(AppPaths::root(), place(expected));
    // Nothing here makes the folder, so asking for root() must have created it.
    QVERIFY(QFileInfo(place(expected)).isDir());
}

void AppPathsTest::foldersAreCreatedUnderTheRoot()
{
    const QString root = scratch.filePath("fresh/root");
    QVERIFY(!QFileInfo::exists(root));
    // The folder does not exist yet, and the path holds ".." and "//" that must be folded away.
    AppPaths::setRoot(scratch.path() + "/fresh/../fresh//root");
    QCOMPARE(AppPaths::root(), root); // kept clean
    const QList<QPair<QString, QString>> folders{{AppPaths::documents(), "Documents"},
                                                 {AppPaths::library(), "Library"},
                                                 {AppPaths::caches(), "Library/Caches"},
                                                 {AppPaths::tmp(), "tmp"}};
    for (const auto &[path, relative] : folders) {
        QCOMPARE(path, root + "/" + relative);
        // Prints the failing path in the message.
        QVERIFY2(QFileInfo(path).isDir(), qPrintable(path));
    }
    QCOMPARE(AppPaths::documentsFile("firstUrl.plist"), root + "/Documents/firstUrl.plist");
    QCOMPARE(AppPaths::tmpFile("authListCache.plist"), root + "/tmp/authListCache.plist");
}

QTEST_GUILESS_MAIN(AppPathsTest)
#include "tst_apppaths.moc"
