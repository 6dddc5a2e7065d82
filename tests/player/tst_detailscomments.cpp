// The details and comments module and the comment panel against the sample service: the
// details row and its synopsis fold, the celebrity names, both comment lists' rows and paging,
// and comment writing through the editor on the soft keyboard.
#include "AppManager.h"
#include "AppSettings.h"
#include "CommonMethod.h"
#include "DetailsAndCommentsViewController.h"
#include "MovieCommentView.h"
#include "ProgressHUD.h"
#include "RemoteServerManager.h"
#include "SampleService.h"
#include "Scheduler.h"
#include "ScreenTest.h"
#include "SoftKeyboard.h"
#include "Touch.h"
#include "ViewTestHelpers.h"
#include "WallClock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A video of 23 comments (three pages) and one of 3 (one page).
const QString kThreePages = u"100001"_s;
// Used where the whole comment list must fit in one reply: panelAsksFirstPageOnlyWhileEmpty
// expects exactly 3 comments from it and no second request.
const QString kOnePage = u"100004"_s;
// Registered once in initTestCase; openEditor signs it in through the service to get a real access
// token.
const QString kUser = u"writer@tolva.test"_s;

// Stands in for the video screen as the module's delegate and only counts the module's requests to
// sign in, which signedOutAsksForLogin and entryRowWaitsForDetails read.
class Screen : public QObject, public DetailAndCommentsDelegate
{
public:
    int loginAsked = 0;
    void guideUserToLogin() override { ++loginAsked; }
};

// Builds a comment reply the way the service shapes it: the list and a fixed pageSize of 10 nested
// under a "tolva" key, as compact JSON; e.g. commentPage({}, 0) is an empty list with totalPage 0.
QByteArray commentPage(const QJsonArray &list, const QJsonValue &totalPage)
{
    QJsonObject page{{"list", list}, {"pageSize", 10}};
    // An undefined value leaves the key out rather than writing null, so a reply without any page
    // count can also be built.
    if (!totalPage.isUndefined())
        page.insert("totalPage", totalPage);
    return QJsonDocument(QJsonObject{{"tolva", page}}).toJson(QJsonDocument::Compact);
}

// The default time is exactly three days before the moment commentRowFill and
// relativeTimeOfServerTimes pin the clock to, which is why their rows show the three-day text.
QJsonObject comment(const QString &content, const QString &time = u"2015-03-02 10:20:30.0"_s)
{
    return QJsonObject{{"user_nick", "观众"}, {"time", time}, {"content", content}, {"avatar", ""}};
}

} // namespace

// ScreenTest supplies the sample service, the window and a hand-driven clock, so timed steps such
// as the half-second page append happen only on clock->advance; each test opens its own window and
// module.
class DetailsCommentsTest : public QObject, public ScreenTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    // details
    void detailRowTexts();
    void missingSynopsisShowsPlaceholder();
    void synopsisFoldsAndUnfolds_data();
    void synopsisFoldsAndUnfolds();
    void starNamesRefill_data();
    void starNamesRefill();

    // comments
    void pageQueryInOrder();
    void withoutCommentsTwoRowsAndPanelToast();
    void rowHeightRule_data();
    void rowHeightRule();
    void commentRowFill();
    void relativeTimeOfServerTimes_data();
    void relativeTimeOfServerTimes();
    void furtherPageAppendsHalfASecondLater();
    void pagingBoundedByTotalPage_data();
    void pagingBoundedByTotalPage();
    void totalPageTwelveReachesPageEleven();
    void reselectionStartsAtPageOne();
    void reselectionDropsAPendingFurtherPage();
    void failedPageIsAskedAgain();
    void panelAsksFirstPageOnlyWhileEmpty();

    // writing
    void entryRowWaitsForDetails();
    void signedOutAsksForLogin();
    void emptyTextIsRefused();
    void publishOutcome_data();
    void publishOutcome();
    void barGrowsAndShrinks();
    void overlayTapDropsTheText();
    void returnNeverBreaksALine();

private:
    DetailsAndCommentsViewController *openModule();
    void selectTab(const QString &videoId, const QString &type = u"tv"_s);
    void pull(RefreshControl *footer);
    bool openEditor();
    QList<int> pagesAsked() const;
    QString commentPath() const { return service.serviceUrl(u"video.comment"_s).path(); }
    QString detailPath() const { return service.serviceUrl(u"video.detail"_s).path(); }
    QString addCommentPath() const { return service.serviceUrl(u"video.addComment"_s).path(); }
    TableViewCell *row(int r) const;

    std::unique_ptr<Screen> screen;
    QPointer<DetailsAndCommentsViewController> module;
};

