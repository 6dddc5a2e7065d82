// The prize-activity page against the sample service: the page's address, the busy indicator
// and the toasts of its loads in a real web view, where its links go, the share panel and what
// each share button hands to the share component.

#include "ActivityViewController.h"
#include "AppSettings.h"
#include "AppTheme.h"
#include "CustomNaviBarView.h"
#include "CustomNavigationController.h"
#include "HttpServer.h"
#include "ProgressHUD.h"
#include "RecordingShareKit.h"
#include "SampleService.h"
#include "Scheduler.h"
#include "ScopedTheme.h"
#include "ScreenTest.h"
#include "SharePanelView.h"
#include "UserDefaults.h"
#include "ViewTestHelpers.h"
#include "WebView.h"

#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString kPagePath = u"/index.php"_s;
const QString kLink = u"/WeiXin/choujiang/tolva.html"_s;
const QString kMessage = u"我正在玩澜图影视有奖活动,小伙伴们快去试试吧~~~"_s;

// The busy indicators and the text toasts over a view that are on screen.
QList<ProgressHUD *> shownHUDs(QWidget *view, ProgressHUD::Mode mode)
{
    // Only HUDs of the requested mode that are currently shown are kept. Hidden or fading ones are
    // left out.
    QList<ProgressHUD *> shown;
    for (ProgressHUD *hud : ProgressHUD::allHUDsForView(view)) {
        if (hud->mode() == mode && hud->isShown())
            shown << hud;
    }
    return shown;
}

// Whether the picture holds the colour somewhere in its middle row.
bool showsColour(const QImage &image, const QColor &colour)
{
    // A null snapshot never matches. Otherwise one row, a third of the way down, is sampled at
    // every fourth pixel. A pixel matches when each channel is within 7 of the colour. For
    // example, against orange (f0,8a,3c), a pixel of (f5,88,40) matches.
    if (image.isNull())
        return false;
    const int y = image.height() / 3;
    for (int x = 0; x < image.width(); x += 4) {
        const QColor c = image.pixelColor(x, y);
        if (qAbs(c.red() - colour.red()) < 8 && qAbs(c.green() - colour.green()) < 8 &&
            qAbs(c.blue() - colour.blue()) < 8)
            return true;
    }
    return false;
}

// Samples a grid of every seventh pixel in both directions, and any pixel that is not exactly
// white fails. An empty image has no samples and counts as all white.
bool allWhite(const QImage &image)
{
    for (int y = 0; y < image.height(); y += 7) {
        for (int x = 0; x < image.width(); x += 7) {
            if (image.pixelColor(x, y) != QColor(Qt::white))
                return false;
        }
    }
    return true;
}

// Counts, each time a HUD comes up over the view, how many other busy indicators were shown.
class HudWatch : public QObject
{
public:
    // Watching the view's ChildPolished events catches every HUD as it is added, without any hook
    // in ProgressHUD itself.
    explicit HudWatch(QWidget *view)
        : view(view)
    {
        view->installEventFilter(this);
    }
    // The number of HUDs that came up over the view while the watch was installed.
    int added = 0;
    // The largest number of other shown busy indicators seen at the moment any new HUD came up. A
    // value of 0 means no two were ever on screen together.
    int mostShownAtOnce = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Polished as it goes on screen, so fully made by then.
        if (watched == view && event->type() == QEvent::ChildPolished) {
            auto *hud = qobject_cast<ProgressHUD *>(static_cast<QChildEvent *>(event)->child());
            if (!hud)
                return false;
            ++added;
            const QList<ProgressHUD *> others = shownHUDs(view, ProgressHUD::Mode::Indeterminate);
            // The new HUD may already report itself as shown, so it is taken out of the count to
            // leave only the others.
            mostShownAtOnce = std::max(mostShownAtOnce, int(others.size() - (others.contains(hud) ? 1 : 0)));
        }
        // Returning false lets every event reach the view unchanged.
        return false;
    }

private:
    // A QPointer, so that the comparison in eventFilter sees null rather than a dangling address
    // once the view is gone.
    QPointer<QWidget> view;
};

} // namespace

