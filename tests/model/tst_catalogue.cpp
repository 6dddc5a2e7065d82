/*
 * Checks how the catalogue records decode their replies: column tabs, filters, top lists, sports
 * groups, celebrities, topics and news. The tab and filter records also write into the AppManager
 * singleton, so init() calls prepareData() before every test. Fixture replies come through
 * ModelFixtures::reply, unwrapped at the default root unless another one is named, and small cases
 * use inline JSON. Each test builds a record from a QJsonValue and compares fields as QJsonValue,
 * so empty text, undefined and a number all count as different results.
 */
#include "ColumnModels.h"
#include "ModelFixtures.h"
#include "TopicModels.h"

#include <QTest>

using namespace ModelFixtures;

// The catalogue records: column tabs and filters merged into AppManager, top lists,
// topics, celebrities, news and the labelled sports groups.
class CatalogueTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { AppManager::instance().prepareData(); }
    void columnTabsWithFootball();
    void columnTabsMergeIntoAppManager();
    void filtersLaterColumnWins();
    void topEntryKeepsTypeAndVideoType();
    void sportsLabel_data();
    void sportsLabel();
    void sportsGroups();
    void celebrityKeys();
    void topicKeys();
    void newsKeepsBothIds();
};

void CatalogueTest::columnTabsWithFootball()
{
    // The constructor fills its own itemsDic from the reply's column list and also writes those
    // keys into AppManager's itemDictionary, which the last check compares.
    const SubItemModel model(reply("feature_config.json"));
    QCOMPARE(model.itemsDic.value("tv"), QStringList({"A", "B"}));
    // Entries without a text value are left out of the tab list.
    QCOMPARE(model.itemsDic.value("sports"), QStringList({"足球", "E"}));
    QCOMPARE(model.itemsDic.value("football"), QStringList({"C", "D"}));
    // A column whose tab list ends up empty still gets its key, which brings the count to four.
    QVERIFY(model.itemsDic.contains("topic"));
    QVERIFY(model.itemsDic.value("topic").isEmpty());
    QCOMPARE(model.itemsDic.size(), 4);
    QCOMPARE(AppManager::instance().itemDictionary, model.itemsDic);
}

void CatalogueTest::columnTabsMergeIntoAppManager()
{
    // A reference, so each check below sees what the constructors write into the singleton.
    auto &tabs = AppManager::instance().itemDictionary;
    tabs.insert("tv", {"old"});
    tabs.insert("film", {"F1", "F2"});
    // A temporary record is enough, since only its effect on the shared dictionary is checked:
    // "tv" is overwritten, "film" is left alone and no "football" key appears when the reply has
    // none.
    SubItemModel(json(R"({"list": [{"name": "tv", "tagValue": [{"value": "new"}]}]})"));
    QCOMPARE(tabs.value("tv"), QStringList({"new"}));
    QCOMPARE(tabs.value("film"), QStringList({"F1", "F2"}));
    QVERIFY(!tabs.contains("football"));

    // A reply without a list adds and removes no key.
    SubItemModel(json(R"({"totalPage": "1"})"));
    QCOMPARE(tabs.size(), 2);
}

void CatalogueTest::filtersLaterColumnWins()
{
    // The fixture gives three columns, and when two share a name the later one's filters are the
    // ones kept in allFilerDictionary, so "film" ends with a single filter on orderNo.
    const FilterModel model(reply("column_category.json"));
    QCOMPARE(model.dataArray.size(), 3);
    const auto &filters = AppManager::instance().allFilerDictionary;
    QCOMPARE(filters.keys(), QStringList({"film", "tv"}));
    QCOMPARE(filters.value("film").size(), 1);
    QCOMPARE(filters.value("film").first().filed, text("orderNo"));

    // The first column's three filters cover one full entry and the two defaults noted below.
    const QList<FilterDetailModel> &first = model.dataArray.first().filterDataArr;
    QCOMPARE(first[0].valuesArray.toArray().size(), 3);
    // Without "values" the choices are an empty array; without "filed" it is "".
    QVERIFY(first[1].valuesArray.isArray());
    QVERIFY(first[1].valuesArray.toArray().isEmpty());
    QCOMPARE(first[2].filed, text(""));
}

void CatalogueTest::topEntryKeepsTypeAndVideoType()
{
    // totalPage is read on the page record only; the entry leaves it undefined, puts "id" into ids
    // and turns the missing "value" key into empty text.
    const TopModel top(json(R"({"totalPage": "2", "list": [{"type": "T", "videoType": "tv", "id": 3, "rank": 1}]})"));
    QCOMPARE(top.totalPage, text("2"));
    const TopListModel &entry = top.dataArray.first();
    QCOMPARE(entry.type, text("T"));
    QCOMPARE(entry.videoType, text("tv"));
    QCOMPARE(entry.ids, QJsonValue(3));
    QCOMPARE(entry.value, text(""));
    QVERIFY(entry.totalPage.isUndefined());
}

