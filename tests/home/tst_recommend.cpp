// The home against the sample service: what it asks, how it stacks its modules, what its taps
// open, the first-launch guide and the category sections.

#include "ActivityViewController.h"
#include "AppManager.h"
#include "AppSettings.h"
#include "AppTheme.h"
#include "ControlViewController.h"
#include "CustomNavigationController.h"
#include "CustomTagModel.h"
#include "DesignViewController.h"
#include "HistoryViewController.h"
#include "ImageLoader.h"
#include "InformationCollectionViewCell.h"
#include "InformationViewController.h"
#include "LoginViewController.h"
#include "MovieCollectionViewCell.h"
#include "MovieViewController.h"
#include "RecommendDefault.h"
#include "RecommendForYouViewController.h"
#include "RecommendViewController.h"
#include "RemoteServerManager.h"
#include "RequestQuery.h"
#include "ScreenTest.h"
#include "SearchViewController.h"
#include "Text.h"
#include "UserDefaults.h"
#include "VideoPlayViewController.h"
#include "ViewTestHelpers.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

// Lets DeviceProfile be a QTest data column, as stacksModules_data uses.
Q_DECLARE_METATYPE(DeviceProfile)

namespace {

// Registered with the sample service once in initTestCase; signIn and the history setup refer to
// it.
const QString kUser = u"tester@tolva.test"_s;
// Every expected query starts with this text, compared character for character with what the
// service received.
const QString kKeyPair = u"appKey=C1800BBE66A21A79&appScrect=01"_s;
// Fetched with no query at all, as requestsAtLoad checks.
const QString kStaticPath = u"/Launcher/Z.json"_s;
const QString kPosterPath = u"/api/v1/edit/getposter.json"_s;
const QString kSectionsPath = u"/api/v1/launcher/init/index.json"_s;
const QString kTagVideoPath = u"/api/v1/tag/tagvideo.json"_s;
// tagUrl and chooseTag take 1-based positions into this list, so position 1 is kTags[0].
const QStringList kTags{u"热血"_s, u"治愈"_s, u"悬疑"_s}; // the sample's first three tags
// A reply with no items, used to empty the for-you or tag-video module.
const QByteArray kEmptyList = R"({"tolva": {"totalPage": 0, "list": []}})";

RemoteServerManager &manager()
{
    return RemoteServerManager::shareInstance();
}

QString titleOf(const MovieListModel &item)
{
    // Titles are compared through RecordJson::keyText, as the model stores them.
    return RecordJson::keyText(item.title);
}

// A view's frame in its scroll view's content.
QRectF inContent(QWidget *view)
{
    // The frame is returned unchanged. It is in content coordinates only for modules placed
    // directly in the home's scroll view.
    return ui::frame(view);
}

} // namespace

// The service, window, clock and request log used here come from ScreenTest and are reset around
// each slot by init and cleanup.
class RecommendTest : public QObject, public ScreenTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void requestsAtLoad_data();
    void requestsAtLoad();
    void tokenIsEscapedOnce();
    void featuredVideosGoToTheCatalogue();
    void requestsAtAppearance_data();
    void requestsAtAppearance();
    void replyReachesTheHomeThatAsked();

    void stacksModules_data();
    void stacksModules();
    void signOutRemovesBandAndRecommendations();
    void emptyRepliesRemoveTheirModules();
    void recentlyWatchedBand_data();
    void recentlyWatchedBand();
    void pullDownSendsNothing();

    void toolButtons_data();
    void toolButtons();
    void bannerTaps_data();
    void bannerTaps();
    void moduleTaps_data();
    void moduleTaps();
    void moduleReportWithoutAnItemOpensNothing();
    void handOverPushesTheRemoteControl();

    void guideShowsOnce();
    void guideChoiceIsStored_data();
    void guideChoiceIsStored();

    void sectionsBeforeTheReply();
    void sectionsAfterTheReply_data();
    void sectionsAfterTheReply();
    void sectionMissingFromTheReply();

private:
    // With the default profile, the home is 320 points wide, which the layout numbers below
    // assume.
    RecommendViewController *openHome(const DeviceProfile &profile = DeviceProfile::iPhone4Inch());
    void signIn(const QString &token = {});
    void chooseTag(int position);
    void appear();
    void reveal(QWidget *view);
    NavigationController *nav() const;
    QString tagUrl(int position) const;
    // Each request is found by the path of the service URL that the app looks up by name.
    QString servicePath(const char *name) const { return service.serviceUrl(QString::fromLatin1(name)).path(); }

    // A QPointer, so nav() and the checks read null once the controller is gone instead of
    // dangling.
    QPointer<RecommendViewController> home;
};

void RecommendTest::initTestCase()
{
    // The service and its user live across all slots; only app state is reset per test.
    QVERIFY(startService());
    service.addUser(kUser, u"secret1"_s);
}

void RecommendTest::init()
{
    resetState();
    useAppTheme();
    AppManager &app = AppManager::instance();
    for (const char *name : {"behavior.behavioral", "recmd.itu.mix"})
        app.urlDictionary.insert(QString::fromLatin1(name), service.serviceUrl(QString::fromLatin1(name)).toString());
    app.tagsArray = kTags;
    // Tag URLs are built the same way as tagUrl, so a stored tag's URL can be compared with
    // tagUrl(n).
    app.tagsUrlArray = {tagUrl(1), tagUrl(2), tagUrl(3)};
    // Marks the app as launched before, so the first-launch guide shows only in tests that remove
    // this key.
    UserDefaults::standard().setBool(u"everLaunched"_s, true);
    UserDefaults::standard().removeObjectForKey(u"shopPage"_s);
    // No tag files means no custom module and no custom request unless chooseTag writes one.
    QFile::remove(TagFiles::chosenPath());
    QFile::remove(TagFiles::othersPath());
    // An empty history by default, so no band appears unless a test sets behaviours.
    service.setBehaviors(kUser, u"history"_s, {});
}

void RecommendTest::cleanup()
{
    tearDown();
}

QString RecommendTest::tagUrl(int position) const
{
    // Gives the base URL plus the tag-video path with the key pair and then tagid; position 2 ends
    // in "&tagid=2", as requestsAtLoad expects.
    return RequestQuery(service.baseUrl().toString() + kTagVideoPath).keyPair().add(u"tagid"_s, position).url();
}

RecommendViewController *RecommendTest::openHome(const DeviceProfile &profile)
{
    openWindow(profile);
    // The navigation controller takes ownership; home only observes it through the QPointer.
    auto owned = std::make_unique<RecommendViewController>();
    home = owned.get();
    (*window)->setRootViewController(std::make_unique<CustomNavigationController>(std::move(owned)));
    (void)settle(); // a failure fails the test; the caller goes on with what there is
    // Half a second more lets transitions and follow-up work settle before the caller inspects the
    // home.
    clock->advance(0.5);
    return home;
}

