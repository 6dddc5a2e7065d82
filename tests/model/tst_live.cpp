/*
 * Checks the live TV records. ChannelModel sorts channel groups into four lists by their place in
 * the reply, and ChannelHistoryModel keys channels by name, reading only the groups at zero-based
 * places 1, 2 and 4. Channels keep their address arrays raw and turn programme lists into records.
 * The remaining list records follow the usual rule of renamed keys and empty-text defaults.
 */
#include "LiveModels.h"
#include "ModelFixtures.h"

#include <QTest>

using namespace ModelFixtures;

// The live TV records: channel groups by position, the recently-watched lookup, channels.
class LiveTest : public QObject
{
    Q_OBJECT
private slots:
    void channelGroupsByPosition_data();
    void channelGroupsByPosition();
    void historyUsesGroupsOneTwoFour_data();
    void historyUsesGroupsOneTwoFour();
    void channelKeepsItsAddresses();
    void programmeKeepsTypeAndRenames();
    void listsFromReplies();
};

void LiveTest::channelGroupsByPosition_data()
{
    QTest::addColumn<QJsonValue>("reply");
    QTest::addColumn<QStringList>("live");
    QTest::addColumn<QStringList>("cctv");
    QTest::addColumn<QStringList>("tv");
    QTest::addColumn<QStringList>("local");
    // Group 0 goes to live, 1 to cctv, 2 to tv and every later group to local, so six groups leave
    // three in local.
    QTest::newRow("six groups") << reply("live_cate.json") << QStringList{"热门"} << QStringList{"央视"}
                                << QStringList{"卫视"} << QStringList{"地方甲", "地方乙", "地方丙"};
    // Places that the reply lacks leave their lists empty.
    QTest::newRow("one group") << json(R"({"list": [{"zh_name": "热门"}]})") << QStringList{"热门"} << QStringList{}
                               << QStringList{} << QStringList{};
    // A group that is no dictionary still takes its position, as an empty group.
    QTest::newRow("a group that is no dictionary")
        << json(R"({"list": ["x", {"zh_name": "央视"}, null, {"zh_name": "地方"}]})") << QStringList{""}
        << QStringList{"央视"} << QStringList{""} << QStringList{"地方"};
    // A list that is a dictionary gives no groups at all.
    QTest::newRow("no list") << json(R"({"list": {"zh_name": "热门"}})") << QStringList{} << QStringList{}
                             << QStringList{} << QStringList{};
}

void LiveTest::channelGroupsByPosition()
{
    QFETCH(QJsonValue, reply);
    const ChannelModel model(reply);
    QTEST(texts(model.liveDataArray, &ChannelListModel::zh_name), "live");
    QTEST(texts(model.cctvArray, &ChannelListModel::zh_name), "cctv");
    QTEST(texts(model.tvArray, &ChannelListModel::zh_name), "tv");
    QTEST(texts(model.localArray, &ChannelListModel::zh_name), "local");
}

void LiveTest::historyUsesGroupsOneTwoFour_data()
{
    QTest::addColumn<QJsonValue>("reply");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("sharedChannel"); // the channel kept under "同名台"
    // With six groups, the places read give four names, one of them empty, and the shared name
    // keeps channel c5.
    QTest::newRow("six groups") << reply("live_cate.json") << QStringList{"", "一台", "三台", "同名台"} << "c5";
    // Group 0 is not read, so only the channel of group 1 is kept.
    QTest::newRow("two groups") << json(R"({"list": [{"channels": [{"zh_name": "甲"}]},
                                           {"channels": [{"zh_name": "同名台", "channelId": "c2"}]}]})")
                                << QStringList{"同名台"} << "c2";
    // Groups 2 and 4 are read, while places 1 and 3 add nothing; the empty sharedChannel skips the
    // channel check.
    QTest::newRow("a group that is no dictionary")
        << json(R"({"list": [{}, "x", {"channels": [{"zh_name": "乙"}]}, {}, {"channels": [{"zh_name": "丁"}]}]})")
        << QStringList{"丁", "乙"} << "";
}

