// A cartoon figure's films and a celebrity's detail against the sample service: their
// requests, the profile header, paging, faults, and what a poster tap and the hand-over to the
// remote control push.
#include "AppManager.h"
#include "AppSettings.h"
#include "AppTheme.h"
#include "BrowsePages.h"
#include "CartoonMovieViewController.h"
#include "ControlViewController.h"
#include "Controls.h"
#include "FakeMoviePlayer.h"
#include "Images.h"
#include "MovieCollectionViewCell.h"
#include "RefreshControl.h"
#include "RemoteServerManager.h"
#include "SampleService.h"
#include "Scheduler.h"
#include "ScopedTheme.h"
#include "ScreenTest.h"
#include "StarDetailReusableView.h"
#include "StarDetailViewController.h"
#include "VideoPlayViewController.h"

#include <QFontMetricsF>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace BrowseTest;

namespace {

RemoteServerManager &manager()
{
    return RemoteServerManager::shareInstance();
}

// The identities alone of what the screens asked to send, in order.
QStringList sentNames()
{
    QStringList out;
    for (const auto &request : manager().sentRequests())
        out << request.identity;
    return out;
}

// Views sit on whole points; the layout's frames keep fractions.
bool near(const QRectF &actual, const QRectF &expected)
{
    // Each of x, y, width and height may differ by at most half a point. For example, an expected
    // width of 187.5 passes against an actual 188 but not against 189.
    return qAbs(actual.x() - expected.x()) <= 0.5 && qAbs(actual.y() - expected.y()) <= 0.5 &&
           qAbs(actual.width() - expected.width()) <= 0.5 && qAbs(actual.height() - expected.height()) <= 0.5;
}

// A person of the sample catalogue with related videos.
const QString kStar = u"白景行"_s;

// One of the two screens, pushed over a tab root as the column screen pushes it.
struct Screen
{
    // Chooses which controller the constructor builds. The accessors below branch on which
    // QPointer is set, not on this value.
    enum Kind { Films, Star };

    // Builds a navigation stack whose root is a plain CustomViewController and pushes the chosen
    // screen on top of it without animation. The screen therefore sits one level deep.
    Screen(Kind kind, const QString &name)
        : kind(kind)
    {
        auto nav = std::make_unique<CustomNavigationController>(std::make_unique<CustomViewController>());
        // made holds the new screen as its base type until the push. films or star keeps a
        // guarded, non-owning pointer to the same object.
        std::unique_ptr<CustomViewController> made;
        if (kind == Films) {
            auto screen = std::make_unique<CartoonMovieViewController>(name);
            films = screen.get();
            made = std::move(screen);
        } else {
            auto screen = std::make_unique<StarDetailViewController>(name);
            star = screen.get();
            made = std::move(screen);
        }
        made->hidesBottomBarWhenPushed = true;
        // The raw pointers are taken before the unique_ptrs are moved away, because after the
        // moves both made and nav are empty.
        controller = made.get();
        navigation = nav.get();
        nav->pushViewController(std::move(made), false);
        // The window takes ownership of the whole stack, so the screen lives as long as this
        // Screen's window member.
        window->setRootViewController(std::move(nav));
    }

    // Each accessor forwards to films when it is set and otherwise to star. The constructor sets
    // exactly one of the two.
    CollectionView *grid() const { return films ? films->collectionView() : star->collectionView(); }
    const QList<MovieListModel> &rows() const { return films ? films->cartoonMovieArr() : star->starMovieArr(); }
    RefreshControl *header() const { return films ? films->headerControl() : star->headerControl(); }
    RefreshControl *footer() const { return films ? films->footerControl() : star->footerControl(); }
    QWidget *view() const { return controller->view(); }
    VideoPlayDelegate *asDelegate() const
    {
        // Both casts go through the concrete type, so the result is the VideoPlayDelegate base of
        // the same object. That is the pointer the video screen is expected to hold as its
        // delegate.
        return films ? static_cast<VideoPlayDelegate *>(films.data()) : static_cast<VideoPlayDelegate *>(star.data());
    }
    StarDetailReusableView *profileHeader() const
    {
        // qobject_cast yields null when section 0 has no header view or when its header is of
        // another type.
        return qobject_cast<StarDetailReusableView *>(grid()->supplementaryView(CollectionElementKind::Header, 0));
    }
    QString more() const
    {
        // Gives the request identities each screen uses for a pull-up page and for a pull-down
        // reload, taken from the controllers' own constants.
        return films ? CartoonMovieViewController::kCartoonMoreMovieType : StarDetailViewController::kStarMovieMoreType;
    }
    QString refresh() const
    {
        return films ? CartoonMovieViewController::kCartoonRefreshMovieType
                     : StarDetailViewController::kStarMovieRefreshType;
    }

