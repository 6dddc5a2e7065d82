/*
 * Table-driven checks of VersionCheck: one table fixes when a store version counts as newer than
 * the app's, the other how a store lookup answer, given as raw bytes, is reduced to a release.
 * Each _data method declares QTest columns and rows, and the matching test method reads one row at
 * a time back with QFETCH, so a new case needs only a new row. The comparison rows require
 * part-by-part numeric comparison, missing parts read as zero, leading digits only, and no
 * overflow. The answer rows require that the last entry of results wins and that malformed answers
 * yield nothing.
 */
#include "VersionCheck.h"

#include <QTest>

using namespace Qt::StringLiterals;

class VersionCheckTest : public QObject
{
    Q_OBJECT
private slots:
    void offeredOnlyForAGreaterStoreVersion_data();
    void offeredOnlyForAGreaterStoreVersion();
    void storeReleaseIsTheLastResult_data();
    void storeReleaseIsTheLastResult();
};

// The rows require each part to compare as a number: "1.9" against "1.10" compares 9 with 10, so
// the update is offered, where a text comparison would say the opposite.
void VersionCheckTest::offeredOnlyForAGreaterStoreVersion_data()
{
    QTest::addColumn<QString>("app");
    QTest::addColumn<QString>("store");
    QTest::addColumn<bool>("offered");
    QTest::newRow("one more part") << u"1.2"_s << u"1.2.1"_s << true;
    QTest::newRow("equal") << u"1.2"_s << u"1.2"_s << false;
    // A missing part counts as zero on either side, so 1.2 and 1.2.0 are equal and nothing is
    // offered.
    QTest::newRow("trailing zero in the store") << u"1.2"_s << u"1.2.0"_s << false;
    QTest::newRow("trailing zero in the app") << u"1.2.0"_s << u"1.2"_s << false;
    QTest::newRow("store older, later part larger") << u"2.0"_s << u"1.5"_s << false;
    QTest::newRow("store newer major") << u"1.5"_s << u"2.0"_s << true;
    QTest::newRow("ten after nine") << u"1.9"_s << u"1.10"_s << true;
    QTest::newRow("nine before ten") << u"1.10"_s << u"1.9"_s << false;
    QTest::newRow("app has more parts") << u"1.2.1"_s << u"1.2"_s << false;
    QTest::newRow("both empty") << QString() << QString() << false;
    QTest::newRow("empty store version") << u"1.0"_s << QString() << false;
    // "1.3b" is read by its leading digits as 1.3, which beats 1.2; "1.beta" has no leading digits
    // and reads as 1.0, equal to the app.
    QTest::newRow("leading digits of a part") << u"1.2"_s << u"1.3b"_s << true;
    QTest::newRow("part without digits is 0") << u"1.0"_s << u"1.beta"_s << false;
    // This part is larger than any 64-bit integer; the row requires it still to compare as greater
    // than 0 instead of wrapping or failing.
    QTest::newRow("huge part does not overflow") << u"1.0"_s << u"1.99999999999999999999999"_s << true;
}

void VersionCheckTest::offeredOnlyForAGreaterStoreVersion()
{
    QFETCH(QString, app);
    QFETCH(QString, store);
    QFETCH(bool, offered);
    // The app version comes first and the store version second; swapping them would flip most
    // rows.
    QCOMPARE(VersionCheck::isUpdateOffered(app, store), offered);
}

// found says whether storeRelease returns a release at all; version and notes are compared only
// when it does.
void VersionCheckTest::storeReleaseIsTheLastResult_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("notes");
    QTest::newRow("one result") << QByteArray(
                                       R"({"resultCount": 1, "results": [{"version": "1.3", "releaseNotes": "新"}]})")
                                << true << u"1.3"_s << u"新"_s;
    QTest::newRow("last of two") << QByteArray(
                                        R"({"resultCount": 2, "results": [{"version": "1.1"}, {"version": "1.4"}]})")
                                 << true << u"1.4"_s << QString();
    // A resultCount given as text is still accepted.
    QTest::newRow("count as text") << QByteArray(R"({"resultCount": "1", "results": [{"version": "2"}]})") << true
                                   << u"2"_s << QString();
    QTest::newRow("empty answer") << QByteArray() << false << QString() << QString();
    QTest::newRow("not JSON") << QByteArray("<html>busy</html>") << false << QString() << QString();
    QTest::newRow("no results") << QByteArray(R"({"resultCount": 0, "results": []})") << false << QString()
                                << QString();
    // A count alone is not enough: without a results array nothing is found.
    QTest::newRow("count without results") << QByteArray(R"({"resultCount": 1})") << false << QString() << QString();
    // Only the last result counts, so an earlier entry that has a version does not make up for a
    // last entry without one.
    QTest::newRow("last result without version")
        << QByteArray(R"({"resultCount": 2, "results": [{"version": "1.1"}, {"releaseNotes": "x"}]})") << false
        << QString() << QString();
}

void VersionCheckTest::storeReleaseIsTheLastResult()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, found);
    QFETCH(QString, version);
    QFETCH(QString, notes);
    const auto release = VersionCheck::storeRelease(answer);
    // The result tests as a bool and is read through ->; when it is empty the field checks are
    // skipped.
    QCOMPARE(bool(release), found);
    if (!release)
        return;
    QCOMPARE(release->version, version);
    QCOMPARE(release->releaseNotes, notes);
}

// Runs without a GUI application object, since nothing here builds a widget.
QTEST_GUILESS_MAIN(VersionCheckTest)
#include "tst_versioncheck.moc"
