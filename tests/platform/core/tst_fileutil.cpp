/*
 * Tests FileUtil's whole-file writes, its reads and its choice of a scratch folder. Each test
 * works in a fresh QTemporaryDir made by init(). Every write goes through writeAtomically and is
 * checked two ways: by reading it back with read(), and by listing the folder to confirm no side
 * file is left. Failures are forced either with a process file-size limit or with a folder that
 * cannot be written. The throwawayParent test changes TMPDIR and restores it afterwards.
 */
#include "FileUtil.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

class FileUtilTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void writesWholeFile_data();
    void writesWholeFile();
    void failedWriteKeepsTheOldFile_data();
    void failedWriteKeepsTheOldFile();
    void readMissingIsNothing();
    void throwawayParentHonoursTheNamedTemporaryFolder();

private:
    std::unique_ptr<QTemporaryDir> dir;
};

// Qt calls this before every test function and before every data row, so each row gets its own
// empty folder; replacing the pointer deletes the previous QTemporaryDir, which removes its
// folder.
void FileUtilTest::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
}

void FileUtilTest::writesWholeFile_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<QByteArray>("previous");
    QTest::newRow("new file in folders that do not exist yet") << "Documents/deep/firstUrl.plist" << QByteArray();
    QTest::newRow("replaces a longer file entirely") << "secondUrl.plist" << QByteArray(4096, 'x');
}

void FileUtilTest::writesWholeFile()
{
    QFETCH(QString, relative);
    QFETCH(QByteArray, previous);
    const QString path = dir->filePath(relative);
    // The first row's null QByteArray skips this step, so that row writes into folders that do not
    // exist yet; the second row first writes 4096 bytes, which the shorter write must fully
    // replace.
    if (!previous.isNull())
        QVERIFY(FileUtil::writeAtomically(path, previous));
    const QByteArray bytes = "<plist>\x00\xff</plist>";
    QVERIFY(FileUtil::writeAtomically(path, bytes));
    QCOMPARE(FileUtil::read(path).value_or("missing"), bytes);
    // Exactly one file is left beside the target, the target itself, so a successful write leaves
    // no temporary sibling.
    QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::Files), QStringList{QFileInfo(path).fileName()});
}

void FileUtilTest::failedWriteKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("failure");
    QTest::newRow("file size limit hit mid-write") << "size limit";
    QTest::newRow("folder not writable") << "read-only folder";
}

void FileUtilTest::failedWriteKeepsTheOldFile()
{
    QFETCH(QString, failure);
    const QString folder = dir->filePath("Library");
    const QString path = folder + "/modelArray0.swh";
    const QByteArray old = "old, complete content";
    QVERIFY(FileUtil::writeAtomically(path, old));
    // 256 KiB, far past the 1024-byte limit set below, so the write fails part-way through rather
    // than before it starts.
    const QByteArray larger(256 * 1024, 'n');

    bool written = true;
    if (failure == "size limit") {
        // Works for root too: writes past the limit fail with EFBIG instead of a signal.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        // The current limit is saved so that both the limit and the SIGXFSZ handler go back to
        // their old values straight after the single write.
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit limited = saved;
        limited.rlim_cur = 1024;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
        written = FileUtil::writeAtomically(path, larger);
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    } else {
        if (geteuid() == 0)
            QSKIP("root writes into read-only folders");
        // Owner may read and enter the folder but not create entries in it; write permission comes
        // back right after the call so the folder can be cleaned up.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        written = FileUtil::writeAtomically(path, larger);
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QVERIFY(!written);                                                             // reported as a failure ...
    QCOMPARE(FileUtil::read(path).value_or("missing"), old);                       // ... and the old file untouched
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"modelArray0.swh"}); // no temporary left over
}

void FileUtilTest::readMissingIsNothing()
{
    // A missing path and a path naming a folder both give an empty optional, not an empty byte
    // array.
    QVERIFY(!FileUtil::read(dir->filePath("nothing.plist")).has_value());
    QVERIFY(!FileUtil::read(dir->path()).has_value()); // a folder is not a file
}

void FileUtilTest::throwawayParentHonoursTheNamedTemporaryFolder()
{
    // The value and whether it was set are saved separately, because an unset variable and an
    // empty one differ; the guard restores whichever it was, even when a check fails early.
    const QByteArray saved = qgetenv("TMPDIR");
    const bool wasSet = qEnvironmentVariableIsSet("TMPDIR");
    const auto restore = qScopeGuard([&] {
        if (wasSet)
            qputenv("TMPDIR", saved);
        else
            qunsetenv("TMPDIR");
    });
    // A folder the user names wins.
    qputenv("TMPDIR", QFile::encodeName(dir->path()));
    QCOMPARE(FileUtil::throwawayParent(), QDir::tempPath());
    // Canonical paths are compared so that a symbolic link in either path does not cause a
    // spurious mismatch.
    QCOMPARE(QDir(FileUtil::throwawayParent()).canonicalPath(), QDir(dir->path()).canonicalPath());
    // Without one, memory where the system has it, and a folder that can be written in any case.
    qunsetenv("TMPDIR");
    const QString parent = FileUtil::throwawayParent();
    QVERIFY(parent == QLatin1String("/dev/shm") || parent == QDir::tempPath());
    // Creating a folder under the chosen parent proves it can be written in, whichever of the two
    // it turned out to be.
    QTemporaryDir made(QDir(parent).filePath(QStringLiteral("tolva-test-XXXXXX")));
    QVERIFY2(made.isValid(), qPrintable(parent));
}

QTEST_GUILESS_MAIN(FileUtilTest)
#include "tst_fileutil.moc"
