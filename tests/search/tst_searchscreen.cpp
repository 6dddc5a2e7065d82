// The search screen against the sample service: the hot words and their busy indicator, the
// suggestions while typing, the five ways to start a search, the history page and the
// suggestion overlay, and the layout.
#include "AlertView.h"
#include "AppManager.h"
#include "AppSettings.h"
#include "AppTheme.h"
#include "Controls.h"
#include "CustomNavigationController.h"
#include "ProgressHUD.h"
#include "RemoteServerManager.h"
#include "SampleService.h"
#include "Scheduler.h"
#include "ScopedTheme.h"
#include "ScreenTest.h"
#include "ScriptedSpeech.h"
#include "SearchCells.h"
#include "SearchDefault.h"
#include "SearchHeader.h"
#include "SearchResultViewController.h"
#include "SearchViewController.h"
#include "ToolUtil.h"
#include "Touch.h"
#include "UserDefaults.h"
#include "ViewTestHelpers.h"

#include <QTest>
#include <QUrlQuery>

#include <memory>

using namespace Qt::StringLiterals;

// Lets QTest store a DeviceProfile in a data column and QFETCH read it back; without it the
// data-driven tests that take a profile would not compile.
Q_DECLARE_METATYPE(DeviceProfile)

namespace {

// Shorthand for the shared client-side request manager; suggestionKeys reads from it the order in
// which requests left the app, which can differ from the order the sample service saw them.
RemoteServerManager &manager()
{
    return RemoteServerManager::shareInstance();
}

// Tests hold, fail or count the hot word request by this path alone.
const QString kHotPath = u"/api/v1/video/allwords.json"_s;

// The sample catalogue's hot words: films and cartoons (two of them); no documentaries.
const QStringList kFilmWords{u"长河落日"_s, u"星海归途"_s, u"北境孤狼"_s, u"铁轨尽头"_s, u"无声证人"_s};
// Only two words, so row 3 fills slots 0 and 1 and leaves slots 2 to 4 blank.
// shortAndMissingCategories checks that.
const QStringList kCartoonWords{u"小狐狸阿橙"_s, u"竹林熊猫"_s};

// The title colour of the selected tab and the colour of the line under the tabs; historyTab and
// layout compare against it.
QColor green()
{
    return ui::rgb(79, 181, 19);
}

// Maps the view's top-left corner through its parents into root coordinates and keeps the view's
// own size. For example, a tab button comes out at y 64 in the screen's view, below the bar.
QRectF frameIn(const QWidget *root, const QWidget *view)
{
    return QRectF(view->mapTo(root, QPoint(0, 0)), view->size());
}

// The search screen pushed over a plain root screen, as the search button pushes it.
struct SearchScreen
{
    // Defaults to the 4-inch profile, 320 x 568 points. The raw pointer is taken before the
    // std::move, because afterwards made is empty and the navigation controller owns the screen.
    // The bottom bar flag is set before the push, so the push can see it.
    explicit SearchScreen(const DeviceProfile &profile = DeviceProfile::iPhone4Inch())
        : window(profile)
    {
        auto made = std::make_unique<SearchViewController>();
        screen = made.get();
        made->hidesBottomBarWhenPushed = true;
        nav = ViewTest::pushOverBlank(window.get(), std::move(made));
        ViewTest::activate(window.get()); // editing is having the focus
    }

    SearchBar *bar() const { return screen->searchBar(); }
    Button *voiceButton() const { return screen->header()->voiceSearchBtn(); }
    // cellForRow gives null for a row that has no cell, for example one scrolled out of view, and
    // qobject_cast gives null for any other cell type. shortAndMissingCategories relies on
    // hotRow(0) being null after scrolling to the bottom.
    SearchTableViewCell *hotRow(int row) const
    {
        return qobject_cast<SearchTableViewCell *>(screen->hotSearchTable()->cellForRow(IndexPath::forRow(row, 0)));
    }
    // The label of a hot row's slot: 0 the picture's (30), 1 to 4 the words' (31 to 34).
    Label *slot(int row, int index) const { return ui::viewWithTag<Label>(hotRow(row), 30 + index); }
    // Buttons in the row's white box, tagged from 20: index 0 is the picture, whose background
    // image the tests check, and 1 to 4 are the words. The row must have a cell, since hotRow's
    // result is used without a check.
    Button *slotButton(int row, int index) const
    {
        return ui::viewWithTag<Button>(hotRow(row)->searchView(), 20 + index);
    }
    // Reads the screen's model array, not the table. It therefore still counts suggestions while
    // the table shows none, as after the tap on the overlay.
    QStringList suggestionTitles() const
    {
        QStringList titles;
        for (const MovieListModel &item : screen->searchKeyArray)
            titles << RecordJson::keyText(item.title);
        return titles;
    }
    // Walks as many rows as the table reports. A row without a cell, or with a cell of another
    // type, is left out, so the list can be shorter than numberOfRows.
    QStringList historyRows() const
    {
        QStringList rows;
        TableView *table = screen->historySearchTable();
        for (int i = 0; i < table->numberOfRows(0); ++i)
            if (auto *cell = qobject_cast<SearchHistoryTableViewCell *>(table->cellForRow(IndexPath::forRow(i, 0))))
                rows << cell->label()->text();
        return rows;
    }
    // A failure only logs a warning. The test goes on, and the comparisons that follow report the
    // difference.
    void type(const QString &text)
    {
        QString why;
        if (!ui::simulateTyping(bar(), text, &why))
            qWarning() << "could not type:" << why;
    }
    // The results screen on top, or null.
    SearchResultViewController *results() const
    {
        // Null while the search screen itself, or anything other than a results screen, is on top.
        return qobject_cast<SearchResultViewController *>(nav->topViewController());
    }

