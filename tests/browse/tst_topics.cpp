// The topics screen and an album's video grid against the sample service: the column
// configuration, tabs that ask by position, the album rows and their pictures, paging, what an
// album and a poster open, and the service's faults on both lists.

#include "AppManager.h"
#include "AppSettings.h"
#include "AppTheme.h"
#include "ControlViewController.h"
#include "CustomNavigationController.h"
#include "FakeMoviePlayer.h"
#include "ImageLoader.h"
#include "MovieCollectionViewCell.h"
#include "RemoteServerManager.h"
#include "SampleService.h"
#include "Scheduler.h"
#include "ScopedTheme.h"
#include "ScreenTest.h"
#include "SpecialListViewController.h"
#include "SpecialViewController.h"
#include "VideoPlayViewController.h"
#include "ViewTestHelpers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The sample service's topic titles, in the order of the columns the tabs ask for.
const QStringList kTitles{u"电影"_s, u"电视剧"_s, u"动漫"_s, u"综艺"_s, u"纪录片"_s, u"老年"_s, u"少儿"_s, u"获奖"_s};
// Parallel to kTitles by index: the tab at place i is expected to send kColumns.at(i) as its
// columnType, whatever title it shows, and tabsAskByPosition checks exactly that.
const QStringList kColumns{u"film"_s,        u"tv"_s,    u"anime"_s,     u"arts"_s,
                           u"documentary"_s, u"older"_s, u"childTech"_s, u"wards"_s};

// The shared manager's sentRequests() keeps the identity each request was tagged with, so tests
// read first() or last() to see which kind of request went out.
RemoteServerManager &manager()
{
    return RemoteServerManager::shareInstance();
}

// Keys come back in the order they were sent, duplicates kept; tests compare whole ordered lists,
// so reordering the parameters when a request is built fails them.
QStringList keysOf(const ServerRequest &request)
{
    QStringList keys;
    for (const auto &pair : request.queryPairs)
        keys << pair.first;
    return keys;
}

// Album names in list order, each read through RecordJson::keyText; used both to find a row by
// name and to compare whole lists.
QStringList names(const QList<SpecialListModel> &albums)
{
    QStringList out;
    for (const SpecialListModel &album : albums)
        out << RecordJson::keyText(album.name);
    return out;
}

// An album reply of `count` albums "<prefix>1".. out of totalPage pages.
QByteArray albumsReply(int totalPage, int count, const QString &prefix, const QString &letter = u"M"_s)
{
    // Album i gets id 700 + i, so albumsReply(1, 2, "专题") gives ids "701" and "702", names "专题1"
    // and "专题2", and pictures under /img/album/701/ and /img/album/702/.
    QJsonArray list;
    for (int i = 1; i <= count; ++i)
        list.append(QJsonObject{{"id", QString::number(700 + i)},
                                {"name", prefix + QString::number(i)},
                                {"videoType", letter},
                                {"normalImgLink", u"http://127.0.0.1:9/img/album/%1/300x170.jpg"_s.arg(700 + i)}});
    // Both reply builders wrap their list under "tolva" next to totalPage, which is the field the
    // paging tests rely on to know whether another page exists.
    return QJsonDocument(QJsonObject{{"tolva", QJsonObject{{"totalPage", totalPage}, {"list", list}}}})
        .toJson(QJsonDocument::Compact);
}

// An album-videos reply holding the given albums, each with `count` videos named after it.
QByteArray albumVideosReply(const QStringList &albumNames, int count, int totalPage = 1)
{
    // Every album carries id "777"; its videos get ids "<name>-<i>", videoId "v<i>", classId "M"
    // and an empty imageLink, so albumVideosReply({"甲"}, 3) yields titles 甲1, 甲2 and 甲3.
    QJsonArray albums;
    for (const QString &name : albumNames) {
        QJsonArray videos;
        for (int i = 1; i <= count; ++i)
            videos.append(QJsonObject{{"id", u"%1-%2"_s.arg(name).arg(i)},
                                      {"videoId", u"v%1"_s.arg(i)},
                                      {"classId", "M"},
                                      {"title", name + QString::number(i)},
                                      {"playCount", "1200"},
                                      {"imageLink", ""}});
        albums.append(QJsonObject{{"id", "777"}, {"name", name}, {"list", videos}});
    }
    return QJsonDocument(QJsonObject{{"tolva", QJsonObject{{"totalPage", totalPage}, {"list", albums}}}})
        .toJson(QJsonDocument::Compact);
}

