// The custom channel against the sample service: its tabs from the tag file, each tab's page
// and its requests, the tag order editor sliding in and out, what closing it stores, and the
// taps that open the video screen.

#include "AppManager.h"
#include "AppSettings.h"
#include "AppTheme.h"
#include "ControlViewController.h"
#include "CustomNavigationController.h"
#include "CustomTagModel.h"
#include "DesignViewController.h"
#include "ImageLoader.h"
#include "OrderViewController.h"
#include "ProgressHUD.h"
#include "RecommendViewController.h"
#include "RemoteServerManager.h"
#include "RequestQuery.h"
#include "SampleService.h"
#include "Scheduler.h"
#include "ScopedTheme.h"
#include "ScreenTest.h"
#include "TouchView.h"
#include "UserDefaults.h"
#include "VideoPlayViewController.h"
#include "ViewTestHelpers.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

// Qt Test cases that drive the custom channel against the sample service. Each test starts from
// init, which resets state, sets the app's tag titles and addresses to the server's eight tags and
// deletes both tag files. Tests that want tabs then write those files with chooseTags before open
// pushes the channel. From there, taps and manual clock advances step the slides, and the checks
// read four things: RemoteServerManager's sent-request log, the service's own request log, the tag
// files on disk, and the top of the navigation stack. The metatype declaration lets DeviceProfile
// serve as a QTest data column.
Q_DECLARE_METATYPE(DeviceProfile)

namespace {

// The sample service's tags in its order; their lists hold 2, 3, 5, 30, 6, 4, 8 and 12 videos.
const QStringList kServerTags{u"热血"_s, u"治愈"_s, u"悬疑"_s, u"古装"_s, u"科幻"_s, u"亲子"_s, u"美食"_s, u"旅行"_s};
// Every tag page request goes to this path; it builds the tag addresses, filters the service's log
// and carries the per-path faults.
const QString kTagVideoPath = u"/api/v1/tag/tagvideo.json"_s;

// The shared manager whose sentRequests log the tests read and clear between steps.
RemoteServerManager &manager()
{
    return RemoteServerManager::shareInstance();
}

// Reduces tag models to their titles so they compare directly against entries of kServerTags.
QStringList titlesOf(const QList<TouchViewModel> &tags)
{
    QStringList titles;
    for (const TouchViewModel &tag : tags)
        titles << tag.title;
    return titles;
}

// The tagid of every page request the app sent, in order.
QList<int> pageRequests()
{
    QList<int> tagids;
    for (const auto &request : manager().sentRequests()) {
        // Only requests with the DESIGN_TYPE identity count, so the home's own module request
        // never shows up here. A url ending in tagid=2 yields 2; a url without tagid yields 0 from
        // toInt.
        if (request.identity == u"DESIGN_TYPE"_s)
            tagids << QUrlQuery(QUrl(request.url)).queryItemValue(u"tagid"_s).toInt();
    }
    return tagids;
}

// allHUDsForView can still hold a HUD that is hidden but fading, so only the ones still shown are
// counted. The fade is checked separately through allHUDsForView after kFadeSeconds.
QList<ProgressHUD *> shownHUDs(QWidget *view)
{
    QList<ProgressHUD *> shown;
    for (ProgressHUD *hud : ProgressHUD::allHUDsForView(view))
        if (hud->isShown())
            shown << hud;
    return shown;
}

// An unopenable file gives an empty array, so a missing file and an empty one compare equal. Tests
// use this to check that the tag files stay unchanged byte for byte.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// QTest runs each private slot in turn, framed by init and cleanup; a slot's _data twin supplies
// its rows. service, clock, window, settle, resetState and tearDown are used here as ScreenTest
// provides them.
class DesignTest : public QObject, public ScreenTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void tabsFollowTheChosenTags_data();
    void tabsFollowTheChosenTags();
    void tabsLook();
    void pagesAskOnceEach();
    void quickSwitchKeepsEachPageItsOwnVideos();
    void failedPageAsksAgainOnTheNextVisit();

    void managerSlidesTheEditorIn_data();
    void managerSlidesTheEditorIn();
    void closingStoresAndRebuilds_data();
    void closingStoresAndRebuilds();
    void homeAsksForItsModuleAfterTheClose();
    void tabSwitchDiscardsTheEdits_data();
    void tabSwitchDiscardsTheEdits();
    void everyTagInTheSecondAreaLeavesNoTabs();
    void tapsWhileTheEditorSlidesAreIgnored_data();
    void tapsWhileTheEditorSlidesAreIgnored();
    void unwritableTagFileIsLogged();

