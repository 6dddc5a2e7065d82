// The news and sports screen against the sample service: the tabs and the first request of
// each kind of page, the news list's paging and grid, the sectioned sports lists and their
// "更多", the football page's tag strip and its dropped late replies, what a clip opens, and
// the service's faults.

#include "AppManager.h"
#include "AppSettings.h"
#include "AppTheme.h"
#include "CustomNavigationController.h"
#include "FakeMoviePlayer.h"
#include "HomeRecommendHeadReusableView.h"
#include "ImageLoader.h"
#include "InformationCollectionViewCell.h"
#include "InformationViewController.h"
#include "RemoteServerManager.h"
#include "SampleService.h"
#include "Scheduler.h"
#include "ScopedTheme.h"
#include "ScreenTest.h"
#include "Text.h"
#include "VideoPlayViewController.h"
#include "ViewTestHelpers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The shared RemoteServerManager instance; its sentRequests() lists every request the app sent,
// whatever the path, which is how tests check that nothing at all went out.
RemoteServerManager &manager()
{
    return RemoteServerManager::shareInstance();
}

QStringList keysOf(const ServerRequest &request)
{
    // Keys come back in the order they were sent, duplicates kept, so a QCOMPARE against a list
    // checks the order as well as the set of keys.
    QStringList keys;
    for (const auto &pair : request.queryPairs)
        keys << pair.first;
    return keys;
}

// The identities the app sent under, in order, of the requests to one of the sample's paths.
QStringList identitiesTo(const QString &path)
{
    QStringList out;
    // Matching is on the URL path alone, so the query string plays no part; the result keeps the
    // order of sentRequests().
    for (const auto &request : manager().sentRequests())
        if (QUrl(request.url).path() == path)
            out << request.identity;
    return out;
}

// A news reply of `count` clips "<prefix>1".. out of totalPage pages.
QByteArray newsReply(int totalPage, int count, const QString &prefix)
{
    QJsonArray list;
    // Ids and urls count from 801: with count 3 and prefix "新", the ids are "801".."803" and the
    // titles "新1".."新3".
    for (int i = 1; i <= count; ++i)
        list.append(QJsonObject{{"id", QString::number(800 + i)},
                                {"title", prefix + QString::number(i)},
                                {"image", ""},
                                {"url", u"http://127.0.0.1:9/clip/%1.mp4"_s.arg(800 + i)}});
    // The body nests totalPage and the list under "tolva", compact JSON; tests hand it to
    // setReplyBody for one path.
    return QJsonDocument(QJsonObject{{"tolva", QJsonObject{{"totalPage", totalPage}, {"list", list}}}})
        .toJson(QJsonDocument::Compact);
}

HttpFault faultOf(int kind)
{
    // The kind is the row index of failuresLeaveNoIndicator_data: 0 gives status 500, 1 a default
    // fault marked as a malformed body, and any other value a dropped connection.
    HttpFault fault = kind == 0 ? HttpFault::withStatus(500) : kind == 1 ? HttpFault() : HttpFault::dropped();
    fault.malformedBody = kind == 1;
    return fault;
}

// The sports column's tab titles in order; index 1 is always the football page, whatever its
// title.
const QStringList kSportsTabs{u"热点"_s, u"足球"_s, u"篮球"_s, u"网球"_s};
// The football page's tag strip in order; strip button i carries view tag i + 1.
const QStringList kLeagues{u"中超"_s, u"英超"_s, u"西甲"_s, u"德甲"_s, u"意甲"_s, u"法甲"_s, u"欧冠"_s};

} // namespace

class NewsSportsTest : public QObject, public ScreenTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void newsColumnsAskPerTab_data();
    void newsColumnsAskPerTab();
    void sportsTabsAskTheirOwn();
    void knownConfigurationWithoutTheColumn();
    void newsListPages();
    void newsGridInsideAndPushed();
    void sectionsShowAtMostFour();
    void moreButtonsPushSectionLists_data();
    void moreButtonsPushSectionLists();
    void footballPageChoosesTags_data();
    void footballPageChoosesTags();
    void lateReplyOfAnEarlierTagIsDropped();
    void clipsOpenTheNewsVideo();
    void failuresLeaveNoIndicator_data();
    void failuresLeaveNoIndicator();

private:
    InformationViewController *open(const QString &column);
    bool tapTab(int index);
    template<class Page>
    Page *page(int index) const
    {
        // Null when no screen is open or the page at that index is of another type, so callers
        // QVERIFY the result before using it.
        return screen ? qobject_cast<Page *>(screen->pageAtIndex(index)) : nullptr;
    }
    SportsViewController *football() const { return page<SportsViewController>(1); }
    QString composePath(const QString &column) const { return u"/api/v1/compose/%1.json"_s.arg(column); }
    // Both paths come from the sample service's own URLs for the two names that init writes into
    // the app's url dictionary.
    QString groupsPath() const { return service.serviceUrl(u"edit.feature.detail"_s).path(); }
    QString configPath() const { return service.serviceUrl(u"edit.feature.config"_s).path(); }
    bool waitForRequests(const QString &path, int count)
    {
        // Waits up to 5 s for an exact count, so a request too many never matches and fails the
        // check as well.
        return QTest::qWaitFor([&] { return service.requestsTo(path).size() == count; }, 5000);
    }

    // Rebuilt in init and released in cleanup, so no test sees another test's players.
    std::unique_ptr<FakeMoviePlayers> players;
    QPointer<NavigationController> nav;
    // QPointer members become null when their controllers are destroyed, so page() and tapTab()
    // can test them instead of touching freed objects.
    QPointer<InformationViewController> screen;
};