// Kind 0 is status 500, kind 1 a default fault with a malformed body, and any other kind a dropped
// connection; the _data rows list their faults in this same order so the row index can be passed
// straight in.
HttpFault faultOf(int kind)
{
    HttpFault fault = kind == 0 ? HttpFault::withStatus(500) : kind == 1 ? HttpFault() : HttpFault::dropped();
    fault.malformedBody = kind == 1;
    return fault;
}

} // namespace

// QtTest runs each private slot between init and cleanup, and feeds each slot the rows of the slot
// with the same name plus _data.
class TopicsTest : public QObject, public ScreenTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstVisitAsksTheColumnConfiguration();
    void tabsAskByPosition_data();
    void tabsAskByPosition();
    void subItemFailureLeavesNoIndicator_data();
    void subItemFailureLeavesNoIndicator();
    void rowsShowTheAlbumPictures();
    void albumsPageDownAndUp();
    void albumOpensItsGrid_data();
    void albumOpensItsGrid();
    void gridShowsTheFirstAlbumOnly();
    void gridWithoutAlbumsStaysAsItIs();
    void posterOpensTheVideoAndHandsOver();
    void faults_data();
    void faults();

private:
    SpecialViewController *open();
    SpecialListViewController *openGrid(const QString &albumId, const QString &name, const QString &column);
    bool tapTab(int index);
    // Returns null when no topics screen is open, for example in the tests that push only a grid.
    SpectialTableController *page(int index) const { return screen ? screen->pageAtIndex(index) : nullptr; }
    // The three endpoint paths are used both to plant faults or reply bodies and to count the
    // requests the service received.
    QString configPath() const { return service.serviceUrl(u"edit.feature.config"_s).path(); }
    QString albumPath() const { return service.serviceUrl(u"edit.album"_s).path(); }
    QString gridPath() const { return service.serviceUrl(u"edit.albumInfo"_s).path(); }
    NavigationController *navigation() const { return nav; }

    // A fresh set of fake players for each test, released in cleanup.
    std::unique_ptr<FakeMoviePlayers> players;
    // Guarded pointers, so they read null once tearDown destroys the views instead of dangling
    // into the next test.
    QPointer<NavigationController> nav;
    QPointer<SpecialViewController> screen;
};

void TopicsTest::initTestCase()
{
    // The service is started once for the whole run; a failure here stops every test.
    QVERIFY(startService());
    collectToasts();
}

void TopicsTest::init()
{
    // State is reset first, then the app's three endpoint names are pointed at the sample service,
    // so every request the screens build goes to it.
    resetState();
    for (const QString &name : {u"edit.feature.config"_s, u"edit.album"_s, u"edit.albumInfo"_s})
        AppManager::instance().urlDictionary.insert(name, service.serviceUrl(name).toString());
    useAppTheme();
    players = std::make_unique<FakeMoviePlayers>();
}

void TopicsTest::cleanup()
{
    // The players are released only after tearDown, so the screens are gone before the fake
    // players they might use.
    tearDown();
    players.reset();
}

// Pushed over a tab root, tab bar hidden, as the category grid pushes it.
SpecialViewController *TopicsTest::open()
{
    // The flag is set before the push so the tab bar is already hidden when the screen appears;
    // screen is taken from the pointer before ownership moves into the window.
    auto owned = std::make_unique<SpecialViewController>();
    owned->hidesBottomBarWhenPushed = true;
    screen = owned.get();
    nav = pushInWindow(std::move(owned));
    return screen;
}

SpecialListViewController *TopicsTest::openGrid(const QString &albumId, const QString &name, const QString &column)
{
    auto grid = std::make_unique<SpecialListViewController>();
    grid->setSpecClassId(albumId);
    grid->setSpecTitle(name);
    grid->setSpecVideoType(column);
    grid->hidesBottomBarWhenPushed = true;
    // The raw pointer is kept before the move, because grid is empty once pushInWindow owns the
    // controller.
    SpecialListViewController *made = grid.get();
    nav = pushInWindow(std::move(grid));
    return made;
}

bool TopicsTest::tapTab(int index)
{
    // A missing screen, pager or label gives a null label, which the tap helper reports with this
    // file and line, and false makes the caller's QVERIFY fail.
    TabPagerController *pager = screen ? screen->spectialScrollView() : nullptr;
    QWidget *label = pager ? ui::viewWithTag(pager->view(), SpecialViewController::kFirstTabTag + index) : nullptr;
    if (!ViewTest::tap(label, __FILE__, __LINE__))
        return false;
    // Half a second on the test clock lets whatever the tap scheduled run before the caller checks
    // requests.
    ViewTest::advance(*clock, 0.5);
    return true;
}

