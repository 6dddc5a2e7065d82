// Play-address resolution on the video screen, against the sample service with the fake
// back-end: the signed play request, the default definition, the start with its history
// record, the reply shapes, a late reply of an earlier episode, episode changes and the cast
// branch.
#include "AppManager.h"
#include "AppSettings.h"
#include "CustomNavigationController.h"
#include "CustomViewController.h"
#include "FakeMoviePlayer.h"
#include "PlaySignature.h"
#include "ProgressHUD.h"
#include "RemoteServerManager.h"
#include "SampleService.h"
#include "Scheduler.h"
#include "ScreenTest.h"
#include "ServiceConstants.h"
#include "VideoPlayViewController.h"
#include "ViewTestHelpers.h"
#include "WallClock.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;
using State = MoviePlayer::PlaybackState;

namespace {

// Account added to the sample service once, and signed in by the tests that need an access token,
// so history records can be sent.
const QString kUser = u"tester@tolva.test"_s;

// Counts how often the cast branch reached the receiver search.
class CastingScreen : public VideoPlayViewController
{
public:
    // Always an on-demand screen, so the play request it sends carries the on-demand path.
    CastingScreen()
        : VideoPlayViewController(MovieType::kVod)
    {}
    // Counts calls to airPlayDidSelect. The override never calls the base, so no receiver search
    // runs and the count alone shows that the cast branch was reached.
    int airPlays = 0;
    void airPlayDidSelect() override { ++airPlays; }
};

// Collects the reply of one synchronous request.
class Collector : public QObject, public RemoteSearverDelegate
{
public:
    QJsonValue reply;
    // Keeps only the latest reply, so after the second request in episodes() it holds the episode
    // reply, not the detail reply.
    void didReceiveResponse(const QJsonValue &value, const QString &) override { reply = value; }
};

// Builds one play entry: "high" is the definition name that the default choice matches on, and
// "iphone" is the address the phone plays. It is empty unless given.
MoviePlayUrlListModel entry(const QString &high, const QString &address = {})
{
    return MoviePlayUrlListModel(QJsonObject{{"high", high}, {"iphone", address}});
}

} // namespace

class PlayAddressTest : public QObject, public ScreenTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void signedRequest();
    void defaultDefinition_data();
    void defaultDefinition();
    void replyShapes_data();
    void replyShapes();
    void chosenEntryPlaysAndRecords_data();
    void chosenEntryPlaysAndRecords();
    void lateReplyOfEarlierEpisodeIsDropped();
    void nothingSent_data();
    void nothingSent();
    void episodeChangeStopsAtOnce();
    void playerPicksResolveThroughTheScreen();
    void episodePanelPickPlaysIt();
    void castFlagKeepsThePhoneQuiet();
    void filmCastButtonPlaysNothingOnThePhone();

private:
    // Opens a fresh window with a CastingScreen. When ids are given, it waits for the first
    // episode and then clears the logs.
    CastingScreen *open(bool withIds = true, const QString &classId = u"T"_s, const QString &videoId = {});
    QList<MoviePlayDetailModel> episodes();
    QString playPath() const { return QString(ServiceConstants::playApiPath); }
    // History records are the requests to the behaviour path, looked up through the service's own
    // address for it.
    QList<ServerRequest> records() const
    {
        return service.requestsTo(service.serviceUrl(u"behavior.addBehavioral"_s).path());
    }
    // The most recently created fake back-end, which is the one the current screen plays on.
    FakeMoviePlayer *backEnd() const { return fakes->last(); }
    QStringList addressesSet() const;

    // Id of the sample series, found once for the whole run.
    QString tv;
    std::unique_ptr<FakeMoviePlayers> fakes;
    // A guarded pointer, because the navigation controller owns the screen and it goes away with
    // the window.
    QPointer<CastingScreen> video;
};

void PlayAddressTest::initTestCase()
{
    QVERIFY(startService());
    service.addUser(kUser, u"secret1"_s);
    tv = service.sampleVideoId(u"tv"_s);
    // Every test plays this series, so a run without it stops here.
    QVERIFY(!tv.isEmpty());
}

