// The watch history and its twin (favourites, recommendations) against the sample service,
// signed in: loading, sections and geometry, paging, the edit mode and its deletes, the
// failure roads, titles, and what a tap opens.
#include "AppManager.h"
#include "AppTheme.h"
#include "ControlViewController.h"
#include "Controls.h"
#include "CustomNaviBarView.h"
#include "CustomNavigationController.h"
#include "HistoryCollectionReusableView.h"
#include "HistoryViewController.h"
#include "Images.h"
#include "MovieCollectionViewCell.h"
#include "MyRecommendViewController.h"
#include "ProgressHUD.h"
#include "RefreshControl.h"
#include "RemoteServerManager.h"
#include "SampleService.h"
#include "Scheduler.h"
#include "ScopedTheme.h"
#include "ScreenTest.h"
#include "VideoPlayViewController.h"
#include "ViewTestHelpers.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString kUser = u"viewer@tolva.test"_s;

// The catalogue numbers its videos from 100001, some two hundred of them.
QString videoAt(int k)
{
    // Positions map straight to catalogue ids: k 0 is 100001, k 41 is 100042.
    return QString::number(100001 + k);
}

// Entries newest first: `today` of today, `earlier` of earlier days, `undated` without a time,
// on consecutive catalogue videos from `from`.
QList<std::pair<QString, QString>> entries(int today, int earlier, int undated = 0, int from = 0)
{
    QList<std::pair<QString, QString>> list;
    const QDate date = QDate::currentDate();
    // k runs on across the three groups, so entries(2, 1, 1) uses videos 0 and 1 for today, 2 for
    // earlier and 3 undated.
    int k = from;
    for (int i = 0; i < today; ++i)
        list.append({videoAt(k++), date.toString(u"yyyy-MM-dd"_s) + u" 00:00:01"_s});
    // Earlier entries cycle one to five days back, all at 21:30: i 0 is yesterday, i 4 is five
    // days ago, i 5 is yesterday again.
    for (int i = 0; i < earlier; ++i)
        list.append({videoAt(k++), date.addDays(-1 - i % 5).toString(u"yyyy-MM-dd"_s) + u" 21:30:00"_s});
    for (int i = 0; i < undated; ++i)
        list.append({videoAt(k++), QString()});
    return list;
}

// The history type gets the history screen, and every other type gets the twin screen. When no
// title is given, collect gets one default title and any other type gets the recommendations
// title.
std::unique_ptr<BehaviorListViewController> makeScreen(const QString &type, const QString &title = {})
{
    if (type == u"history"_s)
        return std::make_unique<HistoryViewController>(type, title.isEmpty() ? u"观看历史"_s : title);
    return std::make_unique<MyRecommendViewController>(
        type, title.isEmpty() ? (type == u"collect"_s ? u"我的收藏"_s : u"我的推荐"_s) : title);
}

// A list screen pushed over a plain root screen, in a window.
struct ListScreen
{
    // Builds the stack the way the app does: a plain root, then the list screen pushed without
    // animation. Its first request is therefore under way once the constructor returns.
    explicit ListScreen(const QString &type, const DeviceProfile &profile = DeviceProfile::iPhone4Inch())
        : window(profile)
    {
        auto stack = std::make_unique<CustomNavigationController>(std::make_unique<CustomViewController>());
        // nav and screen are guarded pointers taken before ownership moves into the window and the
        // stack.
        nav = stack.get();
        window->setRootViewController(std::move(stack));
        auto made = makeScreen(type);
        screen = made.get();
        made->hidesBottomBarWhenPushed = true;
        nav->pushViewController(std::move(made), false);
    }

    QWidget *view() const { return screen->view(); }
    // The entries' ids as text, in list order, so they can be compared with the catalogue ids that
    // entries() produced.
    QStringList ids(int section) const
    {
        QStringList list;
        for (const MovieListModel &item : screen->list(section))
            list << RecordJson::keyText(item.ids);
        return list;
    }
    // Sums every section, so it counts both history sections or the twin's single list.
    int count() const
    {
        int n = 0;
        for (int s = 0; s < screen->numberOfSections(nullptr); ++s)
            n += int(screen->list(s).size());
        return n;
    }
    MovieCollectionViewCell *cell(int item, int section = 0) const
    {
        return static_cast<MovieCollectionViewCell *>(
            screen->collectionView()->cellForItem(IndexPath::forItem(item, section)));
    }
    // Looks up a button by tag anywhere under the screen's view. In these tests 333 and 334 are
    // the delete bar's two buttons.
    Button *button(int tag) const { return ui::viewWithTag<Button>(view(), tag); }

    ViewTest::TestWindow window;
    QPointer<NavigationController> nav;
    QPointer<BehaviorListViewController> screen;
};

// Keys in the order they were sent, duplicates kept, so a comparison checks the order as well as
// the set.
QStringList keysOf(const ServerRequest &request)
{
    QStringList keys;
    for (const auto &pair : request.queryPairs)
        keys << pair.first;
    return keys;
}

// The value as it was sent, before decoding: unlike param(), it shows a comma as %2C.
QString rawValue(const ServerRequest &request, const QString &key)
{
    for (const auto &pair : request.queryPairs)
        if (pair.first == key)
            return pair.second;
    return {};
}

// A fault that answers HTTP 500; the other fields keep HttpFault's defaults.
HttpFault serverError()
{
    HttpFault fault;
    fault.status = 500;
    return fault;
}

} // namespace

