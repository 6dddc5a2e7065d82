// The search results screen against the sample service: the requests it sends, paging, the
// failure roads, stale replies, the shared header with its voice input, the overlay and taps.
#include "AppManager.h"
#include "AppTheme.h"
#include "ControlViewController.h"
#include "Controls.h"
#include "CustomNavigationController.h"
#include "HeardSpeech.h"
#include "LocalSpeechRecognizer.h"
#include "MovieCollectionViewCell.h"
#include "ProgressHUD.h"
#include "RecognizerView.h"
#include "RemoteServerManager.h"
#include "SampleService.h"
#include "Scheduler.h"
#include "ScopedTheme.h"
#include "ScreenTest.h"
#include "ScriptedSpeech.h"
#include "SearchDefault.h"
#include "SearchHeader.h"
#include "SearchResultViewController.h"
#include "SpeechAudioSource.h"
#include "ToolUtil.h"
#include "VideoPlayViewController.h"
#include "ViewTestHelpers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Returns the shared RemoteServerManager, which holds the one remote delegate that
// releaseClearsOnlyItsOwnDelegate reads and sets directly.
RemoteServerManager &manager()
{
    return RemoteServerManager::shareInstance();
}

// The results screen pushed over a plain root screen, in a window.
struct ResultScreen
{
    // Builds the results screen for the word and pushes it over a blank root in a fresh window, so
    // the navigation stack holds two screens until the results screen is popped.
    explicit ResultScreen(const QString &word, const DeviceProfile &profile = DeviceProfile::iPhone4Inch())
        : window(profile)
    {
        auto made = SearchResultViewController::initWithSearchKey(word);
        // The QPointer is taken before the unique_ptr is moved into the stack, so it later turns
        // null once the stack deletes the screen; backButtonEndsEditingAndPops waits for exactly
        // that.
        screen = made.get();
        // Set before the push so the push itself sees it.
        made->hidesBottomBarWhenPushed = true;
        nav = ViewTest::pushOverBlank(window.get(), std::move(made));
        ViewTest::activate(window.get()); // editing is having the focus
    }

    SearchBar *bar() const { return screen->searchBar(); }
    Button *voiceButton() const { return screen->header()->voiceSearchBtn(); }
    // Tabs are found by tag 30 + index, so tab 0 has tag 30 and tab 5 has tag 35; the tests use
    // indices 0 to 5.
    Button *tab(int index) const { return ui::viewWithTag<Button>(screen->view(), 30 + index); }
    // The key text of each result title in grid order; comparing two such lists shows whether a
    // later reply replaced the grid.
    QStringList titles() const
    {
        QStringList list;
        for (const MovieListModel &item : screen->resultArr)
            list << RecordJson::keyText(item.title);
        return list;
    }

    ViewTest::TestWindow window;
    QPointer<NavigationController> nav;
    QPointer<SearchResultViewController> screen;
};

// The searched word as the request carried it in its key parameter.
QString word(const ServerRequest &request)
{
    return request.param(u"key"_s);
}

// Column type and page number joined by a blank, e.g. columnType film with pageNo 2 gives "film
// 2", the form the paging checks compare against.
QString describe(const ServerRequest &request)
{
    return u"%1 %2"_s.arg(request.param(u"columnType"_s), request.param(u"pageNo"_s));
}

} // namespace

class SearchResultTest : public QObject, public ScreenTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void queries_data();
    void queries();
    void pagingThroughThreePages();
    void pullDownStartsThePagesAgain();
    void newWordWhileAnotherTabIsChosen();
    void totalPageThatIsNoNumber_data();
    void totalPageThatIsNoNumber();
    void failures_data();
    void failures();
    void staleRepliesAreDropped_data();
    void staleRepliesAreDropped();
    void releaseClearsOnlyItsOwnDelegate();

    void headerFrames_data();
    void headerFrames();
    void voiceButtonRules_data();
    void voiceButtonRules();
    void filterString_data();
    void filterString();
    void voicePiecesBuildTheWordAndSearch();
    void secondVoiceTapAfterAnErrorStartsTheSameView();
    void spokenEnglishIsSearchedAndRecorded();

    void overlayFadesInAndGoesOnATap_data();
    void overlayFadesInAndGoesOnATap();
    void backButtonEndsEditingAndPops();
    void posterOpensTheVideoAndHandOverPushesTheRemote();

private:
    // Waits until exactly count requests to the search path are recorded, then returns them all in
    // order; the count is cumulative within a test, so callers pass the running total, e.g. 3 for
    // the third request.
    QList<ServerRequest> waitForRequests(int count);

    ScopedTheme theme{AppTheme::theme()};
    // Path of the search URL on the sample service, set once in initTestCase; every request count
    // in the tests filters by it.
    QString path;
};

