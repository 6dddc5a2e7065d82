// The children's column's cartoon figure page and the star column's celebrity pages against
// the sample service: their requests, cells, paging, taps, the service's faults, and a figure
// page and a tag page of one column whose replies cross.
#include "AppManager.h"
#include "AppSettings.h"
#include "AppTheme.h"
#include "BrowsePages.h"
#include "CartoonCollectionViewCell.h"
#include "CartoonListController.h"
#include "CategoryTemplateController.h"
#include "Images.h"
#include "RefreshControl.h"
#include "RemoteServerManager.h"
#include "SampleService.h"
#include "Scheduler.h"
#include "ScopedTheme.h"
#include "ScreenTest.h"
#include "StarCollectionViewCell.h"
#include "StarListViewController.h"

#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace BrowseTest;

namespace {

RemoteServerManager &manager()
{
    return RemoteServerManager::shareInstance();
}

// Stands in for the column screen as the delegate of the page types. The figure and star callbacks
// record each handed-up name, so tests can compare them in tap order.
class Taps : public QObject, public CartoonListDelegate, public StarShowDelegate, public CategoryTemplateDelegate
{
public:
    void cartoonFigureSelectWithData(const QString &title) override { names << title; }
    void starChooseWithData(const QString &name) override { names << name; }
    QStringList names;
};

// One of the two tab pages, hosted as the column screen holds it.
struct TabPage
{
    enum Kind { Figures, Stars };

    // Builds one page, sets taps as its delegate and embeds it in host, which then holds the page.
    explicit TabPage(Kind kind)
        : kind(kind)
    {
        if (kind == Figures) {
            auto made = std::make_unique<CartoonListController>(u"childTech"_s, true);
            made->setCartoonListDelegate(&taps);
            figures = host.embed(std::move(made));
        } else {
            auto made = std::make_unique<StarListViewController>();
            made->setStarShowDelegate(&taps);
            stars = host.embed(std::move(made));
        }
    }

    // Gives the tag each kind activates with by default: a figure tag for figures and a region for
    // celebrities.
    QString tag() const { return kind == Figures ? u"冒险"_s : u"内地"_s; }
    QString firstIdentity() const
    {
        return kind == Figures ? CartoonListController::kCateMovieType : StarListViewController::kStarType;
    }
    // Activation asks with each page's first-load identity.
    void activate(const QString &tag)
    {
        if (figures)
            figures->requestWithItemType(tag, CartoonListController::kCateMovieType);
        else
            stars->requestWithItemType(tag, StarListViewController::kStarType);
    }
    void activate() { activate(tag()); }
    QWidget *view() const { return figures ? figures->view() : stars->view(); }
    CollectionView *grid() const { return figures ? figures->collectionView() : stars->collectionView(); }
    int rows() const { return int(figures ? figures->cartoonArray().size() : stars->starArray().size()); }
    QString rowTitle(int i) const
    {
        return RecordJson::keyText(figures ? figures->cartoonArray().at(i).title : stars->starArray().at(i).title);
    }
    RefreshControl *header() const { return figures ? figures->headerControl() : stars->headerControl(); }
    RefreshControl *footer() const { return figures ? figures->footerControl() : stars->footerControl(); }
    // The item is scrolled to first so the grid has a cell to return for it.
    CollectionViewCell *cell(int item) const
    {
        grid()->scrollToItem(IndexPath::forItem(item, 0), false);
        return grid()->cellForItem(IndexPath::forItem(item, 0));
    }

    Kind kind;
    // taps is declared before host, so it is destroyed after host and an embedded page never
    // outlives its delegate.
    Taps taps;
    ColumnHost host;
    QPointer<CartoonListController> figures;
    QPointer<StarListViewController> stars;
};

} // namespace

class FigureStarPagesTest : public QObject, public ScreenTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void figureActivationAsksOnce();
    void figureCells();
    void figureTapHandsUpTheTitleAsItCame();
    void celebrityActivationAsksTheRegion();
    void celebrityCells();
    void celebrityName_data();
    void celebrityName();
    void paging_data();
    void paging();
    void faults_data();
    void faults();
    void figureAndTagPagesKeepTheirOwnReplies();

private:
    QString path(TabPage::Kind kind) const { return kind == TabPage::Figures ? detailPath : starPath; }
    QList<ServerRequest> waitFor(const QString &path, int count);
    bool load(TabPage &page);

    ScopedTheme theme{AppTheme::theme()};
    QString detailPath, starPath;
};