void DetailsCommentsTest::initTestCase()
{
    // The service and its one user live for the whole run; per-test state is reset in init and
    // torn down in cleanup.
    QVERIFY(startService());
    service.addUser(kUser, u"secret1"_s);
}

void DetailsCommentsTest::init()
{
    resetState();
    // Opening the editor sets isScreenPortrait, so each test starts from false for
    // emptyTextIsRefused, publishOutcome and overlayTapDropsTheText to see the change.
    AppManager::instance().isScreenPortrait = false;
    // A fresh delegate per test, so loginAsked always starts at 0.
    screen = std::make_unique<Screen>();
}

void DetailsCommentsTest::cleanup()
{
    // tearDown runs first so the window and the module are gone before the delegate the module
    // points at is destroyed.
    tearDown();
    screen.reset();
}

DetailsAndCommentsViewController *DetailsCommentsTest::openModule()
{
    DeviceProfile phone = DeviceProfile::iPhone4Inch();
    // Set explicitly because the editor tests expect the bar at 568 - 44 - 216, that is 44 points
    // above this keyboard.
    phone.keyboardHeight = 216;
    openWindow(phone);
    // The 300 passed here is the same number the entry row's hint shows in
    // entryRowWaitsForDetails.
    auto page = std::make_unique<DetailsAndCommentsViewController>(300);
    page->setDetailAndCommentsDelegate(screen.get());
    // Taken before the move hands ownership to the window; the QPointer goes null if the window
    // deletes the controller.
    module = page.get();
    (*window)->setRootViewController(std::move(page));
    // Moves the clock a tenth of a second so work scheduled on appearing runs before the caller
    // inspects the module.
    clock->advance(0.1);
    return module;
}

// What the video screen does on every selection of the tab.
void DetailsCommentsTest::selectTab(const QString &videoId, const QString &type)
{
    // Details are asked before comments, as the screen does; SETTLE lets both replies arrive and
    // the last 0.1 s runs what the replies scheduled on the clock.
    module->requestDetailsWithType(type, videoId, u"DETAIL_TYPE"_s);
    module->requestUserCommentsWithType(type, videoId, u"USER_COMMENT_TYPE"_s);
    SETTLE();
    clock->advance(0.1);
}

void DetailsCommentsTest::pull(RefreshControl *footer)
{
    // Starting the footer's refresh is what a pull-up does; SETTLE lets the next page's reply
    // arrive, but its rows are appended only after the clock moves on, as
    // furtherPageAppendsHalfASecondLater shows.
    footer->beginRefreshing();
    SETTLE();
}

QList<int> DetailsCommentsTest::pagesAsked() const
{
    // Collects the pageNo of every logged comment request in the order sent; the module and any
    // panel use the same path, so both count, and clearRequestLog empties it.
    QList<int> pages;
    for (const ServerRequest &request : service.requestsTo(commentPath()))
        pages << request.param(u"pageNo"_s).toInt();
    return pages;
}

TableViewCell *DetailsCommentsTest::row(int r) const
{
    // Section 0 holds the details row at 0, the entry row at 1 and comments from row 2 on; the
    // tests' row numbers rely on this.
    return module->tableView()->cellForRow(IndexPath::forRow(r, 0));
}

// Details -----------------------------------------------------------------------------------------