    Kind kind;
    ViewTest::TestWindow window;
    // Guarded pointers into objects the window owns. They turn null if the stack is torn down,
    // instead of dangling.
    QPointer<NavigationController> navigation;
    QPointer<CustomViewController> controller;
    QPointer<CartoonMovieViewController> films;
    QPointer<StarDetailViewController> star;
};

} // namespace

// The sample service is started once in initTestCase and shared state is reset in init before
// every slot. Each slot ending in _data feeds rows to the slot of the same name.
class FigureFilmsStarDetailTest : public QObject, public ScreenTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void filmsSearchTheEscapedName();
    void filmsPageThroughThreePages();
    void filmsFindingNothingEndTheIndicator();
    void detailSendsProfileThenPage();
    void detailHeader_data();
    void detailHeader();
    void detailProfileWithoutPayload();
    void detailTotalComesFromTheFirstPage();
    void detailBackFromTheVideoSendsNothing();
    void posterOpensTheVideo_data();
    void posterOpensTheVideo();
    void handOverPushesTheRemoteControl_data();
    void handOverPushesTheRemoteControl();
    void faults_data();
    void faults();

private:
    // The films screen pages through the search path and the detail screen through the
    // related-videos path. The profile path belongs to the detail screen alone.
    QString listPath(Screen::Kind kind) const { return kind == Screen::Films ? searchPath : relatedPath; }
    QList<ServerRequest> waitFor(const QString &path, int count);
    // The screen with its first page in and the busy indicator gone.
    bool open(std::unique_ptr<Screen> &screen, Screen::Kind kind, const QString &name);

    ScopedTheme theme{AppTheme::theme()};
    QString searchPath, relatedPath, profilePath;
    // Rebuilt in every init and dropped in cleanup, so each slot starts with fresh
    // FakeMoviePlayers.
    std::unique_ptr<FakeMoviePlayers> players;
};

void FigureFilmsStarDetailTest::initTestCase()
{
    // Every slot needs the service, so a failed start stops the run here.
    QVERIFY(startService());
    // Only the path of each service URL is kept, because requestsTo() and the fault settings are
    // keyed by path.
    searchPath = service.serviceUrl(u"video.q"_s).path();
    relatedPath = service.serviceUrl(u"recmd.people.related"_s).path();
    profilePath = service.serviceUrl(u"top.starProfile"_s).path();
    collectToasts();
}

void FigureFilmsStarDetailTest::init()
{
    resetState();
    players = std::make_unique<FakeMoviePlayers>();
}

void FigureFilmsStarDetailTest::cleanup()
{
    tearDown();
    players.reset();
}

QList<ServerRequest> FigureFilmsStarDetailTest::waitFor(const QString &path, int count)
{
    // QTRY_COMPARE returns from the function it sits in when it fails, so it is wrapped in a
    // lambda called at once. On a timeout the failure is recorded and the method still returns
    // whatever requests have arrived.
    [&] { QTRY_COMPARE(service.requestsTo(path).size(), count); }();
    return service.requestsTo(path);
}

bool FigureFilmsStarDetailTest::open(std::unique_ptr<Screen> &screen, Screen::Kind kind, const QString &name)
{
    // Replaces any earlier screen held by the caller's pointer. It then waits up to ten seconds
    // for the first list request to reach the service, and for settle() to succeed.
    screen = std::make_unique<Screen>(kind, name);
    if (!QTest::qWaitFor([&] { return !service.requestsTo(listPath(kind)).isEmpty(); }, 10000) || !settle())
        return false;
    ViewTest::advance(*clock, 0.5); // the busy indicator's fade
    // Succeeds only if the first page filled at least one row and no busy indicator remains. A
    // reply with no rows makes it return false.
    return !screen->rows().isEmpty() && !ViewTest::isBusy(screen->view());
}

// A figure's films ---------------------------------------------------------------------------

