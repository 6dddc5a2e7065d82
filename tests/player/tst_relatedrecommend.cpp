// The related videos against the sample service, in both of their places: the "相关推荐" tab
// under the player and the player's full-screen panel. One routine serves both, so most cases
// run for each; then the module's tap through the real video screen.
#include "AppManager.h"
#include "AppSettings.h"
#include "CustomControls.h"
#include "CustomNavigationController.h"
#include "CustomViewController.h"
#include "FakeMoviePlayer.h"
#include "ModuleLoads.h"
#include "MovieCollectionViewCell.h"
#include "MovieRelateRecommendView.h"
#include "ProgressHUD.h"
#include "RelatedRecommendViewController.h"
#include "RemoteServerManager.h"
#include "SampleService.h"
#include "Scheduler.h"
#include "ScreenTest.h"
#include "ServiceConstants.h"
#include "VideoPlayViewController.h"
#include "ViewTestHelpers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Row tags for the data-driven cases; open builds the module only for kModule, and any other value
// builds the panel.
const QString kModule = u"module"_s;
const QString kPanel = u"panel"_s;

// The video screen's side of the module and the player's side of the panel.
class Receiver : public QObject, public RelatedRecommendDelegate, public MovieReleatedDelegate
{
public:
    // Both delegate callbacks append here, so a case checks one list whichever form it runs.
    QList<MovieListModel> picks;
    void relatedMovieSelectWithData(const MovieListModel &video) override { picks << video; }
    void movieRelatedVideoChangeWithData(const MovieListModel &video) override { picks << video; }
};

// A related-videos reply of n videos.
QByteArray relatedBody(int count)
{
    // Ids run "91", "92", …, with titles 新片1, 新片2, …, under tolva.list. A count of 2 gives ids 91
    // and 92; a count of 0 gives an empty list, the "no videos" reply.
    QJsonArray list;
    for (int i = 1; i <= count; ++i)
        list.append(QJsonObject{{"id", u"9%1"_s.arg(i)}, {"title", u"新片%1"_s.arg(i)}, {"playCount", "12"}});
    return QJsonDocument(QJsonObject{{"tolva", QJsonObject{{"list", list}}}}).toJson(QJsonDocument::Compact);
}

} // namespace

// One set of helpers reaches the request, grid, header and busy indicators of either form, so each
// case body serves the module and the panel alike.
class RelatedRecommendTest : public QObject, public ScreenTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void queryOfVideo123InTv_data();
    void queryOfVideo123InTv();
    void tenPostersAndTheTap_data();
    void tenPostersAndTheTap();
    void firstLoadOnceWhileVideosAreShown_data();
    void firstLoadOnceWhileVideosAreShown();
    void pullDownReplacesTheListHalfASecondAfterItsReply_data();
    void pullDownReplacesTheListHalfASecondAfterItsReply();
    void failedFirstLoadHidesItsBusyIndicator_data();
    void failedFirstLoadHidesItsBusyIndicator();
    void failedPullDownEndsTheHeader_data();
    void failedPullDownEndsTheHeader();

    void moduleTapRebuildsTheScreenForThatVideo();

private:
    // Records the module loads; only the last case reads it.
    ModuleLoads moduleLoads;
    // The module (asked as the screen asks at a showing) or a new panel, for the video.
    void open(const QString &form, const QString &type, const QString &videoId);
    void showAgain(const QString &type, const QString &videoId);
    QWidget *host() const;
    QList<MovieListModel> relatedArr() const;
    CollectionView *grid() const;
    RefreshControl *header() const;
    bool waitForReplies();
    QString path() const { return service.serviceUrl(u"recmd.iti"_s).path(); }
    QList<ServerRequest> sent() const { return service.requestsTo(path()); }

    // Made fresh in init and released in cleanup after tearDown, so it lives as long as the views
    // that report to it.
    std::unique_ptr<Receiver> receiver;
    // Set only by the module form; each helper below uses the module when this pointer is non-null
    // and the panel otherwise.
    QPointer<RelatedRecommendViewController> module;
    QPointer<MovieRelateRecommendView> panel;
};

