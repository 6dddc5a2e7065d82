/*
 * Checks the Plist module end to end. Serializing then parsing must return every value of a nested
 * map in both XML and binary form, and parse must pick the format from the bytes alone. Malformed
 * or hostile input must be refused by clearing ok and returning an invalid QVariant. writeFile
 * must refuse values it cannot encode and replace an existing file without leaving anything else
 * beside it. nestedValue builds the shared sample, and sameValue compares results recursively,
 * treating dates as equal when they name the same instant; the slots run in declaration order, so
 * the directory check in fileIsWrittenAtomically relies on unsupportedValueIsNotWritten leaving no
 * file.
 */
#include "AppPaths.h"
#include "FileUtil.h"
#include "Plist.h"

#include <QDateTime>
#include <QDir>
#include <QTest>
#include <QTimeZone>

class PlistTest : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void readsFormatsByTheirBytes();
    void garbageIsNotAList_data();
    void garbageIsNotAList();
    void unsupportedValueIsNotWritten();
    void fileIsWrittenAtomically();
};

namespace {

// Builds one map holding every value kind the module has to carry: empty and non-ASCII text, both
// booleans, small, negative and large integers, a double, raw bytes including a zero byte, two
// dates, nested lists and maps, and empty containers.
QVariantMap nestedValue(bool milliseconds)
{
    // With milliseconds on, the first date gets 250 ms and the second 2 * 250 = 500 ms; with it
    // off, both dates are whole seconds.
    const int ms = milliseconds ? 250 : 0;
    QVariantMap inner{
        {"Content-Location", QString("http://127.0.0.1/a.mp4")},
        {"Start-Position", 0.25},
    };
    // 1 << 40 is 1099511627776, too large for 32 bits, so the integer has to be stored wider than
    // four bytes to come back intact.
    return QVariantMap{
        {"title", QString("中文 title")},
        {"empty", QString("")},
        {"yes", true},
        {"no", false},
        {"count", qint64(200)},
        {"big", qint64(1) << 40},
        {"negative", qint64(-5)},
        {"ratio", 1.5},
        {"bytes", QByteArray("\x00\x01\xff", 3)},
        {"when", QDateTime(QDate(2014, 12, 29), QTime(8, 30, 15, ms), QTimeZone::utc())},
        {"before2001", QDateTime(QDate(2000, 12, 31), QTime(23, 59, 58, 2 * ms), QTimeZone::utc())},
        {"list", QVariantList{QString("a"), qint64(1), QVariantList{}, inner}},
        {"dict", inner},
        {"emptyDict", QVariantMap{}},
    };
}

// Dates come back in UTC; compare instants, not representations.
bool sameValue(const QVariant &a, const QVariant &b)
{
    // Maps match only when they hold the same keys and each value matches recursively; QMap keeps
    // its keys sorted, so comparing the key lists also compares the key sets.
    if (a.typeId() == QMetaType::QVariantMap && b.typeId() == QMetaType::QVariantMap) {
        const QVariantMap ma = a.toMap(), mb = b.toMap();
        if (ma.keys() != mb.keys())
            return false;
        for (auto it = ma.cbegin(); it != ma.cend(); ++it)
            if (!sameValue(it.value(), mb.value(it.key())))
                return false;
        return true;
    }
    // Lists match element by element in order, so a reordered list fails.
    if (a.typeId() == QMetaType::QVariantList && b.typeId() == QMetaType::QVariantList) {
        const QVariantList la = a.toList(), lb = b.toList();
        if (la.size() != lb.size())
            return false;
        for (qsizetype i = 0; i < la.size(); ++i)
            if (!sameValue(la[i], lb[i]))
                return false;
        return true;
    }
    // Dates compare by milliseconds since the epoch, so a UTC and a local-time QDateTime for the
    // same moment count as equal.
    if (a.typeId() == QMetaType::QDateTime)
        return b.typeId() == QMetaType::QDateTime &&
               a.toDateTime().toMSecsSinceEpoch() == b.toDateTime().toMSecsSinceEpoch();
    // Everything else must keep its exact type as well as its value: a qint64 that came back as an
    // int or a double fails even when the numbers agree.
    return a.typeId() == b.typeId() && a == b;
}

} // namespace

void PlistTest::roundTrip_data()
{
    // The format travels as an int and is cast back to Plist::Format in roundTrip.
    QTest::addColumn<int>("format");
    QTest::newRow("xml") << int(Plist::Format::Xml);
    QTest::newRow("binary") << int(Plist::Format::Binary);
}

void PlistTest::roundTrip()
{
    QFETCH(int, format);
    // XML dates keep whole seconds only.
    const QVariantMap value = nestedValue(Plist::Format(format) == Plist::Format::Binary);
    // An empty result would mean serialize refused the value, so it is checked before parsing.
    const QByteArray bytes = Plist::serialize(value, Plist::Format(format));
    QVERIFY(!bytes.isEmpty());
    bool ok = false;
    // parse is given no format: it has to recognise XML and binary input by itself.
    const QVariant back = Plist::parse(bytes, &ok);
    QVERIFY(ok);
    const QVariantMap got = back.toMap();
    // Key lists are compared first so a missing or extra key shows as such; the loop then names
    // the first key whose value differs and prints what came back.
    QCOMPARE(got.keys(), value.keys());
    for (auto it = value.cbegin(); it != value.cend(); ++it)
        QVERIFY2(sameValue(got.value(it.key()), it.value()),
                 qPrintable(it.key() + ": " + QDebug::toString(got.value(it.key()))));
}