    void posterTapOpensTheVideo();
    void handOverPushesTheRemoteControl();

private:
    DesignViewController *open(bool overTheHome = false, bool waitForReplies = true,
                               const DeviceProfile &profile = DeviceProfile::iPhone4Inch());
    void chooseTags(const QList<int> &positions);
    QString tagUrl(int position) const;
    TabPagerController *pager() const { return channel->designScrollView(); }
    Label *tabLabel(int index) const;
    bool tapTab(int index);
    bool tapManager();
    TouchView *tile(const QString &title) const;

    // A QPointer clears itself when the controller is deleted. pager() and tile() read it without
    // a check, so they need open to have run first.
    QPointer<DesignViewController> channel;
};

void DesignTest::initTestCase()
{
    // The service is started once for the whole run; tests change its behaviour per path with
    // setFault.
    QVERIFY(startService());
}

void DesignTest::init()
{
    resetState();
    useAppTheme();
    AppManager &app = AppManager::instance();
    // The app's title and address lists match the server's order. The editor's titleArr and
    // urlStringArr comparisons depend on this.
    app.tagsArray = kServerTags;
    app.tagsUrlArray.clear();
    for (int i = 1; i <= kServerTags.size(); ++i)
        app.tagsUrlArray << tagUrl(i);
    UserDefaults::standard().setBool(u"everLaunched"_s, true);
    // Both tag files are removed so that each test starts with no stored choice; the "no file yet"
    // row depends on this.
    QFile::remove(TagFiles::chosenPath());
    QFile::remove(TagFiles::othersPath());
}

void DesignTest::cleanup()
{
    tearDown();
}

// The tagid equals the tag's 1-based position, which is how pageRequests' numbers map back to
// kServerTags. For example, tagUrl(3) carries tagid=3 and names kServerTags[2].
QString DesignTest::tagUrl(int position) const
{
    return RequestQuery(service.baseUrl().toString() + kTagVideoPath).keyPair().add(u"tagid"_s, position).url();
}

// The chosen tags by their 1-based positions in the server's list; the rest, in its order,
// are the others.
void DesignTest::chooseTags(const QList<int> &positions)
{
    QList<TouchViewModel> chosen, others;
    // The given order is kept, so {3, 1, 2} stores kServerTags[2], [0] and [1] in that order.
    for (int position : positions)
        chosen << TouchViewModel(kServerTags.at(position - 1), tagUrl(position));
    // The others keep server order minus the chosen. With {3, 1} they are positions 2, 4, 5, 6, 7
    // and 8, which is the "unchanged" list in closingStoresAndRebuilds_data.
    for (int i = 1; i <= kServerTags.size(); ++i)
        if (!positions.contains(i))
            others << TouchViewModel(kServerTags.at(i - 1), tagUrl(i));
    // A failing QVERIFY here records the failure and returns from this helper only; the calling
    // test goes on.
    QVERIFY(TagFiles::write(TagFiles::chosenPath(), chosen));
    QVERIFY(TagFiles::write(TagFiles::othersPath(), others));
}

// Pushed with the tab bar hidden over a tab root (the home, or a plain screen); unless told
// not to wait, with the first tab's reply in.
DesignViewController *DesignTest::open(bool overTheHome, bool waitForReplies, const DeviceProfile &profile)
{
    openWindow(profile);
    std::unique_ptr<ViewController> root;
    // The home as root lets a pop return to it, so homeAsksForItsModuleAfterTheClose can see what
    // it asks for. Other tests use a plain screen.
    if (overTheHome)
        root = std::make_unique<RecommendViewController>();
    else
        root = std::make_unique<CustomViewController>();
    auto nav = std::make_unique<CustomNavigationController>(std::move(root));
    NavigationController *navigation = nav.get();
    (*window)->setRootViewController(std::move(nav));
    (void)settle(); // a failure fails the test; the caller goes on with what there is
    auto owned = std::make_unique<DesignViewController>();
    owned->hidesBottomBarWhenPushed = true;
    // The raw pointer is taken before ownership moves into the navigation controller, because
    // owned is empty after the move.
    channel = owned.get();
    navigation->pushViewController(std::move(owned), false);
    // When not waiting, tests rely on a held or delayed fault so that the first tab's request is
    // still pending when they look.
    if (waitForReplies) {
        (void)settle(); // a failure fails the test; the caller goes on with what there is
        clock->advance(0.5);
    }
    return channel;
}