void DetailsCommentsTest::detailRowTexts()
{
    // actor keeps its "|" separator because the label shows the field unchanged.
    const QJsonObject video{{"title", "青山远"}, {"director", "周明远"}, {"origion", "内地"},
                            {"actor", "甲|乙"},  {"type", "剧情"},       {"year", "2014"},
                            {"score", "8.6"},    {"desc", "一段剧情。"}, {"bpic", ""}};
    service.setReplyBody(detailPath(), QJsonDocument(QJsonObject{{"video", video}}).toJson());
    openModule();
    selectTab(kOnePage);
    QWidget *cell = row(0);
    QVERIFY(cell);
    // The module's table width on the 4-inch phone; frames are written in terms of it so the
    // right-aligned ones show their rule.
    const qreal W = 320;
    struct Expect
    {
        int tag;
        QRectF frame;
        QString text;
    };
    const Expect labels[] = {
        {20, {108, 10, W - 188, 20}, u"青山远"_s},     {21, {108, 30, W - 118, 20}, u"导演: 周明远"_s},
        {22, {108, 50, W - 118, 20}, u"地区: 内地"_s}, {23, {108, 70, W - 118, 20}, u"主演: 甲|乙"_s},
        {24, {108, 90, W - 118, 20}, u"类型: 剧情"_s}, {25, {108, 110, W - 118, 20}, u"年代: 2014"_s},
        {30, {W - 60, 10, 30, 20}, u"8.6"_s},          {31, {W - 30, 12, 30, 20}, u"分"_s},
        {32, {10, 135, W - 20, 24}, u"剧情介绍"_s},    {34, {0, 0, W - 20, 42}, u"一段剧情。"_s},
    };
    for (const Expect &e : labels) {
        TAKE_VIEW(Label, label, cell, e.tag);
        QCOMPARE(ui::frame(label), e.frame);
        QCOMPARE(label->text(), e.text);
    }
    // Tags 10, 33 and 35 are the poster, the synopsis button and its fold arrow.
    TAKE_VIEW(ImageView, poster, cell, 10);
    QCOMPARE(ui::frame(poster), QRectF(10, 10, 90, 120));
    TAKE_VIEW(Button, synopsis, cell, 33);
    QCOMPARE(ui::frame(synopsis), QRectF(10, 159, W - 20, 54));
    QVERIFY(synopsis->isVisible());
    TAKE_VIEW(ImageView, arrow, cell, 35);
    // Centred in the 300-point button: 300 / 2 - 6 = 144, so the 12-point arrow spans 144 to 156.
    QCOMPARE(ui::frame(arrow), QRectF((W - 20) / 2 - 6, 42, 12, 12));
    // Folded, the details row is 214 points tall; synopsisFoldsAndUnfolds checks that folding
    // returns to this.
    QCOMPARE(module->tableView()->rectForRow(IndexPath::forRow(0, 0)).height(), 214.0);
}

void DetailsCommentsTest::missingSynopsisShowsPlaceholder()
{
    // No desc key and an empty actor: the row must still fill every label.
    service.setReplyBody(detailPath(), R"({"video":{"title":"无简介","actor":""}})");
    openModule();
    selectTab(kOnePage);
    TAKE_VIEW(Label, synopsis, row(0), 34);
    QCOMPARE(synopsis->text(), u"还没有该影片的详情哦~"_s);
    TAKE_VIEW(Label, director, row(0), 21);
    // A missing director keeps its prefix with nothing after it.
    QCOMPARE(director->text(), u"导演: "_s);
}

void DetailsCommentsTest::synopsisFoldsAndUnfolds_data()
{
    QTest::addColumn<QString>("desc");
    // Twelve repeats are far longer than the folded 54-point button; the empty row checks that the
    // placeholder unfolds by its own measured height.
    QTest::newRow("long synopsis") << QString(u"一段很长的剧情介绍，"_s).repeated(12);
    QTest::newRow("placeholder") << QString();
}

void DetailsCommentsTest::synopsisFoldsAndUnfolds()
{
    QFETCH(QString, desc);
    service.setReplyBody(detailPath(),
                         QJsonDocument(QJsonObject{{"video", QJsonObject{{"title", "t"}, {"desc", desc}}}}).toJson());
    openModule();
    selectTab(kOnePage);
    const QString shown = desc.isEmpty() ? u"还没有该影片的详情哦~"_s : desc;
    // Measured at the button's 300-point width (W - 20) in the 14-point system font, the same
    // measure the unfolded height is built from.
    const qreal h =
        CommonMethod::sizeWithText(shown, QSizeF(300, std::numeric_limits<int>::max()), ui::systemFont(14)).height();

    TAKE_VIEW(Button, button, row(0), 33);
    TAP(button);
    // h + 171, with the button's frame on whole points.
    const qreal unfolded = qRound(h + 12) + 159;
    QCOMPARE(module->videoDetailHeight, unfolded);
    QCOMPARE(module->tableView()->rectForRow(IndexPath::forRow(0, 0)).height(), unfolded);
    auto *cell = qobject_cast<VideoDetailTableViewCell *>(row(0));
    QVERIFY(cell);
    QCOMPARE(cell->arrowRotation(), 180);

    TAKE_VIEW(Button, again, row(0), 33);
    TAP(again);
    // Folding restores the fixed 214, not a measured height.
    QCOMPARE(module->videoDetailHeight, 214.0);
    QCOMPARE(cell->arrowRotation(), 0);

    // A later details reply keeps the fold state.
    TAP(again);
    selectTab(kOnePage);
    QCOMPARE(module->videoDetailHeight, unfolded);
}

void DetailsCommentsTest::starNamesRefill_data()
{
    QTest::addColumn<QString>("actor");
    QTest::addColumn<QStringList>("names");
    // Splitting on "|" keeps empty parts, so a trailing separator gives an empty third name.
    QTest::newRow("trailing separator") << u"A|B|"_s << QStringList{u"A"_s, u"B"_s, QString()};
    QTest::newRow("one name") << u"A"_s << QStringList{u"A"_s};
    // An empty actor string clears the list instead of giving one empty name.
    QTest::newRow("empty") << QString() << QStringList();
}