void NewsSportsTest::initTestCase()
{
    // The sample service starts once for the whole run; each test only resets state against it.
    QVERIFY(startService());
    collectToasts();
}

void NewsSportsTest::init()
{
    resetState();
    // Written after resetState, so each test starts with both names pointing at the sample
    // service.
    for (const QString &name : {u"edit.feature.config"_s, u"edit.feature.detail"_s})
        AppManager::instance().urlDictionary.insert(name, service.serviceUrl(name).toString());
    useAppTheme();
    players = std::make_unique<FakeMoviePlayers>();
}

void NewsSportsTest::cleanup()
{
    // tearDown runs while the fake players still exist; they are released only after it.
    tearDown();
    players.reset();
}

// Pushed over a tab root, tab bar hidden, as the category grid and the home push it.
InformationViewController *NewsSportsTest::open(const QString &column)
{
    auto owned = std::make_unique<InformationViewController>(column);
    owned->hidesBottomBarWhenPushed = true;
    // The raw pointer is taken before ownership moves to the navigation stack, which then owns the
    // controller.
    screen = owned.get();
    nav = pushInWindow(std::move(owned));
    return screen;
}

bool NewsSportsTest::tapTab(int index)
{
    // The tab label is found by view tag kFirstTabTag + index inside the pager's view; a missing
    // screen, pager or label makes the tap fail and the function return false, so callers wrap it
    // in QVERIFY.
    TabPagerController *pager = screen ? screen->infoScrollView() : nullptr;
    QWidget *label = pager ? ui::viewWithTag(pager->view(), InformationViewController::kFirstTabTag + index) : nullptr;
    if (!ViewTest::tap(label, __FILE__, __LINE__))
        return false;
    // Half a second of test clock lets the timed work the tap starts run before the caller checks
    // anything.
    ViewTest::advance(*clock, 0.5);
    return true;
}

// The tabs and first requests ----------------------------------------------------------------

void NewsSportsTest::newsColumnsAskPerTab_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("tabs");
    // Each row gives a column, its expected bar title and the tab titles the sample's
    // configuration holds for it.
    QTest::newRow("information") << u"information"_s << u"资讯"_s << QStringList{u"国内"_s, u"国际"_s, u"科技"_s};
    QTest::newRow("joy") << u"joy"_s << u"娱乐"_s << QStringList{u"明星"_s, u"电影"_s};
}

void NewsSportsTest::newsColumnsAskPerTab()
{
    QFETCH(QString, column);
    QFETCH(QString, title);
    QFETCH(QStringList, tabs);
    open(column);
    // The column configuration, synchronously, since no column's tabs were known.
    QCOMPARE(service.requestsTo(configPath()).size(), 1);
    // The configuration asks for every column type, and no parameter is left empty in the query.
    QVERIFY(service.requestsTo(configPath()).first().rawQuery.endsWith("&columnType=all"));
    QVERIFY(!service.requestsTo(configPath()).first().rawQuery.contains("&&"));
    QCOMPARE(screen->m_viewNaviBar()->m_leftTitleLbl()->text(), title);
    QCOMPARE(screen->infoItemArr, tabs);
    TabPagerController *pager = screen->infoScrollView();
    // The pager fills a 320 by 568 screen below the 64-point bar.
    QCOMPARE(ui::frame(pager->view()), QRectF(0, 64, 320, 568 - 64));
    QCOMPARE(pager->tabCount(), int(tabs.size()));

    const QString path = composePath(column);
    // Tab 0 loads as the screen opens; every later tab loads only when tapped, so tab i brings the
    // request count to i + 1.
    for (int i = 0; i < tabs.size(); ++i) {
        if (i > 0)
            QVERIFY(tapTab(i));
        QVERIFY(waitForRequests(path, i + 1));
        QCOMPARE(ui::frame(pager->tabViewAtIndex(i)).width(), 80.0);
        // News columns keep their pages under index + 30: tab 2 of "information" sits under key
        // 32.
        QCOMPARE(screen->infoDic.value(i + 30), screen->pageAtIndex(i));
        auto *list = page<InformationListController>(i);
        QVERIFY(list);
        const ServerRequest sent = service.requestsTo(path).last();
        QCOMPARE(sent.method, QByteArray("POST"));
        // Key order is exact, with appScrect kept as the app spells it.
        QCOMPARE(keysOf(sent), (QStringList{u"appKey"_s, u"appScrect"_s, u"columnType"_s, u"columnTag"_s, u"pageNo"_s,
                                            u"pageSize"_s}));
        QCOMPARE(sent.param(u"columnType"_s), column);
        // Escaped once, by the query builder.
        QCOMPARE(sent.queryPairs.at(3).second, Text::escapeComponent(tabs.at(i)));
        QCOMPARE(sent.param(u"pageNo"_s), u"1"_s);
        QCOMPARE(sent.param(u"pageSize"_s), u"30"_s);
        SETTLE();
        ViewTest::advance(*clock, 0.5);
        // After the reply settles and half a second passes, the list holds clips and shows no busy
        // indicator.
        QVERIFY(!list->infoArray().isEmpty());
        QVERIFY(!ViewTest::isBusy(list->view()));
    }
    // Every tab's first page goes out under INFOLIST_TYPE, one request per tab.
    QCOMPARE(identitiesTo(path), QStringList(tabs.size(), u"INFOLIST_TYPE"_s));
    // A return to a tab sends nothing.
    QVERIFY(tapTab(0));
    SETTLE();
    // Still one request per tab after the return to tab 0.
    QCOMPARE(service.requestsTo(path).size(), tabs.size());
}