void RelatedRecommendTest::initTestCase()
{
    QVERIFY(startService());
}

void RelatedRecommendTest::init()
{
    resetState();
    receiver = std::make_unique<Receiver>();
}

void RelatedRecommendTest::cleanup()
{
    tearDown();
    receiver.reset();
}

void RelatedRecommendTest::open(const QString &form, const QString &type, const QString &videoId)
{
    openWindow();
    if (form == kModule) {
        // 289 is the module's height, and it is also the height its grid reports in
        // tenPostersAndTheTap.
        auto page = std::make_unique<RelatedRecommendViewController>(289);
        page->setRelatedRecommendDelegate(receiver.get());
        module = page.get();
        (*window)->setRootViewController(std::move(page));
        module->requestRelatedRecommendWithType(type, videoId, u"RELATED_TYPE"_s);
    } else {
        // The player's side-bar holder: 320 × 300 in full screen.
        auto stage = std::make_unique<CustomViewController>();
        QWidget *root = stage->view();
        (*window)->setRootViewController(std::move(stage));
        // Parented to the stage's view, so the widget tree owns it and the test keeps only a
        // QPointer.
        panel = new MovieRelateRecommendView(QRectF(0, 0, 320, 300), type, videoId, root);
        panel->setMovieReleatedDelegate(receiver.get());
        panel->show();
    }
    // Lets the fake clock run the work that opening scheduled.
    clock->advance(0.1);
}

void RelatedRecommendTest::showAgain(const QString &type, const QString &videoId)
{
    if (module)
        module->requestRelatedRecommendWithType(type, videoId, u"RELATED_TYPE"_s);
    else
        panel->requestRelatedRecommendWithType(type, videoId, u"RELATED_TYPE"_s);
}

QWidget *RelatedRecommendTest::host() const
{
    // The widget whose busy indicators the cases count: the module's view, or the panel itself.
    return module ? module->view() : static_cast<QWidget *>(panel.data());
}

QList<MovieListModel> RelatedRecommendTest::relatedArr() const
{
    return module ? module->relatedArr() : panel->relatedArr();
}

CollectionView *RelatedRecommendTest::grid() const
{
    return module ? module->collectionView() : panel->collectionView();
}

RefreshControl *RelatedRecommendTest::header() const
{
    return module ? module->headerControl() : panel->headerControl();
}

bool RelatedRecommendTest::waitForReplies()
{
    // Waits up to 15 s for the manager to have no request in flight, then moves the fake clock on
    // 0.05 s so work scheduled on the reply runs; the wait's result goes to the caller's QVERIFY.
    const bool done =
        QTest::qWaitFor([] { return RemoteServerManager::shareInstance().activeRequestCount() == 0; }, 15000);
    clock->advance(0.05);
    return done;
}

void RelatedRecommendTest::queryOfVideo123InTv_data()
{
    // Every data-driven case reuses these rows: one per form.
    QTest::addColumn<QString>("form");
    QTest::newRow("module") << kModule;
    QTest::newRow("panel") << kPanel;
}

// The id and the word before the key pair, an empty item, then page 1 of 10; the pull-down asks
// the same with its own identity.
void RelatedRecommendTest::queryOfVideo123InTv()
{
    QFETCH(QString, form);
    open(form, u"tv"_s, u"123"_s);
    QVERIFY(waitForReplies());
    // A second request, sent by the pull-down header.
    header()->beginRefreshing();
    QVERIFY(waitForReplies());
    // The exact raw query, including the key order and the empty item between "&&"; the first load
    // and the pull-down must both send it.
    const QByteArray query = "videoId=123&columnType=tv&appKey=" + QByteArray(ServiceConstants::appKey.data()) +
                             "&appScrect=" + QByteArray(ServiceConstants::appScrect.data()) + "&&pageNo=1&pageSize=10";
    const QList<ServerRequest> requests = sent();
    QCOMPARE(requests.size(), 2);
    for (const ServerRequest &request : requests) {
        QCOMPARE(request.method, "GET");
        QCOMPARE(request.rawQuery, query);
    }
    QStringList identities;
    for (const auto &request : RemoteServerManager::shareInstance().sentRequests())
        if (request.url.contains(path()))
            identities << request.identity;
    // The last two requests to this path, in the order they were sent: the first load's identity,
    // then the pull-down's.
    QCOMPARE(identities.mid(identities.size() - 2), (QStringList{u"RELATED_TYPE"_s, u"RELATED_REFRESH_TYPE"_s}));
}

