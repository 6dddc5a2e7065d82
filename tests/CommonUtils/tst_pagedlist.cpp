// The page machine of the lists on its own, against the sample service's search (three pages
// of 30 for its three-page word) on the test clock: first load, pulls, the last page, every
// fault on every stage, overtaken and earlier-query replies, and a list released mid-request.
#include "CommonMethod.h"
#include "CustomControls.h"
#include "MovieCollectionViewCell.h"
#include "MovieModel.h"
#include "PagedList.h"
#include "PosterGridView.h"
#include "ProgressHUD.h"
#include "RefreshControl.h"
#include "RemoteServerManager.h"
#include "SampleService.h"
#include "Scheduler.h"
#include "ScreenTest.h"
#include "ViewTestHelpers.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(HttpFault)

namespace {

RemoteServerManager &manager()
{
    return RemoteServerManager::shareInstance();
}

const QString kFirst = u"SEARCH_RESULT_TYPE"_s;
const QString kRefresh = u"SEARCH_RESULT_REFRESH_TYPE"_s;
const QString kMore = u"SEARCH_RESULT_MORE_TYPE"_s;
// The sample word's results: two full pages of 30 and a last page of 4.
constexpr int kWordResults = 64;

// A poster grid list of search results, as a screen would make one: its rows, its grid and its
// piece, all under one owner view. The indicator lies over a view of the test's, which
// outlives the list.
struct GridList : public QObject, public CollectionViewDataSource
{
    GridList(QWidget *over, const QString &key)
        : word(key)
    {
        owner = new View(QRectF(0, 0, 320, 480));
        grid = new PosterGridView(QRectF(0, 0, 320, 480), u"Cell"_s, this, nullptr, owner);
        PagedList::Setup setup;
        setup.service = u"video.q"_s;
        setup.pageSize = 30;
        setup.identities = {kFirst, kRefresh, kMore};
        setup.query = [this](RequestQuery &query, quint64 page, int size) {
            query.keyPair()
                .add(u"pageNo"_s, qint64(page))
                .add(u"pageSize"_s, size)
                .add(u"columnType"_s, u"all"_s)
                .add(u"key"_s, word);
        };
        setup.read = [this](const QJsonValue &reply) {
            const MovieModel model(CommonMethod::validateResult(reply, u"tolva"_s));
            return PagedList::Page(PagedList::rowsInto(rows, model.listArray, model.totalPage));
        };
        setup.showsRows = [this] { return !rows.isEmpty(); };
        setup.rowsChanged = [this] {
            ++redraws;
            grid->reloadData();
        };
        setup.busyView = over;
        pages = new PagedList(owner, setup);
        pages->addHeader(grid);
        pages->addFooter(grid);
    }
    ~GridList() override { delete owner.data(); }

    int numberOfItems(CollectionView *, int) override { return int(rows.size()); }
    CollectionViewCell *cellForItem(CollectionView *view, const IndexPath &path) override
    {
        return view->dequeueReusableCell(u"Cell"_s, path);
    }
    QString firstTitle() const { return rows.isEmpty() ? QString() : RecordJson::keyText(rows.first().title); }

    QString word;
    QList<MovieListModel> rows;
    int redraws = 0;
    QPointer<View> owner;
    QPointer<PosterGridView> grid;
    QPointer<PagedList> pages;
};

} // namespace

class PagedListTest : public QObject, public ScreenTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstLoadShowsAtOnceAndOnce();
    void pulls_data();
    void pulls();
    void faultEndsItsStageAndSkipsNoPage_data();
    void faultEndsItsStageAndSkipsNoPage();
    void pullUpOvertakenByPullDownIsDropped_data();
    void pullUpOvertakenByPullDownIsDropped();
    void pullUpDuringAPullDown();
    void replyForAnEarlierQueryIsDropped();
    void ownerReleasedWithAReplyInFlight();
    void posterGridLayout();

private:
    QList<ServerRequest> waitFor(int count);
    // A list with its first page (of three) shown.
    std::unique_ptr<GridList> loadedList();

    QString path;
    std::unique_ptr<View> over;
};

void PagedListTest::initTestCase()
{
    QVERIFY(startService());
    path = service.serviceUrl(u"video.q"_s).path();
    collectToasts();
}

void PagedListTest::init()
{
    resetState();
    over = std::make_unique<View>(QRectF(0, 0, 320, 480));
}

void PagedListTest::cleanup()
{
    tearDown();
    over.reset();
}

QList<ServerRequest> PagedListTest::waitFor(int count)
{
    [&] { QTRY_VERIFY(service.requestsTo(path).size() >= count); }();
    return service.requestsTo(path);
}