    // The window owns the navigation stack. The two guarded pointers turn null once their objects
    // are deleted, and overlayStaysOnATapBelowTheList waits for exactly that after leaving the
    // screen.
    ViewTest::TestWindow window;
    QPointer<NavigationController> nav;
    QPointer<SearchViewController> screen;
};

// The text a suggestion was asked for; it is empty for the request sent after the bar was cleared.
QString keyOf(const ServerRequest &request)
{
    return request.param(u"key"_s);
}

} // namespace

// service, clock and the settle, reset and teardown helpers used below are not declared here and
// come from the ScreenTest base.
class SearchScreenTest : public QObject, public ScreenTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void hotWords();
    void hotWordFailureEndsTheBusyIndicator_data();
    void hotWordFailureEndsTheBusyIndicator();
    void shortAndMissingCategories();

    void suggestionKeys_data();
    void suggestionKeys();
    void fiveSuggestionsMakeTheTable220High();
    void staleSuggestionReplyChangesNothing();

    void searchStarts_data();
    void searchStarts();
    void historyRowKeepsTheOrderAndTheBarMovesTheWord();

    void historyTab();
    void clearAll_data();
    void clearAll();

    void overlayStaysOnATapBelowTheList();
    void dragOnTheOverlayEndsEditing();
    void layout_data();
    void layout();

private:
    QList<ServerRequest> suggestionRequests() const;
    bool loaded();

    ScopedTheme theme{AppTheme::theme()};
    // Set once in initTestCase. Suggestion requests and results requests share this path and
    // differ only in pageSize.
    QString searchPath;
};

// Runs once before all tests. The path is read from the service's own URL, so requests can be
// matched by path without the host or port.
void SearchScreenTest::initTestCase()
{
    QVERIFY(startService());
    searchPath = service.serviceUrl(u"video.q"_s).path();
    collectToasts();
}

// Runs before each test. Removing the stored key starts every test with no history; tests that
// need history write it after this point.
void SearchScreenTest::init()
{
    resetState();
    UserDefaults::standard().removeObjectForKey(u"SearchHistory"_s);
}

// Runs after each test, including one that failed, so the next test starts from a reset state.
void SearchScreenTest::cleanup()
{
    tearDown();
}

// The suggestion requests (the results screen asks the same service for 30 at a time).
QList<ServerRequest> SearchScreenTest::suggestionRequests() const
{
    // The page size is the only way to tell the two kinds of request apart. Suggestions ask for 11
    // on the 4-inch profile and 9 on the 4.7-inch one, while results ask for 30.
    QList<ServerRequest> found;
    for (const ServerRequest &request : service.requestsTo(searchPath))
        if (request.param(u"pageSize"_s) != u"30"_s)
            found << request;
    return found;
}

// The hot words are in and their indicator has faded out.
bool SearchScreenTest::loaded()
{
    // Returns false if pending work never finished, so QVERIFY(loaded()) stops the test there.
    if (!settle())
        return false;
    // Half a second of the test clock, long enough for the indicator's fade in every test that
    // calls this.
    ViewTest::advance(*clock, 0.5);
    return true;
}

// Hot words --------------------------------------------------------------------------------