void NewsSportsTest::sportsTabsAskTheirOwn()
{
    open(u"sports"_s);
    QCOMPARE(screen->infoItemArr, kSportsTabs);
    // Tab 0: the sports news list, with empty type and tag names.
    const QString news = composePath(u"sports"_s);
    QVERIFY(waitForRequests(news, 1));
    const ServerRequest first = service.requestsTo(news).first();
    // The sports news list uses GET, whereas the news columns above POST.
    QCOMPARE(first.method, QByteArray("GET"));
    QCOMPARE(keysOf(first), (QStringList{u"appKey"_s, u"appScrect"_s, u"columnType"_s, u"columnTag"_s, u"typeName"_s,
                                         u"tagName"_s, u"pageSize"_s, u"pageNo"_s}));
    QCOMPARE(first.param(u"columnType"_s), u"sports"_s);
    QCOMPARE(first.param(u"columnTag"_s), u"热点"_s);
    // typeName and tagName are checked by position: both keys are sent with empty values.
    QCOMPARE(first.queryPairs.at(4).second, QString());
    QCOMPARE(first.queryPairs.at(5).second, QString());
    QCOMPARE(first.param(u"pageSize"_s), u"30"_s);
    QCOMPARE(identitiesTo(news), QStringList{u"INFOLIST_TYPE"_s});
    // Sports pages use other keys than news columns: 10 for tab 0, 11 for football and i + 20 for
    // the rest.
    QVERIFY(qobject_cast<InformationListController *>(screen->infoDic.value(10)));
    SETTLE();

    // Tab 1 is the football page, whatever its title: it asks for its first tag itself.
    QVERIFY(tapTab(1));
    QVERIFY(qobject_cast<SportsViewController *>(screen->infoDic.value(11)));
    QVERIFY(waitForRequests(groupsPath(), 1));
    // The football page's own first request names its first league, "足球-中超".
    QCOMPARE(service.requestsTo(groupsPath()).last().param(u"tags"_s), u"足球-中超"_s);
    SETTLE();

    // Tabs from the third on: the sectioned lists, under i + 20.
    for (int i = 2; i < kSportsTabs.size(); ++i) {
        QVERIFY(tapTab(i));
        // The count is i, not i - 1, because the football page already sent one: tab 2 makes the
        // second request, tab 3 the third.
        QVERIFY(waitForRequests(groupsPath(), i));
        auto *sections = qobject_cast<SportsListViewController *>(screen->infoDic.value(i + 20));
        QVERIFY(sections);
        QCOMPARE(sections->sportsType(), kSportsTabs.at(i));
        // The sectioned list fills what the 64-point bar and the 44-point tab strip leave: 568 -
        // 64 - 44 = 460.
        QCOMPARE(sections->viewHeight(), 568.0 - 64 - 44);
        const ServerRequest sent = service.requestsTo(groupsPath()).last();
        QCOMPARE(sent.method, QByteArray("GET"));
        QCOMPARE(keysOf(sent),
                 (QStringList{u"appKey"_s, u"appScrect"_s, u"columnType"_s, u"tags"_s, u"pageNo"_s, u"pageSize"_s}));
        QCOMPARE(sent.param(u"columnType"_s), u"sports"_s);
        QCOMPARE(sent.param(u"tags"_s), kSportsTabs.at(i));
        QCOMPARE(sent.param(u"pageNo"_s), u"1"_s);
        QCOMPARE(sent.param(u"pageSize"_s), u"30"_s);
        SETTLE();
    }
    // All three group requests, the football page's first one included, carry INFO_LEVEL_TYPE;
    // later tag taps on the football page use INFO_LEVEL_TWO_TYPE.
    QCOMPARE(identitiesTo(groupsPath()), QStringList(3, u"INFO_LEVEL_TYPE"_s));
    // Back to every tab: nothing more.
    for (int i = 0; i < kSportsTabs.size(); ++i)
        QVERIFY(tapTab(i));
    SETTLE();
    // Revisiting every tab adds no request to either path.
    QCOMPARE(service.requestsTo(groupsPath()).size(), 3);
    QCOMPARE(service.requestsTo(news).size(), 1);
}

