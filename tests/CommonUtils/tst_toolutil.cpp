/*
 * Tests ToolUtil's two stores. The first is the word histories kept in UserDefaults under
 * "SearchHistory" and "TVHistory", as comma-joined strings capped at 20 and 40 entries. The second
 * is playback positions per address, kept as JSON objects split over two files of at most 200
 * entries each. init removes both keys and both files before every test, so each test starts from
 * nothing. The helpers build numbered word lists, read a position file back as an object, and
 * write a full file of position 7 per address.
 */
#include "AppPaths.h"
#include "FileUtil.h"
#include "ToolUtil.h"
#include "UserDefaults.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

class ToolUtilTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void history_data();
    void history();
    void userDefaultSetter();
    void positionsFillFirstFileThenSecond();
    void bothFullRestartsSecondFile();
    void arrayFileCountsAsEmpty();
    void updateNeverLeavesAStalePosition();
    void unknownAndZeroPositionsReadAsZero();
};

namespace {

// Stem plus the numbers from..from+count-1; for example, words("w", 3, 1) is w1, w2, w3.
QStringList words(const QString &stem, int count, int from = 0)
{
    QStringList list;
    for (int i = from; i < from + count; ++i)
        list << stem + QString::number(i);
    return list;
}

QJsonObject positionsIn(const QString &path)
{
    const auto bytes = FileUtil::read(path);
    // A missing file gives an empty object, and so does JSON that is not an object, because
    // QJsonDocument::object() is empty then.
    return bytes ? QJsonDocument::fromJson(*bytes).object() : QJsonObject();
}

void writePositionsFile(const QString &path, const QString &stem, int count)
{
    QJsonObject positions;
    for (const QString &url : words(stem, count))
        positions.insert(url, 7);
    QVERIFY(FileUtil::writeAtomically(path, QJsonDocument(positions).toJson()));
}

} // namespace

// QTest runs init before every test function, so no test sees another's history or position files.
void ToolUtilTest::init()
{
    UserDefaults::standard().removeObjectForKey("SearchHistory");
    UserDefaults::standard().removeObjectForKey("TVHistory");
    QFile::remove(ToolUtil::firstUrlPath());
    QFile::remove(ToolUtil::secondUrlPath());
}

// Each row holds the store key, the words added in order, the list read back and the exact stored
// string. Every case is generated once per store with that store's limit.
void ToolUtilTest::history_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("read");
    QTest::addColumn<QString>("stored");

    struct Store
    {
        const char *key;
        int limit;
    };
    for (const Store store : {Store{"SearchHistory", 20}, Store{"TVHistory", 40}}) {
        const QString key = store.key;
        const int limit = store.limit;
        // Returns the address of the new row so the streamed values can follow; the row is named
        // "<key>: <case>".
        auto row = [&](const char *name) { return &QTest::addRow("%s: %s", store.key, name); };
        *row("spaces only") << key << QStringList{"  ", " "} << QStringList{""} << QString();
        *row("first word") << key << QStringList{"a"} << QStringList{"a"} << "a";
        *row("blanks kept") << key << QStringList{" a ", "b", " a "} << QStringList{"b", " a "} << "b, a ";
        *row("blanks count") << key << QStringList{" a ", "a"} << QStringList{" a ", "a"} << " a ,a";
        *row("letter case counts") << key << QStringList{"Ab", "ab"} << QStringList{"Ab", "ab"} << "Ab,ab";
        *row("sole entry again") << key << QStringList{"x", "x"} << QStringList{"x"} << ",x";
        *row("after a sole re-add") << key << QStringList{"x", "x", "y"} << QStringList{"x", "y"} << "x,y";
        *row("word with a comma") << key << QStringList{"a,b"} << QStringList{"a", "b"} << "a,b";
        *row("one over the limit") << key << words("w", limit + 1) << words("w", limit, 1)
                                   << words("w", limit, 1).join(',');
        *row("existing word in a full history")
            << key << (words("w", limit) << "w5") << (words("w", limit).mid(0, 5) + words("w", limit - 6, 6) << "w5")
            << (words("w", limit).mid(0, 5) + words("w", limit - 6, 6) << "w5").join(',');
    }
}