void SearchResultTest::initTestCase()
{
    // The service must run before its URL can be read for the path below.
    QVERIFY(startService());
    path = service.serviceUrl(u"video.q"_s).path();
    collectToasts();
}

void SearchResultTest::init()
{
    resetState();
}

void SearchResultTest::cleanup()
{
    tearDown();
}

QList<ServerRequest> SearchResultTest::waitForRequests(int count)
{
    // QTRY_COMPARE returns from the function it sits in when it fails, so it is wrapped in a
    // lambda returning void; a failure is recorded, the lambda returns, and the caller still gets
    // the current list.
    [&] { QTRY_COMPARE(service.requestsTo(path).size(), count); }();
    return service.requestsTo(path);
}

void SearchResultTest::queries_data()
{
    QTest::addColumn<QString>("searchWord");
    QTest::addColumn<int>("tab"); // -1: the loading request only
    QTest::addColumn<QString>("columnType");
    // Without a tab tap only the request sent on construction is checked, and it always asks for
    // all.
    QTest::newRow("loading") << u"星光"_s << -1 << u"all"_s;
    // One row per type from SearchDefault: tapping tab i must send the type at index i, so the tab
    // order has to follow this list.
    const QStringList types = SearchDefault::searchResultMovieType();
    for (int i = 0; i < types.size(); ++i)
        QTest::newRow(qPrintable(u"tab "_s + types.at(i))) << u"星光"_s << i << types.at(i);
    // The word travels as a query parameter of a POST with an empty body, so blank, &, + and the
    // non-ASCII character must all reach the service unchanged.
    QTest::newRow("blank, &, + and 中 stay in the word") << u"a b&c+d中"_s << -1 << u"all"_s;
}

void SearchResultTest::queries()
{
    QFETCH(QString, searchWord);
    QFETCH(int, tab);
    QFETCH(QString, columnType);
    ResultScreen s(searchWord);
    // The screen sends its loading request on construction; SETTLE lets that reply apply before
    // any tab is tapped.
    QList<ServerRequest> sent = waitForRequests(1);
    SETTLE();
    if (tab >= 0) {
        TAP(s.tab(tab));
        // One tap adds exactly one request, two in all.
        sent = waitForRequests(2);
    }
    const ServerRequest &last = sent.last();
    QCOMPARE(last.method, QByteArray("POST"));
    QStringList keys;
    for (const auto &pair : last.queryPairs)
        keys << pair.first;
    // The exact key order is checked, not only that the keys are present.
    QCOMPARE(keys, (QStringList{u"appKey"_s, u"appScrect"_s, u"pageNo"_s, u"pageSize"_s, u"columnType"_s, u"key"_s}));
    QCOMPARE(last.param(u"pageNo"_s), u"1"_s);
    QCOMPARE(last.param(u"pageSize"_s), u"30"_s);
    QCOMPARE(last.param(u"columnType"_s), columnType);
    QCOMPARE(word(last), searchWord);
    QVERIFY(last.body.isEmpty());
    QCOMPARE(s.bar()->text(), searchWord);
}

void SearchResultTest::pagingThroughThreePages()
{
    // Page one holds 30 items; after pages two and three the grid holds 64, and the pull-down test
    // shows 60 after page two, so page three holds 4.
    ResultScreen s(SampleService::threePageSearchWord());
    waitForRequests(1);
    SETTLE();
    QCOMPARE(s.screen->resultArr.size(), 30);
    QCOMPARE(s.screen->pages()->totalPage(), 3u);

    for (int page = 2; page <= 3; ++page) {
        // A pull-up asks for the next page; one request per page makes the running request count
        // equal the page number.
        s.screen->footerControl()->beginRefreshing();
        QCOMPARE(describe(waitForRequests(page).last()), u"all %1"_s.arg(page));
        SETTLE();
        // Half a second lets the reply apply and the footer end.
        ViewTest::advance(*clock, 0.5);
        QVERIFY(!s.screen->footerControl()->isRefreshing());
    }
    // 30 + 30 + 4 items.
    QCOMPARE(s.screen->resultArr.size(), 64);

    // Past the last page: nothing is sent, and the control ends 0.3 s later.
    s.screen->footerControl()->beginRefreshing();
    // The footer ending is bracketed: still on at 0.25 s, off at 0.35 s.
    ViewTest::advance(*clock, 0.25);
    QVERIFY(s.screen->footerControl()->isRefreshing());
    ViewTest::advance(*clock, 0.1);
    QVERIFY(!s.screen->footerControl()->isRefreshing());
    // Still three: the pull-up past page three sent nothing.
    QCOMPARE(service.requestsTo(path).size(), 3);

    // Another type empties the grid at once and starts from its first page.
    TAP(s.tab(1));
    // The grid is emptied on the tap itself, before the new reply arrives.
    QVERIFY(s.screen->resultArr.isEmpty());
    QCOMPARE(s.screen->collectionView()->numberOfItems(0), 0);
    // Tab 1 asks for film from its first page, the fourth request of the test.
    QCOMPARE(describe(waitForRequests(4).last()), u"film 1"_s);
    SETTLE();
    QCOMPARE(s.screen->resultArr.size(), 30);
    s.screen->footerControl()->beginRefreshing();
    // Film's next page is 2, not 4: the page count starts again with the type.
    QCOMPARE(describe(waitForRequests(5).last()), u"film 2"_s);
    SETTLE();
}