void NewsSportsTest::knownConfigurationWithoutTheColumn()
{
    // With a configuration already held for some other column, the sports screen does not ask for
    // one and gets no tabs.
    AppManager::instance().itemDictionary.insert(u"film"_s, {u"动作"_s});
    open(u"sports"_s);
    SETTLE();
    QCOMPARE(screen->infoScrollView()->tabCount(), 0);
    QVERIFY(service.requestsTo(configPath()).isEmpty());
    // Stronger than the line above: no request of any kind left the app.
    QVERIFY(manager().sentRequests().isEmpty());
}

// The news list --------------------------------------------------------------------------------

void NewsSportsTest::newsListPages()
{
    const QString path = composePath(u"information"_s);
    // Page 1 of 2 with 30 clips, so a pull-up has one more page to ask for.
    service.setReplyBody(path, newsReply(2, 30, u"第一页"_s));
    open(u"information"_s);
    QVERIFY(waitForRequests(path, 1));
    SETTLE();
    ViewTest::advance(*clock, 0.5);
    auto *list = page<InformationListController>(0);
    QCOMPARE(list->infoArray().size(), 30);

    service.setReplyBody(path, newsReply(2, 5, u"第二页"_s));
    // Starting the footer's refresh is the pull-up that asks for the next page.
    list->footerControl()->beginRefreshing();
    QVERIFY(waitForRequests(path, 2));
    QCOMPARE(service.requestsTo(path).last().param(u"pageNo"_s), u"2"_s);
    // The next page keeps tab 0's tag, "国内".
    QCOMPARE(service.requestsTo(path).last().param(u"columnTag"_s), u"国内"_s);
    SETTLE();
    ViewTest::advance(*clock, 0.45);
    // The 5 new clips are not applied by 0.45 s after the settle but are by 0.55 s, giving 30 + 5
    // = 35.
    QCOMPARE(list->infoArray().size(), 30);
    ViewTest::advance(*clock, 0.1);
    QCOMPARE(list->infoArray().size(), 35);
    QVERIFY(!list->footerControl()->isRefreshing());

    // The last page: nothing sent, the footer ends 0.3 s later.
    const qsizetype sends = manager().sentRequests().size();
    list->footerControl()->beginRefreshing();
    // 0.35 s is past the 0.3 s after which the footer should stop without a reply.
    ViewTest::advance(*clock, 0.35);
    QVERIFY(!list->footerControl()->isRefreshing());
    QCOMPARE(manager().sentRequests().size(), sends);

    // A pull-down always asks page 1 and replaces the list: 35 clips become the reply's 3, first
    // "新1".
    service.setReplyBody(path, newsReply(1, 3, u"新"_s));
    list->headerControl()->beginRefreshing();
    QVERIFY(waitForRequests(path, 3));
    QCOMPARE(service.requestsTo(path).last().param(u"pageNo"_s), u"1"_s);
    QCOMPARE(identitiesTo(path).last(), u"INFOLIST_REFRESH_TYPE"_s);
    SETTLE();
    ViewTest::advance(*clock, 0.6);
    QCOMPARE(list->infoArray().size(), 3);
    QCOMPARE(RecordJson::keyText(list->infoArray().first().title), u"新1"_s);
    QVERIFY(!list->headerControl()->isRefreshing());
}

void NewsSportsTest::newsGridInsideAndPushed()
{
    open(u"sports"_s);
    SETTLE();
    ViewTest::advance(*clock, 0.5);
    auto *inside = page<InformationListController>(0);
    // Inside the pager the list hides its own bar, and its grid starts at the top: 568 - 49 - 64 =
    // 455 high.
    QVERIFY(inside->isNavHidden());
    QVERIFY(!inside->m_viewNaviBar()->isVisibleTo(inside->view()));
    QCOMPARE(ui::frame(inside->collectionView()), QRectF(0, 0, 320, 568 - 49 - 64));
    QVERIFY(inside->collectionView()->numberOfItems(0) > 0);
    // The first cell sits 7 points in from the top left, 149 by 105.
    QCOMPARE(inside->collectionView()->frameForItem(IndexPath::forItem(0, 0)), QRectF(7, 7, 149, 105));
    auto *cell =
        qobject_cast<InformationCollectionViewCell *>(inside->collectionView()->cellForItem(IndexPath::forItem(1, 0)));
    QVERIFY(cell);
    TAKE_VIEW(Label, title, cell, InformationCollectionViewCell::kTitleTag);
    QCOMPARE(title->text(), RecordJson::keyText(inside->infoArray().at(1).title));

    // The sports "更多" call pushes a standalone list over the screen.
    screen->sportsMoreListClick(u"篮球-NBA"_s);
    ViewTest::advance(*clock, 0.5);
    auto *pushed = qobject_cast<InformationListController *>(nav->topViewController());
    QVERIFY(pushed);
    // Pushed alone, the list shows its bar with a back button and an empty title, and its grid
    // starts below the 44-point bar.
    QVERIFY(!pushed->isNavHidden());
    CustomNaviBarView *bar = pushed->m_viewNaviBar();
    QVERIFY(bar->isVisibleTo(pushed->view()));
    QVERIFY(bar->m_btnBack() && bar->m_btnBack()->isVisibleTo(bar));
    QCOMPARE(bar->m_labelTitle()->text(), QString());
    QCOMPARE(ui::frame(pushed->collectionView()), QRectF(0, 44, 320, 568 - 44));
}