void RelatedRecommendTest::tenPostersAndTheTap_data()
{
    QTest::addColumn<QString>("form");
    // Per form: the colour of a cell's title and the colour of the busy indicator's box.
    QTest::addColumn<QColor>("titleColor");
    QTest::addColumn<QColor>("busyBox");
    QTest::newRow("module") << kModule << ui::rgb(43, 43, 43) << CustomControls::blackHalf();
    QTest::newRow("panel") << kPanel << QColor(Qt::white) << QColor(Qt::transparent);
}

// The sample video has 11 related videos: page 1 shows 10, in rows of 97 × 164 spaced 7.
void RelatedRecommendTest::tenPostersAndTheTap()
{
    QFETCH(QString, form);
    QFETCH(QColor, titleColor);
    QFETCH(QColor, busyBox);
    // The reply is held until the busy indicator has been seen: it may otherwise come in while
    // the window opens.
    HttpFault held;
    // With noAnswer the service holds its reply, so the busy indicator can be checked while the
    // single request waits; releaseHeld then lets the reply go.
    held.noAnswer = true;
    service.setFault(path(), held);
    open(form, u"tv"_s, service.sampleVideoId(u"tv"_s));
    QTRY_COMPARE(sent().size(), 1);
    const QList<ProgressHUD *> busy = ProgressHUD::allHUDsForView(host());
    QCOMPARE(busy.size(), 1);
    QCOMPARE(busy.first()->color, busyBox);
    service.clearFaults();
    service.releaseHeld();
    QVERIFY(waitForReplies());
    QVERIFY(ProgressHUD::allHUDsForView(host()).isEmpty());
    // Lets the indicator's fade time pass before the grid is checked.
    clock->advance(ProgressHUD::kFadeSeconds);

    // The sample has 11 related videos and a page holds 10, so 10 are shown.
    QCOMPARE(relatedArr().size(), 10);
    QCOMPARE(grid()->numberOfItems(0), 10);
    QCOMPARE(ui::frame(grid()), QRectF(0, 0, 320, form == kModule ? 289 : 300));
    // Three to a row: the third item's x of 216 is 7 + 2 × (97 + 7.5), and item 3 opens the second
    // row at y 178 = 7 + 164 + 7.
    QCOMPARE(grid()->frameForItem(IndexPath::forItem(0, 0)), QRectF(7, 7, 97, 164));
    QCOMPARE(grid()->frameForItem(IndexPath::forItem(2, 0)), QRectF(216, 7, 97, 164));
    QCOMPARE(grid()->frameForItem(IndexPath::forItem(3, 0)), QRectF(7, 178, 97, 164));
    auto *cell = qobject_cast<MovieCollectionViewCell *>(grid()->cellForItem(IndexPath::forItem(3, 0)));
    QVERIFY(cell);
    auto *title = ui::viewWithTag<Label>(cell, MovieCollectionViewCell::kTitleTag);
    QCOMPARE(title->text(), RecordJson::keyText(relatedArr().at(3).title));
    QCOMPARE(title->textColor(), titleColor);

    // Tapping the fourth cell reports that video once, with the same ids as its list entry.
    TAP(cell);
    QCOMPARE(receiver->picks.size(), 1);
    QCOMPARE(RecordJson::keyText(receiver->picks.first().ids), RecordJson::keyText(relatedArr().at(3).ids));
    // The pick changes nothing of the list's own.
    QCOMPARE(relatedArr().size(), 10);
}

