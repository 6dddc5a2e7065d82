// The full recommended-for-you grid against the sample service: its two requests, the
// pull-down, the rows and what a tap and the hand-over open.

#include "AppManager.h"
#include "AppSettings.h"
#include "AppTheme.h"
#include "ControlViewController.h"
#include "CustomNavigationController.h"
#include "ImageLoader.h"
#include "MovieCollectionViewCell.h"
#include "RecommendForYouViewController.h"
#include "RemoteServerManager.h"
#include "SampleService.h"
#include "Scheduler.h"
#include "ScopedTheme.h"
#include "ScreenTest.h"
#include "Text.h"
#include "VideoPlayViewController.h"
#include "ViewTestHelpers.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Drives the recommended-for-you screen against the sample service with a test clock. Each test
// pushes the screen over a plain root controller in a window, lets both opening replies arrive,
// then moves the clock to see what gets applied and when. init signs kUser in and points the app's
// recmd.itu.mix entry at the service before any test opens the screen, so both requests carry that
// token. Faults set on the entry's path delay or fail the replies. sentIdentities and requestsTo
// read back what was asked.
const QString kUser = u"foryou@tolva.test"_s;
const QString kKeyPair = u"appKey=C1800BBE66A21A79&appScrect=01"_s;

// Shorthand for the shared request manager; pullDown clears its log of sent requests so only what
// the pull-down sends is compared.
RemoteServerManager &manager()
{
    return RemoteServerManager::shareInstance();
}

} // namespace

// Every slot starts from init's fresh state and ends in cleanup. screen is a QPointer, so it reads
// null once the navigation stack that owns the screen is deleted.
class RecommendForYouTest : public QObject, public ScreenTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void openingAsksTwice();
    void headerSpinsUntilTheRefreshIsApplied();
    void sevenItemsMakeThreeRows();
    void pullDown_data();
    void pullDown();
    void failedRequestsEndTheHeader();
    void tapOpensTheVideo_data();
    void tapOpensTheVideo();
    void handOverPushesTheRemoteControl();

private:
    RecommendForYouViewController *open();
    // Only the URL's path is taken; requestsTo and setFault are given this path.
    QString forYouPath() const { return service.serviceUrl(u"recmd.itu.mix"_s).path(); }

    QPointer<RecommendForYouViewController> screen;
};

// The service starts once for the whole run and the user is registered once; each init then signs
// that user in anew.
void RecommendForYouTest::initTestCase()
{
    QVERIFY(startService());
    service.addUser(kUser, u"secret1"_s);
}

void RecommendForYouTest::init()
{
    // resetState comes first; the URL entry, token and login flag set after it would otherwise be
    // reset by it.
    resetState();
    useAppTheme();
    AppManager &app = AppManager::instance();
    // Maps the recmd.itu.mix key to the sample service's URL, the same URL forYouPath takes its
    // path from.
    app.urlDictionary.insert(u"recmd.itu.mix"_s, service.serviceUrl(u"recmd.itu.mix"_s).toString());
    // The token comes from the service, so openingAsksTwice can rebuild the exact query from
    // AppManager's copy.
    app.accessToken = service.signIn(kUser);
    app.isUserLogin = true;
}

void RecommendForYouTest::cleanup()
{
    tearDown();
}

// Pushed over a tab root, as the home pushes it; both replies in, none applied yet.
RecommendForYouViewController *RecommendForYouTest::open()
{
    openWindow();
    // A plain root controller sits beneath, so the screen is pushed over a tab root and
    // navigationController() is set.
    auto nav = std::make_unique<CustomNavigationController>(std::make_unique<CustomViewController>());
    auto owned = std::make_unique<RecommendForYouViewController>();
    owned->hidesBottomBarWhenPushed = true;
    // Ownership moves into the stack on the next line; only the guarded pointer stays here.
    screen = owned.get();
    nav->pushViewController(std::move(owned), false);
    (*window)->setRootViewController(std::move(nav));
    (void)settle(); // a failure fails the test; the caller goes on with what there is
    return screen;
}