void FigureFilmsStarDetailTest::filmsSearchTheEscapedName()
{
    // Holding the search reply keeps the screen in its loading state, so the request and the busy
    // indicator can be checked before any reply arrives. releaseHeld() at the end lets the request
    // finish.
    service.setFault(searchPath, HttpFault::held());
    // The name holds a space and an ampersand, which must reach the service escaped instead of
    // splitting the query.
    Screen screen(Screen::Films, u"小熊 & 朋友"_s);
    const ServerRequest sent = waitFor(searchPath, 1).first();
    QCOMPARE(sent.method, QByteArray("POST"));
    // queryKeys lists the keys in the order they were sent. key is the sixth, which is why
    // queryPairs.at(5) is read raw below.
    QCOMPARE(queryKeys(sent),
             (QStringList{u"appKey"_s, u"appScrect"_s, u"pageNo"_s, u"pageSize"_s, u"columnType"_s, u"key"_s}));
    QCOMPARE(sent.param(u"pageNo"_s), u"1"_s);
    QCOMPARE(sent.param(u"pageSize"_s), u"30"_s);
    QCOMPARE(sent.param(u"columnType"_s), u"all"_s);
    // The raw pair is compared instead of param(), so the escaped form on the wire is what gets
    // checked: the space shows as %20 and the ampersand as %26.
    QCOMPARE(sent.queryPairs.at(5).second, u"%E5%B0%8F%E7%86%8A%20%26%20%E6%9C%8B%E5%8F%8B"_s);
    // Only the first-page identity has been handed over at this point.
    QCOMPARE(sentNames(), QStringList{u"C_CARTOON_MOVIE_TYPE"_s});
    QCOMPARE(ViewTest::busyIndicators(screen.view()), 1);
    const QRectF grid = ui::frame(screen.grid());
    // The grid starts below the 44-point bar and fills the rest, so its height is the view's
    // height minus 44.
    QCOMPARE(grid.topLeft(), QPointF(0, 44));
    QCOMPARE(grid.size(), QSizeF(320, screen.view()->height() - 44));
    // The bar's title label may not exist at all. Either way, the films screen shows no title.
    QVERIFY(!screen.films->m_viewNaviBar()->m_labelTitle() ||
            screen.films->m_viewNaviBar()->m_labelTitle()->text().isEmpty());
    service.releaseHeld();
}

void FigureFilmsStarDetailTest::filmsPageThroughThreePages()
{
    std::unique_ptr<Screen> screen;
    // The sample's three-page search word gives three pages, so the loop below reaches the end
    // after pages two and three.
    QVERIFY(open(screen, Screen::Films, SampleService::threePageSearchWord()));
    QCOMPARE(screen->rows().size(), 30);
    QCOMPARE(screen->grid()->frameForItem(IndexPath::forItem(0, 0)), QRectF(7, 7, 97, 164));
    const MovieListModel first = screen->rows().first();
    // The request log grows by one per page, so waitFor(searchPath, page) returns this page's own
    // request as the last one.
    for (int page = 2; page <= 3; ++page) {
        screen->footer()->beginRefreshing();
        const ServerRequest sent = waitFor(searchPath, page).last();
        QCOMPARE(sent.param(u"pageNo"_s), QString::number(page));
        QCOMPARE(sent.param(u"key"_s), SampleService::threePageSearchWord());
        QCOMPARE(sentNames().last(), u"C_CARTOON_MORE_MOVIE_TYPE"_s);
        SETTLE();
        // New rows are appended only half a second after the reply. For page 2, the count is still
        // 30 at 0.45 s and above 30 by 0.55 s.
        ViewTest::advance(*clock, 0.45);
        QCOMPARE(screen->rows().size(), 30 * (page - 1));
        ViewTest::advance(*clock, 0.1);
        QVERIFY(screen->rows().size() > 30 * (page - 1));
        QVERIFY(!screen->footer()->isRefreshing());
    }
    // Past the last page no request is sent. The footer still spins for between 0.25 and 0.35 s
    // before it ends.
    const qsizetype shown = screen->rows().size();
    const qsizetype sends = manager().sentRequests().size();
    screen->footer()->beginRefreshing();
    ViewTest::advance(*clock, 0.25);
    QVERIFY(screen->footer()->isRefreshing());
    ViewTest::advance(*clock, 0.1);
    QVERIFY(!screen->footer()->isRefreshing());
    QCOMPARE(manager().sentRequests().size(), sends);

    // A pull-down goes back to page one with the refresh identity. Its reply replaces the shown
    // rows, again only after half a second, so at 0.45 s the three-page total still shows.
    screen->header()->beginRefreshing();
    QCOMPARE(waitFor(searchPath, 4).last().param(u"pageNo"_s), u"1"_s);
    QCOMPARE(sentNames().last(), u"C_CARTOON_REFRESH_MOVIE_TYPE"_s);
    SETTLE();
    ViewTest::advance(*clock, 0.45);
    QCOMPARE(screen->rows().size(), shown);
    ViewTest::advance(*clock, 0.1);
    // After the replacement one page of 30 remains, starting with the same first video as before.
    QCOMPARE(screen->rows().size(), 30);
    QCOMPARE(screen->rows().first().ids, first.ids);
    QVERIFY(!screen->header()->isRefreshing());
}

