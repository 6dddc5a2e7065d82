/*
 * Tests the CommonMethod helpers with fixed inputs. Covered are JSON reply checking, play-count
 * and clock texts, percent escaping, MD5 digests, local date and time texts, random numbers and
 * Wi-Fi lookup. Qt data functions feed most tests in pairs. initTestCase pins the process time
 * zone once, so every date text is predictable. Wi-Fi tests build a FakeWifiInfo in the optional
 * member, which cleanup discards after each test function.
 */
#include "CommonMethod.h"
#include "FakeWifiInfo.h"
#include "WallClock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTimeZone>

#include <ctime>
#include <optional>

class CommonMethodTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void validateResult_data();
    void validateResult();
    void playCountText_data();
    void playCountText();
    void clockText_data();
    void clockText();
    void percentEscaping_data();
    void percentEscaping();
    void md5Vectors_data();
    void md5Vectors();
    void dateTextsUseCalendarYearInLocalZone_data();
    void dateTextsUseCalendarYearInLocalZone();
    void millisecondTexts_data();
    void millisecondTexts();
    void randomNumberStaysInBounds();
    void currentWifi_data();
    void currentWifi();
    void firstJoinedInterfaceWins();
    void toolImagesAndMeasuring();

private:
    // Built with emplace() by the Wi-Fi tests; empty at other times, so the next test never sees
    // an earlier fake network.
    std::optional<FakeWifiInfo> wifi;
};

void CommonMethodTest::initTestCase()
{
    // Eight hours ahead of UTC, without daylight saving.
    qputenv("TZ", "CST-8");
    // tzset() makes the C library reread TZ; without it the earlier zone could still be used for
    // local time conversion.
    tzset();
}

void CommonMethodTest::cleanup()
{
    wifi.reset();
}

void CommonMethodTest::validateResult_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("key");
    // An empty expectation means validateResult must return an undefined QJsonValue, not a JSON
    // null.
    QTest::addColumn<QByteArray>("expected"); // empty: nothing

    QTest::newRow("array reply") << QByteArray(R"([{"tolva": 1}])") << "tolva" << QByteArray();
    QTest::newRow("null reply") << QByteArray("null") << "tolva" << QByteArray();
    QTest::newRow("text reply") << QByteArray(R"("tolva")") << "tolva" << QByteArray();
    QTest::newRow("absent key") << QByteArray(R"({"user": 1})") << "tolva" << QByteArray();
    QTest::newRow("null value") << QByteArray(R"({"tolva": null})") << "tolva" << QByteArray();
    // Only the exact lower-case text "null" is treated as missing; the "NULL" and "Null" rows
    // below must come back as strings.
    QTest::newRow("text null") << QByteArray(R"({"tolva": "null"})") << "tolva" << QByteArray();
    QTest::newRow("text NULL") << QByteArray(R"({"tolva": "NULL"})") << "tolva" << QByteArray(R"("NULL")");
    QTest::newRow("text Null") << QByteArray(R"({"tolva": "Null"})") << "tolva" << QByteArray(R"("Null")");
    QTest::newRow("empty text") << QByteArray(R"({"tolva": ""})") << "tolva" << QByteArray(R"("")");
    QTest::newRow("zero") << QByteArray(R"({"tolva": 0})") << "tolva" << QByteArray("0");
    QTest::newRow("false") << QByteArray(R"({"tolva": false})") << "tolva" << QByteArray("false");
    QTest::newRow("empty array") << QByteArray(R"({"list": []})") << "list" << QByteArray("[]");
    QTest::newRow("object unchanged") << QByteArray(R"({"tolva": {"totalPage": "3", "list": [1, null]}})") << "tolva"
                                      << QByteArray(R"({"totalPage": "3", "list": [1, null]})");
    // Even though the object holds the empty key with value 5, an empty key yields nothing.
    QTest::newRow("empty key") << QByteArray(R"({"": 5})") << "" << QByteArray();
}

void CommonMethodTest::validateResult()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, key);
    QFETCH(QByteArray, expected);
    QJsonParseError error;
    // Each reply is wrapped in an array so that scalar texts such as null or "tolva" parse as one
    // document; at(0) takes the value back out.
    const QJsonDocument document = QJsonDocument::fromJson("[" + reply + "]", &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonValue result = CommonMethod::validateResult(document.array().at(0), key);
    if (expected.isEmpty()) {
        // The message prints the unexpected value when a row that should give nothing returns
        // something.
        QVERIFY2(result.isUndefined(), qPrintable(QDebug::toString(result)));
        return;
    }
    // The expected text is parsed the same wrapped way so that scalars compare as QJsonValues.
    const QJsonValue want = QJsonDocument::fromJson("[" + expected + "]").array().at(0);
    QCOMPARE(result, want);
}