// The screen --------------------------------------------------------------------------------

void TopicsTest::firstVisitAsksTheColumnConfiguration()
{
    // Holding the album endpoint keeps the first page's request pending, so its busy indicator can
    // be seen below.
    service.setFault(albumPath(), HttpFault::held());
    open();
    // Synchronous: done before the screen shows, with the empty field before the column.
    const QList<ServerRequest> config = service.requestsTo(configPath());
    QCOMPARE(config.size(), 1);
    QCOMPARE(config.first().method, QByteArray("POST"));
    // The raw query must end with an empty field before the column, that is a doubled ampersand
    // before columnType=all.
    QVERIFY2(config.first().rawQuery.endsWith("&&columnType=all"), config.first().rawQuery.constData());
    QCOMPARE(keysOf(config.first()).mid(0, 2), (QStringList{u"appKey"_s, u"appScrect"_s}));
    QCOMPARE(manager().sentRequests().first().identity, u"C_SUBITEM_TYPE"_s);
    QCOMPARE(screen->m_viewNaviBar()->m_leftTitleLbl()->text(), u"专题"_s);
    QCOMPARE(screen->specTypeArr, kTitles);

    TabPagerController *pager = screen->spectialScrollView();
    // On the 320 by 568 window the pager starts under the 64-point bar and fills the rest of the
    // height.
    QCOMPARE(ui::frame(pager->view()), QRectF(0, 64, 320, 568 - 64));
    QCOMPARE(pager->tabCount(), 8);
    QVERIFY(!pager->filterButton());
    for (int i = 0; i < 8; ++i) {
        // Eight tabs of 55 points make 440 points, wider than the 320-point screen.
        QCOMPARE(ui::frame(pager->tabViewAtIndex(i)).width(), 55.0);
        auto *label = ui::viewWithTag<Label>(pager->view(), SpecialViewController::kFirstTabTag + i);
        QVERIFY(label);
        QCOMPARE(label->text(), kTitles.at(i));
    }

    // The first tab's page asks at once, under its indicator.
    QTRY_COMPARE_WITH_TIMEOUT(service.requestsTo(albumPath()).size(), 1, 5000);
    const ServerRequest first = service.requestsTo(albumPath()).first();
    QCOMPARE(first.method, QByteArray("POST"));
    QCOMPARE(keysOf(first), (QStringList{u"appKey"_s, u"appScrect"_s, u"columnType"_s, u"pageNo"_s, u"pageSize"_s}));
    QCOMPARE(first.param(u"columnType"_s), u"film"_s);
    QCOMPARE(first.param(u"pageNo"_s), u"1"_s);
    QCOMPARE(first.param(u"pageSize"_s), u"10"_s);
    QCOMPARE(manager().sentRequests().last().identity, u"SPECIAL_TYPE"_s);
    QCOMPARE(ViewTest::busyIndicators(page(0)->view()), 1);
    // The table is 568 - 64 - 49 = 455 points high, leaving room below it for the hidden bar.
    QCOMPARE(ui::frame(page(0)->tableView()), QRectF(0, 0, 320, 568 - 64 - 49));
    // Faults are cleared before the held request is released, so it is answered with the normal
    // sample reply.
    service.clearFaults();
    service.releaseHeld();
    SETTLE();
    ViewTest::advance(*clock, 0.5);
    QVERIFY(!ViewTest::isBusy(page(0)->view()));
    QCOMPARE(page(0)->specDataArr().size(), 10);

    // A return to a tab whose page shows albums sends nothing.
    QVERIFY(tapTab(1));
    SETTLE();
    QVERIFY(tapTab(0));
    SETTLE();
    // Tapping tab 1 asked once for its own column, which makes two album requests; coming back to
    // tab 0 adds none, and the configuration is still asked only once.
    QCOMPARE(service.requestsTo(albumPath()).size(), 2);
    QCOMPARE(service.requestsTo(configPath()).size(), 1);
}

void TopicsTest::tabsAskByPosition_data()
{
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<int>("tabs");
    QStringList reversed = kTitles;
    std::reverse(reversed.begin(), reversed.end());
    QTest::newRow("in the table's order") << kTitles << 8;
    QTest::newRow("in another order") << reversed << 8;
    QTest::newRow("three titles") << kTitles.mid(0, 3) << 3;
    // Nine titles still make only eight tabs, one for each known column.
    QTest::newRow("nine titles") << (kTitles + QStringList{u"第九"_s}) << 8;
    // With no topic entry at all the screen shows no tabs.
    QTest::newRow("no topic column") << QStringList() << 0;
}