void CatalogueTest::sportsLabel_data()
{
    // The dash rows match replacing every non-overlapping "--" by "-" from left to right: two
    // dashes become one, three or four become two, and a single dash stays. Numbers become decimal
    // text and a missing value becomes "(null)".
    QTest::addColumn<QJsonValue>("nameZh");
    QTest::addColumn<QString>("label");
    QTest::newRow("two names") << text("英超--第一轮") << "英超-第一轮";
    QTest::newRow("three dashes") << text("a---b") << "a--b";
    QTest::newRow("four dashes") << text("a----b") << "a--b";
    QTest::newRow("one dash stays") << text("a-b") << "a-b";
    QTest::newRow("number") << QJsonValue(5) << "5";
    QTest::newRow("fraction") << QJsonValue(2.5) << "2.5";
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << "(null)";
}

void CatalogueTest::sportsLabel()
{
    QFETCH(QJsonValue, nameZh);
    QTEST(SportsTagModel::label(nameZh), "label");
}

void CatalogueTest::sportsGroups()
{
    // dataArray keeps one label per group in reply order, repeats included, while dataDict has one
    // key per distinct label: five labels give four keys.
    const SportsTagModel model(reply("sports.json"));
    QCOMPARE(model.dataArray, QStringList({"足球-联赛", "5", "(null)", "篮球", "足球-联赛"}));
    QCOMPARE(model.dataDict.size(), 4);
    // The later group of a shared label wins; a group without news has an empty list.
    QCOMPARE(model.dataDict.value("足球-联赛").size(), 1);
    QCOMPARE(model.dataDict.value("足球-联赛").first().ids, text("n5"));
    QVERIFY(model.dataDict.contains("篮球"));
    QVERIFY(model.dataDict.value("篮球").isEmpty());
    // A numeric name is keyed by its decimal text.
    QCOMPARE(model.dataDict.value("5").first().ids, text("n3"));
}

void CatalogueTest::celebrityKeys()
{
    // This fixture is unwrapped at "starProfileGroup" instead of the default root.
    const StarListModel stars(reply("star_profiles.json", "starProfileGroup"));
    QCOMPARE(stars.ids, text("v1001"));
    QCOMPARE(stars.starArray.size(), 2);
    const StarDetailModel &first = stars.starArray.first();
    // otherName keeps the raw array, and a star without it gets empty text.
    QCOMPARE(first.idx, QJsonValue(12));
    QCOMPARE(first.otherName, json(R"(["阿甲"])"));
    QCOMPARE(stars.starArray.last().otherName, text(""));
    QVERIFY(first.totalPage.isUndefined());

    // The list key has a capital F; the lower-case spelling is another key.
    QVERIFY(StarListModel(json(R"({"starProfile": [{"id": 1}]})")).starArray.isEmpty());
}

void CatalogueTest::topicKeys()
{
    // One dictionary feeds four record types, and each one reads its own set of keys from it.
    const QJsonValue topic = json(R"({"id": "s1", "bigImage": "big.jpg", "description": "d", "descriptions": "ds",
                                      "videoType": "film", "list": [{"id": "m1"}], "horiImgLink": "h.jpg"})");
    const SpecialListModel item(topic);
    // SpecialListModel skips bigImage and fills descriptions from "description", while
    // SpecialCategoryListModel reads bigImage and "descriptions" and turns "list" into records.
    QVERIFY(item.bigImage.isUndefined());
    QCOMPARE(item.descriptions, text("d"));
    QCOMPARE(item.videoType, text("film"));
    QCOMPARE(item.list, json(R"([{"id": "m1"}])"));

    const SpecialCategoryListModel withVideos(topic);
    QCOMPARE(withVideos.bigImage, text("big.jpg"));
    QCOMPARE(withVideos.descriptions, text("ds"));
    QCOMPARE(withVideos.horiImgLink, text("h.jpg"));
    QCOMPARE(withVideos.specialListArr.size(), 1);
    QCOMPARE(withVideos.specialListArr.first().ids, text("m1"));

    // Page records read totalPage and turn "list" into category records.
    const SpecialCategoryModel page(json(R"({"totalPage": "3", "list": [{"name": "专题甲"}]})"));
    QCOMPARE(page.totalPage, text("3"));
    QCOMPARE(page.specialCategoryArr.first().name, text("专题甲"));
    QCOMPARE(SpecialModel(json(R"({"list": [{"name": "x"}]})")).specArr.first().name, text("x"));
}

void CatalogueTest::newsKeepsBothIds()
{
    // totalPage keeps its numeric type; "id" goes to ids while "idx" is kept separately; a missing
    // website_en becomes empty text.
    const InformationModel news(json(R"({"totalPage": 9, "list": [{"id": "a", "idx": "b", "videoType": "news"}]})"));
    QCOMPARE(news.totalPage, QJsonValue(9));
    const InformationListModel &item = news.informationArr.first();
    QCOMPARE(item.ids, text("a"));
    QCOMPARE(item.idx, text("b"));
    QCOMPARE(item.videoType, text("news"));
    QCOMPARE(item.website_en, text(""));
}

QTEST_GUILESS_MAIN(CatalogueTest)
#include "tst_catalogue.moc"