void RecommendTest::signIn(const QString &token)
{
    AppManager &app = AppManager::instance();
    // With no token given, the service issues one. Otherwise the given token is registered with
    // the service, so replies still identify the user.
    if (token.isEmpty()) {
        app.accessToken = service.signIn(kUser);
    } else {
        service.setAccessToken(kUser, token);
        app.accessToken = token;
    }
    app.isUserLogin = true;
}

void RecommendTest::chooseTag(int position)
{
    // QVERIFY in a helper returns from the helper only: the failure is recorded, but the calling
    // test carries on.
    QVERIFY(TagFiles::write(TagFiles::chosenPath(), {TouchViewModel(kTags.value(position - 1), tagUrl(position))}));
}

NavigationController *RecommendTest::nav() const
{
    return home ? home->navigationController() : nullptr;
}

// The home appears again, as when a pushed screen is popped.
void RecommendTest::appear()
{
    // Pushing and popping an empty controller without animation makes the home disappear and
    // reappear, which triggers the appearance requests.
    nav()->pushViewController(std::make_unique<ViewController>(), false);
    nav()->popViewController(false);
    // A failed settle has already recorded the failure, so the clock is not advanced.
    if (!settle())
        return;
    clock->advance(0.5);
}

// Scrolls the home so that the view lies in the upper part of the screen.
void RecommendTest::reveal(QWidget *view)
{
    ScrollView *scroll = home->rScrollView();
    // The view's position relative to the scroll view's own top, on screen.
    const qreal y = view->mapTo(scroll, QPoint(0, 0)).y();
    // Adds the current offset and keeps 40 points above the view. A view 500 points down at offset
    // 0 gives offset 460.
    scroll->setContentOffset(QPointF(0, scroll->contentOffset().y() + y - 40));
    // Lets the new offset take effect, including cell layout, before a tap is aimed at the view.
    QCoreApplication::processEvents();
}

// Requests ---------------------------------------------------------------------------------

void RecommendTest::requestsAtLoad_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<bool>("tags");
    // Identities are method plus request type, in the order sent.
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("signed out, no tags") << false << false
                                         << QStringList{"GET CATEGORY_BIG_TYPE", "POST POSTER_SCROLL_TYPE",
                                                        "GET HOME_MOVIE_TYPE_R"};
    // A chosen tag adds the custom-item request even when signed out.
    QTest::newRow("signed out, tags") << false << true
                                      << QStringList{"GET CATEGORY_BIG_TYPE", "POST POSTER_SCROLL_TYPE",
                                                     "POST HOME_CUSTOM_ITEM_TYPE", "GET HOME_MOVIE_TYPE_R"};
    // Recommendations are asked at the appearance that follows the load.
    QTest::newRow("signed in, tags") << true << true
                                     << QStringList{"GET CATEGORY_BIG_TYPE",        "POST POSTER_SCROLL_TYPE",
                                                    "POST HOME_WATCH_HISTORY_TYPE", "POST HOME_CUSTOM_ITEM_TYPE",
                                                    "GET HOME_MOVIE_TYPE_R",        "GET HOME_RECOMMEND_FOR_YOU_TYPE"};
}

// The first part checks the order of requests; the rest checks each query exactly as the service
// received it.
void RecommendTest::requestsAtLoad()
{
    QFETCH(bool, signedIn);
    QFETCH(bool, tags);
    QFETCH(QStringList, expected);
    if (signedIn)
        signIn();
    if (tags)
        chooseTag(2);
    openHome();
    QCOMPARE(sentIdentities(), expected);

    // The exact queries, as the service received them.
    const auto query = [&](const QString &path) {
        const QList<ServerRequest> requests = service.requestsTo(path);
        // Zero requests or duplicates come back as "<n requests>", so a miscount fails the
        // comparison with a readable value.
        return requests.size() == 1 ? QString::fromLatin1(requests.first().rawQuery)
                                    : u"<%1 requests>"_s.arg(requests.size());
    };
    const auto method = [&](const QString &path) {
        const QList<ServerRequest> requests = service.requestsTo(path);
        // An empty method when the path was never asked.
        return requests.isEmpty() ? QByteArray() : requests.first().method;
    };
    QCOMPARE(query(kStaticPath), QString());
    QCOMPARE(method(kStaticPath), QByteArray("GET"));
    QCOMPARE(query(kPosterPath), kKeyPair + u"&columnType=index"_s);
    QCOMPARE(method(kPosterPath), QByteArray("POST"));
    // The poster request is a POST that carries its parameters in the query, so the body is empty.
    QVERIFY(service.requestsTo(kPosterPath).first().body.isEmpty());
    QCOMPARE(query(kSectionsPath), kKeyPair);
    QCOMPARE(method(kSectionsPath), QByteArray("GET"));
    if (tags) {
        // chooseTag(2) stored tagUrl(2), so the query ends in tagid=2.
        QCOMPARE(query(kTagVideoPath), kKeyPair + u"&tagid=2"_s);
        QCOMPARE(method(kTagVideoPath), QByteArray("POST"));
    } else {
        QVERIFY(service.requestsTo(kTagVideoPath).isEmpty());
    }
    const QString historyPath = servicePath("behavior.behavioral");
    const QString forYouPath = servicePath("recmd.itu.mix");
    if (signedIn) {
        // The expected token is escaped with the same function the query text should show.
        const QString token = u"token="_s + Text::escapeComponent(AppManager::instance().accessToken);
        QCOMPARE(query(historyPath),
                 kKeyPair + u'&' + token + u"&pageSize=2&pageNo=1&behaviorType=history&videoType=all"_s);
        QCOMPARE(method(historyPath), QByteArray("POST"));
        // The for-you request asks for one page of size 1.
        QCOMPARE(query(forYouPath), kKeyPair + u'&' + token + u"&pageSize=1&pageNo=1"_s);
        QCOMPARE(method(forYouPath), QByteArray("GET"));
    } else {
        QVERIFY(service.requestsTo(historyPath).isEmpty());
        QVERIFY(service.requestsTo(forYouPath).isEmpty());
    }
}

void RecommendTest::tokenIsEscapedOnce()
{
    // Every character that could bend a query, and one that needs UTF-8.
    const QString token = u"a&b=c+d/e f%中"_s;
    signIn(token);
    // One history entry, so the band can appear if the service accepts the token.
    service.setBehaviors(kUser, u"history"_s, {service.sampleVideoId(u"film"_s)});
    openHome();
    for (const char *name : {"behavior.behavioral", "recmd.itu.mix"}) {
        const QList<ServerRequest> requests = service.requestsTo(servicePath(name));
        QCOMPARE(requests.size(), 1);
        // Decoding the query gives back the token exactly.
        QCOMPARE(requests.first().param(u"token"_s), token);
        // Each character is encoded once; a second escaping would turn %26 into %2526 and % into
        // %2525. The query is printed if the check fails.
        QVERIFY2(requests.first().rawQuery.contains("token=a%26b%3Dc%2Bd%2Fe%20f%25%E4%B8%AD"),
                 requests.first().rawQuery.constData());
    }
    // The service knew the user by it: the band and the module came back.
    QVERIFY(home->recentlyWatchView());
    QVERIFY(home->recommendView());
}