void FigureFilmsStarDetailTest::filmsFindingNothingEndTheIndicator()
{
    // A search with no match must still end the busy indicator and leave the grid with zero items.
    Screen screen(Screen::Films, u"没有这个卡通"_s);
    waitFor(searchPath, 1);
    SETTLE();
    ViewTest::advance(*clock, 0.5);
    QVERIFY(screen.rows().isEmpty());
    QCOMPARE(screen.grid()->numberOfItems(0), 0);
    QVERIFY(!ViewTest::isBusy(screen.view()));
}

// A celebrity's detail -----------------------------------------------------------------------

void FigureFilmsStarDetailTest::detailSendsProfileThenPage()
{
    // Both replies are held, so the requests and the bar can be checked before either answer
    // arrives.
    service.setFault(profilePath, HttpFault::held());
    service.setFault(relatedPath, HttpFault::held());
    const QString name = u"顾 & 南"_s;
    Screen screen(Screen::Star, name);
    // The profile identity is handed over before the first page of related videos.
    QCOMPARE(sentNames(), (QStringList{u"STAR_IDENTITY"_s, u"STAR_MOVIE_TYPE"_s}));
    const ServerRequest profile = waitFor(profilePath, 1).first();
    const ServerRequest related = waitFor(relatedPath, 1).first();
    // The same escaped name goes into both requests: as the third pair of the profile request and
    // the sixth of the related one.
    const QString escaped = u"%E9%A1%BE%20%26%20%E5%8D%97"_s;
    QCOMPARE(profile.method, QByteArray("POST"));
    QCOMPARE(queryKeys(profile), (QStringList{u"appKey"_s, u"appScrect"_s, u"name"_s}));
    QCOMPARE(profile.queryPairs.at(2).second, escaped);
    QCOMPARE(related.method, QByteArray("POST"));
    // The related request lists pageSize before pageNo, the reverse of the order the search
    // request uses.
    QCOMPARE(queryKeys(related),
             (QStringList{u"appKey"_s, u"appScrect"_s, u"pageSize"_s, u"pageNo"_s, u"columnType"_s, u"name"_s}));
    QCOMPARE(related.param(u"pageSize"_s), u"30"_s);
    QCOMPARE(related.param(u"pageNo"_s), u"1"_s);
    QCOMPARE(related.param(u"columnType"_s), u"all"_s);
    QCOMPARE(related.queryPairs.at(5).second, escaped);
    QCOMPARE(ViewTest::busyIndicators(screen.view()), 1);
    // The detail screen titles its bar with the name as given, unescaped.
    QCOMPARE(screen.star->m_viewNaviBar()->m_labelTitle()->text(), name);
    // A removed view is deleted on the next turn of the event loop.
    QTRY_VERIFY(!screen.star->m_viewNaviBar()->toolView());
    service.releaseHeld();
}

void FigureFilmsStarDetailTest::detailHeader_data()
{
    // Rows vary which reply arrives first and the screen width, because the header's height
    // depends on how the profile text wraps at that width.
    QTest::addColumn<bool>("profileFirst");
    QTest::addColumn<int>("width");
    QTest::newRow("profile first") << true << 320;
    QTest::newRow("page first") << false << 320;
    QTest::newRow("page first, wider screen") << false << 375;
}