void TopicsTest::tabsAskByPosition()
{
    QFETCH(QStringList, titles);
    QFETCH(int, tabs);
    // Another screen has filled the configuration already: nothing is asked for it.
    AppManager &app = AppManager::instance();
    app.itemDictionary.insert(u"film"_s, {u"动作"_s});
    // For the empty row no topic key is inserted, rather than an empty list.
    if (!titles.isEmpty())
        app.itemDictionary.insert(u"topic"_s, titles);
    open();
    QVERIFY(service.requestsTo(configPath()).isEmpty());
    TabPagerController *pager = screen->spectialScrollView();
    QCOMPARE(pager->tabCount(), tabs);
    QCOMPARE(screen->specTypeArr, titles.mid(0, tabs));
    // Only the first two tabs are checked, and fewer when there are fewer tabs; tab 0 loads by
    // itself, while a later tab needs a tap first.
    for (int i = 0; i < qMin(tabs, 2); ++i) {
        if (i > 0)
            QVERIFY(tapTab(i));
        QTRY_COMPARE_WITH_TIMEOUT(service.requestsTo(albumPath()).size(), i + 1, 5000);
        // Whatever the title says, the tab asks for the column at its place.
        QCOMPARE(service.requestsTo(albumPath()).last().param(u"columnType"_s), kColumns.at(i));
        QCOMPARE(page(i)->specType(), kColumns.at(i));
        auto *label = ui::viewWithTag<Label>(pager->view(), SpecialViewController::kFirstTabTag + i);
        QCOMPARE(label->text(), titles.at(i));
    }
    SETTLE();
    // With no tabs there is no page, so no album request may go out even after settling.
    if (tabs == 0)
        QVERIFY(service.requestsTo(albumPath()).isEmpty());
}

void TopicsTest::subItemFailureLeavesNoIndicator_data()
{
    QTest::addColumn<int>("fault");
    QTest::newRow("status 500") << 0;
    QTest::newRow("malformed body") << 1;
    QTest::newRow("dropped connection") << 2;
}

void TopicsTest::subItemFailureLeavesNoIndicator()
{
    QFETCH(int, fault);
    // A faulty configuration reply leaves no indicator spinning, no tabs and no album request,
    // whichever of the three faults it is.
    service.setFault(configPath(), faultOf(fault));
    open();
    ViewTest::advance(*clock, 0.5);
    QVERIFY(!ViewTest::isBusy(screen->view()));
    QCOMPARE(screen->spectialScrollView()->tabCount(), 0);
    QVERIFY(service.requestsTo(albumPath()).isEmpty());
}

// The album rows ------------------------------------------------------------------------------

void TopicsTest::rowsShowTheAlbumPictures()
{
    open();
    SETTLE();
    ViewTest::advance(*clock, 0.5);
    SpectialTableController *films = page(0);
    TableView *table = films->tableView();
    QCOMPARE(table->numberOfRows(0), 10);
    // Every album row is 185 points high: the 5-point top margin, the 160-point picture and the
    // 22-point name line end at 187, overlapping the row by two points.
    QCOMPARE(table->rectForRow(IndexPath::forRow(0, 0)).height(), 185.0);

    // The sample's first film album has a tall picture, its second (经典重温) a plain one.
    const QList<SpecialListModel> &albums = films->specDataArr();
    QCOMPARE(names(albums).mid(0, 2), (QStringList{u"悬疑之夜"_s, u"经典重温"_s}));
    const QString tall = albums.at(0).normalImgLink.toString();
    const QString plain = albums.at(1).normalImgLink.toString();
    QVERIFY2(tall.contains(u"478x634"_s) && tall.contains(u"-c-"_s), qPrintable(tall));
    QVERIFY2(!plain.contains(u"478x634"_s) && !plain.contains(u"-c-"_s), qPrintable(plain));

    // The expected address of row 0 is the tall one with 478x634 turned into 478x312 and -c- into
    // -b-; row 1 keeps its address. The copy is needed because replace changes the string in
    // place.
    const QList<std::pair<int, QString>> expected{
        {0, QString(tall).replace(u"478x634"_s, u"478x312"_s).replace(u"-c-"_s, u"-b-"_s)}, {1, plain}};
    for (const auto &[row, address] : expected) {
        auto *cell = qobject_cast<SpecialTableViewCell *>(table->cellForRow(IndexPath::forRow(row, 0)));
        QVERIFY(cell);
        TAKE_VIEW(ImageView, picture, cell, SpecialTableViewCell::kPictureTag);
        TAKE_VIEW(Label, name, cell, SpecialTableViewCell::kNameTag);
        // The expected frames are rounded to whole points through toRect, as widget geometry is.
        QCOMPARE(ui::frame(picture), QRectF(QRectF(7.5, 5, 305, 160).toRect()));
        QCOMPARE(ui::frame(name), QRectF(QRectF(7.5, 165, 305, 22).toRect()));
        QCOMPARE(name->text(), names(albums).at(row));
        QCOMPARE(picture->imageUrl(), QUrl(address));
    }
    // The rewritten address is one the service answers.
    QTRY_VERIFY_WITH_TIMEOUT(!service.requestsTo(QUrl(expected.first().second).path()).isEmpty(), 5000);
    const QUrl wide(expected.first().second);
    QTRY_VERIFY_WITH_TIMEOUT(!ImageLoader::shared().cachedImage(wide).isNull(), 5000);
}