void SearchScreenTest::hotWords()
{
    // A held reply keeps the screen in its loading state until releaseHeld, so the test can
    // inspect the indicator and the blank rows.
    service.setFault(kHotPath, HttpFault::held());
    SearchScreen s;
    // The request goes out asynchronously after the push, so the count is polled rather than read
    // at once.
    QTRY_COMPARE(service.requestsTo(kHotPath).size(), 1);
    const ServerRequest sent = service.requestsTo(kHotPath).first();
    QCOMPARE(sent.method, QByteArray("POST"));
    QStringList keys;
    for (const auto &pair : sent.queryPairs)
        keys << pair.first;
    // Exactly these two query names in this order, and an empty body, although the method is POST.
    QCOMPARE(keys, (QStringList{u"appKey"_s, u"appScrect"_s}));
    QVERIFY(sent.body.isEmpty());

    // Until the reply the indicator covers the whole screen, the bar's back button included,
    // and the five rows are blank.
    QCOMPARE(ProgressHUD::allHUDsForView(s.screen->view()).size(), 1);
    QString why;
    // The tap fails, and the reason it gives names the indicator as the view in the way.
    QVERIFY(!ui::simulateTap(s.screen->header()->backBtn(), &why));
    QVERIFY2(why.contains(u"ProgressHUD"_s), qPrintable(why));
    // Rows 0 to 2 are the ones checked here; each must already have a cell.
    for (int row = 0; row < 3; ++row) {
        QVERIFY(s.hotRow(row));
        QCOMPARE(s.hotRow(row)->titleLabel()->text(), QString());
        for (int i = 0; i < 5; ++i)
            QCOMPARE(s.slot(row, i)->text(), QString());
        QVERIFY(s.slotButton(row, 0)->currentBackgroundImage().isNull());
    }

    // Lets the held reply through, processes it, then gives the indicator time to fade.
    service.releaseHeld();
    SETTLE();
    ViewTest::advance(*clock, 0.5);
    // Either outcome is accepted: the indicator removed, or still present but hidden.
    QVERIFY(ProgressHUD::allHUDsForView(s.screen->view()).isEmpty() ||
            ProgressHUD::allHUDsForView(s.screen->view()).first()->isHidden());
    QCOMPARE(s.hotRow(0)->titleLabel()->text(), u"热搜电影"_s);
    QCOMPARE(s.hotRow(1)->titleLabel()->text(), u"热搜电视剧"_s);
    // Word 1 is a picture; its text stays hidden.
    QCOMPARE(s.slot(0, 0)->text(), kFilmWords.at(0));
    QVERIFY(s.slot(0, 0)->isHidden());
    // Polled, because the picture arrives after the text.
    QTRY_VERIFY(!s.slotButton(0, 0)->currentBackgroundImage().isNull());
    for (int i = 1; i < 5; ++i) {
        // Worked example: i = 1 gives "2. 星海归途", the rank and then the word.
        QCOMPARE(s.slot(0, i)->text(), u"%1. %2"_s.arg(i + 1).arg(kFilmWords.at(i)));
        QVERIFY(s.slot(0, i)->isVisible());
    }

    // The third word is searched without its number.
    TAP(s.slotButton(0, 2));
    ViewTest::advance(*clock, 0.5);
    QVERIFY(s.results());
    QCOMPARE(s.results()->searchTextKey, kFilmWords.at(2));
    QCOMPARE(ToolUtil::readSearchHistoryPlist(), QStringList{kFilmWords.at(2)});
    SETTLE();
}

void SearchScreenTest::hotWordFailureEndsTheBusyIndicator_data()
{
    // false is the 500 status case, true the dropped connection.
    QTest::addColumn<bool>("dropConnection"); // else status 500
    QTest::newRow("status 500") << false;
    QTest::newRow("dropped connection") << true;
}

void SearchScreenTest::hotWordFailureEndsTheBusyIndicator()
{
    QFETCH(bool, dropConnection);
    // Starts from a default fault and sets just one field, so each case fails in only one way.
    HttpFault fault;
    if (dropConnection)
        fault.dropConnection = true;
    else
        fault.status = 500;
    service.setFault(kHotPath, fault);
    SearchScreen s;
    QTRY_VERIFY(!service.requestsTo(kHotPath).isEmpty());
    SETTLE();
    // One second of the test clock, longer than the half second the indicator needs once the reply
    // has come back.
    ViewTest::advance(*clock, 1);
    QVERIFY(ProgressHUD::allHUDsForView(s.screen->view()).isEmpty());
    QVERIFY(s.hotRow(0));
    QCOMPARE(s.hotRow(0)->titleLabel()->text(), QString());
    // The screen takes touches again: back leaves it.
    TAP(s.screen->header()->backBtn());
    ViewTest::advance(*clock, 1);
    // A count of 1 leaves only the blank root that pushOverBlank put under the screen.
    QCOMPARE(s.nav->count(), 1);
}