void DetailsCommentsTest::starNamesRefill()
{
    QFETCH(QString, actor);
    QFETCH(QStringList, names);
    // A stale name is put in first, so the test shows the reply replaces the shared list rather
    // than adding to it.
    AppManager::instance().starNameArray = {u"之前的"_s};
    service.setReplyBody(detailPath(), QJsonDocument(QJsonObject{{"video", QJsonObject{{"actor", actor}}}}).toJson());
    openModule();
    selectTab(kOnePage);
    QCOMPARE(AppManager::instance().starNameArray, names);
}

// Comments ----------------------------------------------------------------------------------------

void DetailsCommentsTest::pageQueryInOrder()
{
    QJsonArray ten;
    for (int i = 0; i < 10; ++i)
        ten.append(comment(u"第%1条"_s.arg(i)));
    // totalPage 5 lets pages 2 and 3 through; every page answers the same ten comments.
    service.setReplyBody(commentPath(), commentPage(ten, 5));
    openModule();
    // With no parent the panel still asks page 1 by itself on creation.
    MovieCommentView panel(QRectF(0, 0, 320, 300), u"tv"_s, u"123"_s);
    SETTLE();
    pull(panel.footerControl());
    // The half second lets page 2 be appended before the second pull, so that pull asks page 3.
    clock->advance(0.5);
    pull(panel.footerControl());
    const QList<ServerRequest> sent = service.requestsTo(commentPath());
    QCOMPARE(sent.size(), 3);
    QStringList pairs;
    for (const auto &pair : sent.last().queryPairs)
        pairs << pair.first + u'=' + pair.second;
    // The first two pairs are checked by name only below; from the third on, names, values and
    // order must match exactly.
    QCOMPARE(pairs.mid(2), (QStringList{u"commentType=tolva"_s, u"columnType=tv"_s, u"videoId=123"_s, u"pageNo=3"_s,
                                        u"pageSize=10"_s}));
    QCOMPARE(sent.last().queryPairs.at(0).first, u"appKey"_s);
    QCOMPARE(sent.last().queryPairs.at(1).first, u"appScrect"_s);
}

void DetailsCommentsTest::withoutCommentsTwoRowsAndPanelToast()
{
    // An empty list with totalPage 0.
    service.setReplyBody(commentPath(), commentPage({}, 0));
    openModule();
    selectTab(kOnePage);
    // The details and entry rows remain even with no comments.
    QCOMPARE(module->tableView()->numberOfRows(0), 2);

    MovieCommentView panel(QRectF(0, 0, 320, 300), u"tv"_s, kOnePage, module->view());
    SETTLE();
    QCOMPARE(panel.tableView()->numberOfRows(0), 0);
    // The panel shows no rows and puts its empty-list toast on itself.
    QCOMPARE(ViewTest::toastTexts(&panel), QStringList{u"还没有人发表评论哦"_s});
}

void DetailsCommentsTest::rowHeightRule_data()
{
    QTest::addColumn<int>("lines");
    QTest::newRow("one line") << 1;
    QTest::newRow("three lines") << 3;
}

// Both lists use the one rule at their own width: never under 54, else text + 35, with the
// text label (61, 25, width − 73, row − 25).
void DetailsCommentsTest::rowHeightRule()
{
    QFETCH(int, lines);
    // Lines joined by newlines, so the measured height grows with the count.
    const QString text = QStringList(lines, u"评论"_s).join(u'\n');
    const qreal h =
        CommonMethod::sizeWithText(text, QSizeF(320 - 73, std::numeric_limits<int>::max()), ui::systemFont(14))
            .height();
    // The test takes one line as falling under the 54 floor; three lines rise above it and give h
    // + 35.
    const qreal expected = lines == 1 ? 54.0 : h + 35;
    QCOMPARE(UserCommentTableViewCell::commmentCellHeight(text, 320), expected);
    // The measured 40-point text: a 75-point row.
    if (h + 25 > 54)
        QCOMPARE(UserCommentTableViewCell::commmentCellHeight(text, 320) - h, 35.0);

    service.setReplyBody(commentPath(), commentPage({comment(text)}, 1));
    openModule();
    selectTab(kOnePage);
    // Row 2 is the one comment, laid out by the same rule as the static height.
    QCOMPARE(module->tableView()->rectForRow(IndexPath::forRow(2, 0)).height(), expected);
    TAKE_VIEW(Label, content, row(2), 33);
    // The label's height is rounded to whole points, e.g. a 75-point row gives 50.
    QCOMPARE(ui::frame(content), QRectF(61, 25, 320 - 73, qRound(expected - 25)));

    MovieCommentView panel(QRectF(0, 0, 320, 300), u"tv"_s, kOnePage, module->view());
    SETTLE();
    // The panel's height for its first row must match the module's row exactly.
    QCOMPARE(panel.commmentCellHeightWithIndex(IndexPath::forRow(0, 0)), expected);
}