void PlistTest::readsFormatsByTheirBytes()
{
    const QVariantMap value{{"Start-Position", 0.0}};
    // Binary output must begin with the bplist00 magic, and XML output must contain a plist
    // element.
    QVERIFY(Plist::serialize(value, Plist::Format::Binary).startsWith("bplist00"));
    QVERIFY(Plist::serialize(value, Plist::Format::Xml).contains("<plist"));

    // A hand-written XML list, as another program would write it.
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<plist version=\"1.0\"><array><dict><key>type</key><integer>6</integer>"
                           "<key>username</key><string>名字</string></dict></array></plist>";
    bool ok = false;
    const QVariantList list = Plist::parse(xml, &ok).toList();
    QVERIFY(ok);
    QCOMPARE(list.size(), 1);
    // An XML integer has to come back as a qint64, and the string element's UTF-8 text as a
    // QString.
    QCOMPARE(list[0].toMap().value("type"), QVariant(qint64(6)));
    QCOMPARE(list[0].toMap().value("username"), QVariant(QString("名字")));
}

void PlistTest::garbageIsNotAList_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text") << QByteArray("not a property list");
    QTest::newRow("json") << QByteArray("{\"a\": 1}");
    // A header with no body, and a binary plist cut after 20 bytes, check that truncated binary
    // input is refused.
    QTest::newRow("binary header only") << QByteArray("bplist00");
    QTest::newRow("cut binary") << Plist::serialize(QVariantMap{{"a", QString("b")}}, Plist::Format::Binary).left(20);
    // Sixty-four zero bytes are neither XML nor binary and must be refused as well.
    QTest::newRow("zeros") << QByteArray(64, '\0');
    // libplist aborts the process when asked for such a key: refused before it is.
    QByteArray nulKey = Plist::serialize(QVariantMap{{"ab", 1}}, Plist::Format::Binary);
    // The serialized key is edited in place with every length kept, so its second character
    // becomes a NUL byte while the rest of the file still lines up.
    nulKey.replace(QByteArray("\x52"
                              "ab"),
                   QByteArray("\x52"
                              "a\0",
                              3));
    QTest::newRow("binary dictionary key holding a NUL") << nulKey;
    QByteArray nulKey16 = Plist::serialize(QVariantMap{{QStringLiteral("中"), 1}}, Plist::Format::Binary);
    // The same for a key stored as UTF-16: the two bytes of its one character are zeroed.
    nulKey16.replace(QByteArray("\x61\x4e\x2d", 3), QByteArray("\x61\0\0", 3));
    QTest::newRow("binary UTF-16 key holding a NUL") << nulKey16;
}

void PlistTest::garbageIsNotAList()
{
    QFETCH(QByteArray, bytes);
    // ok starts true, so the test only passes if parse actively clears it.
    bool ok = true;
    const QVariant value = Plist::parse(bytes, &ok);
    QVERIFY(!ok);
    QVERIFY(!value.isValid());
}

void PlistTest::unsupportedValueIsNotWritten()
{
    const QString path = AppPaths::tmpFile("odd.plist");
    // A null QVariant and a map holding a QPoint have no plist form, so serialize returns empty
    // bytes instead of partial output.
    QVERIFY(Plist::serialize(QVariant(), Plist::Format::Binary).isEmpty());
    QVERIFY(Plist::serialize(QVariantMap{{"a", QVariant::fromValue(QPoint(1, 2))}}, Plist::Format::Xml).isEmpty());
    // The list's invalid element makes writeFile fail without leaving any file at path.
    QVERIFY(!Plist::writeFile(path, QVariantList{QVariant()}));
    QVERIFY(!QFile::exists(path));
}

void PlistTest::fileIsWrittenAtomically()
{
    const QString path = AppPaths::tmpFile("authListCache.plist");
    const QVariantList first{QVariantMap{{"type", qint64(1)}}};
    const QVariantList second{QVariantMap{{"type", qint64(6)}}, QVariantMap{{"type", qint64(1)}}};
    // The first write uses writeFile's default format and the second replaces it in XML, so the
    // file changes both content and format.
    QVERIFY(Plist::writeFile(path, first));
    QVERIFY(Plist::writeFile(path, second, Plist::Format::Xml));
    bool ok = false;
    QCOMPARE(Plist::readFile(path, &ok), QVariant(second));
    QVERIFY(ok);
    // Nothing but the file itself is left beside it.
    QCOMPARE(QDir(AppPaths::tmp()).entryList(QDir::Files), QStringList{"authListCache.plist"});

    // A failed write leaves the old file whole.
    QVERIFY(!Plist::writeFile(path, QVariantList{QVariant::fromValue(QPoint())}));
    // readFile is called without ok here; the content must still be the second list.
    QCOMPARE(Plist::readFile(path), QVariant(second));

    // ok is still true from the read before, so this checks that a missing file sets it false.
    Plist::readFile(AppPaths::tmpFile("missing.plist"), &ok);
    QVERIFY(!ok);
}

QTEST_GUILESS_MAIN(PlistTest)
#include "tst_plist.moc"