void SearchScreenTest::shortAndMissingCategories()
{
    SearchScreen s;
    QVERIFY(loaded());
    // Rows 3 and 4 come into view in rows that showed films and TV series before.
    TableView *table = s.screen->hotSearchTable();
    // Scrolling in 20-point steps lets the table reuse cells as rows leave the top. Fewer than
    // five created cells proves that rows 3 and 4 are reused cells of earlier rows, which must be
    // cleared of their old text.
    for (qreal y = 0; y < table->maximumOffset().y(); y += 20)
        table->setContentOffset(QPointF(0, y));
    table->setContentOffset(table->maximumOffset());
    QVERIFY(table->createdCellCount() < 5);
    QVERIFY(s.hotRow(3) && s.hotRow(4));
    QVERIFY(!s.hotRow(0));

    // Cartoons: two words; the other slots blank and deaf.
    QCOMPARE(s.hotRow(3)->titleLabel()->text(), u"热搜动漫"_s);
    QCOMPARE(s.slot(3, 0)->text(), kCartoonWords.at(0));
    QCOMPARE(s.slot(3, 1)->text(), u"2. "_s + kCartoonWords.at(1));
    for (int i = 2; i < 5; ++i)
        QCOMPARE(s.slot(3, i)->text(), QString());
    // Documentaries: none, so the row is blank, picture included.
    QCOMPARE(s.hotRow(4)->titleLabel()->text(), QString());
    for (int i = 0; i < 5; ++i)
        QCOMPARE(s.slot(4, i)->text(), QString());
    QVERIFY(s.slotButton(4, 0)->currentBackgroundImage().isNull());

    // Blank slots of the short cartoon row and of the empty documentary row: none of these taps
    // opens results.
    for (const auto &[row, index] : {std::pair{3, 2}, {3, 4}, {4, 0}, {4, 1}}) {
        TAP(s.slotButton(row, index));
        ViewTest::advance(*clock, 0.5);
        QVERIFY2(!s.results(), qPrintable(u"row %1 slot %2"_s.arg(row).arg(index)));
    }
    // What the test expects after the blank taps is a stored history of one empty string, not an
    // empty list.
    QCOMPARE(ToolUtil::readSearchHistoryPlist(), QStringList{QString()});
    // Slot 1 holds "2. 竹林熊猫", and the search gets the word without its number.
    TAP(s.slotButton(3, 1));
    ViewTest::advance(*clock, 0.5);
    QVERIFY(s.results());
    QCOMPARE(s.results()->searchTextKey, kCartoonWords.at(1));
    SETTLE();
}

// Suggestions ------------------------------------------------------------------------------

void SearchScreenTest::suggestionKeys_data()
{
    QTest::addColumn<DeviceProfile>("profile");
    QTest::addColumn<QString>("pageSize");
    // The suggestion page size depends on the device profile: 11 for the 4-inch one, 9 for the
    // 4.7-inch one.
    QTest::newRow("640 x 1136 pixels") << DeviceProfile::iPhone4Inch() << u"11"_s;
    QTest::newRow("375 x 667 points") << DeviceProfile::iPhone47Inch() << u"9"_s;
}

void SearchScreenTest::suggestionKeys()
{
    QFETCH(DeviceProfile, profile);
    QFETCH(QString, pageSize);
    SearchScreen s(profile);
    QVERIFY(loaded());
    // "ab" and then two backspaces make four bar texts in turn: "a", "ab", "a" and empty. Each one
    // sends a suggestion request, which is why four are awaited.
    s.type(u"ab"_s);
    QTest::keyClick(s.bar(), Qt::Key_Backspace);
    QTest::keyClick(s.bar(), Qt::Key_Backspace);
    QTRY_COMPARE(suggestionRequests().size(), 4);
    SETTLE();
    QStringList keys;
    for (const ServerRequest &request : suggestionRequests()) {
        keys << keyOf(request);
        QCOMPARE(request.method, QByteArray("POST"));
        QStringList names;
        for (const auto &pair : request.queryPairs)
            names << pair.first;
        // All six names, in this order, on every request.
        QCOMPARE(names,
                 (QStringList{u"appKey"_s, u"appScrect"_s, u"pageNo"_s, u"pageSize"_s, u"columnType"_s, u"key"_s}));
        QCOMPARE(request.param(u"pageNo"_s), u"1"_s);
        QCOMPARE(request.param(u"pageSize"_s), pageSize);
        QCOMPARE(request.param(u"columnType"_s), u"all"_s);
    }
    // The requests may reach the server in another order than they were sent.
    QStringList sent;
    // Only requests carrying the screen's search identity count; their key is decoded from the URL
    // in the order the app sent them.
    for (const auto &request : manager().sentRequests())
        if (request.identity == SearchViewController::kSearchType)
            sent << QUrlQuery(QUrl(request.url)).queryItemValue(u"key"_s, QUrl::FullyDecoded);
    QCOMPARE(sent, (QStringList{u"a"_s, u"ab"_s, u"a"_s, QString()}));
    // Sorting makes the server-side list independent of arrival order; the empty key sorts first.
    keys.sort();
    QCOMPARE(keys, (QStringList{QString(), u"a"_s, u"a"_s, u"ab"_s}));
    // Replies do not take the keyboard away.
    QVERIFY(s.bar()->isEditing());
}

void SearchScreenTest::fiveSuggestionsMakeTheTable220High()
{
    // Five titles on a single page, the reply to every suggestion request in this test.
    service.setReplyBody(searchPath, R"({"tolva":{"list":[{"title":"甲"},{"title":"乙"},{"title":"丙"},)"
                                     R"({"title":"丁"},{"title":"戊"}],"totalPage":1}})");
    SearchScreen s;
    QVERIFY(loaded());
    s.type(u"x"_s);
    SETTLE();
    TableView *table = s.screen->searchKeyTable();
    QVERIFY(table);
    // Five rows of 44 give the 220 height; the fifth row therefore starts at 4 x 44 = 176.
    QCOMPARE(ui::frame(table), QRectF(0, 0, 320, 220));
    QCOMPARE(s.suggestionTitles(), (QStringList{u"甲"_s, u"乙"_s, u"丙"_s, u"丁"_s, u"戊"_s}));
    auto *row = qobject_cast<SearchKeyTableViewCell *>(table->cellForRow(IndexPath::forRow(4, 0)));
    QVERIFY(row);
    QCOMPARE(row->label()->text(), u"戊"_s);
    QCOMPARE(ui::frame(row), QRectF(0, 176, 320, 44));
}

