// The column screen against the sample service: its two synchronous configuration requests,
// tabs and pages, the filter sheet with its slides and choices, the filtered list, the taps the
// pages forward and the hand-over to the remote control.
#include "AppManager.h"
#include "AppSettings.h"
#include "AppTheme.h"
#include "BrowsePages.h"
#include "CartoonListController.h"
#include "CartoonMovieViewController.h"
#include "CategoryTemplateController.h"
#include "ControlViewController.h"
#include "FakeMoviePlayer.h"
#include "FilterListViewController.h"
#include "FilterViewController.h"
#include "MovieCollectionViewCell.h"
#include "MovieViewController.h"
#include "RefreshControl.h"
#include "RemoteServerManager.h"
#include "SampleService.h"
#include "Scheduler.h"
#include "ScopedTheme.h"
#include "ScreenTest.h"
#include "StarCollectionViewCell.h"
#include "StarDetailViewController.h"
#include "StarListViewController.h"
#include "Touch.h"
#include "VideoPlayViewController.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace BrowseTest;

namespace {

// Every test reaches the one shared RemoteServerManager through this helper. Its log of sent
// requests keeps each request's identity and synchronous flag, and init clears that log so each
// test reads only its own requests.
RemoteServerManager &manager()
{
    return RemoteServerManager::shareInstance();
}

// A column screen pushed over a tab root, as the category grid pushes it.
struct Column
{
    // The profile defaults to a 320×568 device, and the expected frames below (320 wide, 568 high)
    // depend on it. The screen sits one level above a plain root, as if it had been pushed by the
    // category grid.
    explicit Column(const QString &type, const DeviceProfile &profile = DeviceProfile::iPhone4Inch())
        : window(profile)
    {
        auto nav = std::make_unique<CustomNavigationController>(std::make_unique<CustomViewController>());
        auto made = std::make_unique<MovieViewController>(type);
        made->hidesBottomBarWhenPushed = true;
        // The raw pointers are taken before the unique_ptrs are moved, because each unique_ptr is
        // empty after its move. Being QPointers, they become null once the screen or navigation is
        // destroyed.
        screen = made.get();
        navigation = nav.get();
        nav->pushViewController(std::move(made), false);
        // The window takes the navigation last, so the screen is already on the stack when the
        // window first shows it.
        window->setRootViewController(std::move(nav));
    }

    // These accessors read the live screen and pager each time. sheet() becomes null after the
    // sheet is dismissed, and the tests use that to tell that a sheet has closed.
    TabPagerController *pager() const { return screen->movieScrollView(); }
    FilterViewController *sheet() const { return screen->filterSheet(); }
    QWidget *filterButton() const { return pager()->filterButton(); }
    ViewController *top() const { return navigation->topViewController(); }

    // The window owns the whole controller tree. It is destroyed with the Column, and when that
    // happens both QPointers below become null.
    ViewTest::TestWindow window;
    QPointer<NavigationController> navigation;
    QPointer<MovieViewController> screen;
};

// Keeps the manager's send order. With true, the result holds only the synchronous requests, which
// are the configuration requests here. With false, it holds every identity sent since the last
// clear.
QStringList identities(bool synchronousOnly)
{
    QStringList out;
    for (const auto &request : manager().sentRequests())
        if (!synchronousOnly || request.synchronous)
            out << request.identity;
    return out;
}

// The JSON key is spelled "filed" to match the model's `filed` member, which the tests read. The
// values may be any JSON value, so a test can pass an array, an empty array or a plain string.
FilterDetailModel row(const QString &name, const QString &field, const QJsonValue &values)
{
    return FilterDetailModel(QJsonObject{{"name", name}, {"filed", field}, {"values", values}});
}

} // namespace

// Members such as service, clock, settle() and tearDown() are used unqualified. They come from the
// ScreenTest base, because QObject has no members with those names.
class ColumnScreenTest : public QObject, public ScreenTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Qt Test runs each private slot as a test. Every `_data` slot fills a table, and its
    // same-named test runs once for each row, reading that row through QFETCH.
    void configurationIsAskedOnceSynchronously();
    void failedConfigurationLeavesNoIndicator_data();
    void failedConfigurationLeavesNoIndicator();
    void strip_data();
    void strip();
    void documentaryTags_data();
    void documentaryTags();
    void pages_data();
    void pages();
    void sheetSlidesInAndChooses();
    void sheetReopensWithFinishedChoices();
    void sheetCloses_data();
    void sheetCloses();
    void sheetWithoutRowsHasNoButton();
    void filterButtonOverTheListReopensTheSheet();
    void filteredListQuery_data();
    void filteredListQuery();
    void dimensionWithoutValues();
    void filteredListNotice();
    void filteredListFaults_data();
    void filteredListFaults();
    void filteredListTaps_data();
    void filteredListTaps();
    void forwardedTaps_data();
    void forwardedTaps();
    void handOverPushesTheRemoteControl();

private:
    // The column with its first tab's page loaded.
    bool open(std::unique_ptr<Column> &column, const QString &type);
    // Opens the sheet and lets it slide in.
    FilterViewController *openSheet(Column &column);
    // Finishes the open sheet and waits for the list's first page.
    FilterListViewController *finishSheet(Column &column);
    // The cell is scrolled into view before the lookup. The result is null if no
    // FilterCollectionViewCell is at (row, item), because qobject_cast yields null for a null or
    // mismatched object.
    FilterCollectionViewCell *value(FilterViewController *sheet, int row, int item);
    // Taps the tab as a finger would and lets its page slide in.
    bool switchTab(Column &column, int tab);

    // The theme is held for the life of the test object, so every test runs under AppTheme.
    ScopedTheme theme{AppTheme::theme()};
    // A new set of fake players is made in init and released in cleanup, so no test sees another
    // test's players.
    std::unique_ptr<FakeMoviePlayers> players;
};

void ColumnScreenTest::initTestCase()
{
    // The sample service is started once for the whole run. If it cannot start, initTestCase fails
    // and no test runs.
    QVERIFY(startService());
    collectToasts();
}