void FigureFilmsStarDetailTest::detailHeader()
{
    QFETCH(bool, profileFirst);
    QFETCH(int, width);
    // Width 320 pairs with a height of 568, and the 375-wide row with 667.
    const DeviceProfile device{width, width == 320 ? 568 : 667, 2};
    service.setFault(profilePath, HttpFault::held());
    service.setFault(relatedPath, HttpFault::held());
    // The screen is built here instead of through Screen, so its window can use this row's device.
    auto nav = std::make_unique<CustomNavigationController>(std::make_unique<CustomViewController>());
    ViewTest::TestWindow window(device);
    auto made = std::make_unique<StarDetailViewController>(kStar);
    QPointer<StarDetailViewController> screen = made.get();
    nav->pushViewController(std::move(made), false);
    window->setRootViewController(std::move(nav));
    waitFor(profilePath, 1);
    waitFor(relatedPath, 1);
    // Before either reply the header is 42 points tall across the full width.
    ViewTest::advance(*clock, 0.1);
    CollectionView *grid = screen->collectionView();
    QCOMPARE(grid->frameForSupplementaryElement(CollectionElementKind::Header, 0), QRectF(0, 0, width, 42));

    const QString first = profileFirst ? profilePath : relatedPath;
    const QString second = profileFirst ? relatedPath : profilePath;
    // releaseOneHeld lets only the request to the chosen path through, so the row sets which reply
    // comes first.
    service.releaseOneHeld([&](const ServerRequest &r) { return r.path == first; });
    // With profileFirst the wait is for the profile model; otherwise it is for the first video
    // rows.
    QTRY_VERIFY(profileFirst ? screen->starDetailModel().has_value() : !screen->starMovieArr().isEmpty());
    if (!profileFirst) {
        // The videos are in; the header waits, empty, for the profile.
        QCOMPARE(grid->frameForSupplementaryElement(CollectionElementKind::Header, 0), QRectF(0, 0, width, 42));
        // The first cell starts 7 points below the 42-point header, at y 49.
        QCOMPARE(grid->frameForItem(IndexPath::forItem(0, 0)), QRectF(7, 42 + 7, 97, 164));
        auto *empty = qobject_cast<StarDetailReusableView *>(grid->supplementaryView(CollectionElementKind::Header, 0));
        QVERIFY(empty);
        // The header's subviews are found by tag: 9 is the portrait, 10 the name, and 11 to 13 the
        // region, birthday and profile labels.
        TAKE_VIEW(Label, name, empty, 10);
        QVERIFY(name->text().isEmpty());
        TAKE_VIEW(ImageView, portrait, empty, 9);
        QVERIFY(portrait->isHidden());
    }
    service.releaseOneHeld([&](const ServerRequest &r) { return r.path == second; });
    SETTLE();
    ViewTest::advance(*clock, 0.5);
    QVERIFY(screen->starDetailModel().has_value());
    QVERIFY(!screen->starMovieArr().isEmpty());
    QVERIFY(!ViewTest::isBusy(screen->view()));

    const StarDetailModel &model = *screen->starDetailModel();
    QCOMPARE(RecordJson::keyText(model.name), kStar);
    const QString text = u"简介: "_s + RecordJson::keyText(model.profile) + u"\n\n相关影片"_s;
    // The expected height is measured with the 15-point system font and word wrap over the width
    // minus 7 points on each side. A 320 screen wraps at 306 points and a 375 screen at 361.
    const qreal h =
        QFontMetricsF(ui::systemFont(15)).boundingRect(QRectF(0, 0, width - 14, 1e6), Qt::TextWordWrap, text).height();
    QVERIFY(h > 3 * QFontMetricsF(ui::systemFont(15)).height()); // a long profile wraps
    // Three 26-point labels start at y 25 and end at 103, where the wrapped profile starts. The
    // header is therefore 103 plus the profile's height.
    QCOMPARE(grid->frameForSupplementaryElement(CollectionElementKind::Header, 0), QRectF(0, 0, width, 103 + h));
    // The first cell starts 7 points below that header.
    QCOMPARE(grid->frameForItem(IndexPath::forItem(0, 0)), QRectF(7, 103 + h + 7, 97, 164));

    auto *head = qobject_cast<StarDetailReusableView *>(grid->supplementaryView(CollectionElementKind::Header, 0));
    QVERIFY(head);
    TAKE_VIEW(ImageView, portrait, head, 9);
    TAKE_VIEW(Label, name, head, 10);
    TAKE_VIEW(Label, region, head, 11);
    TAKE_VIEW(Label, birthday, head, 12);
    TAKE_VIEW(Label, profile, head, 13);
    QCOMPARE(name->text(), u"姓名: "_s + kStar);
    QCOMPARE(region->text(), u"地区: "_s + RecordJson::keyText(model.region));
    QCOMPARE(birthday->text(), u"生日: "_s + RecordJson::keyText(model.birthday));
    QCOMPARE(profile->text(), text);
    // Label frames can hold fractions, such as 187.5 for half of a 375 width, so they are compared
    // with near().
    QVERIFY(near(ui::frame(name), QRectF(7, 25, width / 2.0, 26)));
    QVERIFY(near(ui::frame(region), QRectF(7, 51, width / 2.0, 26)));
    QVERIFY(near(ui::frame(birthday), QRectF(7, 77, width / 2.0, 26)));
    QVERIFY(near(ui::frame(profile), QRectF(7, 103, width - 14, h)));
    QCOMPARE(profile->numberOfLines(), 0);
    QCOMPARE(name->font(), ui::systemFont(15));
    // The portrait is an 84-point square with a 42-point corner radius, so masking makes it round.
    // Its x of width minus 131 leaves 47 points to the right edge.
    QCOMPARE(ui::frame(portrait), QRectF(width - 131, 17, 84, 84));
    QVERIFY(!portrait->isHidden());
    QCOMPARE(portrait->layer().cornerRadius, 42.0);
    QVERIFY(portrait->layer().masksToBounds);
    QCOMPARE(portrait->layer().borderWidth, 1.0);
    QCOMPARE(portrait->imageUrl(), QUrl(RecordJson::keyText(model.image)));
}