void SearchResultTest::pullDownStartsThePagesAgain()
{
    ResultScreen s(SampleService::threePageSearchWord());
    waitForRequests(1);
    SETTLE();
    s.screen->footerControl()->beginRefreshing();
    waitForRequests(2);
    SETTLE();
    ViewTest::advance(*clock, 0.5);
    QCOMPARE(s.screen->resultArr.size(), 60);

    s.screen->headerControl()->beginRefreshing();
    // The pull-down asks for page one again as the third request.
    QCOMPARE(describe(waitForRequests(3).last()), u"all 1"_s);
    SETTLE();
    // The reply waits half a second before it replaces the list.
    ViewTest::advance(*clock, 0.45);
    QCOMPARE(s.screen->resultArr.size(), 60);
    QVERIFY(s.screen->headerControl()->isRefreshing());
    ViewTest::advance(*clock, 0.1);
    QCOMPARE(s.screen->resultArr.size(), 30);
    QVERIFY(!s.screen->headerControl()->isRefreshing());

    s.screen->footerControl()->beginRefreshing();
    // After the pull-down the next pull-up asks for page 2, not page 3.
    QCOMPARE(describe(waitForRequests(4).last()), u"all 2"_s);
    SETTLE();
}

void SearchResultTest::newWordWhileAnotherTabIsChosen()
{
    // The word is in the history beforehand, so a count of one at the end shows the search did not
    // add a second entry.
    ToolUtil::writeSearchHistoryPlist(u"海边"_s);
    ResultScreen s(u"星光"_s);
    waitForRequests(1);
    SETTLE();
    TAP(s.tab(4)); // "动漫 "
    QCOMPARE(s.tab(4)->currentTitle(), u"动漫 "_s);
    waitForRequests(2);
    SETTLE();

    s.bar()->beginEditing();
    // Beginning to edit brings up the overlay that is checked to close below.
    QVERIFY(s.screen->searchKeyView());
    s.bar()->setText(u"海边"_s);
    QTest::keyClick(s.bar(), Qt::Key_Return);
    // The key closes the overlay at once and ends editing.
    QVERIFY(!s.screen->searchKeyView());
    QVERIFY(!s.bar()->isEditing());
    const ServerRequest last = waitForRequests(3).last();
    // A new word starts at all, page 1, although tab 4 was chosen.
    QCOMPARE(describe(last), u"all 1"_s);
    QCOMPARE(word(last), u"海边"_s);
    // Tab 0 gets the highlight colour and the other five go grey, so the chosen tab follows the
    // reset to all.
    QCOMPARE(s.tab(0)->currentTitleColor(), ui::rgb(79, 181, 19));
    for (int i = 1; i < 6; ++i)
        QCOMPARE(s.tab(i)->currentTitleColor(), QColor::fromRgbF(0.5, 0.5, 0.5));
    QCOMPARE(s.screen->searchType, u"all"_s);
    QCOMPARE(s.bar()->text(), u"海边"_s);
    QCOMPARE(ToolUtil::readSearchHistoryPlist().last(), u"海边"_s);
    // The word is last in the history and appears there once.
    QCOMPARE(ToolUtil::readSearchHistoryPlist().count(u"海边"_s), 1);
    SETTLE();
}

void SearchResultTest::totalPageThatIsNoNumber_data()
{
    QTest::addColumn<QByteArray>("totalPage"); // JSON text; empty: no key
    QTest::addColumn<quint64>("expected");
    // totalPage is read as a count only from a number or a text holding digits; missing, other
    // text and null give 0.
    QTest::newRow("missing") << QByteArray() << quint64(0);
    QTest::newRow("text abc") << QByteArray("\"abc\"") << quint64(0);
    QTest::newRow("null") << QByteArray("null") << quint64(0);
    QTest::newRow("number 3") << QByteArray("3") << quint64(3);
    QTest::newRow("text 3") << QByteArray("\"3\"") << quint64(3);
}