void RecommendTest::featuredVideosGoToTheCatalogue()
{
    auto &featured = AppManager::instance().cateListDict;
    // A stale entry under a key the reply fills, and one under a key the reply does not fill.
    featured.insert(u"tv"_s, MovieListModel(QJsonObject{{"title", "旧的"}}));
    featured.insert(u"kept"_s, MovieListModel(QJsonObject{{"title", "别的"}}));
    openHome();
    // The expected keys are the reply's seven plus "kept", listed in alphabetical order.
    QCOMPARE(QStringList(featured.keys()),
             QStringList({"arts", "children", "comic", "documentary", "kept", "movie", "older", "tv"}));
    // The stale "tv" entry was replaced by the reply's, while "kept" survives. The reply adds and
    // overwrites without clearing.
    QVERIFY(titleOf(featured.value(u"tv"_s)) != u"旧的"_s);
    QVERIFY(!RecordJson::keyText(featured.value(u"movie"_s).videoId).isEmpty());
    QCOMPARE(titleOf(featured.value(u"kept"_s)), u"别的"_s);
}

void RecommendTest::requestsAtAppearance_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<bool>("customChange");
    QTest::addColumn<bool>("historyChange");
    // When false, the for-you reply at load is empty, so the home has no recommendations yet.
    QTest::addColumn<bool>("recommendations"); // the first for-you reply had items
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("historyFlagAfter");

    QTest::newRow("signed out, nothing set") << false << false << false << true << QStringList() << false;
    QTest::newRow("signed out, tags changed")
        << false << true << false << true << QStringList{"POST HOME_CUSTOM_ITEM_TYPE"} << false;
    // Only a signed-in appearance acts on the history flag.
    QTest::newRow("signed out, history changed") << false << false << true << true << QStringList() << true;
    QTest::newRow("signed in, nothing set") << true << false << false << true << QStringList() << false;
    QTest::newRow("signed in, history changed")
        << true << false << true << true << QStringList{"POST HOME_WATCH_HISTORY_TYPE"} << false;
    // An empty first reply makes the next appearance ask again.
    QTest::newRow("signed in, no recommendations yet")
        << true << false << false << false << QStringList{"GET HOME_RECOMMEND_FOR_YOU_TYPE"} << false;
    QTest::newRow("signed in, everything")
        << true << true << true << false
        << QStringList{"POST HOME_CUSTOM_ITEM_TYPE", "POST HOME_WATCH_HISTORY_TYPE", "GET HOME_RECOMMEND_FOR_YOU_TYPE"}
        << false;
}

void RecommendTest::requestsAtAppearance()
{
    QFETCH(bool, signedIn);
    QFETCH(bool, customChange);
    QFETCH(bool, historyChange);
    QFETCH(bool, recommendations);
    QFETCH(QStringList, expected);
    QFETCH(bool, historyFlagAfter);
    if (signedIn)
        signIn();
    // A chosen tag, so a custom-item change has something to ask for.
    chooseTag(1);
    if (!recommendations)
        service.setReplyBody(servicePath("recmd.itu.mix"), kEmptyList);
    openHome();
    // Recommendations are held only when signed in and the reply had items.
    QCOMPARE(home->recommendArr().isEmpty(), !(signedIn && recommendations));

    // Clears the log so only the appearance's own requests are counted.
    manager().clearSentRequests();
    AppManager &app = AppManager::instance();
    app.isCustomItemChange = customChange;
    app.isHistoryChange = historyChange;
    appear();
    QCOMPARE(sentIdentities(), expected);
    // The custom flag is cleared on every appearance, signed in or not.
    QVERIFY(!app.isCustomItemChange);
    QCOMPARE(app.isHistoryChange, historyFlagAfter);

    // Each flag asks once.
    manager().clearSentRequests();
    appear();
    // Neither request is repeated once its flag has been cleared.
    QCOMPARE(sentIdentities().contains(u"POST HOME_CUSTOM_ITEM_TYPE"_s), false);
    QCOMPARE(sentIdentities().contains(u"POST HOME_WATCH_HISTORY_TYPE"_s), false);
}

void RecommendTest::replyReachesTheHomeThatAsked()
{
    // A screen pushed while the banner is on its way makes itself the request layer's delegate;
    // the banner still reaches the home, and nothing of it reaches the other screen.
    class OtherScreen : public QObject, public RemoteSearverDelegate
    {
    public:
        QStringList identities;
        void didReceiveResponse(const QJsonValue &, const QString &identity) override { identities << identity; }
    } other;
    // The poster reply is held, so the banner cannot arrive until released.
    HttpFault held;
    held.noAnswer = true;
    service.setFault(kPosterPath, held);
    // The home is built by hand rather than through openHome, which would settle while the reply
    // is still held.
    openWindow();
    auto owned = std::make_unique<RecommendViewController>();
    home = owned.get();
    (*window)->setRootViewController(std::make_unique<CustomNavigationController>(std::move(owned)));
    QTRY_COMPARE(service.requestsTo(kPosterPath).size(), 1);
    // Another screen takes over the request layer's delegate while the banner is in flight.
    manager().setRemoteDelegate(&other);
    service.releaseHeld(kPosterPath);
    SETTLE();
    auto *banner =
        qobject_cast<PosterScrollView *>(ui::viewWithTag(home->rScrollView(), RecommendViewController::kPosterTag));
    QVERIFY(banner);
    // The sample banner has four posters, and the home is their delegate.
    QCOMPARE(banner->posterArr().size(), 4);
    QCOMPARE(banner->posterScrollDelegate(), static_cast<PosterScrollDelegate *>(home.data()));
    QVERIFY(other.identities.isEmpty());
}

// Stacking ---------------------------------------------------------------------------------

