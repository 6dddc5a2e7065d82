// The programmes on air now against the sample service: the full-screen player's hot-programme
// panel and the live tab's "当前热播" list, which page alike, draw one progress bar and each
// hand a tapped programme on.
#include "AppManager.h"
#include "AppSettings.h"
#include "AppTheme.h"
#include "CustomNavigationController.h"
#include "CustomViewController.h"
#include "FakeMoviePlayer.h"
#include "Images.h"
#include "LiveRecommendView.h"
#include "LiveViewController.h"
#include "MovieHotLiveView.h"
#include "ProgressHUD.h"
#include "RefreshControl.h"
#include "RemoteServerManager.h"
#include "SampleService.h"
#include "Scheduler.h"
#include "ScopedTheme.h"
#include "ScreenTest.h"
#include "VideoPlayViewController.h"
#include "ViewTestHelpers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Shorthand for the shared RemoteServerManager; the tests use it only to count the requests still
// in flight.
RemoteServerManager &manager()
{
    return RemoteServerManager::shareInstance();
}

// Builds one broadcast entry as the hot-programme reply carries it. The channel id goes under
// "englishName", the display name is 台 put before the id, and the slot is always 19:30–20:30. The
// percentage is any JSON value, so tests can send numbers, text or null. For example,
// broadcast("303", 60) gives the name "台303", which panelRows expects on the name label.
QJsonObject broadcast(const QString &channelId, const QJsonValue &percentage)
{
    return QJsonObject{{"englishName", channelId},
                       {"chaneseName", u"台"_s + channelId},
                       {"startTime", "19:30"},
                       {"endTime", "20:30"},
                       {"percentage", percentage}};
}

// Starts from extra so callers can add fields such as bpic or director. The title and epgs are
// inserted last, so they replace any same keys in extra.
QJsonObject programme(const QString &title, const QJsonArray &epgs, const QJsonObject &extra = {})
{
    QJsonObject item = extra;
    item.insert("title", title);
    item.insert("epgs", epgs);
    return item;
}

// Wraps the programmes under "tolva" with a page total (default 1) as a compact JSON body for
// setReplyBody. The pull-down tests pass 3 so that paging is still possible after the rows start
// again.
QByteArray hotReply(const QJsonArray &list, int totalPage = 1)
{
    return QJsonDocument(QJsonObject{{"tolva", QJsonObject{{"totalPage", totalPage}, {"list", list}}}})
        .toJson(QJsonDocument::Compact);
}

// The two views that page the programmes on air, driven alike.
struct OnAir
{
    // Selects which of the two views a test builds and drives.
    enum Kind { Panel, List };

    // Each instance builds its own window with a plain root controller. The panel gets a 320×300
    // frame and the list 320×420. Only the list is asked for its first page here. The first hot
    // request that firstPageOnce waits for in the panel case is sent by the panel itself.
    OnAir(Kind kind)
        : kind(kind)
    {
        window->setRootViewController(std::make_unique<CustomViewController>());
        QWidget *root = window->rootViewController()->view();
        if (kind == Panel) {
            panel = new MovieHotLiveView(QRectF(0, 0, 320, 300));
            view = panel;
        } else {
            list = new LiveRecommendView(QRectF(0, 0, 320, 420), 0);
            list->requestHotRecomendWithType(0, OnAirPages::kFirstType);
            view = list;
        }
        // The view is added to the root before the window is activated, so it is laid out and
        // shown in the live window.
        ui::addSubview(root, view);
        window->activateWindow();
    }

    // Each accessor dispatches on whichever pointer the constructor set; only one of panel and
    // list is ever set.
    TableView *table() const { return panel ? panel->tableView() : list->tableView(); }
    RefreshControl *header() const { return panel ? panel->headerControl() : list->headerControl(); }
    RefreshControl *footer() const { return panel ? panel->footerControl() : list->footerControl(); }
    quint64 pageCount() const { return panel ? panel->pageCount() : list->pageCount(); }
    const QList<RecommemndListModel> &rows() const { return panel ? panel->hotLiveArray() : list->recommendArray(); }
    // Returns an empty string when there are no rows, so first() is never called on an empty list.
    QString firstTitle() const { return rows().isEmpty() ? QString() : RecordJson::keyText(rows().first().title); }
    // Repeats the first-page request the same way the constructor started each view, so the two
    // kinds can be compared alike.
    void requestFirstPage() const
    {
        if (panel)
            panel->requestHotRecomendWithIdentity(OnAirPages::kFirstType);
        else
            list->requestHotRecomendWithType(0, OnAirPages::kFirstType);
    }
    // The progress track and bar of the first row's first broadcast.
    std::pair<QWidget *, QWidget *> progress() const
    {
        // Row 0 must already be laid out; otherwise a pair of nulls comes back and the caller's
        // check fails. The panel keeps the track and bar directly in its cell. The list keeps them
        // inside the first view tagged as a broadcast button.
        TableViewCell *cell = table()->cellForRow(IndexPath::forRow(0, 0));
        if (!cell)
            return {};
        if (panel)
            return {ui::viewWithTag(cell, MovieHotLiveTableViewCell::kTrackTag),
                    ui::viewWithTag(cell, MovieHotLiveTableViewCell::kBarTag)};
        QWidget *button = ui::viewWithTag(cell, RecommendTableCell::kBroadcastTag);
        if (!button)
            return {};
        return {ui::viewWithTag(button, RecommendTableCell::kTrackTag),
                ui::viewWithTag(button, RecommendTableCell::kBarTag)};
    }