void SearchResultTest::totalPageThatIsNoNumber()
{
    QFETCH(QByteArray, totalPage);
    QFETCH(quint64, expected);
    // A one-item reply, so the grid content is the same in every row and only totalPage differs.
    QByteArray body = R"({"tolva":{"list":[{"title":"甲","id":"1"}])";
    if (!totalPage.isEmpty())
        body += ",\"totalPage\":" + totalPage;
    body += "}}";
    // Set before the screen is made so the loading request gets this body.
    service.setReplyBody(path, body);
    ResultScreen s(u"星光"_s);
    waitForRequests(1);
    SETTLE();
    QCOMPARE(s.titles(), QStringList{u"甲"_s});
    QCOMPARE(s.screen->pages()->totalPage(), expected);
    s.screen->footerControl()->beginRefreshing();
    // A pull-up sends only when more than one page exists: totalPage 3 gives a second request, 0
    // gives none.
    const int requests = expected > 1 ? 2 : 1;
    QTRY_COMPARE(service.requestsTo(path).size(), requests);
    // DRAIN and a recount show that no late request follows.
    DRAIN();
    QCOMPARE(service.requestsTo(path).size(), requests);
}

void SearchResultTest::failures_data()
{
    QTest::addColumn<QString>("identity");
    QTest::addColumn<bool>("dropConnection"); // else status 500
    // Loading, refresh and more each meet a status 500 and a dropped connection: six rows.
    for (const QString &identity :
         {SearchResultViewController::kSearchResultType, SearchResultViewController::kSearchResultRefreshType,
          SearchResultViewController::kSearchResultMoreType}) {
        QTest::newRow(qPrintable(identity + u" status 500"_s)) << identity << false;
        QTest::newRow(qPrintable(identity + u" dropped"_s)) << identity << true;
    }
}

void SearchResultTest::failures()
{
    QFETCH(QString, identity);
    QFETCH(bool, dropConnection);
    HttpFault fault;
    if (dropConnection)
        fault.dropConnection = true;
    else
        fault.status = 500;
    // Only the loading case fails from the first request; the other two set the fault after page
    // one has loaded.
    if (identity == SearchResultViewController::kSearchResultType)
        service.setFault(path, fault);

    ResultScreen s(SampleService::threePageSearchWord());
    // Waits for at least one request rather than an exact count.
    QTRY_VERIFY(!service.requestsTo(path).isEmpty());
    SETTLE();
    if (identity == SearchResultViewController::kSearchResultType) {
        // The busy indicator went with the request: the back button takes a tap again.
        ViewTest::advance(*clock, 1);
        // One second after the failure no busy indicator is left on the view.
        QVERIFY(ProgressHUD::allHUDsForView(s.screen->view()).isEmpty());
        TAP(s.screen->header()->backBtn());
        ViewTest::advance(*clock, 1);
        // The back tap popped the screen, leaving the root only.
        QCOMPARE(s.nav->viewControllers().size(), size_t(1));
        return;
    }
    QCOMPARE(s.screen->resultArr.size(), 30);
    // Page one is in, so only the following pull fails.
    service.setFault(path, fault);
    RefreshControl *control = identity == SearchResultViewController::kSearchResultRefreshType
                                  ? s.screen->headerControl()
                                  : s.screen->footerControl();
    control->beginRefreshing();
    // At least two requests: the exact number after a failure is not fixed here.
    QTRY_VERIFY(service.requestsTo(path).size() >= 2);
    SETTLE();
    QVERIFY(!control->isRefreshing());
    // A failed pull ends its control and leaves the 30 items in place.
    QCOMPARE(s.screen->resultArr.size(), 30);
    if (identity == SearchResultViewController::kSearchResultMoreType) {
        // The failed page is asked again by the next pull-up.
        QCOMPARE(s.screen->pages()->pageCount(), 1u);
        service.clearFaults();
        // Taken now because the number of failed requests before it is not fixed.
        const int sent = int(service.requestsTo(path).size());
        control->beginRefreshing();
        QCOMPARE(describe(waitForRequests(sent + 1).last()), u"all 2"_s);
        SETTLE();
        ViewTest::advance(*clock, 0.5);
        QCOMPARE(s.screen->resultArr.size(), 60);
    }
}

void SearchResultTest::staleRepliesAreDropped_data()
{
    QTest::addColumn<bool>("afterArrival"); // the change comes between the reply and its apply
    QTest::newRow("quick tab taps, the older reply last") << false;
    QTest::newRow("a tab tap while a refresh reply waits") << true;
}

