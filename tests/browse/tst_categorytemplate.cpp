// A column's tag page against the sample service: its first load, pull-down and pull-up, the
// featured video's header, taps, the service's faults and two pages whose replies cross.
#include "AppManager.h"
#include "AppSettings.h"
#include "AppTheme.h"
#include "CategoryTemplateController.h"
#include "CollectionHeadReusableView.h"
#include "CustomNavigationController.h"
#include "CustomViewController.h"
#include "MovieCollectionViewCell.h"
#include "RefreshControl.h"
#include "RemoteServerManager.h"
#include "SampleService.h"
#include "Scheduler.h"
#include "ScopedTheme.h"
#include "ScreenTest.h"
#include "ViewTestHelpers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Shorthand for the shared request manager: tests read its sentRequests() for the identity a send
// carried, and its activeRequestCount() to see that nothing is in flight.
RemoteServerManager &manager()
{
    return RemoteServerManager::shareInstance();
}

// A page of `count` films "<prefix>1".."<prefix>count" out of totalPage pages.
QByteArray pageReply(int totalPage, int count = 30, const QString &prefix = u"片"_s)
{
    // Builds the reply body the service returns, wrapped in a "tolva" object. Item i gets id
    // 9000+i, videoId "vd"+id, classId "M", an empty bpic and playCount 100*i. For example, item 5
    // is "片5" with id "9005" and playCount "500", which posterTapHandsItsVideo reads back.
    QJsonArray list;
    for (int i = 1; i <= count; ++i)
        list.append(QJsonObject{{"title", prefix + QString::number(i)},
                                {"id", QString::number(9000 + i)},
                                {"videoId", u"vd%1"_s.arg(9000 + i)},
                                {"classId", "M"},
                                {"bpic", ""},
                                {"playCount", QString::number(100 * i)}});
    // The list and totalPage sit under the "tolva" key; replyWithoutEnvelopeEmptiesTheList sends a
    // body without that key to see the list cleared.
    return QJsonDocument(QJsonObject{{"tolva", QJsonObject{{"totalPage", totalPage}, {"list", list}}}})
        .toJson(QJsonDocument::Compact);
}

// The featured video that header tests put into AppManager::cateListDict; its title and imageLink
// are compared against the header's label and picture, and its ids against what a tap hands over.
MovieListModel featuredFilm()
{
    MovieListModel item;
    item.ids = u"100007"_s;
    item.videoId = u"vd100007"_s;
    item.classId = u"M"_s;
    item.title = u"长河落日"_s;
    item.imageLink = u"http://127.0.0.1:9/img/video/100007/640x320.jpg"_s;
    return item;
}

// Reduces items to their title text through RecordJson::keyText, so order and prefixes such as
// "新1" or "第3页1" can be compared as plain strings.
QStringList titles(const QList<MovieListModel> &items)
{
    QStringList out;
    for (const MovieListModel &item : items)
        out << RecordJson::keyText(item.title);
    return out;
}

// Keeps what the page hands over.
class TapRecorder : public QObject, public CategoryTemplateDelegate
{
public:
    // Appends every item the page hands over, so taps.size() counts deliveries and an empty list
    // means the tap delivered nothing.
    void categoryTemplateItemClickWithData(const MovieListModel &item) override { taps.append(item); }
    QList<MovieListModel> taps;
};

// A tag page inside a screen, as the column screen holds it: under the bar, in a window.
struct TagPage
{
    // Builds the same chain the column screen uses: a holder controller inside a navigation
    // controller at the window's root, with the tag page as the holder's child. The delegate and
    // the first-item flag are set on the page before it joins the holder; with firstItem false,
    // the header tests expect no header at all.
    explicit TagPage(const QString &column = u"film"_s, bool firstItem = true,
                     const DeviceProfile &profile = DeviceProfile::iPhone4Inch())
        : window(profile)
    {
        // The holder is kept through a QPointer before ownership moves into the navigation
        // controller, so the page can still be added to it afterwards.
        auto root = std::make_unique<CustomViewController>();
        holder = root.get();
        window->setRootViewController(std::make_unique<CustomNavigationController>(std::move(root)));
        // The column name given here is what the request later carries as columnType, for example
        // "film".
        auto made = std::make_unique<CategoryTemplateController>(column);
        made->setCategoryTemplateDelegate(&recorder);
        made->setIsFirstItem(firstItem);
        page = made.get();
        holder->addChildViewController(std::move(made));
        // The page starts below the 64-point bar. On the 568-tall default profile it is 504 tall,
        // and its grid comes out at 455 (568 - 49 - 64), as firstActivationAsksPageOneOnce checks.
        ui::setFrame(page->view(), QRectF(0, 64, profile.width, profile.height - 64));
        ui::addSubview(holder->view(), page->view());
        window->activateWindow();
    }