void SearchScreenTest::staleSuggestionReplyChangesNothing()
{
    SearchScreen s;
    QVERIFY(loaded());
    // Holding the replies lets both requests, for "星" and then "星海", queue up before either is
    // answered.
    service.setFault(searchPath, HttpFault::held());
    s.type(u"星海"_s);
    QTRY_COMPARE(suggestionRequests().size(), 2);
    // The newer reply is released first; the sample service gives it three titles, 3 x 44 = 132
    // points of table.
    service.releaseOneHeld([](const ServerRequest &r) { return keyOf(r) == u"星海"_s; });
    QTRY_VERIFY(!s.screen->searchKeyArray.isEmpty());
    const QStringList newer = s.suggestionTitles();
    QCOMPARE(newer.size(), 3);
    for (const QString &title : newer)
        QVERIFY2(title.startsWith(u"星海"_s), qPrintable(title));
    QCOMPARE(ui::frame(s.screen->searchKeyTable()).height(), 132.0);

    // The older reply arrives last and leaves the list and the table height as the newer reply set
    // them.
    service.releaseOneHeld([](const ServerRequest &r) { return keyOf(r) == u"星"_s; });
    SETTLE();
    QCOMPARE(s.suggestionTitles(), newer);
    QCOMPARE(ui::frame(s.screen->searchKeyTable()).height(), 132.0);
}

// Starting a search ------------------------------------------------------------------------

void SearchScreenTest::searchStarts_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("history"); // stored afterwards
    QTest::addColumn<bool>("barEmptied");     // the bar held text before
    // Written in this order; a new word is expected at the end of the stored list.
    const QStringList stored{u"海边"_s, u"长河落日"_s};
    QTest::newRow("the bar's search key") << u"key"_s << u"星海"_s << (stored + QStringList{u"星海"_s}) << true;
    QTest::newRow("a suggestion") << u"suggestion"_s << u"星海归途"_s << (stored + QStringList{u"星海归途"_s}) << true;
    // The bar held no text before a hot word tap, so there is no emptied bar to check.
    QTest::newRow("a hot word") << u"hot"_s << u"星海归途"_s << (stored + QStringList{u"星海归途"_s}) << false;
    // A word taken from history is not appended again, so the stored list stays as it was.
    QTest::newRow("a history row, not recorded again") << u"history"_s << u"海边"_s << stored << false;
    QTest::newRow("voice") << u"voice"_s << u"星海归途"_s << (stored + QStringList{u"星海归途"_s}) << true;
}

void SearchScreenTest::searchStarts()
{
    QFETCH(QString, way);
    QFETCH(QString, word);
    QFETCH(QStringList, history);
    QFETCH(bool, barEmptied);
    ToolUtil::writeSearchHistoryPlist(u"海边"_s);
    ToolUtil::writeSearchHistoryPlist(u"长河落日"_s);
    // The scripted speech is consulted only in the voice case; the other cases never tap the voice
    // button.
    ScriptedSpeech speech(u"0.2 星海 归途。;2 ~"_s);
    SearchScreen s;
    QVERIFY(loaded());

    if (way == u"key"_s) {
        s.type(word);
        SETTLE();
        QTest::keyClick(s.bar(), Qt::Key_Return);
    } else if (way == u"suggestion"_s) {
        s.type(u"星海"_s);
        SETTLE();
        auto *row = s.screen->searchKeyTable()->cellForRow(IndexPath::forRow(0, 0));
        QVERIFY(row);
        // The first suggestion for "星海" must be the expected word, or the tap would search for
        // something else.
        QCOMPARE(static_cast<SearchKeyTableViewCell *>(row)->label()->text(), word);
        // The tap recogniser leaves the rows' taps to the table.
        TAP(row);
    } else if (way == u"hot"_s) {
        // Slot 1 of the film row carries the second film word, which matches the word column.
        TAP(s.slotButton(0, 1));
    } else if (way == u"history"_s) {
        // History is read when its tab is tapped, so the first row is 海边, the first word written.
        TAP(s.screen->tabButton(SearchViewController::kHistoryTabTag));
        TAP(s.screen->historySearchTable()->cellForRow(IndexPath::forRow(0, 0)));
    } else {
        TAP(s.voiceButton());
        // Waits until the recogniser's view has gone before time is advanced.
        QTRY_VERIFY(!s.screen->header()->voiceRecognizerView());
    }
    ViewTest::advance(*clock, 0.5);

    SearchResultViewController *results = s.results();
    QVERIFY(results);
    // Three controllers: the blank root, the search screen and the results.
    QCOMPARE(s.nav->count(), 3);
    QCOMPARE(results->searchTextKey, word);
    QVERIFY(results->hidesBottomBarWhenPushed);
    QCOMPARE(ToolUtil::readSearchHistoryPlist(), history);
    QVERIFY(!s.screen->searchKeyView());
    QVERIFY(!s.bar()->isEditing());
    if (barEmptied) {
        QCOMPARE(s.bar()->text(), QString());
        QVERIFY(!s.voiceButton()->isHidden());
        QCOMPARE(ui::alpha(s.voiceButton()), 1.0);
    }
    // Coming back shows the screen as it was left.
    s.nav->popViewController(false);
    ViewTest::advance(*clock, 0.5);
    QCOMPARE(s.nav->topViewController(), s.screen.data());
    // Coming back does not ask for the hot words again; the single request is still the one from
    // the push.
    QCOMPARE(service.requestsTo(kHotPath).size(), 1);
    SETTLE();
}