void FigureFilmsStarDetailTest::detailProfileWithoutPayload()
{
    // The profile reply carries only a 404 response status and no profile data. The screen still
    // stores a model for it.
    service.setReplyBody(profilePath, R"({"responseStatus":{"code":"404","msg":"没有找到这位明星"}})");
    std::unique_ptr<Screen> screen;
    QVERIFY(open(screen, Screen::Star, kStar));
    QVERIFY(screen->star->starDetailModel().has_value());
    StarDetailReusableView *head = screen->profileHeader();
    QVERIFY(head);
    TAKE_VIEW(Label, name, head, 10);
    TAKE_VIEW(Label, region, head, 11);
    TAKE_VIEW(Label, birthday, head, 12);
    TAKE_VIEW(Label, profile, head, 13);
    TAKE_VIEW(ImageView, portrait, head, 9);
    // Each label keeps its prefix with nothing after it. The portrait has no URL and shows the
    // bundled default image.
    QCOMPARE(name->text(), u"姓名: "_s);
    QCOMPARE(region->text(), u"地区: "_s);
    QCOMPARE(birthday->text(), u"生日: "_s);
    QCOMPARE(profile->text(), u"简介: \n\n相关影片"_s);
    QVERIFY(!portrait->isHidden());
    QVERIFY(portrait->imageUrl().isEmpty());
    QVERIFY(portrait->image().toImage() == Images::named(u"Tolva_Default_Small"_s).toImage());
}

void FigureFilmsStarDetailTest::detailTotalComesFromTheFirstPage()
{
    // The first page's reply reports three pages, and that total is the one the screen keeps for
    // its limit.
    service.setReplyBody(relatedPath, listReply(3));
    std::unique_ptr<Screen> screen;
    QVERIFY(open(screen, Screen::Star, kStar));
    // A pull-down that says one page and a pull-up that says nine change nothing of the three.
    service.setReplyBody(relatedPath, listReply(1));
    screen->header()->beginRefreshing();
    waitFor(relatedPath, 2);
    SETTLE();
    ViewTest::advance(*clock, 0.6);
    service.setReplyBody(relatedPath, listReply(9, 30, u"二"_s));
    screen->footer()->beginRefreshing();
    // The pull-down reset the screen to page one, so the pull-ups after it ask for page two and
    // then page three.
    QCOMPARE(waitFor(relatedPath, 3).last().param(u"pageNo"_s), u"2"_s);
    SETTLE();
    ViewTest::advance(*clock, 0.6);
    screen->footer()->beginRefreshing();
    QCOMPARE(waitFor(relatedPath, 4).last().param(u"pageNo"_s), u"3"_s);
    SETTLE();
    ViewTest::advance(*clock, 0.6);
    // Page one from the pull-down plus pages two and three gives 3 × 30 = 90 rows.
    QCOMPARE(screen->rows().size(), 90);
    const qsizetype sends = manager().sentRequests().size();
    // A fourth pull-up, past the three-page total, sends nothing, and the footer ends within 0.35
    // s.
    screen->footer()->beginRefreshing();
    ViewTest::advance(*clock, 0.35);
    QVERIFY(!screen->footer()->isRefreshing());
    QCOMPARE(manager().sentRequests().size(), sends);
}