    // Returns null when the grid has no header in section 0, or when that view is not a
    // CollectionHeadReusableView, because qobject_cast yields null on a mismatch.
    CollectionHeadReusableView *header() const
    {
        return qobject_cast<CollectionHeadReusableView *>(
            page->collectionView()->supplementaryView(CollectionElementKind::Header, 0));
    }
    // Scrolls to the item without animation first, so that a cell is laid out on screen for
    // cellForItem to return.
    MovieCollectionViewCell *poster(int item) const
    {
        page->collectionView()->scrollToItem(IndexPath::forItem(item, 0), false);
        return qobject_cast<MovieCollectionViewCell *>(
            page->collectionView()->cellForItem(IndexPath::forItem(item, 0)));
    }

    // Declared before the window, so members are destroyed in reverse order: the window, which
    // holds the page and its delegate pointer, goes away before the recorder.
    TapRecorder recorder;
    ViewTest::TestWindow window;
    // Both pointers become null if the window's controllers are deleted, instead of dangling.
    QPointer<CustomViewController> holder;
    QPointer<CategoryTemplateController> page;
};

} // namespace

// Drives one tag page, or two of them, against the sample service. service, clock, settle, SETTLE
// and the toast collection are used unqualified and come through ScreenTest.
class CategoryTemplateTest : public QObject, public ScreenTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstActivationAsksPageOneOnce();
    void pullDownReplacesAfterItsDelay();
    void pullUpAppendsTheNextPage();
    void lastPageEndsTheFooterOnly();
    void replyWithoutEnvelopeEmptiesTheList();
    void header_data();
    void header();
    void headerIsDrawnAnewAtEachFill();
    void posterTapHandsItsVideo();
    void faults_data();
    void faults();
    void crossingRepliesReachTheirOwnPages();

private:
    QList<ServerRequest> waitFor(int count);
    // The first page, loaded and shown.
    bool load(TagPage &tag, const QString &word = u"动作"_s);

    // Keeps the app theme in place for the life of the test object, so colours such as the rgb(43,
    // 43, 43) titles are checked against a fixed theme.
    ScopedTheme theme{AppTheme::theme()};
    // The path of the edit.feature.detail endpoint. Every request count and fault in this test is
    // keyed on it.
    QString path;
};

void CategoryTemplateTest::initTestCase()
{
    // The service must be running before its URL, and so the path, can be read.
    QVERIFY(startService());
    path = service.serviceUrl(u"edit.feature.detail"_s).path();
    collectToasts();
}

void CategoryTemplateTest::init()
{
    // Runs before each test row, so faults, reply bodies and recorded requests from the previous
    // row do not leak into the next.
    resetState();
}

void CategoryTemplateTest::cleanup()
{
    tearDown();
}

// QTRY_COMPARE returns from the enclosing function when it fails, so it is wrapped in a void
// lambda for this value-returning function. The list returned holds every request to the path so
// far, not just the new ones.
QList<ServerRequest> CategoryTemplateTest::waitFor(int count)
{
    [&] { QTRY_COMPARE(service.requestsTo(path).size(), count); }();
    return service.requestsTo(path);
}

// Waits for exactly one more request than before, for up to ten seconds, and then for the app to
// settle. It returns false on a timeout, on a failed settle, or on a reply that leaves the list
// empty.
bool CategoryTemplateTest::load(TagPage &tag, const QString &word)
{
    const int before = int(service.requestsTo(path).size());
    tag.page->requestWithItemType(word, CategoryTemplateController::kCateMovieType);
    if (!QTest::qWaitFor([&] { return service.requestsTo(path).size() == before + 1; }, 10000) || !settle())
        return false;
    ViewTest::advance(*clock, 0.5); // the busy indicator's fade
    return !tag.page->cateArray().isEmpty();
}