    // The window is declared before the view pointers, so it is destroyed after them. QPointer
    // lets the views be deleted with the window without leaving dangling pointers.
    Kind kind;
    ViewTest::TestWindow window;
    QPointer<View> view;
    QPointer<MovieHotLiveView> panel;
    QPointer<LiveRecommendView> list;
};

// Records what the panel and the list hand on.
class PickRecorder : public QObject, public MovieHotLiveDelegate, public LiveRecommendDelegate
{
public:
    // The panel hands on a channel id and the list hands on a model; the list's broadcast array
    // and index are ignored, and only the title is kept.
    void movieHotLiveSelectWithChannelId(const QString &channelId) override { picks << channelId; }
    void liveRecommendToPlay(const RecommemndListModel &model, const QJsonArray &, uint) override
    {
        picks << RecordJson::keyText(model.title);
    }
    QStringList picks;
};

} // namespace

// Registers Kind so it can be a QTest data column.
Q_DECLARE_METATYPE(OnAir::Kind)

class OnAirTest : public QObject, public ScreenTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Both views.
    void firstPageOnce_data() { kinds(); }
    void firstPageOnce();
    void pullUpThroughThePages_data() { kinds(); }
    void pullUpThroughThePages();
    void pullDownStartsAgain_data() { kinds(); }
    void pullDownStartsAgain();
    void pullUpOvertakenByPullDownIsDropped_data() { kinds(); }
    void pullUpOvertakenByPullDownIsDropped();
    void failedRequests_data();
    void failedRequests();
    void progressBar_data();
    void progressBar();

    // The panel.
    void panelRows();
    void panelRowWithoutBroadcastIsEmpty();
    void panelTapPlaysThatChannel();

    // The list.
    void listAsksBothAtCreation();
    void listFailedChannelRequestEndsTheBusyIndicator();
    void listPosters_data();
    void listPosters();
    void listBroadcastButtons();
    void listCardOpensTheLiveScreen_data();
    void listCardOpensTheLiveScreen();

private:
    void kinds();
    QList<ServerRequest> waitFor(const QString &path, int count);
    bool loaded(OnAir &onAir);

    // Holds AppTheme::theme() in a ScopedTheme for as long as the test object lives.
    ScopedTheme theme{AppTheme::theme()};
    // Request paths resolved once in initTestCase and matched against the service's request log.
    QString hotPath, catePath, channelEpgPath;
};

// Starts the sample service once for the whole run; if it does not start, the run fails here.
void OnAirTest::initTestCase()
{
    QVERIFY(startService());
    hotPath = service.serviceUrl(u"epg.currentHotEpg"_s).path();
    catePath = service.serviceUrl(u"epg.liveCate"_s).path();
    channelEpgPath = service.serviceUrl(u"epg.myChannelEpg"_s).path();
    collectToasts();
}

// Runs before every test function and every data row, so no state carries over between rows.
void OnAirTest::init()
{
    resetState();
}

void OnAirTest::cleanup()
{
    tearDown();
}

// Shared data table with one row per view, so each paging test runs once for the panel and once
// for the list.
void OnAirTest::kinds()
{
    QTest::addColumn<OnAir::Kind>("kind");
    QTest::newRow("panel") << OnAir::Panel;
    QTest::newRow("list") << OnAir::List;
}

// QTRY_COMPARE returns from its enclosing function on failure, so it sits in a void lambda,
// letting waitFor still return a value. The whole log for the path is returned, so callers can
// read its first or last request.
QList<ServerRequest> OnAirTest::waitFor(const QString &path, int count)
{
    [&] { QTRY_COMPARE(service.requestsTo(path).size(), count); }();
    return service.requestsTo(path);
}

// Waits for the first hot request and lets replies settle. It then moves the fake clock on half a
// second so the busy indicator's fade ends. It returns true only if settling succeeded and rows
// arrived.
bool OnAirTest::loaded(OnAir &onAir)
{
    waitFor(hotPath, 1);
    if (!settle())
        return false;
    ViewTest::advance(*clock, 0.5); // the busy indicator fades
    return !onAir.rows().isEmpty();
}

// Paging, both views -------------------------------------------------------------------------------

void OnAirTest::firstPageOnce()
{
    QFETCH(OnAir::Kind, kind);
    // The hot request is held so the busy indicator stays up while the request is inspected.
    service.setFault(hotPath, HttpFault::held());
    service.setFault(catePath, HttpFault::held()); // the list's channel reply would end the busy indicator
    OnAir onAir(kind);
    const ServerRequest first = waitFor(hotPath, 1).first();
    QStringList keys;
    for (const auto &pair : first.queryPairs)
        keys << pair.first;
    // The query keys are checked in order. POST with an empty body means all parameters travel in
    // the query string.
    QCOMPARE(keys, (QStringList{u"appKey"_s, u"appScrect"_s, u"pageNo"_s, u"pageSize"_s}));
    QCOMPARE(first.method, QByteArray("POST"));
    QVERIFY(first.body.isEmpty());
    QCOMPARE(first.param(u"pageNo"_s), u"1"_s);
    QCOMPARE(first.param(u"pageSize"_s), u"10"_s);
    QCOMPARE(ViewTest::busyIndicators(onAir.view), 1);
    // Faults are cleared before the held replies are released, so any later request goes through
    // normally.
    service.clearFaults();
    service.releaseHeld();
    SETTLE();
    ViewTest::advance(*clock, 0.5);
    QCOMPARE(ViewTest::busyIndicators(onAir.view), 0);
    // The first page shows at once: ten programmes on air, one broadcast each.
    QCOMPARE(onAir.rows().size(), 10);
    QCOMPARE(onAir.table()->numberOfRows(0), 10);
    // The default sample reply gives ten programmes, each with one broadcast.
    QCOMPARE(onAir.rows().first().epgsArr.size(), 1);

    // Asked again while rows show: nothing goes out and nothing spins.
    onAir.requestFirstPage();
    QCOMPARE(ViewTest::busyIndicators(onAir.view), 0);
    // Lets any queued request go out before the count is checked, so a late second request would
    // be seen.
    DRAIN();
    QCOMPARE(service.requestsTo(hotPath).size(), 1);
}