void SearchScreenTest::historyRowKeepsTheOrderAndTheBarMovesTheWord()
{
    // Stored in write order: 甲, 乙, 丙.
    for (const QString &word : {u"甲"_s, u"乙"_s, u"丙"_s})
        ToolUtil::writeSearchHistoryPlist(word);
    SearchScreen s;
    QVERIFY(loaded());
    TAP(s.screen->tabButton(SearchViewController::kHistoryTabTag));
    QCOMPARE(s.historyRows(), (QStringList{u"甲"_s, u"乙"_s, u"丙"_s}));
    TAP(s.screen->historySearchTable()->cellForRow(IndexPath::forRow(0, 0)));
    ViewTest::advance(*clock, 0.5);
    QCOMPARE(s.results()->searchTextKey, u"甲"_s);
    // Tapping a history row leaves the stored order unchanged.
    QCOMPARE(ToolUtil::readSearchHistoryPlist(), (QStringList{u"甲"_s, u"乙"_s, u"丙"_s}));
    s.nav->popViewController(false);
    ViewTest::advance(*clock, 0.5);

    s.type(u"甲"_s);
    QTest::keyClick(s.bar(), Qt::Key_Return);
    ViewTest::advance(*clock, 0.5);
    // Typing a word that is already stored moves it to the end instead of adding a second copy.
    QCOMPARE(ToolUtil::readSearchHistoryPlist(), (QStringList{u"乙"_s, u"丙"_s, u"甲"_s}));
    // The list is read only on the tab: it still shows the old order.
    s.nav->popViewController(false);
    ViewTest::advance(*clock, 0.5);
    QCOMPARE(s.historyRows(), (QStringList{u"甲"_s, u"乙"_s, u"丙"_s}));
    SETTLE();
}

// History ----------------------------------------------------------------------------------

void SearchScreenTest::historyTab()
{
    for (const QString &word : {u"甲"_s, u"乙"_s})
        ToolUtil::writeSearchHistoryPlist(word);
    SearchScreen s;
    QVERIFY(loaded());
    // The history table stays empty until its tab is first tapped.
    QCOMPARE(s.screen->historySearchTable()->numberOfRows(0), 0);
    Button *hot = s.screen->tabButton(SearchViewController::kHotTabTag);
    Button *history = s.screen->tabButton(SearchViewController::kHistoryTabTag);
    // A second tap on the already selected tab must not add the rows twice.
    for (int tap = 0; tap < 2; ++tap)
        TAP(history);
    QCOMPARE(s.historyRows(), (QStringList{u"甲"_s, u"乙"_s}));
    QCOMPARE(history->currentTitleColor(), green());
    QCOMPARE(hot->currentTitleColor(), QColor(Qt::black));
    // The history page is in front: its rows take the finger.
    QVERIFY(ui::simulateTap(s.screen->historySearchTable()->cellForRow(IndexPath::forRow(1, 0))));
    ViewTest::advance(*clock, 0.5);
    QCOMPARE(s.results()->searchTextKey, u"乙"_s);
    s.nav->popViewController(false);
    ViewTest::advance(*clock, 0.5);

    TAP(hot);
    QCOMPARE(hot->currentTitleColor(), green());
    QCOMPARE(history->currentTitleColor(), QColor(Qt::black));
    QString why;
    // With the hot page in front, the history rows no longer receive the tap.
    QVERIFY(!ui::simulateTap(s.screen->historySearchTable()->cellForRow(IndexPath::forRow(0, 0)), &why));

    // Emptied elsewhere meanwhile: the tab shows no rows of the earlier reading.
    ToolUtil::removeSearchHistoryPlist();
    TAP(history);
    QVERIFY(s.screen->historyArr.isEmpty());
    QVERIFY(s.historyRows().isEmpty());
    QCOMPARE(s.screen->historySearchTable()->numberOfRows(0), 0);
    SETTLE();
}

void SearchScreenTest::clearAll_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::newRow("two words") << QStringList{u"甲"_s, u"乙"_s};
    // The empty case checks that clearing with nothing stored also works.
    QTest::newRow("nothing stored") << QStringList{};
}