// Sectioned sports lists -----------------------------------------------------------------------

void NewsSportsTest::sectionsShowAtMostFour()
{
    open(u"sports"_s);
    QVERIFY(tapTab(2));
    SETTLE();
    ViewTest::advance(*clock, 0.5);
    auto *sections = page<SportsListViewController>(2);
    QVERIFY(!ViewTest::isBusy(sections->view()));
    CollectionView *grid = sections->collectionView();
    // The basketball groups from the sample, in the order they were sent.
    QCOMPARE(sections->sportsTagArr(), (QStringList{u"篮球-NBA"_s, u"篮球-CBA"_s, u"篮球-街球"_s}));
    QCOMPARE(grid->numberOfSections(), 3);
    // The sample's groups hold 6, 4 and 2 clips.
    const QList<int> counts{4, 4, 2};
    for (int s = 0; s < 3; ++s) {
        // Each section shows at most four clips: the groups of 6, 4 and 2 show 4, 4 and 2.
        QCOMPARE(grid->numberOfItems(s), counts.at(s));
        QCOMPARE(grid->frameForSupplementaryElement(CollectionElementKind::Header, s).size(), QSizeF(320, 28));
    }
    // The dictionary keeps every clip of a group; only the grid stops at four.
    QVERIFY(sections->sportsDict().value(u"篮球-NBA"_s).size() > 4);
    auto *head =
        qobject_cast<HomeRecommendHeadReusableView *>(grid->supplementaryView(CollectionElementKind::Header, 0));
    QVERIFY(head);
    TAKE_VIEW(Label, headTitle, head, HomeRecommendHeadReusableView::kTitleLabelTag);
    QCOMPARE(headTitle->text(), u"篮球-NBA"_s);
    // The header's type keeps the full label, which its "更多" uses.
    QCOMPARE(head->headType(), u"篮球-NBA"_s);

    // Football headers lose every "足球-"; their "更多" keeps the whole label.
    QVERIFY(tapTab(1));
    SETTLE();
    ViewTest::advance(*clock, 0.5);
    SportsListViewController *foot = football()->footListView();
    QCOMPARE(foot->sportsTagArr(), (QStringList{u"足球-中超-集锦"_s, u"足球-中超-新闻"_s}));
    auto *footHead = qobject_cast<HomeRecommendHeadReusableView *>(
        foot->collectionView()->supplementaryView(CollectionElementKind::Header, 0));
    QVERIFY(footHead);
    TAKE_VIEW(Label, footTitle, footHead, HomeRecommendHeadReusableView::kTitleLabelTag);
    QCOMPARE(footTitle->text(), u"中超-集锦"_s);
    QCOMPARE(footHead->headType(), u"足球-中超-集锦"_s);
    // Every "足球-" goes, not just the first: "足球-足球-集锦" becomes "集锦".
    QCOMPARE(SportsListViewController::headerTitle(u"足球-足球-集锦"_s), u"集锦"_s);
}

void NewsSportsTest::moreButtonsPushSectionLists_data()
{
    QTest::addColumn<bool>("footballMore");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("parts"); // columnTag, typeName, tagName
    // A non-football label fills columnTag and tagName and leaves typeName empty; a football label
    // fills all three in order.
    QTest::newRow("section") << false << u"篮球-NBA"_s << QStringList{u"篮球"_s, QString(), u"NBA"_s};
    QTest::newRow("football section") << true << u"足球-英超-集锦"_s << QStringList{u"足球"_s, u"英超"_s, u"集锦"_s};
    // Missing parts are sent as empty values, as the short labels show.
    QTest::newRow("one-part label") << false << u"篮球"_s << QStringList{u"篮球"_s, QString(), QString()};
    QTest::newRow("two-part football label") << true << u"足球-英超"_s << QStringList{u"足球"_s, u"英超"_s, QString()};
}