// Each test starts from init() with fresh state, a signed-in user and empty lists. listPath and
// deletePath are set once per run and used to find the requests the service recorded.
class BehaviorListsTest : public QObject, public ScreenTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstLoad_data();
    void firstLoad();
    void sectionsAndGeometry_data();
    void sectionsAndGeometry();
    void paging_data();
    void paging();
    void pullsInEditMode_data();
    void pullsInEditMode();

    void editModeSlidesTheDeleteBar_data();
    void editModeSlidesTheDeleteBar();
    void cellAndMarkToggleTheSameEntry();
    void deletingTheSelection_data();
    void deletingTheSelection();
    void deletingAll_data();
    void deletingAll();
    void nothingToDelete_data();
    void nothingToDelete();
    void refusedDeleteOnlyHidesTheIndicator();
    void deleteReplyWithoutPagesStopsPullUps();

    void failedFirstLoadAndDeleteLeaveNoIndicator_data();
    void failedFirstLoadAndDeleteLeaveNoIndicator();
    void failedPullUpAsksTheSamePageNext();
    void refreshReplyOverASelectionEmptiesIt();

    void titles_data();
    void titles();
    void tapOpensTheVideoAndHandOverPushesTheRemote();

private:
    ServerRequest waitForRequest(const QString &path, int count);
    void pullUp(ListScreen &s);
    void pullDown(ListScreen &s);

    ScopedTheme theme{AppTheme::theme()};
    QString listPath, deletePath;
};

void BehaviorListsTest::initTestCase()
{
    // A failure here stops the whole case, since every test talks to this service.
    QVERIFY(startService());
    listPath = service.serviceUrl(u"behavior.behavioral"_s).path();
    deletePath = service.serviceUrl(u"behavior.delBehavioral"_s).path();
    service.addUser(kUser, u"secret1"_s);
    collectToasts();
}

void BehaviorListsTest::init()
{
    resetState();
    AppManager &app = AppManager::instance();
    // Each test gets a fresh token for the one user, so requests can be checked against
    // AppManager's token.
    app.accessToken = service.signIn(kUser);
    app.isUserLogin = true;
    // All three types are emptied, so entries left by an earlier test cannot show up; each test
    // then fills only the list it uses.
    for (const QString &type : {u"history"_s, u"collect"_s, u"recommend"_s})
        service.setBehaviorEntries(kUser, type, {});
}

void BehaviorListsTest::cleanup()
{
    tearDown();
}

ServerRequest BehaviorListsTest::waitForRequest(const QString &path, int count)
{
    // Wrapped in a lambda because QTRY_COMPARE returns from the function it sits in when it fails.
    // That leaves only the lambda, and the caller still gets whatever was sent.
    [&] { QTRY_COMPARE(service.requestsTo(path).size(), count); }();
    const QList<ServerRequest> sent = service.requestsTo(path);
    // When nothing arrived, an empty request comes back, so the caller's checks fail instead of
    // reading past the end.
    return sent.isEmpty() ? ServerRequest() : sent.last();
}

// The pulls start the refresh controls in code. The footer asks for the next page and the header
// asks for page 1 again, as paging() shows.
void BehaviorListsTest::pullUp(ListScreen &s)
{
    s.screen->footerControl()->beginRefreshing();
}

void BehaviorListsTest::pullDown(ListScreen &s)
{
    s.screen->headerControl()->beginRefreshing();
}

// Loading -----------------------------------------------------------------------------------

void BehaviorListsTest::firstLoad_data()
{
    QTest::addColumn<QString>("type");
    QTest::newRow("history") << u"history"_s;
    QTest::newRow("favourites") << u"collect"_s;
    QTest::newRow("recommendations") << u"recommend"_s;
}

void BehaviorListsTest::firstLoad()
{
    QFETCH(QString, type);
    service.setBehaviorEntries(kUser, type, entries(1, 1));
    // The held fault keeps the answer back until releaseHeld(), so the busy state and the request
    // can be checked first.
    service.setFault(listPath, HttpFault::held());
    ListScreen s(type);
    // Checked before the reply can come back: the service answers on its own thread.
    QVERIFY(ViewTest::isBusy(s.view()));
    // The parameters go in the query, in this fixed order, and the POST body stays empty.
    const ServerRequest sent = waitForRequest(listPath, 1);
    QCOMPARE(sent.method, QByteArray("POST"));
    QCOMPARE(keysOf(sent), (QStringList{u"appKey"_s, u"appScrect"_s, u"token"_s, u"pageSize"_s, u"pageNo"_s,
                                        u"behaviorType"_s, u"videoType"_s}));
    QCOMPARE(sent.param(u"token"_s), AppManager::instance().accessToken);
    // 30 per page is what the paging tests rely on: 35 entries make two pages, 70 make three.
    QCOMPARE(sent.param(u"pageSize"_s), u"30"_s);
    QCOMPARE(sent.param(u"pageNo"_s), u"1"_s);
    QCOMPARE(sent.param(u"behaviorType"_s), type);
    QCOMPARE(sent.param(u"videoType"_s), u"all"_s);
    QVERIFY(sent.body.isEmpty());

    // The held answer goes out now. entries(1, 1) gives two entries: one per history section, or
    // both in the twin's list.
    service.releaseHeld();
    SETTLE();
    QVERIFY(!ViewTest::isBusy(s.view()));
    QCOMPARE(s.count(), 2);
    // The bar's tool buttons are gone; the edit button is its right button.
    QWidget *historyButton = ui::viewWithTag(s.screen->m_viewNaviBar(), 777);
    // 777 is the bar's history button, which titles() taps on a plain root screen. On a list
    // screen it is absent or hidden.
    QVERIFY(!historyButton || !historyButton->isVisibleTo(s.screen->m_viewNaviBar()));
    QCOMPARE(s.screen->editButton()->currentTitle(), u"编辑"_s);
}

void BehaviorListsTest::sectionsAndGeometry_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("today");
    QTest::addColumn<int>("earlier");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("history, both sections") << u"history"_s << 2 << 4 << 320 << 568;
    QTest::newRow("history, both sections, wider") << u"history"_s << 4 << 2 << 375 << 667;
    QTest::newRow("history, earlier only") << u"history"_s << 0 << 3 << 320 << 568;
    QTest::newRow("history, today only") << u"history"_s << 3 << 0 << 320 << 568;
    QTest::newRow("history, empty") << u"history"_s << 0 << 0 << 320 << 568;
    QTest::newRow("favourites: one list") << u"collect"_s << 2 << 4 << 320 << 568;
}