void SearchResultTest::staleRepliesAreDropped()
{
    QFETCH(bool, afterArrival);
    ResultScreen s(SampleService::threePageSearchWord());
    waitForRequests(1);
    SETTLE();

    if (!afterArrival) {
        // Replies are held until released one at a time, so their arrival order is chosen by the
        // test.
        service.setFault(path, HttpFault::held());
        TAP(s.tab(1));                // film
        // Called right after the tap, with no settling between, so both the film and tv requests
        // are outstanding: three requests in all with the loading one.
        s.screen->btnClick(s.tab(2)); // tv, before the film reply
        waitForRequests(3);
        // Builds a predicate that picks the held request of one column type.
        auto columnIs = [](const QString &type) {
            return [type](const ServerRequest &r) { return r.param(u"columnType"_s) == type; };
        };
        // tv, the newer request, is answered first; film, the older, arrives last.
        service.releaseOneHeld(columnIs(u"tv"_s));
        QTRY_VERIFY(!s.screen->resultArr.isEmpty());
        const QStringList tvTitles = s.titles();
        service.releaseOneHeld(columnIs(u"film"_s));
        SETTLE();
        // The late film reply left the tv list and type in place.
        QCOMPARE(s.titles(), tvTitles);
        QCOMPARE(s.screen->searchType, u"tv"_s);
        // No busy indicator stays visible after the dropped reply.
        QVERIFY(ProgressHUD::allHUDsForView(s.screen->view()).isEmpty() ||
                ProgressHUD::allHUDsForView(s.screen->view()).first()->isHidden());
        return;
    }
    // The refresh reply arrives but waits half a second before it applies; the tab tap falls into
    // that gap.
    s.screen->headerControl()->beginRefreshing();
    waitForRequests(2);
    SETTLE();      // the reply is in; its apply waits half a second
    TAP(s.tab(2)); // tv
    waitForRequests(3);
    SETTLE();
    const QStringList tvTitles = s.titles();
    // The tv list is non-empty and shorter than the 30-item first page of all, so the two can be
    // told apart.
    QVERIFY(!tvTitles.isEmpty() && tvTitles.size() < 30);
    // Once the pending apply's half second is over, the tv titles remain and the header has ended.
    ViewTest::advance(*clock, 0.5);
    QCOMPARE(s.titles(), tvTitles);
    QVERIFY(!s.screen->headerControl()->isRefreshing());
}

void SearchResultTest::releaseClearsOnlyItsOwnDelegate()
{
    // A second delegate that ignores replies, used to take the manager's delegate from the screen.
    struct Other : QObject, RemoteSearverDelegate
    {
        void didReceiveResponse(const QJsonValue &, const QString &) override {}
    };
    // Held requests never complete, so the screen is still the delegate when it is destroyed.
    service.setFault(path, HttpFault::held());
    // Round one leaves the delegate alone; round two lets another object take it before the screen
    // goes.
    for (bool taken : {false, true}) {
        Other stranger;
        {
            ResultScreen s(u"星光"_s);
            // The held fault and request log last across both rounds, so round two waits for a
            // total of 2.
            waitForRequests(taken ? 2 : 1);
            QVERIFY(manager().remoteDelegate()); // the receiver of the held request
            if (taken)
                manager().setRemoteDelegate(&stranger);
        }
        // Destroying the screen clears the delegate only while it still points at the screen; one
        // set by another object stays.
        QCOMPARE(manager().remoteDelegate(), taken ? static_cast<RemoteSearverDelegate *>(&stranger) : nullptr);
        // Cleared so the next round and the next test start without a delegate.
        manager().setRemoteDelegate(nullptr);
    }
}

void SearchResultTest::headerFrames_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("320 x 568") << 320 << 568;
    QTest::newRow("375 x 667") << 375 << 667;
}

void SearchResultTest::headerFrames()
{
    QFETCH(int, width);
    QFETCH(int, height);
    // Empty word, the given size and a scale of 2.
    ResultScreen s(u""_s, DeviceProfile{width, height, 2});
    SETTLE();
    const QWidget *view = s.screen->view();
    // Maps a widget's origin into the screen's view, since the bar and back button sit inside the
    // header; ui::frame is used where the frame in the widget's own parent is wanted.
    auto frameIn = [view](QWidget *w) { return QRectF(w->mapTo(view, QPoint(0, 0)), w->size()); };
    // Right of the 35-point back button and below the 20-point status strip, e.g. width 275 at
    // 320.
    QCOMPARE(frameIn(s.bar()), QRectF(35, 20, width - 45, 44));
    // Placed in its own parent at the right end, e.g. x 231 at width 320, with tag 107.
    QCOMPARE(ui::frame(s.voiceButton()), QRectF(width - 45 - 44, 0, 44, 44));
    QCOMPARE(ui::tag(s.voiceButton()), 107);
    QCOMPARE(frameIn(s.screen->header()->backBtn()), QRectF(0, 20, 45, 44));
    QCOMPARE(s.bar()->placeholderText(), u"请输入片名、主演或导演"_s);
    // Starts below the 64-point header and the 44-point tab row: 108.
    QCOMPARE(ui::frame(s.screen->collectionView()), QRectF(0, 108, width, height - 108));
    // Tab i spans W/6 from W/6 x i; the frame's edges are rounded to whole points.
    for (int i = 0; i < 6; ++i) {
        // At width 375, tab 0 spans 0 to qRound(62.5) = 63 and tab 1 spans 63 to 125, so widths
        // are 63 and 62.
        const int left = qRound(width / 6.0 * i), right = qRound(width / 6.0 * (i + 1));
        QCOMPARE(frameIn(s.tab(i)), QRectF(left, 64, right - left, 44));
    }
}