void NewsSportsTest::moreButtonsPushSectionLists()
{
    QFETCH(bool, footballMore);
    QFETCH(QString, label);
    QFETCH(QStringList, parts);
    open(u"sports"_s);
    SETTLE();
    const QString news = composePath(u"sports"_s);
    // Requests already sent for tab 0 when the screen opened, so each push is counted on top of
    // them.
    const int before = int(service.requestsTo(news).size());
    QList<InformationListController *> pushed;
    // Two taps push two lists, each asking its first page.
    for (int tap = 1; tap <= 2; ++tap) {
        if (footballMore)
            screen->moreFootSportsClickWithType(label);
        else
            screen->sportsMoreListClick(label);
        ViewTest::advance(*clock, 0.5);
        auto *list = qobject_cast<InformationListController *>(nav->topViewController());
        QVERIFY(list);
        // A second tap on the same label pushes a new list rather than reusing the first.
        QVERIFY(!pushed.contains(list));
        pushed << list;
        QCOMPARE(list->subType(), label);
        QVERIFY(waitForRequests(news, before + tap));
        const ServerRequest sent = service.requestsTo(news).last();
        QCOMPARE(sent.method, QByteArray("GET"));
        QCOMPARE(sent.param(u"columnTag"_s), parts.at(0));
        QCOMPARE(sent.param(u"typeName"_s), parts.at(1));
        QCOMPARE(sent.param(u"tagName"_s), parts.at(2));
        // Both keys are sent even when their values are empty.
        QVERIFY(sent.hasParam(u"typeName"_s) && sent.hasParam(u"tagName"_s));
        SETTLE();
        ViewTest::advance(*clock, 0.5);
        QVERIFY(!ViewTest::isBusy(list->view()));
        // The list holds that section's clips.
        QVERIFY(!list->infoArray().isEmpty());
    }
}

// The football page ----------------------------------------------------------------------------

void NewsSportsTest::footballPageChoosesTags_data()
{
    // Button view tags start at 1, so the button's index is tag - 1.
    QTest::addColumn<int>("tag"); // the button's view tag
    // The strip's x offset expected 1 s after the tap.
    QTest::addColumn<qreal>("offset");
    // The strip is 320 wide with 7 × 64 = 448 of content, so its offset runs from 0 to 128; the
    // rows agree with centring the tapped button within that range: tag 4 spans 192 to 256, centre
    // 224, offset 224 - 160 = 64; tag 7 would need 256 and is held at 128; tag 2 would be negative
    // and is held at 0.
    QTest::newRow("second: kept at the start") << 2 << 0.0;
    QTest::newRow("fourth: one button along") << 4 << 64.0;
    QTest::newRow("seventh: kept within the content") << 7 << 128.0;
    QTest::newRow("the chosen first again") << 1 << 0.0;
}

void NewsSportsTest::footballPageChoosesTags()
{
    QFETCH(int, tag);
    QFETCH(qreal, offset);
    open(u"sports"_s);
    QVERIFY(tapTab(1));
    SETTLE();
    ViewTest::advance(*clock, 0.5);
    SportsViewController *page = football();
    QCOMPARE(page->footballTags(), kLeagues);
    ScrollView *strip = page->scrollView();
    QCOMPARE(ui::frame(strip), QRectF(0, 0, 320, 40));
    // One 64-point slot per league: 64 × 7 = 448 by 40.
    QCOMPARE(strip->contentSize(), QSizeF(64 * kLeagues.size(), 40));
    for (int i = 0; i < kLeagues.size(); ++i) {
        Button *button = page->tagButton(i);
        QVERIFY(button);
        QCOMPARE(ui::tag(button), i + 1);
        QCOMPARE(ui::frame(button), QRectF(64 * i, 0, 64, 40));
        // Only the chosen button, at first the first one, is titled in rgb(79, 181, 19); the rest
        // are black.
        QCOMPARE(button->titleColorForState(0), i == 0 ? ui::rgb(79, 181, 19) : QColor(Qt::black));
    }
    SportsListViewController *list = page->footListView();
    // The list sits under the 40-point strip: 568 - 64 - 40 - 44 = 420 high.
    QCOMPARE(ui::frame(list->view()), QRectF(0, 40, 320, 568 - 64 - 40 - 44));
    QVERIFY(!list->sportsTagArr().isEmpty());

    // Replies are held until released, so the cleared state before the reply can be checked.
    service.setFault(groupsPath(), HttpFault::held());
    const int before = int(service.requestsTo(groupsPath()).size());
    // A button out of view is reached by swiping the strip first.
    if (64 * tag > 320)
        strip->setContentOffset(QPointF(64 * tag - 320, 0));
    TAP(page->tagButton(tag - 1));
    // Cleared at once, before the reply.
    QVERIFY(list->sportsTagArr().isEmpty());
    // The tap empties the list and its sections at once and shows exactly one busy indicator.
    QCOMPARE(list->collectionView()->numberOfSections(), 0);
    QCOMPARE(ViewTest::busyIndicators(list->view()), 1);
    for (int i = 0; i < kLeagues.size(); ++i)
        QCOMPARE(page->tagButton(i)->titleColorForState(0), i == tag - 1 ? ui::rgb(79, 181, 19) : QColor(Qt::black));
    QVERIFY(waitForRequests(groupsPath(), before + 1));
    QCOMPARE(service.requestsTo(groupsPath()).last().param(u"tags"_s), u"足球-"_s + kLeagues.at(tag - 1));
    // Tag taps go out under INFO_LEVEL_TWO_TYPE, unlike the page's first request.
    QCOMPARE(identitiesTo(groupsPath()).last(), u"INFO_LEVEL_TWO_TYPE"_s);
    ViewTest::advance(*clock, 1);
    QCOMPARE(strip->contentOffset().x(), offset);
    // Faults are cleared before the release so nothing sent afterwards is held.
    service.clearFaults();
    service.releaseHeld();
    SETTLE();
    ViewTest::advance(*clock, 0.5);
    QVERIFY(!ViewTest::isBusy(list->view()));
    for (const QString &label : list->sportsTagArr())
        QVERIFY2(label.startsWith(u"足球-"_s + kLeagues.at(tag - 1) + u'-'), qPrintable(label));
}