void ColumnScreenTest::init()
{
    resetState();
    // The service table, so that only the column's own requests are counted.
    manager().baseRequestURLString(u"edit.feature.config"_s);
    // Both logs are cleared after the base URL call, so anything that call sent is not counted.
    // The service's log holds HTTP requests by path; the manager's log holds request identities.
    service.clearRequestLog();
    manager().clearSentRequests();
    players = std::make_unique<FakeMoviePlayers>();
}

void ColumnScreenTest::cleanup()
{
    // The screen tree is torn down before the fake players are released.
    tearDown();
    players.reset();
}

bool ColumnScreenTest::open(std::unique_ptr<Column> &column, const QString &type)
{
    // Assigning to the caller's pointer destroys any Column it held before.
    column = std::make_unique<Column>(type);
    // settle() waits for the network. The 0.5 s of fake clock time that follows lets the first
    // page slide in. The result is true only when the screen and its pager exist and the pager has
    // at least one tab; a column whose configuration failed gives false.
    if (!settle())
        return false;
    ViewTest::advance(*clock, 0.5);
    return column->screen && column->pager() && column->pager()->tabCount() > 0;
}

FilterViewController *ColumnScreenTest::openSheet(Column &column)
{
    // A tap that cannot be delivered gives null without advancing the clock.
    if (!ui::simulateTap(column.filterButton()))
        return nullptr;
    // 0.3 s is past the sheet's slide-in, which ends by 0.25 s in sheetSlidesInAndChooses, so a
    // returned sheet is fully open.
    ViewTest::advance(*clock, 0.3);
    return column.sheet();
}

FilterListViewController *ColumnScreenTest::finishSheet(Column &column)
{
    FilterViewController *sheet = column.sheet();
    if (!sheet)
        return nullptr;
    // The sheet's last section is scrolled into view before the back button is used. The tap on
    // that button stands for pressing "完成".
    sheet->collectionView()->scrollToItem(IndexPath::forItem(0, sheet->collectionView()->numberOfSections() - 1),
                                          false);
    ViewTest::advance(*clock, 0.1);
    // A sheet without a back button gives null. sheetWithoutRowsHasNoButton shows that a sheet
    // with no rows has none.
    if (!sheet->backButton() || !ui::simulateTap(sheet->backButton()))
        return nullptr;
    // 0.4 s lets the sheet close. settle() then waits for the list's first request, and the last
    // 0.5 s lets the list appear. The result is whatever list controller the screen holds at that
    // point, and it may be null.
    ViewTest::advance(*clock, 0.4);
    if (!settle())
        return nullptr;
    ViewTest::advance(*clock, 0.5);
    return column.screen->filterListVC();
}

bool ColumnScreenTest::switchTab(Column &column, int tab)
{
    QString whyNot;
    // If the tap fails, simulateTap's reason is logged, so a failed switch can be told apart from
    // a tab that did not become active.
    if (!ui::simulateTap(column.pager()->tabViewAtIndex(tab), &whyNot)) {
        qWarning() << "cannot tap tab" << tab << whyNot;
        return false;
    }
    // 0.6 s covers the page's slide. Success means the pager reports this tab as active, not
    // merely that the tap was delivered.
    ViewTest::advance(*clock, 0.6);
    return column.pager()->activeTabIndex() == tab;
}

FilterCollectionViewCell *ColumnScreenTest::value(FilterViewController *sheet, int row, int item)
{
    sheet->collectionView()->scrollToItem(IndexPath::forItem(item, row), false);
    return qobject_cast<FilterCollectionViewCell *>(
        sheet->collectionView()->cellForItem(IndexPath::forItem(item, row)));
}

// Configuration ------------------------------------------------------------------------------

void ColumnScreenTest::configurationIsAskedOnceSynchronously()
{
    // Only the paths are compared, because the service logs each request by its URL path.
    const QString configPath = service.serviceUrl(u"edit.feature.config"_s).path();
    const QString filterPath = service.serviceUrl(u"video.column.category"_s).path();
    std::unique_ptr<Column> first;
    QVERIFY(open(first, u"film"_s));
    // Opening a column sends exactly two synchronous requests, in this order: the subitem table,
    // then the filter table.
    QCOMPARE(identities(true), (QStringList{u"C_SUBITEM_TYPE"_s, u"FILTER_TYPE"_s}));
    // value(0) gives a default ServerRequest when nothing was logged, so a missing request fails
    // the comparisons below instead of reading out of range.
    const ServerRequest config = service.requestsTo(configPath).value(0);
    QCOMPARE(config.method, QByteArray("POST"));
    QCOMPARE(queryKeys(config), (QStringList{u"appKey"_s, u"appScrect"_s, u"columnType"_s}));
    // The configuration is asked for every column at once ("all"), even though "film" was opened.
    // That is why a second column needs no further configuration requests.
    QCOMPARE(config.param(u"columnType"_s), u"all"_s);
    QCOMPARE(queryKeys(service.requestsTo(filterPath).value(0)), (QStringList{u"appKey"_s, u"appScrect"_s}));
    QVERIFY(!first->screen->itemsArray().isEmpty());
    // The screen's tabs are the entries that AppManager's itemDictionary holds under the column
    // type.
    QCOMPARE(first->screen->itemsArray(), AppManager::instance().itemDictionary.value(u"film"_s));
    QVERIFY(!first->screen->filterArray().isEmpty());
    // After the requests settle, no busy indicator is left on the screen.
    QVERIFY(!ViewTest::isBusy(first->screen->view()));

    // The tables are filled: a second column asks nothing of them.
    std::unique_ptr<Column> second;
    QVERIFY(open(second, u"star"_s));
    // The synchronous log still holds only the first column's two requests, and each configuration
    // path was asked once in total.
    QCOMPARE(identities(true), (QStringList{u"C_SUBITEM_TYPE"_s, u"FILTER_TYPE"_s}));
    QCOMPARE(service.requestsTo(configPath).size(), 1);
    QCOMPARE(service.requestsTo(filterPath).size(), 1);
    QCOMPARE(second->screen->itemsArray(), (QStringList{u"内地"_s, u"香港"_s, u"台湾"_s}));
}