void DetailsCommentsTest::commentRowFill()
{
    // Pins now for this test's scope, so the relative time is fixed at three days.
    const WallClock::Fixed now(QDateTime(QDate(2015, 3, 5), QTime(10, 20, 30)));
    service.setReplyBody(commentPath(), commentPage({comment(u"好看"_s)}, 1));
    openModule();
    selectTab(kOnePage);
    QWidget *cell = row(2);
    TAKE_VIEW(ImageView, avatar, cell, 30);
    QCOMPARE(ui::frame(avatar), QRectF(12, 7, 40, 40));
    TAKE_VIEW(Label, nick, cell, 31);
    QCOMPARE(nick->text(), u"观众"_s);
    QCOMPARE(nick->textColor(), ui::rgb(79, 181, 19));
    TAKE_VIEW(Label, time, cell, 32);
    // Right-aligned: 80 points from the right edge, 60 wide.
    QCOMPARE(ui::frame(time), QRectF(320 - 80, 10, 60, 15));
    QCOMPARE(time->text(), u"3天前"_s);
    TAKE_VIEW(Label, content, cell, 33);
    QCOMPARE(content->text(), u"好看"_s);
}

void DetailsCommentsTest::relativeTimeOfServerTimes_data()
{
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("shown");
    QTest::newRow("three days") << u"2015-03-02 10:20:30.0"_s << u"3天前"_s;
    QTest::newRow("two hours") << u"2015-03-05 08:20:30.0"_s << u"2小时前"_s;
    // The ".0" fraction is optional; ten minutes before the pinned time shows minutes.
    QTest::newRow("no fraction") << u"2015-03-05 10:10:30"_s << u"10分前"_s;
    // A time that does not parse shows the moment-ago text rather than failing.
    QTest::newRow("unparsable") << u"昨天"_s << u"刚刚"_s;
}

void DetailsCommentsTest::relativeTimeOfServerTimes()
{
    QFETCH(QString, time);
    QFETCH(QString, shown);
    const WallClock::Fixed now(QDateTime(QDate(2015, 3, 5), QTime(10, 20, 30)));
    QCOMPARE(UserCommentTableViewCell::relativeTime(time), shown);
}

void DetailsCommentsTest::furtherPageAppendsHalfASecondLater()
{
    openModule();
    selectTab(kThreePages);
    QCOMPARE(module->commentArr().size(), 10);
    pull(module->footerControl());
    // The page-2 reply is in, but its rows wait: after 0.4 s there are still 10 and the footer
    // still spins; at 0.5 s there are 20 and the table has 22 rows.
    QCOMPARE(module->commentArr().size(), 10);
    clock->advance(0.4);
    QCOMPARE(module->commentArr().size(), 10);
    QVERIFY(module->footerControl()->isRefreshing());
    clock->advance(0.1);
    QCOMPARE(module->commentArr().size(), 20);
    QCOMPARE(module->tableView()->numberOfRows(0), 22);
    QVERIFY(!module->footerControl()->isRefreshing());
}

void DetailsCommentsTest::pagingBoundedByTotalPage_data()
{
    QTest::addColumn<bool>("panel");
    // The module and the panel keep the same paging bound, so both run the same steps.
    QTest::newRow("module") << false;
    QTest::newRow("panel") << true;
}

// 23 comments: pulls ask 2 and 3, then only end the footer 0.3 s later.
void DetailsCommentsTest::pagingBoundedByTotalPage()
{
    QFETCH(bool, panel);
    openModule();
    std::unique_ptr<MovieCommentView> comments;
    RefreshControl *footer = nullptr;
    if (panel) {
        comments = std::make_unique<MovieCommentView>(QRectF(0, 0, 320, 300), u"tv"_s, kThreePages, module->view());
        footer = comments->footerControl();
        SETTLE();
    } else {
        selectTab(kThreePages);
        footer = module->footerControl();
    }
    // Page 1 came with opening; of these three pulls only the first two send requests, since
    // kThreePages has three pages in all.
    for (int i = 0; i < 3; ++i) {
        pull(footer);
        clock->advance(0.5);
    }
    QCOMPARE(pagesAsked(), (QList<int>{1, 2, 3}));
    QCOMPARE(panel ? comments->commentArr().size() : module->commentArr().size(), 23);
    pull(footer);
    QVERIFY(footer->isRefreshing());
    // Past the last page the footer spins with no request: still on at 0.29 s, off by 0.31 s.
    clock->advance(0.29);
    QVERIFY(footer->isRefreshing());
    clock->advance(0.02);
    QVERIFY(!footer->isRefreshing());
    QCOMPARE(pagesAsked().size(), 3);
}