void RecommendTest::stacksModules_data()
{
    QTest::addColumn<DeviceProfile>("profile");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<int>("history");
    QTest::addColumn<bool>("tags");
    QTest::addColumn<bool>("recommendations");
    // Zero means the band must be absent.
    QTest::addColumn<int>("bandHeight"); // 0: no band
    // -1 means that module must be absent; forYouY follows the same rule.
    QTest::addColumn<int>("customY");    // -1: no module
    QTest::addColumn<int>("forYouY");
    QTest::addColumn<int>("collectionY");

    const DeviceProfile small = DeviceProfile::iPhone4Inch();
    QTest::newRow("signed out, no tags") << small << false << 0 << false << false << 0 << -1 << -1 << 160;
    QTest::newRow("signed out, tags") << small << false << 0 << true << false << 0 << 160 << -1 << 360;
    // Banner 160 plus band 83 puts the custom module at 243, plus 200 puts for-you at 443, plus
    // 373 puts the grid at 816.
    QTest::newRow("one entry, tags, recommendations") << small << true << 1 << true << true << 83 << 243 << 443 << 816;
    QTest::newRow("two entries, tags, recommendations")
        << small << true << 2 << true << true << 135 << 295 << 495 << 868;
    // Without tags, for-you moves up to 160 + 135 = 295, and the grid follows at 295 + 373 = 668.
    QTest::newRow("two entries, no tags") << small << true << 2 << false << true << 135 << -1 << 295 << 668;
    QTest::newRow("empty history") << small << true << 0 << true << true << 0 << 160 << 360 << 733;
    QTest::newRow("one entry, nothing else") << small << true << 1 << false << false << 83 << -1 << -1 << 243;
    QTest::newRow("one entry, 375 points wide")
        << DeviceProfile::iPhone47Inch() << true << 1 << true << true << 83 << 243 << 443 << 816;
}

void RecommendTest::stacksModules()
{
    QFETCH(DeviceProfile, profile);
    QFETCH(bool, signedIn);
    QFETCH(int, history);
    QFETCH(bool, tags);
    QFETCH(bool, recommendations);
    QFETCH(int, bandHeight);
    QFETCH(int, customY);
    QFETCH(int, forYouY);
    QFETCH(int, collectionY);
    if (signedIn)
        signIn();
    QStringList ids;
    for (const char *column : {"film", "tv", "arts"})
        ids << service.sampleVideoId(QString::fromLatin1(column));
    // The first `history` ids; 0 gives an empty history.
    service.setBehaviors(kUser, u"history"_s, ids.mid(0, history));
    if (tags)
        chooseTag(3);
    if (!recommendations)
        service.setReplyBody(servicePath("recmd.itu.mix"), kEmptyList);
    openHome(profile);
    const qreal w = profile.width;

    ScrollView *scroll = home->rScrollView();
    // Between the 44-point bar and the 49-point tab bar: on a 568-high screen it is 475 high.
    QCOMPARE(ui::frame(scroll), QRectF(0, 44, w, profile.height - 44 - 49));
    auto *banner = ui::viewWithTag(scroll, RecommendViewController::kPosterTag);
    QVERIFY(banner);
    QCOMPARE(inContent(banner), QRectF(0, 0, w, 160));
    if (bandHeight) {
        QVERIFY(home->recentlyWatchView());
        QCOMPARE(inContent(home->recentlyWatchView()), QRectF(0, 160, w, bandHeight));
        QCOMPARE(home->recentlyHeight(), qreal(bandHeight));
    } else {
        QVERIFY(!home->recentlyWatchView());
    }
    QCOMPARE(home->customView() != nullptr, customY >= 0);
    if (customY >= 0)
        QCOMPARE(inContent(home->customView()), QRectF(0, customY, w, 200));
    QCOMPARE(home->recommendView() != nullptr, forYouY >= 0);
    if (forYouY >= 0)
        QCOMPARE(inContent(home->recommendView()), QRectF(0, forYouY, w, 373));
    QCOMPARE(inContent(home->collectionView()), QRectF(0, collectionY, w, 2741));
    // Ten points of space below the grid: 816 + 2741 + 10 = 3567 for the full stack.
    QCOMPARE(scroll->contentSize(), QSizeF(w, collectionY + 2741 + 10));
}

void RecommendTest::signOutRemovesBandAndRecommendations()
{
    signIn();
    service.setBehaviors(kUser, u"history"_s, {service.sampleVideoId(u"film"_s)});
    chooseTag(1);
    openHome();
    QVERIFY(home->recentlyWatchView());
    QVERIFY(home->recommendView());
    QCOMPARE(inContent(home->collectionView()).y(), 816.0);

    // Only the flag changes; no sign-out request is made.
    AppManager::instance().isUserLogin = false; // signed out on the personal tab
    appear();
    QVERIFY(!home->recentlyWatchView());
    QVERIFY(!home->recommendView());
    QVERIFY(home->historyArr().isEmpty());
    QVERIFY(home->recommendArr().isEmpty());
    // The custom module returns to right under the banner and the grid follows at 160 + 200.
    QCOMPARE(inContent(home->customView()).y(), 160.0);
    QCOMPARE(inContent(home->collectionView()).y(), 360.0);

    // Back in: recommendations come with the next appearance, the band once history changed.
    AppManager::instance().isUserLogin = true;
    appear();
    QVERIFY(home->recommendView());
    // The band needs a history change, not just a sign-in.
    QVERIFY(!home->recentlyWatchView());
    // For-you comes back right under the custom module.
    QCOMPARE(inContent(home->recommendView()).y(), 360.0);
    AppManager::instance().isHistoryChange = true;
    appear();
    QVERIFY(home->recentlyWatchView());
    QCOMPARE(inContent(home->collectionView()).y(), 816.0);
}

void RecommendTest::emptyRepliesRemoveTheirModules()
{
    signIn();
    service.setBehaviors(kUser, u"history"_s, {service.sampleVideoId(u"film"_s)});
    chooseTag(1);
    openHome();
    QVERIFY(home->recentlyWatchView());
    QVERIFY(home->customView());

    // Both sources now answer with nothing.
    service.setBehaviors(kUser, u"history"_s, {});
    service.setReplyBody(kTagVideoPath, kEmptyList);
    AppManager::instance().isHistoryChange = true;
    AppManager::instance().isCustomItemChange = true;
    appear();
    QVERIFY(!home->recentlyWatchView());
    QVERIFY(!home->customView());
    // With band and custom gone, for-you sits right under the banner.
    QCOMPARE(inContent(home->recommendView()).y(), 160.0);

    // An emptied tag file removes the module without asking.
    service.clearReplyBodies();
    AppManager::instance().isCustomItemChange = true;
    appear();
    QVERIFY(home->customView());
    // An empty tag file means nothing is chosen.
    QVERIFY(TagFiles::write(TagFiles::chosenPath(), {}));
    manager().clearSentRequests();
    AppManager::instance().isCustomItemChange = true;
    appear();
    QVERIFY(!home->customView());
    QVERIFY(!sentIdentities().contains(u"POST HOME_CUSTOM_ITEM_TYPE"_s));
    // Only for-you remains above the grid: 160 + 373.
    QCOMPARE(inContent(home->collectionView()).y(), 160.0 + 373);
}

void RecommendTest::recentlyWatchedBand_data()
{
    QTest::addColumn<int>("entries");
    QTest::newRow("one entry") << 1;
    QTest::newRow("two entries") << 2;
    // Three watched entries, but the band asks for two and shows two rows.
    QTest::newRow("three watched, two asked for") << 3;
}