void TopicsTest::albumsPageDownAndUp()
{
    open();
    SETTLE();
    ViewTest::advance(*clock, 0.5);
    SpectialTableController *films = page(0);
    QCOMPARE(films->specDataArr().size(), 10);

    // The film column has two pages: a pull-up appends the second 0.3 s after its reply.
    films->footerControl()->beginRefreshing();
    QTRY_COMPARE_WITH_TIMEOUT(service.requestsTo(albumPath()).size(), 2, 5000);
    QCOMPARE(service.requestsTo(albumPath()).last().param(u"pageNo"_s), u"2"_s);
    QCOMPARE(manager().sentRequests().last().identity, u"SPEC_MORE_TYPE"_s);
    SETTLE();
    // At 0.25 s after the reply the rows are still ten, and by 0.35 s they are appended; together
    // these two steps pin the 0.3 s delay.
    ViewTest::advance(*clock, 0.25);
    QCOMPARE(films->specDataArr().size(), 10);
    ViewTest::advance(*clock, 0.1);
    const int all = int(films->specDataArr().size());
    QVERIFY(all > 10);
    QVERIFY(!films->footerControl()->isRefreshing());
    QCOMPARE(films->tableView()->numberOfRows(0), all);

    // On the last page a pull-up sends nothing; its footer ends 0.3 s later.
    const qsizetype sends = manager().sentRequests().size();
    films->footerControl()->beginRefreshing();
    ViewTest::advance(*clock, 0.25);
    QVERIFY(films->footerControl()->isRefreshing());
    ViewTest::advance(*clock, 0.1);
    QVERIFY(!films->footerControl()->isRefreshing());
    QCOMPARE(manager().sentRequests().size(), sends);

    // A pull-down asks page 1 and replaces the rows 0.3 s after the reply.
    service.setReplyBody(albumPath(), albumsReply(1, 3, u"新专题"_s));
    films->headerControl()->beginRefreshing();
    QTRY_COMPARE_WITH_TIMEOUT(service.requestsTo(albumPath()).size(), 3, 5000);
    QCOMPARE(service.requestsTo(albumPath()).last().param(u"pageNo"_s), u"1"_s);
    QCOMPARE(manager().sentRequests().last().identity, u"SPEC_REFRESH_TYPE"_s);
    // A pull-down shows only the header's own spinner, never the page's busy indicator.
    QVERIFY(!ViewTest::isBusy(films->view()));
    SETTLE();
    ViewTest::advance(*clock, 0.25);
    // The old rows are still in place 0.25 s after the reply, and the header keeps refreshing
    // until they are replaced.
    QCOMPARE(films->specDataArr().size(), all);
    QVERIFY(films->headerControl()->isRefreshing());
    ViewTest::advance(*clock, 0.1);
    QCOMPARE(names(films->specDataArr()), (QStringList{u"新专题1"_s, u"新专题2"_s, u"新专题3"_s}));
    QVERIFY(!films->headerControl()->isRefreshing());
}

// An album and its grid ----------------------------------------------------------------------

void TopicsTest::albumOpensItsGrid_data()
{
    QTest::addColumn<QString>("album");
    QTest::addColumn<QString>("letter"); // empty: the sample's own album
    QTest::addColumn<QString>("column");
    // The second row shows that the album's own video type chooses the column the grid sends, not
    // the tab it was opened from; an unknown letter gives an empty column.
    QTest::newRow("film album") << u"悬疑之夜"_s << QString() << u"film"_s;
    QTest::newRow("series album under the film tab") << u"银幕到荧屏"_s << QString() << u"tv"_s;
    QTest::newRow("children's letter") << u"专题1"_s << u"CT"_s << u"childTech"_s;
    QTest::newRow("unknown letter") << u"专题1"_s << u"X"_s << QString();
}