// The old bound (the page size) stopped at page 10; the page count lets page 11 through.
void DetailsCommentsTest::totalPageTwelveReachesPageEleven()
{
    // Every reply claims 12 pages of one comment each, so ten pulls after page 1 ask pages 2 to
    // 11.
    service.setReplyBody(commentPath(), commentPage({comment(u"一条"_s)}, 12));
    openModule();
    selectTab(kOnePage);
    for (int i = 0; i < 10; ++i) {
        pull(module->footerControl());
        clock->advance(0.5);
    }
    QCOMPARE(pagesAsked().last(), 11);
    QCOMPARE(module->pageCount(), quint64(11));
}

void DetailsCommentsTest::reselectionStartsAtPageOne()
{
    openModule();
    selectTab(kThreePages);
    pull(module->footerControl());
    clock->advance(0.5);
    pull(module->footerControl());
    clock->advance(0.5);
    QCOMPARE(module->commentArr().size(), 23);

    // Emptied so only the new selection's requests are counted.
    service.clearRequestLog();
    selectTab(kThreePages);
    // Reselection asks details again and starts the comments over at page 1, dropping pages 2 and
    // 3; the next pull asks page 2 again.
    QCOMPARE(service.requestsTo(detailPath()).size(), 1);
    QCOMPARE(pagesAsked(), QList<int>{1});
    QCOMPARE(module->commentArr().size(), 10);
    pull(module->footerControl());
    QCOMPARE(pagesAsked(), (QList<int>{1, 2}));
}

// Page 2 is in but not yet shown when the tab is selected again: page 1 alone stays.
void DetailsCommentsTest::reselectionDropsAPendingFurtherPage()
{
    openModule();
    selectTab(kThreePages);
    // The pull's reply is in but its 0.5 s append is still pending when selectTab runs; once the
    // clock passes that point, only page 1's 10 remain and the footer is stopped.
    pull(module->footerControl());
    selectTab(kThreePages);
    clock->advance(0.5);
    QCOMPARE(module->commentArr().size(), 10);
    QVERIFY(!module->footerControl()->isRefreshing());
}

void DetailsCommentsTest::failedPageIsAskedAgain()
{
    openModule();
    selectTab(kThreePages);
    HttpFault broken;
    broken.status = 500;
    // A 500 on page 2 ends the footer at once and leaves pageCount at 1, so the next pull asks
    // page 2 again rather than skipping to 3.
    service.setFault(commentPath(), broken);
    pull(module->footerControl());
    QVERIFY(!module->footerControl()->isRefreshing());
    QCOMPARE(module->pageCount(), quint64(1));
    service.clearFaults();
    pull(module->footerControl());
    clock->advance(0.5);
    QCOMPARE(pagesAsked(), (QList<int>{1, 2, 2}));
    QCOMPARE(module->commentArr().size(), 20);
}

void DetailsCommentsTest::panelAsksFirstPageOnlyWhileEmpty()
{
    openModule();
    MovieCommentView panel(QRectF(0, 0, 320, 300), u"tv"_s, kOnePage, module->view());
    SETTLE();
    QCOMPARE(panel.commentArr().size(), 3);
    // The panel already holds 3 comments from its creation, so this request sends nothing.
    panel.requestUserCommentsWithType(u"tv"_s, kOnePage, u"USER_COMMENT_TYPE"_s);
    SETTLE();
    QCOMPARE(pagesAsked(), QList<int>{1});
}

// Writing -----------------------------------------------------------------------------------------

void DetailsCommentsTest::entryRowWaitsForDetails()
{
    openModule();
    // Comments alone, without a details reply.
    module->requestUserCommentsWithType(u"tv"_s, kOnePage, u"USER_COMMENT_TYPE"_s);
    SETTLE();
    TAKE_VIEW(Button, entry, row(1), 21);
    TAKE_VIEW(Label, title, row(1), 20);
    QVERIFY(entry->isHidden());
    QVERIFY(title->isHidden());
    // The hidden button takes no tap: simulateTap returns false and no login is asked.
    QVERIFY(!ui::simulateTap(entry));
    QCOMPARE(screen->loginAsked, 0);

    selectTab(kOnePage);
    TAKE_VIEW(Button, shown, row(1), 21);
    TAKE_VIEW(Label, heading, row(1), 20);
    QVERIFY(shown->isVisible());
    QCOMPARE(heading->text(), u"精彩影评"_s);
    QCOMPARE(ui::alpha(heading), 1.0);
    TAKE_VIEW(Label, hint, shown, 22);
    QCOMPARE(hint->text(), u"   还可以输入300个字"_s);
    // With details in, the entry row is 60 points tall, its heading opaque and its hint showing
    // the length passed to the module.
    QCOMPARE(module->tableView()->rectForRow(IndexPath::forRow(1, 0)).height(), 60.0);
}