void ToolUtilTest::history()
{
    QFETCH(QString, key);
    QFETCH(QStringList, added);
    QFETCH(QStringList, read);
    QFETCH(QString, stored);
    // Each added word goes through the writer that matches the row's key.
    const bool search = key == "SearchHistory";
    for (const QString &word : added)
        search ? ToolUtil::writeSearchHistoryPlist(word) : ToolUtil::writeTVHistoryPlist(word);
    // Read back from the file, as the next launch does.
    UserDefaults::standard().synchronize();
    UserDefaults::reset();
    QCOMPARE(search ? ToolUtil::readSearchHistoryPlist() : ToolUtil::readTVHistoryPlist(), read);
    // The raw string checks the exact stored form, e.g. ",x" after adding "x" twice, while the
    // read list holds just "x".
    QCOMPARE(UserDefaults::standard().stringForKey(key), stored);
    // The other history is untouched.
    QVERIFY(!UserDefaults::standard().contains(search ? "TVHistory" : "SearchHistory"));
}

void ToolUtilTest::userDefaultSetter()
{
    // Int and string values stored through writePlist read back through UserDefaults with the same
    // key.
    ToolUtil::writePlist("port", 7000);
    ToolUtil::writePlist("hostname", QString("TolvaTV-1.local"));
    QCOMPARE(UserDefaults::standard().objectForKey("port").toInt(), 7000);
    QCOMPARE(UserDefaults::standard().stringForKey("hostname"), QString("TolvaTV-1.local"));
}

void ToolUtilTest::positionsFillFirstFileThenSecond()
{
    // 201 distinct addresses: the first 200 fill the first file exactly.
    const QStringList urls = words("http://127.0.0.1/v/", 201);
    for (int i = 0; i < 200; ++i)
        ToolUtil::writeUrl(urls[i], i);
    QCOMPARE(positionsIn(ToolUtil::firstUrlPath()).size(), 200);
    // The second file is not created while the first still has room.
    QVERIFY(!QFile::exists(ToolUtil::secondUrlPath()));

    // The 201st address goes to the second file and the first stays at 200.
    ToolUtil::writeUrl(urls[200], 200);
    QCOMPARE(positionsIn(ToolUtil::firstUrlPath()).size(), 200);
    QCOMPARE(positionsIn(ToolUtil::secondUrlPath()).keys(), QStringList{urls[200]});
    // Reads find addresses in either file: 1, 117 and 199 in the first, 200 in the second.
    for (int i : {1, 117, 199, 200})
        QCOMPARE(ToolUtil::readUrl(urls[i]), i);

    // The file is a pretty-printed JSON object of whole seconds.
    const QByteArray bytes = *FileUtil::read(ToolUtil::secondUrlPath());
    // A newline followed by a four-space indent and a quote shows indented JSON output, not the
    // compact form.
    QVERIFY(bytes.contains("\n    \""));
    // Positions are stored as JSON numbers.
    QVERIFY(positionsIn(ToolUtil::secondUrlPath()).value(urls[200]).isDouble());
    // Nothing but the two files is left in the folder.
    QCOMPARE(QDir(AppPaths::documents()).entryList(QDir::Files), QStringList({"firstUrl.plist", "secondUrl.plist"}));
}