// Loading ------------------------------------------------------------------------------------

void CategoryTemplateTest::firstActivationAsksPageOneOnce()
{
    // A held reply is kept back until releaseHeld(), so the request and the busy indicator can be
    // inspected while the page waits.
    service.setFault(path, HttpFault::held());
    TagPage tag;
    QCOMPARE(ui::frame(tag.page->collectionView()), QRectF(0, 0, 320, 568 - 49 - 64));
    // Building the page and placing it in the window sends nothing; only requestWithItemType
    // starts a load.
    QVERIFY(service.requestsTo(path).isEmpty()); // made, not yet activated
    tag.page->requestWithItemType(u"动作"_s, CategoryTemplateController::kCateMovieType);
    const ServerRequest sent = waitFor(1).first();
    QCOMPARE(sent.method, QByteArray("POST"));
    QStringList keys;
    for (const auto &pair : sent.queryPairs)
        keys << pair.first;
    // The order of the query keys is checked as a whole list, not just their presence.
    QCOMPARE(keys, (QStringList{u"appKey"_s, u"appScrect"_s, u"columnType"_s, u"tags"_s, u"pageNo"_s, u"pageSize"_s}));
    QCOMPARE(sent.param(u"columnType"_s), u"film"_s);
    // The tag travels as text and is escaped once, by the query builder.
    QCOMPARE(sent.queryPairs.at(3).second, u"%E5%8A%A8%E4%BD%9C"_s);
    QCOMPARE(sent.param(u"pageNo"_s), u"1"_s);
    QCOMPARE(sent.param(u"pageSize"_s), u"30"_s);
    // A first load is tagged C_CATEMOVIE_TYPE. Pull-down and pull-up use their own identities,
    // checked in the tests below.
    QCOMPARE(manager().sentRequests().last().identity, u"C_CATEMOVIE_TYPE"_s);
    QCOMPARE(ViewTest::busyIndicators(tag.page->view()), 1);

    service.releaseHeld();
    SETTLE();
    ViewTest::advance(*clock, 0.1);
    QVERIFY(!ViewTest::isBusy(tag.page->view()));
    // The sample catalogue has six action films, on one page.
    QCOMPARE(tag.page->cateArray().size(), 6);
    QCOMPARE(tag.page->collectionView()->numberOfItems(0), 6);
    QCOMPARE(tag.page->itemCType(), u"动作"_s);

    // Back to the tab: the page holds videos and asks nothing.
    const qsizetype sends = manager().sentRequests().size();
    // The same tag asked again, while the page already holds videos, neither sends nor shows the
    // busy indicator.
    tag.page->requestWithItemType(u"动作"_s, CategoryTemplateController::kCateMovieType);
    QCOMPARE(manager().sentRequests().size(), sends);
    QCOMPARE(manager().activeRequestCount(), 0);
    QVERIFY(!ViewTest::isBusy(tag.page->view()));
}

// First pages one and two are loaded (60 films). A pull-down then asks page one again, without a
// busy indicator, and swaps the list in only between 0.45 s and 0.55 s after the reply has
// settled. Until then the old 60 stay and the header keeps refreshing.
void CategoryTemplateTest::pullDownReplacesAfterItsDelay()
{
    service.setReplyBody(path, pageReply(3));
    TagPage tag;
    QVERIFY(load(tag));
    QVERIFY(tag.page->footerControl());
    tag.page->footerControl()->beginRefreshing();
    waitFor(2);
    SETTLE();
    ViewTest::advance(*clock, 0.6);
    QCOMPARE(tag.page->cateArray().size(), 60);

    service.setReplyBody(path, pageReply(3, 30, u"新"_s));
    tag.page->headerControl()->beginRefreshing();
    const ServerRequest sent = waitFor(3).last();
    QCOMPARE(sent.param(u"pageNo"_s), u"1"_s);
    QCOMPARE(sent.param(u"tags"_s), u"动作"_s);
    QCOMPARE(manager().sentRequests().last().identity, u"C_CATEMOVIE_REFRESH_TYPE"_s);
    QVERIFY(!ViewTest::isBusy(tag.page->view()));
    SETTLE();
    ViewTest::advance(*clock, 0.45);
    QCOMPARE(tag.page->cateArray().size(), 60);
    QVERIFY(tag.page->headerControl()->isRefreshing());
    ViewTest::advance(*clock, 0.1);
    QCOMPARE(tag.page->cateArray().size(), 30);
    QCOMPARE(titles(tag.page->cateArray()).first(), u"新1"_s);
    QVERIFY(!tag.page->headerControl()->isRefreshing());
    // Paging starts again after page one.
    tag.page->footerControl()->beginRefreshing();
    // The page counter was reset by the pull-down, so the next pull-up asks for page two, not page
    // three.
    QCOMPARE(waitFor(4).last().param(u"pageNo"_s), u"2"_s);
}