void PlayAddressTest::init()
{
    resetState();
    // A new set of fakes for each test, so backEnd() never returns a player from an earlier test.
    fakes = std::make_unique<FakeMoviePlayers>();
}

void PlayAddressTest::cleanup()
{
    tearDown();
    // The fakes are dropped only after tearDown has run.
    fakes.reset();
}

CastingScreen *PlayAddressTest::open(bool withIds, const QString &classId, const QString &videoId)
{
    openWindow();
    Application::shared().setKeyWindow(window->get());
    auto screen = std::make_unique<CastingScreen>();
    if (withIds) {
        // An empty videoId falls back to the sample series.
        screen->setPlayIds(videoId.isEmpty() ? tv : videoId);
        screen->setPlayClassIds(classId);
    }
    // The raw pointer is taken before the unique_ptr is moved into the navigation controller.
    video = screen.get();
    (*window)->setRootViewController(
        std::make_unique<CustomNavigationController>(std::make_unique<CustomViewController>()));
    qobject_cast<NavigationController *>((*window)->rootViewController())->pushViewController(std::move(screen), true);
    clock->advance(0.5);
    if (withIds) {
        // The episodes module starts the first episode by itself; the tests begin after that.
        if (!QTest::qWaitFor([this] { return backEnd()->state == State::Playing; }, 15000))
            QTest::qFail("the first episode never played", __FILE__, __LINE__);
        (void)settle(); // a failure fails the test; the caller goes on with what there is
        // Clearing both logs here means each test counts only the requests and player calls it
        // causes itself.
        service.clearRequestLog();
        backEnd()->calls.clear();
    }
    return video;
}

// The episodes of the sample series' first source, as the episodes module gets them.
QList<MoviePlayDetailModel> PlayAddressTest::episodes()
{
    // Fetches the episodes the same way the screen does: a signed detail request, then an episode
    // request for the first source.
    RemoteServerManager &manager = RemoteServerManager::shareInstance();
    Collector collector;
    RequestQuery detail(manager.baseRequestURLString(u"video.detail"_s));
    detail.keyPair().add(u"columnType"_s, u"tv"_s).add(u"id"_s, tv);
    PlaySignature::at().addTo(detail);
    manager.setRemoteDelegate(&collector);
    manager.syncGetRequestWithString(detail.url(), u"DETAIL_TYPE"_s);
    // Missing keys give an undefined QJsonValue, and toString() on that gives an empty string, so
    // a reply without details yields an empty source.
    const QString source = collector.reply["video"]["details"][0]["key_en"].toString();
    const QString drama = RequestQuery(manager.baseRequestURLString(u"video.drama"_s))
                              .keyPair()
                              .add(u"columnType"_s, u"tv"_s)
                              .add(u"id"_s, tv)
                              .add(u"key_en"_s, source)
                              .url();
    manager.setRemoteDelegate(&collector);
    manager.syncGetRequestWithString(drama, u"SERIES_TYPE"_s);
    // The episodes are the first list of records with a "link" somewhere in the reply.
    QList<MoviePlayDetailModel> list;
    // Depth-first search that stops once the list is filled. It takes the first array whose first
    // element has a string "link". It only descends into objects, so arrays nested in arrays are
    // never searched.
    std::function<void(const QJsonValue &)> find = [&](const QJsonValue &value) {
        if (!list.isEmpty())
            return;
        // On an empty array, value[0] is undefined, so isString() is false and the array is
        // skipped.
        if (value.isArray() && value[0]["link"].isString()) {
            for (const QJsonValue &item : value.toArray())
                list << MoviePlayDetailModel(item);
            return;
        }
        if (value.isObject())
            for (const QJsonValue &child : value.toObject())
                find(child);
    };
    find(collector.reply);
    return list;
}

// Lists every non-empty address handed to the back-end, in call order.
QStringList PlayAddressTest::addressesSet() const
{
    QStringList set;
    for (const QString &call : backEnd()->calls)
        if (call.startsWith(u"setContentUrl "_s) && call.size() > 14)
            set << call.mid(14);
    return set;
}

