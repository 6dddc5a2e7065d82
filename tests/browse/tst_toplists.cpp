// The top lists against the sample service: the three requests of each tab, the sections'
// header and posters with their rank marks (also after cells have been reused), short and
// empty lists, the pull-down, replies crossing tabs, failures, and what a tap opens.

#include "AppManager.h"
#include "AppSettings.h"
#include "AppTheme.h"
#include "ControlViewController.h"
#include "CustomNavigationController.h"
#include "FakeMoviePlayer.h"
#include "ImageLoader.h"
#include "Images.h"
#include "MovieCollectionViewCell.h"
#include "RemoteServerManager.h"
#include "SampleService.h"
#include "Scheduler.h"
#include "ScopedTheme.h"
#include "ScreenTest.h"
#include "TopViewController.h"
#include "VideoPlayViewController.h"
#include "ViewTestHelpers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

// Drives the top-list screen against the sample service through a real window and a test clock.
// open() pushes a TopViewController; tapTab and pullDown then act as a user would. The checks read
// two request logs: the one the app keeps (sentLists) and the one the service received
// (requestsTo). Each page keeps its lists in topDict under the keys 10, 11 and 12, one per
// section, and checkSection compares every header and cell against that map. Faults, held replies
// and reply bodies set on the service before an action decide what the app gets back. HttpFault is
// declared a metatype so that it can serve as a data column.
Q_DECLARE_METATYPE(HttpFault)

namespace {

// Tab titles in tab order; index i lines up with kDimensions, so tab 2 asks with "P" and shows
// this title as its topCateType.
const QStringList kTabTitles{u"网媒关注度"_s, u"微博提及量"_s, u"视频点击量"_s};
// The dimension each tab sends, by the same index as kTabTitles.
const QStringList kDimensions{u"N"_s, u"W"_s, u"P"_s};
// The columnType that section s sends; expectedLists pairs it with the identity of the same index.
const QStringList kColumnTypes{u"T"_s, u"E"_s, u"Z"_s};
// The text the header's type label must show for each section.
const QStringList kSectionNames{u"电视剧"_s, u"综艺"_s, u"栏目"_s};
// The sample service's column of each section's videos.
const QStringList kColumns{u"tv"_s, u"arts"_s, u"documentary"_s};
// Identities of the first-load requests, one per section; kRefresh holds the pull-down ones.
// sentLists keeps only these six.
const QStringList kFirstLoad{u"TOP_TV_TYPE"_s, u"TOP_ZY_TYPE"_s, u"TOP_LM_TYPE"_s};
const QStringList kRefresh{u"TOP_TVRefresh_TYPE"_s, u"TOP_ZYRefresh_TYPE"_s, u"TOP_LMRefresh_TYPE"_s};
// Marks for cell rows 0 to 2, that is places 2 to 4; the header's first place carries
// Category_topOne instead.
const QStringList kMarks{u"Category_topTwo"_s, u"Category_topThree"_s, u"Category_topFour"_s};

RemoteServerManager &manager()
{
    // Every helper reads this one shared manager, so requests logged earlier in a test stay in
    // sentLists until clearSentRequests is called.
    return RemoteServerManager::shareInstance();
}

// "IDENTITY columnType dimension" of every top-list request the app sent, in its order.
QStringList sentLists()
{
    QStringList lines;
    for (const auto &request : manager().sentRequests()) {
        // Requests with any other identity are skipped, so only top-list requests are counted.
        if (!kFirstLoad.contains(request.identity) && !kRefresh.contains(request.identity))
            continue;
        // Both fields come from the URL query. A missing parameter gives an empty string, which
        // makes the line fail to match.
        const QUrlQuery query(QUrl(request.url));
        lines << request.identity + u' ' + query.queryItemValue(u"columnType"_s) + u' ' +
                     query.queryItemValue(u"dimension"_s);
    }
    return lines;
}

// Builds the three lines in section order. For example, (kFirstLoad, "N") gives "TOP_TV_TYPE T N",
// "TOP_ZY_TYPE E N" and "TOP_LM_TYPE Z N". The comparison with sentLists keeps order, so the app
// must send the sections in this order.
QStringList expectedLists(const QStringList &identities, const QString &dimension)
{
    QStringList lines;
    for (int s = 0; s < 3; ++s)
        lines << identities.at(s) + u' ' + kColumnTypes.at(s) + u' ' + dimension;
    return lines;
}

bool samePicture(const QPixmap &shown, const QString &name)
{
    // Compares pixels rather than identity. A null pixmap never matches, so a missing mark fails
    // instead of matching.
    return !shown.isNull() && shown.toImage() == Images::named(name).toImage();
}

// A reply of the service's shape with `count` places of its own.
QByteArray listBody(int count)
{
    // Each place carries its index in its title and id. Values fall from 50, so a count of 4 gives
    // 50, 49, 48 and 47.
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{{"title", u"短榜%1"_s.arg(i)},
                                {"videoId", QString::number(900 + i)},
                                {"videoType", "E"},
                                {"value", QString::number(50 - i)},
                                {"imageLink", u"http://127.0.0.1:9/short%1.png"_s.arg(i)},
                                {"hpic", u"http://127.0.0.1:9/shorthead%1.png"_s.arg(i)}});
    // Wrapped as {"tolva":{"list":[...]}}. A count of 0 gives an empty list, which differs from
    // the "tolva":null body used in shortAndEmptyLists.
    return QJsonDocument(QJsonObject{{"tolva", QJsonObject{{"list", list}}}}).toJson(QJsonDocument::Compact);
}

} // namespace