void FigureFilmsStarDetailTest::detailBackFromTheVideoSendsNothing()
{
    std::unique_ptr<Screen> screen;
    QVERIFY(open(screen, Screen::Star, kStar));
    const qsizetype rows = screen->rows().size();
    // Scrolling first makes sure the grid has a cell for the item to tap.
    screen->grid()->scrollToItem(IndexPath::forItem(0, 0), false);
    TAP(screen->grid()->cellForItem(IndexPath::forItem(0, 0)));
    ViewTest::advance(*clock, 0.5);
    QVERIFY(qobject_cast<VideoPlayViewController *>(screen->navigation->topViewController()));
    SETTLE();
    // The log is cleared and the send count taken once the video screen is up, so only what the
    // pop causes is checked.
    service.clearRequestLog();
    const qsizetype sends = manager().sentRequests().size();
    screen->navigation->popViewController(false);
    ViewTest::advance(*clock, 0.5);
    QCOMPARE(screen->navigation->topViewController(), screen->controller.data());
    QCOMPARE(manager().sentRequests().size(), sends);
    QVERIFY(service.requestsTo(profilePath).isEmpty() && service.requestsTo(relatedPath).isEmpty());
    // Coming back shows the same rows without asking for the profile or the list again.
    QCOMPARE(screen->rows().size(), rows);
    // The bar stays without tool buttons at every appearance.
    QTRY_VERIFY(!screen->star->m_viewNaviBar()->toolView());
}

// Both screens -------------------------------------------------------------------------------

void FigureFilmsStarDetailTest::posterOpensTheVideo_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("item");
    QTest::newRow("films, first") << int(Screen::Films) << 0;
    QTest::newRow("films, fifth") << int(Screen::Films) << 4;
    QTest::newRow("detail, first") << int(Screen::Star) << 0;
    QTest::newRow("detail, second") << int(Screen::Star) << 1;
}

void FigureFilmsStarDetailTest::posterOpensTheVideo()
{
    QFETCH(int, kind);
    QFETCH(int, item);
    std::unique_ptr<Screen> screen;
    // The films screen uses the three-page search word so it has at least five rows to tap.
    QVERIFY(open(screen, Screen::Kind(kind), kind == Screen::Films ? SampleService::threePageSearchWord() : kStar));
    QVERIFY(screen->rows().size() > item);
    screen->grid()->scrollToItem(IndexPath::forItem(item, 0), false);
    auto *cell = qobject_cast<MovieCollectionViewCell *>(screen->grid()->cellForItem(IndexPath::forItem(item, 0)));
    QVERIFY(cell);
    const MovieListModel tapped = screen->rows().at(item);
    // The title label is found by the cell's own tag constant.
    TAKE_VIEW(Label, title, cell, MovieCollectionViewCell::kTitleTag);
    QCOMPARE(title->text(), RecordJson::keyText(tapped.title));
    QCOMPARE(title->textColor(), ui::rgb(43, 43, 43));
    TAP(cell);
    ViewTest::advance(*clock, 0.5);
    auto *video = qobject_cast<VideoPlayViewController *>(screen->navigation->topViewController());
    QVERIFY(video);
    // The tapped poster opens as VOD_TYPE. The video screen gets the row's title, ids, video id
    // and class id, and the screen itself as delegate.
    QCOMPARE(video->movieType(), u"VOD_TYPE"_s);
    QCOMPARE(video->playVideoName(), tapped.title);
    QCOMPARE(video->playIds(), tapped.ids);
    QCOMPARE(video->playVideoIds(), tapped.videoId);
    QCOMPARE(video->playClassIds(), tapped.classId);
    QCOMPARE(video->videoPlayDelegate(), screen->asDelegate());
}

void FigureFilmsStarDetailTest::handOverPushesTheRemoteControl_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("films") << int(Screen::Films);
    QTest::newRow("detail") << int(Screen::Star);
}

void FigureFilmsStarDetailTest::handOverPushesTheRemoteControl()
{
    QFETCH(int, kind);
    // The first page is not awaited, because the hand-over only needs the screen on the stack.
    Screen screen(Screen::Kind(kind), kind == Screen::Films ? u"小熊"_s : kStar);
    SETTLE();
    const QVariantMap videoDict{
        {"videoId", "vd100001"}, {"videoType", "film"}, {"videoName", "长河落日"}, {"seriesIndex", 2}};
    // Called through the delegate interface, as the video screen would call it.
    screen.asDelegate()->showBeamoControlViewWithData(videoDict);
    ViewTest::advance(*clock, 0.5);
    auto *control = qobject_cast<ControlViewController *>(screen.navigation->topViewController());
    QVERIFY(control);
    // The control screen receives the same map unchanged and is set to hide the bottom bar.
    QCOMPARE(control->videoDict(), videoDict);
    QVERIFY(control->hidesBottomBarWhenPushed);
}