void ColumnScreenTest::failedConfigurationLeavesNoIndicator_data()
{
    QTest::addColumn<QString>("service");
    QTest::addColumn<int>("fault");
    for (const QString &name : {u"edit.feature.config"_s, u"video.column.category"_s}) {
        // Fault 0 is a 500 status and fault 1 a dropped connection. Each of the two configuration
        // services gets both faults, which makes four rows.
        QTest::newRow(qPrintable(name + u", status 500"_s)) << name << 0;
        QTest::newRow(qPrintable(name + u", dropped connection"_s)) << name << 1;
    }
}

void ColumnScreenTest::failedConfigurationLeavesNoIndicator()
{
    QFETCH(QString, service);
    QFETCH(int, fault);
    // `this->service` names the sample service member, because the fetched local `service` string
    // hides it.
    this->service.setFault(this->service.serviceUrl(service).path(),
                           fault == 0 ? HttpFault::withStatus(500) : HttpFault::dropped());
    Column column(u"film"_s);
    SETTLE();
    ViewTest::advance(*clock, 0.5);
    QVERIFY(!ViewTest::isBusy(column.screen->view()));
    // A failed subitem table leaves the pager with no tabs. A failed filter table still gives
    // tabs, but the sheet opens with zero sections. In both cases the indicator is gone.
    if (service == u"edit.feature.config"_s) {
        QCOMPARE(column.pager()->tabCount(), 0); // no tabs
    } else {
        QVERIFY(column.pager()->tabCount() > 0);
        // The sheet comes without rows.
        FilterViewController *sheet = openSheet(column);
        QVERIFY(sheet);
        QCOMPARE(sheet->collectionView()->numberOfSections(), 0);
    }
}

// Tabs and pages -----------------------------------------------------------------------------

void ColumnScreenTest::strip_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("title");
    QTest::addColumn<qreal>("tabWidth");
    QTest::addColumn<bool>("filter");
    // With the filter button, a tab is 80 wide. "older" has no button, so its three tabs share the
    // full width: 320 / 3 ≈ 106.67 each.
    QTest::newRow("film") << u"film"_s << u"电影"_s << 80.0 << true;
    QTest::newRow("older: no filter button, thirds") << u"older"_s << u"老年"_s << 320.0 / 3 << false;
    QTest::newRow("star") << u"star"_s << u"明星秀"_s << 80.0 << true;
}

void ColumnScreenTest::strip()
{
    QFETCH(QString, type);
    QFETCH(QString, title);
    QFETCH(qreal, tabWidth);
    QFETCH(bool, filter);
    std::unique_ptr<Column> column;
    QVERIFY(open(column, type));
    QCOMPARE(column->screen->m_viewNaviBar()->m_leftTitleLbl()->text(), title);
    // The pager starts below the 64-high bar and fills the rest of the 568-high screen, giving a
    // height of 504.
    QCOMPARE(ui::frame(column->pager()->view()), QRectF(0, 64, 320, 568 - 64));
    QCOMPARE(column->pager()->tabWidth, tabWidth);
    // The filter area is 65 wide when the button is shown and 0 when it is not.
    QCOMPARE(column->pager()->filterWidth, filter ? 65.0 : 0.0);
    QCOMPARE(bool(column->filterButton()), filter);
    if (filter) {
        // TAKE_VIEW looks up the button's label by its tag.
        TAKE_VIEW(Label, label, column->filterButton(), TabPagerController::kFilterTitleTag);
        QCOMPARE(label->text(), u"筛选"_s);
    }
    TAKE_VIEW(Label, tab, column->pager()->view(), MovieViewController::kFirstTabTag);
    QCOMPARE(tab->font(), ui::systemFont(16));
    // The first tab's label shows the first entry of itemsArray in a 16-point system font.
    QCOMPARE(tab->text(), column->screen->itemsArray().first());
}

void ColumnScreenTest::documentaryTags_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("shown");
    // For "documentary", a 7-character tag shows its last four characters. A 6-character tag also
    // shows its last four, which are characters 3 to 6. A 5-character tag shows whole. Other
    // columns show all seven.
    QTest::newRow("7 characters: the last 4") << u"documentary"_s << u"一二三四五六七"_s << u"四五六七"_s;
    QTest::newRow("6 characters: 3 to 6") << u"documentary"_s << u"一二三四五六"_s << u"三四五六"_s;
    QTest::newRow("5 characters: whole") << u"documentary"_s << u"一二三四五"_s << u"一二三四五"_s;
    QTest::newRow("another column keeps 7") << u"film"_s << u"一二三四五六七"_s << u"一二三四五六七"_s;
}

void ColumnScreenTest::documentaryTags()
{
    QFETCH(QString, type);
    QFETCH(QString, tag);
    QFETCH(QString, shown);
    // Both tables are filled for the type before the screen is built, so it makes a single tab
    // from this tag and has no filter rows.
    AppManager::instance().itemDictionary.insert(type, {tag});
    AppManager::instance().allFilerDictionary.insert(type, {});
    Column column(type);
    SETTLE();
    TAKE_VIEW(Label, label, column.pager()->view(), MovieViewController::kFirstTabTag);
    QCOMPARE(label->text(), shown);
    // The page still asks by the whole tag.
    QTRY_VERIFY(!service.requestsTo(service.serviceUrl(u"edit.feature.detail"_s).path()).isEmpty());
    QCOMPARE(service.requestsTo(service.serviceUrl(u"edit.feature.detail"_s).path()).last().param(u"tags"_s), tag);
}