void RecommendTest::recentlyWatchedBand()
{
    QFETCH(int, entries);
    signIn();
    QStringList ids;
    for (const char *column : {"film", "tv", "arts"})
        ids << service.sampleVideoId(QString::fromLatin1(column));
    service.setBehaviors(kUser, u"history"_s, ids.mid(0, entries));
    openHome();
    QWidget *band = home->recentlyWatchView();
    QVERIFY(band);
    // The band shows at most two rows, whatever the history holds.
    const int rows = qMin(entries, 2);
    QCOMPARE(home->historyArr().size(), rows);
    // The default profile's width, from openHome.
    const qreal w = 320;

    TAKE_VIEW(Label, title, band, RecommendViewController::kBandTitleTag);
    QCOMPARE(title->text(), u"最近观看"_s);
    QCOMPARE(title->textColor(), QColor(82, 182, 30));
    // The half-width title, 156.5 points, is compared after toRect rounding, as the band lays it
    // out.
    QCOMPARE(ui::frame(title), QRectF(7, 12, (w - 7) / 2, 15).toRect().toRectF());
    TAKE_VIEW(ImageView, box, band, RecommendViewController::kBandBoxTag);
    // The box starts at y 36.6, which becomes 37 after rounding, and is 45 points high per row: 45
    // or 90.
    QCOMPARE(ui::frame(box), QRectF(7, 36.6, w - 14, 45 * rows).toRect().toRectF());
    QCOMPARE(box->layer().borderWidth, 1.0);
    // The line between rows exists only when there are two rows.
    QCOMPARE(ui::viewWithTag(band, RecommendViewController::kBandLineTag) != nullptr, rows == 2);
    for (int i = 0; i < 2; ++i) {
        auto *entry = ui::viewWithTag<Label>(band, RecommendViewController::kBandEntryTitleTag + i);
        auto *second = ui::viewWithTag<Label>(band, RecommendViewController::kBandSecondLabelTag + i);
        auto *watch = ui::viewWithTag<Button>(band, RecommendViewController::kBandWatchTag + i);
        // Slots beyond the row count have no labels or button at all.
        QCOMPARE(entry != nullptr, i < rows);
        QCOMPARE(second != nullptr, i < rows);
        QCOMPARE(watch != nullptr, i < rows);
        if (i >= rows)
            continue;
        QCOMPARE(entry->text(), titleOf(home->historyArr().at(i)));
        QVERIFY(second->text().isEmpty());
        QCOMPARE(watch->titleForState(Button::Normal), u"继续观看"_s);
    }

    // The last row's button opens its entry on demand.
    const MovieListModel entry = home->historyArr().at(rows - 1);
    TAP(ui::viewWithTag(band, RecommendViewController::kBandWatchTag + rows - 1));
    clock->advance(0.5);
    auto *video = qobject_cast<VideoPlayViewController *>(nav()->topViewController());
    QVERIFY(video);
    QCOMPARE(video->movieType(), u"VOD_TYPE"_s);
    QCOMPARE(video->playVideoName(), entry.title);
    QCOMPARE(video->playIds(), entry.ids);
    QCOMPARE(video->playVideoIds(), entry.videoId);
    QCOMPARE(video->playClassIds(), entry.classId);
    // The player reports back to the home and hides the tab bar.
    QCOMPARE(video->videoPlayDelegate(), static_cast<VideoPlayDelegate *>(home.data()));
    QVERIFY(video->hidesBottomBarWhenPushed);
}

void RecommendTest::pullDownSendsNothing()
{
    openHome();
    RefreshControl *header = home->refreshHeader();
    QVERIFY(header);
    QCOMPARE(header->title(RefreshControl::State::Idle), u"下拉可以刷新"_s);
    QCOMPARE(header->title(RefreshControl::State::Pulling), u"松开即可刷新..."_s);
    QCOMPARE(header->title(RefreshControl::State::Refreshing), u"加载中..."_s);
    manager().clearSentRequests();
    service.clearRequestLog();
    // A 200-point pull down starts the refresh.
    DRAG(home->rScrollView(), QPointF(0, 200), *clock, 0.3);
    QVERIFY(header->isRefreshing());
    clock->advance(0.4);
    // Still refreshing 0.4 s after the drag; it ends by 0.6 s without any data request.
    QVERIFY(header->isRefreshing());
    clock->advance(0.2);
    QVERIFY(!header->isRefreshing());
    // No app requests were sent. Any HTTP the service saw was for pictures under /img/.
    QVERIFY(sentIdentities().isEmpty());
    for (const ServerRequest &request : service.requestLog())
        QVERIFY2(request.path.startsWith(u"/img/"_s), qPrintable(request.path));
}

// Taps -------------------------------------------------------------------------------------

void RecommendTest::toolButtons_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<QString>("pushed"); // class on top afterwards; empty: nothing pushed
    // Signed out, the history button presents the login screen instead of pushing history.
    QTest::newRow("history, signed out") << 777 << false << QString();
    QTest::newRow("history, signed in") << 777 << true << u"HistoryViewController"_s;
    QTest::newRow("search") << 778 << false << u"SearchViewController"_s;
    QTest::newRow("remote control") << 779 << false << u"ControlViewController"_s;
}

void RecommendTest::toolButtons()
{
    QFETCH(int, tag);
    QFETCH(bool, signedIn);
    QFETCH(QString, pushed);
    if (signedIn)
        signIn();
    openHome();
    QWidget *content = home->navBarView();
    QVERIFY(content);
    QCOMPARE(ui::frame(content), QRectF(0, 20, 320, 44));
    TAKE_VIEW(Button, button, content, tag);
    // Over the bar's own button: same centre, same tag.
    QWidget *bar = home->m_viewNaviBar();
    QCOMPARE(content->parentWidget(), bar);
    QWidget *barButton = ui::viewWithTag(home->m_viewNaviBar()->toolView(), tag);
    QVERIFY(barButton);
    QCOMPARE(button->mapTo(bar, button->rect().center()), barButton->mapTo(bar, barButton->rect().center()));
    // The buttons are 46 points apart from x 201: 777 is at 201, 778 at 247 and 779 at 293, each
    // at y 22, halfway down the 44-point bar.
    QCOMPARE(ui::frame(button).center(), QPointF(320 - 119 + 46 * (tag - 777), 22));

    TAP(button);
    clock->advance(0.5);
    if (pushed.isEmpty()) {
        // Nothing was pushed; the login form is presented modally, with no login delegate.
        QCOMPARE(nav()->count(), 1);
        auto *login = qobject_cast<LoginViewController *>(home->presentedViewController());
        QVERIFY(login);
        QCOMPARE(login->modalPresentationStyle, ViewController::ModalPresentationStyle::FormSheet);
        QCOMPARE(login->modalTransitionStyle, ViewController::ModalTransitionStyle::CoverVertical);
        QVERIFY(!login->loginDelegate());
        return;
    }
    QCOMPARE(nav()->count(), 2);
    QCOMPARE(QString::fromLatin1(nav()->topViewController()->metaObject()->className()), pushed);
    QVERIFY(nav()->topViewController()->hidesBottomBarWhenPushed);
    if (auto *history = qobject_cast<HistoryViewController *>(nav()->topViewController())) {
        QCOMPARE(history->historyType(), u"history"_s);
        QCOMPARE(history->historyTitle(), u"观看历史"_s);
    }
    if (auto *control = qobject_cast<ControlViewController *>(nav()->topViewController()))
        QVERIFY(control->videoDict().isEmpty());
}