void OnAirTest::pullUpThroughThePages()
{
    QFETCH(OnAir::Kind, kind);
    // Shows the footer reaching pageNo 2 and then 3, and stopping once the page counter reaches
    // the reply's page total.
    OnAir onAir(kind); // 22 channels: three pages of 10
    QVERIFY(loaded(onAir));
    // For each pull-up, the reply's rows are held back. At 0.25 s the row count is still the old
    // one and the footer is still refreshing. By 0.35 s the rows are appended and the footer has
    // ended. For example, page 3 takes the rows from 20 to 22.
    for (const auto &[page, before, after] : {std::tuple{2, 10, 20}, {3, 20, 22}}) {
        onAir.footer()->beginRefreshing();
        QCOMPARE(waitFor(hotPath, page).last().param(u"pageNo"_s), QString::number(page));
        SETTLE();
        ViewTest::advance(*clock, 0.25);
        QCOMPARE(onAir.rows().size(), before);
        QVERIFY(onAir.footer()->isRefreshing());
        ViewTest::advance(*clock, 0.1);
        QCOMPARE(onAir.rows().size(), after);
        QCOMPARE(onAir.table()->numberOfRows(0), after);
        QVERIFY(!onAir.footer()->isRefreshing());
    }
    // A third pull asks nothing; the footer ends 0.3 s later.
    onAir.footer()->beginRefreshing();
    ViewTest::advance(*clock, 0.25);
    QVERIFY(onAir.footer()->isRefreshing());
    ViewTest::advance(*clock, 0.1);
    QVERIFY(!onAir.footer()->isRefreshing());
    DRAIN();
    // Still three requests: the last pull-up sent nothing.
    QCOMPARE(service.requestsTo(hotPath).size(), 3);
}

void OnAirTest::pullDownStartsAgain()
{
    QFETCH(OnAir::Kind, kind);
    OnAir onAir(kind);
    QVERIFY(loaded(onAir));
    // Loads pages 2 and 3 first, so the pull-down has 22 rows to replace.
    for (int page = 2; page <= 3; ++page) {
        onAir.footer()->beginRefreshing();
        waitFor(hotPath, page);
        SETTLE();
        ViewTest::advance(*clock, 0.35);
    }
    QCOMPARE(onAir.rows().size(), 22);

    // The reply now has one programme with a page total of 3, so the list can still be paged after
    // it starts again.
    service.setReplyBody(hotPath, hotReply({programme(u"新节目"_s, {broadcast(u"305"_s, 10)})}, 3));
    onAir.header()->beginRefreshing();
    QCOMPARE(waitFor(hotPath, 4).last().param(u"pageNo"_s), u"1"_s);
    SETTLE();
    ViewTest::advance(*clock, 0.25);
    // The refresh keeps the same delay as a pull-up: the old 22 rows stay until about 0.3 s.
    QCOMPARE(onAir.rows().size(), 22);
    ViewTest::advance(*clock, 0.1);
    QCOMPARE(onAir.rows().size(), 1);
    QCOMPARE(onAir.firstTitle(), u"新节目"_s);
    QVERIFY(!onAir.header()->isRefreshing());
    onAir.footer()->beginRefreshing();
    // The next pull-up asks for pageNo 2, which shows that the pull-down reset the page counter to
    // 1.
    QCOMPARE(waitFor(hotPath, 5).last().param(u"pageNo"_s), u"2"_s);
    SETTLE();
}

void OnAirTest::pullUpOvertakenByPullDownIsDropped()
{
    QFETCH(OnAir::Kind, kind);
    OnAir onAir(kind);
    QVERIFY(loaded(onAir));
    // Page 2 is held at the service while the user pulls down; its late reply must not be
    // added to the rows that start again.
    service.setFault(hotPath, HttpFault::held());
    onAir.footer()->beginRefreshing();
    waitFor(hotPath, 2);
    service.clearFaults();
    service.setReplyBody(hotPath, hotReply({programme(u"新节目"_s, {broadcast(u"305"_s, 10)})}, 3));
    onAir.header()->beginRefreshing();
    QCOMPARE(waitFor(hotPath, 3).last().param(u"pageNo"_s), u"1"_s);
    // Waits until a single request is still in flight before the held page-2 reply is let go.
    QTRY_COMPARE(manager().activeRequestCount(), 1);
    service.releaseHeld();
    SETTLE();
    ViewTest::advance(*clock, 0.35);
    // Only the pull-down's single row shows: the late page-2 reply was not appended.
    QCOMPARE(onAir.rows().size(), 1);
    QCOMPARE(onAir.firstTitle(), u"新节目"_s);
    QVERIFY(!onAir.header()->isRefreshing());
    QVERIFY(!onAir.footer()->isRefreshing());
    onAir.footer()->beginRefreshing();
    // Asking for page 2 again shows that the dropped reply did not move the page counter either.
    QCOMPARE(waitFor(hotPath, 4).last().param(u"pageNo"_s), u"2"_s);
    SETTLE();
}