void DetailsCommentsTest::signedOutAsksForLogin()
{
    openModule();
    selectTab(kOnePage);
    // DRAIN first so the selection's requests are logged before the log is emptied; the later
    // DRAIN shows the tap sent nothing.
    DRAIN();
    service.clearRequestLog();
    TAKE_VIEW(Button, entry, row(1), 21);
    // Without the sign-in openEditor does, the tap only calls the delegate and marks
    // isUserComment, opening no editor and leaving isScreenPortrait false.
    TAP(entry);
    QCOMPARE(screen->loginAsked, 1);
    QVERIFY(AppManager::instance().isUserComment);
    QVERIFY(!AppManager::instance().isScreenPortrait);
    QVERIFY(!module->editCommentView());
    DRAIN();
    QVERIFY(service.requestLog().isEmpty());
}

bool DetailsCommentsTest::openEditor()
{
    AppManager &app = AppManager::instance();
    // The shared login flag and a real token from the service are set before the module opens.
    app.isUserLogin = true;
    app.accessToken = service.signIn(kUser);
    openModule();
    selectTab(kOnePage);
    auto *entry = ui::viewWithTag<Button>(row(1), CommentTableViewCell::kEntryTag);
    // Returns false instead of failing, so callers wrap the whole helper in QVERIFY.
    if (!entry || !ViewTest::tap(entry, __FILE__, __LINE__))
        return false;
    // The 0.3 s lets the tap's timed work finish before checking that the text view holds keyboard
    // focus.
    clock->advance(0.3);
    return module->keyBoardView() && SoftKeyboard::isFirstResponder(module->keyBoardView()->textView());
}

void DetailsCommentsTest::emptyTextIsRefused()
{
    QVERIFY(openEditor());
    YcKeyBoardView *bar = module->keyBoardView();
    // On the keyboard: 216 above the bottom, opaque, Send as the return key.
    QCOMPARE(ui::frame(bar), QRectF(0, 568 - 44 - 216, 320, 44));
    QCOMPARE(ui::alpha(bar), 1.0);
    // The overlay behind the bar is at 0.3 alpha while the bar itself is opaque.
    QCOMPARE(ui::alpha(module->editCommentView()), 0.3);
    QCOMPARE(SoftKeyboard::returnKeyType(bar->textView()), SoftKeyboard::ReturnKey::Send);
    QVERIFY(AppManager::instance().isScreenPortrait);

    service.clearRequestLog();
    // Return with nothing typed is refused locally: a toast, focus and overlay kept, and no
    // add-comment request even after SETTLE.
    QTest::keyClick(bar->textView(), Qt::Key_Return);
    QCOMPARE(ViewTest::toastTexts((*window).get()), QStringList{u"请输入评论内容"_s});
    QVERIFY(SoftKeyboard::isFirstResponder(bar->textView()));
    QVERIFY(module->editCommentView());
    SETTLE();
    QVERIFY(service.requestsTo(addCommentPath()).isEmpty());
}

void DetailsCommentsTest::publishOutcome_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expired");
    QTest::addColumn<QString>("successToast");
    QTest::addColumn<QString>("failureToast");
    // Characters that are special in a query string must arrive whole in the content parameter.
    QTest::newRow("reserved characters sent whole") << u"好看&videoId=1 +1"_s << false << u"操作成功"_s << QString();
    // Spaces-only text passes the local empty check; the service refuses it and its message
    // becomes the toast.
    QTest::newRow("spaces only are sent and refused") << u"   "_s << false << QString() << u"评论内容不能为空"_s;
    QTest::newRow("expired token") << u"好看"_s << true << QString() << u"用户未登录或登录已过期，请重新登录"_s;
}