std::unique_ptr<GridList> PagedListTest::loadedList()
{
    auto list = std::make_unique<GridList>(over.get(), SampleService::threePageSearchWord());
    list->pages->load();
    waitFor(1);
    (void)settle(); // a failure fails the test; the caller goes on with what there is
    return list;
}

void PagedListTest::firstLoadShowsAtOnceAndOnce()
{
    service.setFault(path, HttpFault::held());
    GridList list(over.get(), SampleService::threePageSearchWord());
    list.pages->load();
    list.pages->load(); // a second activation while the first load runs
    const ServerRequest sent = waitFor(1).first();
    QStringList keys;
    for (const auto &pair : sent.queryPairs)
        keys << pair.first;
    QCOMPARE(keys, (QStringList{u"appKey"_s, u"appScrect"_s, u"pageNo"_s, u"pageSize"_s, u"columnType"_s, u"key"_s}));
    QCOMPARE(sent.method, QByteArray("POST"));
    QCOMPARE(sent.param(u"pageNo"_s), u"1"_s);
    QCOMPARE(sent.param(u"key"_s), SampleService::threePageSearchWord());
    QCOMPARE(manager().sentRequests().last().identity, kFirst);
    QCOMPARE(ViewTest::busyIndicators(over.get()), 1);
    QVERIFY(list.pages->isLoading());

    service.releaseHeld();
    SETTLE();
    // At once, without waiting for any delay.
    QCOMPARE(list.rows.size(), 30);
    QCOMPARE(list.redraws, 1);
    QCOMPARE(list.grid->numberOfItems(0), 30);
    QCOMPARE(list.pages->totalPage(), 3u);
    QCOMPARE(list.pages->pageCount(), 1u);
    QVERIFY(!ViewTest::isBusy(over.get()));

    // Rows show: another activation sends nothing and shows no indicator.
    list.pages->load();
    ViewTest::advance(*clock, 1);
    QCOMPARE(service.requestsTo(path).size(), 1);
    QVERIFY(!ViewTest::isBusy(over.get()));
}

void PagedListTest::pulls_data()
{
    QTest::addColumn<bool>("down");     // else up
    QTest::addColumn<int>("pageSent");  // 0: nothing goes out
    QTest::addColumn<int>("rowsAfter"); // once applied
    QTest::addColumn<double>("endsAfter");
    QTest::addColumn<int>("pageCount");
    QTest::newRow("pull-up appends page 2") << false << 2 << 60 << PagedList::kApplyDelay << 2;
    QTest::newRow("pull-down replaces with page 1") << true << 1 << 30 << PagedList::kApplyDelay << 1;
}

void PagedListTest::pulls()
{
    QFETCH(bool, down);
    QFETCH(int, pageSent);
    QFETCH(int, rowsAfter);
    QFETCH(double, endsAfter);
    QFETCH(int, pageCount);
    auto list = loadedList();
    QCOMPARE(list->rows.size(), 30);
    if (down) { // over two pages, so a replacement shows
        list->pages->footer()->beginRefreshing();
        waitFor(2);
        SETTLE();
        ViewTest::advance(*clock, 0.55);
        QCOMPARE(list->rows.size(), 60);
    }
    const int before = int(list->rows.size());
    const int sentBefore = int(service.requestsTo(path).size());
    RefreshControl *control = down ? list->pages->header() : list->pages->footer();
    control->beginRefreshing();
    const ServerRequest sent = waitFor(sentBefore + 1).last();
    QCOMPARE(sent.param(u"pageNo"_s), QString::number(pageSent));
    QCOMPARE(manager().sentRequests().last().identity, down ? kRefresh : kMore);
    SETTLE();
    ViewTest::advance(*clock, endsAfter - 0.05);
    QCOMPARE(list->rows.size(), before);
    QVERIFY(control->isRefreshing());
    ViewTest::advance(*clock, 0.1);
    QCOMPARE(list->rows.size(), rowsAfter);
    QVERIFY(!control->isRefreshing());
    QCOMPARE(list->pages->pageCount(), quint64(pageCount));
    QVERIFY(!ViewTest::isBusy(over.get())); // the pulls have no indicator

    // On to the last page; past it nothing goes out and the footer ends after its delay.
    while (list->pages->pageCount() < 3) {
        const int sentNow = int(service.requestsTo(path).size());
        list->pages->footer()->beginRefreshing();
        waitFor(sentNow + 1);
        SETTLE();
        ViewTest::advance(*clock, 0.55);
    }
    QCOMPARE(list->rows.size(), kWordResults);
    const int sentAll = int(service.requestsTo(path).size());
    list->pages->footer()->beginRefreshing();
    ViewTest::advance(*clock, PagedList::kFooterEndDelay - 0.05);
    QVERIFY(list->pages->footer()->isRefreshing());
    ViewTest::advance(*clock, 0.1);
    QVERIFY(!list->pages->footer()->isRefreshing());
    DRAIN();
    QCOMPARE(service.requestsTo(path).size(), sentAll);
    QCOMPARE(list->pages->pageCount(), 3u);
}