// Six rows in all: each view combined with a failure of the first page, a pull-up or a pull-down.
void OnAirTest::failedRequests_data()
{
    QTest::addColumn<OnAir::Kind>("kind");
    QTest::addColumn<QString>("stage"); // the request that fails: first, more, refresh
    for (const auto &[kind, name] : {std::pair{OnAir::Panel, "panel"}, {OnAir::List, "list"}})
        for (const char *failing : {"first", "more", "refresh"})
            QTest::newRow(qPrintable(u"%1, failed %2"_s.arg(QLatin1String(name), QLatin1String(failing))))
                << kind << QString::fromLatin1(failing);
}

void OnAirTest::failedRequests()
{
    QFETCH(OnAir::Kind, kind);
    QFETCH(QString, stage);
    // A first-page failure is checked on its own, before any rows exist.
    if (stage == u"first"_s) {
        service.setFault(hotPath, HttpFault::withStatus(500));
        // The list's busy indicator waits for its channel reply; keep that one from ending it.
        service.setFault(catePath, HttpFault::held());
        OnAir onAir(kind);
        waitFor(hotPath, 1);
        // For the list, the held channel request stays in flight; the panel has nothing left in
        // flight.
        QTRY_COMPARE(manager().activeRequestCount(), kind == OnAir::List ? 1 : 0);
        ViewTest::advance(*clock, 0.5);
        // The busy indicator ends even though the request failed and no rows came.
        QCOMPARE(ViewTest::busyIndicators(onAir.view), 0);
        QVERIFY(onAir.rows().isEmpty());
        return;
    }
    // The other stages first load two pages, so a failure has 20 rows it could disturb.
    OnAir onAir(kind);
    QVERIFY(loaded(onAir));
    onAir.footer()->beginRefreshing(); // page 2
    waitFor(hotPath, 2);
    SETTLE();
    ViewTest::advance(*clock, 0.35);
    QCOMPARE(onAir.rows().size(), 20);

    service.setFault(hotPath, HttpFault::withStatus(500));
    // "more" fails the footer's request for page 3; "refresh" fails the header's request for page
    // 1.
    RefreshControl *control = stage == u"more"_s ? onAir.footer() : onAir.header();
    control->beginRefreshing();
    QCOMPARE(waitFor(hotPath, 3).last().param(u"pageNo"_s), stage == u"more"_s ? u"3"_s : u"1"_s);
    SETTLE();
    ViewTest::advance(*clock, 0.35);
    // The control ends its refreshing after a failure too, with the same delay as after a success.
    QVERIFY(!control->isRefreshing());
    QCOMPARE(ViewTest::busyIndicators(onAir.view), 0);
    // Even a failed pull-down keeps the old rows rather than clearing them.
    QCOMPARE(onAir.rows().size(), 20);
    // The counter stands at the pages that show: the next pull-up asks for page 3 again.
    QCOMPARE(onAir.pageCount(), 2u);
    service.clearFaults();
    onAir.footer()->beginRefreshing();
    // With faults cleared, the retry asks for page 3 and completes the 22 rows.
    QCOMPARE(waitFor(hotPath, 4).last().param(u"pageNo"_s), u"3"_s);
    SETTLE();
    ViewTest::advance(*clock, 0.35);
    QCOMPARE(onAir.rows().size(), 22);
}

// The bar is half a point per percent, clamped to 0–50. For example, 60 gives 30, 46.9 gives 23,
// 120 gives 50 and −5 gives 0. Numeric text counts as its number, while other text and null count
// as 0.
void OnAirTest::progressBar_data()
{
    QTest::addColumn<OnAir::Kind>("kind");
    QTest::addColumn<QJsonValue>("percentage");
    QTest::addColumn<int>("barWidth");
    const QList<std::tuple<const char *, QJsonValue, int>> cases{
        {"60", 60, 30},           {"100", 100, 50},          {"60 as text", u"60"_s, 30},
        {"a fraction", 46.9, 23}, {"past the end", 120, 50}, {"negative", -5, 0},
        {"a word", u"很多"_s, 0}, {"null", QJsonValue(), 0},
    };
    for (const auto &[kind, name] : {std::pair{OnAir::Panel, "panel"}, {OnAir::List, "list"}})
        for (const auto &[label, value, width] : cases)
            QTest::newRow(qPrintable(u"%1: %2"_s.arg(QLatin1String(name), QLatin1String(label))))
                << kind << value << width;
}