void SearchResultTest::voiceButtonRules_data()
{
    QTest::addColumn<QString>("searchWord");
    QTest::addColumn<QString>("steps"); // t: type a letter, b: backspace, d: disableSearchStatus
    QTest::addColumn<bool>("shown");
    QTest::addColumn<double>("alpha");
    QTest::newRow("empty word: shown") << u""_s << u""_s << true << 1.0;
    QTest::newRow("a word: hidden from the start") << u"星光"_s << u""_s << false << 1.0;
    QTest::newRow("typing hides it") << u""_s << u"t"_s << false << 0.0;
    QTest::newRow("clearing shows it at full opacity") << u""_s << u"tb"_s << true << 1.0;
    QTest::newRow("clearing the screen's word shows it") << u"星"_s << u"b"_s << true << 1.0;
    QTest::newRow("disableSearchStatus: opacity 1, still hidden") << u""_s << u"td"_s << false << 1.0;
}

void SearchResultTest::voiceButtonRules()
{
    QFETCH(QString, searchWord);
    QFETCH(QString, steps);
    QFETCH(bool, shown);
    QFETCH(double, alpha);
    ResultScreen s(searchWord);
    SETTLE();
    if (!steps.isEmpty()) {
        // Editing begins and the cursor moves to the end without selecting, so typed letters
        // append and backspace removes the last character.
        s.bar()->beginEditing();
        QVERIFY(s.bar()->isEditing());
        s.bar()->end(false);
    }
    for (QChar step : steps) {
        if (step == u't')
            QTest::keyClick(s.bar(), Qt::Key_A);
        else if (step == u'b')
            QTest::keyClick(s.bar(), Qt::Key_Backspace);
        else
            s.screen->disableSearchStatus();
    }
    // The button is shown only while the bar is empty; typing fades it to alpha 0, while
    // disableSearchStatus restores alpha 1 and leaves it hidden.
    QCOMPARE(!s.voiceButton()->isHidden(), shown);
    QCOMPARE(ui::alpha(s.voiceButton()), alpha);
    ViewTest::advance(*clock, 0.5);
}

void SearchResultTest::filterString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("filtered");
    // The listed marks are the ASCII and full-width comma, the ideographic full stop, the
    // full-width question mark and the ASCII and full-width exclamation mark.
    QTest::newRow("full stop at the end") << u"北京，天气。"_s << u"北京，天气"_s;
    QTest::newRow("every listed mark at both ends") << u",，。？!！天气,，。？!！"_s << u"天气"_s;
    QTest::newRow("marks inside stay") << u"北京！天气"_s << u"北京！天气"_s;
    // An ASCII question mark is not listed, so it stays.
    QTest::newRow("an ASCII question mark is not listed") << u"天气?"_s << u"天气?"_s;
    // Text made only of marks comes back empty.
    QTest::newRow("only marks") << u"。，"_s << u""_s;
}

void SearchResultTest::filterString()
{
    QFETCH(QString, text);
    QFETCH(QString, filtered);
    // Static, so it is checked without a screen.
    QCOMPARE(SearchHeader::filterString(text), filtered);
}

void SearchResultTest::voicePiecesBuildTheWordAndSearch()
{
    // Scripted recognizer pieces, played in order when listening starts.
    ScriptedSpeech speech(u"0.2 北京 ，天气。;2 ~"_s);
    ResultScreen s(u""_s);
    waitForRequests(1);
    SETTLE();
    QStringList barTexts;
    // Collects each bar text change to check the intermediate values, not only the last.
    connect(s.bar(), &QLineEdit::textChanged, s.bar(), [&](const QString &text) { barTexts << text; });
    TAP(s.voiceButton());
    // Recognition is over once the header has no recognizer view left.
    QTRY_VERIFY(!s.screen->header()->voiceRecognizerView());
    // The bar shows the first piece, then both joined with the trailing full stop removed by
    // filterString.
    QCOMPARE(barTexts, (QStringList{u"北京"_s, u"北京，天气"_s}));
    QCOMPARE(s.bar()->text(), u"北京，天气"_s);
    // Hidden because the bar now holds text.
    QVERIFY(s.voiceButton()->isHidden());
    const ServerRequest last = waitForRequests(2).last();
    QCOMPARE(describe(last), u"all 1"_s);
    QCOMPARE(word(last), u"北京，天气"_s);
    // The spoken word is searched and recorded in the history like a typed one.
    QCOMPARE(ToolUtil::readSearchHistoryPlist().last(), u"北京，天气"_s);
    SETTLE();
}