// Tabs are found by view tag, kFirstTabTag plus the index. With no pager the result is nullptr.
Label *DesignTest::tabLabel(int index) const
{
    return pager() ? ui::viewWithTag<Label>(pager()->view(), DesignViewController::kFirstTabTag + index) : nullptr;
}

// The tap is followed by half a second of test clock for the switch. false means the tap failed,
// which callers QVERIFY.
bool DesignTest::tapTab(int index)
{
    if (!ViewTest::tap(tabLabel(index), __FILE__, __LINE__))
        return false;
    ViewTest::advance(*clock, 0.5);
    return true;
}

bool DesignTest::tapManager()
{
    return ViewTest::tap(pager() ? pager()->filterButton() : nullptr, __FILE__, __LINE__);
}

// Both editor areas are searched by label text. The result is nullptr when the editor is closed or
// the title is absent, and callers QVERIFY2 on it with the title.
TouchView *DesignTest::tile(const QString &title) const
{
    OrderViewController *editor = channel->orderViewController();
    if (!editor)
        return nullptr;
    for (TouchView *tile : editor->firstAreaTiles() + editor->secondAreaTiles())
        if (tile->label()->text() == title)
            return tile;
    return nullptr;
}

// Tabs and pages ---------------------------------------------------------------------------

void DesignTest::tabsFollowTheChosenTags_data()
{
    QTest::addColumn<bool>("file");
    QTest::addColumn<QList<int>>("chosen");
    QTest::newRow("no file yet") << false << QList<int>();
    QTest::newRow("nothing chosen") << true << QList<int>();
    QTest::newRow("three, in the user's order") << true << QList<int>{3, 1, 2};
}

void DesignTest::tabsFollowTheChosenTags()
{
    QFETCH(bool, file);
    QFETCH(QList<int>, chosen);
    if (file)
        chooseTags(chosen);
    open();
    // A count of 0 is expected for both the missing file and the empty list.
    QCOMPARE(pager()->tabCount(), chosen.size());
    for (int i = 0; i < chosen.size(); ++i) {
        Label *label = tabLabel(i);
        QVERIFY(label);
        // In the third row, tab 0 shows kServerTags[2], tab 1 shows [0] and tab 2 shows [1].
        QCOMPARE(label->text(), kServerTags.at(chosen.at(i) - 1));
    }
    // The first tab's page asks for its tag, the stored address sent as it is.
    const QList<ServerRequest> requests = service.requestsTo(kTagVideoPath);
    // Only the first tab's page asks; the other tabs wait until they are visited.
    QCOMPARE(requests.size(), chosen.isEmpty() ? 0 : 1);
    if (!chosen.isEmpty()) {
        // POST with an empty body: every parameter travels in the stored address.
        QCOMPARE(requests.first().method, QByteArray("POST"));
        QCOMPARE(service.baseUrl().toString() + QString::fromLatin1(requests.first().target), tagUrl(chosen.first()));
        QVERIFY(requests.first().body.isEmpty());
        // Five videos is the third tag's list, the first one chosen in this row.
        QCOMPARE(channel->pageAtIndex(0)->designArr.size(), 5);
    }
}

void DesignTest::tabsLook()
{
    chooseTags({1, 2, 3});
    open();
    QCOMPARE(channel->m_viewNaviBar()->m_leftTitleLbl()->text(), u"私人定制"_s);
    // On the 320 x 568 profile the pager's view starts at y 64 and is 504 tall.
    QCOMPARE(ui::frame(pager()->view()), QRectF(0, 64, 320, 568 - 64));
    QCOMPARE(pager()->view()->parentWidget(), channel->view());
    QVERIFY(channel->childViewControllers() == std::vector<ViewController *>{pager()});
    TAKE_VIEW(Label, filterTitle, pager()->filterButton(), TabPagerController::kFilterTitleTag);
    QCOMPARE(filterTitle->text(), u"管理"_s);
    // Flush with the right edge: x 255, width 65, height 44 on a 320-wide screen.
    QCOMPARE(ui::frame(pager()->filterButton()), QRectF(320 - 65, 0, 65, 44));
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(tabLabel(i)->font().pixelSize(), 16);
        QCOMPARE(ui::frame(pager()->tabViewAtIndex(i)).width(), 50.0);
        QCOMPARE(pager()->tabViewAtIndex(i)->indicatorColor(), ui::rgb(79, 181, 19));
    }
    // The active tab's title is the pager's green, the others the grey they were made in.
    QCOMPARE(tabLabel(0)->textColor(), TabPagerController::pagerGreen());
    QCOMPARE(tabLabel(1)->textColor(), ui::rgb(43, 43, 43));
    QCOMPARE(tabLabel(2)->textColor(), ui::rgb(43, 43, 43));
    QCOMPARE(ui::backgroundColor(pager()->tabsView()), QColor(Qt::white));
}