void OnAirTest::progressBar()
{
    QFETCH(OnAir::Kind, kind);
    QFETCH(QJsonValue, percentage);
    QFETCH(int, barWidth);
    // One programme with one broadcast on channel 301, carrying the row's percentage value.
    service.setReplyBody(hotPath, hotReply({programme(u"节目"_s, {broadcast(u"301"_s, percentage)})}));
    OnAir onAir(kind);
    QVERIFY(loaded(onAir));
    const auto [track, bar] = onAir.progress();
    QVERIFY(track && bar);
    // Half a point per percent, whatever the track's length: the panel's track ends 15
    // points before the row's right edge, the list's is 65 points on its button.
    const QRectF trackFrame = kind == OnAir::Panel ? QRectF(77, 56, 320 - 92, 2) : QRectF(10, 23, 65, 2);
    QCOMPARE(ui::frame(track), trackFrame);
    QCOMPARE(ui::frame(bar), QRectF(trackFrame.topLeft(), QSizeF(barWidth, 2)));
    // Both views draw the bar in the same green, but their track colours differ.
    QCOMPARE(ui::backgroundColor(bar), ui::rgb(79, 181, 19));
    QCOMPARE(ui::backgroundColor(track), kind == OnAir::Panel ? ui::rgb(136, 136, 136) : ui::rgb(112, 112, 114));
}

// The panel ----------------------------------------------------------------------------------------

void OnAirTest::panelRows()
{
    // A single programme on channel 303 at 60 percent, shown in row 0.
    service.setReplyBody(hotPath, hotReply({programme(u"晚间新闻"_s, {broadcast(u"303"_s, 60)})}));
    OnAir onAir(OnAir::Panel);
    QVERIFY(loaded(onAir));
    TableView *table = onAir.table();
    // The table fills the panel's whole frame, and each row is 75 points high.
    QCOMPARE(ui::frame(table), QRectF(0, 0, 320, 300));
    QCOMPARE(table->rectForRow(IndexPath::forRow(0, 0)).height(), 75.0);
    TableViewCell *cell = table->cellForRow(IndexPath::forRow(0, 0));
    QVERIFY(qobject_cast<MovieHotLiveTableViewCell *>(cell));
    QCOMPARE(ui::backgroundColor(cell), QColor(Qt::transparent));

    TAKE_VIEW(Button, logo, cell, MovieHotLiveTableViewCell::kLogoTag);
    TAKE_VIEW(Label, name, cell, MovieHotLiveTableViewCell::kNameTag);
    TAKE_VIEW(Label, time, cell, MovieHotLiveTableViewCell::kTimeTag);
    TAKE_VIEW(Label, nowPlaying, cell, MovieHotLiveTableViewCell::kNowPlayingTag);
    // Frames in whole points: 17.5 and 36.5 round up, 19.25 down.
    QCOMPARE(ui::frame(logo), QRectF(12, 18, 60, 40));
    QCOMPARE(logo->imageEdgeInsets, QMarginsF(10, 0, 10, 0));
    QCOMPARE(logo->layer().borderWidth, 0.5);
    QCOMPARE(logo->layer().borderColor, ui::rgb(136, 136, 136));
    QCOMPARE(ui::frame(name), QRectF(87, 18, 85, 15));
    // The name label shows the "chaneseName" value, the time label joins the start and end with a
    // hyphen, and the now-playing label puts its prefix before the title.
    QCOMPARE(name->text(), u"台303"_s);
    QCOMPARE(name->textColor(), QColor(Qt::white));
    QCOMPARE(ui::frame(time), QRectF(180, 19, 85, 15));
    QCOMPARE(time->text(), u"19:30-20:30"_s);
    QCOMPARE(time->textColor(), ui::rgb(117, 117, 117));
    QCOMPARE(ui::frame(nowPlaying), QRectF(87, 37, 160, 15));
    QCOMPARE(nowPlaying->text(), u"正在播:晚间新闻"_s);
}

void OnAirTest::panelRowWithoutBroadcastIsEmpty()
{
    service.setReplyBody(hotPath, hotReply({programme(u"有台"_s, {broadcast(u"303"_s, 60)})}, 1));
    OnAir onAir(OnAir::Panel);
    PickRecorder recorder;
    // The delegate is set before loading, so any pick from the first rows would be recorded.
    onAir.panel->setMovieHotLiveDelegate(&recorder);
    QVERIFY(loaded(onAir));
    // QPointer makes the later comparison fail cleanly, against null, if this cell were deleted.
    QPointer<TableViewCell> cell = onAir.table()->cellForRow(IndexPath::forRow(0, 0));
    QVERIFY(cell);

    // The same row again, now without a broadcast: the reused cell keeps nothing of the channel.
    service.setReplyBody(hotPath, hotReply({programme(u"无台"_s, {})}, 1));
    onAir.header()->beginRefreshing();
    waitFor(hotPath, 2);
    SETTLE();
    ViewTest::advance(*clock, 0.35);
    TableViewCell *reused = onAir.table()->cellForRow(IndexPath::forRow(0, 0));
    // The table hands back the same cell object for the new row rather than creating another.
    QCOMPARE(reused, cell.data());
    for (int tag : {MovieHotLiveTableViewCell::kNameTag, MovieHotLiveTableViewCell::kTimeTag,
                    MovieHotLiveTableViewCell::kNowPlayingTag})
        QCOMPARE(ui::viewWithTag<Label>(reused, tag)->text(), QString());
    QCOMPARE(ui::frame(ui::viewWithTag(reused, MovieHotLiveTableViewCell::kBarTag)).width(), 0.0);
    QVERIFY(ui::viewWithTag<Button>(reused, MovieHotLiveTableViewCell::kLogoTag)->currentImage().isNull());
    // A tap on a row without a broadcast hands nothing to the delegate.
    TAP(reused);
    QVERIFY(recorder.picks.isEmpty());
}