void SearchScreenTest::clearAll()
{
    QFETCH(QStringList, stored);
    for (const QString &word : stored)
        ToolUtil::writeSearchHistoryPlist(word);
    SearchScreen s;
    QVERIFY(loaded());
    TAP(s.screen->tabButton(SearchViewController::kHistoryTabTag));
    QCOMPARE(s.historyRows(), stored);
    // At once, without a question.
    TAP(s.screen->deleteAllHistoryBtn());
    QVERIFY(s.historyRows().isEmpty());
    QVERIFY(s.screen->historyArr.isEmpty());
    // The stored key is removed entirely, not left as an empty list.
    QVERIFY(!UserDefaults::standard().contains(u"SearchHistory"_s));
    QVERIFY(!s.window->findChild<AlertView *>());
    TAP(s.screen->tabButton(SearchViewController::kHistoryTabTag));
    QVERIFY(s.historyRows().isEmpty());
}

// The overlay ------------------------------------------------------------------------------

void SearchScreenTest::overlayStaysOnATapBelowTheList()
{
    // Five titles, so the suggestion table becomes 220 high.
    service.setReplyBody(searchPath, R"({"tolva":{"list":[{"title":"甲"},{"title":"乙"},{"title":"丙"},)"
                                     R"({"title":"丁"},{"title":"戊"}],"totalPage":1}})");
    SearchScreen s;
    QVERIFY(loaded());
    s.bar()->beginEditing();
    QPointer<ScrollView> overlay = s.screen->searchKeyView();
    QVERIFY(overlay);
    // 504 = 568 - 64, the screen below the bar. The content is one point taller than the frame.
    QCOMPARE(ui::frame(overlay), QRectF(0, 64, 320, 504));
    QCOMPARE(overlay->contentSize(), QSizeF(320, 505));
    // The table has no size until suggestions arrive.
    QCOMPARE(ui::frame(s.screen->searchKeyTable()), QRectF());
    ViewTest::advance(*clock, 0.25);
    // A quarter second in, the overlay has faded in to 0.98.
    QCOMPARE(ui::alpha(overlay), 0.98);
    QTest::keyClick(s.bar(), Qt::Key_X);
    SETTLE();
    QVERIFY(s.voiceButton()->isHidden());
    // Editing again keeps the one overlay.
    s.bar()->endEditing();
    s.bar()->beginEditing();
    QCOMPARE(s.screen->searchKeyView(), overlay.data());

    // The overlay's centre lies below the five rows (220 high).
    TAP(overlay);
    // Worked numbers: the centre is at 64 + 504 / 2 = 316, below the rows' bottom edge at 64 + 220
    // = 284. So the tap only ends editing, keeps the overlay and the five suggestions, and opens
    // no results.
    QVERIFY(!s.bar()->isEditing());
    QCOMPARE(ui::alpha(s.voiceButton()), 1.0);
    ViewTest::advance(*clock, 0.5);
    QCOMPARE(s.screen->searchKeyView(), overlay.data());
    QCOMPARE(s.suggestionTitles().size(), 5);
    QVERIFY(!s.results());

    // Back closes the overlay; the second back leaves the screen.
    TAP(s.screen->header()->backBtn());
    // The first back removes the overlay and its table at once, while the screen stays pushed; the
    // overlay object itself is deleted later, hence the polling.
    QVERIFY(!s.screen->searchKeyView());
    QVERIFY(!s.screen->searchKeyTable());
    ViewTest::advance(*clock, 0.5);
    QCOMPARE(s.nav->count(), 2);
    QTRY_VERIFY(!overlay);
    TAP(s.screen->header()->backBtn());
    ViewTest::advance(*clock, 1);
    QCOMPARE(s.nav->count(), 1);
    QTRY_VERIFY(!s.screen);
}

void SearchScreenTest::dragOnTheOverlayEndsEditing()
{
    SearchScreen s;
    QVERIFY(loaded());
    s.bar()->beginEditing();
    ViewTest::advance(*clock, 0.25);
    QVERIFY(s.bar()->isEditing());
    // A 60-point downward drag over 0.3 s ends editing, but the overlay stays open.
    DRAG(s.screen->searchKeyView(), QPointF(0, 60), *clock, 0.3);
    QVERIFY(!s.bar()->isEditing());
    ViewTest::advance(*clock, 1);
    QVERIFY(s.screen->searchKeyView());
    SETTLE();
}

// Layout -----------------------------------------------------------------------------------

void SearchScreenTest::layout_data()
{
    QTest::addColumn<DeviceProfile>("profile");
    QTest::newRow("320 x 568") << DeviceProfile::iPhone4Inch();
    QTest::newRow("375 x 667") << DeviceProfile::iPhone47Inch();
}