// Gets service, clock, window, toasts and the settle helpers from ScreenTest.
class TopListsTest : public QObject, public ScreenTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void openingSendsThreeUnderOneIndicator();
    void eachTabAsksOnce();
    void sectionsShowTheirLists_data();
    void sectionsShowTheirLists();
    void shortAndEmptyLists_data();
    void shortAndEmptyLists();
    void pullDownReplacesTheListsOneByOne_data();
    void pullDownReplacesTheListsOneByOne();
    void repliesStayWithTheTabThatAsked();
    void failuresLeaveNothingBusy_data();
    void failuresLeaveNothingBusy();
    void tapsOpenTheVideo_data();
    void tapsOpenTheVideo();
    void handOverPushesTheRemoteControl();

private:
    TopViewController *open(bool waitForReplies = true);
    // Returns false when the screen, the pager or the tab's label is missing; callers wrap the
    // call in QVERIFY.
    bool tapTab(int index);
    // True only if the refresh header is spinning once the drag is over.
    bool pullDown(TopListController *page);
    // Scrolls the page's grid so the section's header is at the top.
    void showSection(TopListController *page, int section);
    // Every header and cell of the section, checked against the list the page holds.
    void checkSection(TopListController *page, int section);
    // The path alone is the key under which the service's faults, bodies, held replies and request
    // log are kept.
    QString topPath() const { return service.serviceUrl(u"top.cmmr"_s).path(); }
    // Null when the grid has no header view for the section or it is of another class, so callers
    // verify it after showSection.
    TopHeadReusableView *header(TopListController *page, int section) const;

    // Built fresh in init and dropped in cleanup, after the screens are torn down.
    std::unique_ptr<FakeMoviePlayers> players;
    // A QPointer, so it reads null once the navigation stack destroys the screen; tapTab checks
    // it.
    QPointer<TopViewController> screen;
};

void TopListsTest::initTestCase()
{
    // Started once for the whole run. Toasts are also collected from here on, into the `toasts`
    // the failure test compares.
    QVERIFY(startService());
    collectToasts();
}

void TopListsTest::init()
{
    resetState();
    useAppTheme();
    // Points the "top.cmmr" key at the sample service for each test, so the app's top-list
    // requests reach it.
    AppManager::instance().urlDictionary.insert(u"top.cmmr"_s, service.serviceUrl(u"top.cmmr"_s).toString());
    players = std::make_unique<FakeMoviePlayers>();
}

void TopListsTest::cleanup()
{
    // Screens go first, while the fake players are still alive.
    tearDown();
    players.reset();
}