void CategoryTemplateTest::pullUpAppendsTheNextPage()
{
    service.setReplyBody(path, pageReply(3));
    TagPage tag;
    QVERIFY(load(tag));
    // Request number n is page n: one first load plus page-1 pull-ups. That is why waitFor(page)
    // finds the request for this page.
    for (int page = 2; page <= 3; ++page) {
        service.setReplyBody(path, pageReply(3, 30, u"第%1页"_s.arg(page)));
        tag.page->footerControl()->beginRefreshing();
        const ServerRequest sent = waitFor(page).last();
        QCOMPARE(sent.param(u"pageNo"_s), QString::number(page));
        QCOMPARE(sent.queryPairs.at(3).second, u"%E5%8A%A8%E4%BD%9C"_s);
        QCOMPARE(manager().sentRequests().last().identity, u"C_CATEMOVIE_MORE_TYPE"_s);
        SETTLE();
        // Appending is delayed like replacing: at 0.45 s the list still has 30*(page-1) films, and
        // by 0.55 s it has 30*page.
        ViewTest::advance(*clock, 0.45);
        QCOMPARE(tag.page->cateArray().size(), 30 * (page - 1));
        ViewTest::advance(*clock, 0.1);
        QCOMPARE(tag.page->cateArray().size(), 30 * page);
        // The first film of the new page lands right after the old ones. For page 3 that is index
        // 60, "第3页1".
        QCOMPARE(titles(tag.page->cateArray()).at(30 * (page - 1)), u"第%1页1"_s.arg(page));
        QVERIFY(!tag.page->footerControl()->isRefreshing());
    }
    QCOMPARE(tag.page->collectionView()->numberOfItems(0), 90);
    QCOMPARE(titles(tag.page->cateArray()).first(), u"片1"_s);
}

// With totalPage 1, a pull-up sends nothing. The footer stops between 0.25 s and 0.35 s later, and
// the 12 films and the single request stay as they were.
void CategoryTemplateTest::lastPageEndsTheFooterOnly()
{
    service.setReplyBody(path, pageReply(1, 12));
    TagPage tag;
    QVERIFY(load(tag));
    const qsizetype sends = manager().sentRequests().size();
    tag.page->footerControl()->beginRefreshing();
    QCOMPARE(manager().sentRequests().size(), sends);
    ViewTest::advance(*clock, 0.25);
    QVERIFY(tag.page->footerControl()->isRefreshing());
    ViewTest::advance(*clock, 0.1);
    QVERIFY(!tag.page->footerControl()->isRefreshing());
    QCOMPARE(manager().sentRequests().size(), sends);
    QCOMPARE(tag.page->cateArray().size(), 12);
    QCOMPARE(service.requestsTo(path).size(), 1);
}

void CategoryTemplateTest::replyWithoutEnvelopeEmptiesTheList()
{
    TagPage tag;
    QVERIFY(load(tag));
    // The list sits under "other" instead of the envelope key, so the page takes the reply as
    // holding no films.
    service.setReplyBody(path, R"({"other":{"list":[{"title":"x"}]}})");
    tag.page->headerControl()->beginRefreshing();
    waitFor(2);
    SETTLE();
    ViewTest::advance(*clock, 0.6);
    QVERIFY(tag.page->cateArray().isEmpty());
    QVERIFY(!tag.page->headerControl()->isRefreshing());
    QCOMPARE(tag.page->collectionView()->numberOfItems(0), 0);
}

// The header -----------------------------------------------------------------------------------