// Order of visits: tab 1 (asks for tag 2), then tab 0, then tab 1 again. No page asks twice, so
// the log holds only {1, 2}.
void DesignTest::pagesAskOnceEach()
{
    chooseTags({1, 2, 3});
    open();
    QVERIFY(tapTab(1));
    SETTLE();
    QVERIFY(tapTab(0));
    QVERIFY(tapTab(1));
    SETTLE();
    QCOMPARE(pageRequests(), QList<int>({1, 2}));
    QCOMPARE(channel->pageAtIndex(0)->designArr.size(), 2);
    // Two and three videos match the first two tags' list sizes.
    QCOMPARE(channel->pageAtIndex(1)->designArr.size(), 3);
    QCOMPARE(channel->pageAtIndex(1)->collectionView()->numberOfItems(0), 3);
}

void DesignTest::quickSwitchKeepsEachPageItsOwnVideos()
{
    chooseTags({1, 2, 3});
    HttpFault held;
    // noAnswer holds every reply, so all three requests are pending at once.
    held.noAnswer = true;
    service.setFault(kTagVideoPath, held);
    open(false, false);
    QVERIFY(tapTab(1));
    QVERIFY(tapTab(2));
    // All three requests leave before any reply arrives.
    QCOMPARE(pageRequests(), QList<int>({1, 2, 3}));
    QTRY_COMPARE_WITH_TIMEOUT(service.requestsTo(kTagVideoPath).size(), 3, 5000);
    // The replies come back last first, all while the third tab shows.
    for (const int tagid : {3, 1, 2}) {
        // Each held reply is released by its tagid, in the order 3, 1, 2.
        service.releaseOneHeld(
            [tagid](const ServerRequest &r) { return r.param(u"tagid"_s) == QString::number(tagid); });
        QTRY_VERIFY_WITH_TIMEOUT(!channel->pageAtIndex(tagid - 1)->designArr.isEmpty(), 5000);
    }
    // The sizes 2, 3 and 5 show that each out-of-order reply filled its own page.
    QCOMPARE(channel->pageAtIndex(0)->designArr.size(), 2);
    QCOMPARE(channel->pageAtIndex(1)->designArr.size(), 3);
    QCOMPARE(channel->pageAtIndex(2)->designArr.size(), 5);
    // No page is left with a shown HUD once its reply is in.
    for (int i = 0; i < 3; ++i)
        QVERIFY(shownHUDs(channel->pageAtIndex(i)->view()).isEmpty());
}

void DesignTest::failedPageAsksAgainOnTheNextVisit()
{
    chooseTags({1, 2});
    HttpFault failing;
    // The 300 ms delay keeps the failing request pending right after open, so the HUD can be seen.
    failing.status = 500;
    failing.delayMs = 300;
    service.setFault(kTagVideoPath, failing);
    open(false, false);

    DesignListViewController *first = channel->pageAtIndex(0);
    QCOMPARE(shownHUDs(first->view()).size(), 1); // under way
    SETTLE();
    QVERIFY(shownHUDs(first->view()).isEmpty());
    // The HUD is hidden at once on failure and leaves the view only after kFadeSeconds.
    clock->advance(ProgressHUD::kFadeSeconds);
    QVERIFY(ProgressHUD::allHUDsForView(first->view()).isEmpty());
    QVERIFY(first->designArr.isEmpty());

    HttpFault slow;
    slow.delayMs = 300;
    // A plain delay replaces the failure: the retry succeeds but is still pending when checked.
    service.setFault(kTagVideoPath, slow);
    QVERIFY(tapTab(1));
    SETTLE();
    // A bare TAP, with no clock advance, so the HUD check runs while the retry is pending.
    TAP(tabLabel(0));
    QCOMPARE(shownHUDs(first->view()).size(), 1); // one again, not one more
    // Tag 1 failed, tag 2 was visited, then tag 1 was asked for again on its revisit.
    QCOMPARE(pageRequests(), QList<int>({1, 2, 1}));
    SETTLE();
    // Two videos is the first tag's list, so the retry filled the page.
    QCOMPARE(first->designArr.size(), 2);
    clock->advance(ProgressHUD::kFadeSeconds);
    QVERIFY(ProgressHUD::allHUDsForView(first->view()).isEmpty());
}