void BehaviorListsTest::sectionsAndGeometry()
{
    QFETCH(QString, type);
    QFETCH(int, today);
    QFETCH(int, earlier);
    QFETCH(int, width);
    QFETCH(int, height);
    // One undated entry after the dated ones: only the twin lists it.
    const auto list = entries(today, earlier, 1);
    service.setBehaviorEntries(kUser, type, list);
    ListScreen s(type, DeviceProfile{width, height, 2});
    waitForRequest(listPath, 1);
    SETTLE();
    CollectionView *grid = s.screen->collectionView();
    // The grid fills the screen below the 64-point bar. The delete bar waits just below the bottom
    // edge, e.g. at y 568 on a 568-high screen.
    QCOMPARE(ui::frame(grid), QRectF(0, 64, width, height - 64));
    QCOMPARE(ui::frame(s.screen->deleteBar()), QRectF(0, height, width, 44));
    QCOMPARE(ui::tag(s.screen->deleteBar()), 110);

    const bool history = type == u"history"_s;
    QStringList expected[2];
    // The twin keeps every entry, the undated one too, in one section. The history puts the first
    // `today` entries in section 0 and the next `earlier` in section 1, and drops the undated one.
    // With 2 and 4: videos 0 and 1, then videos 2 to 5, and video 6 appears nowhere.
    for (int i = 0; i < list.size(); ++i) {
        if (!history)
            expected[0] << list.at(i).first;
        else if (i < today + earlier)
            expected[i < today ? 0 : 1] << list.at(i).first;
    }
    QCOMPARE(grid->numberOfSections(), history ? 2 : 1);
    QCOMPARE(s.ids(0), expected[0]);
    if (history)
        QCOMPARE(s.ids(1), expected[1]);

    // Headers W x 42 over a list with items, none over an empty one (nor in the twin).
    qreal top = 0;
    for (int section = 0; section < grid->numberOfSections(); ++section) {
        const bool shown = history && !expected[section].isEmpty();
        const QRectF header = grid->frameForSupplementaryElement(CollectionElementKind::Header, section);
        QCOMPARE(header.size(), shown ? QSizeF(width, 42) : QSizeF(0, 0));
        if (shown) {
            auto *view = qobject_cast<HistoryCollectionReusableView *>(
                grid->supplementaryView(CollectionElementKind::Header, section));
            QVERIFY(view);
            Button *label = view->titleButton();
            QCOMPARE(ui::tag(label), 10);
            QCOMPARE(ui::frame(label), QRectF(13, 0, 48, 42));
            QCOMPARE(label->titleForState(Button::Normal), section == 0 ? u" 今天"_s : u" 更早"_s);
            QCOMPARE(label->titleColorForState(Button::Normal), QColor(Qt::black));
            QCOMPARE(label->imageForState(Button::Normal).toImage(),
                     Images::named(section == 0 ? u"History_green"_s : u"History_red"_s).toImage());
        }
        if (expected[section].isEmpty()) {
            top += header.height() + 14; // an empty section keeps its insets
            continue;
        }
        // Cells 97 x 164, insets and spacing 7.
        const QRectF first = grid->frameForItem(IndexPath::forItem(0, section));
        QCOMPARE(first, QRectF(7, top + header.height() + 7, 97, 164));
        if (expected[section].size() > 1) {
            const QRectF second = grid->frameForItem(IndexPath::forItem(1, section));
            QCOMPARE(second.size(), QSizeF(97, 164));
            QVERIFY(second.left() - first.right() >= 7);
        }
        // Three cells per row at both widths, rounding up: four items make two rows.
        const int rows = int((expected[section].size() + 2) / 3);
        // A section's height is the header, a 7-point top inset, rows of 164 with 7 between them,
        // and a 7-point bottom inset. With 4 items under a 42 header: 42+7+328+7+7 = 391.
        top += header.height() + 7 + rows * 164 + (rows - 1) * 7 + 7;
    }
    if (s.count() > 0) {
        // The first shown cell: section 1 when today's section is empty.
        MovieCollectionViewCell *cell = s.cell(0, expected[0].isEmpty() ? 1 : 0);
        QVERIFY(cell);
        // Outside edit mode the delete mark is hidden.
        QVERIFY(cell->deleteMovieBtn()->isHidden());
    }
}

void BehaviorListsTest::paging_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<double>("lastPageClose");
    QTest::newRow("history: the footer closes after 0.3 s") << u"history"_s << 0.3;
    QTest::newRow("favourites: at once") << u"collect"_s << 0.0;
}