void CommonMethodTest::playCountText_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("text");
    QTest::newRow("four digits") << "1234"
                                 << "播放: 1234";
    QTest::newRow("zero") << "0"
                          << "播放: 0";
    // From 10000 the count is shown in units of 10^4 with one decimal: 10000 / 10^4 = 1.0.
    QTest::newRow("ten thousand") << "10000"
                                  << "播放: 1.0万";
    // 12999 / 10^4 = 1.2999, and the text keeps 1.2, so the decimal is truncated, not rounded to
    // 1.3.
    QTest::newRow("cut not rounded") << "12999"
                                     << "播放: 1.2万";
    // 99999999 is the largest count still shown in units of 10^4: 9999.9999 is truncated to
    // 9999.9.
    QTest::newRow("largest eight digits") << "99999999"
                                          << "播放: 9999.9万";
    QTest::newRow("nine digits") << "123456789"
                                 << "播放: 1.2亿";
    QTest::newRow("hundred million") << "100000000"
                                     << "播放: 1.0亿";
    // From 10^8 the unit changes: 98765432100 / 10^8 = 987.654321, truncated to 987.6.
    QTest::newRow("eleven digits") << "98765432100"
                                   << "播放: 987.6亿";
}

void CommonMethodTest::playCountText()
{
    QFETCH(QString, count);
    QFETCH(QString, text);
    QCOMPARE(CommonMethod::normPlayCountWithString(count), text);
}

void CommonMethodTest::clockText_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << "00:00:00";
    QTest::newRow("59 s") << qint64(59) << "00:00:59";
    QTest::newRow("1 h 1 min 1 s") << qint64(3661) << "01:01:01";
    // Hours are not taken modulo 24: 90000 s = 25 × 3600, giving 25:00:00.
    QTest::newRow("25 h, not wrapped") << qint64(90000) << "25:00:00";
    // Hours have at least two digits but may grow: 360000 s gives three hour digits.
    QTest::newRow("100 h") << qint64(360000) << "100:00:00";
}

void CommonMethodTest::clockText()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(CommonMethod::getTimeWithValue(seconds), text);
}

void CommonMethodTest::percentEscaping_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("blank") << " "
                           << "%20";
    QTest::newRow("ampersand") << "&"
                               << "%26";
    // Non-ASCII text is escaped byte by byte from its UTF-8 form, with upper-case hex digits.
    QTest::newRow("chinese") << "中"
                             << "%E4%B8%AD";
    QTest::newRow("unreserved") << "-._~"
                                << "-._~";
    // Every reserved character, including % itself, is escaped; only letters, digits and -._~ pass
    // through.
    QTest::newRow("reserved") << "!*'();:@&=+$,/?%#[]"
                              << "%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D";
    QTest::newRow("account") << "user@example.com"
                             << "user%40example.com";
}

void CommonMethodTest::percentEscaping()
{
    QFETCH(QString, text);
    QFETCH(QString, escaped);
    QCOMPARE(CommonMethod::encodeToPercentEscapeString(text), escaped);
}

void CommonMethodTest::md5Vectors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("digest");
    QTest::newRow("empty") << ""
                           << "d41d8cd98f00b204e9800998ecf8427e";
    QTest::newRow("a") << "a"
                       << "0cc175b9c0f1b6a831c399e269772661";
    QTest::newRow("abc") << "abc"
                         << "900150983cd24fb0d6963f7d28e17f72";
    QTest::newRow("message digest") << "message digest"
                                    << "f96b697d7cb7938d525a2f31aaf161d0";
    QTest::newRow("digits") << "12345678901234567890123456789012345678901234567890123456789012345678901234567890"
                            << "57edf4a22be3c955ac49da2e2107b67a";
    QTest::newRow("utf-8") << "中"
                           << "aed1dfbc31703955e64806b799b67645";
    // A QString with an embedded zero character gives the digest of "a" alone, so hashing ends at
    // the first zero.
    QTest::newRow("stops at zero") << QString::fromUtf8("a\0bc", 4) << "0cc175b9c0f1b6a831c399e269772661";
}