// The editor -------------------------------------------------------------------------------

void DesignTest::managerSlidesTheEditorIn_data()
{
    QTest::addColumn<DeviceProfile>("profile");
    QTest::newRow("320 x 568") << DeviceProfile::iPhone4Inch();
    QTest::newRow("375 x 667") << DeviceProfile::iPhone47Inch();
}

void DesignTest::managerSlidesTheEditorIn()
{
    QFETCH(DeviceProfile, profile);
    // w and s are the profile's width and height.
    const qreal w = profile.width, s = profile.height;
    // Choosing {2, 1} puts kServerTags[1] before [0] in the first area.
    chooseTags({2, 1});
    open(false, true, profile);
    QCOMPARE(ui::frame(pager()->view()), QRectF(0, 64, w, s - 64));
    QVERIFY(tapManager());
    OrderViewController *editor = channel->orderViewController();
    QVERIFY(editor);
    QCOMPARE(editor->parentViewController(), pager());
    QCOMPARE(editor->titleArr(), kServerTags);
    QCOMPARE(editor->urlStringArr(), AppManager::instance().tagsUrlArray);
    QCOMPARE(titlesOf(editor->firstAreaTags()), QStringList({kServerTags[1], kServerTags[0]}));
    // Behind the tab strip, level with its bottom edge, then slid down under it.
    QCOMPARE(ui::frame(editor->view()), QRectF(0, 132 - s, w, s - 88));
    QCOMPARE(editor->view()->parentWidget(), pager()->view());
    const QObjectList stack = pager()->view()->children();
    // A QWidget's later children paint on top, so the tab strip covers the editor while it slides.
    QVERIFY(stack.indexOf(editor->view()) < stack.indexOf(pager()->tabsView()));
    QCOMPARE(ui::backgroundColor(editor->view()), ui::rgb(239, 239, 239));
    QVERIFY(pager()->isFilterClick());
    ViewTest::advance(*clock, 0.25);
    // isManager stays false through the first quarter second and turns true only by the end of the
    // slide.
    QVERIFY(!channel->isManager);
    ViewTest::advance(*clock, 0.25);
    QVERIFY(channel->isManager);
    // Once open, the editor sits at y 44, with its height unchanged.
    QCOMPARE(ui::frame(editor->view()), QRectF(0, 44, w, s - 88));
    // For 568 the saved frame is y -480 with height 524, whose bottom edge is also y 44.
    QCOMPARE(DesignViewController::editorSavedFrame(), QRectF(0, 88 - s, w, s - 44));
    // Its close button lies in the part that shows, where a finger reaches it.
    QVERIFY(ViewTest::tap(editor->backButton(), __FILE__, __LINE__));
}

// The rows are named after the filter button's title or the editor's close button. The third row
// shows the rule for moves: a tapped chosen tag goes to the end of the others, and a tapped other
// goes to the end of the chosen.
void DesignTest::closingStoresAndRebuilds_data()
{
    QTest::addColumn<bool>("byBackButton");
    QTest::addColumn<QStringList>("taps");
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QStringList>("others");
    const QStringList unchanged = {kServerTags[1], kServerTags[3], kServerTags[4],
                                   kServerTags[5], kServerTags[6], kServerTags[7]};
    QTest::newRow("管理, nothing moved") << false << QStringList() << QStringList{kServerTags[2], kServerTags[0]}
                                         << unchanged;
    QTest::newRow("back button, nothing moved")
        << true << QStringList() << QStringList{kServerTags[2], kServerTags[0]} << unchanged;
    QTest::newRow("管理, one out and one in")
        << false << QStringList{kServerTags[2], kServerTags[7]} << QStringList{kServerTags[0], kServerTags[7]}
        << QStringList{kServerTags[1], kServerTags[3], kServerTags[4], kServerTags[5], kServerTags[6], kServerTags[2]};
}