void RecommendForYouTest::openingAsksTwice()
{
    open();
    // Both requests go out on opening, in this order: first-load, then refresh.
    QCOMPARE(sentIdentities(),
             QStringList({"GET HOME_RECOMMEND_FOR_YOU_TYPE", "GET HOME_RECOMMEND_FOR_YOU_REFRESH_TYPE"}));
    const QList<ServerRequest> requests = service.requestsTo(forYouPath());
    QCOMPARE(requests.size(), 2);
    // Both carry the same query: the key pair, the escaped token, then page 1 of size 1.
    const QString expected =
        kKeyPair + u"&token="_s + Text::escapeComponent(AppManager::instance().accessToken) + u"&pageSize=1&pageNo=1"_s;
    for (const ServerRequest &request : requests) {
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(QString::fromLatin1(request.rawQuery), expected);
    }
    QCOMPARE(screen->m_viewNaviBar()->m_labelTitle()->text(), u"为您推荐"_s);
    // The grid starts below the 44-point bar and fills the rest of a 320 by 568 window, 524 points
    // high.
    QCOMPARE(ui::frame(screen->collectionView()), QRectF(0, 44, 320, 568 - 44));
}

void RecommendForYouTest::headerSpinsUntilTheRefreshIsApplied()
{
    open();
    RefreshControl *header = screen->refreshHeader();
    QCOMPARE(header->title(RefreshControl::State::Idle), u"下拉可以刷新"_s);
    QCOMPARE(header->title(RefreshControl::State::Pulling), u"松开即可刷新..."_s);
    QCOMPARE(header->title(RefreshControl::State::Refreshing), u"加载中..."_s);
    // The first-load reply fills the grid at once; the refresh reply waits half a second.
    QCOMPARE(screen->recommendForYouArr.size(), 7);
    QVERIFY(header->isRefreshing());
    // Emptying the array shows when the refresh reply writes it again: still empty at 0.49 s,
    // holding 7 again at 0.50 s.
    screen->recommendForYouArr.clear();
    clock->advance(0.49);
    QVERIFY(header->isRefreshing());
    QVERIFY(screen->recommendForYouArr.isEmpty());
    clock->advance(0.01);
    QVERIFY(!header->isRefreshing());
    QCOMPARE(screen->recommendForYouArr.size(), 7);
}

void RecommendForYouTest::sevenItemsMakeThreeRows()
{
    open();
    // Past the half-second wait, so the refresh reply is applied and the header has ended.
    clock->advance(0.5);
    CollectionView *grid = screen->collectionView();
    QCOMPARE(grid->numberOfItems(0), 7);
    QMap<qreal, int> rows; // top edge -> items
    for (int i = 0; i < 7; ++i)
        ++rows[grid->frameForItem(IndexPath::forItem(i, 0)).top()];
    // Seven items at three per row give rows of 3, 3 and 1.
    QCOMPARE(rows.values(), QList<int>({3, 3, 1}));
    // Rows are 164 tall with 7-point gaps, so tops fall at 7, 178 and 349.
    QCOMPARE(rows.keys(), QList<qreal>({7, 7 + 164 + 7, 7 + 2 * (164 + 7)}));
    // Three 97-wide cells with four 7-point gaps take 4 × 7 + 3 × 97 = 319 of the 320 points.
    QCOMPARE(grid->frameForItem(IndexPath::forItem(0, 0)), QRectF(7, 7, 97, 164));
    auto *cell = qobject_cast<MovieCollectionViewCell *>(grid->cellForItem(IndexPath::forItem(2, 0)));
    QVERIFY(cell);
    TAKE_VIEW(Label, title, cell, MovieCollectionViewCell::kTitleTag);
    // The third cell's label must show the text RecordJson::keyText makes from the third item's
    // title.
    QCOMPARE(title->text(), RecordJson::keyText(screen->recommendForYouArr.at(2).title));
    QCOMPARE(title->textColor(), ui::rgb(43, 43, 43));
}

void RecommendForYouTest::pullDown_data()
{
    QTest::addColumn<int>("status"); // of the pull-down's reply; 0: none
    QTest::newRow("answered") << 0;
    // A 500 reply for the pull-down request only; the opening replies are already in.
    QTest::newRow("failed") << 500;
}