void NewsSportsTest::lateReplyOfAnEarlierTagIsDropped()
{
    open(u"sports"_s);
    QVERIFY(tapTab(1));
    SETTLE();
    ViewTest::advance(*clock, 0.5);
    SportsViewController *page = football();
    SportsListViewController *list = page->footListView();
    // Both replies are held, so their order of arrival is set by the test.
    service.setFault(groupsPath(), HttpFault::held());
    const int before = int(service.requestsTo(groupsPath()).size());
    // Index 1 asks for "英超", then index 2 for "西甲".
    TAP(page->tagButton(1));
    QVERIFY(waitForRequests(groupsPath(), before + 1));
    TAP(page->tagButton(2));
    QVERIFY(waitForRequests(groupsPath(), before + 2));
    // The later tag's reply comes first, the earlier one's after it.
    for (const QString &league : {kLeagues.at(2), kLeagues.at(1)}) {
        // Releases the single held request whose tags name this league: first "西甲", then "英超".
        service.releaseOneHeld([league](const ServerRequest &r) { return r.param(u"tags"_s) == u"足球-"_s + league; });
        // After the "西甲" release this waits for the list to fill; for "英超" the condition holds at
        // once, so that reply is only released, not awaited.
        QTRY_VERIFY_WITH_TIMEOUT(!list->sportsTagArr().isEmpty() || league == kLeagues.at(1), 5000);
    }
    SETTLE();
    ViewTest::advance(*clock, 0.5);
    QVERIFY(!list->sportsTagArr().isEmpty());
    for (const QString &label : list->sportsTagArr())
        QVERIFY2(label.startsWith(u"足球-西甲-"_s), qPrintable(label));
    QVERIFY(!ViewTest::isBusy(list->view()));

    // The chosen tag tapped again: cleared and asked again, and only the new reply applies.
    const int asked = int(service.requestsTo(groupsPath()).size());
    // Tapping the already chosen button still clears the list and sends a new request.
    TAP(page->tagButton(2));
    QVERIFY(list->sportsTagArr().isEmpty());
    QVERIFY(waitForRequests(groupsPath(), asked + 1));
    service.clearFaults();
    service.releaseHeld();
    SETTLE();
    QVERIFY(!list->sportsTagArr().isEmpty());
}

// Taps -------------------------------------------------------------------------------------------

void NewsSportsTest::clipsOpenTheNewsVideo()
{
    open(u"sports"_s);
    SETTLE();
    ViewTest::advance(*clock, 0.5);
    // Null when the top controller is not a video screen, which checkVideo then reports.
    const auto top = [this] { return qobject_cast<VideoPlayViewController *>(nav->topViewController()); };
    const auto checkVideo = [&](const InformationListModel &item, const QString &itemType, int index) {
        VideoPlayViewController *video = top();
        QVERIFY(video);
        QCOMPARE(video->movieType(), u"NEWS_TYPE"_s);
        QCOMPARE(video->infoType(), u"sports"_s);
        QCOMPARE(video->infoSubType(), itemType);
        // The video screen gets the clip's url and ids, its position in its list, and a type that
        // depends on where the clip was tapped.
        QCOMPARE(video->playLinkUrl(), item.url);
        QCOMPARE(video->newsShareModel().ids, item.ids);
        QCOMPARE(video->selectInfoCount(), index);
        QVERIFY(video->hidesBottomBarWhenPushed);
    };

    // A pager page's clip: the tab title, escaped as the news mode expects it.
    auto *inside = page<InformationListController>(0);
    // Scrolled into view without animation, and events processed, so the cell exists before it is
    // tapped.
    inside->collectionView()->scrollToItem(IndexPath::forItem(3, 0), false);
    QCoreApplication::processEvents();
    TAP(inside->collectionView()->cellForItem(IndexPath::forItem(3, 0)));
    ViewTest::advance(*clock, 0.5);
    // A pager page's clip passes the escaped tab title, "热点", and its index, 3.
    checkVideo(inside->infoArray().at(3), Text::escapeComponent(u"热点"_s), 3);
    // A failed check inside checkVideo returns only from the lambda, so the test has to stop here
    // itself.
    if (QTest::currentTestFailed())
        return;
    nav->popViewController(false);
    SETTLE();
    ViewTest::advance(*clock, 0.5);

    // A section's clip: the label as it is.
    QVERIFY(tapTab(2));
    SETTLE();
    ViewTest::advance(*clock, 0.5);
    auto *sections = page<SportsListViewController>(2);
    // Item 1 of section 1, the second clip of "篮球-CBA".
    TAP(sections->collectionView()->cellForItem(IndexPath::forItem(1, 1)));
    ViewTest::advance(*clock, 0.5);
    checkVideo(sections->sportsDict().value(u"篮球-CBA"_s).at(1), u"篮球-CBA"_s, 1);
    if (QTest::currentTestFailed())
        return;
    nav->popViewController(false);
    SETTLE();
    ViewTest::advance(*clock, 0.5);

    // A section's "更多" through its header, then a clip of the pushed list: its label.
    auto *head = qobject_cast<HomeRecommendHeadReusableView *>(
        sections->collectionView()->supplementaryView(CollectionElementKind::Header, 0));
    QVERIFY(head);
    // The header's more button pushes the full "篮球-NBA" list.
    TAP(ui::viewWithTag(head, HomeRecommendHeadReusableView::kMoreButtonTag));
    ViewTest::advance(*clock, 0.5);
    auto *pushed = qobject_cast<InformationListController *>(nav->topViewController());
    QVERIFY(pushed);
    SETTLE();
    ViewTest::advance(*clock, 0.5);
    // The pushed list holds all of the group, so item 4, beyond the grid's four, exists only
    // there.
    QVERIFY(pushed->infoArray().size() > 4);
    TAP(pushed->collectionView()->cellForItem(IndexPath::forItem(4, 0)));
    ViewTest::advance(*clock, 0.5);
    checkVideo(pushed->infoArray().at(4), u"篮球-NBA"_s, 4);
}