// Pushed with the tab bar hidden over a tab root, as the category grid pushes it; unless told
// not to wait, with the first tab's three lists in.
TopViewController *TopListsTest::open(bool waitForReplies)
{
    openWindow();
    auto nav = std::make_unique<CustomNavigationController>(std::make_unique<CustomViewController>());
    // The raw pointer is taken before the move below, which empties nav.
    NavigationController *navigation = nav.get();
    (*window)->setRootViewController(std::move(nav));
    auto owned = std::make_unique<TopViewController>();
    owned->hidesBottomBarWhenPushed = true;
    // Recorded before the push, because the push takes ownership of owned.
    screen = owned.get();
    // Not animated, so there is no transition to wait for.
    navigation->pushViewController(std::move(owned), false);
    if (waitForReplies) {
        (void)settle(); // a failure fails the test; the caller goes on with what there is
        // Lets the clock run past the replies, so work the screen schedules after them, such as
        // applying a reply on a later turn, has happened.
        clock->advance(0.5);
    }
    return screen;
}

bool TopListsTest::tapTab(int index)
{
    TabPagerController *pager = screen ? screen->topScrollView() : nullptr;
    // Tab labels are found by tag: kFirstTabTag plus the tab's index.
    QWidget *label = pager ? ui::viewWithTag(pager->view(), TopViewController::kFirstTabTag + index) : nullptr;
    if (!ViewTest::tap(label, __FILE__, __LINE__))
        return false;
    // Half a second on the test clock lets the page switch and any loading it starts get under
    // way.
    ViewTest::advance(*clock, 0.5);
    return true;
}

bool TopListsTest::pullDown(TopListController *page)
{
    // Starts from the top so the 150-point drag pulls past it rather than scrolling content.
    page->collectionView()->setContentOffset(QPointF(0, 0));
    if (!ViewTest::drag(page->collectionView(), QPointF(0, 150), *clock, 0.25, __FILE__, __LINE__))
        return false;
    return page->refreshHeader()->isRefreshing();
}

void TopListsTest::showSection(TopListController *page, int section)
{
    CollectionView *grid = page->collectionView();
    const QRectF head = grid->frameForSupplementaryElement(CollectionElementKind::Header, section);
    // The furthest the grid can scroll, never below 0. For example, content 1400 high in a
    // 460-high grid gives 940; a header at y 1000 is then shown at offset 940, visible but not at
    // the top.
    const qreal bottom = qMax<qreal>(0, grid->contentSize().height() - grid->height());
    grid->setContentOffset(QPointF(0, qMin(head.y(), bottom)));
    // Lets the grid lay out and hand out its views at the new offset.
    QCoreApplication::processEvents();
}

TopHeadReusableView *TopListsTest::header(TopListController *page, int section) const
{
    return qobject_cast<TopHeadReusableView *>(
        page->collectionView()->supplementaryView(CollectionElementKind::Header, section));
}