void PagedListTest::faultEndsItsStageAndSkipsNoPage_data()
{
    QTest::addColumn<int>("stage"); // 0 first load, 1 pull-down, 2 pull-up
    QTest::addColumn<HttpFault>("fault");
    HttpFault malformed;
    malformed.malformedBody = true;
    const QList<std::pair<const char *, HttpFault>> faults{
        {"status 500", HttpFault::withStatus(500)}, {"malformed body", malformed}, {"dropped", HttpFault::dropped()}};
    const char *stages[] = {"first load", "pull-down", "pull-up"};
    for (int stage = 0; stage < 3; ++stage)
        for (const auto &[name, fault] : faults)
            QTest::addRow("%s, %s", stages[stage], name) << stage << fault;
}

void PagedListTest::faultEndsItsStageAndSkipsNoPage()
{
    QFETCH(int, stage);
    QFETCH(HttpFault, fault);
    // A toast showing over the view lives its time whatever the reply does.
    CustomControls::showProgressMessageInView(over.get(), u"提示"_s);
    if (stage == 0) {
        service.setFault(path, fault);
        GridList list(over.get(), SampleService::threePageSearchWord());
        list.pages->load();
        waitFor(1);
        SETTLE();
        QVERIFY(!ViewTest::isBusy(over.get()));
        QCOMPARE(ViewTest::toastTexts(over.get()), QStringList{u"提示"_s});
        QVERIFY(list.rows.isEmpty());
        QVERIFY(!list.pages->isLoading());
        // The next activation asks the first page again.
        service.clearFaults();
        const int sent = int(service.requestsTo(path).size());
        list.pages->load();
        QCOMPARE(waitFor(sent + 1).last().param(u"pageNo"_s), u"1"_s);
        SETTLE();
        QCOMPARE(list.rows.size(), 30);
        return;
    }
    auto list = loadedList();
    QCOMPARE(list->rows.size(), 30);
    const bool down = stage == 1;
    if (down) { // two pages show: a failed pull-down must leave the counter on page 2
        list->pages->footer()->beginRefreshing();
        waitFor(2);
        SETTLE();
        ViewTest::advance(*clock, 0.55);
        QCOMPARE(list->rows.size(), 60);
    }
    const QString first = list->firstTitle();
    service.setFault(path, fault);
    RefreshControl *control = down ? list->pages->header() : list->pages->footer();
    const int sent = int(service.requestsTo(path).size());
    control->beginRefreshing();
    waitFor(sent + 1);
    SETTLE();
    QVERIFY(!control->isRefreshing());
    QCOMPARE(ViewTest::toastTexts(over.get()), QStringList{u"提示"_s});
    ViewTest::advance(*clock, 1);
    QCOMPARE(list->rows.size(), down ? 60 : 30);
    QCOMPARE(list->firstTitle(), first);
    QCOMPARE(list->pages->pageCount(), down ? 2u : 1u);

    // The next pull-up asks the page after those that show: none skipped, none repeated.
    service.clearFaults();
    const int sentAgain = int(service.requestsTo(path).size());
    list->pages->footer()->beginRefreshing();
    QCOMPARE(waitFor(sentAgain + 1).last().param(u"pageNo"_s), down ? u"3"_s : u"2"_s);
    SETTLE();
    ViewTest::advance(*clock, 0.55);
    QCOMPARE(list->rows.size(), down ? kWordResults : 60);
}

void PagedListTest::pullUpOvertakenByPullDownIsDropped_data()
{
    QTest::addColumn<bool>("arrivesLate"); // after the pull-down, else during its own delay
    QTest::newRow("its reply arrives after the pull-down") << true;
    QTest::newRow("its reply waits out its delay meanwhile") << false;
}

// A pull-up while a pull-down is on its way: whatever it brings, once the pull-down's rows show,
// the list is page 1 and the next pull-up asks page 2 (none skipped).
void PagedListTest::pullUpDuringAPullDown()
{
    auto list = loadedList();
    service.setFault(path, HttpFault::held());
    list->pages->header()->beginRefreshing();
    waitFor(2);
    service.clearFaults();
    list->pages->pullUp();
    QCOMPARE(waitFor(3).last().param(u"pageNo"_s), u"2"_s);
    QTRY_COMPARE(manager().activeRequestCount(), 1);
    ViewTest::advance(*clock, 0.55); // page 2 is appended to the rows being replaced
    service.releaseHeld();
    SETTLE();
    ViewTest::advance(*clock, 0.55);
    QCOMPARE(list->rows.size(), 30);
    QCOMPARE(list->pages->pageCount(), 1u);
    QVERIFY(!list->pages->header()->isRefreshing());
    const int sent = int(service.requestsTo(path).size());
    list->pages->footer()->beginRefreshing();
    QCOMPARE(waitFor(sent + 1).last().param(u"pageNo"_s), u"2"_s);
    SETTLE();
}