// Waits for the page's load to end, or ends the test function.
#define WAIT_FOR_LOAD_END()                                                                                            \
    do {                                                                                                               \
        if (!waitForLoadEnd())                                                                                         \
            return;                                                                                                    \
    } while (false)

// window, clock and service are not declared in this class, so they come from ScreenTest. clock
// drives the HUD fades and the load time-outs. service records every request made to the sample
// site.
class ActivityTest : public QObject, public ScreenTest
{
    Q_OBJECT
private slots:
    // The sample service is started once for all functions. The recording kit is owned by ShareKit
    // after install, and kit keeps only a raw pointer for reading its calls and shares.
    void initTestCase();
    void init();
    void cleanup();

    void pageAddressCarriesDeviceAndDay_data();
    void pageAddressCarriesDeviceAndDay();
    void deviceIsKeptForTheInstall();
    void siteAndTokenAreSettings();

    void busyWhileLoadingThenThePage();
    void loadIsUnderWayFromTheRequestOn();
    void failedLoadToastsAndLeavesTheViewEmpty_data();
    void failedLoadToastsAndLeavesTheViewEmpty();
    void loadWithoutAnswerEndsAtTheTimeOut_data();
    void loadWithoutAnswerEndsAtTheTimeOut();
    void scriptRedirectShowsOneIndicator();
    void linksLeavingTheSiteOpenInTheBrowser_data();
    void linksLeavingTheSiteOpenInTheBrowser();

    void toolViewIsHidden();
    void panelIsBuiltOnceAndShownEachPress();
    void shareButtonsHandTheirFieldsToTheComponent_data();
    void shareButtonsHandTheirFieldsToTheComponent();
    void shareResults_data();
    void shareResults();
    void resultAfterTheScreenWentIsDropped();

private:
    ActivityViewController *open(const QDate &day = QDate(2026, 12, 5));
    [[nodiscard]] bool waitForLoadEnd();
    QString sentWechaId() const;
    QWidget *screenView() const { return page->view(); }

    RecordingShareKit *kit = nullptr;
    QPointer<ActivityViewController> page;
};

void ActivityTest::initTestCase()
{
    QVERIFY(startService());
    auto recording = std::make_unique<RecordingShareKit>();
    kit = recording.get();
    ShareKit::install(std::move(recording));
}

void ActivityTest::init()
{
    // Removes the four settings these tests change, so that each function starts from the page's
    // defaults.
    for (const char *key : {"promotionSite", "mobilePromotionSite", "activityToken", "activityPageTimeout"})
        UserDefaults::standard().removeObjectForKey(QString::fromLatin1(key));
    kit->calls.clear();
    kit->shares.clear();
    // Each share answers as a success unless a test sets another result.
    kit->shareState = ShareKit::ShareSuccess;
    resetState();
    useAppTheme();
    // Records about:blank as the last URL opened outside the app. The link test compares against
    // it to show that no browser was opened.
    Application::shared().openURL(QUrl(u"about:blank"_s));
}

void ActivityTest::cleanup()
{
    tearDown();
}

// setToday must come before the controller goes into the window, because the page address carries
// the day. processEvents lets the view appear and its load start before the caller checks
// anything.
ActivityViewController *ActivityTest::open(const QDate &day)
{
    openWindow();
    auto owned = std::make_unique<ActivityViewController>();
    owned->setToday(QDateTime(day, QTime(10, 0)));
    page = owned.get();
    (*window)->setRootViewController(std::make_unique<CustomNavigationController>(std::move(owned)));
    QCoreApplication::processEvents();
    return page;
}

// First waits for any sign that the load began: a busy indicator, a toast, or the page itself.
// Then it waits for loading to stop. Without the first wait, an idle state seen before the engine
// starts would pass as the end. On failure it records the failure and returns false so that
// WAIT_FOR_LOAD_END can leave the test.
bool ActivityTest::waitForLoadEnd()
{
    // The engine reports the start on its own time; the end follows it.
    const bool ended = QTest::qWaitFor(
                           [this] {
                               return !shownHUDs(screenView(), ProgressHUD::Mode::Indeterminate).isEmpty() ||
                                      !ViewTest::toastTexts(screenView()).isEmpty() || page->webView()->isShowingPage();
                           },
                           20000) &&
                       QTest::qWaitFor([this] { return !page->webView()->isLoading(); }, 20000);
    if (!ended) {
        QTest::qFail("the page's load did not end", __FILE__, __LINE__);
        return false;
    }
    ViewTest::advance(*clock, ProgressHUD::kFadeSeconds + 0.1); // the indicator fades away
    return true;
}

