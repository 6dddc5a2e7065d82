/*
 * Checks the constant tables of MediaPlayDefault by calling each getter through a std::function,
 * so one data-driven test can take any table as a row value. The tests compare the lengths of
 * normal and pressed picture pairs and of the title lists that run beside them. They pin the
 * entries that differ between news, live and local tables, the class-letter map and the seven
 * week-tab rows. They also check that every call hands back a container of its own, and that every
 * picture name in the picture tables resolves through Images::exists.
 */
#include "Images.h"
#include "MediaPlayDefault.h"

#include <QTest>

#include <functional>

// The player's constant tables: callers index them by button and tab position and derive tags
// from it, so order, length and pairing are the behaviour.
class MediaPlayDefaultTest : public QObject
{
    Q_OBJECT
private slots:
    void pairsHaveEqualLength_data();
    void pairsHaveEqualLength();
    void pressedPicturesOfNewsKeepTheirNormalOnes();
    void classLetterToColumnWord_data();
    void classLetterToColumnWord();
    void weekTabs();
    void everyCallReturnsItsOwnContainer();
    void everyPictureIsDrawn();
};

using ListTable = std::function<QStringList()>;
// The declaration lets ListTable be a QTest column type; without it addColumn and QFETCH on these
// getters would not compile.
Q_DECLARE_METATYPE(ListTable)

void MediaPlayDefaultTest::pairsHaveEqualLength_data()
{
    QTest::addColumn<ListTable>("normal");
    QTest::addColumn<ListTable>("pressed");
    QTest::addColumn<int>("count");
    // Each row holds two getters rather than two lists, so the tables are read only when the test
    // function runs.
    auto row = [](const char *name, ListTable normal, ListTable pressed, int count) {
        QTest::newRow(name) << normal << pressed << count;
    };
    using M = MediaPlayDefault;
    // The count is the length both lists must have, checked separately so a failure shows which
    // side is off.
    row("videoPlayBottom", &M::videoPlayBottomNormalType, &M::videoPlayBottomPressType, 4);
    row("videoPlayBottomNews", &M::videoPlayBottomNewsNormalType, &M::videoPlayBottomNewsPressType, 4);
    row("moviePlayTop", &M::moviePlayTopNormalType, &M::moviePlayTopPressType, 3);
    row("moviePlayTopNews", &M::moviePlayTopNewsNormalType, &M::moviePlayTopNewsPressType, 3);
    row("moviePlayMiddle (full)", &M::moviePlayMiddleNormalType, &M::moviePlayMiddlePressType, 5);
    row("moviePlayLocalMiddle", &M::moviePlayLocalMiddleNormalType, &M::moviePlayLocalMiddlePressType, 4);
    row("movieLiveBottom", &M::movieLiveBottomNormalType, &M::movieLiveBottomPressType, 4);
    row("playRightBar", &M::playRightBarNormalType, &M::playRightBarPressType, 3);
    // Title lists that run beside another table.
    row("tabs", &M::videoPlayItemType, &M::liveVideoPlayItemType, 4);
    // The top bar's titles share their positions with its normal pictures, so both must have three
    // entries.
    row("top titles", &M::moviePlayTopTitleType, &M::moviePlayTopNormalType, 3);
}

void MediaPlayDefaultTest::pairsHaveEqualLength()
{
    QFETCH(ListTable, normal);
    QFETCH(ListTable, pressed);
    QFETCH(int, count);
    // The getter is called here, once per comparison side, so each side is a fresh list.
    QCOMPARE(normal().size(), count);
    QCOMPARE(pressed().size(), count);
}

void MediaPlayDefaultTest::pressedPicturesOfNewsKeepTheirNormalOnes()
{
    // A news item cannot be recommended or kept: those buttons look the same when pressed.
    QCOMPARE(MediaPlayDefault::moviePlayTopNewsPressType().mid(0, 2),
             QStringList({"Media_playunRecommend_normal", "Media_playunCollect_normal"}));
    // In the bottom news bar the same two buttons sit one place later, at positions 1 and 2.
    QCOMPARE(MediaPlayDefault::videoPlayBottomNewsPressType().mid(1, 2),
             QStringList({"Media_unrecommended_normal", "Media_uncollection_normal"}));
    // The local control bar is the full one without its settings button: each tag keeps its picture.
    QCOMPARE(MediaPlayDefault::moviePlayLocalMiddleNormalType(), MediaPlayDefault::moviePlayMiddleNormalType().mid(1));
    QCOMPARE(MediaPlayDefault::moviePlayLocalMiddlePressType(), MediaPlayDefault::moviePlayMiddlePressType().mid(1));
    QCOMPARE(MediaPlayDefault::moviePlayMiddleNormalType().at(2), QString("Media_vPlay_normal"));
    // The live list drops the second setting of the full list, and the news list drops the first.
    QCOMPARE(MediaPlayDefault::playSettingType(), QStringList({"播放源:", "清晰度:", "画面尺寸:"}));
    QCOMPARE(MediaPlayDefault::playLiveSettingType(), QStringList({"播放源:", "画面尺寸:"}));
    QCOMPARE(MediaPlayDefault::playNewsSettingType(), QStringList({"清晰度:", "画面尺寸:"}));
    QCOMPARE(MediaPlayDefault::videoPlayItemType().at(1), QString("剧集"));
    QCOMPARE(MediaPlayDefault::liveVideoPlayItemType().at(1), QString("直播"));
}

