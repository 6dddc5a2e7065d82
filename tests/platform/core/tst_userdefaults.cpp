/*
 * Tests the shared UserDefaults store against a fresh temporary root for each test. Values are
 * written, the cached store is dropped and the file is read back, and what comes back must match
 * what was stored. booleans covers absent keys and a stored false, booleanFromStoredText the texts
 * and numbers that read as true, valuesSurviveReload text, numbers, lists, maps, bytes and awkward
 * keys, and removeForgets both ways of deleting a key. The reload helper is what separates a value
 * held in memory from one that really reached the file.
 */
#include "AppPaths.h"
#include "UserDefaults.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class UserDefaultsTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanupTestCase();
    void booleans();
    void booleanFromStoredText_data();
    void booleanFromStoredText();
    void valuesSurviveReload_data();
    void valuesSurviveReload();
    void removeForgets();

private:
    static UserDefaults &defaults() { return UserDefaults::standard(); }
    // Writes, drops the cached store and reads the file again, as a fresh launch would.
    static void reload()
    {
        defaults().synchronize();
        UserDefaults::reset();
    }
    // Replaced in init before every test, which deletes the previous directory and its file along
    // with it.
    std::unique_ptr<QTemporaryDir> root;
};

void UserDefaultsTest::init()
{
    // A new directory and a reset store for each test, so no key written by one test is seen by
    // another; reset comes after setRoot so the store is not the one cached under the old root.
    root = std::make_unique<QTemporaryDir>();
    AppPaths::setRoot(root->path());
    UserDefaults::reset();
}

void UserDefaultsTest::cleanupTestCase()
{
    // Drops the cached store and clears the root so nothing after the suite writes into the last
    // temporary directory.
    UserDefaults::reset();
    AppPaths::setRoot({});
}

void UserDefaultsTest::booleans()
{
    QVERIFY(!defaults().boolForKey("everLaunched")); // absent reads as NO
    QVERIFY(!defaults().contains("everLaunched"));
    defaults().setBool("everLaunched", true);
    // A stored false still counts as present: contains is true even though boolForKey reads NO.
    defaults().setBool("TeachEverShow", false);
    reload();
    QVERIFY(defaults().boolForKey("everLaunched"));
    QVERIFY(!defaults().boolForKey("TeachEverShow"));
    QVERIFY(defaults().contains("TeachEverShow"));
}

void UserDefaultsTest::booleanFromStoredText_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("expected");
    QTest::newRow("true") << QVariant("true") << true;
    QTest::newRow("YES") << QVariant("YES") << true;
    QTest::newRow("1") << QVariant("1") << true;
    // A non-zero number reads as true, as do the texts true, YES and 1; empty or any other text
    // reads as false.
    QTest::newRow("number 2") << QVariant(2) << true;
    QTest::newRow("false") << QVariant("false") << false;
    QTest::newRow("0") << QVariant("0") << false;
    QTest::newRow("empty text") << QVariant("") << false;
    QTest::newRow("other text") << QVariant("maybe") << false;
}

void UserDefaultsTest::booleanFromStoredText()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, expected);
    defaults().setObject("AutoLoginID", stored);
    // Checked before and after reload, so the in-memory value and the one read from the file must
    // read alike.
    QCOMPARE(defaults().boolForKey("AutoLoginID"), expected);
    reload();
    QCOMPARE(defaults().boolForKey("AutoLoginID"), expected);
}

void UserDefaultsTest::valuesSurviveReload_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("text") << "SearchHistory" << QVariant(u"流浪地球,三体"_s);
    QTest::newRow("text with separators") << "ipStr" << QVariant("a=b;c,d #e \\f \"g\"");
    QTest::newRow("number") << "port" << QVariant(65121);
    QTest::newRow("list of two") << "list" << QVariant(QStringList{"a", "b"});
    QTest::newRow("list of one") << "list" << QVariant(QStringList{"only"});
    QTest::newRow("map") << "map" << QVariant(QVariantMap{{"hostname", "TolvaTV-1"}, {"port", 7000}});
    QTest::newRow("bytes") << "bytes" << QVariant("\x00\x01\xff"_ba);
    QTest::newRow("Chinese key") << u"家里的WiFi"_s << QVariant("DongleSelectedWiFi");
    // Keys holding slash, backslash, spaces, #, = and ; must be stored and found again unchanged.
    QTest::newRow("key with slash") << "Beamo/5G" << QVariant("x");
    QTest::newRow("key with spaces and signs") << "My Home WiFi #2 = ok;" << QVariant("y");
    QTest::newRow("key with backslash") << "back\\slash" << QVariant("z");
}

void UserDefaultsTest::valuesSurviveReload()
{
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    defaults().setObject(key, value);
    reload();
    QVERIFY(defaults().contains(key));
    QVariant read = defaults().objectForKey(key);
    // The ini file keeps text; what a caller converts back must be what it stored.
    QVERIFY2(read.convert(value.metaType()), qPrintable(read.toString()));
    QCOMPARE(read, value);
    // Text values must also read back through stringForKey.
    if (value.typeId() == QMetaType::QString)
        QCOMPARE(defaults().stringForKey(key), value.toString());
}

void UserDefaultsTest::removeForgets()
{
    defaults().setObject("userEmailRem", "a@b.c");
    defaults().setBool("flag", true);
    reload();
    // Both removals happen after a reload, so they must delete keys already in the file, not only
    // in memory.
    defaults().removeObjectForKey("userEmailRem");
    defaults().setObject("flag", QVariant()); // an invalid value removes too
    reload();
    QVERIFY(!defaults().contains("userEmailRem"));
    // A removed key reads as a null QString, an invalid QVariant and false.
    QCOMPARE(defaults().stringForKey("userEmailRem"), QString());
    QVERIFY(!defaults().objectForKey("userEmailRem").isValid());
    QVERIFY(!defaults().boolForKey("flag"));
    QVERIFY(!defaults().contains("flag"));
}

QTEST_GUILESS_MAIN(UserDefaultsTest)
#include "tst_userdefaults.moc"