void BehaviorListsTest::paging()
{
    QFETCH(QString, type);
    QFETCH(double, lastPageClose);
    service.setBehaviorEntries(kUser, type, entries(10, 25)); // two pages: 30 + 5
    ListScreen s(type);
    waitForRequest(listPath, 1);
    SETTLE();
    QCOMPARE(s.count(), 30);
    // lTotalPage is the page total from the reply; pageCount, checked below, counts the pages
    // loaded so far.
    QCOMPARE(s.screen->lTotalPage(), 2u);

    // Pull-up: page 2, appended half a second after its reply.
    pullUp(s);
    QCOMPARE(waitForRequest(listPath, 2).param(u"pageNo"_s), u"2"_s);
    QCOMPARE(waitForRequest(listPath, 2).param(u"pageSize"_s), u"30"_s);
    SETTLE();
    // 0.45 s and then 0.1 s bracket the half-second delay on both sides: still 30 before it, 35
    // after it.
    ViewTest::advance(*clock, 0.45);
    QCOMPARE(s.count(), 30);
    QVERIFY(s.screen->footerControl()->isRefreshing());
    ViewTest::advance(*clock, 0.1);
    QCOMPARE(s.count(), 35);
    QCOMPARE(s.screen->pageCount(), 2u);
    QVERIFY(!s.screen->footerControl()->isRefreshing());

    // The last page: nothing is sent and the footer closes after its delay.
    pullUp(s);
    // Favourites close at once, so only the final step is checked for them.
    if (lastPageClose > 0) {
        ViewTest::advance(*clock, lastPageClose - 0.05);
        QVERIFY(s.screen->footerControl()->isRefreshing());
    }
    ViewTest::advance(*clock, 0.1);
    QVERIFY(!s.screen->footerControl()->isRefreshing());
    // Still two: the pull-up past the last page sent nothing.
    QCOMPARE(service.requestsTo(listPath).size(), 2);

    // Pull-down: page 1 again, replacing the lists half a second after its reply.
    service.setBehaviorEntries(kUser, type, entries(1, 2, 0, 50));
    pullDown(s);
    const ServerRequest refresh = waitForRequest(listPath, 3);
    QCOMPARE(refresh.param(u"pageNo"_s), u"1"_s);
    SETTLE();
    ViewTest::advance(*clock, 0.45);
    QCOMPARE(s.count(), 35);
    QVERIFY(s.screen->headerControl()->isRefreshing());
    ViewTest::advance(*clock, 0.1);
    QCOMPARE(s.count(), 3);
    QCOMPARE(s.screen->pageCount(), 1u);
    QVERIFY(!s.screen->headerControl()->isRefreshing());
    QVERIFY(!ViewTest::isBusy(s.view()));
}

void BehaviorListsTest::pullsInEditMode_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("down");
    QTest::addColumn<bool>("selection");
    QTest::addColumn<double>("close"); // refused: seconds until the control closes
    QTest::newRow("history, pull-down with a selection: at once") << u"history"_s << true << true << 0.0;
    QTest::newRow("history, pull-up with a selection: at once") << u"history"_s << false << true << 0.0;
    QTest::newRow("favourites, pull-down with a selection: 0.3 s") << u"collect"_s << true << true << 0.3;
    QTest::newRow("favourites, pull-up with a selection: at once") << u"collect"_s << false << true << 0.0;
    QTest::newRow("history, pull-down without a selection works") << u"history"_s << true << false << 0.0;
    QTest::newRow("favourites, pull-up without a selection works") << u"collect"_s << false << false << 0.0;
}

void BehaviorListsTest::pullsInEditMode()
{
    QFETCH(QString, type);
    QFETCH(bool, down);
    QFETCH(bool, selection);
    QFETCH(double, close);
    service.setBehaviorEntries(kUser, type, entries(20, 20));
    ListScreen s(type);
    waitForRequest(listPath, 1);
    SETTLE();
    TAP(s.screen->editButton());
    ViewTest::advance(*clock, 0.3);
    // In edit mode a cell tap marks its entry, so one entry is selected.
    if (selection)
        TAP(s.cell(1));
    RefreshControl *control = down ? s.screen->headerControl() : s.screen->footerControl();
    control->beginRefreshing();
    // Without a selection the pull works as usual. 40 entries make two pages, so a pull-up asks
    // for page 2 and a pull-down for page 1, and edit mode stays on.
    if (!selection) {
        const ServerRequest sent = waitForRequest(listPath, 2);
        QCOMPARE(sent.param(u"pageNo"_s), down ? u"1"_s : u"2"_s);
        SETTLE();
        ViewTest::advance(*clock, 0.5);
        QVERIFY(!control->isRefreshing());
        QVERIFY(s.screen->isEditToDelete());
        return;
    }
    // With a selection the pull is refused: no request goes out, the control closes after `close`
    // seconds, and the one selected entry survives.
    if (close > 0) {
        ViewTest::advance(*clock, close - 0.05);
        QVERIFY(control->isRefreshing());
    }
    // 0.06 s after close - 0.05 puts the clock just past the closing time; with close 0 it is just
    // 0.06 s.
    ViewTest::advance(*clock, 0.06);
    QVERIFY(!control->isRefreshing());
    DRAIN();
    QCOMPARE(service.requestsTo(listPath).size(), 1);
    QCOMPARE(s.screen->deleteDict().size(), 1);
}

// Edit mode and deletes ---------------------------------------------------------------------

void BehaviorListsTest::editModeSlidesTheDeleteBar_data()
{
    QTest::addColumn<QString>("type");
    QTest::newRow("history") << u"history"_s;
    QTest::newRow("recommendations") << u"recommend"_s;
}

