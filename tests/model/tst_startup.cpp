/*
 * Checks the start-up reply models and the shared state they leave in AppManager::instance().
 * BaseUrlModel merges the service table into urlDictionary, InitModuleModel fills moduleDict, and
 * CustomModel appends to tagsArray, tagsUrlArray and tagsDictionary. Replies come from fixture
 * files through reply() or from inline text through json(). init calls prepareData before every
 * test so each starts from the same AppManager state. Several tests build a model only for its
 * effect on that singleton.
 */
#include "BaseUrlModel.h"
#include "CustomTagModel.h"
#include "ModelFixtures.h"
#include "StartupModels.h"

#include <QTest>

using namespace ModelFixtures;

// The start-up records and what they leave in AppManager: the service table, the module
// switches and the custom tag lists.
class StartupTest : public QObject
{
    Q_OBJECT
private slots:
    // Without this reset, the appending tests such as customTagsAppendAcrossReplies would also see
    // the entries left by earlier tests.
    void init() { AppManager::instance().prepareData(); }
    void serviceTableKeepsUsableEntries();
    void serviceTableIsUnionLaterWins();
    void serviceTableWithoutListStaysAsItWas_data();
    void serviceTableWithoutListStaysAsItWas();
    void moduleSwitchesLaterWins();
    void customTagsFillTagListsByPosition();
    void customTagsAppendAcrossReplies();
    void startupSingleObjects();
};

void StartupTest::serviceTableKeepsUsableEntries()
{
    const BaseUrlModel model(reply("init_first.json"));
    // totalrecords is the reply's own count, 5, while only three entries reach the table checked
    // below.
    QCOMPARE(model.totalrecords, text("5"));
    QCOMPARE(model.videoType, text("init"));
    const QMap<QString, QString> expected{
        {"video.q", "http://api.example/api/v1/video/q.json"},
        {"video.detail", "http://api.example/api/v1/video/detail.json"},
        {"epg.liveCate", "http://api.example/api/v1/epg/liveCate.json"},
    };
    // No key, no value, an empty name, a null or numeric name: none of them gets in.
    QCOMPARE(AppManager::instance().urlDictionary, expected);
}

void StartupTest::serviceTableIsUnionLaterWins()
{
    // Both models are temporaries discarded at once; only their effect on urlDictionary is
    // checked.
    BaseUrlModel(reply("init_first.json"));
    BaseUrlModel(reply("init_second.json"));
    const auto &table = AppManager::instance().urlDictionary;
    // Four keys in all, from either reply. Where both replies have a key, as video.detail does,
    // the second reply's URL is kept. A key only the first reply has, such as video.q, keeps the
    // first reply's value.
    QCOMPARE(table.size(), 4);
    QCOMPARE(table.value("video.q"), QString("http://api.example/api/v1/video/q.json"));
    QCOMPARE(table.value("video.detail"), QString("http://api2.example/api/v1/video/detail.json"));
    QCOMPARE(table.value("top.cmmr"), QString("http://api2.example/api/v1/top/cmmr.json"));
}

void StartupTest::serviceTableWithoutListStaysAsItWas_data()
{
    QTest::addColumn<QJsonValue>("second");
    // Each row is a second reply with no usable list: a missing key, a JSON null, the text "null",
    // or no value at all.
    QTest::newRow("no list") << json(R"({"totalPage": "1"})");
    QTest::newRow("null list") << json(R"({"list": null})");
    QTest::newRow("text null") << json(R"({"list": "null"})");
    QTest::newRow("nothing") << QJsonValue();
}

void StartupTest::serviceTableWithoutListStaysAsItWas()
{
    QFETCH(QJsonValue, second);
    BaseUrlModel(reply("init_first.json"));
    const auto before = AppManager::instance().urlDictionary;
    const BaseUrlModel model(second);
    // The table must stay exactly as the first reply built it, not be cleared or changed.
    QCOMPARE(AppManager::instance().urlDictionary, before);
}