// The signature ---------------------------------------------------------------------------------

void PlayAddressTest::signedRequest()
{
    const QList<MoviePlayDetailModel> list = episodes();
    QVERIFY(list.size() >= 2);
    open();
    service.clearRequestLog();
    // Pins the wall clock so that "st", and the digest derived from it, are known in advance.
    const WallClock::Fixed fixed(QDateTime(QDate(2015, 3, 1), QTime(12, 30, 45)));
    video->moviePlaySourceData(list.at(0));
    SETTLE();
    const QList<ServerRequest> sent = service.requestsTo(playPath());
    QCOMPARE(sent.size(), 1);
    QStringList keys;
    for (const auto &pair : sent.first().queryPairs)
        keys << pair.first;
    // The parameter names and their order are both checked, including the spelling "appScrect" as
    // the service expects it.
    QCOMPARE(keys, (QStringList{"appKey", "appScrect", "videoType", "linkUrl", "playId", "source", "st", "stKey"}));
    const ServerRequest &request = sent.first();
    QCOMPARE(request.param(u"appKey"_s), QString(ServiceConstants::appKey));
    QCOMPARE(request.param(u"appScrect"_s), QString(ServiceConstants::appScrect));
    QCOMPARE(request.param(u"videoType"_s), u"tv"_s);
    QCOMPARE(request.param(u"linkUrl"_s), RecordJson::keyText(list.at(0).link));
    QCOMPARE(request.param(u"playId"_s), tv);
    QCOMPARE(request.param(u"source"_s), RecordJson::keyText(list.at(0).key_en));
    QCOMPARE(request.param(u"st"_s), u"2015-03-01 12:30:45"_s);
    // In the raw query the space is sent as %20 and the colons as %3A. The trailing "&" shows that
    // "st" is not the last pair.
    QVERIFY(request.rawQuery.contains("st=2015-03-01%2012%3A30%3A45&"));
    // "stKey" is the lowercase hex MD5 of the "st" text directly followed by the signing constant,
    // with no separator.
    const QByteArray digest =
        QCryptographicHash::hash("2015-03-01 12:30:45" + QByteArray(ServiceConstants::playSigningConstant.data()),
                                 QCryptographicHash::Md5)
            .toHex();
    QCOMPARE(request.param(u"stKey"_s), QString::fromLatin1(digest));
    // The service accepted it: its entries reached the player, which plays the default one.
    QCOMPARE(video->moviePlayer()->movieUrlArr.size(), 3);
    // Of the sample's three entries, index 1 is the default by the definition-name rule checked in
    // defaultDefinition.
    QCOMPARE(video->moviePlayer()->movieClearIndex, 1);
    QCOMPARE(backEnd()->state, State::Playing);
    QCOMPARE(backEnd()->url, RecordJson::keyText(video->moviePlayer()->movieUrlArr.at(1).iphone));
}

// The default definition ------------------------------------------------------------------------

void PlayAddressTest::defaultDefinition_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("chosen");
    // The expected choice is the first entry named exactly 高清 or 标清; when none matches, it is the
    // last entry. A single entry is therefore index 0.
    QTest::newRow("another name, 高清, 标清") << QStringList{"流畅", "高清", "标清"} << 1;
    QTest::newRow("only other names: the last") << QStringList{"流畅", "超清", "原画"} << 2;
    QTest::newRow("one entry") << QStringList{"原画"} << 0;
    QTest::newRow("the sample's list") << QStringList{"超清", "高清", "标清"} << 1;
    // 标清 at index 1 comes before 高清 at index 2, so index 1 wins. Neither name is preferred over
    // the other.
    QTest::newRow("标清 first") << QStringList{"超清", "标清", "高清"} << 1;
    // A trailing space or an extra character keeps a name from matching, so the last entry, index
    // 2, is chosen.
    QTest::newRow("names must match exactly") << QStringList{"高清 ", "标清2", "超清"} << 2;
}