void FigureStarPagesTest::initTestCase()
{
    QVERIFY(startService());
    detailPath = service.serviceUrl(u"edit.feature.detail"_s).path();
    starPath = service.serviceUrl(u"top.star"_s).path();
    collectToasts();
}

void FigureStarPagesTest::init()
{
    resetState();
}

void FigureStarPagesTest::cleanup()
{
    tearDown();
}

QList<ServerRequest> FigureStarPagesTest::waitFor(const QString &path, int count)
{
    // QTRY_COMPARE returns from its enclosing function on failure, so it runs inside a lambda. A
    // timeout still returns the requests that did arrive.
    [&] { QTRY_COMPARE(service.requestsTo(path).size(), count); }();
    return service.requestsTo(path);
}

bool FigureStarPagesTest::load(TabPage &page)
{
    const QString at = path(page.kind);
    // Counting before activating lets a page that has already asked once still wait for exactly
    // one more request.
    const int before = int(service.requestsTo(at).size());
    page.activate();
    if (!QTest::qWaitFor([&] { return service.requestsTo(at).size() == before + 1; }, 10000) || !settle())
        return false;
    ViewTest::advance(*clock, 0.5); // the busy indicator's fade
    // Succeeds only if at least one row arrived.
    return page.rows() > 0;
}

// The figure page --------------------------------------------------------------------------

void FigureStarPagesTest::figureActivationAsksOnce()
{
    // The held reply keeps the page loading, so the request and the busy indicator can be checked
    // before any answer.
    service.setFault(detailPath, HttpFault::held());
    TabPage page(TabPage::Figures);
    // The page fills the screen between a 64-point top bar and a 49-point tab bar: 568 − 64 − 49 =
    // 455 points tall.
    QCOMPARE(ui::frame(page.grid()), QRectF(0, 0, 320, 568 - 64 - 49));
    QVERIFY(service.requestsTo(detailPath).isEmpty()); // made, not yet activated
    // This tag holds a space and an ampersand to check the escaping. No rows are checked for it.
    page.activate(u"益智 & 童话"_s);
    const ServerRequest sent = waitFor(detailPath, 1).first();
    QCOMPARE(sent.method, QByteArray("POST"));
    QCOMPARE(queryKeys(sent),
             (QStringList{u"appKey"_s, u"appScrect"_s, u"columnType"_s, u"tags"_s, u"pageNo"_s, u"pageSize"_s}));
    QCOMPARE(sent.param(u"columnType"_s), u"childTech"_s);
    // The tag goes out as text, escaped once by the query builder.
    QCOMPARE(sent.queryPairs.at(3).second, u"%E7%9B%8A%E6%99%BA%20%26%20%E7%AB%A5%E8%AF%9D"_s);
    QCOMPARE(sent.param(u"pageNo"_s), u"1"_s);
    QCOMPARE(sent.param(u"pageSize"_s), u"30"_s);
    QCOMPARE(manager().sentRequests().last().identity, u"C_CATEMOVIE_TYPE"_s);
    QCOMPARE(ViewTest::busyIndicators(page.view()), 1);
    // Faults are cleared before the release, so later activations get their replies at once.
    service.clearFaults();
    service.releaseHeld();
    SETTLE();
    ViewTest::advance(*clock, 0.5);
    QVERIFY(!ViewTest::isBusy(page.view()));

    // A tag the catalogue has: its figures, then nothing more on a return to the tab.
    page.activate(u"冒险"_s);
    waitFor(detailPath, 2);
    SETTLE();
    ViewTest::advance(*clock, 0.5);
    QVERIFY(page.rows() > 0);
    for (const MovieListModel &figure : page.figures->cartoonArray())
        QVERIFY(!RecordJson::keyText(figure.lpic).isEmpty());
    const qsizetype sends = manager().sentRequests().size();
    // A second activation with the same tag sends nothing and shows no busy indicator.
    page.activate(u"冒险"_s);
    QCOMPARE(manager().sentRequests().size(), sends);
    QVERIFY(!ViewTest::isBusy(page.view()));
}