void CategoryTemplateTest::header_data()
{
    // Each row gives the screen width, whether this is the first tab, and whether a featured video
    // is stored. The 375-wide row uses a 667-tall screen.
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("firstItem");
    QTest::addColumn<bool>("featured");
    QTest::newRow("first tab, featured video") << 320 << true << true;
    QTest::newRow("first tab, wider screen") << 375 << true << true;
    QTest::newRow("first tab, no featured video yet") << 320 << true << false;
    QTest::newRow("another tab: no header") << 320 << false << true;
}

void CategoryTemplateTest::header()
{
    QFETCH(int, width);
    QFETCH(bool, firstItem);
    QFETCH(bool, featured);
    // The film page's header shows the entry stored under "movie"; the "tv" entry below has a
    // different title, so showing it would fail the title check.
    if (featured)
        AppManager::instance().cateListDict.insert(u"movie"_s, featuredFilm());
    // Another column's featured video is never shown here.
    MovieListModel other = featuredFilm();
    other.title = u"别的栏目"_s;
    AppManager::instance().cateListDict.insert(u"tv"_s, other);
    service.setFault(path, HttpFault::held());
    TagPage tag(u"film"_s, firstItem, {width, width == 320 ? 568 : 667, 2});
    ViewTest::advance(*clock, 0.1);
    CollectionView *grid = tag.page->collectionView();
    if (!firstItem) {
        // On a tab that is not first, the header has an empty frame and no view.
        QVERIFY(grid->frameForSupplementaryElement(CollectionElementKind::Header, 0).isEmpty());
        QVERIFY(!tag.header());
        return;
    }
    QCOMPARE(grid->frameForSupplementaryElement(CollectionElementKind::Header, 0), QRectF(0, 0, width, 205));
    // Empty until the first page has arrived.
    tag.page->requestWithItemType(u"动作"_s, CategoryTemplateController::kCateMovieType);
    waitFor(1);
    // The header may not have been created before the reply arrives. If it has been, its play
    // count label (tag 16) must still be blank.
    if (CollectionHeadReusableView *early = tag.header()) {
        TAKE_VIEW(Label, count, early, 16);
        QVERIFY(count->text().isEmpty());
    }
    service.releaseHeld();
    SETTLE();
    ViewTest::advance(*clock, 0.1);

    CollectionHeadReusableView *head = tag.header();
    QVERIFY(head);
    QCOMPARE(ui::frame(head), QRectF(0, 0, width, 205));
    TAKE_VIEW(ImageView, picture, head, 14);
    TAKE_VIEW(Label, title, head, 15);
    TAKE_VIEW(Label, count, head, 16);
    // Inside the 205-tall header, the picture is inset 7 on each side and is 160 tall. The title
    // starts at 167 (7 + 160) and is 20 tall, and the count starts at 187 and is 16 tall, ending
    // at 203.
    QCOMPARE(ui::frame(picture), QRectF(7, 7, width - 14, 160));
    QCOMPARE(ui::frame(title), QRectF(7, 167, width - 14, 20));
    QCOMPARE(ui::frame(count), QRectF(7, 187, width - 14, 16));
    QCOMPARE(title->textColor(), ui::rgb(43, 43, 43));
    // The play count comes from neither the featured video nor the film list: it only has to read
    // "播放: n" with n between 500 and 5000.
    const QRegularExpressionMatch match = QRegularExpression(u"^播放: (\\d+)$"_s).match(count->text());
    QVERIFY2(match.hasMatch(), qPrintable(count->text()));
    QVERIFY(match.captured(1).toInt() >= 500 && match.captured(1).toInt() <= 5000);
    // The first poster lies under the header.
    QCOMPARE(grid->frameForItem(IndexPath::forItem(0, 0)), QRectF(7, 205 + 7, 97, 164));

    ViewTest::advance(*clock, 0.5); // the busy indicator's fade
    TAP(picture);
    // With no featured video, the picture keeps its placeholder, compared as a QImage, and a tap
    // on it hands nothing to the delegate.
    if (featured) {
        QCOMPARE(title->text(), u"长河落日"_s);
        QCOMPARE(picture->imageUrl(), QUrl(featuredFilm().imageLink.toString()));
        QCOMPARE(tag.recorder.taps.size(), 1);
        QCOMPARE(RecordJson::keyText(tag.recorder.taps.first().ids), u"100007"_s);
    } else {
        QVERIFY(title->text().isEmpty());
        QVERIFY(picture->imageUrl().isEmpty());
        QVERIFY(picture->image().toImage() == CollectionHeadReusableView::placeholder().toImage());
        QVERIFY(tag.recorder.taps.isEmpty());
    }
}

