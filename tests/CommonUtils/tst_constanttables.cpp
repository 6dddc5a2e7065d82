/*
 * Pins the lengths and key entries of the constant string tables that other code reads by index or
 * by key. Each table function is stored as a ListTable in a data column, and one data-driven test
 * compares its size. Other tests check single entries, including blanks and empty strings kept on
 * purpose. The last test checks that changing a returned container does not change what later
 * calls return.
 */
#include "CategoryDefault.h"
#include "ParsonalDefault.h"
#include "RecommendDefault.h"

#include <QTest>

#include <functional>

class ConstantTablesTest : public QObject
{
    Q_OBJECT
private slots:
    void lengths_data();
    void lengths();
    void indexCriticalEntries();
    void everyCallReturnsItsOwnContainer();
};

using ListTable = std::function<QStringList()>;
// QTest data columns need a registered metatype; without this line ListTable could not be used in
// addColumn or QFETCH.
Q_DECLARE_METATYPE(ListTable)

void ConstantTablesTest::lengths_data()
{
    QTest::addColumn<ListTable>("table");
    QTest::addColumn<int>("count");
    // The lambda saves repeating newRow on every row; table functions convert to ListTable at the
    // call.
    auto row = [](const char *name, ListTable table, int count) { QTest::newRow(name) << table << count; };
    row("guideScrollText", &RecommendDefault::guideScrollText, 3);
    row("guideItemThreeBackGroundType", &RecommendDefault::guideItemThreeBackGroundType, 4);
    row("recommendMovieType", &RecommendDefault::recommendMovieType, 8);
    row("recommendMovieAbbreviationsType", &RecommendDefault::recommendMovieAbbreviationsType, 8);
    row("allModuleTypePress", &RecommendDefault::allModuleTypePress, 4);
    row("partModuleTypePress", &RecommendDefault::partModuleTypePress, 3);
    row("categoryTipsImageType", &CategoryDefault::categoryTipsImageType, 14);
    row("categoryTipsTitleType", &CategoryDefault::categoryTipsTitleType, 14);
    row("categoryMovieType", &CategoryDefault::categoryMovieType, 8);
    row("categoryInfomationType", &CategoryDefault::categoryInfomationType, 3);
    row("categoryTopType", &CategoryDefault::categoryTopType, 3);
    row("categoryTopListRefreshIdentity", &CategoryDefault::categoryTopListRefreshIdentity, 3);
    row("categorySpecialType", &CategoryDefault::categorySpecialType, 8);
    // The 18 colour entries are also each parsed as colours in the ColorUtil test.
    row("designColorType", &CategoryDefault::designColorType, 18);
    row("parsonalTableType", &ParsonalDefault::parsonalTableType, 3);
    // Two entries, the first empty; see the placeholder check in indexCriticalEntries.
    row("registerSectionTwoPlaceHolderType", &ParsonalDefault::registerSectionTwoPlaceHolderType, 2);
    row("settingSectionOneType", &ParsonalDefault::settingSectionOneType, 1);
    row("feedbackIdeasType", &ParsonalDefault::feedbackIdeasType, 5);
    row("loaclMediaType", &ParsonalDefault::loaclMediaType, 3);
}

void ConstantTablesTest::lengths()
{
    QFETCH(ListTable, table);
    QFETCH(int, count);
    // Each getter is called fresh here, so the size reflects what the function builds, not a
    // stored list.
    QCOMPARE(table().size(), count);
}