// Takes wecha_id from the latest request for the page, or an empty string if none was made.
QString ActivityTest::sentWechaId() const
{
    const QList<ServerRequest> requests = service.requestsTo(kPagePath);
    return requests.isEmpty() ? QString() : requests.last().param(u"wecha_id"_s);
}

// The time parameter is the day of the month in two digits: the 5th gives 05 and the 31st gives
// 31.
void ActivityTest::pageAddressCarriesDeviceAndDay_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("time");
    QTest::newRow("the 5th") << QDate(2026, 12, 5) << u"05"_s;
    QTest::newRow("the 31st") << QDate(2027, 1, 31) << u"31"_s;
}

// The query keys are compared in their exact order. wecha_id must be uppercase hex in groups of 8,
// 4, 4, 4 and 12, joined by underscores. The final wait keeps the load from running on into the
// next test.
void ActivityTest::pageAddressCarriesDeviceAndDay()
{
    QFETCH(QDate, day);
    QFETCH(QString, time);
    open(day);
    QTRY_COMPARE_WITH_TIMEOUT(service.requestsTo(kPagePath).size(), 1, 20000);

    const ServerRequest request = service.requestsTo(kPagePath).first();
    QStringList keys;
    for (const auto &pair : request.queryPairs)
        keys << pair.first;
    QCOMPARE(keys, (QStringList{u"g"_s, u"m"_s, u"a"_s, u"token"_s, u"type"_s, u"wecha_id"_s, u"time"_s, u"id"_s}));
    QCOMPARE(request.param(u"g"_s), u"Wap"_s);
    QCOMPARE(request.param(u"m"_s), u"Lottery"_s);
    QCOMPARE(request.param(u"a"_s), u"index"_s);
    QCOMPARE(request.param(u"token"_s), u"pzeuxa7063528491"_s);
    QCOMPARE(request.param(u"type"_s), u"1"_s);
    QCOMPARE(request.param(u"id"_s), u"9"_s);
    QCOMPARE(request.param(u"time"_s), time);
    static const QRegularExpression vendorId(u"^[0-9A-F]{8}_[0-9A-F]{4}_[0-9A-F]{4}_[0-9A-F]{4}_[0-9A-F]{12}$"_s);
    QVERIFY2(vendorId.match(request.param(u"wecha_id"_s)).hasMatch(), qPrintable(request.param(u"wecha_id"_s)));
    WAIT_FOR_LOAD_END();
}

// After the first window is torn down, posted deletes are flushed so that the old controller is
// really gone. A second page must then send the same wecha_id, which shows the id is kept rather
// than made anew.
void ActivityTest::deviceIsKeptForTheInstall()
{
    open();
    QTRY_COMPARE_WITH_TIMEOUT(service.requestsTo(kPagePath).size(), 1, 20000);
    const QString first = sentWechaId();
    WAIT_FOR_LOAD_END();
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    open();
    QTRY_COMPARE_WITH_TIMEOUT(service.requestsTo(kPagePath).size(), 2, 20000);
    QCOMPARE(sentWechaId(), first);
    // Kept as the identifier itself, with its dashes.
    QCOMPARE(UserDefaults::standard().stringForKey(u"vendorIdentifier"_s).replace(u'-', u'_'), first);
    WAIT_FOR_LOAD_END();
}

void ActivityTest::siteAndTokenAreSettings()
{
    FixedReplyServer site;
    site.setReply(kPagePath, HttpReply::text(200, "<html><body>site</body></html>", "text/html"));
    UserDefaults::standard().setObject(u"promotionSite"_s, site.url(u"/"_s).toString());
    UserDefaults::standard().setObject(u"activityToken"_s, u"abcdef0123456789"_s);
    open();
    WAIT_FOR_LOAD_END();

    QCOMPARE(service.requestsTo(kPagePath).size(), 0);
    QCOMPARE(site.requestCount(kPagePath), 1);
    QCOMPARE(site.requests().first().param(u"token"_s), u"abcdef0123456789"_s);
    QVERIFY(page->webView()->isShowingPage());
}