void PlayAddressTest::defaultDefinition()
{
    QFETCH(QStringList, names);
    QFETCH(int, chosen);
    QList<MoviePlayUrlListModel> entries;
    for (int i = 0; i < names.size(); ++i)
        entries << entry(names.at(i), u"http://127.0.0.1:9/media/%1.mp4"_s.arg(i));
    // The static choice is checked alone first, then through the screen, which must also store and
    // play that entry.
    QCOMPARE(VideoPlayViewController::defaultClearIndex(entries), chosen);
    open();
    // An impossible index, so the comparison proves that setDefaultVideoClearWithData wrote the
    // index itself.
    video->moviePlayer()->movieClearIndex = -7;
    video->setDefaultVideoClearWithData(entries);
    QCOMPARE(video->moviePlayer()->movieClearIndex, chosen);
    QCOMPARE(backEnd()->url, u"http://127.0.0.1:9/media/%1.mp4"_s.arg(chosen));
}

// Reply shapes ----------------------------------------------------------------------------------

void PlayAddressTest::replyShapes_data()
{
    QTest::addColumn<QByteArray>("body");
    // A body with no well-formed entry must produce the toast and clear the cast flag without
    // touching the player.
    QTest::addColumn<QString>("plays"); // empty: the toast, nothing plays
    QTest::newRow("empty array") << QByteArray("[]") << QString();
    QTest::newRow("an object") << QByteArray(R"({"list":[]})") << QString();
    QTest::newRow("only malformed elements") << QByteArray(R"([[], 5, "x", [7], {"high":"高清"}])") << QString();
    QTest::newRow("malformed elements skipped")
        << QByteArray(R"([[], 5, [7, {"high":"高清","iphone":"http://h/no"}], [{"high":"超清","iphone":"http://h/a"}],)"
                      R"( [{"high":"流畅","iphone":"http://h/b"}, 3]])")
        << u"http://h/b"_s;
}

void PlayAddressTest::replyShapes()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, plays);
    const QList<MoviePlayDetailModel> list = episodes();
    QVERIFY(!list.isEmpty());
    open();
    // With the cast flag set, a usable reply goes to airPlayDidSelect instead of the phone's
    // player.
    AppManager::instance().isBeamoPlay = true;
    service.setReplyBody(playPath(), body);
    video->moviePlaySourceData(list.at(0));
    SETTLE();
    QCOMPARE(service.requestsTo(playPath()).size(), 1);
    if (plays.isEmpty()) {
        QCOMPARE(ViewTest::toastTexts(Application::shared().keyWindow()), QStringList{u"没有可用的播放源"_s});
        QVERIFY(!AppManager::instance().isBeamoPlay);
        QVERIFY(backEnd()->calls.isEmpty());
        QCOMPARE(video->airPlays, 0);
    } else {
        // The cast flag takes the only well-formed choice; the list holds the two entries.
        QCOMPARE(video->moviePlayer()->movieUrlArr.size(), 2);
        QCOMPARE(video->currentMovieUrl, plays);
        QCOMPARE(video->airPlays, 1);
    }
}

// Starting an entry -----------------------------------------------------------------------------

void PlayAddressTest::chosenEntryPlaysAndRecords_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("token");
    QTest::addColumn<int>("recordsPerEntry");
    // History records are expected only in on-demand mode with a signed-in user: one per started
    // entry.
    QTest::newRow("with a token") << MovieType::kVod << true << 1;
    QTest::newRow("without a token") << MovieType::kVod << false << 0;
    QTest::newRow("news mode") << MovieType::kNews << true << 0;
}