void SearchScreenTest::layout()
{
    QFETCH(DeviceProfile, profile);
    const int w = profile.width, h = profile.height;
    SearchScreen s(profile);
    QVERIFY(loaded());
    QWidget *view = s.screen->view();
    QCOMPARE(ui::backgroundColor(view), ui::rgb(238, 237, 243));

    Button *hot = s.screen->tabButton(SearchViewController::kHotTabTag);
    Button *history = s.screen->tabButton(SearchViewController::kHistoryTabTag);
    // The tabs are found by the tags 10 and 11.
    QCOMPARE(ui::tag(hot), 10);
    QCOMPARE(ui::tag(history), 11);
    // Frames in whole points: the edges are rounded.
    const int middle = qRound(w / 2.0);
    QCOMPARE(frameIn(view, hot), QRectF(0, 64, middle, 44));
    QCOMPARE(frameIn(view, history), QRectF(middle, 64, w - middle, 44));
    QCOMPARE(hot->currentTitle(), u"   热门搜索"_s);
    QCOMPARE(history->currentTitle(), u"搜索历史   "_s);
    QCOMPARE(hot->currentTitleColor(), green());
    QCOMPARE(history->currentTitleColor(), QColor(Qt::black));
    // The probe point lies on the 1-point line at y 107, inside the tabs' 64 + 44 = 108 bottom
    // edge.
    QWidget *underline = view->childAt(w / 2 + 40, 107);
    QVERIFY(underline);
    QCOMPARE(frameIn(view, underline), QRectF(0, 107, w, 1));
    QCOMPARE(ui::backgroundColor(underline), green());

    // 568 - 108 = 460 and 667 - 108 = 559 points below the tabs for each page.
    const qreal pageHeight = h - 108;
    QCOMPARE(frameIn(view, s.screen->hotSearchView()), QRectF(0, 108, w, pageHeight));
    QCOMPARE(frameIn(view, s.screen->historySearchView()), QRectF(0, 108, w, pageHeight));
    QCOMPARE(ui::frame(s.screen->hotSearchTable()), QRectF(0, 0, w, pageHeight));
    QCOMPARE(ui::tag(s.screen->hotSearchTable()), 20);
    // The history table stops 44 points short of the page bottom, which leaves room for the clear
    // button.
    QCOMPARE(ui::frame(s.screen->historySearchTable()), QRectF(0, 0, w, pageHeight - 44));
    QCOMPARE(ui::tag(s.screen->historySearchTable()), 21);
    Button *clear = s.screen->deleteAllHistoryBtn();
    QCOMPARE(ui::frame(clear), QRectF(0, pageHeight - 44, w, 44));
    QCOMPARE(clear->currentTitle(), u"清除所有历史记录"_s);
    QCOMPARE(clear->currentTitleColor(), ui::rgb(255, 58, 49));
    QCOMPARE(ui::backgroundColor(clear), QColor(Qt::white));

    // A hot row: 160 high, the title, the white box, the picture and the four word buttons.
    SearchTableViewCell *row = s.hotRow(1);
    // Rows are 160 high, so row 1 starts at y 160.
    QCOMPARE(ui::frame(row), QRectF(0, 160, w, 160));
    QCOMPARE(ui::frame(row->titleLabel()), QRectF(12, 0, w - 24, 27));
    QCOMPARE(ui::frame(row->searchView()), QRectF(12, 27, w - 24, 128));
    QCOMPARE(ui::frame(row->button(0)), QRectF(0, 0, 96, 128));
    for (int i = 1; i < 5; ++i)
        QCOMPARE(ui::frame(row->button(i)), QRectF(111, 32 * (i - 1), w - 24 - 111, 32));

    s.bar()->beginEditing();
    QCOMPARE(frameIn(view, s.screen->searchKeyView()), QRectF(0, 64, w, h - 64));
    s.type(u"星"_s);
    SETTLE();
    auto *key = qobject_cast<SearchKeyTableViewCell *>(s.screen->searchKeyTable()->cellForRow(IndexPath::forRow(0, 0)));
    QVERIFY(key);
    // Worked example: on 320 the label is qRound(186) - 26 = 160 wide; on 375 it is qRound(213.5)
    // - 26 = 188.
    QCOMPARE(ui::frame(key->label()), QRectF(26, 0, qRound(26 + w / 2.0) - 26, 44));
    // The image ends 26 points before the cell's right edge and is centred in the 44-point row.
    QCOMPARE(frameIn(key, key->keyImage()).right(), w - 26.0);
    QCOMPARE(frameIn(key, key->keyImage()).center().y(), 22.0);

    // Written before the tab tap, so the reading that the tab triggers picks the word up.
    ToolUtil::writeSearchHistoryPlist(u"甲"_s);
    s.screen->backView();
    TAP(history);
    auto *entry =
        qobject_cast<SearchHistoryTableViewCell *>(s.screen->historySearchTable()->cellForRow(IndexPath::forRow(0, 0)));
    QVERIFY(entry);
    // The box is inset 13 points at the sides and 5 at the top, 34 high inside the 44-point row.
    QCOMPARE(ui::frame(entry->box()), QRectF(13, 5, w - 26, 34));
    QCOMPARE(entry->box()->layer().borderWidth, 1.0);
    QCOMPARE(entry->label()->text(), u"甲"_s);
    // The image name includes the width, so each profile gets its own file.
    ViewTest::grabPng(s.window.get(), u"search-history-%1"_s.arg(w));
}

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(SearchScreenTest)
#include "tst_searchscreen.moc"