void MediaPlayDefaultTest::classLetterToColumnWord_data()
{
    QTest::addColumn<QString>("letter");
    QTest::addColumn<QString>("word");
    QTest::newRow("T") << "T"
                       << "tv";
    QTest::newRow("M") << "M"
                       << "film";
    QTest::newRow("E") << "E"
                       << "arts";
    QTest::newRow("C") << "C"
                       << "anime";
    QTest::newRow("D") << "D"
                       << "documentary";
    // QMap::value returns a default QString for a missing key, which isNull, so these rows expect
    // a null word.
    QTest::newRow("empty") << "" << QString();
    QTest::newRow("unknown") << "X" << QString();
    // Keys are matched case-sensitively: lower-case "m" finds nothing although "M" does.
    QTest::newRow("lower case") << "m" << QString();
}

void MediaPlayDefaultTest::classLetterToColumnWord()
{
    QFETCH(QString, letter);
    QFETCH(QString, word);
    const QMap<QString, QString> table = MediaPlayDefault::getMovieClassType();
    // The map holds exactly the five letters listed above, so any extra key would fail every row.
    QCOMPARE(table.size(), 5);
    // A non-null expected word means the key must be present, so presence and value are checked
    // together.
    QCOMPARE(table.contains(letter), !word.isNull());
    QCOMPARE(table.value(letter), word);
}

void MediaPlayDefaultTest::weekTabs()
{
    const QMap<int, QStringList> week = MediaPlayDefault::allWeekSortType();
    // QMap keeps its keys sorted, so keys() must be 1 to 7 in that order.
    QCOMPARE(week.keys(), QList<int>({1, 2, 3, 4, 5, 6, 7}));
    // Names are indexed by key − 1: key 1 pairs with index 0, key 7 with index 6.
    const QStringList names{"周日", "周一", "周二", "周三", "周四", "周五", "周六"};
    for (auto it = week.cbegin(); it != week.cend(); ++it) {
        QCOMPARE(it.value().size(), 7);
        QCOMPARE(it.value().at(1), QString("今天"));
        // Each row puts the word for today at position 1 in place of that day's own name. For key
        // 4 the row must lack names[3].
        QVERIFY2(!it.value().contains(names.at(it.key() - 1)), "today's own name stands in its row");
    }
    // Key 1 traced: position 0 is the previous day (index 6), position 1 is today, and positions
    // 2–6 are the following days from index 1 onwards.
    QCOMPARE(week.value(1), QStringList({"周六", "今天", "周一", "周二", "周三", "周四", "周五"}));
    QCOMPARE(week.value(4), QStringList({"周二", "今天", "周四", "周五", "周六", "周日", "周一"}));
    QCOMPARE(week.value(7), QStringList({"周五", "今天", "周日", "周一", "周二", "周三", "周四"}));
}

void MediaPlayDefaultTest::everyCallReturnsItsOwnContainer()
{
    // Changing this copy must not reach later calls, which the next checks rely on.
    QStringList mine = MediaPlayDefault::moviePlayMiddleNormalType();
    mine[2] = "changed";
    mine.removeLast();
    // If the getter handed out one shared list, the removeLast above would leave four entries
    // here.
    QCOMPARE(MediaPlayDefault::moviePlayMiddleNormalType().size(), 5);
    QCOMPARE(MediaPlayDefault::moviePlayMiddleNormalType().at(2), QString("Media_vPlay_normal"));
    auto classes = MediaPlayDefault::getMovieClassType();
    classes.insert("X", "x");
    classes.remove("M");
    QCOMPARE(MediaPlayDefault::getMovieClassType().value("M"), QString("film"));
    QVERIFY(!MediaPlayDefault::getMovieClassType().contains("X"));
    auto week = MediaPlayDefault::allWeekSortType();
    // Writing into a nested list of the copy must also leave the map from the next call untouched.
    week[1][1] = "明天";
    QCOMPARE(MediaPlayDefault::allWeekSortType().value(1).at(1), QString("今天"));
}

void MediaPlayDefaultTest::everyPictureIsDrawn()
{
    using M = MediaPlayDefault;
    // Only the picture tables are listed. The local bar is left out because it is the full bar's
    // list without its first entry, and the title lists hold no picture names.
    const QList<ListTable> pictures{
        &M::videoPlayBottomNormalType,    &M::videoPlayBottomPressType,  &M::videoPlayBottomNewsNormalType,
        &M::videoPlayBottomNewsPressType, &M::moviePlayTopNormalType,    &M::moviePlayTopPressType,
        &M::moviePlayTopNewsNormalType,   &M::moviePlayTopNewsPressType, &M::moviePlayMiddleNormalType,
        &M::moviePlayMiddlePressType,     &M::movieLiveBottomNormalType, &M::movieLiveBottomPressType,
        &M::playRightBarNormalType,       &M::playRightBarPressType};
    for (const ListTable &table : pictures) {
        // The name is the failure message, so a missing picture names itself.
        for (const QString &name : table())
            QVERIFY2(Images::exists(name), qPrintable(name));
    }
}

QTEST_MAIN(MediaPlayDefaultTest)
#include "tst_mediaplaydefault.moc"