void PlayAddressTest::chosenEntryPlaysAndRecords()
{
    QFETCH(QString, mode);
    QFETCH(bool, token);
    QFETCH(int, recordsPerEntry);
    // Signed in before the screen opens, so the token is already set for the first start.
    if (token)
        AppManager::instance().accessToken = service.signIn(kUser);
    open();
    // A screen of the given mode with the on-demand ids, so only the mode decides.
    if (mode == MovieType::kNews) {
        // The CastingScreen window is dropped and settled before the news screen gets a window of
        // its own.
        window.reset();
        SETTLE();
        openWindow();
        Application::shared().setKeyWindow(window->get());
        // A plain news screen given the same series id, so the mode is the only difference from
        // the on-demand rows.
        auto news = std::make_unique<VideoPlayViewController>(MovieType::kNews, u"information"_s, u"tag"_s);
        news->setPlayIds(tv);
        VideoPlayViewController *screen = news.get();
        (*window)->setRootViewController(
            std::make_unique<CustomNavigationController>(std::make_unique<CustomViewController>()));
        qobject_cast<NavigationController *>((*window)->rootViewController())
            ->pushViewController(std::move(news), false);
        clock->advance(0.5);
        SETTLE();
        service.clearRequestLog();
        backEnd()->calls.clear();
        screen->movieToPlayWithData(entry(u"标清"_s, u"http://127.0.0.1:9/news/1.mp4"_s));
        // A start stops the back-end, resets it with an empty address, sets the new one, prepares
        // and plays, all synchronously.
        QCOMPARE(backEnd()->calls, (QStringList{"stop", "setContentUrl ", "setContentUrl http://127.0.0.1:9/news/1.mp4",
                                                "prepareToPlay", "play"}));
        SETTLE();
        QCOMPARE(records().size(), 0);
        return;
    }
    service.clearRequestLog();
    video->movieToPlayWithData(entry(u"标清"_s, u"http://127.0.0.1:9/media/e1.m3u8"_s));
    QCOMPARE(backEnd()->calls, (QStringList{"stop", "setContentUrl ", "setContentUrl http://127.0.0.1:9/media/e1.m3u8",
                                            "prepareToPlay", "play"}));
    QCOMPARE(backEnd()->state, State::Playing);
    video->movieToPlayWithData(entry(u"标清"_s, u"http://127.0.0.1:9/media/e2.m3u8"_s));
    SETTLE();
    const QList<ServerRequest> sent = records();
    // Two entries were started, so the expected count is twice the per-entry count: 2 with a
    // token, otherwise 0.
    QCOMPARE(sent.size(), 2 * recordsPerEntry);
    for (const ServerRequest &record : sent) {
        QCOMPARE(record.param(u"behaviorType"_s), u"history"_s);
        QVERIFY(record.param(u"behaviorJson"_s).contains(tv));
    }
}

// Ordering --------------------------------------------------------------------------------------

void PlayAddressTest::lateReplyOfEarlierEpisodeIsDropped()
{
    const QList<MoviePlayDetailModel> list = episodes();
    QVERIFY(list.size() >= 2);
    open();
    service.clearRequestLog();
    // The held request gets no answer until releaseHeld, which makes its reply arrive after the
    // next episode's reply.
    HttpFault hold;
    hold.noAnswer = true;
    service.setFault(playPath(), hold);
    video->moviePlaySourceData(list.at(0)); // the slow one
    QTRY_COMPARE(service.requestsTo(playPath()).size(), 1);
    // The fault is cleared only after the first request has arrived, so the second request is
    // answered normally.
    service.clearFault(playPath());
    video->movieChangeSeriesWithSectionIndex(0, 1);
    video->moviePlaySourceData(list.at(1));
    QTRY_COMPARE(backEnd()->state, State::Playing);
    const QString playing = backEnd()->url;
    QVERIFY(playing.contains(u"episode=2"_s));
    // The released reply for episode 1 now arrives late. It must neither replace the playing
    // address nor set any other address.
    service.releaseHeld(playPath());
    SETTLE();
    QCOMPARE(backEnd()->url, playing);
    QCOMPARE(addressesSet(), QStringList{playing});
}

// Nothing sent, changes -------------------------------------------------------------------------

void PlayAddressTest::nothingSent_data()
{
    QTest::addColumn<bool>("withId");
    QTest::addColumn<bool>("rebuilt");
    // Without ids, open() neither sets ids nor waits, and no play request may be sent.
    QTest::newRow("no id") << false << false;
    QTest::newRow("pager just rebuilt") << true << true;
}