void ColumnScreenTest::pages_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("pageClass");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("tagKey");
    QTest::addColumn<QString>("identity");
    // The key is how the screen finds a page. It is 10 plus the tab index in every row except the
    // children column's third tab, which is found under 14.
    QTest::newRow("film, first tab") << u"film"_s << 0 << u"CategoryTemplateController"_s << 10
                                     << u"edit.feature.detail"_s << u"tags"_s << u"C_CATEMOVIE_TYPE"_s;
    QTest::newRow("film, third tab") << u"film"_s << 2 << u"CategoryTemplateController"_s << 12
                                     << u"edit.feature.detail"_s << u"tags"_s << u"C_CATEMOVIE_TYPE"_s;
    QTest::newRow("children, first tab") << u"childTech"_s << 0 << u"CategoryTemplateController"_s << 10
                                         << u"edit.feature.detail"_s << u"tags"_s << u"C_CATEMOVIE_TYPE"_s;
    QTest::newRow("children, figures") << u"childTech"_s << 1 << u"CartoonListController"_s << 11
                                       << u"edit.feature.detail"_s << u"tags"_s << u"C_CATEMOVIE_TYPE"_s;
    QTest::newRow("children, third tab under 14") << u"childTech"_s << 2 << u"CategoryTemplateController"_s << 14
                                                  << u"edit.feature.detail"_s << u"tags"_s << u"C_CATEMOVIE_TYPE"_s;
    // A star page asks a different service (top.star), sends its tag as "region" instead of
    // "tags", and carries the identity STAR_TYPE.
    QTest::newRow("star, second tab") << u"star"_s << 1 << u"StarListViewController"_s << 11 << u"top.star"_s
                                      << u"region"_s << u"STAR_TYPE"_s;
}

void ColumnScreenTest::pages()
{
    QFETCH(QString, type);
    QFETCH(int, tab);
    QFETCH(QString, pageClass);
    QFETCH(int, key);
    QFETCH(QString, service);
    QFETCH(QString, tagKey);
    QFETCH(QString, identity);
    std::unique_ptr<Column> column;
    QVERIFY(open(column, type));
    const QString path = this->service.serviceUrl(service).path();
    const QString tag = column->screen->itemsArray().at(tab);
    if (tab > 0)
        QVERIFY(switchTab(*column, tab));
    // The test waits until the latest request to the path carries this tab's tag, so a request
    // made by an earlier tab cannot satisfy the check.
    QTRY_VERIFY(!this->service.requestsTo(path).isEmpty() &&
                this->service.requestsTo(path).last().param(tagKey) == tag);
    SETTLE();
    ViewController *page = column->screen->pageForKey(key);
    QVERIFY(page);
    QCOMPARE(QString::fromLatin1(page->metaObject()->className()), pageClass);
    // The page found by key is the same object that the pager holds at this tab.
    QCOMPARE(column->pager()->viewControllerAtIndex(tab), page);
    const ServerRequest sent = this->service.requestsTo(path).last();
    QCOMPARE(sent.param(tagKey), tag);
    const int at = int(queryKeys(sent).indexOf(tagKey));
    // On the wire, the value is the tag's UTF-8 bytes percent-encoded once. For example, a Chinese
    // tag appears as %XX sequences and is not escaped twice.
    QCOMPARE(sent.queryPairs.at(at).second, QString::fromLatin1(QUrl::toPercentEncoding(tag)));
    // The request's identity is the last one in the manager's log.
    QCOMPARE(manager().sentRequests().last().identity, identity);
    // Back to the tab: its page holds its list and asks nothing.
    if (tab > 0) {
        QVERIFY(switchTab(*column, tab - 1));
        SETTLE();
        const qsizetype asked = this->service.requestsTo(path).size();
        QVERIFY(switchTab(*column, tab));
        SETTLE();
        QCOMPARE(this->service.requestsTo(path).size(), asked);
    }
    if (type == u"childTech"_s)
        QCOMPARE(sent.param(u"columnType"_s), u"childTech"_s);
}

// The sheet ----------------------------------------------------------------------------------

void ColumnScreenTest::sheetSlidesInAndChooses()
{
    std::unique_ptr<Column> column;
    QVERIFY(open(column, u"film"_s));
    // The test taps directly instead of calling openSheet, so it can watch the slide-in from its
    // first frame.
    QVERIFY(ui::simulateTap(column->filterButton()));
    FilterViewController *sheet = column->sheet();
    QVERIFY(sheet);
    QVERIFY(column->pager()->isFilterClick());
    // The sheet's view starts under the 44-high bar, 524 high. Its rows start one full height
    // above it (y = -524) and slide down into place.
    QCOMPARE(ui::frame(sheet->view()), QRectF(0, 44, 320, 568 - 44));
    QCOMPARE(ui::frame(sheet->collectionView()), QRectF(0, -(568 - 44), 320, 568 - 44));
    // isFilter() stays false until the slide-in has finished.
    QVERIFY(!column->screen->isFilter());
    ViewTest::advance(*clock, 0.1);
    const QRectF halfway = ui::frame(sheet->collectionView());
    // At 0.1 s the rows lie strictly between their start and end positions.
    QVERIFY(halfway.y() > -(568 - 44) && halfway.y() < 0);
    ViewTest::advance(*clock, 0.15);
    // At 0.25 s the rows rest at y = 0, and their height is 568 - 108 = 460.
    QCOMPARE(ui::frame(sheet->collectionView()), QRectF(0, 0, 320, 568 - 108));
    QVERIFY(column->screen->isFilter());

    // Every row starts on its first value, in green.
    const int rows = sheet->collectionView()->numberOfSections();
    QCOMPARE(rows, column->screen->filterArray().size());
    // At least three rows are needed, because later tests choose values in rows 1 and 2.
    QVERIFY(rows >= 3);
    FilterCollectionViewCell *first = value(sheet, 0, 0);
    FilterCollectionViewCell *second = value(sheet, 0, 1);
    QVERIFY(first && second);
    // A value cell is 52×16. The chosen value is drawn in green (79, 181, 19), and every other
    // value in black.
    QCOMPARE(ui::frame(first).size(), QSizeF(52, 16));
    QCOMPARE(first->titleLbl()->font(), ui::systemFont(13));
    QCOMPARE(first->titleLbl()->textColor(), ui::rgb(79, 181, 19));
    QCOMPARE(second->titleLbl()->textColor(), QColor(Qt::black));
    QCOMPARE(first->titleLbl()->text(), u"全部"_s);

    // Tapping another value moves the green highlight to it and turns the previous one black.
    TAP(second);
    QCOMPARE(second->titleLbl()->textColor(), ui::rgb(79, 181, 19));
    QCOMPARE(first->titleLbl()->textColor(), QColor(Qt::black));
    // Tapping the value that is already chosen keeps it chosen, so a second tap does not clear the
    // row.
    TAP(second);
    QCOMPARE(second->titleLbl()->textColor(), ui::rgb(79, 181, 19));
    // selectDic records row 0 under key 10, with the chosen item's index as text: "1".
    QCOMPARE(sheet->selectDic().value(10), u"1"_s);
    QVERIFY(column->sheet()); // taps on the rows keep the sheet open
}