// In full screen the player hands the panel's pick on to the video screen's hot-channel step;
// that hand-on is the side bar's, so here the pick goes to the screen directly.
void OnAirTest::panelTapPlaysThatChannel()
{
    // Fake players stand in for the real player and record the calls made on them in order.
    FakeMoviePlayers fakes;
    auto screen = std::make_unique<VideoPlayViewController>(MovieType::kLive);
    // The screen starts on channel 301 with one live stream address from the sample service.
    screen->initLivePlayUrlData({service.baseUrl().toString() + u"/media/live/301.m3u8"_s});
    screen->setPlayChannleIds(u"301"_s);
    screen->setPlayLiveTvName(u"东海卫视"_s);
    ViewTest::TestWindow window;
    window->setRootViewController(
        std::make_unique<CustomNavigationController>(std::make_unique<CustomViewController>()));
    QPointer<VideoPlayViewController> video = screen.get();
    // Pushed without animation; the half-second advance then lets the screen appear and start.
    qobject_cast<NavigationController *>(window->rootViewController())->pushViewController(std::move(screen), false);
    ViewTest::advance(*clock, 0.5);
    SETTLE();

    // The panel lives in its own window, separate from the video screen.
    OnAir onAir(OnAir::Panel);
    PickRecorder recorder;
    onAir.panel->setMovieHotLiveDelegate(&recorder);
    QVERIFY(loaded(onAir));
    TableViewCell *third = onAir.table()->cellForRow(IndexPath::forRow(2, 0));
    QVERIFY(third);
    TAP(third);
    // The third row of the sample data carries channel 303, and its id is what the panel hands on.
    QCOMPARE(recorder.picks, QStringList{u"303"_s});
    // The tapped row is deselected after the pick.
    QVERIFY(!onAir.table()->indexPathForSelectedRow());

    // The player calls and the request log are cleared, so only what follows the pick is compared.
    fakes.last()->calls.clear();
    service.clearRequestLog();
    video->movieSelectHotLiveWithChannelId(recorder.picks.first());
    // Switching channels first asks for that channel's programmes and addresses with channelIds
    // 303. The player is then given the new stream, prepared and played, in that order.
    QCOMPARE(waitFor(channelEpgPath, 1).first().param(u"channelIds"_s), u"303"_s);
    SETTLE();
    QCOMPARE(fakes.last()->calls,
             (QStringList{u"setContentUrl "_s + service.baseUrl().toString() + u"/media/live/303.m3u8"_s,
                          u"prepareToPlay"_s, u"play"_s}));
}

// The list -----------------------------------------------------------------------------------------

void OnAirTest::listAsksBothAtCreation()
{
    // Both replies are held so the order in which they end the busy indicator can be controlled.
    service.setFault(hotPath, HttpFault::held());
    service.setFault(catePath, HttpFault::held());
    OnAir onAir(OnAir::List);
    const ServerRequest channels = waitFor(catePath, 1).first();
    QCOMPARE(channels.method, QByteArray("POST"));
    // The channel list is requested as POST with typeIds set to SATELLITE.
    QCOMPARE(channels.param(u"typeIds"_s), u"SATELLITE"_s);
    waitFor(hotPath, 1);
    QCOMPARE(ViewTest::busyIndicators(onAir.view), 1);
    // The channel reply takes the busy indicator away, before any row has come.
    service.releaseHeld(catePath);
    // Only the held hot request remains in flight.
    QTRY_COMPARE(manager().activeRequestCount(), 1);
    ViewTest::advance(*clock, 0.5);
    QCOMPARE(ViewTest::busyIndicators(onAir.view), 0);
    QVERIFY(onAir.rows().isEmpty());
    // The sample service returns six channels.
    QCOMPARE(onAir.list->liveChannelArr.size(), 6);
    service.releaseHeld(hotPath);
    SETTLE();
    QCOMPARE(onAir.rows().size(), 10);
    // List rows are 138 points high, against the panel's 75.
    QCOMPARE(onAir.table()->rectForRow(IndexPath::forRow(0, 0)).height(), 138.0);

    // The channels are loaded once.
    onAir.list->requestChannelWithIdentity(LiveRecommendView::kChannelType);
    // Lets any request go out before the single channel request is confirmed.
    DRAIN();
    QCOMPARE(service.requestsTo(catePath).size(), 1);
}

void OnAirTest::listFailedChannelRequestEndsTheBusyIndicator()
{
    // A 500 on the channel request still lets the first page load, and the busy indicator still
    // ends.
    service.setFault(catePath, HttpFault::withStatus(500));
    OnAir onAir(OnAir::List);
    QVERIFY(loaded(onAir));
    QCOMPARE(ViewTest::busyIndicators(onAir.view), 0);
    QVERIFY(onAir.list->liveChannelArr.isEmpty());
}

void OnAirTest::listPosters_data()
{
    QTest::addColumn<QJsonValue>("bpic");
    QTest::addColumn<QJsonValue>("webImgLink");
    // The poster uses bpic when it is not empty, then webImgLink, and otherwise shows only the
    // placeholder with an empty address.
    QTest::addColumn<QString>("loaded"); // "" : the placeholder alone
    const QString b = u"/img/video/100001/194x260.png"_s, w = u"/img/channel/301/298x172.png"_s;
    QTest::newRow("bpic") << QJsonValue(b) << QJsonValue(w) << b;
    QTest::newRow("empty bpic: webImgLink") << QJsonValue(u""_s) << QJsonValue(w) << w;
    QTest::newRow("no bpic: webImgLink") << QJsonValue() << QJsonValue(w) << w;
    QTest::newRow("neither: the placeholder") << QJsonValue(u""_s) << QJsonValue(u""_s) << QString();
}