// Delaying the answer by 600 ms keeps the load running long enough to see exactly one busy
// indicator. Once the load ends, no indicator and no toast remain and the page shows.
void ActivityTest::busyWhileLoadingThenThePage()
{
    // The answer waits a little, so the start is seen before the end.
    HttpFault slow;
    slow.delayMs = 600;
    service.setFault(kPagePath, slow);
    open();
    QTRY_COMPARE_WITH_TIMEOUT(shownHUDs(screenView(), ProgressHUD::Mode::Indeterminate).size(), 1, 20000);
    QVERIFY(page->webView()->isLoading());

    QTRY_VERIFY_WITH_TIMEOUT(!page->webView()->isLoading(), 20000);
    QVERIFY(shownHUDs(screenView(), ProgressHUD::Mode::Indeterminate).isEmpty());
    QVERIFY(ViewTest::toastTexts(screenView()).isEmpty());
    QVERIFY(page->webView()->isShowingPage());
    // The engine paints after the finish: the sample page's orange arrives in a later picture.
    QTRY_VERIFY_WITH_TIMEOUT(showsColour(page->webView()->snapshot(), QColor(0xf0, 0x8a, 0x3c)), 20000);
}

void ActivityTest::failedLoadToastsAndLeavesTheViewEmpty_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("toast");
    QTest::newRow("refused") << u"refused"_s << u"无法连接到活动页面,请稍后再试"_s;
    QTest::newRow("dropped") << u"dropped"_s << u"连接已中断,请稍后再试"_s;
    QTest::newRow("error status") << u"status"_s << u"活动页面暂时打不开(错误 500)"_s;
}

// Each failure ends the load with no indicator, exactly the row's toast, and no page shown. The
// refused case changes only the site, so it sets no fault. For it, a port is opened and closed at
// once, so connecting there is refused.
void ActivityTest::failedLoadToastsAndLeavesTheViewEmpty()
{
    QFETCH(QString, failure);
    QFETCH(QString, toast);
    HttpFault fault;
    if (failure == u"refused"_s) {
        // A port that was free a moment ago: nothing listens there.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        UserDefaults::standard().setObject(u"promotionSite"_s, u"http://127.0.0.1:%1"_s.arg(port));
    } else if (failure == u"dropped"_s) {
        fault.dropConnection = true;
    } else {
        fault.status = 500;
    }
    if (!fault.isNone())
        service.setFault(kPagePath, fault);
    open();
    WAIT_FOR_LOAD_END();

    QVERIFY(shownHUDs(screenView(), ProgressHUD::Mode::Indeterminate).isEmpty());
    QCOMPARE(ViewTest::toastTexts(screenView()), QStringList{toast});
    QVERIFY(!page->webView()->isShowingPage());
    // Nothing of the engine's shows, not even a second later.
    QTest::qWait(300);
    // An all-white snapshot means the view stayed empty rather than showing the engine's own error
    // page.
    QVERIFY(allWhite(page->webView()->snapshot()));
}

// loadsInProgress counts the load from the moment of the request, and longestLoadTimeout reports
// the 15 seconds taken from the setting. Both return to 0 once the load ends.
void ActivityTest::loadIsUnderWayFromTheRequestOn()
{
    // Before the engine reports the start, the load already counts (a waiter such as the tour
    // must not see the page idle), with the page's time-out as the longest a waiter waits.
    UserDefaults::standard().setObject(u"activityPageTimeout"_s, u"15"_s);
    HttpFault slow;
    slow.delayMs = 300;
    service.setFault(kPagePath, slow);
    QCOMPARE(WebView::loadsInProgress(), 0);
    open();
    QCOMPARE(WebView::loadsInProgress(), 1);
    QCOMPARE(WebView::longestLoadTimeout(), 15.0);
    WAIT_FOR_LOAD_END();
    QVERIFY(page->webView()->isShowingPage());
    QCOMPARE(WebView::loadsInProgress(), 0);
    QCOMPARE(WebView::longestLoadTimeout(), 0.0);
}