void TopListsTest::checkSection(TopListController *page, int section)
{
    // Section s is stored under s + 10, so section 0 reads key 10.
    const QList<TopListModel> list = page->topDict.value(section + 10);
    // The tab title, which prefixes every value label.
    const QString tabTitle = page->topCateType;
    TopHeadReusableView *head = header(page, section);
    QVERIFY(head);
    QVERIFY(!list.isEmpty());
    QVERIFY(!head->typeLbl()->isHidden());
    QCOMPARE(head->typeLbl()->text(), kSectionNames.at(section));
    // The header shows the first place of the list, with its hpic.
    QCOMPARE(head->pictureView()->imageUrl(), QUrl(list.first().hpic.toString()));
    QVERIFY(samePicture(head->markImgView()->image(), u"Category_topOne"_s));
    TAKE_VIEW(Label, title, head, TopHeadReusableView::kTitleLabelTag);
    TAKE_VIEW(Label, value, head, TopHeadReusableView::kValueLabelTag);
    QCOMPARE(title->text(), list.first().title.toString());
    // For example, on the first tab with a value of 50 this reads "网媒关注度 50".
    QCOMPARE(value->text(), tabTitle + u' ' + list.first().value.toString());

    // Cell rows show places 2 onwards: row r shows list[r + 1].
    for (int row = 0; row < TopListController::kItemsPerSection; ++row) {
        const IndexPath path = IndexPath::forItem(row, section);
        // Not animated, so the cell exists right after processEvents.
        page->collectionView()->scrollToItem(path, false);
        QCoreApplication::processEvents();
        auto *cell = qobject_cast<MovieCollectionViewCell *>(page->collectionView()->cellForItem(path));
        QVERIFY2(cell, qPrintable(u"no cell at %1 %2"_s.arg(section).arg(row)));
        TAKE_VIEW(Label, cellTitle, cell, MovieCollectionViewCell::kTitleTag);
        TAKE_VIEW(Label, rate, cell, MovieCollectionViewCell::kPlayCountTag);
        TAKE_VIEW(ImageView, picture, cell, MovieCollectionViewCell::kPictureTag);
        // A row has a place only if the list reaches row + 1. With four places, rows 0 to 2 show
        // places 2 to 4 and rows 3 to 8 must be blank; a reused cell must not keep its earlier
        // text or picture.
        if (row + 1 < list.size()) {
            const TopListModel &item = list.at(row + 1);
            QCOMPARE(cellTitle->text(), item.title.toString());
            // Shown as it is: not turned into a play count.
            QCOMPARE(rate->text(), tabTitle + u' ' + item.value.toString());
            QCOMPARE(picture->imageUrl(), QUrl(item.imageLink.toString()));
        } else {
            QCOMPARE(cellTitle->text(), QString());
            QCOMPARE(rate->text(), QString());
            QCOMPARE(picture->imageUrl(), QUrl());
        }
        // Only rows 0 to 2 that show a place carry a mark. A reused cell that kept a mark from an
        // earlier place fails here.
        if (row < 3 && row + 1 < list.size())
            QVERIFY2(samePicture(cell->markImgView()->image(), kMarks.at(row)), qPrintable(kMarks.at(row)));
        else
            QVERIFY2(cell->markImgView()->image().isNull(), qPrintable(u"mark on row %1"_s.arg(row)));
    }
}

// Requests ---------------------------------------------------------------------------------

void TopListsTest::openingSendsThreeUnderOneIndicator()
{
    // Held replies leave all three requests pending, so the waiting state can be inspected.
    service.setFault(topPath(), HttpFault::held());
    open(false);
    QCOMPARE(screen->m_viewNaviBar()->m_leftTitleLbl()->text(), u"排行榜"_s);
    TabPagerController *pager = screen->topScrollView();
    // The pager fills the 320 × 568 window below the 64-point bar.
    QCOMPARE(ui::frame(pager->view()), QRectF(0, 64, 320, 568 - 64));
    QCOMPARE(pager->tabCount(), 3);
    QVERIFY(!pager->filterButton());
    for (int i = 0; i < 3; ++i) {
        // Each tab is a third of the width, rounded: qRound(106.67) is 107.
        QCOMPARE(ui::frame(pager->tabViewAtIndex(i)).width(), qreal(qRound(320.0 / 3)));
        auto *label = ui::viewWithTag<Label>(pager->view(), TopViewController::kFirstTabTag + i);
        QVERIFY(label);
        QCOMPARE(label->text(), kTabTitles.at(i));
    }

    // All three first loads were sent in section order with dimension "N" before any reply came
    // back.
    QCOMPARE(sentLists(), expectedLists(kFirstLoad, u"N"_s));
    TopListController *page = screen->pageAtIndex(0);
    // A single busy indicator covers all three requests.
    QCOMPARE(ViewTest::busyIndicators(page->view()), 1);
    QCOMPARE(ui::frame(page->collectionView()).size(), QSizeF(320, 568 - 64 - 44));

    // The server may see them in another order; each carries the fixed values once.
    QTRY_COMPARE_WITH_TIMEOUT(service.requestsTo(topPath()).size(), 3, 5000);
    QStringList columnTypes;
    for (const ServerRequest &request : service.requestsTo(topPath())) {
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.param(u"dimension"_s), u"N"_s);
        QCOMPARE(request.param(u"pageSize"_s), u"10"_s);
        QCOMPARE(request.param(u"pageNo"_s), u"1"_s);
        columnTypes << request.param(u"columnType"_s);
    }
    columnTypes.sort();
    QCOMPARE(columnTypes, QStringList({u"E"_s, u"T"_s, u"Z"_s}));

    // The fault is cleared so no later request is held, then the three waiting requests are let
    // go.
    service.clearFault(topPath());
    service.releaseHeld(topPath());
    SETTLE();
    QCOMPARE(ViewTest::busyIndicators(page->view()), 0);
    // One key per section once all three replies have been applied.
    QCOMPARE(page->topDict.keys(), QList<int>({10, 11, 12}));
}

