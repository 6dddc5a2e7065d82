// Play-address resolution on the real back-end (libmpv) in real time: two episodes of one video
// played in turn each come back to their own stored position.
#include "AppManager.h"
#include "AppSettings.h"
#include "CustomNavigationController.h"
#include "CustomViewController.h"
#include "MovieModuleAccess.h"
#include "PlaySignature.h"
#include "RemoteServerManager.h"
#include "SampleService.h"
#include "ToolUtil.h"
#include "VideoPlayViewController.h"
#include "ViewTestHelpers.h"

#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Milliseconds for every wait in this file; when a wait runs out, playUntil returns an empty
// string or a QTRY check fails, so a stalled back-end ends the test instead of hanging it.
constexpr int kWait = 15000; // bounded waits only

// Keeps only the latest reply, so a caller must read what it needs from one response before it
// sends the next request.
class Collector : public QObject, public RemoteSearverDelegate
{
public:
    QJsonValue reply;
    // The identity argument is ignored: any reply to any request overwrites reply.
    void didReceiveResponse(const QJsonValue &value, const QString &) override { reply = value; }
};

} // namespace

class PlayAddressMpvTest : public QObject
{
    Q_OBJECT

    SampleService service;
    // Id of the service's sample "tv" video, filled in initTestCase once the service has started;
    // it is the id in the detail and drama requests and also the screen's play id.
    QString tv;

private slots:
    void initTestCase()
    {
        // Set before anything plays, so playback needs no sound device.
        MpvModule::setAudioOutput(u"null"_s);
        QVERIFY(service.start());
        QVERIFY2(service.mediaReady(), "the sample service has no media (ffmpeg missing?)");
        // Settings and the API server both point at the local service's base URL, which is known
        // only after start() has succeeded.
        AppSettings::setServers(AppSettings::completedWith({}, service.baseUrl()));
        RemoteServerManager::shareInstance().setApiServer(service.baseUrl());
        tv = service.sampleVideoId(u"tv"_s);
        AppManager::instance().prepareData();
        AppManager::instance().isBeamoPlay = false;
    }

    void episodesResumeTheirOwnPosition();

private:
    QList<MoviePlayDetailModel> episodes();
};