void CategoryTemplateTest::headerIsDrawnAnewAtEachFill()
{
    AppManager::instance().cateListDict.insert(u"movie"_s, featuredFilm());
    TagPage tag;
    QVERIFY(load(tag));
    QSet<QString> seen;
    // Each reloadData fills the header again, and each fill must give a count in range.
    for (int fill = 0; fill < 6; ++fill) {
        tag.page->collectionView()->reloadData();
        TAKE_VIEW(Label, count, tag.header(), 16);
        const QRegularExpressionMatch match = QRegularExpression(u"^播放: (\\d+)$"_s).match(count->text());
        QVERIFY2(match.hasMatch(), qPrintable(count->text()));
        const int n = match.captured(1).toInt();
        QVERIFY2(n >= 500 && n <= 5000, qPrintable(count->text()));
        seen.insert(count->text());
    }
    // Six draws from 4501 numbers: all alike would mean the count is not drawn at each fill.
    QVERIFY(seen.size() > 1);
}

void CategoryTemplateTest::posterTapHandsItsVideo()
{
    service.setReplyBody(path, pageReply(1, 12));
    // Not the first tab, so there is no header. Item 4 is the fifth film, "片5", with playCount
    // 100*5 = 500 and id 9005.
    TagPage tag(u"film"_s, false);
    QVERIFY(load(tag));
    MovieCollectionViewCell *cell = tag.poster(4);
    QVERIFY(cell);
    TAKE_VIEW(Label, title, cell, MovieCollectionViewCell::kTitleTag);
    QCOMPARE(title->text(), u"片5"_s);
    QCOMPARE(title->textColor(), ui::rgb(43, 43, 43));
    TAKE_VIEW(Label, count, cell, MovieCollectionViewCell::kPlayCountTag);
    QCOMPARE(count->text(), u"播放: 500"_s);
    TAP(cell);
    QCOMPARE(tag.recorder.taps.size(), 1);
    QCOMPARE(RecordJson::keyText(tag.recorder.taps.first().title), u"片5"_s);
    QCOMPARE(RecordJson::keyText(tag.recorder.taps.first().ids), u"9005"_s);
}

// Faults -------------------------------------------------------------------------------------

void CategoryTemplateTest::faults_data()
{
    // Three steps times three faults make nine rows; the fault index means status 500, a malformed
    // body, or a dropped connection.
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("fault");
    const QStringList steps{u"first load"_s, u"pull-down"_s, u"pull-up"_s};
    const QStringList faults{u"status 500"_s, u"malformed body"_s, u"dropped connection"_s};
    for (const QString &step : steps)
        for (int f = 0; f < faults.size(); ++f)
            QTest::newRow(qPrintable(step + u", "_s + faults.at(f))) << step << f;
}