void FigureStarPagesTest::figureCells()
{
    TabPage page(TabPage::Figures);
    QVERIFY(load(page));
    // Three cards fit a row: 7 + 3 × (97 + 7) = 319 of the 320 points. Item 3 therefore starts the
    // second row at y 7 + 150 + 7 = 164.
    QCOMPARE(page.grid()->frameForItem(IndexPath::forItem(0, 0)), QRectF(7, 7, 97, 150));
    QCOMPARE(page.grid()->frameForItem(IndexPath::forItem(3, 0)), QRectF(7, 7 + 150 + 7, 97, 150));
    CollectionViewCell *cell = page.cell(0);
    QVERIFY(qobject_cast<CartoonCollectionViewCell *>(cell));
    // The cell's subviews are found by tag: 10 is the picture, 11 the overlay and 12 the name.
    TAKE_VIEW(ImageView, picture, cell, 10);
    TAKE_VIEW(ImageView, overlay, cell, 11);
    TAKE_VIEW(Label, name, cell, 12);
    QCOMPARE(ui::frame(picture), QRectF(0, 0, 97, 129));
    QCOMPARE(ui::frame(overlay), QRectF(0, 0, 97, 129));
    // The name runs in the 21 points below the 129-point picture, making the 150-point cell.
    QCOMPARE(ui::frame(name), QRectF(0, 129, 97, 21));
    QCOMPARE(name->font(), ui::systemFont(12));
    QCOMPARE(name->textColor(), ui::rgb(43, 43, 43));
    QVERIFY(name->textAlignment().testFlag(Qt::AlignHCenter));
    const MovieListModel &figure = page.figures->cartoonArray().first();
    QCOMPARE(name->text(), RecordJson::keyText(figure.title));
    // The figure's own picture takes the card's place; nothing lies over it.
    QCOMPARE(picture->imageUrl(), QUrl(RecordJson::keyText(figure.lpic)));
    QVERIFY(overlay->imageUrl().isEmpty());
    QVERIFY(overlay->image().isNull());

    // A fresh cell shows the card until it is filled.
    CartoonCollectionViewCell fresh(QRectF(0, 0, 97, 150));
    TAKE_VIEW(ImageView, card, &fresh, 10);
    QVERIFY(card->image().toImage() == Images::named(u"Category_cartoonBg"_s).toImage());
}

void FigureStarPagesTest::figureTapHandsUpTheTitleAsItCame()
{
    // Titles with an ampersand, a percent sign and a percent escape check that a tap hands each
    // title up as it came, with no escaping or unescaping.
    service.setReplyBody(detailPath, rowsReply({QJsonObject{{"title", "熊 & 兔 100%"}, {"lpic", ""}},
                                                QJsonObject{{"title", "小%E5"}, {"lpic", ""}}}));
    TabPage page(TabPage::Figures);
    QVERIFY(load(page));
    TAP(page.cell(0));
    TAP(page.cell(1));
    QCOMPARE(page.taps.names, (QStringList{u"熊 & 兔 100%"_s, u"小%E5"_s}));
}

// The celebrity page -------------------------------------------------------------------------

void FigureStarPagesTest::celebrityActivationAsksTheRegion()
{
    service.setFault(starPath, HttpFault::held());
    TabPage page(TabPage::Stars);
    QCOMPARE(ui::frame(page.grid()), QRectF(0, 0, 320, 568 - 64 - 49));
    page.activate(u"内地"_s);
    const ServerRequest sent = waitFor(starPath, 1).first();
    QCOMPARE(sent.method, QByteArray("POST"));
    // The star request sends eight keys. The region goes last, as the eighth pair.
    QCOMPARE(queryKeys(sent), (QStringList{u"appKey"_s, u"appScrect"_s, u"columnType"_s, u"pageNo"_s, u"pageSize"_s,
                                           u"type"_s, u"firstLeter"_s, u"region"_s}));
    QCOMPARE(sent.param(u"columnType"_s), u"star"_s);
    QCOMPARE(sent.param(u"pageNo"_s), u"1"_s);
    QCOMPARE(sent.param(u"pageSize"_s), u"30"_s);
    // type and firstLeter go out as empty values, compared raw.
    QCOMPARE(sent.queryPairs.at(5).second, QString());
    QCOMPARE(sent.queryPairs.at(6).second, QString());
    QCOMPARE(sent.queryPairs.at(7).second, u"%E5%86%85%E5%9C%B0"_s);
    QCOMPARE(manager().sentRequests().last().identity, u"STAR_TYPE"_s);
    QCOMPARE(ViewTest::busyIndicators(page.view()), 1);
    service.releaseHeld();
    SETTLE();
    ViewTest::advance(*clock, 0.5);
    QVERIFY(!ViewTest::isBusy(page.view()));
    QVERIFY(page.rows() > 0);
    for (const MovieListModel &star : page.stars->starArray())
        QCOMPARE(RecordJson::keyText(star.region), u"内地"_s);
    // The page keeps the region it last asked for as its starCType.
    QCOMPARE(page.stars->starCType(), u"内地"_s);
    const qsizetype sends = manager().sentRequests().size();
    // Activating again with the same region sends nothing.
    page.activate(u"内地"_s);
    QCOMPARE(manager().sentRequests().size(), sends);
}