void TopListsTest::eachTabAsksOnce()
{
    open();
    // Cleared so that only the requests caused by tab switching are counted.
    manager().clearSentRequests();
    QVERIFY(tapTab(2));
    SETTLE();
    // The third tab loads with the first-load identities but dimension "P".
    QCOMPARE(sentLists(), expectedLists(kFirstLoad, u"P"_s));
    QCOMPARE(screen->pageAtIndex(2)->topListType, u"P"_s);
    QCOMPARE(screen->pageAtIndex(2)->topCateType, u"视频点击量"_s);

    manager().clearSentRequests();
    QVERIFY(tapTab(0));
    QVERIFY(tapTab(2));
    SETTLE();
    // Coming back to a tab that already has its lists sends nothing.
    QCOMPARE(sentLists(), QStringList());
}

// Sections ---------------------------------------------------------------------------------

void TopListsTest::sectionsShowTheirLists_data()
{
    // Only the first and third tabs are tried; the first loads with open().
    QTest::addColumn<int>("tab");
    QTest::newRow("网媒关注度") << 0;
    QTest::newRow("视频点击量") << 2;
}

void TopListsTest::sectionsShowTheirLists()
{
    QFETCH(int, tab);
    open();
    // Any other tab loads only when it is tapped.
    if (tab != 0) {
        QVERIFY(tapTab(tab));
        SETTLE();
    }
    TopListController *page = screen->pageAtIndex(tab);
    CollectionView *grid = page->collectionView();
    QCOMPARE(grid->numberOfSections(), 3);
    for (int s = 0; s < 3; ++s) {
        // Nine cells per section, because place 1 is shown in the 225-high header.
        QCOMPARE(grid->numberOfItems(s), 9);
        QCOMPARE(grid->frameForSupplementaryElement(CollectionElementKind::Header, s).size(), QSizeF(320, 225));
        // Each section holds the tab's ten of its own kind.
        const QList<TopListModel> list = page->topDict.value(s + 10);
        QCOMPARE(list.size(), 10);
        for (const TopListModel &item : list) {
            QCOMPARE(item.dimension.toString(), kDimensions.at(tab));
            QCOMPARE(item.type.toString(), kColumns.at(s));
        }
    }

    showSection(page, 0);
    TopHeadReusableView *head = header(page, 0);
    QVERIFY(head);
    // Frames are compared after rounding, since the x of 7.5 is not a whole point.
    QCOMPARE(ui::frame(ui::viewWithTag(head, TopHeadReusableView::kTypeLabelTag)), QRectF(9, 0, 160, 30));
    QCOMPARE(ui::frame(ui::viewWithTag(head, TopHeadReusableView::kPictureTag)),
             QRectF(QRectF(7.5, 30, 305, 160).toRect()));
    QCOMPARE(ui::frame(ui::viewWithTag(head, TopHeadReusableView::kTitleLabelTag)),
             QRectF(QRectF(7.5, 190, 305, 20).toRect()));
    QCOMPARE(ui::frame(ui::viewWithTag(head, TopHeadReusableView::kValueLabelTag)),
             QRectF(QRectF(7.5, 210, 305, 20).toRect()));
    QCOMPARE(ui::frame(head->markImgView()), QRectF(0, 0, 52, 43));

    // Down through all three sections, then back: cells and headers come back reused.
    for (int s = 0; s < 3; ++s) {
        showSection(page, s);
        checkSection(page, s);
        // A failed QVERIFY in checkSection returns only from checkSection, so the test stops here
        // to avoid piling up errors.
        if (QTest::currentTestFailed())
            return;
    }
    for (int s = 2; s >= 0; --s) {
        showSection(page, s);
        checkSection(page, s);
        if (QTest::currentTestFailed())
            return;
    }
    // Three sections of nine would need 27 cells without reuse, so fewer than that proves reuse.
    QVERIFY(grid->createdCellCount() < 27);
}