// Gets the episodes in two synchronous steps: the signed detail request yields the first source's
// key_en, which the drama request needs; only then is the drama reply searched.
QList<MoviePlayDetailModel> PlayAddressMpvTest::episodes()
{
    RemoteServerManager &manager = RemoteServerManager::shareInstance();
    Collector collector;
    RequestQuery detail(manager.baseRequestURLString(u"video.detail"_s));
    detail.keyPair().add(u"columnType"_s, u"tv"_s).add(u"id"_s, tv);
    PlaySignature::at().addTo(detail);
    manager.setRemoteDelegate(&collector);
    manager.syncGetRequestWithString(detail.url(), u"DETAIL_TYPE"_s);
    // Read here, before the drama request overwrites collector.reply.
    const QString source = collector.reply["video"]["details"][0]["key_en"].toString();
    manager.setRemoteDelegate(&collector);
    manager.syncGetRequestWithString(RequestQuery(manager.baseRequestURLString(u"video.drama"_s))
                                         .keyPair()
                                         .add(u"columnType"_s, u"tv"_s)
                                         .add(u"id"_s, tv)
                                         .add(u"key_en"_s, source)
                                         .url(),
                                     u"SERIES_TYPE"_s);
    QList<MoviePlayDetailModel> list;
    // Depth-first search through object values for the first array whose first element has a
    // string "link"; each element of that array becomes one episode. Once the list is filled,
    // every other branch returns at once. Arrays that fail the test are not searched inside. For
    // {"tolva":{"list":[{"link":"..."}]}} the walk goes to tolva, then to list, which matches.
    std::function<void(const QJsonValue &)> find = [&](const QJsonValue &value) {
        if (!list.isEmpty())
            return;
        // On an empty array value[0] is undefined, not a string, so an empty array is passed over.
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

void PlayAddressMpvTest::episodesResumeTheirOwnPosition()
{
    const QList<MoviePlayDetailModel> list = episodes();
    // The second episode must have its own content URL and its own stored position.
    QVERIFY(list.size() >= 2);
    ViewTest::TestWindow window;
    auto screen = std::make_unique<VideoPlayViewController>(MovieType::kVod);
    screen->setPlayIds(tv);
    screen->setPlayClassIds(u"T"_s);
    // Taken before ownership moves into the navigation controller, so the screen is reached
    // through a pointer that clears if the screen is destroyed.
    QPointer<VideoPlayViewController> video = screen.get();
    window->setRootViewController(
        std::make_unique<CustomNavigationController>(std::make_unique<CustomViewController>()));
    qobject_cast<NavigationController *>(window->rootViewController())->pushViewController(std::move(screen), false);
    QVERIFY(video->moviePlayer());
    // The player below the screen's player view; its content URL is the key that ToolUtil::readUrl
    // looks the stored position up by.
    MoviePlayer *backEnd = video->moviePlayer()->moviePlayer();

    // The position label right after each first load: the stored second the player resumed at.
    QString labelAtLoad;
    // video is the connection's context, so the lambda goes away with the screen. Only the first
    // qualifying load after each clear sets labelAtLoad, and the text before the first '/' is the
    // elapsed time.
    connect(backEnd, &MoviePlayer::loadStateDidChange, video, [&](int loadState) {
        // A stop's "nothing loaded" is no load.
        if (labelAtLoad.isEmpty() && loadState != 0 && !backEnd->contentUrl().isEmpty())
            labelAtLoad = video->moviePlayer()->portraitTimeLbl()->text().section(u'/', 0, 0);
    });
    // Plays an episode until `until` seconds, then pauses there (the pause stores the position).
    auto playUntil = [&](int episode, double until) -> QString {
        // Cleared first so the wait below sees this episode's load, not the previous one's.
        labelAtLoad.clear();
        video->movieChangeSeriesWithSectionIndex(0, episode);
        video->moviePlaySourceData(list.at(episode));
        if (!QTest::qWaitFor([&] { return !labelAtLoad.isEmpty(); }, kWait))
            return {};
        if (!QTest::qWaitFor([&] { return backEnd->currentPlaybackTime() >= until; }, kWait))
            return {};
        video->writeMoviePlayMessage();
        return backEnd->contentUrl();
    };

    // Playing past 1.2 s means at least one whole second has passed, so the stored value is at
    // least 1.
    const QString first = playUntil(0, 1.2);
    QVERIFY(!first.isEmpty());
    QCOMPARE(labelAtLoad, u"00:00:00"_s);
    const int firstStored = ToolUtil::readUrl(first);
    QVERIFY(firstStored >= 1);

    const QString second = playUntil(1, 3.2);
    QVERIFY(!second.isEmpty());
    QVERIFY(second != first);
    QCOMPARE(labelAtLoad, u"00:00:00"_s); // the first episode's position is not the second's
    const int secondStored = ToolUtil::readUrl(second);
    QVERIFY(secondStored >= 3);
    // Storing the second episode's position leaves the first episode's value as it was.
    QCOMPARE(ToolUtil::readUrl(first), firstStored);

    labelAtLoad.clear();
    video->movieChangeSeriesWithSectionIndex(0, 0);
    video->moviePlaySourceData(list.at(0));
    QTRY_VERIFY_WITH_TIMEOUT(!labelAtLoad.isEmpty(), kWait);
    QCOMPARE(backEnd->contentUrl(), first);
    // Seconds are padded to two digits, e.g. a stored 1 gives "00:00:01"; this form holds while
    // the stored value is under 60.
    QCOMPARE(labelAtLoad, u"00:00:%1"_s.arg(firstStored, 2, 10, QChar(u'0')));
    // Stops playback, then waits until no request is in flight, so nothing is still running when
    // the test ends.
    backEnd->stop();
    QTRY_VERIFY_WITH_TIMEOUT(RemoteServerManager::shareInstance().activeRequestCount() == 0, kWait);
}

QTEST_MAIN(PlayAddressMpvTest)
#include "tst_playaddress_mpv.moc"