void CategoryTemplateTest::faults()
{
    QFETCH(QString, step);
    QFETCH(int, fault);
    // The malformed-body case uses a default HttpFault with only malformedBody set, so its status
    // is whatever the default reply carries.
    HttpFault httpFault = fault == 0 ? HttpFault::withStatus(500) : fault == 1 ? HttpFault() : HttpFault::dropped();
    httpFault.malformedBody = fault == 1;

    // Once faults are cleared, every reply is page one of three with 30 films, which the recovery
    // checks count on.
    service.setReplyBody(path, pageReply(3));
    TagPage tag;
    // A failed first load leaves the page empty and not busy. After the fault is cleared, the next
    // request again asks page one with the first-load identity.
    if (step == u"first load"_s) {
        service.setFault(path, httpFault);
        tag.page->requestWithItemType(u"动作"_s, CategoryTemplateController::kCateMovieType);
        // Only "at least one" is checked here, since a dropped connection may be sent twice.
        QTRY_VERIFY(!service.requestsTo(path).isEmpty());
        SETTLE();
        ViewTest::advance(*clock, 0.6);
        QVERIFY(!ViewTest::isBusy(tag.page->view()));
        QVERIFY(tag.page->cateArray().isEmpty());
        // The next activation of the tab asks page one again.
        service.clearFaults();
        QVERIFY(load(tag));
        const ServerRequest again = service.requestsTo(path).last();
        QCOMPARE(again.param(u"pageNo"_s), u"1"_s);
        QCOMPARE(manager().sentRequests().last().identity, u"C_CATEMOVIE_TYPE"_s);
        QCOMPARE(tag.page->cateArray().size(), 30);
        QVERIFY(!ViewTest::isBusy(tag.page->view()));
        return;
    }

    QVERIFY(load(tag));
    // Page two is shown, so a failed pull-down has pages to go back to.
    tag.page->footerControl()->beginRefreshing();
    waitFor(2);
    SETTLE();
    ViewTest::advance(*clock, 0.6);
    QCOMPARE(tag.page->cateArray().size(), 60);

    service.setFault(path, httpFault);
    // The same fault is applied to whichever pull the row names, and afterwards both controls must
    // be idle.
    RefreshControl *control = step == u"pull-down"_s ? tag.page->headerControl() : tag.page->footerControl();
    control->beginRefreshing();
    // Qt's network layer may send a request again once when its connection drops.
    QTRY_VERIFY(service.requestsTo(path).size() >= 3);
    SETTLE();
    ViewTest::advance(*clock, 0.6);
    QVERIFY(!control->isRefreshing());
    QVERIFY(!tag.page->headerControl()->isRefreshing() && !tag.page->footerControl()->isRefreshing());
    QVERIFY(!ViewTest::isBusy(tag.page->view()));
    // A failed pull keeps the 60 films already shown, for pull-down as well as pull-up.
    QCOMPARE(tag.page->cateArray().size(), 60);

    // The next pull-up asks for the page that did not come (three), not one past it.
    service.clearFaults();
    // The count is taken after any resent requests, so waiting for one more is exact however many
    // retries there were.
    const int asked = int(service.requestsTo(path).size());
    tag.page->footerControl()->beginRefreshing();
    QCOMPARE(waitFor(asked + 1).last().param(u"pageNo"_s), u"3"_s);
    SETTLE();
    ViewTest::advance(*clock, 0.6);
    QCOMPARE(tag.page->cateArray().size(), 90);
}

// Two pages under one holder share the service path. Their held replies are released out of order
// to check that each page keeps only the reply to its own request.
void CategoryTemplateTest::crossingRepliesReachTheirOwnPages()
{
    service.setFault(path, HttpFault::held());
    TagPage films(u"film"_s, true);
    auto tvPage = std::make_unique<CategoryTemplateController>(u"tv"_s);
    TapRecorder tvTaps;
    tvPage->setCategoryTemplateDelegate(&tvTaps);
    QPointer<CategoryTemplateController> tv = tvPage.get();
    // The tv page joins the same holder but gets its own delegate, so taps and data from the two
    // pages stay apart.
    films.holder->addChildViewController(std::move(tvPage));
    ui::setFrame(tv->view(), QRectF(0, 64, 320, 568 - 64));

    films.page->requestWithItemType(u"动作"_s, CategoryTemplateController::kCateMovieType);
    tv->requestWithItemType(u"都市"_s, CategoryTemplateController::kCateMovieType);
    waitFor(2);
    // The later request's reply comes first.
    service.releaseOneHeld([](const ServerRequest &r) { return r.param(u"columnType"_s) == u"tv"_s; });
    QTRY_VERIFY(!tv->cateArray().isEmpty());
    QVERIFY(films.page->cateArray().isEmpty());
    service.releaseOneHeld([](const ServerRequest &r) { return r.param(u"columnType"_s) == u"film"_s; });
    SETTLE();
    ViewTest::advance(*clock, 0.1);

    QCOMPARE(films.page->cateArray().size(), 6);
    QCOMPARE(tv->cateArray().size(), 6);
    // The sample catalogue gives film entries classId "M" and tv entries "T", so a crossed reply
    // would show up here.
    for (const MovieListModel &item : films.page->cateArray())
        QCOMPARE(RecordJson::keyText(item.classId), u"M"_s);
    for (const MovieListModel &item : tv->cateArray())
        QCOMPARE(RecordJson::keyText(item.classId), u"T"_s);
    QVERIFY(!ViewTest::isBusy(films.page->view()));
    QVERIFY(!ViewTest::isBusy(tv->view()));
}

// QTEST_MAIN provides main() and runs each private slot. The moc include is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(CategoryTemplateTest)
#include "tst_categorytemplate.moc"