void FigureStarPagesTest::celebrityCells()
{
    TabPage page(TabPage::Stars);
    QVERIFY(load(page));
    // Star cells are as tall as the 129-point picture, so item 3 starts at y 7 + 129 + 7 = 143.
    QCOMPARE(page.grid()->frameForItem(IndexPath::forItem(0, 0)), QRectF(7, 7, 97, 129));
    QCOMPARE(page.grid()->frameForItem(IndexPath::forItem(3, 0)), QRectF(7, 7 + 129 + 7, 97, 129));
    CollectionViewCell *cell = page.cell(0);
    QVERIFY(qobject_cast<StarCollectionViewCell *>(cell));
    TAKE_VIEW(ImageView, portrait, cell, 10);
    TAKE_VIEW(Label, name, cell, 11);
    QCOMPARE(ui::frame(portrait), QRectF(0, 0, 97, 129));
    // The name lies over the picture's bottom 15 points, from y 114, in white on a dark
    // translucent background.
    QCOMPARE(ui::frame(name), QRectF(0, 114, 97, 15));
    QCOMPARE(name->font(), ui::systemFont(12));
    QCOMPARE(name->textColor(), QColor(Qt::white));
    QCOMPARE(ui::backgroundColor(name), QColor::fromRgbF(0.2, 0.2, 0.2, 0.7));
    const MovieListModel &star = page.stars->starArray().first();
    // The text comes from StarCollectionViewCell::displayName, whose choice celebrityName checks
    // row by row.
    QCOMPARE(name->text(), StarCollectionViewCell::displayName(star));
    QVERIFY(!name->text().isEmpty());
    QCOMPARE(portrait->imageUrl(), QUrl(RecordJson::keyText(star.imageLink)));
}

void FigureStarPagesTest::celebrityName_data()
{
    QTest::addColumn<QJsonValue>("title");
    QTest::addColumn<QJsonValue>("name");
    QTest::addColumn<QString>("shown");
    // The title is shown when it is non-empty; otherwise the name is used. A null QJsonValue
    // leaves that key out of the row entirely.
    QTest::newRow("title") << QJsonValue(u"星光"_s) << QJsonValue(u"本名"_s) << u"星光"_s;
    QTest::newRow("empty title, a name") << QJsonValue(u""_s) << QJsonValue(u"本名"_s) << u"本名"_s;
    QTest::newRow("no title, a name") << QJsonValue() << QJsonValue(u"本名"_s) << u"本名"_s;
    QTest::newRow("neither") << QJsonValue(u""_s) << QJsonValue() << QString();
}

void FigureStarPagesTest::celebrityName()
{
    QFETCH(QJsonValue, title);
    QFETCH(QJsonValue, name);
    QFETCH(QString, shown);
    // imageLink is always present but empty. title and name are added only when they are not null.
    QJsonObject row{{"imageLink", ""}};
    if (!title.isNull())
        row.insert("title", title);
    if (!name.isNull())
        row.insert("name", name);
    service.setReplyBody(starPath, rowsReply({row, QJsonObject{{"title", "别人"}}}));
    TabPage page(TabPage::Stars);
    QVERIFY(load(page));
    TAKE_VIEW(Label, label, page.cell(0), 11);
    QCOMPARE(label->text(), shown);
    TAP(page.cell(0));
    // The tap hands up the same text the label shows, even when it is empty.
    QCOMPARE(page.taps.names, QStringList{shown});
}

// Both pages ---------------------------------------------------------------------------------

void FigureStarPagesTest::paging_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("figures") << int(TabPage::Figures);
    QTest::newRow("celebrities") << int(TabPage::Stars);
}