void OnAirTest::listPosters()
{
    QFETCH(QJsonValue, bpic);
    QFETCH(QJsonValue, webImgLink);
    QFETCH(QString, loaded);
    // Addresses of the sample service's own pictures.
    const auto address = [this](const QJsonValue &path) {
        // An empty path is left as it is, so an empty value stays empty instead of becoming the
        // bare base address.
        return path.toString().isEmpty() ? path : QJsonValue(service.baseUrl().toString() + path.toString());
    };
    if (!loaded.isEmpty())
        loaded = service.baseUrl().toString() + loaded;
    QJsonObject extra{{"director", u"王导"_s}, {"actor", u"甲|乙"_s}};
    // A null bpic leaves the key out of the programme entirely, which is the "no bpic" row.
    if (!bpic.isNull())
        extra.insert("bpic", address(bpic));
    extra.insert("webImgLink", address(webImgLink));
    service.setReplyBody(hotPath, hotReply({programme(u"节目"_s, {broadcast(u"301"_s, 50)}, extra)}));
    OnAir onAir(OnAir::List);
    // this-> is needed because the local QString named loaded hides the helper of the same name.
    QVERIFY(this->loaded(onAir));
    TableViewCell *cell = onAir.table()->cellForRow(IndexPath::forRow(0, 0));
    QVERIFY(cell);
    auto *card = static_cast<RecommendTableCell *>(cell)->cellView.data();
    QCOMPARE(ui::backgroundColor(card), ui::rgb(226, 225, 231));
    TAKE_VIEW(ImageView, poster, card, RecommendTableCell::kPosterTag);
    // The poster sits at the card's top left, 96×128 points.
    QCOMPARE(ui::frame(poster), QRectF(0, 0, 96, 128));
    QCOMPARE(poster->imageUrl(), QUrl(loaded));
    if (loaded.isEmpty())
        QCOMPARE(poster->image().toImage(), Images::named(u"Tolva_Default_Small"_s).toImage());
    QCOMPARE(ui::viewWithTag<Label>(card, RecommendTableCell::kTitleTag)->text(), u"节目"_s);
    // The director and actor labels each get their own prefix, and the actor text is shown as
    // given, separator included.
    QCOMPARE(ui::viewWithTag<Label>(card, RecommendTableCell::kDirectorTag)->text(), u"主持/导演：王导"_s);
    QCOMPARE(ui::viewWithTag<Label>(card, RecommendTableCell::kActorTag)->text(), u"嘉宾/演员：甲|乙"_s);
}

void OnAirTest::listBroadcastButtons()
{
    const QJsonArray three{broadcast(u"301"_s, 10), broadcast(u"302"_s, 20), broadcast(u"303"_s, 30)};
    // Three programmes carrying three, one and zero broadcasts.
    service.setReplyBody(hotPath, hotReply({programme(u"三台"_s, three), programme(u"一台"_s, {three.at(0)}),
                                            programme(u"无台"_s, {})}));
    OnAir onAir(OnAir::List);
    QVERIFY(loaded(onAir));
    // A card shows at most two broadcast buttons, even when the programme has three broadcasts.
    const QList<int> expected{2, 1, 0};
    for (int row = 0; row < 3; ++row) {
        auto *cell = static_cast<RecommendTableCell *>(onAir.table()->cellForRow(IndexPath::forRow(row, 0)));
        QVERIFY(cell);
        QCOMPARE(cell->broadcastButtons().size(), expected.at(row));
    }
    auto *first = static_cast<RecommendTableCell *>(onAir.table()->cellForRow(IndexPath::forRow(0, 0)));
    const QList<Button *> buttons = first->broadcastButtons();
    // The buttons are 85×35 at y 80, and the second starts 98 points after the first.
    QCOMPARE(ui::frame(buttons.at(0)), QRectF(113, 80, 85, 35));
    QCOMPARE(ui::frame(buttons.at(1)), QRectF(211, 80, 85, 35));
    QCOMPARE(ui::viewWithTag<Label>(buttons.at(1), RecommendTableCell::kChannelTag)->text(), u"台302"_s);
    QCOMPARE(ui::viewWithTag<Label>(buttons.at(1), RecommendTableCell::kStartTag)->text(), u"19:30"_s);
    QCOMPARE(ui::viewWithTag<Label>(buttons.at(1), RecommendTableCell::kEndTag)->text(), u"20:30"_s);
    // The first button has a pressed-state background, which is the only visible effect of tapping
    // it.
    QVERIFY(!buttons.at(0)->backgroundImageForState(Button::Highlighted).isNull());

    // A tap on a broadcast only shows the pressed picture: nothing opens, the card stays.
    PickRecorder recorder;
    onAir.list->setLiveRecommendDelegate(&recorder);
    TAP(buttons.at(0));
    QVERIFY(!onAir.table()->indexPathForSelectedRow());
    QVERIFY(recorder.picks.isEmpty());

    // Cells reused for rows with fewer broadcasts keep none of the earlier ones.
    service.setReplyBody(hotPath, hotReply({programme(u"无台"_s, {}), programme(u"一台"_s, {three.at(2)})}));
    onAir.header()->beginRefreshing();
    waitFor(hotPath, 2);
    SETTLE();
    ViewTest::advance(*clock, 0.35);
    auto *empty = static_cast<RecommendTableCell *>(onAir.table()->cellForRow(IndexPath::forRow(0, 0)));
    auto *one = static_cast<RecommendTableCell *>(onAir.table()->cellForRow(IndexPath::forRow(1, 0)));
    QVERIFY(empty && one);
    // No new cells were made: the three cells from the first load are reused.
    QCOMPARE(onAir.table()->createdCellCount(), 3);
    QVERIFY(empty->broadcastButtons().isEmpty());
    QCOMPARE(one->broadcastButtons().size(), 1);
    // The reused card shows the third broadcast's channel, not the one it displayed before.
    QCOMPARE(ui::viewWithTag<Label>(one->broadcastButtons().first(), RecommendTableCell::kChannelTag)->text(),
             u"台303"_s);
    // Counts the buttons still visible inside the empty card, so a leftover button that is only
    // hidden does not count as shown.
    int shownButtons = 0;
    for (Button *button : empty->cellView->findChildren<Button *>())
        shownButtons += button->isVisibleTo(empty->cellView);
    QCOMPARE(shownButtons, 0);
}