void LiveTest::historyUsesGroupsOneTwoFour()
{
    QFETCH(QJsonValue, reply);
    QFETCH(QStringList, names);
    QFETCH(QString, sharedChannel);
    const ChannelHistoryModel model(reply);
    QCOMPARE(model.allLiveDict.keys(), names);
    if (!sharedChannel.isEmpty())
        QCOMPARE(model.allLiveDict.value("同名台").channelId, QJsonValue(sharedChannel));
}

void LiveTest::channelKeepsItsAddresses()
{
    const ChannelModel model(reply("live_cate.json"));
    // The first channel of the first cctv group.
    const ChannelEpgModel &one = model.cctvArray.first().channelsArray.first();
    const QJsonArray addresses{"http://live.example/one/a.m3u8", "http://live.example/one/b.m3u8"};
    // m3u8 is kept as the raw array of addresses, m3u8JsonArr as the raw array of dictionaries,
    // and epgs is turned into records.
    QCOMPARE(one.m3u8Arr, QJsonValue(addresses));
    const QJsonArray described{QJsonObject{{"url", "http://live.example/one/a.m3u8"}}};
    QCOMPARE(one.m3u8JsonArr, QJsonValue(described));
    QCOMPARE(one.epgsArr.size(), 1);
    QCOMPARE(one.epgsArr.first().englishName, text("one"));

    // Without "m3u8" the addresses are an empty array, never "", so they can be counted.
    const ChannelEpgModel &bare = model.cctvArray.first().channelsArray.last();
    QVERIFY(bare.m3u8Arr.isArray());
    QVERIFY(bare.m3u8Arr.toArray().isEmpty());
    QCOMPARE(bare.m3u8JsonArr, text(""));
    QVERIFY(bare.epgsArr.isEmpty());
    QCOMPARE(bare.city, text(""));
}

void LiveTest::programmeKeepsTypeAndRenames()
{
    // "description" goes to descriptions and "id" to ids; type is kept, but the videoType key is
    // not read here.
    const VideoListModel programme(json(R"({"description": "x", "id": 7, "type": "tv", "videoType": "M"})"));
    QCOMPARE(programme.descriptions, text("x"));
    QCOMPARE(programme.ids, QJsonValue(7));
    QCOMPARE(programme.type, text("tv"));
    QVERIFY(programme.videoType.isUndefined());
}

void LiveTest::listsFromReplies()
{
    // A list given as the text "null" gives no items.
    QVERIFY(RecomendModel(json(R"({"list": "null"})")).recommendArr.isEmpty());

    const RecomendModel onAir(json(R"({"totalPage": 4, "list": [{"title": "晚间", "id": "r1", "type": "T",
        "playInfo": "v9", "epgs": [{"englishName": "one"}]}]})"));
    QCOMPARE(onAir.totalPage, QJsonValue(4));
    QCOMPARE(onAir.recommendArr.first().playInfo, text("v9"));
    QCOMPARE(onAir.recommendArr.first().epgsArr.first().englishName, text("one"));
    // As with programmes, the item ignores the videoType key.
    QVERIFY(onAir.recommendArr.first().videoType.isUndefined());

    const LivePlayModel play(json(R"({"list": [{"channelId": "c1", "m3u8": ["http://live.example/a.m3u8"]}]})"));
    QCOMPARE(play.listArray.first().m3u8Arr.toArray().size(), 1);
    // A missing pageSize reads as empty text.
    QCOMPARE(play.pageSize, text(""));

    const LiveDetailModel guide(json(R"({"list": [{"startTime": "08:00"}, {"startTime": "09:00"}]})"));
    QCOMPARE(guide.epgArr.last().startTime, text("09:00"));
    QCOMPARE(VideoModel(json(R"({"list": [{"webImgLink": "w"}]})")).videoArray.first().webImgLink, text("w"));
}

QTEST_GUILESS_MAIN(LiveTest)
#include "tst_live.moc"