void RecommendTest::bannerTaps_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("shopSetting");
    QTest::addColumn<QString>("pushed");
    QTest::addColumn<QString>("opened");
    // With no stored shop page, an AD poster opens the service's shop page.
    QTest::newRow("shop poster") << u"AD"_s << QString() << QString() << u"/site/shop.html"_s;
    QTest::newRow("shop poster, own shop page")
        << u"AD"_s << u"https://shop.example.test/tolva"_s << QString() << u"https://shop.example.test/tolva"_s;
    QTest::newRow("prize poster") << u"PRIZE"_s << QString() << u"ActivityViewController"_s << QString();
    QTest::newRow("film poster") << u"M"_s << QString() << u"VideoPlayViewController"_s << QString();
}

void RecommendTest::bannerTaps()
{
    QFETCH(QString, type);
    QFETCH(QString, shopSetting);
    QFETCH(QString, pushed);
    QFETCH(QString, opened);
    if (!shopSetting.isEmpty())
        UserDefaults::standard().setObject(u"shopPage"_s, shopSetting);
    openHome();
    auto *banner =
        qobject_cast<PosterScrollView *>(ui::viewWithTag(home->rScrollView(), RecommendViewController::kPosterTag));
    QVERIFY(banner);
    PosterListModel poster;
    // Takes the last poster of the wanted kind from the sample banner.
    for (const PosterListModel &p : banner->posterArr())
        if (p.videoType.toString() == type)
            poster = p;
    QVERIFY2(poster.videoType.toString() == type, "the sample's banner has a poster of each kind");

    // Goes through the delegate directly, so the result does not depend on which page the banner
    // shows.
    banner->posterScrollDelegate()->selectPosterWithData(poster);
    clock->advance(0.5);
    if (pushed.isEmpty()) {
        QCOMPARE(nav()->count(), 1);
        const QUrl url = Application::shared().lastOpenedURL();
        // Opened values that start with '/' are relative to the sample service's base URL.
        if (opened.startsWith(u'/'))
            QCOMPARE(url, QUrl(service.baseUrl().toString() + opened));
        else
            QCOMPARE(url, QUrl(opened));
        return;
    }
    QCOMPARE(nav()->count(), 2);
    QCOMPARE(QString::fromLatin1(nav()->topViewController()->metaObject()->className()), pushed);
    if (auto *video = qobject_cast<VideoPlayViewController *>(nav()->topViewController())) {
        QCOMPARE(video->movieType(), u"VOD_TYPE"_s);
        QCOMPARE(video->playVideoName(), poster.title);
        QCOMPARE(video->playVideoIds(), poster.videoId);
        // A banner poster passes its videoType as the class ids.
        QCOMPARE(video->playClassIds(), poster.videoType);
        QVERIFY2(video->playIds().isUndefined(), "a banner poster sends no ids");
        QCOMPARE(video->videoPlayDelegate(), static_cast<VideoPlayDelegate *>(home.data()));
    }
}

void RecommendTest::moduleTaps_data()
{
    QTest::addColumn<QString>("module");
    // Cell 2 of the custom module has no item behind it.
    QTest::addColumn<int>("cell"); // -1: the title row ("更多")
    QTest::addColumn<QString>("pushed");
    // Tag 1 has two videos: the custom module's third cell shows none.
    QTest::newRow("custom item") << u"custom"_s << 1 << u"VideoPlayViewController"_s;
    QTest::newRow("custom cell without an item") << u"custom"_s << 2 << QString();
    QTest::newRow("custom more") << u"custom"_s << -1 << u"DesignViewController"_s;
    // Cell 5 of the for-you module has an item behind it.
    QTest::newRow("for-you item") << u"recommendForYou"_s << 5 << u"VideoPlayViewController"_s;
    QTest::newRow("for-you more") << u"recommendForYou"_s << -1 << u"RecommendForYouViewController"_s;
}

void RecommendTest::moduleTaps()
{
    QFETCH(QString, module);
    QFETCH(int, cell);
    QFETCH(QString, pushed);
    signIn();
    chooseTag(1);
    openHome();
    MovieTemplateView *view = module == u"custom"_s ? home->customView() : home->recommendView();
    QVERIFY(view);
    const QList<MovieListModel> items = module == u"custom"_s ? home->customArr() : home->recommendArr();
    // The "more" button is found by tag; an item cell is found by index in section 0.
    QWidget *target = cell < 0 ? ui::viewWithTag(view, MovieTemplateView::kMoreButtonTag)
                               : view->collectionView()->cellForItem(IndexPath::forItem(cell, 0));
    QVERIFY(target);
    // Scrolls the target into the visible part of the home so the tap lands on it.
    reveal(target);
    TAP(target);
    clock->advance(0.5);
    if (pushed.isEmpty()) {
        QCOMPARE(nav()->count(), 1);
        return;
    }
    QCOMPARE(nav()->count(), 2);
    QCOMPARE(QString::fromLatin1(nav()->topViewController()->metaObject()->className()), pushed);
    if (auto *video = qobject_cast<VideoPlayViewController *>(nav()->topViewController())) {
        // Reached only for item rows, since "more" never pushes a player.
        const MovieListModel &item = items.at(cell);
        QCOMPARE(video->movieType(), u"VOD_TYPE"_s);
        QCOMPARE(video->playVideoName(), item.title);
        QCOMPARE(video->playIds(), item.ids);
        QCOMPARE(video->playVideoIds(), item.videoId);
        QCOMPARE(video->playClassIds(), item.classId);
    }
}

void RecommendTest::moduleReportWithoutAnItemOpensNothing()
{
    chooseTag(1); // two videos
    openHome();
    QCOMPARE(home->customArr().size(), 2);
    // Index 2 is one past the last of the two custom items, and -1 lies before the first.
    home->movieItemSelectWithIndex(2, MovieTemplateView::kCustomType);
    home->movieItemSelectWithIndex(-1, MovieTemplateView::kCustomType);
    home->movieItemSelectWithIndex(0, MovieTemplateView::kRecommendForYouType); // signed out: none
    // An unknown module type, for both the item and the "more" paths.
    home->movieItemSelectWithIndex(0, u"other"_s);
    home->movieMoreClickWithType(u"other"_s);
    clock->advance(0.5);
    // None of these reports pushed anything.
    QCOMPARE(nav()->count(), 1);
}