void ColumnScreenTest::sheetReopensWithFinishedChoices()
{
    std::unique_ptr<Column> column;
    QVERIFY(open(column, u"film"_s));
    FilterViewController *sheet = openSheet(*column);
    QVERIFY(sheet);
    // "完成" without a tap reports every row's first value under its field.
    FilterListViewController *list = finishSheet(*column);
    QVERIFY(list);
    // The expected map is keyed by each row's field name and holds that row's first value. If two
    // rows shared a field, the later row would win.
    QMap<QString, QString> expected;
    for (const FilterDetailModel &row : column->screen->filterArray())
        expected.insert(RecordJson::keyText(row.filed), FilterViewController::valuesOf(row).first());
    QCOMPARE(list->typesDic(), expected);
    // Finishing the sheet removes it and clears isFilter().
    QVERIFY(!column->sheet());
    QVERIFY(!column->screen->isFilter());

    // Choose the second year and finish: the next sheet shows it.
    sheet = openSheet(*column);
    QVERIFY(sheet);
    // Opening the sheet again removes the filtered list.
    QVERIFY(!column->screen->filterListVC());
    TAP(value(sheet, 1, 2));
    list = finishSheet(*column);
    QVERIFY(list);
    // Row 1's choice is reported under "year". Index 2 is the third entry of that row's values.
    QCOMPARE(list->typesDic().value(u"year"_s),
             FilterViewController::valuesOf(column->screen->filterArray().at(1)).at(2));

    // A tap in a sheet closed without "完成" is forgotten.
    sheet = openSheet(*column);
    // A reopened sheet shows the choice from the last finished sheet.
    QCOMPARE(value(sheet, 1, 2)->titleLbl()->textColor(), ui::rgb(79, 181, 19));
    TAP(value(sheet, 2, 3));
    // The sheet is closed with the filter button instead of "完成", so the tap on row 2 is not kept.
    QVERIFY(ui::simulateTap(column->filterButton()));
    ViewTest::advance(*clock, 0.3);
    QVERIFY(!column->sheet());
    sheet = openSheet(*column);
    // Row 2 is back on its first value, and row 1 still holds its finished choice.
    QCOMPARE(value(sheet, 2, 0)->titleLbl()->textColor(), ui::rgb(79, 181, 19));
    QCOMPARE(value(sheet, 2, 3)->titleLbl()->textColor(), QColor(Qt::black));
    QCOMPARE(value(sheet, 1, 2)->titleLbl()->textColor(), ui::rgb(79, 181, 19));
}

void ColumnScreenTest::sheetCloses_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("filter button") << u"button"_s;
    QTest::newRow("tap outside the rows") << u"outside"_s;
    QTest::newRow("tab change") << u"tab"_s;
}

void ColumnScreenTest::sheetCloses()
{
    QFETCH(QString, how);
    std::unique_ptr<Column> column;
    QVERIFY(open(column, u"film"_s));
    if (how == u"outside"_s) {
        // Open, the rows fill the sheet: the veil shows below them while they slide in.
        QVERIFY(ui::simulateTap(column->filterButton()));
        // At 0.05 s the rows are still sliding, so their bottom edge is above y = 300. A tap at y
        // = 400 therefore misses them.
        ViewTest::advance(*clock, 0.05);
        FilterViewController *sheet = column->sheet();
        QVERIFY(sheet);
        QVERIFY(ui::frame(sheet->collectionView()).bottom() < 300);
        // The rows refuse the recogniser; beside them it takes the touch.
        auto *recognizer = sheet->view()->findChild<TapGestureRecognizer *>();
        QVERIFY(recognizer);
        // The screen's gesture delegate refuses touches that land on the rows, so taps on values
        // still reach their cells.
        QVERIFY(
            !column->screen->gestureRecognizerShouldReceiveTouch(recognizer, sheet->collectionView(), QPointF(10, 10)));
        // The view is parented to the sheet's view and does not take touches, so the tap at y =
        // 400 falls through to the sheet's own view and its recognizer.
        auto *below = new View(QRectF(0, 400, 320, 20), sheet->view());
        ui::setUserInteractionEnabled(below, false);
        below->show();
        QVERIFY(ui::simulateTap(below));
    } else {
        QVERIFY(openSheet(*column));
    }
    // Whichever way the sheet was opened, the filter button counts as pressed while the sheet is
    // open.
    QVERIFY(column->pager()->isFilterClick());
    if (how == u"button"_s) {
        QVERIFY(ui::simulateTap(column->filterButton()));
    } else if (how == u"tab"_s) {
        QString whyNot;
        QVERIFY2(ui::simulateTap(column->pager()->tabViewAtIndex(1), &whyNot), qPrintable(whyNot));
    }
    // The slide-out takes longer than 0.1 s and is finished by 0.3 s. Until it ends, the sheet
    // still exists.
    ViewTest::advance(*clock, 0.1);
    QVERIFY(column->sheet()); // still sliding away
    ViewTest::advance(*clock, 0.2);
    QVERIFY(!column->sheet());
    QVERIFY(!column->screen->isFilter());
    // Closing the sheet in any of the three ways clears isFilter() and releases the filter button.
    QVERIFY(!column->pager()->isFilterClick());
}

void ColumnScreenTest::sheetWithoutRowsHasNoButton()
{
    // The film column gets a single tab, "动作".
    AppManager::instance().itemDictionary.insert(u"film"_s, {u"动作"_s});
    AppManager::instance().allFilerDictionary.insert(u"tv"_s, {});
    Column column(u"film"_s);
    SETTLE();
    FilterViewController *sheet = openSheet(column);
    QVERIFY(sheet);
    // A sheet with no rows has no back button, so it cannot be finished, only closed with the
    // filter button.
    QCOMPARE(sheet->collectionView()->numberOfSections(), 0);
    QVERIFY(!sheet->backButton());
    QVERIFY(ui::simulateTap(column.filterButton()));
    ViewTest::advance(*clock, 0.3);
    QVERIFY(!column.sheet());
}