void ConstantTablesTest::indexCriticalEntries()
{
    // Grid item 11 is the celebrities' column and item 12 the entertainment news, read from the last entries.
    QCOMPARE(CategoryDefault::categoryMovieType().constLast(), QString("star"));
    QCOMPARE(CategoryDefault::categoryInfomationType().constLast(), QString("joy"));
    QCOMPARE(CategoryDefault::categoryTipsTitleType().at(11), QString("明星秀"));
    QCOMPARE(CategoryDefault::categoryTipsTitleType().at(12), QString("娱乐"));
    // Blanks inside image names are the artwork's names.
    QCOMPARE(CategoryDefault::categoryTipsImageType().at(3), QString("Category_ variety"));
    // Unlike its neighbours, this entry carries an @2x suffix, and the test keeps it that way.
    QCOMPARE(CategoryDefault::categoryTipsImageType().at(5), QString("Category_Documentary@2x"));
    QCOMPARE(CategoryDefault::categoryTipsImageType().at(12), QString("Category_ Entertainment"));
    QCOMPARE(RecommendDefault::allModuleTypePress().at(2), QString("TabBar_live_Press"));
    // Section i of the home: title and column word side by side.
    QCOMPARE(RecommendDefault::recommendMovieType().at(6), QString("儿童"));
    QCOMPARE(RecommendDefault::recommendMovieAbbreviationsType().at(6), QString("childTech"));
    // The top-list identities are checked in full, order included, since their position pairs them
    // with the other three-entry top tables.
    QCOMPARE(CategoryDefault::categoryTopListIdentity(), QStringList({"TOP_TV_TYPE", "TOP_ZY_TYPE", "TOP_LM_TYPE"}));
    QCOMPARE(CategoryDefault::designColorType().constLast(), QString("0xd3537f"));
    // The birthday placeholder stays at index 1 behind an empty entry.
    QCOMPARE(ParsonalDefault::registerSectionTwoPlaceHolderType(), QStringList({"", "请输入出生年月日"}));
    // Leading blanks are part of these titles and are compared exactly.
    QCOMPARE(ParsonalDefault::registerGenderType(), QStringList({"  女", "  男"}));
    QCOMPARE(ParsonalDefault::historyTitleType(), QStringList({" 今天", " 更早"}));
    QCOMPARE(ParsonalDefault::loaclMediaType(), QStringList({" ", " ", " "}));
    QCOMPARE(ParsonalDefault::parsonalCustomType(), QStringList({"登 录", "注 册"}));

    const auto chinese = CategoryDefault::categoryMovieChineseType();
    QCOMPARE(chinese.size(), 8);
    // contains() looks up each English column word among the keys of the Chinese title table, so
    // every word used by categoryMovieType has a title. Both tables have 8 entries.
    for (const QString &word : CategoryDefault::categoryMovieType())
        QVERIFY2(chinese.contains(word), qPrintable(word)); // every column screen has a title
    QCOMPARE(CategoryDefault::categoryInfomationChineseType().value("joy"), QString("娱乐"));
    QCOMPARE(CategoryDefault::categoryBigImageType().value("film"), QString("movie"));
    QCOMPARE(CategoryDefault::categoryBigImageType().value("anime"), QString("comic"));
    QCOMPARE(CategoryDefault::categoryBigImageType().value("childTech"), QString("children"));
    // Seven image keys for the eight column words, so at least one word has no big image.
    QCOMPARE(CategoryDefault::categoryBigImageType().size(), 7);
    QCOMPARE(CategoryDefault::cateMovieClassType().value("CT"), QString("childTech"));
    QCOMPARE(CategoryDefault::cateMovieClassType().value("W"), QString("wards"));
    QCOMPARE(CategoryDefault::cateMovieClassType().size(), 8);
}

void ConstantTablesTest::everyCallReturnsItsOwnContainer()
{
    QStringList mine = CategoryDefault::designColorType();
    // Changing the returned list must leave the next call's list untouched; the two checks below
    // compare against the original first entry and the length of 18.
    mine[0] = "0x000000";
    mine.removeLast();
    QCOMPARE(CategoryDefault::designColorType().size(), 18);
    QCOMPARE(CategoryDefault::designColorType().constFirst(), QString("0x845d9d"));
    auto titles = CategoryDefault::categoryMovieChineseType();
    // Clearing the returned map must not empty the one the next call returns.
    titles.clear();
    QCOMPARE(CategoryDefault::categoryMovieChineseType().value("tv"), QString("电视剧"));
}

QTEST_GUILESS_MAIN(ConstantTablesTest)
#include "tst_constanttables.moc"
