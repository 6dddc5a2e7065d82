/*
 * Checks DateHD's relative-time wording and its parsing of local date texts under a fixed UTC+8
 * zone. compareCurrentTime is tested twice per row, once with an explicit moment and once against
 * WallClock::Fixed, and both must give the same words. StringToDate must read the full seconds
 * form as local time and leave shorter, empty or impossible dates invalid.
 */
#include "DateHD.h"
#include "WallClock.h"

#include <QTest>
#include <QTimeZone>

#include <ctime>

class DateHDTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void relativeTime_data();
    void relativeTime();
    void parsesLocalDateTexts_data();
    void parsesLocalDateTexts();
};

void DateHDTest::initTestCase()
{
    // POSIX zone strings count the offset westward, so "CST-8" is eight hours east of UTC; tzset
    // makes the C library take it up before any parse.
    qputenv("TZ", "CST-8");
    tzset();
}

void DateHDTest::relativeTime_data()
{
    QTest::addColumn<qint64>("secondsAgo");
    QTest::addColumn<QString>("text");
    const qint64 minute = 60, hour = 3600, day = 86400;
    // The rows pin each boundary. Anything under 60 s, future times included, gives 刚刚, and after
    // that come minutes, hours and days. Months count 30 days and years 360, so 359 days is 359/30
    // = 11 months and 800 days is 2 years.
    QTest::newRow("future") << qint64(-3600) << "刚刚";
    QTest::newRow("now") << qint64(0) << "刚刚";
    QTest::newRow("59 s") << qint64(59) << "刚刚";
    QTest::newRow("60 s") << minute << "1分前";
    QTest::newRow("hour less a second") << hour - 1 << "59分前";
    QTest::newRow("one hour") << hour << "1小时前";
    QTest::newRow("day less a second") << day - 1 << "23小时前";
    QTest::newRow("one day") << day << "1天前";
    QTest::newRow("30 days less a minute") << 30 * day - minute << "29天前";
    QTest::newRow("30 days") << 30 * day << "1月前";
    QTest::newRow("359 days") << 359 * day << "11月前";
    QTest::newRow("360 days") << 360 * day << "1年前";
    QTest::newRow("800 days") << 800 * day << "2年前";
}

void DateHDTest::relativeTime()
{
    QFETCH(qint64, secondsAgo);
    QFETCH(QString, text);
    const QDateTime now(QDate(2014, 12, 29), QTime(12, 0, 0));
    QCOMPARE(DateHD::compareCurrentTime(now.addSecs(-secondsAgo), now), text);
    // A comment's time without a moment is measured from the wall clock.
    WallClock::Fixed fixed(now);
    QCOMPARE(DateHD::compareCurrentTime(now.addSecs(-secondsAgo)), text);
}

void DateHDTest::parsesLocalDateTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("date"); // invalid: nothing
    // 08:00 in UTC+8 is midnight UTC, so the expected moment is compared in milliseconds since the
    // epoch rather than by zone.
    QTest::newRow("local wall time") << "2014-12-29 08:00:00"
                                     << QDateTime(QDate(2014, 12, 29), QTime(0, 0), QTimeZone::utc());
    QTest::newRow("without seconds") << "2014-12-29 08:00" << QDateTime();
    QTest::newRow("date only") << "2014-12-29" << QDateTime();
    QTest::newRow("empty") << "" << QDateTime();
    QTest::newRow("no such day") << "2014-02-30 08:00:00" << QDateTime();
}

void DateHDTest::parsesLocalDateTexts()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, date);
    const QDateTime parsed = DateHD::StringToDate(text);
    QCOMPARE(parsed.isValid(), date.isValid());
    if (date.isValid())
        QCOMPARE(parsed.toMSecsSinceEpoch(), date.toMSecsSinceEpoch());
    else
        QCOMPARE(DateHD::compareCurrentTime(parsed), QString("刚刚")); // a comment without a time
}

QTEST_GUILESS_MAIN(DateHDTest)
#include "tst_datehd.moc"