void TopicsTest::albumOpensItsGrid()
{
    QFETCH(QString, album);
    QFETCH(QString, letter);
    QFETCH(QString, column);
    // For the letter rows the film page gets two albums carrying that letter, named 专题1 and 专题2.
    if (!letter.isEmpty())
        service.setReplyBody(albumPath(), albumsReply(1, 2, u"专题"_s, letter));
    open();
    SETTLE();
    ViewTest::advance(*clock, 0.5);
    SpectialTableController *films = page(0);
    const int row = int(names(films->specDataArr()).indexOf(album));
    QVERIFY(row >= 0);
    const SpecialListModel picked = films->specDataArr().at(row);
    // Scrolling without animation, then processing events, makes the row's cell exist so it can be
    // tapped.
    films->tableView()->scrollToRow(IndexPath::forRow(row, 0), false);
    QCoreApplication::processEvents();
    TAP(films->tableView()->cellForRow(IndexPath::forRow(row, 0)));
    ViewTest::advance(*clock, 0.5);

    auto *grid = qobject_cast<SpecialListViewController *>(nav->topViewController());
    QVERIFY(grid);
    QVERIFY(grid->hidesBottomBarWhenPushed);
    QCOMPARE(grid->specClassId(), RecordJson::keyText(picked.ids));
    QCOMPARE(grid->specTitle(), album);
    QCOMPARE(grid->specVideoType(), column);
    QCOMPARE(grid->m_viewNaviBar()->m_labelTitle()->text(), album);

    QTRY_COMPARE_WITH_TIMEOUT(service.requestsTo(gridPath()).size(), 1, 5000);
    const ServerRequest sent = service.requestsTo(gridPath()).first();
    QCOMPARE(sent.method, QByteArray("POST"));
    // The grid's request keeps this key order, with pageSize before pageNo, the reverse of the
    // album request.
    QCOMPARE(keysOf(sent),
             (QStringList{u"appKey"_s, u"appScrect"_s, u"columnType"_s, u"albumId"_s, u"pageSize"_s, u"pageNo"_s}));
    QCOMPARE(sent.param(u"columnType"_s), column);
    QCOMPARE(sent.param(u"albumId"_s), RecordJson::keyText(picked.ids));
    QCOMPARE(sent.param(u"pageSize"_s), u"20"_s);
    QCOMPARE(sent.param(u"pageNo"_s), u"1"_s);
    QCOMPARE(manager().sentRequests().last().identity, u"SPEC_LIST_TYPE"_s);
    SETTLE();
    ViewTest::advance(*clock, 0.5);
    QVERIFY(!ViewTest::isBusy(grid->view()));
    // Only the sample's own albums are known to have videos; the planted ones just have to load
    // without an indicator left over.
    if (letter.isEmpty())
        QVERIFY(!grid->specialArr().isEmpty());
}

void TopicsTest::gridShowsTheFirstAlbumOnly()
{
    // Two albums of three videos each out of two pages; the grid keeps only the first album's
    // videos.
    service.setReplyBody(gridPath(), albumVideosReply({u"甲"_s, u"乙"_s}, 3, 2));
    SpecialListViewController *grid = openGrid(u"777"_s, u"专题"_s, u"film"_s);
    SETTLE();
    ViewTest::advance(*clock, 0.5);
    QCOMPARE(grid->collectionView()->numberOfItems(0), 3);
    QCOMPARE(RecordJson::keyText(grid->specialArr().at(2).title), u"甲3"_s);
    auto *cell = qobject_cast<MovieCollectionViewCell *>(grid->collectionView()->cellForItem(IndexPath::forItem(0, 0)));
    QVERIFY(cell);
    TAKE_VIEW(Label, title, cell, MovieCollectionViewCell::kTitleTag);
    QCOMPARE(title->text(), u"甲1"_s);
    QCOMPARE(grid->collectionView()->frameForItem(IndexPath::forItem(0, 0)).size(), QSizeF(97, 164));
    // The grid starts under the bar: with the status bar's inset the first posters show 7
    // points below it.
    QCOMPARE(cell->mapTo(cell->window(), QPoint(0, 0)).y(), 64 + 7);

    // A pull-up appends the next page's first album 0.5 s after its reply.
    service.setReplyBody(gridPath(), albumVideosReply({u"丙"_s, u"丁"_s}, 2, 2));
    grid->footerControl()->beginRefreshing();
    QTRY_COMPARE_WITH_TIMEOUT(service.requestsTo(gridPath()).size(), 2, 5000);
    QCOMPARE(service.requestsTo(gridPath()).last().param(u"pageNo"_s), u"2"_s);
    QCOMPARE(manager().sentRequests().last().identity, u"SPEC_LIST_MORE_TYPE"_s);
    SETTLE();
    ViewTest::advance(*clock, 0.45);
    QCOMPARE(grid->specialArr().size(), 3);
    ViewTest::advance(*clock, 0.1);
    QStringList shown;
    for (const MovieListModel &video : grid->specialArr())
        shown << RecordJson::keyText(video.title);
    QCOMPARE(shown, (QStringList{u"甲1"_s, u"甲2"_s, u"甲3"_s, u"丙1"_s, u"丙2"_s}));
    QVERIFY(!grid->footerControl()->isRefreshing());
}