void TopListsTest::shortAndEmptyLists_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("count");
    QTest::newRow("four places") << listBody(4) << 4;
    QTest::newRow("no places") << listBody(0) << 0;
    // A null payload must read the same as an empty list.
    QTest::newRow("no payload") << QByteArray(R"({"tolva":null})") << 0;
}

void TopListsTest::shortAndEmptyLists()
{
    QFETCH(QByteArray, body);
    QFETCH(int, count);
    // Full lists first, so every header and cell has shown a place before the short ones
    // come in over them.
    open();
    TopListController *page = screen->pageAtIndex(0);
    showSection(page, 2);
    showSection(page, 0);
    // All three refresh replies get this body.
    service.setReplyBody(topPath(), body);
    QVERIFY(pullDown(page));
    SETTLE();
    // Lets the deferred application of the replies run.
    clock->advance(0.5);
    QVERIFY(!page->refreshHeader()->isRefreshing());
    for (int s = 0; s < 3; ++s)
        QCOMPARE(page->topDict.value(s + 10).size(), count);

    NavigationController *nav = screen->navigationController();
    for (int s = 0; s < 3; ++s) {
        showSection(page, s);
        TopHeadReusableView *head = header(page, s);
        QVERIFY(head);
        if (count > 0) {
            checkSection(page, s);
            if (QTest::currentTestFailed())
                return;
        } else {
            // With no places the header hides its type label and mark and blanks its title.
            QVERIFY(head->typeLbl()->isHidden());
            QVERIFY(head->markImgView()->image().isNull());
            TAKE_VIEW(Label, title, head, TopHeadReusableView::kTitleLabelTag);
            QCOMPARE(title->text(), QString());
            // Tapping an empty header picture pushes nothing.
            TAP(head->pictureView());
            ViewTest::advance(*clock, 0.5);
            QCOMPARE(nav->topViewController(), screen.data());
        }
        // A place the list does not have opens nothing.
        for (int row = qMax(0, count - 1); row < TopListController::kItemsPerSection; ++row) {
            const IndexPath path = IndexPath::forItem(row, s);
            page->collectionView()->scrollToItem(path, false);
            QCoreApplication::processEvents();
            TAP(page->collectionView()->cellForItem(path));
            ViewTest::advance(*clock, 0.5);
            QCOMPARE(nav->topViewController(), screen.data());
        }
    }
}

// Pull-down --------------------------------------------------------------------------------

void TopListsTest::pullDownReplacesTheListsOneByOne_data()
{
    QTest::addColumn<QStringList>("order"); // the column types, in the order their replies come
    QTest::newRow("series, variety, programmes") << QStringList{u"T"_s, u"E"_s, u"Z"_s};
    QTest::newRow("programmes first") << QStringList{u"Z"_s, u"T"_s, u"E"_s};
}

