/*
 * Checks the play address, comment and write-result records against the usual rule: missing keys
 * become empty text, while other values keep their JSON type. The play fixture is an array of
 * arrays, so the test rebuilds a dictionary with "list" from it before decoding. Write results are
 * read for code and msg only and carry no paging.
 */
#include "ModelFixtures.h"
#include "PlayModels.h"

#include <QTest>

using namespace ModelFixtures;

// Play addresses, comments and write results.
class PlaybackTest : public QObject
{
    Q_OBJECT
private slots:
    void playEntriesInReplyOrder();
    void commentsPage();
    void writeResult_data();
    void writeResult();
};

void PlaybackTest::playEntriesInReplyOrder()
{
    // The player hands over the first element of each inner array under "list".
    QJsonArray firsts;
    // An empty root returns the whole reply, here an array.
    for (const auto &inner : reply("play_url.json", QString()).toArray())
        firsts.append(inner.toArray().first());
    const MoviePlayUrlModel model(QJsonObject{{"list", firsts}});

    // The rebuilt reply has no paging keys, so all six paging fields read as empty text.
    for (const QJsonValue &paging :
         {model.totalPage, model.currentPage, model.pageSize, model.totalrecords, model.systemTime, model.videoType})
        QCOMPARE(paging, text(""));
    QCOMPARE(model.playUrlArr.size(), 3);
    // Entries keep reply order, checked by their quality labels.
    QCOMPARE(texts(model.playUrlArr, &MoviePlayUrlListModel::high), QStringList({"标清", "高清", "超清"}));

    QCOMPARE(model.playUrlArr[0].links, QJsonValue(QJsonArray{"http://play.example/sd/1.ts"}));
    QCOMPARE(model.playUrlArr[0].et, text("2700"));
    QCOMPARE(model.playUrlArr[1].links, text("")); // missing raw value: "", not an empty array
    QCOMPARE(model.playUrlArr[1].userAgent, text("Player/1.0"));
    // A raw field given as text stays text.
    QCOMPARE(model.playUrlArr[2].links, text("none"));
}

void PlaybackTest::commentsPage()
{
    // The time stays raw text with its fraction, a null user_nick is kept as null, and a missing
    // avatar becomes empty text.
    const UserCommentModel page(json(R"({"pageSize": "10", "list": [
        {"user_nick": "观众甲", "time": "2015-03-02 10:00:00.0", "content": "好看", "userId": 8},
        {"user_nick": null, "content": ""}]})"));
    QCOMPARE(page.pageSize, text("10"));
    QCOMPARE(page.commentListArr.size(), 2);
    QCOMPARE(page.commentListArr[0].time, text("2015-03-02 10:00:00.0"));
    QCOMPARE(page.commentListArr[0].userId, QJsonValue(8));
    QCOMPARE(page.commentListArr[1].user_nick, QJsonValue(QJsonValue::Null));
    QCOMPARE(page.commentListArr[1].avatar, text(""));
    QVERIFY(UserCommentModel(json(R"({"list": null})")).commentListArr.isEmpty());
}

void PlaybackTest::writeResult_data()
{
    QTest::addColumn<QJsonValue>("status");
    QTest::addColumn<QJsonValue>("code");
    QTest::addColumn<QJsonValue>("msg");
    // code keeps its JSON type: a missing code is empty text, a numeric one stays a number, and
    // the text "0" stays text.
    QTest::newRow("success text only") << json(R"({"msg": "操作成功"})") << text("") << text("操作成功");
    QTest::newRow("failure") << json(R"({"code": 1, "method": "behavior.addBehavioral", "msg": "失败"})")
                             << QJsonValue(1) << text("失败");
    QTest::newRow("no msg") << json(R"({"code": "0"})") << text("0") << text("");
}

void PlaybackTest::writeResult()
{
    QFETCH(QJsonValue, status);
    const ResponseModel response(status);
    // code and msg are compared as QJsonValue, the type of the data columns.
    QTEST(QJsonValue(response.code), "code");
    QTEST(QJsonValue(response.msg), "msg");
    // totalPage stays undefined on a write result.
    QVERIFY(response.totalPage.isUndefined());
}

QTEST_GUILESS_MAIN(PlaybackTest)
#include "tst_playback.moc"