void ActivityTest::loadWithoutAnswerEndsAtTheTimeOut_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<double>("seconds");
    QTest::newRow("default") << QString() << 60.0;
    QTest::newRow("set") << u"15"_s << 15.0;
}

void ActivityTest::loadWithoutAnswerEndsAtTheTimeOut()
{
    QFETCH(QString, setting);
    QFETCH(double, seconds);
    if (!setting.isEmpty())
        UserDefaults::standard().setObject(u"activityPageTimeout"_s, setting);
    HttpFault held;
    held.noAnswer = true;
    service.setFault(kPagePath, held);
    open();
    QTRY_COMPARE_WITH_TIMEOUT(shownHUDs(screenView(), ProgressHUD::Mode::Indeterminate).size(), 1, 20000);

    clock->advance(seconds - 1);
    QVERIFY(page->webView()->isLoading());
    QCOMPARE(shownHUDs(screenView(), ProgressHUD::Mode::Indeterminate).size(), 1);
    clock->advance(1.5);
    QVERIFY(!page->webView()->isLoading());
    QVERIFY(shownHUDs(screenView(), ProgressHUD::Mode::Indeterminate).isEmpty());
    QCOMPARE(ViewTest::toastTexts(screenView()), QStringList{u"活动页面载入超时,请稍后再试"_s});
    QVERIFY(!page->webView()->isShowingPage());
    // Clearing the fault and releasing the held request leaves the service with nothing pending
    // for the next test.
    service.clearFaults();
    service.releaseOneHeld([](const ServerRequest &) { return true; });
}

