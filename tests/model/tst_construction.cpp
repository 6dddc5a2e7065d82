/*
 * Pins down, on the video records, the rule for building a record from a decoded reply: a missing
 * key becomes empty text, while null, numbers, arrays and dictionaries keep their JSON type.
 * Paging fields are read only on the reply record, never on its items, and a list that is not an
 * array gives no items. An element that is not a dictionary still takes its place as an empty
 * record. MovieModel also splits its items into today and earlier lists against a reference time
 * that the tests pass in, so results do not depend on the clock.
 */
#include "ModelFixtures.h"
#include "MovieModel.h"

#include <QTest>

using namespace ModelFixtures;

// Lets a pointer to a FieldValue member of MovieListModel be used as a QTest data column.
Q_DECLARE_METATYPE(FieldValue MovieListModel::*)

// The construction rule every record follows, shown on the video records.
class ConstructionTest : public QObject
{
    Q_OBJECT
private slots:
    void itemFieldsKeepDecodedValues_data();
    void itemFieldsKeepDecodedValues();
    void replyReadsPagingItemsDoNot();
    void recordFromNothingIsEmpty();
    void detailsFillsOneOfTwoFields_data();
    void detailsFillsOneOfTwoFields();
    void splitsTodayFromEarlier();
    void elementThatIsNoDictionaryKeepsItsPlace();
    void listThatIsNoArrayIsEmpty_data();
    void listThatIsNoArrayIsEmpty();
    void episodesInReplyOrder();
};

void ConstructionTest::itemFieldsKeepDecodedValues_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<FieldValue MovieListModel::*>("field");
    QTest::addColumn<QJsonValue>("expected");
    // Items 0 to 2 of the movie_list fixture differ in how each key is present, missing, null or
    // empty.
    QTest::newRow("missing key gives empty text") << 0 << &MovieListModel::title << text("");
    QTest::newRow("null is kept") << 1 << &MovieListModel::title << QJsonValue(QJsonValue::Null);
    QTest::newRow("empty text is kept") << 2 << &MovieListModel::title << text("");
    QTest::newRow("number is kept") << 0 << &MovieListModel::score << QJsonValue(8.5);
    QTest::newRow("id number goes to ids") << 0 << &MovieListModel::ids << QJsonValue(42);
    QTest::newRow("id text goes to ids") << 1 << &MovieListModel::ids << text("43");
    // The cast gives the member pointer the column's exact type.
    QTest::newRow("videoType key fills videoType")
        << 0 << static_cast<FieldValue MovieListModel::*>(&MovieListModel::videoType) << text("film");
    // The "type" key fills type, the genre, and leaves videoType to the "videoType" key.
    QTest::newRow("type key is the genre") << 0 << &MovieListModel::type << text("剧情");
    QTest::newRow("raw webSites array") << 0 << &MovieListModel::webSites << json(R"(["siteA","siteB"])");
    QTest::newRow("missing raw webSites is empty text") << 1 << &MovieListModel::webSites << text("");
    QTest::newRow("raw otherName array") << 0 << &MovieListModel::otherName << json(R"(["别名"])");
}

void ConstructionTest::itemFieldsKeepDecodedValues()
{
    QFETCH(int, item);
    QFETCH(FieldValue MovieListModel::*, field);
    QFETCH(QJsonValue, expected);
    const MovieModel model(reply("movie_list.json"));
    // Reads the chosen field of the chosen item through the member pointer.
    const QJsonValue actual = model.listArray.at(item).*field;
    // Checking the type first makes a failure show whether the kind of value or the value itself
    // differs.
    QCOMPARE(actual.type(), expected.type());
    QCOMPARE(actual, expected);
}

void ConstructionTest::replyReadsPagingItemsDoNot()
{
    const MovieModel model(reply("movie_list.json"));
    // Paging values keep whatever type the reply gives them: numbers for totalPage and pageSize,
    // text for the rest.
    QCOMPARE(model.totalPage, QJsonValue(3));
    QCOMPARE(model.currentPage, text("1"));
    QCOMPARE(model.pageSize, QJsonValue(30));
    QCOMPARE(model.totalrecords, text("75"));
    QCOMPARE(model.systemTime, text("2015-03-02 12:00:00"));
    QCOMPARE(model.videoType, text("M"));

    // The first item holds "totalPage" itself, yet an item never reads paging fields.
    const MovieListModel &item = model.listArray.first();
    QVERIFY(item.totalPage.isUndefined());
    QVERIFY(item.currentPage.isUndefined());
    QVERIFY(item.systemTime.isUndefined());
}

void ConstructionTest::recordFromNothingIsEmpty()
{
    // A default QJsonValue is undefined, yet every paging field still reads as empty text and all
    // three lists are empty.
    const MovieModel fromNothing{QJsonValue()};
    for (const QJsonValue &paging : {fromNothing.totalPage, fromNothing.currentPage, fromNothing.pageSize,
                                     fromNothing.totalrecords, fromNothing.systemTime, fromNothing.videoType})
        QCOMPARE(paging, text(""));
    QVERIFY(fromNothing.listArray.isEmpty() && fromNothing.todayArray.isEmpty() && fromNothing.yestodayArray.isEmpty());

    // Only keys that are present get filled, so pageSize stays empty text.
    const MovieModel withoutList(json(R"({"totalPage": "4"})"));
    QCOMPARE(withoutList.totalPage, text("4"));
    QCOMPARE(withoutList.pageSize, text(""));
    QVERIFY(withoutList.listArray.isEmpty());

    // Unset, empty text, null and a number stay four different things.
    const MovieListModel item(json(R"({"title": null, "year": 0})"));
    // Index 0 is a default-constructed item, 1 a missing key, 2 a null and 3 the number zero, and
    // every pair must differ in value or type; the message names the first index.
    const QList<QJsonValue> values{MovieListModel().title, item.alias, item.title, item.year};
    for (qsizetype i = 0; i < values.size(); ++i) {
        for (qsizetype j = i + 1; j < values.size(); ++j)
            QVERIFY2(values[i] != values[j] || values[i].type() != values[j].type(), qPrintable(QString::number(i)));
    }
}