void OnAirTest::listCardOpensTheLiveScreen_data()
{
    QTest::addColumn<bool>("withBroadcast");
    QTest::newRow("a card with a broadcast") << true;
    QTest::newRow("a card without broadcasts") << false;
}

void OnAirTest::listCardOpensTheLiveScreen()
{
    QFETCH(bool, withBroadcast);
    // Either one broadcast on channel 305 or no broadcasts at all.
    const QJsonArray epgs = withBroadcast ? QJsonArray{broadcast(u"305"_s, 40)} : QJsonArray{};
    service.setReplyBody(hotPath, hotReply({programme(u"节目"_s, epgs)}));
    FakeMoviePlayers fakes;
    auto root = std::make_unique<LiveViewController>();
    QPointer<LiveViewController> tab = root.get();
    auto stack = std::make_unique<CustomNavigationController>(std::move(root));
    QPointer<NavigationController> nav = stack.get();
    ViewTest::TestWindow window;
    window->setRootViewController(std::move(stack));
    window->activateWindow();
    // The live tab asks for its channels as soon as it appears.
    waitFor(catePath, 1);
    SETTLE();

    // The top-bar button tagged 11 brings up the recommend list, which asks for both the hot page
    // and the channels again.
    TAP(ui::viewWithTag<Button>(ui::viewWithTag(tab->view(), LiveViewController::kTopBarTag), 11));
    waitFor(hotPath, 1);
    waitFor(catePath, 2);
    SETTLE();
    ViewTest::advance(*clock, 0.5);
    // The tab keeps the list in recommendDic under kRecommendKey; the tab is the list's delegate.
    LiveRecommendView *list = tab->recommendDic.value(LiveViewController::kRecommendKey);
    QVERIFY(list);
    QCOMPARE(ui::frame(list), QRectF(0, 0, 320, 420));
    QCOMPARE(list->liveRecommendDelegate(), static_cast<LiveRecommendDelegate *>(tab.data()));
    // The request log is cleared so the channel-programme request below is counted from zero.
    service.clearRequestLog();
    TAP(list->tableView()->cellForRow(IndexPath::forRow(0, 0)));
    // The card stays selected.
    QCOMPARE(list->tableView()->indexPathForSelectedRow(), std::optional(IndexPath::forRow(0, 0)));
    // A full second lets a push of the video screen, if any, finish.
    ViewTest::advance(*clock, 1);
    auto *video = qobject_cast<VideoPlayViewController *>(nav->topViewController());
    // A video screen is pushed only when the card had a broadcast.
    QCOMPARE(bool(video), withBroadcast);
    if (!withBroadcast)
        return;
    QCOMPARE(video->movieType(), u"LIVE_TYPE"_s);
    // The channel played comes from the broadcast's "englishName", and the screen starts at
    // programme index 0 of the six live entries, whose first is channel 301.
    QCOMPARE(video->playChannleIds(), QJsonValue(u"305"_s));
    QCOMPARE(video->currentEpgIndex(), 0);
    QCOMPARE(video->liveEpgArr().size(), 6);
    QCOMPARE(video->liveEpgArr().first().toObject().value("channelId"), QJsonValue(u"301"_s));
    // There are no stream addresses yet; they arrive with the channel-programme reply.
    QVERIFY(video->liveUrlArr().isEmpty());
    // The channel plays once its addresses come.
    QCOMPARE(waitFor(channelEpgPath, 1).first().param(u"channelIds"_s), u"305"_s);
    SETTLE();
    // The content address is set asynchronously after that reply, hence the retrying check.
    QTRY_VERIFY(fakes.last() && fakes.last()->calls.contains(u"setContentUrl "_s + service.baseUrl().toString() +
                                                             u"/media/live/305.m3u8"_s));
}

// Creates the application and runs OnAirTest. The moc include is needed because a Q_OBJECT class
// is defined in this source file.
QTEST_MAIN(OnAirTest)
#include "tst_onair.moc"