void TopicsTest::gridWithoutAlbumsStaysAsItIs()
{
    // An empty album list is served behind a held request, so the grid's single busy indicator can
    // be counted while it waits.
    service.setReplyBody(gridPath(), albumVideosReply({}, 0));
    service.setFault(gridPath(), HttpFault::held());
    SpecialListViewController *grid = openGrid(u"777"_s, u"专题"_s, u"film"_s);
    QTRY_COMPARE_WITH_TIMEOUT(service.requestsTo(gridPath()).size(), 1, 5000);
    QCOMPARE(ViewTest::busyIndicators(grid->view()), 1);
    service.clearFaults();
    service.releaseHeld();
    SETTLE();
    ViewTest::advance(*clock, 0.5);
    QVERIFY(!ViewTest::isBusy(grid->view()));
    QVERIFY(grid->specialArr().isEmpty());

    // One album of four videos: the pull-down replaces the empty list with four items after the
    // 0.5 s delay, which 0.6 s covers.
    service.setReplyBody(gridPath(), albumVideosReply({u"甲"_s}, 4));
    grid->headerControl()->beginRefreshing();
    QVERIFY(QTest::qWaitFor([&] { return service.requestsTo(gridPath()).size() == 2; }, 5000));
    SETTLE();
    ViewTest::advance(*clock, 0.6);
    QCOMPARE(grid->specialArr().size(), 4);

    // No albums: the videos stay, the pull-down still ends.
    service.setReplyBody(gridPath(), albumVideosReply({}, 0));
    grid->headerControl()->beginRefreshing();
    QVERIFY(QTest::qWaitFor([&] { return service.requestsTo(gridPath()).size() == 3; }, 5000));
    SETTLE();
    ViewTest::advance(*clock, 0.6);
    QCOMPARE(grid->specialArr().size(), 4);
    QVERIFY(!grid->headerControl()->isRefreshing());
}

void TopicsTest::posterOpensTheVideoAndHandsOver()
{
    // Album 901 with the sample's own reply, which has enough videos to tap the third poster.
    SpecialListViewController *grid = openGrid(u"901"_s, u"悬疑之夜"_s, u"film"_s);
    SETTLE();
    ViewTest::advance(*clock, 0.5);
    // No history, search or remote-control button in the bar.
    const auto noTools = [grid] {
        for (int tag : {777, 778, 779})
            if (ui::viewWithTag(grid->m_viewNaviBar(), tag))
                return false;
        return true;
    };
    QVERIFY(noTools());
    QVERIFY(grid->specialArr().size() > 3);

    const MovieListModel item = grid->specialArr().at(2);
    grid->collectionView()->scrollToItem(IndexPath::forItem(2, 0), false);
    QCoreApplication::processEvents();
    TAP(grid->collectionView()->cellForItem(IndexPath::forItem(2, 0)));
    ViewTest::advance(*clock, 0.5);
    auto *video = qobject_cast<VideoPlayViewController *>(nav->topViewController());
    QVERIFY(video);
    QCOMPARE(video->movieType(), u"VOD_TYPE"_s);
    QCOMPARE(video->playVideoName(), item.title);
    QCOMPARE(video->playIds(), item.ids);
    QCOMPARE(video->playVideoIds(), item.videoId);
    QCOMPARE(video->playClassIds(), item.classId);
    // The class id must not be empty, so that the comparison above is not just between two empty
    // values.
    QVERIFY(!item.classId.toString().isEmpty());
    // The video screen reports back to the grid, which is its play delegate.
    QCOMPARE(video->videoPlayDelegate(), static_cast<VideoPlayDelegate *>(grid));

    // Back from the video screen the bar still shows no tool buttons.
    nav->popViewController(false);
    ViewTest::advance(*clock, 0.5);
    QCOMPARE(nav->topViewController(), static_cast<ViewController *>(grid));
    QVERIFY(noTools());

    const QVariantMap videoDict{{"videoId", "1001"}, {"videoType", "film"}, {"videoName", "示例"}};
    // Handing the grid a video map pushes a control screen holding that same map, with the tab bar
    // hidden.
    grid->showBeamoControlViewWithData(videoDict);
    ViewTest::advance(*clock, 0.5);
    auto *control = qobject_cast<ControlViewController *>(nav->topViewController());
    QVERIFY(control);
    QCOMPARE(control->videoDict(), videoDict);
    QVERIFY(control->hidesBottomBarWhenPushed);
}