void RelatedRecommendTest::firstLoadOnceWhileVideosAreShown_data()
{
    queryOfVideo123InTv_data();
}

void RelatedRecommendTest::firstLoadOnceWhileVideosAreShown()
{
    QFETCH(QString, form);
    service.setReplyBody(path(), relatedBody(0));
    open(form, u"tv"_s, service.sampleVideoId(u"tv"_s));
    QVERIFY(waitForReplies());
    // An empty reply: the next showing asks again.
    showAgain(u"tv"_s, service.sampleVideoId(u"tv"_s));
    QVERIFY(waitForReplies());
    // Two requests: the empty reply let the second showing ask again.
    QCOMPARE(sent().size(), 2);
    service.setReplyBody(path(), relatedBody(3));
    showAgain(u"tv"_s, service.sampleVideoId(u"tv"_s));
    QVERIFY(waitForReplies());
    QCOMPARE(relatedArr().size(), 3);
    showAgain(u"tv"_s, service.sampleVideoId(u"tv"_s));
    QVERIFY(waitForReplies());
    // With videos already shown, the fourth showing sends nothing, so the count stays at 3 and no
    // busy indicator is left behind.
    QCOMPARE(sent().size(), 3);
    QVERIFY(ProgressHUD::allHUDsForView(host()).isEmpty());
}

void RelatedRecommendTest::pullDownReplacesTheListHalfASecondAfterItsReply_data()
{
    queryOfVideo123InTv_data();
}

void RelatedRecommendTest::pullDownReplacesTheListHalfASecondAfterItsReply()
{
    QFETCH(QString, form);
    open(form, u"tv"_s, service.sampleVideoId(u"tv"_s));
    QVERIFY(waitForReplies());
    QCOMPARE(relatedArr().size(), 10);
    service.setReplyBody(path(), relatedBody(2));
    // Pull-down after a first load of 10; the reply now holds 2.
    header()->beginRefreshing();
    // A refresh shows no busy indicator: the header spins.
    QVERIFY(ProgressHUD::allHUDsForView(host()).isEmpty());
    QVERIFY(waitForReplies());
    QCOMPARE(sent().size(), 2);
    QCOMPARE(sent().last().param(u"videoId"_s), service.sampleVideoId(u"tv"_s));
    // waitForReplies already moved the clock 0.05 s, so it now stands 0.45 s after the reply: the
    // old list is still shown and the header still spins.
    clock->advance(0.4);
    QCOMPARE(relatedArr().size(), 10);
    QVERIFY(header()->isRefreshing());
    // At 0.55 s the half-second delay has passed: list and grid hold the 2 new videos and the
    // header has stopped.
    clock->advance(0.1);
    QCOMPARE(relatedArr().size(), 2);
    QCOMPARE(grid()->numberOfItems(0), 2);
    QVERIFY(!header()->isRefreshing());
}

void RelatedRecommendTest::failedFirstLoadHidesItsBusyIndicator_data()
{
    queryOfVideo123InTv_data();
}

// The busy indicators no longer pile up on each showing after a failure.
void RelatedRecommendTest::failedFirstLoadHidesItsBusyIndicator()
{
    QFETCH(QString, form);
    HttpFault fault;
    fault.status = 500;
    service.setFault(path(), fault);
    open(form, u"tv"_s, service.sampleVideoId(u"tv"_s));
    QVERIFY(waitForReplies());
    // The failed first load removes its busy indicator and leaves the list empty.
    QVERIFY(ProgressHUD::allHUDsForView(host()).isEmpty());
    QVERIFY(relatedArr().isEmpty());
    service.clearFault(path());
    showAgain(u"tv"_s, service.sampleVideoId(u"tv"_s));
    // The next showing adds exactly one indicator, not a second one beside a leftover.
    QCOMPARE(ProgressHUD::allHUDsForView(host()).size(), 1);
    QVERIFY(waitForReplies());
    QVERIFY(ProgressHUD::allHUDsForView(host()).isEmpty());
    QCOMPARE(relatedArr().size(), 10);
}