void FigureStarPagesTest::paging()
{
    QFETCH(int, kind);
    const QString at = path(TabPage::Kind(kind));
    // Replies report two pages, so the second pull-up goes past the end.
    service.setReplyBody(at, listReply(2));
    TabPage page{TabPage::Kind(kind)};
    QVERIFY(load(page));
    QCOMPARE(page.rows(), 30);
    const QString more = kind == TabPage::Figures ? u"C_CATEMOVIE_MORE_TYPE"_s : u"STAR_MORE_TYPE"_s;
    const QString refresh = kind == TabPage::Figures ? u"C_CATEMOVIE_REFRESH_TYPE"_s : u"STAR_REFRESH_TYPE"_s;
    // The tag goes out as tags for figures and as region for celebrities.
    const QString tagKey = kind == TabPage::Figures ? u"tags"_s : u"region"_s;

    // Page two comes half a second after its reply and is appended.
    service.setReplyBody(at, listReply(2, 30, u"二"_s));
    page.footer()->beginRefreshing();
    const ServerRequest second = waitFor(at, 2).last();
    QCOMPARE(second.param(u"pageNo"_s), u"2"_s);
    QCOMPARE(second.param(tagKey), page.tag());
    QCOMPARE(manager().sentRequests().last().identity, more);
    QVERIFY(!ViewTest::isBusy(page.view()));
    SETTLE();
    // At 0.45 s the 30 rows are unchanged. By 0.55 s page two is appended, and its first title is
    // 二1.
    ViewTest::advance(*clock, 0.45);
    QCOMPARE(page.rows(), 30);
    ViewTest::advance(*clock, 0.1);
    QCOMPARE(page.rows(), 60);
    QCOMPARE(page.rowTitle(30), u"二1"_s);
    QVERIFY(!page.footer()->isRefreshing());

    // Past the last page: nothing is asked and the footer ends 0.3 s later.
    const qsizetype sends = manager().sentRequests().size();
    page.footer()->beginRefreshing();
    ViewTest::advance(*clock, 0.25);
    QVERIFY(page.footer()->isRefreshing());
    ViewTest::advance(*clock, 0.1);
    QVERIFY(!page.footer()->isRefreshing());
    QCOMPARE(manager().sentRequests().size(), sends);

    // A pull-down asks page one and replaces the list half a second after its reply.
    service.setReplyBody(at, listReply(2, 5, u"新"_s));
    page.header()->beginRefreshing();
    const ServerRequest again = waitFor(at, 3).last();
    QCOMPARE(again.param(u"pageNo"_s), u"1"_s);
    QCOMPARE(manager().sentRequests().last().identity, refresh);
    SETTLE();
    ViewTest::advance(*clock, 0.45);
    QCOMPARE(page.rows(), 60);
    ViewTest::advance(*clock, 0.1);
    QCOMPARE(page.rows(), 5);
    QVERIFY(!page.header()->isRefreshing());
    // The grid's item count follows the replaced list too, not just the array.
    QCOMPARE(page.grid()->numberOfItems(0), 5);
}

void FigureStarPagesTest::faults_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("fault");
    const QStringList steps{u"first load"_s, u"pull-down"_s, u"pull-up"_s};
    const QStringList faults{u"status 500"_s, u"malformed body"_s, u"dropped connection"_s};
    // Every combination of page, step and fault makes one row: 2 × 3 × 3 = 18 rows.
    for (int kind : {int(TabPage::Figures), int(TabPage::Stars)})
        for (const QString &step : steps)
            for (int f = 0; f < faults.size(); ++f)
                QTest::newRow(qPrintable((kind == TabPage::Figures ? u"figures, "_s : u"celebrities, "_s) + step +
                                         u", "_s + faults.at(f)))
                    << kind << step << f;
}