void PlayAddressTest::nothingSent()
{
    QFETCH(bool, withId);
    QFETCH(bool, rebuilt);
    const QList<MoviePlayDetailModel> list = episodes();
    QVERIFY(!list.isEmpty());
    open(withId);
    // The flag marks a just-rebuilt pager. The next source report must be skipped and must clear
    // the flag.
    video->isPlayVodOrEpgChange = rebuilt;
    service.clearRequestLog();
    video->moviePlaySourceData(list.at(0));
    SETTLE();
    QVERIFY(service.requestsTo(playPath()).isEmpty());
    // The flag is cleared in both rows, including when no id was set.
    QVERIFY(!video->isPlayVodOrEpgChange);
    if (rebuilt) { // only the first report after the rebuild is skipped
        video->moviePlaySourceData(list.at(0));
        SETTLE();
        QCOMPARE(service.requestsTo(playPath()).size(), 1);
    }
}

void PlayAddressTest::episodeChangeStopsAtOnce()
{
    open();
    video->movieToPlayWithData(entry(u"标清"_s, u"http://127.0.0.1:9/media/e1.m3u8"_s));
    backEnd()->calls.clear();
    video->movieChangeSeriesWithSectionIndex(2, 5);
    // Changing episodes stops and resets the back-end at once, without preparing or playing
    // anything until a new address arrives.
    QCOMPARE(backEnd()->calls, (QStringList{"stop", "setContentUrl "}));
    QCOMPARE(backEnd()->state, State::Stopped);
    QVERIFY(backEnd()->url.isEmpty());
    QCOMPARE(video->moviePlayer()->movieSectionIndex, 2);
    QCOMPARE(video->moviePlayer()->movieSeriesIndex, 5);
    video->movieChangeSourceWithIndex(3);
    QCOMPARE(video->moviePlayer()->movieSourceIndex, 3);

    const QList<MoviePlayDetailModel> sources{MoviePlayDetailModel(QJsonObject{{"key_en", "a"}})};
    const QList<MoviePlayDetailModel> series{MoviePlayDetailModel(QJsonObject{{"link", "l1"}}),
                                             MoviePlayDetailModel(QJsonObject{{"link", "l2"}})};
    // The source and episode lists are stored on the player, together with the screen's video and
    // class ids.
    video->moviePlayWithSourceType(sources, series);
    QCOMPARE(video->moviePlayer()->movieVideoIds, tv);
    QCOMPARE(video->moviePlayer()->movieClassIds, u"tv"_s);
    QCOMPARE(video->moviePlayer()->movieSourceArr.size(), 1);
    QCOMPARE(video->moviePlayer()->movieSeriesArr.size(), 2);
}

// The player's full-screen episode pick, and its own episode request's first episode.
void PlayAddressTest::playerPicksResolveThroughTheScreen()
{
    const QList<MoviePlayDetailModel> list = episodes();
    QVERIFY(list.size() >= 2);
    open();
    service.clearRequestLog();
    // The screen is driven through the player's delegate interface, as the full-screen player
    // itself would drive it.
    NimboMovieDelegate *host = video;
    host->moviePlaySeriesChangeWithData(list.at(1), 0, 1);
    QTRY_VERIFY(backEnd()->url.contains(u"episode=2"_s));
    QCOMPARE(backEnd()->state, State::Playing);
    // The screen must also implement the source-data interface, because the player reports its
    // first episode through it.
    auto *sourceData = dynamic_cast<NimboMovieDelegate::MoviePlaySourceData *>(host);
    QVERIFY(sourceData);
    sourceData->moviePlaySourceData(list.at(0));
    QTRY_VERIFY(backEnd()->url.contains(u"episode=1"_s));
    SETTLE();
    const QList<ServerRequest> sent = service.requestsTo(playPath());
    // Each pick sends its own play request, with the link of the episode that was picked, in the
    // order of the picks.
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.at(0).param(u"linkUrl"_s), RecordJson::keyText(list.at(1).link));
    QCOMPARE(sent.at(1).param(u"linkUrl"_s), RecordJson::keyText(list.at(0).link));
}