void ColumnScreenTest::filterButtonOverTheListReopensTheSheet()
{
    std::unique_ptr<Column> column;
    QVERIFY(open(column, u"film"_s));
    QVERIFY(openSheet(*column));
    QPointer<FilterListViewController> list = finishSheet(*column);
    QVERIFY(list);
    // The filter button stays pressed while the filtered list is shown.
    QVERIFY(column->pager()->isFilterClick()); // pressed while the list shows
    // The list sits under the bar and the tab strip, at y = 108, with a height of 460.
    QCOMPARE(ui::frame(list->view()), QRectF(0, 108, 320, 568 - 108));
    QVERIFY(ui::simulateTap(column->filterButton()));
    // The list is destroyed through a deferred delete. Posting those events now makes the QPointer
    // null before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!list);
    QVERIFY(!column->screen->filterListVC());
    // After the list is removed, the sheet slides in again and the button stays pressed.
    ViewTest::advance(*clock, 0.3);
    QVERIFY(column->sheet());
    QVERIFY(column->screen->isFilter());
    QVERIFY(column->pager()->isFilterClick());

    // A tab change takes the list away too.
    list = finishSheet(*column);
    QVERIFY(list);
    // Switching tabs removes the list and also releases the button.
    QVERIFY(switchTab(*column, 1));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!list);
    QVERIFY(!column->pager()->isFilterClick());
}

// The filtered list --------------------------------------------------------------------------

void ColumnScreenTest::filteredListQuery_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("service");
    QTest::addColumn<QStringList>("keys");
    // These are the request keys after appKey and appScrect, in the order they are sent. Only the
    // film column sends "orderNo".
    QTest::newRow("film") << u"film"_s << u"video.channel"_s
                          << QStringList{u"columnType"_s, u"orderNo"_s, u"pageSize"_s, u"pageNo"_s,
                                         u"source"_s,     u"type"_s,    u"year"_s,     u"region"_s};
    QTest::newRow("star") << u"star"_s << u"top.star"_s
                          << QStringList{u"columnType"_s, u"pageSize"_s, u"pageNo"_s,
                                         u"type"_s,       u"region"_s,   u"firstLetter"_s};
    QTest::newRow("childTech") << u"childTech"_s << u"video.channel.childTech"_s
                               << QStringList{u"columnType"_s, u"pageSize"_s, u"pageNo"_s, u"type"_s,
                                              u"year"_s,       u"region"_s,   u"ageSeg"_s, u"firstLetter"_s};
}

void ColumnScreenTest::filteredListQuery()
{
    QFETCH(QString, type);
    QFETCH(QString, service);
    QFETCH(QStringList, keys);
    std::unique_ptr<Column> column;
    QVERIFY(open(column, type));
    FilterViewController *sheet = openSheet(*column);
    QVERIFY(sheet);
    // The second value of every row: Chinese texts where the sample has them.
    for (int row = 0; row < sheet->collectionView()->numberOfSections(); ++row)
        TAP(value(sheet, row, 1));
    const QString path = this->service.serviceUrl(service).path();
    // Both logs are cleared just before finishing, so value(0) is the list request and the last
    // identity belongs to it.
    this->service.clearRequestLog();
    manager().clearSentRequests();
    FilterListViewController *list = finishSheet(*column);
    QVERIFY(list);
    const ServerRequest sent = this->service.requestsTo(path).value(0);
    QCOMPARE(sent.method, QByteArray("POST"));
    QCOMPARE(queryKeys(sent), QStringList({u"appKey"_s, u"appScrect"_s}) + keys);
    QCOMPARE(manager().sentRequests().last().identity, u"FILTER_LIST_TYPE"_s);
    QCOMPARE(sent.param(u"columnType"_s), type);
    // The first page is page 1, with 30 items.
    QCOMPARE(sent.param(u"pageSize"_s), u"30"_s);
    QCOMPARE(sent.param(u"pageNo"_s), u"1"_s);
    // Each field carries its row's chosen value, escaped once; a field without a row is empty.
    for (const QString &key : keys.mid(keys.indexOf(u"pageNo"_s) + 1)) {
        QString chosen;
        for (const FilterDetailModel &row : column->screen->filterArray())
            if (RecordJson::keyText(row.filed) == key)
                chosen = FilterViewController::valuesOf(row).value(1);
        const int at = int(queryKeys(sent).indexOf(key));
        // Each value is compared on the wire as its UTF-8 bytes percent-encoded once. An empty
        // value stays empty.
        QCOMPARE(sent.queryPairs.at(at).second, QString::fromLatin1(QUrl::toPercentEncoding(chosen)));
    }
    if (type == u"film"_s)
        QCOMPARE(sent.param(u"source"_s), QString()); // the film sheet has no source row
    // The list is laid out at the same frame (y = 108, height 460) that
    // filterButtonOverTheListReopensTheSheet expects.
    QCOMPARE(ui::frame(list->view()), QRectF(0, 108, 320, 568 - 108));
}

void ColumnScreenTest::dimensionWithoutValues()
{
    AppManager::instance().itemDictionary.insert(u"film"_s, {u"动作"_s});
    // The second row has an empty values array. The third row's values is a plain string, not an
    // array.
    AppManager::instance().allFilerDictionary.insert(
        u"film"_s, {row(u"类型"_s, u"type"_s, QJsonArray{u"全部"_s, u"动作"_s}),
                    row(u"年代"_s, u"year"_s, QJsonArray{}), row(u"地区"_s, u"region"_s, u"内地"_s)});
    Column column(u"film"_s);
    SETTLE();
    FilterViewController *sheet = openSheet(column);
    QVERIFY(sheet);
    // Neither row shows any values. A plain string counts as no values.
    QCOMPARE(sheet->collectionView()->numberOfItems(1), 0);
    QCOMPARE(sheet->collectionView()->numberOfItems(2), 0); // a text is no values
    TAP(value(sheet, 0, 1));
    const QString path = service.serviceUrl(u"video.channel"_s).path();
    FilterListViewController *list = finishSheet(column);
    QVERIFY(list);
    // Rows without values add nothing to typesDic, so it holds only the chosen type.
    QCOMPARE(list->typesDic(), (QMap<QString, QString>{{u"type"_s, u"动作"_s}}));
    const ServerRequest sent = service.requestsTo(path).value(0);
    QCOMPARE(sent.param(u"type"_s), u"动作"_s);
    // Their fields are still sent, but with empty values.
    QVERIFY(sent.hasParam(u"year"_s) && sent.param(u"year"_s).isEmpty());
    QVERIFY(sent.hasParam(u"region"_s) && sent.param(u"region"_s).isEmpty());
}