void FigureStarPagesTest::faults()
{
    QFETCH(int, kind);
    QFETCH(QString, step);
    QFETCH(int, fault);
    // Fault 0 replies with status 500, fault 1 with a malformed body, and fault 2 drops the
    // connection.
    HttpFault httpFault = fault == 0 ? HttpFault::withStatus(500) : fault == 1 ? HttpFault() : HttpFault::dropped();
    httpFault.malformedBody = fault == 1;
    const QString at = path(TabPage::Kind(kind));

    // Replies report three pages, so page three is still there to ask for after two good pages.
    service.setReplyBody(at, listReply(3));
    TabPage page{TabPage::Kind(kind)};
    if (step == u"first load"_s) {
        service.setFault(at, httpFault);
        page.activate();
        QTRY_VERIFY(!service.requestsTo(at).isEmpty());
        SETTLE();
        ViewTest::advance(*clock, 0.6);
        QVERIFY(!ViewTest::isBusy(page.view()));
        QCOMPARE(page.rows(), 0);
        // The next activation of the tab asks page one again.
        service.clearFaults();
        // load() activates again and needs one new request, so the failed first load must not
        // count as the tag being loaded.
        QVERIFY(load(page));
        QCOMPARE(service.requestsTo(at).last().param(u"pageNo"_s), u"1"_s);
        QCOMPARE(manager().sentRequests().last().identity, page.firstIdentity());
        QVERIFY(!ViewTest::isBusy(page.view()));
        return;
    }

    QVERIFY(load(page));
    // Page two is loaded first, so a failed step can be seen to leave 60 rows.
    page.footer()->beginRefreshing();
    waitFor(at, 2);
    SETTLE();
    ViewTest::advance(*clock, 0.6);
    QCOMPARE(page.rows(), 60);

    service.setFault(at, httpFault);
    RefreshControl *control = step == u"pull-down"_s ? page.header() : page.footer();
    control->beginRefreshing();
    // Qt's network layer may send a request again once when its connection drops.
    QTRY_VERIFY(service.requestsTo(at).size() >= 3);
    SETTLE();
    ViewTest::advance(*clock, 0.6);
    // Both controls end their refresh and the rows stay at 60, whichever step failed.
    QVERIFY(!page.header()->isRefreshing() && !page.footer()->isRefreshing());
    QVERIFY(!ViewTest::isBusy(page.view()));
    QCOMPARE(page.rows(), 60);

    // The next pull-up asks for the page that did not come (three), not one past it.
    service.clearFaults();
    const int asked = int(service.requestsTo(at).size());
    page.footer()->beginRefreshing();
    // The count taken just before lets the wait find the new request as the last one.
    QCOMPARE(waitFor(at, asked + 1).last().param(u"pageNo"_s), u"3"_s);
    SETTLE();
    ViewTest::advance(*clock, 0.6);
    QCOMPARE(page.rows(), 90);
}

void FigureStarPagesTest::figureAndTagPagesKeepTheirOwnReplies()
{
    // Both pages use the detail path, so holding it keeps both requests in flight together.
    service.setFault(detailPath, HttpFault::held());
    TabPage figures(TabPage::Figures);
    auto made = std::make_unique<CategoryTemplateController>(u"childTech"_s);
    Taps tagTaps;
    made->setCategoryTemplateDelegate(&tagTaps);
    // The tag page is embedded in the same host as the figure page.
    QPointer<CategoryTemplateController> tagPage = figures.host.embed(std::move(made));

    // Same service, same identity, same column: only the tags tell them apart.
    figures.activate(u"冒险"_s);
    tagPage->requestWithItemType(u"自然"_s, CategoryTemplateController::kCateMovieType);
    waitFor(detailPath, 2);
    // Releasing both at once lets the replies cross. Each page must take only the reply to its own
    // request.
    service.releaseHeld();
    SETTLE();
    ViewTest::advance(*clock, 0.5);

    QVERIFY(figures.rows() > 0);
    QVERIFY(!tagPage->cateArray().isEmpty());
    const QList<ServerRequest> requests = service.requestsTo(detailPath);
    QCOMPARE(requests.at(0).param(u"tags"_s), u"冒险"_s);
    QCOMPARE(requests.at(1).param(u"tags"_s), u"自然"_s);
    // Collecting the ids of each page's rows shows whether any video reached both lists.
    QSet<QString> figureIds, tagIds;
    for (const MovieListModel &item : figures.figures->cartoonArray())
        figureIds.insert(RecordJson::keyText(item.ids));
    for (const MovieListModel &item : tagPage->cateArray())
        tagIds.insert(RecordJson::keyText(item.ids));
    // The sample's children's videos of the two tags are different videos.
    QVERIFY(!figureIds.intersects(tagIds));
    QVERIFY(!ViewTest::isBusy(figures.view()));
    QVERIFY(!ViewTest::isBusy(tagPage->view()));
}

QTEST_MAIN(FigureStarPagesTest)
#include "tst_figurestarpages.moc"