void FigureFilmsStarDetailTest::faults_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("fault");
    const QStringList steps{u"first load"_s, u"pull-down"_s, u"pull-up"_s};
    const QStringList faults{u"status 500"_s, u"malformed body"_s, u"dropped connection"_s};
    // Every combination of screen, step and fault makes one row: 2 × 3 × 3 = 18 rows, named like
    // "films, pull-up, status 500".
    for (int kind : {int(Screen::Films), int(Screen::Star)})
        for (const QString &step : steps)
            for (int f = 0; f < faults.size(); ++f)
                QTest::newRow(
                    qPrintable((kind == Screen::Films ? u"films, "_s : u"detail, "_s) + step + u", "_s + faults.at(f)))
                    << kind << step << f;
}

void FigureFilmsStarDetailTest::faults()
{
    QFETCH(int, kind);
    QFETCH(QString, step);
    QFETCH(int, fault);
    // Fault 0 replies with status 500, fault 1 with a default fault whose body is malformed, and
    // fault 2 drops the connection. malformedBody is set only for fault 1.
    HttpFault httpFault = fault == 0 ? HttpFault::withStatus(500) : fault == 1 ? HttpFault() : HttpFault::dropped();
    httpFault.malformedBody = fault == 1;
    const QString at = listPath(Screen::Kind(kind));
    const QString name = kind == Screen::Films ? u"小熊"_s : kStar;
    // Replies report three pages, so after pages one and two a pull-up still has page three to ask
    // for.
    service.setReplyBody(at, listReply(3));

    if (step == u"first load"_s) {
        service.setFault(at, httpFault);
        // On the detail screen the profile request fails too, so neither the header nor the list
        // gets data.
        if (kind == Screen::Star)
            service.setFault(profilePath, httpFault);
        Screen screen(Screen::Kind(kind), name);
        QTRY_VERIFY(!service.requestsTo(at).isEmpty());
        SETTLE();
        ViewTest::advance(*clock, 0.6);
        QVERIFY(!ViewTest::isBusy(screen.view()));
        QVERIFY(screen.rows().isEmpty());
        if (screen.star)
            QVERIFY(!screen.star->starDetailModel()); // the empty header stays
        // A pull-down then asks the first page again.
        service.clearFaults();
        // Counting before the pull-down lets the wait see the new request, whatever retries came
        // before it.
        const qsizetype asked = service.requestsTo(at).size();
        screen.header()->beginRefreshing();
        QTRY_VERIFY(service.requestsTo(at).size() > asked);
        QCOMPARE(service.requestsTo(at).last().param(u"pageNo"_s), u"1"_s);
        SETTLE();
        ViewTest::advance(*clock, 0.6);
        // After the failed first load, a pull-down loads page one normally.
        QCOMPARE(screen.rows().size(), 30);
        QVERIFY(!screen.header()->isRefreshing());
        return;
    }

    std::unique_ptr<Screen> screen;
    QVERIFY(open(screen, Screen::Kind(kind), name));
    // Page two is loaded first, so a failed pull-down or pull-up can be seen to leave the 60 rows
    // in place.
    screen->footer()->beginRefreshing();
    waitFor(at, 2);
    SETTLE();
    ViewTest::advance(*clock, 0.6);
    QCOMPARE(screen->rows().size(), 60);

    // The fault is set only after two good pages.
    service.setFault(at, httpFault);
    RefreshControl *control = step == u"pull-down"_s ? screen->header() : screen->footer();
    control->beginRefreshing();
    // Qt's network layer may send a request again once when its connection drops.
    QTRY_VERIFY(service.requestsTo(at).size() >= 3);
    SETTLE();
    ViewTest::advance(*clock, 0.6);
    // Both controls end their refresh and the 60 rows stay, whether the failed step was a
    // pull-down or a pull-up.
    QVERIFY(!screen->header()->isRefreshing() && !screen->footer()->isRefreshing());
    QVERIFY(!ViewTest::isBusy(screen->view()));
    QCOMPARE(screen->rows().size(), 60);

    // The next pull-up asks for the page that did not come (three), not one past it.
    service.clearFaults();
    const int asked = int(service.requestsTo(at).size());
    screen->footer()->beginRefreshing();
    // The count taken just before lets the wait find the new request as the last one.
    QCOMPARE(waitFor(at, asked + 1).last().param(u"pageNo"_s), u"3"_s);
    SETTLE();
    ViewTest::advance(*clock, 0.6);
    QCOMPARE(screen->rows().size(), 90);
}

QTEST_MAIN(FigureFilmsStarDetailTest)
#include "tst_figurefilms_stardetail.moc"