// Faults -------------------------------------------------------------------------------------------

void NewsSportsTest::failuresLeaveNoIndicator_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<int>("fault");
    const QStringList faults{u"status 500"_s, u"malformed body"_s, u"dropped connection"_s};
    // Four requests times three faults make twelve rows, named as "groups, dropped connection";
    // the fault index goes through faultOf.
    for (const QString &request : {u"sub-items"_s, u"news list"_s, u"news pull-up"_s, u"groups"_s})
        for (int f = 0; f < faults.size(); ++f)
            QTest::newRow(qPrintable(request + u", "_s + faults.at(f))) << request << f;
}

void NewsSportsTest::failuresLeaveNoIndicator()
{
    QFETCH(QString, request);
    QFETCH(int, fault);
    const QString news = composePath(u"information"_s);
    if (request == u"sub-items"_s) {
        service.setFault(configPath(), faultOf(fault));
        open(u"information"_s);
        ViewTest::advance(*clock, 0.5);
        // With the configuration failing, the screen shows no busy indicator and has no tabs.
        QVERIFY(!ViewTest::isBusy(screen->view()));
        QCOMPARE(screen->infoScrollView()->tabCount(), 0);
        return;
    }
    if (request == u"groups"_s) {
        service.setFault(groupsPath(), faultOf(fault));
        open(u"sports"_s);
        QVERIFY(tapTab(2));
        QTRY_VERIFY_WITH_TIMEOUT(!service.requestsTo(groupsPath()).isEmpty(), 5000);
        SETTLE();
        ViewTest::advance(*clock, 0.5);
        // A failed group request leaves tab 2 with no indicator and no sections.
        QVERIFY(!ViewTest::isBusy(page<SportsListViewController>(2)->view()));
        QVERIFY(page<SportsListViewController>(2)->sportsTagArr().isEmpty());
        return;
    }
    // Three pages of 30, so a pull-up after page 1 has a page 2 to ask for.
    service.setReplyBody(news, newsReply(3, 30, u"新闻"_s));
    if (request == u"news list"_s)
        service.setFault(news, faultOf(fault));
    open(u"information"_s);
    QTRY_VERIFY_WITH_TIMEOUT(!service.requestsTo(news).isEmpty(), 5000);
    SETTLE();
    ViewTest::advance(*clock, 0.6);
    auto *list = page<InformationListController>(0);
    QVERIFY(!ViewTest::isBusy(list->view()));
    if (request == u"news list"_s) {
        QVERIFY(list->infoArray().isEmpty());
        return;
    }
    // The failure now hits the pull-up only, after a good first page.
    service.setFault(news, faultOf(fault));
    list->footerControl()->beginRefreshing();
    QTRY_VERIFY_WITH_TIMEOUT(service.requestsTo(news).size() >= 2, 5000);
    SETTLE();
    ViewTest::advance(*clock, 0.6);
    QVERIFY(!list->footerControl()->isRefreshing());
    // The footer stops and the first page's 30 clips stay.
    QCOMPARE(list->infoArray().size(), 30);
    // The failed page is asked again, not skipped.
    service.clearFaults();
    const qsizetype asked = service.requestsTo(news).size();
    list->footerControl()->beginRefreshing();
    QVERIFY(waitForRequests(news, int(asked) + 1));
    // The retry asks page 2 again, since the failed page was never counted as loaded.
    QCOMPARE(service.requestsTo(news).last().param(u"pageNo"_s), u"2"_s);
}

// QTEST_MAIN gives the test its own application object and runs every slot above in order.
QTEST_MAIN(NewsSportsTest)
#include "tst_newssports.moc"