void DesignTest::closingStoresAndRebuilds()
{
    QFETCH(bool, byBackButton);
    QFETCH(QStringList, taps);
    QFETCH(QStringList, chosen);
    QFETCH(QStringList, others);
    // The tabs start as kServerTags[2] then [0], with the others as in "unchanged".
    chooseTags({3, 1});
    open();
    QVERIFY(tapTab(1)); // the rebuilt tabs start on the first again
    SETTLE();
    // A guarded pointer to the old pager shows whether closing destroys and rebuilds it.
    QPointer<TabPagerController> before = pager();
    QVERIFY(tapManager());
    ViewTest::advance(*clock, 0.5);
    QPointer<OrderViewController> editor = channel->orderViewController();
    for (const QString &title : taps) {
        TouchView *touched = tile(title);
        QVERIFY2(touched, qPrintable(title));
        TAP(touched);
        ViewTest::advance(*clock, 0.3);
    }
    // Deleting the files and clearing the log leaves only what the close writes and asks for.
    QFile::remove(TagFiles::chosenPath());
    QFile::remove(TagFiles::othersPath());
    manager().clearSentRequests();

    if (byBackButton)
        TAP(editor->backButton());
    else
        QVERIFY(tapManager());
    // The change flag is set as soon as the close is tapped, before the slide ends.
    QVERIFY(AppManager::instance().isCustomItemChange);
    ViewTest::advance(*clock, 0.25);
    QVERIFY(channel->isManager); // until the slide ends
    // Mid-slide, the editor still exists and is partly off the top.
    QVERIFY(editor && ui::frame(editor->view()).y() < 44);
    ViewTest::advance(*clock, 0.25);
    QVERIFY(!channel->isManager);
    // The editor is destroyed when the half-second slide out ends.
    QVERIFY(!editor);

    QCOMPARE(titlesOf(TagFiles::read(TagFiles::chosenPath())), chosen);
    QCOMPARE(titlesOf(TagFiles::read(TagFiles::othersPath())), others);
    QCOMPARE(titlesOf(channel->designArr), chosen);
    SETTLE();
    QVERIFY(!before);
    QVERIFY(pager());
    QCOMPARE(pager()->tabCount(), chosen.size());
    for (int i = 0; i < chosen.size(); ++i)
        QCOMPARE(tabLabel(i)->text(), chosen.at(i));
    // The rebuilt pager starts on tab 0, although tab 1 was active before.
    QCOMPARE(pager()->activeTabIndex(), 0);
    QVERIFY(!pager()->isFilterClick());
    // Only the new first tab asks. In the third row it asks for tagid 1 for kServerTags[0]; in the
    // other rows it asks for tagid 3.
    QCOMPARE(pageRequests(), QList<int>({int(kServerTags.indexOf(chosen.first())) + 1}));
    QVERIFY(!channel->pageAtIndex(0)->designArr.isEmpty());
}

void DesignTest::homeAsksForItsModuleAfterTheClose()
{
    chooseTags({1});
    open(true);
    QVERIFY(tapManager());
    ViewTest::advance(*clock, 0.5);
    // Tapping kServerTags[4] moves it into the chosen, and tapping [0] moves it out, leaving [4]
    // alone.
    TAP(tile(kServerTags[4]));
    ViewTest::advance(*clock, 0.3);
    TAP(tile(kServerTags[0]));
    ViewTest::advance(*clock, 0.3);
    QVERIFY(tapManager());
    ViewTest::advance(*clock, 0.5);
    SETTLE();
    // Both logs are cleared so that only the pop's effects are counted.
    service.clearRequestLog();
    manager().clearSentRequests();

    channel->navigationController()->popViewController(false);
    SETTLE();
    QCOMPARE(pageRequests(), QList<int>());
    // The home clears the change flag once it has handled it.
    QVERIFY(!AppManager::instance().isCustomItemChange);
    const QList<ServerRequest> requests = service.requestsTo(kTagVideoPath);
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().param(u"tagid"_s), u"5"_s); // the new first tag
    // The home's own module request is the last one sent.
    QCOMPARE(manager().sentRequests().last().identity, RecommendViewController::kCustomItemType);
}

void DesignTest::tabSwitchDiscardsTheEdits_data()
{
    QTest::addColumn<double>("openFor"); // seconds of the opening slide before the switch
    QTest::newRow("open") << 0.5;
    // At 0.2 s the editor is still sliding in, so no edit is made in that row.
    QTest::newRow("still sliding in") << 0.2;
}

