/*
 * Checks the home tab and search records built from fixture replies: posters, hot search words
 * grouped under fixed integer keys, home blocks keyed by name, one featured video per column and
 * recommendations joined into one list. PosterModel differs from the usual rule because its
 * missing keys read as null rather than empty text, both on the reply and on each poster.
 */
#include "HomeModels.h"
#include "ModelFixtures.h"

#include <QTest>

using namespace ModelFixtures;

// The records of the home tab and the search screen.
class HomeTest : public QObject
{
    Q_OBJECT
private slots:
    void postersDefaultToNull();
    void hotWordsGroupedByClass();
    void hotWordsWithoutListGiveFiveEmptyGroups();
    void homeBlocksLaterNameWins();
    void featuredVideoFromFirstElement();
    void recommendationsJoinGroups();
};

void HomeTest::postersDefaultToNull()
{
    // totalPage and totalrecords come out null, while videoType and each poster's fields are read
    // as usual.
    const PosterModel model(reply("getposter.json"));
    QCOMPARE(model.totalPage, QJsonValue(QJsonValue::Null));
    QCOMPARE(model.totalrecords, QJsonValue(QJsonValue::Null));
    QCOMPARE(model.videoType, text("poster"));
    QCOMPARE(model.pListArray.size(), 3);

    const PosterListModel &first = model.pListArray[0];
    QCOMPARE(first.bImage, QJsonValue(QJsonValue::Null));
    QCOMPARE(first.linkUrl, QJsonValue(QJsonValue::Null));
    QCOMPARE(first.position, QJsonValue(1));
    QCOMPARE(first.descriptions, text("海报一"));
    QCOMPARE(model.pListArray[1].videoType, text("AD"));
    QCOMPARE(model.pListArray[2].bImage, QJsonValue(QJsonValue::Null));

    // A record built from nothing also reads null for its paging fields and has no posters.
    const PosterModel fromNothing{QJsonValue()};
    QCOMPARE(fromNothing.pageSize, QJsonValue(QJsonValue::Null));
    QVERIFY(fromNothing.pListArray.isEmpty());
}

void HomeTest::hotWordsGroupedByClass()
{
    const HotSeachModel model(reply("allwords.json"));
    // The five keys 100 to 104 are present even when no word falls under one of them.
    QCOMPARE(model.hotSearchDic.keys(), QList<int>({100, 101, 102, 103, 104}));
    QCOMPARE(texts(model.hotSearchDic.value(100), &HotSearchListModel::word), QStringList({"流浪", "星河"}));
    QCOMPARE(texts(model.hotSearchDic.value(104), &HotSearchListModel::word), QStringList({"山海"}));
    // Class X, a numeric class and a lower-case "m" belong nowhere.
    for (int key : {101, 102, 103})
        QVERIFY(model.hotSearchDic.value(key).isEmpty());
    QCOMPARE(model.hotSearchDic.value(100).first().imageLink, text("http://img.example/m1.jpg"));
}

void HomeTest::hotWordsWithoutListGiveFiveEmptyGroups()
{
    const HotSeachModel model(json(R"({"list": "null"})"));
    // With no usable list, the five keys still exist, each with an empty group.
    QCOMPARE(model.hotSearchDic.size(), 5);
    for (const auto &group : model.hotSearchDic)
        QVERIFY(group.isEmpty());
}

void HomeTest::homeBlocksLaterNameWins()
{
    // An empty root passes the whole reply instead of one key of it.
    const HomeMovieModel model(reply("home_index.json", QString()));
    QCOMPARE(model.videoType, text("launcher"));
    // A block without a name is kept under the empty key, and when names repeat, the later block's
    // videos replace the earlier ones.
    QCOMPARE(model.movieTypeDict.keys(), QStringList({"", "film", "tv"}));
    QCOMPARE(texts(model.movieTypeDict.value("film"), &MovieListModel::ids), QStringList({"f3"}));
    QCOMPARE(texts(model.movieTypeDict.value("tv"), &MovieListModel::ids), QStringList({"t1"}));
    QCOMPARE(texts(model.movieTypeDict.value(""), &MovieListModel::ids), QStringList({"n1"}));
}

void HomeTest::featuredVideoFromFirstElement()
{
    // This fixture is unwrapped at "list".
    const CategoryBigModel model(reply("launcher_z.json", "list"));
    QCOMPARE(model.totalPage, text("1"));
    // Only keys holding a non-empty array that starts with a video are columns.
    QCOMPARE(model.cateDict.keys(), QStringList({"film", "tv"}));
    // Each column holds a single video, taken from the first element of its array.
    QCOMPARE(model.cateDict.value("film").ids, text("f9"));
    QCOMPARE(model.cateDict.value("film").title, text("本周电影"));
    QCOMPARE(model.cateDict.value("tv").classId, text("T"));
}

void HomeTest::recommendationsJoinGroups()
{
    const RecommendForYouModel model(reply("recommend_for_you.json"));
    QCOMPARE(model.totalPage, text("2"));
    // Items of every group are appended into one list in group order.
    QCOMPARE(texts(model.listArray, &MovieListModel::ids), QStringList({"r1", "r2", "r3", "r4", "r5"}));
}

QTEST_GUILESS_MAIN(HomeTest)
#include "tst_home.moc"