// A grid button of the full-screen episode panel: stopped at once, then the screen plays it.
void PlayAddressTest::episodePanelPickPlaysIt()
{
    const QList<MoviePlayDetailModel> list = episodes();
    QVERIFY(list.size() >= 2);
    open();
    NimboMovieViewController *player = video->moviePlayer();
    // The player gets the episode list before the panel is built, so the panel's selection can
    // find the episode.
    player->movieSeriesArr = list;
    player->createSeriesViewWithData(list);
    QVERIFY(player->seriesView());
    service.clearRequestLog();
    backEnd()->calls.clear();
    // After this selection the test expects section 0 and episode index 1, with the stop already
    // issued before any reply.
    player->seriesView()->selectWithSeriesIndex(2, 11);
    QCOMPARE(backEnd()->calls.value(0), u"stop"_s);
    QCOMPARE(player->movieSectionIndex, 0);
    QCOMPARE(player->movieSeriesIndex, 1);
    QTRY_VERIFY(backEnd()->url.contains(u"episode=2"_s));
    QCOMPARE(backEnd()->state, State::Playing);
    SETTLE();
    const QList<ServerRequest> sent = service.requestsTo(playPath());
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().param(u"linkUrl"_s), RecordJson::keyText(list.at(1).link));
}

// Cast ------------------------------------------------------------------------------------------

void PlayAddressTest::castFlagKeepsThePhoneQuiet()
{
    const QList<MoviePlayDetailModel> list = episodes();
    QVERIFY(!list.isEmpty());
    // Signed in so that a history record would be sent if the phone started playing.
    AppManager::instance().accessToken = service.signIn(kUser);
    open();
    // A paused address on the phone, which the cast branch must leave untouched.
    backEnd()->url = u"http://127.0.0.1:9/paused-before.m3u8"_s;
    video->currentMovieUrl = backEnd()->url;
    AppManager::instance().isBeamoPlay = true;
    service.clearRequestLog();
    video->moviePlaySourceData(list.at(0));
    SETTLE();
    QCOMPARE(video->airPlays, 1);
    QVERIFY(!AppManager::instance().isBeamoPlay);
    QVERIFY(backEnd()->calls.isEmpty());
    QVERIFY(records().isEmpty());
    // The waiting cast address is the default entry, index 1, of the reply.
    const QString chosen = RecordJson::keyText(video->moviePlayer()->movieUrlArr.value(1).iphone);
    QVERIFY(!chosen.isEmpty());
    QCOMPARE(video->currentMovieUrl, chosen);
    // A pause before a receiver connects overwrites the waiting address, as before.
    video->writeMoviePlayMessage();
    QCOMPARE(video->currentMovieUrl, u"http://127.0.0.1:9/paused-before.m3u8"_s);
}

// A film's cast button in the episodes module: that source's first episode goes to the cast
// branch, and the phone keeps what it played.
void PlayAddressTest::filmCastButtonPlaysNothingOnThePhone()
{
    // Opens the long sample series with class "M", whose episodes module shows a cast button for
    // each row.
    open(true, u"M"_s, SampleService::longSeriesId());
    auto *series = qobject_cast<SeriesViewController *>(video->movieDict.value(VideoPlayViewController::kSeriesKey));
    QVERIFY(series && series->tableView());
    // Row 1 of section 0 is the row whose cast button is tapped.
    auto *row = qobject_cast<SeriesTableViewCell *>(series->tableView()->cellForRow(IndexPath::forRow(1, 0)));
    QVERIFY(row && row->beamoBtn());
    QVERIFY(ViewTest::tap(row->beamoBtn(), __FILE__, __LINE__));
    // The cast branch is reached only after the play request returns, hence the waiting compare.
    QTRY_COMPARE(video->airPlays, 1);
    SETTLE();
    QVERIFY(!AppManager::instance().isBeamoPlay);
    QVERIFY(backEnd()->calls.isEmpty());
    const QList<ServerRequest> plays = service.requestsTo(playPath());
    QCOMPARE(plays.size(), 1);
    // The single play request carries the source of the tapped row.
    QCOMPARE(plays.first().param(u"source"_s), u"lanjing"_s);
}

QTEST_MAIN(PlayAddressTest)
#include "tst_playaddress.moc"