void BehaviorListsTest::editModeSlidesTheDeleteBar()
{
    QFETCH(QString, type);
    service.setBehaviorEntries(kUser, type, entries(2, 2));
    ListScreen s(type);
    waitForRequest(listPath, 1);
    SETTLE();
    ImageView *bar = s.screen->deleteBar();
    CollectionView *grid = s.screen->collectionView();
    // The bar's buttons exist before edit mode. 333 deletes all and 334 deletes the selection, and
    // each takes half of the 320 width.
    QCOMPARE(s.button(333)->currentTitle(), u"删除全部"_s);
    QCOMPARE(s.button(334)->currentTitle(), u"删除"_s);
    QCOMPARE(s.button(334)->currentTitleColor(), ui::rgb(253, 59, 47));
    QCOMPARE(ui::frame(s.button(333)), QRectF(0, 0, 160, 44));
    QCOMPARE(ui::frame(s.button(334)), QRectF(160, 0, 160, 44));

    TAP(s.screen->editButton());
    QCOMPARE(s.screen->editButton()->currentTitle(), u"取消"_s);
    QVERIFY(s.screen->isEditToDelete());
    // After 0.15 s the bar is between its hidden and shown places. By 0.35 s it sits on the bottom
    // edge and the grid has lost its 44 points.
    ViewTest::advance(*clock, 0.15);
    QVERIFY(ui::frame(bar).y() < 568 && ui::frame(bar).y() > 568 - 44);
    ViewTest::advance(*clock, 0.2);
    QCOMPARE(ui::frame(bar), QRectF(0, 568 - 44, 320, 44));
    QCOMPARE(ui::frame(grid), QRectF(0, 64, 320, 568 - 64 - 44));

    // Marks: 10000 + i in the first section, 30000 + i in the history's second, all unselected.
    const bool history = type == u"history"_s;
    for (int section = 0; section < grid->numberOfSections(); ++section) {
        for (int i = 0; i < grid->numberOfItems(section); ++i) {
            Button *mark = s.cell(i, section)->deleteMovieBtn();
            QVERIFY(!mark->isHidden());
            QVERIFY(!mark->isSelected());
            QCOMPARE(ui::tag(mark), (section == 0 ? 10000 : 30000) + i);
        }
    }
    // entries(2, 2) splits two and two in the history but puts all four in the twin's section 0.
    QCOMPARE(grid->numberOfItems(0), history ? 2 : 4);
    TAP(s.cell(1, 0)->deleteMovieBtn());
    QCOMPARE(s.screen->deleteDict().size(), 1);

    // Leaving: the bar slides out, the marks go and the selection is emptied.
    TAP(s.screen->editButton());
    QCOMPARE(s.screen->editButton()->currentTitle(), u"编辑"_s);
    QVERIFY(!s.screen->isEditToDelete());
    QVERIFY(s.screen->deleteDict().isEmpty());
    // 0.35 s again for the slide back down.
    ViewTest::advance(*clock, 0.35);
    QCOMPARE(ui::frame(bar), QRectF(0, 568, 320, 44));
    QCOMPARE(ui::frame(grid), QRectF(0, 64, 320, 568 - 64));
    QVERIFY(s.cell(1, 0)->deleteMovieBtn()->isHidden());
    QVERIFY(!s.cell(1, 0)->deleteMovieBtn()->isSelected());
}

void BehaviorListsTest::cellAndMarkToggleTheSameEntry()
{
    service.setBehaviorEntries(kUser, u"history"_s, entries(2, 2));
    ListScreen s(u"history"_s);
    waitForRequest(listPath, 1);
    SETTLE();
    TAP(s.screen->editButton());
    ViewTest::advance(*clock, 0.3);
    // Item 1 of the history's second section: with entries(2, 2) that is video 3.
    const IndexPath path = IndexPath::forItem(1, 1);
    MovieCollectionViewCell *cell = s.cell(1, 1);
    // Found by tag 30000 + 1, which shows that the tag names this cell's mark.
    Button *mark = ui::viewWithTag<Button>(s.view(), 30001);
    QCOMPARE(mark, cell->deleteMovieBtn());

    TAP(cell); // on the title, away from the mark
    QVERIFY(s.screen->deleteDict().contains(path));
    QVERIFY(mark->isSelected());
    // A cell tap and a mark tap flip the same entry in deleteDict, which is keyed by the index
    // path.
    TAP(mark);
    QVERIFY(!s.screen->deleteDict().contains(path));
    QVERIFY(!mark->isSelected());
    TAP(mark);
    QVERIFY(mark->isSelected());
    // The stored entry is the one shown at that place.
    QCOMPARE(RecordJson::keyText(s.screen->deleteDict().value(path).ids), s.ids(1).at(1));
    TAP(cell);
    QVERIFY(s.screen->deleteDict().isEmpty());
    QVERIFY(!mark->isSelected());
    // In edit mode a tap opens nothing.
    QCOMPARE(s.nav->count(), 2);
}

void BehaviorListsTest::deletingTheSelection_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("sent"); // behaviorType
    QTest::addColumn<bool>("historyChange");
    QTest::newRow("history") << u"history"_s << u"history"_s << true;
    QTest::newRow("favourites") << u"collect"_s << u"collect"_s << false;
    QTest::newRow("recommendations") << u"recommend"_s << u"recommend"_s << false;
}

void BehaviorListsTest::deletingTheSelection()
{
    QFETCH(QString, type);
    QFETCH(QString, sent);
    QFETCH(bool, historyChange);
    // Two columns, so class ids differ across the selection: videos 0..2 (first column) and 40, 41.
    QList<std::pair<QString, QString>> list = entries(3, 0);
    list.append(entries(0, 2, 0, 40));
    service.setBehaviorEntries(kUser, type, list);
    ListScreen s(type);
    waitForRequest(listPath, 1);
    SETTLE();
    TAP(s.screen->editButton());
    ViewTest::advance(*clock, 0.3);

    // Three marked: two of the first section, one of the history's second.
    const bool history = type == u"history"_s;
    // History picks videos 0 and 2 from today and video 41 from earlier; the twin's fifth item is
    // the same video 41.
    const QList<IndexPath> picked{IndexPath::forItem(0, 0), IndexPath::forItem(2, 0),
                                  history ? IndexPath::forItem(1, 1) : IndexPath::forItem(4, 0)};
    QStringList classIds, videoIds, ids;
    for (const IndexPath &p : picked) {
        TAP(s.cell(p.item(), p.section)->deleteMovieBtn());
        const MovieListModel &item = s.screen->list(p.section).at(p.item());
        classIds << RecordJson::keyText(item.classId);
        videoIds << RecordJson::keyText(item.videoId);
        ids << RecordJson::keyText(item.ids);
    }
    QCOMPARE(QStringList(classIds).removeDuplicates(), 1); // two classes among the three
    TAP(s.button(334));
    QVERIFY(ViewTest::isBusy(s.view()));
    const ServerRequest request = waitForRequest(deletePath, 1);
    QCOMPARE(keysOf(request),
             (QStringList{u"appKey"_s, u"appScrect"_s, u"token"_s, u"behaviorType"_s, u"classId"_s, u"videoId"_s}));
    QCOMPARE(request.param(u"behaviorType"_s), sent);
    // Matching positions: class i goes with video i (read before the tap: the reply may already
    // have changed the lists).
    QCOMPARE(request.param(u"classId"_s), classIds.join(u','));
    QCOMPARE(request.param(u"videoId"_s), videoIds.join(u','));
    // On the wire each comma is %2C; param() gives the value decoded.
    QCOMPARE(rawValue(request, u"videoId"_s), videoIds.join(u"%2C"_s));
    QVERIFY(request.body.isEmpty());

    SETTLE();
    QVERIFY(!ViewTest::isBusy(s.view()));
    // One success toast. 5 entries less the 3 picked leaves 2, and none of the deleted ids is
    // among them.
    QCOMPARE(ViewTest::toastTexts(s.view()), QStringList{u"删除成功"_s});
    QCOMPARE(s.count(), 2);
    for (int section = 0; section < s.screen->collectionView()->numberOfSections(); ++section)
        for (const QString &id : s.ids(section))
            QVERIFY(!ids.contains(id));
    QVERIFY(s.screen->deleteDict().isEmpty());
    // Edit mode stays on after a delete, with the selection cleared.
    QVERIFY(s.screen->isEditToDelete());
    // Only a history delete raises the app's history-change flag.
    QCOMPARE(AppManager::instance().isHistoryChange, historyChange);
    // The server's list shrank as well, to the same 2.
    QCOMPARE(service.behaviors(kUser, type).size(), 2);
    // The marks are drawn again, none selected.
    for (int section = 0; section < s.screen->collectionView()->numberOfSections(); ++section)
        for (int i = 0; i < int(s.screen->list(section).size()); ++i)
            QVERIFY(!s.cell(i, section)->deleteMovieBtn()->isSelected());
}