// Both files are filled with 200 addresses at position 7. A new address then replaces the whole
// second file with just itself, and the first file is kept.
void ToolUtilTest::bothFullRestartsSecondFile()
{
    writePositionsFile(ToolUtil::firstUrlPath(), "a", 200);
    writePositionsFile(ToolUtil::secondUrlPath(), "b", 200);
    ToolUtil::writeUrl("z", 42);
    QCOMPARE(positionsIn(ToolUtil::secondUrlPath()).keys(), QStringList{"z"});
    QCOMPARE(positionsIn(ToolUtil::firstUrlPath()).size(), 200);
    QCOMPARE(ToolUtil::readUrl("z"), 42);
    QCOMPARE(ToolUtil::readUrl("a3"), 7);
    QCOMPARE(ToolUtil::readUrl("b3"), 0); // went with the old second file

    // Updating an address of the full first file goes to the second file.
    ToolUtil::writeUrl("a3", 99);
    QCOMPARE(ToolUtil::readUrl("a3"), 99);
    // The second file now holds "z" and "a3", and the read of "a3" gives 99, not the 7 from the
    // first file.
    QCOMPARE(positionsIn(ToolUtil::secondUrlPath()).size(), 2);
}

// An array in the first file and non-JSON in the second both count as no entries. The lookup gives
// 0, and the first write turns the first file into an object holding only the new address.
void ToolUtilTest::arrayFileCountsAsEmpty()
{
    QVERIFY(FileUtil::writeAtomically(ToolUtil::firstUrlPath(), "[1, 2, 3]"));
    QVERIFY(FileUtil::writeAtomically(ToolUtil::secondUrlPath(), "not json"));
    QCOMPARE(ToolUtil::readUrl("a"), 0);
    ToolUtil::writeUrl("a", 5);
    QCOMPARE(positionsIn(ToolUtil::firstUrlPath()), QJsonObject({{"a", 5}}));
    QCOMPARE(ToolUtil::readUrl("a"), 5);
}

void ToolUtilTest::updateNeverLeavesAStalePosition()
{
    // The first file is full and holds "x"; its update and 199 new addresses fill the second file.
    writePositionsFile(ToolUtil::firstUrlPath(), "a", 199);
    ToolUtil::writeUrl("x", 10);
    QCOMPARE(positionsIn(ToolUtil::firstUrlPath()).size(), 200);
    ToolUtil::writeUrl("x", 50);
    QCOMPARE(ToolUtil::readUrl("x"), 50);
    for (const QString &url : words("n", 199))
        ToolUtil::writeUrl(url, 1);
    QCOMPARE(positionsIn(ToolUtil::secondUrlPath()).size(), 200);
    // With the second file full, reads look in the first file first: it must not hold "x" any more.
    QVERIFY(!positionsIn(ToolUtil::firstUrlPath()).contains("x"));
    QCOMPARE(ToolUtil::readUrl("x"), 50);

    // Writing into the first file again takes the address out of the second.
    ToolUtil::writeUrl("x", 70);
    QCOMPARE(ToolUtil::readUrl("x"), 70);
    // Whichever file now takes the write, "x" must be held by exactly one of the two.
    int copies = 0;
    for (const QString &path : {ToolUtil::firstUrlPath(), ToolUtil::secondUrlPath()})
        copies += positionsIn(path).contains("x") ? 1 : 0;
    QCOMPARE(copies, 1);
}

void ToolUtilTest::unknownAndZeroPositionsReadAsZero()
{
    // An address never written reads 0.
    QCOMPARE(ToolUtil::readUrl("never"), 0);
    // A stored 0 is still kept as an entry, even though it reads the same as an unknown address.
    ToolUtil::writeUrl("start", 0);
    QCOMPARE(ToolUtil::readUrl("start"), 0);
    QVERIFY(positionsIn(ToolUtil::firstUrlPath()).contains("start"));
    // 2147483647 fits exactly in a JSON double, so the largest int position round-trips unchanged.
    ToolUtil::writeUrl("start", 2147483647);
    QCOMPARE(ToolUtil::readUrl("start"), 2147483647);
}

QTEST_GUILESS_MAIN(ToolUtilTest)
#include "tst_toolutil.moc"