void RecommendTest::handOverPushesTheRemoteControl()
{
    openHome();
    // The dictionary handed over by the home.
    const QVariantMap videoDict{{"videoId", "1001"}, {"videoType", "M"}, {"videoName", "示例"}, {"seriesIndex", 2}};
    home->showBeamoControlViewWithData(videoDict);
    clock->advance(0.5);
    auto *control = qobject_cast<ControlViewController *>(nav()->topViewController());
    QVERIFY(control);
    // The remote control receives the dictionary unchanged.
    QCOMPARE(control->videoDict(), videoDict);
    QVERIFY(control->hidesBottomBarWhenPushed);
}

// The first-launch guide -----------------------------------------------------------------------

void RecommendTest::guideShowsOnce()
{
    // Without the key, this launch counts as the first.
    UserDefaults::standard().removeObjectForKey(u"everLaunched"_s);
    openHome();
    auto *guide = qobject_cast<GuideScrollView *>(ui::viewWithTag(window->get(), RecommendViewController::kGuideTag));
    QVERIFY(guide);
    // The guide sits on the window itself, covering the whole 320x568 screen rather than the home.
    QCOMPARE(guide->parentWidget(), window->get());
    QCOMPARE(ui::frame(guide), QRectF(0, 0, 320, 568));
    QCOMPARE(guide->itemArr(), kTags);
    // Showing the guide sets the flag, so the next launch skips it.
    QVERIFY(UserDefaults::standard().boolForKey(u"everLaunched"_s));

    appear();
    openHome(); // the next launch
    QVERIFY(!ui::viewWithTag(window->get(), RecommendViewController::kGuideTag));
}

void RecommendTest::guideChoiceIsStored_data()
{
    // A tile's tag is 10 plus its 1-based position, so 11 is kTags[0] and 12 is kTags[1].
    QTest::addColumn<QList<int>>("taps"); // tiles, then "确定" (30) or "忽略" (31)
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QStringList>("others");
    QTest::newRow("B then A") << QList<int>{12, 11, GuideScrollView::kSureTag} << QStringList{kTags[1], kTags[0]}
                              << QStringList{kTags[2]};
    // Skipping discards the tiles chosen so far, and every tag lands in the others file.
    QTest::newRow("skipped after choosing") << QList<int>{12, GuideScrollView::kIgnoreTag} << QStringList() << kTags;
    QTest::newRow("nothing chosen") << QList<int>{GuideScrollView::kSureTag} << QStringList() << kTags;
}

void RecommendTest::guideChoiceIsStored()
{
    QFETCH(QList<int>, taps);
    QFETCH(QStringList, chosen);
    QFETCH(QStringList, others);
    UserDefaults::standard().removeObjectForKey(u"everLaunched"_s);
    openHome();
    auto *guide = qobject_cast<GuideScrollView *>(ui::viewWithTag(window->get(), RecommendViewController::kGuideTag));
    QVERIFY(guide);
    // Scrolls the guide to its third page, 640 points in, before tapping.
    guide->scrollView()->setContentOffset(QPointF(2 * 320, 0));
    manager().clearSentRequests();
    for (int tag : taps)
        TAP(ui::viewWithTag(guide, tag));
    SETTLE();

    const auto titles = [](const QList<TouchViewModel> &tags) {
        QStringList out;
        for (const TouchViewModel &tag : tags)
            out << tag.title;
        return out;
    };
    // Chosen tags are stored in tap order and the rest in the others file.
    QCOMPARE(titles(TagFiles::read(TagFiles::chosenPath())), chosen);
    QCOMPARE(titles(TagFiles::read(TagFiles::othersPath())), others);
    if (!chosen.isEmpty())
        QCOMPARE(TagFiles::read(TagFiles::chosenPath()).first().urlString, tagUrl(2));
    // The module follows from the next custom request, not from the choice.
    QVERIFY(sentIdentities().isEmpty());
    QVERIFY(!home->customView());
}

// The category sections ----------------------------------------------------------------------

void RecommendTest::sectionsBeforeTheReply()
{
    HttpFault held;
    held.noAnswer = true;
    // The sections reply is held, so the grid must lay itself out with no data.
    service.setFault(kSectionsPath, held);
    openWindow();
    auto owned = std::make_unique<RecommendViewController>();
    home = owned.get();
    (*window)->setRootViewController(std::make_unique<CustomNavigationController>(std::move(owned)));
    QTRY_COMPARE(service.requestsTo(kSectionsPath).size(), 1);
    clock->advance(0.5);

    CollectionView *grid = home->collectionView();
    QCOMPARE(grid->numberOfSections(), 8);
    int cells = 0;
    for (int s = 0; s < 8; ++s) {
        // Two news items and six per video section: 2 + 7 × 6 = 44 cells.
        QCOMPARE(grid->numberOfItems(s), s == 0 ? 2 : 6);
        auto *header =
            qobject_cast<HomeRecommendHeadReusableView *>(grid->supplementaryView(CollectionElementKind::Header, s));
        QVERIFY(header);
        // Headers are present but have no title and no "更多" text yet.
        QVERIFY(ui::viewWithTag<Label>(header, HomeRecommendHeadReusableView::kTitleLabelTag)->text().isEmpty());
        QVERIFY(ui::viewWithTag<Label>(header, HomeRecommendHeadReusableView::kMoreLabelTag)->text().isEmpty());
        for (int row = 0; row < grid->numberOfItems(s); ++row) {
            CollectionViewCell *cell = grid->cellForItem(IndexPath::forItem(row, s));
            QVERIFY(cell);
            const int titleTag = s == 0 ? InformationCollectionViewCell::kTitleTag : MovieCollectionViewCell::kTitleTag;
            QVERIFY(ui::viewWithTag<Label>(cell, titleTag)->text().isEmpty());
            ++cells;
        }
    }
    QCOMPARE(cells, 44);
    // Taps on a placeholder cell and on the news "more" button push nothing.
    TAP(grid->cellForItem(IndexPath::forItem(0, 1)));
    TAP(ui::viewWithTag(grid->supplementaryView(CollectionElementKind::Header, 0),
                        HomeRecommendHeadReusableView::kMoreButtonTag));
    clock->advance(0.5);
    QCOMPARE(nav()->count(), 1);
    // Releases the held reply and settles, so no request is left open when the test ends.
    service.releaseHeld(kSectionsPath);
    SETTLE();
}

void RecommendTest::sectionsAfterTheReply_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("row"); // -1: the header's "更多"
    QTest::addColumn<QString>("pushed");
    // For "more" it is the column word the list screen receives; for an item it is the player's
    // movie type.
    QTest::addColumn<QString>("type"); // the column word, or the player's mode
    QTest::newRow("news more") << 0 << -1 << u"InformationViewController"_s << u"information"_s;
    QTest::newRow("arts more") << 3 << -1 << u"MovieViewController"_s << u"arts"_s;
    QTest::newRow("older more") << 7 << -1 << u"MovieViewController"_s << u"older"_s;
    QTest::newRow("first news item") << 0 << 0 << u"VideoPlayViewController"_s << u"NEWS_TYPE"_s;
    QTest::newRow("a film") << 1 << 4 << u"VideoPlayViewController"_s << u"VOD_TYPE"_s;
}