void StartupTest::moduleSwitchesLaterWins()
{
    const InitModuleModel model(reply("menu_config.json"));
    QCOMPARE(model.videoType, text("ios"));
    QCOMPARE(model.moduleDict.value("直播"), text("1"));
    QCOMPARE(model.moduleDict.value("搜索"), text("1"));
    // A switch without a value reads as ""; one without a text name is left out.
    QCOMPARE(model.moduleDict.value("推荐"), text(""));
    // Each switch name maps to one text value, so three distinct named switches give three
    // entries.
    QCOMPARE(model.moduleDict.size(), 3);
}

void StartupTest::customTagsFillTagListsByPosition()
{
    const QString base = "http://api.example/api/v1/tag/tagvideo.json?appKey=C1800BBE66A21A79&appScrect=10";
    const CustomModel model(reply("alltag.json"), base);
    QCOMPARE(model.tagsArr.size(), 4);
    // A tag record keeps ids as the JSON number 901. A missing videoType stays an undefined value
    // rather than empty text.
    QCOMPARE(model.tagsArr[0].ids, QJsonValue(901));
    QCOMPARE(model.tagsArr[0].type, text("T"));
    QVERIFY(model.tagsArr[0].videoType.isUndefined());

    const auto &app = AppManager::instance();
    // Titles are appended in reply order with duplicates kept, so 美剧 appears twice in the list.
    QCOMPARE(app.tagsArray, QStringList({"美剧", "动作", "美剧", "纪录"}));
    // tagid is the 1-based position in the reply, never the tag's id.
    QCOMPARE(app.tagsUrlArray,
             QStringList({base + "&tagid=1", base + "&tagid=2", base + "&tagid=3", base + "&tagid=4"}));
    // The two tags of one name share one dictionary entry: the later URL.
    QCOMPARE(app.tagsDictionary.size(), 3);
    QCOMPARE(app.tagsDictionary.value("美剧"), base + "&tagid=3");
}

void StartupTest::customTagsAppendAcrossReplies()
{
    // Each reply numbers its tags from 1 again. So two one-tag replies both give tagid=1, while
    // the title list grows to A, B.
    CustomModel(json(R"({"list": [{"tag": "A"}]})"), "u?k=1");
    CustomModel(json(R"({"list": [{"tag": "B"}]})"), "u?k=1");
    QCOMPARE(AppManager::instance().tagsArray, QStringList({"A", "B"}));
    QCOMPARE(AppManager::instance().tagsUrlArray, QStringList({"u?k=1&tagid=1", "u?k=1&tagid=1"}));
}

void StartupTest::startupSingleObjects()
{
    // LoadImageModel reads the phone background type and image address from their
    // underscore-prefixed keys. An absent reply leaves both as empty text.
    const LoadImageModel image(json(R"({"_bg_type_phone": "1", "_bg_welcome_phone": "http://ad.example/w.jpg"})"));
    QCOMPARE(image.phoneType, text("1"));
    QCOMPARE(image.loadImageUrl, text("http://ad.example/w.jpg"));
    const LoadImageModel noBackground{QJsonValue()};
    QCOMPARE(noBackground.phoneType, text(""));
    QCOMPARE(noBackground.loadImageUrl, text(""));

    const UserMessageModel user(json(R"({"id": 5, "userId": "u@example.com", "username": "小明", "totalPage": "2"})"));
    // ids keeps the JSON number 5. The reply's totalPage is not taken, so that field stays
    // undefined.
    QCOMPARE(user.ids, QJsonValue(5));
    QCOMPARE(user.username, text("小明"));
    QCOMPARE(user.code, text("")); // no code: the caller treats the sign-in as failed
    QVERIFY(user.totalPage.isUndefined());

    const VOauthModel oauth(json(R"({"token": "t0k", "freshToken": null})"));
    QCOMPARE(oauth.token, text("t0k"));
    // A JSON null is kept as a null value rather than turned into empty text, while a missing
    // timeStr reads as empty text.
    QCOMPARE(oauth.freshToken, QJsonValue(QJsonValue::Null));
    QCOMPARE(oauth.timeStr, text(""));
}

QTEST_GUILESS_MAIN(StartupTest)
#include "tst_startup.moc"