void CommonMethodTest::md5Vectors()
{
    QFETCH(QString, text);
    QFETCH(QString, digest);
    QCOMPARE(CommonMethod::md5Encrypt(text), digest);
}

void CommonMethodTest::dateTextsUseCalendarYearInLocalZone_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("today");
    QTest::addColumn<QString>("clock");
    QTest::addColumn<QString>("dateTime");
    const QTimeZone utc = QTimeZone::utc();
    // 2014-12-29 is a Monday of week 1 of 2015: a week-based year would say 2015.
    QTest::newRow("2014-12-29") << QDateTime(QDate(2014, 12, 29), QTime(1, 2, 3), utc) << "2014-12-29"
                                << "09:02"
                                << "2014-12-29 09:02:03";
    // 20:00 UTC on 31 December plus eight hours is 04:00 on 1 January, so the local zone decides
    // the date and the year.
    QTest::newRow("new year by the local zone") << QDateTime(QDate(2014, 12, 31), QTime(20, 0, 0), utc) << "2015-01-01"
                                                << "04:00"
                                                << "2015-01-01 04:00:00";
    // 2016-01-01 belongs to week 53 of 2015.
    QTest::newRow("2016-01-01") << QDateTime(QDate(2016, 1, 1), QTime(4, 5, 6), utc) << "2016-01-01"
                                << "12:05"
                                << "2016-01-01 12:05:06";
}

void CommonMethodTest::dateTextsUseCalendarYearInLocalZone()
{
    QFETCH(QDateTime, moment);
    QFETCH(QString, today);
    QFETCH(QString, clock);
    QFETCH(QString, dateTime);
    QCOMPARE(CommonMethod::getTodaySystemData(moment), today);
    QCOMPARE(CommonMethod::getCurrentSystemTime(moment), clock);
    QCOMPARE(CommonMethod::getCurrentSystemDataTime(moment), dateTime);
    // Without a moment they read the wall clock, which a test can fix.
    WallClock::Fixed fixed(moment);
    QCOMPARE(CommonMethod::getTodaySystemData(), today);
    QCOMPARE(CommonMethod::getCurrentSystemTime(), clock);
    QCOMPARE(CommonMethod::getCurrentSystemDataTime(), dateTime);
}

void CommonMethodTest::millisecondTexts_data()
{
    QTest::addColumn<QString>("milliseconds");
    QTest::addColumn<QString>("text");
    // 1419811200000 ms is 1419811200 s, midnight UTC on 2014-12-29, printed as 08:00 in the UTC+8
    // zone.
    QTest::newRow("midnight UTC") << "1419811200000"
                                  << "2014-12-29 08:00:00";
    // The last three digits are milliseconds and are dropped, not rounded up to the next second.
    QTest::newRow("milliseconds dropped") << "1419811200999"
                                          << "2014-12-29 08:00:00";
    // 4102444800 s exceeds the largest signed 32-bit value, 2147483647, so the conversion must not
    // go through a 32-bit seconds count.
    QTest::newRow("after 2038") << "4102444800000"
                                << "2100-01-01 08:00:00";
    // Four zero digits are 0 ms, the epoch, shown as 08:00 local time.
    QTest::newRow("epoch") << "0000"
                           << "1970-01-01 08:00:00";
    // Three characters give an empty text, while the four-character "0000" row above is accepted.
    QTest::newRow("too short") << "123"
                               << "";
    // A text that is not all digits gives an empty text instead of a date.
    QTest::newRow("not a number") << "abc1000"
                                  << "";
}

void CommonMethodTest::millisecondTexts()
{
    QFETCH(QString, milliseconds);
    QFETCH(QString, text);
    QCOMPARE(CommonMethod::dataFormateWithString(milliseconds), text);
}

void CommonMethodTest::randomNumberStaysInBounds()
{
    // Equal bounds leave only one possible result.
    QCOMPARE(CommonMethod::getRandomNumber(7, 7), qint64(7));
    QCOMPARE(CommonMethod::getRandomNumber(9, 3), qint64(9)); // reversed bounds: no division by zero
    // With reversed negative bounds the first argument is returned, as in the row above.
    QCOMPARE(CommonMethod::getRandomNumber(-2, -5), qint64(-2));
    QSet<qint64> seen;
    // 500 draws over four values make it very unlikely that any value is never drawn, since
    // (3/4)^500 is negligible.
    for (int i = 0; i < 500; ++i) {
        const qint64 n = CommonMethod::getRandomNumber(-1, 2);
        QVERIFY(n >= -1 && n <= 2);
        seen.insert(n);
    }
    // All four values −1, 0, 1 and 2 appear, so both ends of the range are inclusive.
    QCOMPARE(seen.size(), 4); // both bounds included
}