void TopListsTest::pullDownReplacesTheListsOneByOne()
{
    QFETCH(QStringList, order);
    open();
    TopListController *page = screen->pageAtIndex(0);
    manager().clearSentRequests();
    // Four places per reply make a replaced section easy to tell from its original ten.
    service.setReplyBody(topPath(), listBody(4));
    service.setFault(topPath(), HttpFault::held());
    // The log is cleared so requestsTo counts only the three refresh requests.
    service.clearRequestLog();
    QVERIFY(pullDown(page));
    // isRefresh is set as soon as the pull-down starts.
    QVERIFY(page->isRefresh);
    QCOMPARE(sentLists(), expectedLists(kRefresh, u"N"_s));
    // A pull-down shows the spinning header, not a busy indicator.
    QCOMPARE(ViewTest::busyIndicators(page->view()), 0);
    QTRY_COMPARE_WITH_TIMEOUT(service.requestsTo(topPath()).size(), 3, 5000);

    QSet<int> replaced;
    for (const QString &columnType : order) {
        const int section = int(kColumnTypes.indexOf(columnType));
        // Releases only the held request of this column type, so replies arrive in the row's
        // order.
        service.releaseOneHeld([columnType](const ServerRequest &r) { return r.param(u"columnType"_s) == columnType; });
        // The active count drops by one for each released reply: 2, then 1, then 0.
        QTRY_COMPARE_WITH_TIMEOUT(manager().activeRequestCount(), 2 - int(replaced.size()), 5000);
        // Arrived, applied on the next turn only.
        QCOMPARE(page->topDict.value(section + 10).size(), 10);
        // Spinning until the programmes' reply (section 2) has been applied.
        QVERIFY(page->refreshHeader()->isRefreshing() == !replaced.contains(2));
        // A zero advance runs the turn that applies the reply.
        clock->advance(0);
        replaced.insert(section);
        for (int s = 0; s < 3; ++s)
            QCOMPARE(page->topDict.value(s + 10).size(), replaced.contains(s) ? 4 : 10);
        // Cleared by the first applied reply. For the order Z, T, E, the header also stops after Z
        // while T and E are still pending.
        QVERIFY(!page->isRefresh);
        // Only the programmes' reply ends the pull-down.
        QCOMPARE(page->refreshHeader()->isRefreshing(), !replaced.contains(2));
    }
    QCOMPARE(ViewTest::busyIndicators(page->view()), 0);
}

// Replies and failures ---------------------------------------------------------------------

void TopListsTest::repliesStayWithTheTabThatAsked()
{
    service.setFault(topPath(), HttpFault::held());
    open(false);
    // The first tab's three requests are all waiting.
    QTRY_COMPARE_WITH_TIMEOUT(service.requestsTo(topPath()).size(), 3, 5000);
    service.clearFault(topPath());
    // The third tab asks after the first, its replies come first.
    QVERIFY(tapTab(2));
    // Three active means the third tab's replies are already in and only the first tab's held ones
    // remain.
    QTRY_COMPARE_WITH_TIMEOUT(manager().activeRequestCount(), 3, 5000);
    service.releaseHeld(topPath());
    SETTLE();
    clock->advance(0.5);

    // Each page's dimension proves that a reply landed on the tab that asked for it.
    for (const int tab : {0, 2}) {
        TopListController *page = screen->pageAtIndex(tab);
        QCOMPARE(page->topDict.keys(), QList<int>({10, 11, 12}));
        for (int s = 0; s < 3; ++s) {
            const QList<TopListModel> list = page->topDict.value(s + 10);
            QCOMPARE(list.size(), 10);
            for (const TopListModel &item : list) {
                QCOMPARE(item.dimension.toString(), kDimensions.at(tab));
                QCOMPARE(item.type.toString(), kColumns.at(s));
            }
        }
        QCOMPARE(ViewTest::busyIndicators(page->view()), 0);
    }
}

void TopListsTest::failuresLeaveNothingBusy_data()
{
    QTest::addColumn<HttpFault>("fault");
    QTest::addColumn<QStringList>("toast");
    QTest::newRow("status 500") << HttpFault::withStatus(500) << QStringList();
    // One toast per failed request, so three for the three sections; a status 500 shows none.
    QTest::newRow("dropped connection") << HttpFault::dropped() << QStringList(3, u"网络连接已断开,请检查设置"_s);
}