void PagedListTest::pullUpOvertakenByPullDownIsDropped()
{
    QFETCH(bool, arrivesLate);
    auto list = loadedList();
    if (arrivesLate)
        service.setFault(path, HttpFault::held());
    list->pages->footer()->beginRefreshing();
    QCOMPARE(waitFor(2).last().param(u"pageNo"_s), u"2"_s);
    if (!arrivesLate) {
        SETTLE();
        ViewTest::advance(*clock, 0.2);
    }
    service.clearFaults();
    list->pages->header()->beginRefreshing();
    QCOMPARE(waitFor(3).last().param(u"pageNo"_s), u"1"_s);
    if (arrivesLate) {
        QTRY_COMPARE(manager().activeRequestCount(), 1);
        ViewTest::advance(*clock, 0.55); // the pull-down's rows show
        service.releaseHeld();
    }
    SETTLE();
    ViewTest::advance(*clock, 0.55);
    QCOMPARE(list->rows.size(), 30);
    QVERIFY(!list->pages->header()->isRefreshing());
    QVERIFY(!list->pages->footer()->isRefreshing());
    QCOMPARE(list->pages->pageCount(), 1u);
    list->pages->footer()->beginRefreshing();
    QCOMPARE(waitFor(4).last().param(u"pageNo"_s), u"2"_s);
    SETTLE();
}

void PagedListTest::replyForAnEarlierQueryIsDropped()
{
    // A one-page word: the title of a video the three-page word finds.
    const QString other = loadedList()->firstTitle();
    QVERIFY(!other.isEmpty());
    service.clearRequestLog();

    service.setFault(path, HttpFault::held());
    GridList list(over.get(), SampleService::threePageSearchWord());
    list.pages->load();
    waitFor(1);
    service.clearFaults();
    list.word = other;
    list.rows.clear();
    list.pages->restart();
    QCOMPARE(waitFor(2).last().param(u"key"_s), other);
    QTRY_COMPARE(manager().activeRequestCount(), 1);
    QVERIFY(!list.rows.isEmpty());
    QCOMPARE(list.pages->totalPage(), 1u);
    const QString shown = list.firstTitle();
    const qsizetype count = list.rows.size();
    QVERIFY(!ViewTest::isBusy(over.get()));

    service.releaseHeld();
    SETTLE();
    ViewTest::advance(*clock, 1);
    QCOMPARE(list.rows.size(), count);
    QCOMPARE(list.firstTitle(), shown);
    QCOMPARE(list.pages->totalPage(), 1u);
    QVERIFY(!ViewTest::isBusy(over.get()));
}

void PagedListTest::ownerReleasedWithAReplyInFlight()
{
    auto list = loadedList();
    service.setFault(path, HttpFault::held());
    list->pages->footer()->beginRefreshing();
    waitFor(2);
    auto fresh = std::make_unique<GridList>(over.get(), SampleService::threePageSearchWord());
    fresh->pages->load();
    waitFor(3);
    QVERIFY(ViewTest::isBusy(over.get()));
    QPointer<PagedList> pages = fresh->pages;
    list.reset();
    fresh.reset();
    QVERIFY(!pages);
    // The indicator of a list that is gone does not stay over the view that outlives it.
    QVERIFY(!ViewTest::isBusy(over.get()));
    service.releaseHeld();
    SETTLE();
    ViewTest::advance(*clock, 1);
    QVERIFY(!ViewTest::isBusy(over.get()));
}

void PagedListTest::posterGridLayout()
{
    GridList list(over.get(), u"x"_s);
    const FlowLayout layout = list.grid->layout();
    QCOMPARE(layout.itemSize, QSizeF(97, 164));
    QCOMPARE(layout.sectionInset, QMarginsF(7, 7, 7, 7));
    QCOMPARE(layout.minimumInteritemSpacing, 7.0);
    QCOMPARE(layout.minimumLineSpacing, 7.0);
    QVERIFY(
        qobject_cast<MovieCollectionViewCell *>(list.grid->dequeueReusableCell(u"Cell"_s, IndexPath::forItem(0, 0))));
}

QTEST_MAIN(PagedListTest)
#include "tst_pagedlist.moc"