void BehaviorListsTest::deletingAll_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("empty");
    QTest::newRow("history") << u"history"_s << u"您还没有光影足迹哦~~~"_s;
    QTest::newRow("favourites") << u"collect"_s << u"您还没有收藏记录哦~~"_s;
    QTest::newRow("recommendations") << u"recommend"_s << u"您还没有推荐记录哦~~"_s;
}

void BehaviorListsTest::deletingAll()
{
    QFETCH(QString, type);
    QFETCH(QString, empty);
    service.setBehaviorEntries(kUser, type, entries(2, 3));
    ListScreen s(type);
    waitForRequest(listPath, 1);
    SETTLE();
    TAP(s.screen->editButton());
    ViewTest::advance(*clock, 0.3);
    // One mark is set first. Delete-all still sends a fixed classId and videoId with delAll 1, not
    // the marked entry.
    TAP(s.cell(0)->deleteMovieBtn());
    TAP(s.button(333));
    const ServerRequest request = waitForRequest(deletePath, 1);
    QCOMPARE(keysOf(request), (QStringList{u"appKey"_s, u"appScrect"_s, u"token"_s, u"behaviorType"_s, u"classId"_s,
                                           u"videoId"_s, u"delAll"_s}));
    QCOMPARE(request.param(u"behaviorType"_s), type);
    QCOMPARE(request.param(u"classId"_s), u"1314"_s);
    QCOMPARE(request.param(u"videoId"_s), u"M"_s);
    QCOMPARE(request.param(u"delAll"_s), u"1"_s);
    SETTLE();
    QCOMPARE(ViewTest::toastTexts(s.view()), QStringList{u"全部删除成功"_s});
    QCOMPARE(s.count(), 0);
    QCOMPARE(s.screen->collectionView()->visibleCells().size(), size_t(0));
    QVERIFY(s.screen->deleteDict().isEmpty());
    QVERIFY(s.screen->isEditToDelete());
    QVERIFY(service.behaviors(kUser, type).isEmpty());
    QCOMPARE(AppManager::instance().isHistoryChange, type == u"history"_s);

    // Nothing is left: both buttons say so and send nothing.
    ViewTest::advance(*clock, 2.5);
    // With the lists empty, both buttons show the type's empty message and send nothing.
    for (int tag : {334, 333}) {
        TAP(s.button(tag));
        QCOMPARE(ViewTest::toastTexts(s.view()), QStringList{empty});
        ViewTest::advance(*clock, 2.5);
    }
    DRAIN();
    // Still only the one delete-all request.
    QCOMPARE(service.requestsTo(deletePath).size(), 1);
}

void BehaviorListsTest::nothingToDelete_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("items");
    QTest::addColumn<QString>("toast");
    QTest::newRow("history with items") << u"history"_s << 3 << u"请选择您要删除的影片"_s;
    QTest::newRow("history, empty") << u"history"_s << 0 << u"您还没有光影足迹哦~~~"_s;
    QTest::newRow("favourites with items") << u"collect"_s << 3 << u"请选择您要删除的影片"_s;
    QTest::newRow("favourites, empty") << u"collect"_s << 0 << u"您还没有收藏记录哦~~"_s;
    QTest::newRow("recommendations, empty") << u"recommend"_s << 0 << u"您还没有推荐记录哦~~"_s;
}

void BehaviorListsTest::nothingToDelete()
{
    QFETCH(QString, type);
    QFETCH(int, items);
    QFETCH(QString, toast);
    // entries(0, items) puts everything in the history's second section. When entries exist but
    // none is marked, the toast asks for a selection; an empty list gives the type's empty
    // message.
    service.setBehaviorEntries(kUser, type, entries(0, items));
    ListScreen s(type);
    waitForRequest(listPath, 1);
    SETTLE();
    TAP(s.screen->editButton());
    ViewTest::advance(*clock, 0.3);
    TAP(s.button(334));
    QCOMPARE(ViewTest::toastTexts(s.view()), QStringList{toast});
    ViewTest::advance(*clock, 2.5);
    QVERIFY(ViewTest::toastTexts(s.view()).isEmpty());
    DRAIN();
    QCOMPARE(service.requestsTo(deletePath).size(), 0);
}