void ColumnScreenTest::filteredListNotice()
{
    const QString path = service.serviceUrl(u"video.channel"_s).path();
    // The list service replies with no rows, so the list loads empty.
    service.setReplyBody(path, rowsReply({}));
    std::unique_ptr<Column> column;
    QVERIFY(open(column, u"film"_s));
    QVERIFY(openSheet(*column));
    FilterListViewController *list = finishSheet(*column);
    QVERIFY(list);
    // The notice is the label tagged 400 in the list's view.
    TAKE_VIEW(Label, notice, list->view(), 400);
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->text(), u"没有找到您需要的影片"_s);
    // A third of the way down the screen-high view the list had when it loaded.
    QCOMPARE(ui::frame(notice), QRectF(160 - 75, qRound(568 / 3.0 - 30), 150, 60));
    QVERIFY(!ViewTest::isBusy(list->view()));

    // A refresh with videos hides it, an empty one shows it again.
    service.setReplyBody(path, listReply(1, 3));
    list->headerControl()->beginRefreshing();
    // The second request, made by the refresh, is awaited for up to 10 s before settling. The 0.6
    // s that follows lets the refresh finish.
    QVERIFY(QTest::qWaitFor([&] { return service.requestsTo(path).size() == 2; }, 10000) && settle());
    ViewTest::advance(*clock, 0.6);
    QVERIFY(!notice->isVisible());
    // The reply's three videos replace the empty list, and the notice hides.
    QCOMPARE(list->filterDataArray().size(), 3);
    service.setReplyBody(path, rowsReply({}));
    list->headerControl()->beginRefreshing();
    QVERIFY(QTest::qWaitFor([&] { return service.requestsTo(path).size() == 3; }, 10000) && settle());
    ViewTest::advance(*clock, 0.6);
    // An empty refresh shows the notice again.
    QVERIFY(notice->isVisible());
}

void ColumnScreenTest::filteredListFaults_data()
{
    QTest::addColumn<bool>("firstLoad");
    QTest::addColumn<int>("fault");
    for (bool first : {true, false}) {
        const QString step = first ? u"first load"_s : u"pull-up"_s;
        QTest::newRow(qPrintable(step + u", status 500"_s)) << first << 0;
        QTest::newRow(qPrintable(step + u", malformed body"_s)) << first << 1;
        QTest::newRow(qPrintable(step + u", dropped connection"_s)) << first << 2;
    }
}

void ColumnScreenTest::filteredListFaults()
{
    QFETCH(bool, firstLoad);
    QFETCH(int, fault);
    // Fault 0 is a 500 status, fault 1 a default fault with a malformed body, and fault 2 a
    // dropped connection.
    HttpFault httpFault = fault == 0 ? HttpFault::withStatus(500) : fault == 1 ? HttpFault() : HttpFault::dropped();
    httpFault.malformedBody = fault == 1;
    const QString path = service.serviceUrl(u"video.channel"_s).path();
    // Each page the sample returns here holds 30 items, as the counts below check.
    service.setReplyBody(path, listReply(3));
    std::unique_ptr<Column> column;
    QVERIFY(open(column, u"film"_s));
    QVERIFY(openSheet(*column));
    if (firstLoad)
        service.setFault(path, httpFault);
    FilterListViewController *list = finishSheet(*column);
    QVERIFY(list);
    if (firstLoad) {
        // No indicator stays and the notice stays hidden: nothing was found to be empty.
        QVERIFY(!ViewTest::isBusy(list->view()));
        TAKE_VIEW(Label, notice, list->view(), 400);
        QVERIFY(!notice->isVisible());
        // A failed first load leaves the list empty.
        QVERIFY(list->filterDataArray().isEmpty());
        // A pull-down asks the first page again.
        service.clearFaults();
        const qsizetype asked = service.requestsTo(path).size();
        list->headerControl()->beginRefreshing();
        QTRY_VERIFY(service.requestsTo(path).size() > asked);
        // The pull-down asks for page 1 again.
        QCOMPARE(service.requestsTo(path).last().param(u"pageNo"_s), u"1"_s);
        SETTLE();
        ViewTest::advance(*clock, 0.6);
        QCOMPARE(list->filterDataArray().size(), 30);
        QVERIFY(!list->headerControl()->isRefreshing());
        return;
    }
    QCOMPARE(list->filterDataArray().size(), 30);
    // The first page has loaded. The pull-up for page 2 is made to fail.
    service.setFault(path, httpFault);
    const qsizetype asked = service.requestsTo(path).size();
    list->footerControl()->beginRefreshing();
    QTRY_VERIFY(service.requestsTo(path).size() > asked);
    SETTLE();
    ViewTest::advance(*clock, 0.6);
    QVERIFY(!list->footerControl()->isRefreshing());
    // A failed pull-up keeps the 30 items already loaded and stops the footer's refreshing.
    QCOMPARE(list->filterDataArray().size(), 30);
    // The failed page is asked again, not skipped.
    service.clearFaults();
    const qsizetype again = service.requestsTo(path).size();
    list->footerControl()->beginRefreshing();
    QTRY_VERIFY(service.requestsTo(path).size() > again);
    // The retry asks for page 2 again, not page 3. A successful reply brings the list to 60 items.
    QCOMPARE(service.requestsTo(path).last().param(u"pageNo"_s), u"2"_s);
    SETTLE();
    ViewTest::advance(*clock, 0.6);
    QCOMPARE(list->filterDataArray().size(), 60);
}

void ColumnScreenTest::filteredListTaps_data()
{
    QTest::addColumn<QString>("type");
    QTest::newRow("film: the video screen") << u"film"_s;
    QTest::newRow("star: the celebrity") << u"star"_s;
}