void SearchResultTest::secondVoiceTapAfterAnErrorStartsTheSameView()
{
    ScriptedSpeech speech(u"!"_s); // the model does not load
    ResultScreen s(u""_s);
    waitForRequests(1);
    SETTLE();
    // The recognizer view exists before any voice tap.
    QPointer<RecognizerView> view = s.screen->header()->voiceRecognizerView();
    QVERIFY(view);
    s.screen->header()->voiceSearchClick();
    QVERIFY(view->isListening());
    // With the model failing to load, listening stops by itself.
    QTRY_VERIFY(!view->isListening());
    // The same view object is kept after the error.
    QCOMPARE(s.screen->header()->voiceRecognizerView(), view.data());
    QCOMPARE(view->parameter(RecognizerView::domainKey()), u"iat"_s);
    QCOMPARE(view->parameter(RecognizerView::resultTypeKey()), u"plain"_s);
    // Nothing on the screen changed.
    QCOMPARE(s.bar()->text(), QString());
    QCOMPARE(service.requestsTo(path).size(), 1);

    // A second click after the error starts listening on that same view again.
    s.screen->header()->voiceSearchClick();
    QCOMPARE(s.screen->header()->voiceRecognizerView(), view.data());
    QVERIFY(view->isListening());
    QTRY_VERIFY(!view->isListening());
}

void SearchResultTest::spokenEnglishIsSearchedAndRecorded()
{
    // Holds the generated audio and is removed with it at the end of the scope.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString spoken = dir.filePath(u"spoken.wav"_s), clip = dir.filePath(u"clip.wav"_s);
    // True only when the program finished within 30 s, normally and with exit code 0; a program
    // that cannot start also gives false.
    auto run = [](const QString &program, const QStringList &arguments) {
        QProcess process;
        process.start(program, arguments);
        return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    };
    // Synthesizes the English sentence to a WAV file.
    QVERIFY(
        run(u"espeak-ng"_s, {u"-v"_s, u"en-us"_s, u"-w"_s, spoken, u"what is the weather like in beijing today"_s}));
    // Converts to 16 kHz mono 16-bit without dither and adds 0.5 s of silence at both ends.
    QVERIFY(run(u"sox"_s, {u"-D"_s, spoken, u"-r"_s, u"16000"_s, u"-c"_s, u"1"_s, u"-b"_s, u"16"_s, clip, u"pad"_s,
                           u"0.5"_s, u"0.5"_s}));
    // A local recognizer whose audio comes from the clip file, with the default engine factory.
    auto made = std::make_unique<LocalSpeechRecognizer>(SpeechOptions{u"en-US"_s, QString()},
                                                        LocalSpeechRecognizer::EngineFactory(),
                                                        [clip] { return std::make_unique<WavFileAudioSource>(clip); });
    // Kept before the move so the final hypothesis can be read below.
    LocalSpeechRecognizer *component = made.get();
    made->createUtility(u"appid=7d2fa06c,timeout=20000"_s);
    SpeechRecognizer::install(std::move(made));
    // Uninstalls the recognizer on every exit path, including a failed check returning early.
    struct Uninstall
    {
        ~Uninstall() { SpeechRecognizer::install(nullptr); }
    } uninstall;

    ResultScreen s(u""_s);
    waitForRequests(1);
    SETTLE();
    TAP(s.voiceButton());
    // Up to a minute, since real recognition runs on the clip.
    QTRY_VERIFY_WITH_TIMEOUT(!s.screen->header()->voiceRecognizerView(), 60000);
    const QString heard = s.bar()->text();
    // Printed because the exact words heard may vary.
    qInfo().noquote() << "heard:" << heard;
    QVERIFY2(heard.contains(u"weather"_s), qPrintable(heard));
    // The bar holds the recognizer's last hypothesis after filterString.
    QCOMPARE(heard, SearchHeader::filterString(component->lastHypothesis()));
    QCOMPARE(word(waitForRequests(2).last()), heard);
    QCOMPARE(ToolUtil::readSearchHistoryPlist().last(), heard);
    SETTLE();
}

void SearchResultTest::overlayFadesInAndGoesOnATap_data()
{
    QTest::addColumn<bool>("byVoice"); // the voice button instead of a tap on the overlay
    QTest::newRow("a tap on the overlay") << false;
    QTest::newRow("the voice button") << true;
}