void TopListsTest::failuresLeaveNothingBusy()
{
    QFETCH(HttpFault, fault);
    QFETCH(QStringList, toast);
    service.setFault(topPath(), fault);
    open();
    TopListController *page = screen->pageAtIndex(0);
    // Sent once each; the network layer may try a dropped connection once more on its own.
    QCOMPARE(sentLists(), expectedLists(kFirstLoad, u"N"_s));
    QCOMPARE(ViewTest::busyIndicators(page->view()), 0);
    // A failed reply stores nothing, not even an empty key.
    QVERIFY(page->topDict.isEmpty());
    QCOMPARE(toasts, toast);

    // A failed pull-down stops spinning; nothing waits for a reply that will not come.
    toasts.clear();
    QVERIFY(pullDown(page));
    SETTLE();
    QVERIFY(!page->refreshHeader()->isRefreshing());
    QVERIFY(!page->isRefresh);
    // The failed refresh produces the same toasts again.
    QCOMPARE(toasts, toast);

    // With nothing in, showing the tab again asks again, as a first load.
    service.clearFault(topPath());
    manager().clearSentRequests();
    QVERIFY(tapTab(1));
    SETTLE();
    QVERIFY(tapTab(0));
    SETTLE();
    // Tab 1 loads with "W", and tab 0 loads again because it is still empty.
    QCOMPARE(sentLists(), expectedLists(kFirstLoad, u"W"_s) + expectedLists(kFirstLoad, u"N"_s));
    // Key 12, the third section, is filled after the reload.
    QCOMPARE(page->topDict.value(12).size(), 10);
    QCOMPARE(ViewTest::busyIndicators(page->view()), 0);
}

// Taps -------------------------------------------------------------------------------------

void TopListsTest::tapsOpenTheVideo_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("row"); // -1: the header's first place
    QTest::newRow("first place of the series") << 0 << -1;
    QTest::newRow("first place of the programmes") << 2 << -1;
    QTest::newRow("second place of the series") << 0 << 0;
    QTest::newRow("tenth place of the variety shows") << 1 << 8;
}

void TopListsTest::tapsOpenTheVideo()
{
    QFETCH(int, section);
    QFETCH(int, row);
    open();
    TopListController *page = screen->pageAtIndex(0);
    // The page reports taps to the screen.
    QCOMPARE(page->topListDelegate(), static_cast<TopListDelegate *>(screen.data()));
    showSection(page, section);
    if (row < 0) {
        TAP(header(page, section)->pictureView());
    } else {
        const IndexPath path = IndexPath::forItem(row, section);
        page->collectionView()->scrollToItem(path, false);
        QCoreApplication::processEvents();
        TAP(page->collectionView()->cellForItem(path));
    }
    ViewTest::advance(*clock, 0.5);
    auto *video = qobject_cast<VideoPlayViewController *>(screen->navigationController()->topViewController());
    QVERIFY(video);
    // The header's -1 maps to place index 0 and cell row 8 to index 9, the tenth place.
    const TopListModel item = page->topDict.value(section + 10).at(row + 1);
    QCOMPARE(video->movieType(), u"VOD_TYPE"_s);
    QCOMPARE(video->playVideoName(), item.title);
    QCOMPARE(video->playVideoIds(), item.videoId);
    QCOMPARE(video->playClassIds(), item.videoType);
    // Keeps the videoType comparison from passing on two empty values.
    QVERIFY(!item.videoType.toString().isEmpty());
    QVERIFY(video->playIds().isUndefined()); // a top list has no record id to give
    QCOMPARE(video->videoPlayDelegate(), static_cast<VideoPlayDelegate *>(screen.data()));
    QVERIFY(video->hidesBottomBarWhenPushed);
}

void TopListsTest::handOverPushesTheRemoteControl()
{
    open();
    const QVariantMap videoDict{{"videoId", "1001"}, {"videoType", "tv"}, {"videoName", "示例"}, {"seriesIndex", 3}};
    // The map handed in must reach the pushed ControlViewController unchanged.
    screen->showBeamoControlViewWithData(videoDict);
    ViewTest::advance(*clock, 0.5);
    auto *control = qobject_cast<ControlViewController *>(screen->navigationController()->topViewController());
    QVERIFY(control);
    QCOMPARE(control->videoDict(), videoDict);
    QVERIFY(control->hidesBottomBarWhenPushed);
}

QTEST_MAIN(TopListsTest)
#include "tst_toplists.moc"