// The page replaces itself 100 ms after loading with a landing page that answers 300 ms late,
// which makes two loads back to back. HudWatch must see at least one HUD come up, but never one
// while another busy indicator was already shown.
void ActivityTest::scriptRedirectShowsOneIndicator()
{
    FixedReplyServer site;
    site.setReply(kPagePath,
                  HttpReply::text(200,
                                  "<html><head><script>window.onload=function(){"
                                  "setTimeout(function(){location.replace('/landing.html');},100);};</script>"
                                  "</head><body>moving</body></html>",
                                  "text/html"));
    HttpReply landing =
        HttpReply::text(200, "<html><body style='background:#00ff00'>landed</body></html>", "text/html");
    landing.fault.delayMs = 300;
    site.setReply(u"/landing.html"_s, landing);
    UserDefaults::standard().setObject(u"promotionSite"_s, site.url(u"/"_s).toString());
    open();
    HudWatch watch(screenView());

    QTRY_COMPARE_WITH_TIMEOUT(site.requestCount(u"/landing.html"_s), 1, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(page->webView()->url().path() == u"/landing.html"_s && !page->webView()->isLoading(),
                             20000);
    QVERIFY(page->webView()->isShowingPage());
    QVERIFY(watch.added >= 1);
    QCOMPARE(watch.mostShownAtOnce, 0);
    QVERIFY(shownHUDs(screenView(), ProgressHUD::Mode::Indeterminate).isEmpty());
    QVERIFY(ViewTest::toastTexts(screenView()).isEmpty());
}

void ActivityTest::linksLeavingTheSiteOpenInTheBrowser_data()
{
    QTest::addColumn<QString>("href");
    QTest::addColumn<bool>("staysInTheView");
    QTest::newRow("another host") << u"http://rules.example.invalid/rules.html"_s << false;
    QTest::newRow("same host, another port") << u"http://127.0.0.1:9/other.html"_s << false;
    QTest::newRow("the promotion site") << u"/rules.html"_s << true;
}

// The page clicks its own link 50 ms after loading. A link to another host, or to the same host on
// another port, goes to Application::openURL while the view stays on the page. A relative link
// loads inside the view and opens nothing outside.
void ActivityTest::linksLeavingTheSiteOpenInTheBrowser()
{
    QFETCH(QString, href);
    QFETCH(bool, staysInTheView);
    FixedReplyServer site;
    // The page follows its own link once it has loaded, as a finger would.
    const QByteArray html = "<html><body><a id='go' href='" + href.toUtf8() +
                            "'>rules</a><script>window.onload=function(){"
                            "setTimeout(function(){document.getElementById('go').click();},50);};</script>"
                            "</body></html>";
    site.setReply(kPagePath, HttpReply::text(200, html, "text/html"));
    site.setReply(u"/rules.html"_s, HttpReply::text(200, "<html><body>rules</body></html>", "text/html"));
    UserDefaults::standard().setObject(u"promotionSite"_s, site.url(u"/"_s).toString());
    open();
    WAIT_FOR_LOAD_END();

    if (staysInTheView) {
        QTRY_COMPARE_WITH_TIMEOUT(site.requestCount(u"/rules.html"_s), 1, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(page->webView()->url().path(), u"/rules.html"_s, 20000);
        QCOMPARE(Application::shared().lastOpenedURL(), QUrl(u"about:blank"_s));
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(Application::shared().lastOpenedURL(), QUrl(href), 20000);
        // The pause gives the view time to navigate in case it wrongly followed the link, before
        // its path is checked.
        QTest::qWait(200);
        QCOMPARE(page->webView()->url().path(), kPagePath);
        QVERIFY(page->webView()->isShowingPage());
    }
    QTRY_VERIFY_WITH_TIMEOUT(!page->webView()->isLoading(), 20000);
    QVERIFY(shownHUDs(screenView(), ProgressHUD::Mode::Indeterminate).isEmpty());
}

// The navigation bar must exist, its tool view must be absent or hidden, and its title must be
// set.
void ActivityTest::toolViewIsHidden()
{
    open();
    QVERIFY(page->m_viewNaviBar());
    QWidget *tools = page->m_viewNaviBar()->toolView();
    QVERIFY(!tools || !tools->isVisible());
    QCOMPARE(page->m_viewNaviBar()->m_labelTitle()->text(), u"有奖活动"_s);
    WAIT_FOR_LOAD_END();
}

// No share panel exists until the first press. The button is created separately to check its
// 40-point square size and its image. The second press must show the same panel object again,
// which QPointer lets the test compare. The four platform buttons each carry an image, in the
// order shown.
void ActivityTest::panelIsBuiltOnceAndShownEachPress()
{
    open();
    WAIT_FOR_LOAD_END(); // the busy indicator holds touches back while the page loads
    QVERIFY(!page->activityView());
    TAKE_VIEW(Button, share, screenView(), ActivityViewController::kShareButtonTag);
    // The bar gives its right slot's own width; the button is made 40 points square.
    std::unique_ptr<Button> made(page->createActivityShareBtn());
    QCOMPARE(ui::frame(made.get()).size(), QSizeF(40, 40));
    QVERIFY(!made->imageForState(Button::Normal).isNull());
    TAP(share);
    ViewTest::advance(*clock, 0.5);
    QPointer<SharePanelView> panel = page->activityView();
    QVERIFY(panel);
    QVERIFY(panel->isShowing());
    QCOMPARE(panel->title(), u"分享平台"_s);
    QCOMPARE(panel->numberOfButtonPerLine(), 4);

    TAP(panel->cancelButton());
    ViewTest::advance(*clock, 0.5);
    QVERIFY(!panel->isShowing());
    TAP(share);
    ViewTest::advance(*clock, 0.5);
    QCOMPARE(page->activityView(), panel.data());
    QVERIFY(panel->isShowing());
    QStringList names;
    for (ButtonView *button : panel->buttonArray()) {
        names << button->text();
        QVERIFY2(!button->image().isNull(), qPrintable(button->text()));
    }
    QCOMPARE(names, (QStringList{u"新浪微博"_s, u"QQ空间"_s, u"微信"_s, u"微信朋友圈"_s}));
}

// Position is the button's index in the panel. The first platform records a single client-share
// call. The other three record the auth options and then a share call, with the numbers that the
// recording kit logs.
void ActivityTest::shareButtonsHandTheirFieldsToTheComponent_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QStringList>("calls");
    const QString options = u"authOptions 1 1 2"_s;
    QTest::newRow("Sina Weibo") << 0 << QStringList{u"clientShareContent 1"_s};
    QTest::newRow("QZone") << 1 << QStringList{options, u"shareContent 6"_s};
    QTest::newRow("WeChat") << 2 << QStringList{options, u"shareContent 22"_s};
    QTest::newRow("WeChat moments") << 3 << QStringList{options, u"shareContent 23"_s};
}

// mobilePromotionSite forms the start of the shared link. For Sina Weibo the message and link go
// together in content, joined by " \r\n", with no URL and no options. The other platforms get an
// empty content, the link in url, and options with autoAuth, allowCallback and viewStyle 2.
void ActivityTest::shareButtonsHandTheirFieldsToTheComponent()
{
    QFETCH(int, position);
    QFETCH(QStringList, calls);
    UserDefaults::standard().setObject(u"mobilePromotionSite"_s, u"http://m.promo.test:8080"_s);
    open();
    WAIT_FOR_LOAD_END();
    TAKE_VIEW(Button, share, screenView(), ActivityViewController::kShareButtonTag);
    TAP(share);
    ViewTest::advance(*clock, 0.5);
    ButtonView *button = page->activityView()->buttonArray().at(size_t(position));
    TAP(button->imageButton());
    ViewTest::advance(*clock, 0.5);

    QCOMPARE(kit->calls, calls);
    QCOMPARE(kit->shares.size(), size_t(1));
    const RecordingShareKit::Share &sent = kit->shares.front();
    const QString link = u"http://m.promo.test:8080"_s + kLink;
    QCOMPARE(sent.content.defaultContent, u"分享了一个活动"_s);
    QCOMPARE(sent.content.image, u"Parsonal_activityShare.jpg"_s);
    QCOMPARE(sent.content.imageQuality, 1.0);
    QCOMPARE(sent.content.title, kMessage);
    QCOMPARE(sent.content.description, QString());
    QCOMPARE(sent.content.mediaType, 2);
    QCOMPARE(sent.statusBarTips, false);
    if (position == 0) {
        QCOMPARE(sent.content.content, kMessage + u" \r\n"_s + link);
        QCOMPARE(sent.content.url, QString());
        QVERIFY(!sent.shareOptions);
    } else {
        QCOMPARE(sent.content.content, QString());
        QCOMPARE(sent.content.url, link);
        QVERIFY(sent.shareOptions);
        QCOMPARE(sent.shareOptions->autoAuth, true);
        QCOMPARE(sent.shareOptions->allowCallback, true);
        QCOMPARE(sent.shareOptions->viewStyle, 2);
    }
    // The chosen button closes the panel.
    QVERIFY(!page->activityView()->isShowing());
}

// Success and failure each produce one toast. Begin and cancel produce none.
void ActivityTest::shareResults_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QStringList>("toasts");
    QTest::newRow("success") << int(ShareKit::ShareSuccess) << QStringList{u"分享成功"_s};
    QTest::newRow("failure") << int(ShareKit::ShareFail) << QStringList{u"分享失败"_s};
    QTest::newRow("begin") << int(ShareKit::ShareBegin) << QStringList();
    QTest::newRow("cancel") << int(ShareKit::ShareCancel) << QStringList();
}