void SearchResultTest::overlayFadesInAndGoesOnATap()
{
    QFETCH(bool, byVoice);
    // With the model failing, a voice tap adds no text.
    ScriptedSpeech speech(u"!"_s);
    ResultScreen s(u""_s);
    SETTLE();
    // There is no overlay until editing begins.
    QVERIFY(!s.screen->searchKeyView());
    s.bar()->beginEditing();
    QPointer<ScrollView> overlay = s.screen->searchKeyView();
    QVERIFY(overlay);
    // Covers the screen below the 64-point header; its content is one point taller than its frame.
    QCOMPARE(ui::frame(overlay), QRectF(0, 64, 320, 568 - 64));
    QCOMPARE(overlay->contentSize(), QSizeF(320, 568 - 64 + 1));
    // After a 0.25 s fade-in the overlay sits at alpha 0.98.
    ViewTest::advance(*clock, 0.25);
    QCOMPARE(ui::alpha(overlay), 0.98);
    // A second begin keeps the one overlay.
    s.bar()->endEditing();
    s.bar()->beginEditing();
    QCOMPARE(s.screen->searchKeyView(), overlay.data());

    if (byVoice)
        TAP(s.voiceButton());
    else
        TAP(overlay);
    // Either tap ends editing and puts the voice button back at full opacity at once.
    QVERIFY(!s.bar()->isEditing());
    QCOMPARE(ui::alpha(s.voiceButton()), 1.0);
    ViewTest::advance(*clock, 0.25);
    // After the 0.25 s fade-out the screen no longer points at the overlay, and the widget itself
    // is then deleted.
    QVERIFY(!s.screen->searchKeyView());
    QTRY_VERIFY(!overlay);
    if (byVoice)
        QTRY_VERIFY(!s.screen->header()->voiceRecognizerView()->isListening());
}

void SearchResultTest::backButtonEndsEditingAndPops()
{
    ResultScreen s(u"星光"_s);
    SETTLE();
    s.bar()->beginEditing();
    QVERIFY(s.bar()->isEditing());
    // Ends editing before the pop; after one second only the root is left, and the screen is then
    // deleted.
    s.screen->backView();
    QVERIFY(!s.bar()->isEditing());
    ViewTest::advance(*clock, 1);
    QCOMPARE(s.nav->viewControllers().size(), size_t(1));
    QTRY_VERIFY(!s.screen);
}

void SearchResultTest::posterOpensTheVideoAndHandOverPushesTheRemote()
{
    ResultScreen s(SampleService::threePageSearchWord());
    waitForRequests(1);
    SETTLE();
    ViewTest::advance(*clock, 0.5);
    // The second poster of the first section.
    CollectionViewCell *cell = s.screen->collectionView()->cellForItem(IndexPath::forItem(1, 0));
    QVERIFY(cell);
    TAP(cell);
    // One second covers the push.
    ViewTest::advance(*clock, 1);
    auto *video = qobject_cast<VideoPlayViewController *>(s.nav->topViewController());
    QVERIFY(video);
    const MovieListModel &item = s.screen->resultArr.at(1);
    // The video screen gets a fixed type and the title, ids, video id and class id of the tapped
    // item.
    QCOMPARE(video->movieType(), u"VOD_TYPE"_s);
    QCOMPARE(video->playVideoName(), item.title);
    QCOMPARE(video->playIds(), item.ids);
    QCOMPARE(video->playVideoIds(), item.videoId);
    QCOMPARE(video->playClassIds(), item.classId);
    QVERIFY(!RecordJson::keyText(video->playIds()).isEmpty() && !RecordJson::keyText(video->playVideoIds()).isEmpty());
    // No link URL is passed to the video screen.
    QVERIFY(video->playLinkUrl().isUndefined());
    // The results screen is the video screen's delegate, which it uses to hand over.
    QCOMPARE(video->videoPlayDelegate(), static_cast<VideoPlayDelegate *>(s.screen.data()));
    QVERIFY(video->hidesBottomBarWhenPushed);

    // The video screen closes itself, then hands over.
    s.nav->popViewController(false);
    ViewTest::advance(*clock, 0.1);
    const QVariantMap dict{{u"videoId"_s, u"vd100001"_s}, {u"videoName"_s, u"片"_s}};
    // The hand-over pushes the remote control screen with the dictionary.
    s.screen->showBeamoControlViewWithData(dict);
    ViewTest::advance(*clock, 1);
    auto *control = qobject_cast<ControlViewController *>(s.nav->topViewController());
    QVERIFY(control);
    // The dictionary arrives unchanged.
    QCOMPARE(control->videoDict(), dict);
    QVERIFY(control->hidesBottomBarWhenPushed);
}

// Creates the application and runs each private slot with its data rows; the moc include is needed
// because the Q_OBJECT class is defined in this file.
QTEST_MAIN(SearchResultTest)
#include "tst_searchresult.moc"