void BehaviorListsTest::refusedDeleteOnlyHidesTheIndicator()
{
    service.setBehaviorEntries(kUser, u"history"_s, entries(2, 2));
    ListScreen s(u"history"_s);
    waitForRequest(listPath, 1);
    SETTLE();
    TAP(s.screen->editButton());
    ViewTest::advance(*clock, 0.3);
    TAP(s.cell(0)->deleteMovieBtn());
    // A reply body carrying code 1014. The screen shows no toast, keeps all 4 entries, the mark
    // and edit mode, and only drops the busy indicator.
    service.setReplyBody(deletePath, R"({"responseStatus":{"code":"1014","method":"x","msg":"记录不存在"}})");
    TAP(s.button(334));
    waitForRequest(deletePath, 1);
    SETTLE();
    QVERIFY(!ViewTest::isBusy(s.view()));
    QVERIFY(ViewTest::toastTexts(s.view()).isEmpty());
    QCOMPARE(s.count(), 4);
    QCOMPARE(s.screen->deleteDict().size(), 1);
    QVERIFY(s.screen->isEditToDelete());
    QVERIFY(!AppManager::instance().isHistoryChange);
}

void BehaviorListsTest::deleteReplyWithoutPagesStopsPullUps()
{
    // 40 entries: two pages, of 30 and 10.
    service.setBehaviorEntries(kUser, u"collect"_s, entries(0, 40));
    ListScreen s(u"collect"_s);
    waitForRequest(listPath, 1);
    SETTLE();
    QCOMPARE(s.screen->lTotalPage(), 2u);
    TAP(s.screen->editButton());
    ViewTest::advance(*clock, 0.3);
    TAP(s.cell(0)->deleteMovieBtn());
    TAP(s.button(334));
    waitForRequest(deletePath, 1);
    SETTLE();
    // The delete reply has no "tolva": no more pages until a pull-down.
    QCOMPARE(s.screen->lTotalPage(), 0u);
    // Once the toast has gone, a pull-up closes within 0.1 s without a request, since the page
    // total is 0.
    ViewTest::advance(*clock, 2.5);
    pullUp(s);
    ViewTest::advance(*clock, 0.1);
    QVERIFY(!s.screen->footerControl()->isRefreshing());
    DRAIN();
    QCOMPARE(service.requestsTo(listPath).size(), 1);

    // A pull-down reads the page total again from the list reply, so page 2 can be asked for
    // again.
    pullDown(s);
    waitForRequest(listPath, 2);
    SETTLE();
    ViewTest::advance(*clock, 0.5);
    QCOMPARE(s.screen->lTotalPage(), 2u);
    pullUp(s);
    QCOMPARE(waitForRequest(listPath, 3).param(u"pageNo"_s), u"2"_s);
    SETTLE();
    ViewTest::advance(*clock, 0.5);
    // 40 less the one deleted entry.
    QCOMPARE(s.count(), 39);
}

// Failures ----------------------------------------------------------------------------------

void BehaviorListsTest::failedFirstLoadAndDeleteLeaveNoIndicator_data()
{
    QTest::addColumn<bool>("deleteFails"); // else the first load fails
    QTest::addColumn<bool>("all");
    QTest::newRow("first load") << false << false;
    QTest::newRow("delete of the selection") << true << false;
    QTest::newRow("delete all") << true << true;
}

void BehaviorListsTest::failedFirstLoadAndDeleteLeaveNoIndicator()
{
    QFETCH(bool, deleteFails);
    QFETCH(bool, all);
    service.setBehaviorEntries(kUser, u"history"_s, entries(2, 2));
    if (!deleteFails)
        service.setFault(listPath, HttpFault::dropped());
    ListScreen s(u"history"_s);
    // A dropped connection that was kept alive from an earlier request is tried once more by
    // the network stack, so the service may see the load twice.
    QTRY_VERIFY(!service.requestsTo(listPath).isEmpty());
    SETTLE();
    // Half a second lets the indicator go in every row.
    ViewTest::advance(*clock, 0.5);
    QVERIFY(!ViewTest::isBusy(s.view()));
    if (!deleteFails) {
        QCOMPARE(s.count(), 0);
        // The bar's back button takes a tap again.
        TAP(s.screen->m_viewNaviBar()->m_btnBack());
        ViewTest::advance(*clock, 1);
        // Only the root screen is left.
        QCOMPARE(s.nav->count(), 1);
        return;
    }
    TAP(s.screen->editButton());
    ViewTest::advance(*clock, 0.3);
    TAP(s.cell(1)->deleteMovieBtn());
    // The fault is set after the first load, so only the delete gets the 500.
    service.setFault(deletePath, serverError());
    TAP(s.button(all ? 333 : 334));
    waitForRequest(deletePath, 1);
    SETTLE();
    ViewTest::advance(*clock, 0.5);
    QVERIFY(!ViewTest::isBusy(s.view()));
    // Nothing is removed on failure: 4 entries, the one mark and the history flag are all
    // unchanged.
    QCOMPARE(s.count(), 4);
    QCOMPARE(s.screen->deleteDict().size(), 1);
    QVERIFY(!AppManager::instance().isHistoryChange);
}

void BehaviorListsTest::failedPullUpAsksTheSamePageNext()
{
    service.setBehaviorEntries(kUser, u"history"_s, entries(30, 40)); // three pages
    ListScreen s(u"history"_s);
    waitForRequest(listPath, 1);
    SETTLE();
    QCOMPARE(s.screen->lTotalPage(), 3u);
    service.setFault(listPath, serverError());
    pullUp(s);
    QCOMPARE(waitForRequest(listPath, 2).param(u"pageNo"_s), u"2"_s);
    SETTLE();
    // The failed page is not counted: pageCount stays 1, so the next pull-up asks for page 2
    // again.
    QVERIFY(!s.screen->footerControl()->isRefreshing());
    QCOMPARE(s.screen->pageCount(), 1u);
    QCOMPARE(s.count(), 30);

    service.clearFaults();
    pullUp(s);
    QCOMPARE(waitForRequest(listPath, 3).param(u"pageNo"_s), u"2"_s);
    SETTLE();
    ViewTest::advance(*clock, 0.5);
    // 30 + 30 once the retried page is in; the last page then adds 10, for 70.
    QCOMPARE(s.count(), 60);
    pullUp(s);
    QCOMPARE(waitForRequest(listPath, 4).param(u"pageNo"_s), u"3"_s);
    SETTLE();
    ViewTest::advance(*clock, 0.5);
    QCOMPARE(s.count(), 70);
}