void ConstructionTest::detailsFillsOneOfTwoFields_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("sources"); // -1: details unset
    QTest::addColumn<QJsonValue>("detailString");
    // Only an array fills details, here with two play sources, and then detailString stays
    // undefined; any other value goes to detailString and details stays unset. Item 4 is left out
    // because it is the element that is not a dictionary.
    QTest::newRow("array gives play sources") << 0 << 2 << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("text goes to detailString") << 1 << -1 << text("全36集");
    QTest::newRow("null goes to detailString") << 2 << -1 << QJsonValue(QJsonValue::Null);
    QTest::newRow("dictionary goes to detailString") << 3 << -1 << json(R"({"key": "not a list"})");
    QTest::newRow("missing gives empty text") << 5 << -1 << text("");
}

void ConstructionTest::detailsFillsOneOfTwoFields()
{
    QFETCH(int, item);
    QFETCH(int, sources);
    QFETCH(QJsonValue, detailString);
    const MovieListModel video = MovieModel(reply("movie_list.json")).listArray.at(item);
    // details is optional, and it must be present exactly when the row gives a count of zero or
    // more.
    QCOMPARE(video.details.has_value(), sources >= 0);
    if (video.details)
        QCOMPARE(video.details->size(), sources);
    QCOMPARE(video.detailString.type(), detailString.type());
    QCOMPARE(video.detailString, detailString);
}

void ConstructionTest::splitsTodayFromEarlier()
{
    // The reference time is the same day and hour as the reply's systemTime.
    const MovieModel model(reply("movie_list.json"), QDateTime(QDate(2015, 3, 2), QTime(12, 0)));
    // The non-dictionary element is an empty record in the list, with no date.
    QCOMPARE(texts(model.listArray, &MovieListModel::ids), QStringList({"42", "43", "44", "45", "", "46", "47"}));
    // Items 44, 45 and the empty record fall into neither list.
    QCOMPARE(texts(model.todayArray, &MovieListModel::ids), QStringList({"42", "47"}));
    // A date text shorter than a date is compared whole; a number decides nothing.
    QCOMPARE(texts(model.yestodayArray, &MovieListModel::ids), QStringList({"43", "46"}));

    // With the reference moved back one day, only 43 counts as today, so the split follows the
    // time passed in.
    const MovieModel otherDay(reply("movie_list.json"), QDateTime(QDate(2015, 3, 1), QTime(12, 0)));
    QCOMPARE(texts(otherDay.todayArray, &MovieListModel::ids), QStringList({"43"}));

    // Calendar year, not the week-based one: 29 Dec 2014 falls in week 1 of 2015.
    const MovieModel yearEnd(json(R"({"list": [{"id": "a", "updateTime": "2014-12-29 08:00:00"}]})"),
                             QDateTime(QDate(2014, 12, 29), QTime(12, 0)));
    QCOMPARE(yearEnd.todayArray.size(), 1);
}

void ConstructionTest::elementThatIsNoDictionaryKeepsItsPlace()
{
    const MovieModel model(reply("movie_list.json"));
    // Index 4 reads like a record built from nothing, and the item after it is still at index 5.
    const MovieListModel &empty = model.listArray.at(4);
    QCOMPARE(empty.title, text(""));
    QCOMPARE(empty.detailString, text(""));
    QVERIFY(!empty.details);
    QCOMPARE(model.listArray.at(5).title, text("短日期"));
}

void ConstructionTest::listThatIsNoArrayIsEmpty_data()
{
    // Every shape other than an array of items gives no items, including a text "null" and a reply
    // that is itself an array.
    QTest::addColumn<QJsonValue>("reply");
    QTest::newRow("null") << json(R"({"list": null})");
    QTest::newRow("text null") << json(R"({"list": "null"})");
    QTest::newRow("dictionary") << json(R"({"list": {"id": "1"}})");
    QTest::newRow("number") << json(R"({"list": 3})");
    QTest::newRow("reply is an array") << json(R"([{"list": [{"id": "1"}]}])");
}

void ConstructionTest::listThatIsNoArrayIsEmpty()
{
    QFETCH(QJsonValue, reply);
    QVERIFY(MovieModel(reply).listArray.isEmpty());
    // SeriesModel follows the same rule as MovieModel.
    QVERIFY(SeriesModel(reply).seriesArr.isEmpty());
}

void ConstructionTest::episodesInReplyOrder()
{
    // Episodes keep reply order, "description" goes to descriptions, and an episode without it
    // gets empty text.
    const SeriesModel series(json(R"({"totalPage": 1, "list": [
        {"deTitle": "第1集", "link": "http://a.example/1", "description": "开篇"},
        {"deTitle": "第2集", "link": "http://a.example/2"}]})"));
    QCOMPARE(series.totalPage, QJsonValue(1));
    QCOMPARE(series.seriesArr.size(), 2);
    QCOMPARE(series.seriesArr[0].descriptions, text("开篇"));
    QCOMPARE(series.seriesArr[1].deTitle, text("第2集"));
    QCOMPARE(series.seriesArr[1].descriptions, text(""));
}

QTEST_GUILESS_MAIN(ConstructionTest)
#include "tst_construction.moc"