// The kit's answer arrives through the event loop, so no toast exists right after the call. The
// toast appears only once processEvents has run.
void ActivityTest::shareResults()
{
    QFETCH(int, state);
    QFETCH(QStringList, toasts);
    open();
    WAIT_FOR_LOAD_END();
    kit->shareState = ShareKit::ShareState(state);
    page->sendShareVideoWithType(ShareKit::QZone, kMessage, QString(), QString(), u"http://m.promo.test/"_s);
    QVERIFY(ViewTest::toastTexts(screenView()).isEmpty()); // the answer comes later
    QCoreApplication::processEvents();
    QCOMPARE(ViewTest::toastTexts(screenView()), toasts);
}

// The window is torn down right after a share is sent, and its deletion is flushed so that page
// becomes null. Processing events then delivers the answer to no one. The one share stays recorded
// and nothing else happens.
void ActivityTest::resultAfterTheScreenWentIsDropped()
{
    open();
    if (!waitForLoadEnd())
        return;
    page->sendVideoMessageInSinaWithTitle(kMessage, QString(), u"http://m.promo.test/"_s, QString());
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!page);
    QCoreApplication::processEvents(); // the answer finds no one, and nothing breaks
    QCOMPARE(kit->shares.size(), size_t(1));
}

QTEST_MAIN(ActivityTest)
#include "tst_activity.moc"