void RecommendTest::sectionsAfterTheReply()
{
    QFETCH(int, section);
    QFETCH(int, row);
    QFETCH(QString, pushed);
    QFETCH(QString, type);
    openHome();
    CollectionView *grid = home->collectionView();
    // 143 points for the news, 371 for each video section, 2740 in all.
    const QStringList titles{"新闻", "电影", "电视剧", "综艺", "动漫", "纪录片", "儿童", "老年"};
    for (int s = 0; s < 8; ++s) {
        const QRectF header = grid->frameForSupplementaryElement(CollectionElementKind::Header, s);
        // Headers follow the section heights: section 3 starts at 143 + 371 × 2 = 885, and section
        // 7 at 2369.
        QCOMPARE(header.y(), s == 0 ? 0.0 : 143.0 + 371 * (s - 1));
        QCOMPARE(header.size(), QSizeF(320, 28));
        auto *view =
            qobject_cast<HomeRecommendHeadReusableView *>(grid->supplementaryView(CollectionElementKind::Header, s));
        QCOMPARE(ui::viewWithTag<Label>(view, HomeRecommendHeadReusableView::kTitleLabelTag)->text(), titles[s]);
        QCOMPARE(ui::viewWithTag<Label>(view, HomeRecommendHeadReusableView::kMoreLabelTag)->text(), u"更多"_s);
    }
    // The last film cell ends 5 points short of the 2740-point total.
    QCOMPARE(grid->frameForItem(IndexPath::forItem(5, 7)).bottom() + 5, 2740.0);
    // News cells are wide and short, and video cells are narrow and tall.
    QCOMPARE(grid->frameForItem(IndexPath::forItem(0, 0)).size(), QSizeF(149, 105));
    QCOMPARE(grid->frameForItem(IndexPath::forItem(0, 1)).size(), QSizeF(97, 164));

    // The section's abbreviation, which keys the home's movieDataDict.
    const QString code = RecommendDefault::recommendMovieAbbreviationsType().at(section);
    QWidget *target = row < 0 ? ui::viewWithTag(grid->supplementaryView(CollectionElementKind::Header, section),
                                                HomeRecommendHeadReusableView::kMoreButtonTag)
                              : grid->cellForItem(IndexPath::forItem(row, section));
    QVERIFY(target);
    reveal(target);
    TAP(target);
    clock->advance(0.5);
    QCOMPARE(nav()->count(), 2);
    ViewController *top = nav()->topViewController();
    QCOMPARE(QString::fromLatin1(top->metaObject()->className()), pushed);
    QVERIFY(top->hidesBottomBarWhenPushed);
    if (auto *movies = qobject_cast<MovieViewController *>(top))
        QCOMPARE(movies->mType(), type);
    if (auto *news = qobject_cast<InformationViewController *>(top))
        QCOMPARE(news->iType(), type);
    auto *video = qobject_cast<VideoPlayViewController *>(top);
    if (!video)
        return;
    // The item behind the tapped cell, read from the home's data for that section.
    const MovieListModel item = home->movieDataDict().value(code).at(row);
    QCOMPARE(video->movieType(), type);
    if (section == 0) {
        // A news item opens in information mode with a fixed sub-type and its own link, without a
        // delegate or video ids.
        QCOMPARE(video->infoType(), u"information"_s);
        QCOMPARE(video->infoSubType(), u"%E7%84%A6%E7%82%B9%E6%96%B0%E9%97%BB"_s);
        QCOMPARE(video->playLinkUrl(), item.url);
        QVERIFY(!RecordJson::keyText(item.url).isEmpty());
        QVERIFY(!video->videoPlayDelegate());
        QVERIFY(video->playVideoIds().isUndefined());
    } else {
        QCOMPARE(video->playVideoName(), item.title);
        QCOMPARE(video->playIds(), item.ids);
        QCOMPARE(video->playVideoIds(), item.videoId);
        QCOMPARE(video->playClassIds(), item.classId);
        QCOMPARE(video->videoPlayDelegate(), static_cast<VideoPlayDelegate *>(home.data()));
    }
}

void RecommendTest::sectionMissingFromTheReply()
{
    // Only news and two films: "arts" is missing, the film block is short.
    const QJsonObject video{{"title", "短片"}, {"id", "9"}, {"videoId", "9"}, {"classId", "M"}, {"playCount", 12}};
    const QJsonObject news{{"title", "要闻"}, {"url", service.baseUrl().toString() + u"/site/news/1.html"_s}};
    // Only news with one item and film with two identical videos; the other six sections are
    // missing.
    const QJsonObject reply{{"list", QJsonArray{QJsonObject{{"name", "news"}, {"list", QJsonArray{news}}},
                                                QJsonObject{{"name", "film"}, {"list", QJsonArray{video, video}}}}}};
    service.setReplyBody(kSectionsPath, QJsonDocument(reply).toJson());
    openHome();
    CollectionView *grid = home->collectionView();
    auto *arts = grid->supplementaryView(CollectionElementKind::Header, 3);
    // A missing section still shows its own header title.
    QCOMPARE(ui::viewWithTag<Label>(arts, HomeRecommendHeadReusableView::kTitleLabelTag)->text(), u"综艺"_s);
    const auto cellTitle = [&](int section, int row) {
        CollectionViewCell *cell = grid->cellForItem(IndexPath::forItem(row, section));
        const int tag = section == 0 ? InformationCollectionViewCell::kTitleTag : MovieCollectionViewCell::kTitleTag;
        return ui::viewWithTag<Label>(cell, tag)->text();
    };
    QCOMPARE(cellTitle(0, 0), u"要闻"_s);
    // Rows past the reply's items stay empty: news row 1 and film row 2.
    QCOMPARE(cellTitle(0, 1), QString());
    QCOMPARE(cellTitle(1, 1), u"短片"_s);
    QCOMPARE(cellTitle(1, 2), QString());
    for (int row = 0; row < 6; ++row)
        QCOMPARE(cellTitle(3, row), QString());
    // Each is forItem(row, section): arts row 0, film row 2 and news row 1, all empty cells.
    for (const IndexPath &dead : {IndexPath::forItem(0, 3), IndexPath::forItem(2, 1), IndexPath::forItem(1, 0)}) {
        QWidget *cell = grid->cellForItem(dead);
        reveal(cell);
        TAP(cell);
    }
    clock->advance(0.5);
    // Taps on empty cells push nothing.
    QCOMPARE(nav()->count(), 1);
}

QTEST_MAIN(RecommendTest)
#include "tst_recommend.moc"