// Faults -------------------------------------------------------------------------------------

void TopicsTest::faults_data()
{
    QTest::addColumn<bool>("grid");
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("fault");
    // Two lists, three steps and three faults make eighteen rows, and f is the index faultOf
    // expects.
    const QStringList faults{u"status 500"_s, u"malformed body"_s, u"dropped connection"_s};
    for (const bool grid : {false, true})
        for (const QString &step : {u"first load"_s, u"pull-down"_s, u"pull-up"_s})
            for (int f = 0; f < faults.size(); ++f)
                QTest::newRow(qPrintable((grid ? u"grid, "_s : u"albums, "_s) + step + u", "_s + faults.at(f)))
                    << grid << step << f;
}

void TopicsTest::faults()
{
    QFETCH(bool, grid);
    QFETCH(QString, step);
    QFETCH(int, fault);
    const QString path = grid ? gridPath() : albumPath();
    // Three pages, so a pull-up has a page to ask and a failed one a page to ask again.
    if (grid)
        service.setReplyBody(path, albumVideosReply({u"甲"_s}, 20, 3));
    else
        service.setReplyBody(path, albumsReply(3, 10, u"专题"_s));
    // Only the first-load rows fail the first request; the other rows plant their fault after the
    // first page has arrived.
    if (step == u"first load"_s)
        service.setFault(path, faultOf(fault));

    // list, rows and control hide whether the album page or the grid is under test, so both follow
    // the same steps below.
    QPointer<ViewController> list;
    std::function<qsizetype()> rows;
    std::function<RefreshControl *(bool)> control; // header or footer
    if (grid) {
        SpecialListViewController *g = openGrid(u"901"_s, u"悬疑之夜"_s, u"film"_s);
        list = g;
        rows = [g] { return g->specialArr().size(); };
        control = [g](bool footer) { return footer ? g->footerControl() : g->headerControl(); };
    } else {
        open();
        SpectialTableController *p = page(0);
        list = p;
        rows = [p] { return p->specDataArr().size(); };
        control = [p](bool footer) { return footer ? p->footerControl() : p->headerControl(); };
    }
    // 0.6 s covers the longest delay after a reply, the grid's 0.5 s.
    QTRY_VERIFY_WITH_TIMEOUT(!service.requestsTo(path).isEmpty(), 5000);
    SETTLE();
    ViewTest::advance(*clock, 0.6);
    QVERIFY(!ViewTest::isBusy(list->view()));
    if (step == u"first load"_s) {
        // A failed first load leaves no rows and nothing more to check.
        QCOMPARE(rows(), 0);
        return;
    }
    QCOMPARE(rows(), grid ? 20 : 10);

    // The fault is planted only now, so it hits the refresh and not the first page.
    service.setFault(path, faultOf(fault));
    const bool footer = step == u"pull-up"_s;
    control(footer)->beginRefreshing();
    // Qt's network layer may send a request again once when its connection drops.
    QTRY_VERIFY_WITH_TIMEOUT(service.requestsTo(path).size() >= 2, 5000);
    SETTLE();
    ViewTest::advance(*clock, 0.6);
    // Both the header and the footer must have stopped, whichever of the two was started.
    QVERIFY(!control(false)->isRefreshing());
    QVERIFY(!control(true)->isRefreshing());
    QVERIFY(!ViewTest::isBusy(list->view()));
    // A failed refresh keeps the rows already shown.
    QCOMPARE(rows(), grid ? 20 : 10);

    // The next pull-up asks the page that did not come.
    service.clearFaults();
    const qsizetype asked = service.requestsTo(path).size();
    control(true)->beginRefreshing();
    QTRY_COMPARE_WITH_TIMEOUT(service.requestsTo(path).size(), asked + 1, 5000);
    QCOMPARE(service.requestsTo(path).last().param(u"pageNo"_s), u"2"_s);
}

// QTEST_MAIN builds the application and runs every slot; the moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(TopicsTest)
#include "tst_topics.moc"