void DesignTest::tabSwitchDiscardsTheEdits()
{
    QFETCH(double, openFor);
    chooseTags({1, 2});
    open();
    // Snapshots of both files, to show that a tab switch writes nothing.
    const QByteArray chosenBefore = fileBytes(TagFiles::chosenPath());
    const QByteArray othersBefore = fileBytes(TagFiles::othersPath());
    QVERIFY(tapManager());
    ViewTest::advance(*clock, openFor);
    QPointer<OrderViewController> editor = channel->orderViewController();
    if (channel->isManager) {
        // Tapping kServerTags[5] moves it into the first area, making three chosen tags, none of
        // which is stored.
        TAP(tile(kServerTags[5]));
        QCOMPARE(editor->firstAreaTags().size(), 3);
    }

    // A bare TAP: the editor's removal is timed from here.
    TAP(tabLabel(1));
    // The editor lives through 0.49 s and is gone at 0.5 s.
    ViewTest::advance(*clock, 0.49);
    QVERIFY(editor);
    ViewTest::advance(*clock, 0.01);
    QVERIFY(!editor);
    QVERIFY(!channel->isManager);
    QVERIFY(!pager()->isFilterClick());
    ViewTest::advance(*clock, 0.5); // a slide in that was turned back never ends as open
    QVERIFY(!channel->isManager);
    QCOMPARE(fileBytes(TagFiles::chosenPath()), chosenBefore);
    QCOMPARE(fileBytes(TagFiles::othersPath()), othersBefore);
    QVERIFY(!AppManager::instance().isCustomItemChange);
    QCOMPARE(pager()->tabCount(), 2);
    SETTLE();
    // The tab switch still asked for tag 2's page.
    QCOMPARE(pageRequests(), QList<int>({1, 2}));

    // The screen opens a fresh editor afterwards.
    QVERIFY(tapManager());
    ViewTest::advance(*clock, 0.5);
    QVERIFY(channel->isManager);
    // The fresh editor shows the stored order, not the discarded one.
    QCOMPARE(titlesOf(channel->orderViewController()->firstAreaTags()), QStringList({kServerTags[0], kServerTags[1]}));
}

void DesignTest::everyTagInTheSecondAreaLeavesNoTabs()
{
    chooseTags({1, 2});
    open();
    QVERIFY(tapManager());
    ViewTest::advance(*clock, 0.5);
    // Tapping both chosen tiles moves them out, leaving the first area empty.
    for (const QString &title : {kServerTags[0], kServerTags[1]}) {
        TAP(tile(title));
        ViewTest::advance(*clock, 0.3);
    }
    manager().clearSentRequests();
    QVERIFY(tapManager());
    ViewTest::advance(*clock, 0.5);
    // An empty choice is stored as exactly the two bytes [].
    QCOMPARE(fileBytes(TagFiles::chosenPath()), QByteArray("[]"));
    // All eight tags end up in the others.
    QCOMPARE(TagFiles::read(TagFiles::othersPath()).size(), kServerTags.size());
    QCOMPARE(pager()->tabCount(), 0);
    SETTLE();
    QCOMPARE(pageRequests(), QList<int>());
}

void DesignTest::tapsWhileTheEditorSlidesAreIgnored_data()
{
    QTest::addColumn<bool>("secondByBackButton");
    QTest::newRow("管理 twice") << false;
    QTest::newRow("管理, then the editor's close button") << true;
}

void DesignTest::tapsWhileTheEditorSlidesAreIgnored()
{
    QFETCH(bool, secondByBackButton);
    chooseTags({1});
    open();
    QVERIFY(tapManager());
    // After 0.3 s the editor is mid-slide, so the second tap lands during the slide.
    ViewTest::advance(*clock, 0.3);
    if (secondByBackButton)
        TAP(channel->orderViewController()->backButton());
    else
        QVERIFY(tapManager());
    QVERIFY(pager()->isFilterClick()); // still opening
    ViewTest::advance(*clock, 0.2);
    QVERIFY(channel->isManager);
    // Exactly one child controller under the pager: the ignored tap added no second editor.
    QCOMPARE(pager()->childViewControllers().size(), size_t(1));
    QCOMPARE(ui::frame(channel->orderViewController()->view()), DesignViewController::editorOpenFrame());
    // The ignored close stored nothing.
    QVERIFY(!AppManager::instance().isCustomItemChange);

    // A second close while the first slides away stores once and builds the tabs once.
    QPointer<TabPagerController> before = pager();
    QVERIFY(tapManager());
    ViewTest::advance(*clock, 0.2);
    // This tap comes 0.2 s into the closing slide and must be ignored.
    QVERIFY(tapManager());
    ViewTest::advance(*clock, 0.3);
    QVERIFY(!channel->isManager);
    SETTLE();
    QVERIFY(!before);
    QCOMPARE(channel->childViewControllers().size(), size_t(1));
    QVERIFY(!channel->orderViewController());
    QVERIFY(!pager()->isFilterClick());
}