void ColumnScreenTest::filteredListTaps()
{
    QFETCH(QString, type);
    const bool star = type == u"star"_s;
    // The star list gets one named star with an empty title and no image, so the name shown and
    // pushed can be checked.
    if (star)
        service.setReplyBody(service.serviceUrl(u"top.star"_s).path(),
                             rowsReply({QJsonObject{{"title", ""}, {"name", "顾南乔"}, {"imageLink", ""}}}));
    std::unique_ptr<Column> column;
    QVERIFY(open(column, type));
    QVERIFY(openSheet(*column));
    FilterListViewController *list = finishSheet(*column);
    QVERIFY(list);
    QVERIFY(!list->filterDataArray().isEmpty());
    CollectionViewCell *cell = list->collectionView()->cellForItem(IndexPath::forItem(0, 0));
    QVERIFY(cell);
    const MovieListModel item = list->filterDataArray().first();
    if (star) {
        // A star cell is 97×129 and a film cell 97×164.
        QCOMPARE(ui::frame(cell).size(), QSizeF(97, 129));
        TAKE_VIEW(Label, name, cell, StarCollectionViewCell::kNameTag);
        QCOMPARE(name->text(), u"顾南乔"_s);
    } else {
        QCOMPARE(ui::frame(cell).size(), QSizeF(97, 164));
    }
    TAP(cell);
    ViewTest::advance(*clock, 0.5);
    if (star) {
        auto *detail = qobject_cast<StarDetailViewController *>(column->top());
        QVERIFY(detail);
        QCOMPARE(detail->starName(), u"顾南乔"_s);
        return;
    }
    auto *video = qobject_cast<VideoPlayViewController *>(column->top());
    QVERIFY(video);
    QCOMPARE(video->movieType(), u"VOD_TYPE"_s);
    // The video screen plays the first item's ids. Its delegate is the filtered list itself, not
    // the column screen.
    QCOMPARE(video->playIds(), item.ids);
    QCOMPARE(video->videoPlayDelegate(), static_cast<VideoPlayDelegate *>(list));
}

// Taps from the pages ------------------------------------------------------------------------

void ColumnScreenTest::forwardedTaps_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("pushed");
    QTest::newRow("poster") << u"film"_s << 0 << u"VideoPlayViewController"_s;
    QTest::newRow("figure") << u"childTech"_s << 1 << u"CartoonMovieViewController"_s;
    QTest::newRow("celebrity") << u"star"_s << 0 << u"StarDetailViewController"_s;
}

void ColumnScreenTest::forwardedTaps()
{
    QFETCH(QString, type);
    QFETCH(int, tab);
    QFETCH(QString, pushed);
    std::unique_ptr<Column> column;
    QVERIFY(open(column, type));
    if (tab > 0)
        QVERIFY(switchTab(*column, tab));
    SETTLE();
    ViewTest::advance(*clock, 0.5);
    // The page at the tab can be any of three controller types. grid stays null for any other
    // type, which fails the check below.
    ViewController *page = column->pager()->viewControllerAtIndex(tab);
    CollectionView *grid = nullptr;
    MovieListModel item;
    if (auto *tags = qobject_cast<CategoryTemplateController *>(page)) {
        grid = tags->collectionView();
        // value(0) gives a default item when the page's array is empty. The check below then fails
        // on the item count instead of reading out of range.
        item = tags->cateArray().value(0);
    } else if (auto *figures = qobject_cast<CartoonListController *>(page)) {
        grid = figures->collectionView();
        item = figures->cartoonArray().value(0);
    } else if (auto *stars = qobject_cast<StarListViewController *>(page)) {
        grid = stars->collectionView();
        item = stars->starArray().value(0);
    }
    QVERIFY(grid && grid->numberOfItems(0) > 0);
    TAP(grid->cellForItem(IndexPath::forItem(0, 0)));
    ViewTest::advance(*clock, 0.5);
    ViewController *top = column->top();
    QCOMPARE(QString::fromLatin1(top->metaObject()->className()), pushed);
    if (auto *video = qobject_cast<VideoPlayViewController *>(top)) {
        QCOMPARE(video->movieType(), u"VOD_TYPE"_s);
        QCOMPARE(video->playVideoName(), item.title);
        QCOMPARE(video->playIds(), item.ids);
        QCOMPARE(video->playVideoIds(), item.videoId);
        QCOMPARE(video->playClassIds(), item.classId);
        // For a tap that a page forwards, the column screen is the video screen's delegate.
        QCOMPARE(video->videoPlayDelegate(), static_cast<VideoPlayDelegate *>(column->screen.data()));
    } else if (auto *films = qobject_cast<CartoonMovieViewController *>(top)) {
        // The figure's films are titled by the item's title text, and the screen hides the bottom
        // bar.
        QCOMPARE(films->cartoonName(), RecordJson::keyText(item.title));
        QVERIFY(films->hidesBottomBarWhenPushed);
    } else if (auto *detail = qobject_cast<StarDetailViewController *>(top)) {
        // The detail screen receives the name as the star cell shows it, through
        // StarCollectionViewCell::displayName.
        QCOMPARE(detail->starName(), StarCollectionViewCell::displayName(item));
        QVERIFY(detail->hidesBottomBarWhenPushed);
    }
}

void ColumnScreenTest::handOverPushesTheRemoteControl()
{
    std::unique_ptr<Column> column;
    QVERIFY(open(column, u"film"_s));
    const QVariantMap videoDict{{"videoId", "vd100001"}, {"videoType", "film"}, {"videoName", "长河落日"}};
    // Handing over a video pushes the remote control screen with the same map, unchanged. 0.5 s
    // lets the push finish.
    column->screen->showBeamoControlViewWithData(videoDict);
    ViewTest::advance(*clock, 0.5);
    auto *control = qobject_cast<ControlViewController *>(column->top());
    QVERIFY(control);
    QCOMPARE(control->videoDict(), videoDict);
    QVERIFY(control->hidesBottomBarWhenPushed);
}

// QTEST_MAIN supplies main(). The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(ColumnScreenTest)
#include "tst_columnscreen.moc"