void CommonMethodTest::currentWifi_data()
{
    QTest::addColumn<QString>("ssid");
    QTest::addColumn<bool>("beamo");
    QTest::newRow("dongle") << "Beamo_3F2A" << true;
    // A name counts when it starts with "beamo" in any letter case; a name that only contains it,
    // as in the next rows, does not.
    QTest::newRow("upper case") << "BEAMO-1" << true;
    QTest::newRow("bare name") << "beamo" << true;
    QTest::newRow("name inside") << "MyBeamo" << false;
    QTest::newRow("home network") << "家里的WiFi" << false;
    // A null QString stands for no joined network; the test then expects a null result, not merely
    // an empty one.
    QTest::newRow("not joined") << QString() << false;
}

void CommonMethodTest::currentWifi()
{
    QFETCH(QString, ssid);
    QFETCH(bool, beamo);
    // emplace() replaces any earlier fake, so each data row starts from a new FakeWifiInfo holding
    // only this SSID.
    wifi.emplace().setSsid(ssid);
    QCOMPARE(CommonMethod::checkBeamo(), beamo);
    // The SSID comes back exactly as set; the case-insensitive match applies only inside
    // checkBeamo.
    QCOMPARE(CommonMethod::getDeviceCurrentWifi(), ssid); // letter case kept
    QCOMPARE(CommonMethod::getDeviceCurrentWifi().isNull(), ssid.isNull());
    // fetchSSIDInfo exposes the same name under the "SSID" key.
    QCOMPARE(CommonMethod::fetchSSIDInfo().value("SSID").toString(), ssid);
}

void CommonMethodTest::firstJoinedInterfaceWins()
{
    // wlan0 has no SSID and is passed over; wlan1 is the first interface with one, so its name
    // wins over wlan2.
    wifi.emplace().setInterfaces(
        {{"wlan0", {}}, {"wlan1", {{"SSID", QString("Beamo_A")}}}, {"wlan2", {{"SSID", QString("Other")}}}});
    QCOMPARE(CommonMethod::getDeviceCurrentWifi(), QString("Beamo_A"));
    QVERIFY(CommonMethod::checkBeamo());

    // With no interfaces the info map is empty, the SSID is null and the check fails.
    wifi->setInterfaces({});
    QVERIFY(CommonMethod::fetchSSIDInfo().isEmpty());
    QVERIFY(CommonMethod::getDeviceCurrentWifi().isNull());
    QVERIFY(!CommonMethod::checkBeamo());
}

void CommonMethodTest::toolImagesAndMeasuring()
{
    QCOMPARE(CommonMethod::navOptionNormalType(), QStringList({"Home_history", "Home_search", "Home_dongle"}));
    QCOMPARE(CommonMethod::navOptionHighlightType(),
             QStringList({"Home_history_press", "Home_search_press", "Home_dongle_press"}));

    QFont font;
    font.setPixelSize(14);
    const QSizeF line = CommonMethod::sizeWithText("播放", font);
    QVERIFY(line.width() > 0 && line.width() < 1000);
    // A 40-point-wide bound forces the blank-separated words onto several lines, so the width
    // stays within 40 while the height exceeds one line.
    const QSizeF narrow = CommonMethod::sizeWithText("一段 很长 的 标题 需要 换行 才能 放下", QSizeF(40, 1000), font);
    QVERIFY(narrow.width() <= 40);
    QVERIFY(narrow.height() > line.height()); // wrapped onto more lines

    // The image is the rectangle's size, 40 × 20, but the fill is drawn at the rectangle's own
    // position. With x = 10 the first ten columns stay transparent.
    const QImage image = CommonMethod::createImageWithColor(QColor(79, 181, 49), QRectF(10, 0, 40, 20));
    QCOMPARE(image.size(), QSize(40, 20));
    QCOMPARE(image.pixelColor(5, 5).alpha(), 0); // the origin shifts the filled rectangle
    QCOMPARE(image.pixelColor(20, 5), QColor(79, 181, 49));
}

QTEST_MAIN(CommonMethodTest)
#include "tst_commonmethod.moc"