void DesignTest::unwritableTagFileIsLogged()
{
    chooseTags({1});
    // A folder where the chosen tags go: the file cannot be replaced.
    QVERIFY(QFile::remove(TagFiles::chosenPath()));
    // A directory at the chosen file's path makes the file both unreadable and unwritable.
    QVERIFY(QDir().mkpath(TagFiles::chosenPath()));
    open();
    // The unreadable path leaves the channel with no tabs.
    QCOMPARE(pager()->tabCount(), 0);
    QVERIFY(tapManager());
    ViewTest::advance(*clock, 0.5);
    // Moves kServerTags[2] from the others into the chosen.
    TAP(tile(kServerTags[2]));
    ViewTest::advance(*clock, 0.3);
    // The expected warnings are declared before the close that emits them. QTest fails the test if
    // either one never appears.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"tag file not written.*modelArray0\\.swh"_s));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"not stored"_s));
    QVERIFY(tapManager());
    ViewTest::advance(*clock, 0.5);
    // The tabs show the new order for now; the other file was written.
    QCOMPARE(pager()->tabCount(), 1);
    QCOMPARE(tabLabel(0)->text(), kServerTags[2]);
    QVERIFY(!titlesOf(TagFiles::read(TagFiles::othersPath())).contains(kServerTags[2]));
    // QFile::remove cannot delete a directory, so the next init needs it gone first.
    QVERIFY(QDir().rmdir(TagFiles::chosenPath()));
}

// Taps -------------------------------------------------------------------------------------

void DesignTest::posterTapOpensTheVideo()
{
    // Choosing only the third tag gives a single page of five videos.
    chooseTags({3});
    open();
    DesignListViewController *page = channel->pageAtIndex(0);
    QCOMPARE(page->designListDelegate(), static_cast<DesignListDelegate *>(channel.data()));
    CollectionView *grid = page->collectionView();
    QCOMPARE(grid->numberOfItems(0), 5);
    // Item 4 is the last of the five cells.
    TAP(grid->cellForItem(IndexPath::forItem(4, 0)));
    ViewTest::advance(*clock, 0.5);
    auto *video = qobject_cast<VideoPlayViewController *>(channel->navigationController()->topViewController());
    QVERIFY(video);
    const MovieListModel &item = page->designArr.at(4);
    // A poster tap opens the video as VOD_TYPE, with the tapped item's fields passed over one to
    // one.
    QCOMPARE(video->movieType(), u"VOD_TYPE"_s);
    QCOMPARE(video->playVideoName(), item.title);
    QCOMPARE(video->playIds(), item.ids);
    QCOMPARE(video->playVideoIds(), item.videoId);
    QCOMPARE(video->playClassIds(), item.classId);
    QCOMPARE(video->videoPlayDelegate(), static_cast<VideoPlayDelegate *>(channel.data()));
}

void DesignTest::handOverPushesTheRemoteControl()
{
    // No tag file is written: the hand-over needs no tabs.
    open();
    const QVariantMap videoDict{{"videoId", "1001"}, {"videoType", "T"}, {"videoName", "示例"}, {"seriesIndex", 3}};
    // The dictionary reaches the control screen unchanged, and the control screen is pushed with
    // the bottom bar hidden.
    channel->showBeamoControlViewWithData(videoDict);
    ViewTest::advance(*clock, 0.5);
    auto *control = qobject_cast<ControlViewController *>(channel->navigationController()->topViewController());
    QVERIFY(control);
    QCOMPARE(control->videoDict(), videoDict);
    QVERIFY(control->hidesBottomBarWhenPushed);
}

// QTEST_MAIN supplies main, and the .moc include is needed because the Q_OBJECT class lives in
// this .cpp.
QTEST_MAIN(DesignTest)
#include "tst_design.moc"