void RelatedRecommendTest::failedPullDownEndsTheHeader_data()
{
    queryOfVideo123InTv_data();
}

void RelatedRecommendTest::failedPullDownEndsTheHeader()
{
    QFETCH(QString, form);
    open(form, u"tv"_s, service.sampleVideoId(u"tv"_s));
    QVERIFY(waitForReplies());
    HttpFault fault;
    fault.dropConnection = true;
    service.setFault(path(), fault);
    header()->beginRefreshing();
    QVERIFY(waitForReplies());
    // The failed pull-down stops the header and keeps the 10 videos already shown.
    QVERIFY(!header()->isRefreshing());
    QCOMPARE(relatedArr().size(), 10);
    // The next pull-down works again.
    service.clearFault(path());
    service.setReplyBody(path(), relatedBody(1));
    header()->beginRefreshing();
    QVERIFY(waitForReplies());
    // 0.05 s from waitForReplies plus 0.5 s passes the half-second delay, so the list is replaced
    // by then.
    clock->advance(0.5);
    QCOMPARE(relatedArr().size(), 1);
}

// Through the real screen: the "相关推荐" tab's fourth poster rebuilds the screen for that video,
// which opens on "剧集" again and loads the new video's episodes.
void RelatedRecommendTest::moduleTapRebuildsTheScreenForThatVideo()
{
    // Fake players take the back-end's place, so the real screen can be built without playback.
    FakeMoviePlayers fakes;
    openWindow();
    (*window)->setRootViewController(
        std::make_unique<CustomNavigationController>(std::make_unique<CustomViewController>()));
    MovieListModel item;
    item.ids = service.sampleVideoId(u"tv"_s);
    item.videoId = item.ids;
    item.classId = u"M"_s;
    item.title = u"长河落日"_s;
    auto screen = VideoPlayViewController::forListItem(item, nullptr);
    QPointer<VideoPlayViewController> video = screen.get();
    qobject_cast<NavigationController *>((*window)->rootViewController())->pushViewController(std::move(screen), true);
    // The push was animated; half a second lets it finish before the replies are awaited.
    clock->advance(0.5);
    QVERIFY(waitForReplies());
    QPointer<TabPagerController> pager = video->videoScrollView();
    // Tab 2 is the "相关推荐" tab; showing it makes the screen create the related module, which it
    // keeps in movieDict.
    TAP(pager->tabViewAtIndex(2));
    clock->advance(0.5);
    QPointer<RelatedRecommendViewController> related =
        qobject_cast<RelatedRecommendViewController *>(video->movieDict.value(VideoPlayViewController::kRelatedKey));
    QVERIFY(related);
    QVERIFY(waitForReplies());
    clock->advance(ProgressHUD::kFadeSeconds);
    QCOMPARE(related->relatedArr().size(), 10);
    const MovieListModel fourth = related->relatedArr().at(3);
    auto *cell = related->collectionView()->cellForItem(IndexPath::forItem(3, 0));
    QVERIFY(cell);
    TAP(cell);
    QVERIFY(waitForReplies());
    // Runs pending deferred deletions so the old pager is really destroyed and its QPointer reads
    // null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!pager);
    QVERIFY(video->videoScrollView());
    // The rebuilt pager opens on tab 1, "剧集".
    QCOMPARE(video->videoScrollView()->activeTabIndex(), 1);
    QCOMPARE(video->currentVideoId(), RecordJson::keyText(fourth.ids));
    auto *series = qobject_cast<SeriesViewController *>(video->movieDict.value(VideoPlayViewController::kSeriesKey));
    QVERIFY(series);
    // The new series module's first load names the picked video's id.
    QVERIFY(moduleLoads.of(series).first().contains(RecordJson::keyText(fourth.ids)));
}

QTEST_MAIN(RelatedRecommendTest)
#include "tst_relatedrecommend.moc"