void BehaviorListsTest::refreshReplyOverASelectionEmptiesIt()
{
    service.setBehaviorEntries(kUser, u"history"_s, entries(3, 3));
    ListScreen s(u"history"_s);
    waitForRequest(listPath, 1);
    SETTLE();
    // A pull-down starts, then the user marks an entry while its reply waits to be applied.
    pullDown(s);
    waitForRequest(listPath, 2);
    SETTLE();
    // Entries before it on the server: the old positions now name other videos.
    service.setBehaviorEntries(kUser, u"history"_s, entries(5, 3, 0, 60));
    TAP(s.screen->editButton());
    ViewTest::advance(*clock, 0.3);
    TAP(s.cell(0)->deleteMovieBtn());
    QCOMPARE(s.screen->deleteDict().size(), 1);
    // With 0.6 s now passed since the reply, the half-second delay is over and the older reply is
    // applied.
    ViewTest::advance(*clock, 0.3);
    // That was the reply of the older list: it replaces the lists and the marks go.
    QCOMPARE(s.count(), 6);
    QVERIFY(s.screen->deleteDict().isEmpty());
    QVERIFY(!s.cell(0)->deleteMovieBtn()->isSelected());
    QVERIFY(!s.cell(0)->deleteMovieBtn()->isHidden());
    // With the selection gone, a delete asks for a selection and sends nothing.
    TAP(s.button(334));
    QCOMPARE(ViewTest::toastTexts(s.view()), QStringList{u"请选择您要删除的影片"_s});
    DRAIN();
    QCOMPARE(service.requestsTo(deletePath).size(), 0);
}

// Titles and taps ---------------------------------------------------------------------------

void BehaviorListsTest::titles_data()
{
    QTest::addColumn<bool>("fromBar");
    QTest::addColumn<QString>("title");
    QTest::newRow("the navigation bar's history button") << true << u"观看历史"_s;
    QTest::newRow("the personal tab's button") << false << u"我的历史"_s;
}

void BehaviorListsTest::titles()
{
    QFETCH(bool, fromBar);
    QFETCH(QString, title);
    // Built by hand instead of with ListScreen, to keep a handle on the root screen and its bar's
    // button.
    ViewTest::TestWindow window;
    auto root = std::make_unique<CustomViewController>();
    QPointer<CustomViewController> home = root.get();
    auto stack = std::make_unique<CustomNavigationController>(std::move(root));
    QPointer<NavigationController> nav = stack.get();
    window->setRootViewController(std::move(stack));
    if (fromBar) {
        // Tag 777 on the root's bar opens the history screen with its default title.
        TAKE_VIEW(Button, history, home->m_viewNaviBar(), 777);
        TAP(history);
    } else {
        auto screen = std::make_unique<HistoryViewController>(u"history"_s, title);
        screen->hidesBottomBarWhenPushed = true;
        // The personal tab's way in: pushed with its own title.
        nav->pushViewController(std::move(screen), true);
    }
    // One second covers the animated push.
    ViewTest::advance(*clock, 1);
    auto *screen = qobject_cast<HistoryViewController *>(nav->topViewController());
    QVERIFY(screen);
    QCOMPARE(screen->m_viewNaviBar()->m_labelTitle()->text(), title);
    QCOMPARE(screen->historyType(), u"history"_s);
    QVERIFY(screen->hidesBottomBarWhenPushed);
    // Either way in loads the history list.
    QCOMPARE(waitForRequest(listPath, 1).param(u"behaviorType"_s), u"history"_s);
    SETTLE();
}

void BehaviorListsTest::tapOpensTheVideoAndHandOverPushesTheRemote()
{
    service.setBehaviorEntries(kUser, u"history"_s, entries(1, 2));
    ListScreen s(u"history"_s);
    waitForRequest(listPath, 1);
    SETTLE();
    ViewTest::advance(*clock, 0.5); // the busy indicator fades
    // Item 1 of section 1: with entries(1, 2) that is video 2.
    TAP(s.cell(1, 1));
    ViewTest::advance(*clock, 1);
    auto *video = qobject_cast<VideoPlayViewController *>(s.nav->topViewController());
    QVERIFY(video);
    const MovieListModel &item = s.screen->list(1).at(1);
    QCOMPARE(video->movieType(), u"VOD_TYPE"_s);
    QCOMPARE(video->playVideoName(), item.title);
    QCOMPARE(video->playIds(), item.ids);
    QCOMPARE(video->playVideoIds(), item.videoId);
    QCOMPARE(video->playClassIds(), item.classId);
    QVERIFY(!RecordJson::keyText(item.title).isEmpty() && !RecordJson::keyText(item.videoId).isEmpty());
    // The list screen is set as the video screen's delegate.
    QCOMPARE(video->videoPlayDelegate(), static_cast<VideoPlayDelegate *>(s.screen.data()));
    QVERIFY(video->hidesBottomBarWhenPushed);

    // The video screen closes itself, then hands over to the dongle.
    s.nav->popViewController(false);
    ViewTest::advance(*clock, 0.1);
    const QVariantMap dict{{u"videoId"_s, RecordJson::keyText(item.videoId)}, {u"videoName"_s, u"片"_s}};
    // Called directly with a video id and a name; the control screen receives the map unchanged.
    s.screen->showBeamoControlViewWithData(dict);
    ViewTest::advance(*clock, 1);
    auto *control = qobject_cast<ControlViewController *>(s.nav->topViewController());
    QVERIFY(control);
    QCOMPARE(control->videoDict(), dict);
    QVERIFY(control->hidesBottomBarWhenPushed);
}

QTEST_MAIN(BehaviorListsTest)
#include "tst_behaviorlists.moc"