// Only "操作成功" is a success (mark and page 1 again); any other text shows the failure mark.
void DetailsCommentsTest::publishOutcome()
{
    QFETCH(QString, text);
    QFETCH(bool, expired);
    QFETCH(QString, successToast);
    QFETCH(QString, failureToast);
    QVERIFY(openEditor());
    if (expired)
        AppManager::instance().accessToken = u"expired&token=1"_s;
    service.clearRequestLog();
    // Counted first so comments added to this video by earlier rows do not count.
    const qsizetype before = service.addedComments(kOnePage).size();
    YcKeyBoardView *bar = module->keyBoardView();
    QVERIFY(ui::simulateTyping(bar->textView(), text));
    QTest::keyClick(bar->textView(), Qt::Key_Return);
    QVERIFY(!AppManager::instance().isScreenPortrait);
    // The request goes out asynchronously, so this waits in real time, up to 15 s; the clock steps
    // then run what the reply scheduled.
    QTRY_VERIFY_WITH_TIMEOUT(!service.requestsTo(addCommentPath()).isEmpty(), 15000);
    SETTLE();
    clock->advance(0.5);
    SETTLE();

    const ServerRequest sent = service.requestsTo(addCommentPath()).first();
    QCOMPARE(sent.param(u"content"_s), text);
    // Six pairs whatever the text or token hold: reserved characters add no extra pairs.
    QCOMPARE(sent.queryPairs.size(), 6);
    const QJsonArray added = service.addedComments(kOnePage);
    const bool stored = !successToast.isEmpty();
    QCOMPARE(added.size() - before, stored ? 1 : 0);
    if (stored)
        QCOMPARE(added.first().toObject().value("content").toString(), text);

    QWidget *screenWindow = (*window).get();
    QStringList shown = ViewTest::toastTexts(screenWindow);
    QCOMPARE(shown, QStringList{stored ? successToast : failureToast});
    // A success asks page 1 again; a failure asks no page.
    QCOMPARE(pagesAsked(), stored ? QList<int>{1} : QList<int>{});
    if (stored)
        QCOMPARE(module->commentArr().first().content.toString(), text);
    // The editor closed and lost its text.
    clock->advance(0.5);
    QVERIFY(!module->editCommentView());
    QVERIFY(bar->textView()->text().isEmpty());
    QVERIFY(!bar->parentWidget());
}

void DetailsCommentsTest::barGrowsAndShrinks()
{
    QVERIFY(openEditor());
    YcKeyBoardView *bar = module->keyBoardView();
    TextView *text = bar->textView();
    // One line of text: 36 points tall, inset 10 from the left and 4 from the top.
    QCOMPARE(ui::frame(text), QRectF(10, 4, 300, 36));
    // Five repeats wrap to a second line: the text view grows to 58, the bar doubles to 88 and its
    // base frame rises by 22.
    QVERIFY(ui::simulateTyping(text, QString(u"很长的评论"_s).repeated(5)));
    QCOMPARE(bar->baseFrame(), QRectF(0, 568 - 66, 320, 88));
    QCOMPARE(ui::frame(text), QRectF(10, 4, 300, 58));
    QCOMPARE(ui::frame(bar).height(), 88.0);
    // Short text returns the bar and the text view to one line.
    text->setText(u"短"_s);
    QCOMPARE(bar->baseFrame(), QRectF(0, 568 - 44, 320, 44));
    QCOMPARE(ui::frame(text), QRectF(10, 4, 300, 36));
}

void DetailsCommentsTest::overlayTapDropsTheText()
{
    QVERIFY(openEditor());
    YcKeyBoardView *bar = module->keyBoardView();
    QVERIFY(ui::simulateTyping(bar->textView(), u"没写完"_s));
    service.clearRequestLog();
    // Tapping the overlay drops the unsent text, closes the editor after 0.5 s and sends nothing.
    TAP(module->editCommentView());
    QVERIFY(!AppManager::instance().isScreenPortrait);
    clock->advance(0.5);
    QVERIFY(!module->editCommentView());
    QVERIFY(!bar->parentWidget());
    QVERIFY(bar->textView()->text().isEmpty());
    SETTLE();
    QVERIFY(service.requestsTo(addCommentPath()).isEmpty());

    // Opened again: a fresh overlay, the same bar, back on the keyboard.
    TAKE_VIEW(Button, entry, row(1), 21);
    TAP(entry);
    clock->advance(0.3);
    QVERIFY(module->editCommentView());
    // keyBoardView is the same object across openings, so its text must be cleared on close, as
    // checked above.
    QCOMPARE(module->keyBoardView(), bar);
    QCOMPARE(ui::frame(bar).y(), 568.0 - 44 - 216);
}

void DetailsCommentsTest::returnNeverBreaksALine()
{
    QVERIFY(openEditor());
    TextView *text = module->keyBoardView()->textView();
    QVERIFY(ui::simulateTyping(text, u"一"_s));
    // Key_Enter here, where the publish tests use Key_Return; neither may add a newline.
    QTest::keyClick(text, Qt::Key_Enter);
    QVERIFY(!text->text().contains(u'\n'));
}

QTEST_MAIN(DetailsCommentsTest)
#include "tst_detailscomments.moc"