void RecommendForYouTest::pullDown()
{
    QFETCH(int, status);
    open();
    clock->advance(0.5);
    // Cleared, so sentIdentities holds only what the pull-down sends.
    manager().clearSentRequests();
    if (status) {
        HttpFault fault;
        fault.status = status;
        fault.delayMs = 300; // after the finger has let go
        service.setFault(forYouPath(), fault);
    }
    // A full grid still asks again, or nothing would end the header. The finger pulls the
    // grid down although its seven posters do not fill the screen.
    RefreshControl *header = screen->refreshHeader();
    // A 150-point drag over 0.25 s of the test clock starts the header.
    DRAG(screen->collectionView(), QPointF(0, 150), *clock, 0.25);
    QVERIFY(header->isRefreshing());
    SETTLE();
    QCOMPARE(sentIdentities(), QStringList({"GET HOME_RECOMMEND_FOR_YOU_REFRESH_TYPE"}));
    // An answered pull-down keeps spinning through its half-second wait, while the failure, coming
    // after 300 ms, has already ended it.
    QCOMPARE(header->isRefreshing(), status == 0);
    clock->advance(0.5);
    QVERIFY(!header->isRefreshing());
    QCOMPARE(screen->recommendForYouArr.size(), 7); // a failure leaves the grid as it was
}

void RecommendForYouTest::failedRequestsEndTheHeader()
{
    HttpFault fault;
    fault.status = 500;
    // No delay is set, so both opening replies fail while open() settles.
    service.setFault(forYouPath(), fault);
    open();
    // Nothing is retried: still only the two opening requests.
    QCOMPARE(service.requestsTo(forYouPath()).size(), 2);
    QVERIFY(!screen->refreshHeader()->isRefreshing());
    QVERIFY(screen->recommendForYouArr.isEmpty());
    QCOMPARE(screen->collectionView()->numberOfItems(0), 0);
}

void RecommendForYouTest::tapOpensTheVideo_data()
{
    QTest::addColumn<int>("item");
    QTest::newRow("first") << 0;
    // Item 6 is the seventh, alone in the third row.
    QTest::newRow("last, alone in its row") << 6;
}

void RecommendForYouTest::tapOpensTheVideo()
{
    QFETCH(int, item);
    open();
    clock->advance(0.5);
    CollectionView *grid = screen->collectionView();
    // Scrolled without animation, so cellForItem finds a cell for the item even if it started off
    // screen.
    grid->scrollToItem(IndexPath::forItem(item, 0), false);
    TAP(grid->cellForItem(IndexPath::forItem(item, 0)));
    // Half a second for the push to finish before the top controller is read.
    clock->advance(0.5);
    auto *video = qobject_cast<VideoPlayViewController *>(screen->navigationController()->topViewController());
    QVERIFY(video);
    const MovieListModel &tapped = screen->recommendForYouArr.at(item);
    QCOMPARE(video->movieType(), u"VOD_TYPE"_s);
    QCOMPARE(video->playVideoName(), tapped.title);
    QCOMPARE(video->playIds(), tapped.ids);
    QCOMPARE(video->playVideoIds(), tapped.videoId);
    QCOMPARE(video->playClassIds(), tapped.classId);
    // The screen itself is the video screen's delegate.
    QCOMPARE(video->videoPlayDelegate(), static_cast<VideoPlayDelegate *>(screen.data()));
}

void RecommendForYouTest::handOverPushesTheRemoteControl()
{
    open();
    QVERIFY(!screen->m_viewNaviBar()->toolView()); // the tool buttons are gone from the bar
    const QVariantMap videoDict{{"videoId", "1001"}, {"videoType", "M"}, {"videoName", "示例"}, {"seriesIndex", 2}};
    // Called directly with a sample map; the control screen must get the same map unchanged.
    screen->showBeamoControlViewWithData(videoDict);
    clock->advance(0.5);
    auto *control = qobject_cast<ControlViewController *>(screen->navigationController()->topViewController());
    QVERIFY(control);
    QCOMPARE(control->videoDict(), videoDict);
    QVERIFY(control->hidesBottomBarWhenPushed);
}

QTEST_MAIN(RecommendForYouTest)
#include "tst_recommendforyou.moc"
