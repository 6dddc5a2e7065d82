/*
 * Qt Test cases for the home's grid module and its section header, driven through a stub Home
 * delegate that records each callback as a line of text. makeModule builds a module whose height
 * depends on its type. From there the tests check the frames, the number of cells per type, the
 * blank cells left when items run short, a refill through updateTemplateViewWithData, and the
 * header's more-tap reports. As the rows show, a custom module has 3 cells and a recommend-for-you
 * module 6; an empty list gives 0 cells, and cells beyond the items stay blank and ignore taps.
 */
#include "HomeRecommendHeadReusableView.h"
#include "Images.h"
#include "MovieCollectionViewCell.h"
#include "MovieTemplateView.h"
#include "ViewTestHelpers.h"

#include <QJsonObject>
#include <QTest>

namespace {

// The home's role: what the modules and headers report.
class Home : public QObject, public MovieTemplateDelegate, public HomeRecommendHeadDelegate
{
public:
    // Each callback appends a line: "type index" for a cell, "type more" for a module's title row,
    // or the bare code for a header.
    QStringList reports;
    void movieItemSelectWithIndex(int index, const QString &type) override
    {
        reports << QStringLiteral("%1 %2").arg(type).arg(index);
    }
    void movieMoreClickWithType(const QString &type) override { reports << QStringLiteral("%1 more").arg(type); }
    void moreMovieSelectWithType(const QString &type) override { reports << type; }
};

// Videos "<prefix>0", "<prefix>1", ... without pictures.
QList<MovieListModel> videos(int count, const QString &prefix = QStringLiteral("片"))
{
    QList<MovieListModel> list;
    // No picture ("bpic" is null), so every cell keeps the placeholder. videos(3) gives videoIds
    // 100, 101 and 102.
    for (int i = 0; i < count; ++i)
        list << MovieListModel(QJsonObject{{"title", prefix + QString::number(i)},
                                           {"playCount", 12000 + i},
                                           {"bpic", QJsonValue::Null},
                                           {"videoId", QString::number(100 + i)}});
    return list;
}

// The module's cells in item order, with the title each shows.
QStringList cellTitles(MovieTemplateView *module)
{
    CollectionView *grid = module->collectionView();
    QStringList titles;
    for (int i = 0; i < grid->numberOfItems(0); ++i) {
        CollectionViewCell *cell = grid->cellForItem(IndexPath::forItem(i, 0));
        auto *title = cell ? ui::viewWithTag<Label>(cell, MovieCollectionViewCell::kTitleTag) : nullptr;
        // "<no cell>" stands in for a missing cell or label, so the mismatch shows up in the
        // compare.
        titles << (title ? title->text() : QStringLiteral("<no cell>"));
    }
    return titles;
}

// expectedTitles(6, 2) gives prefix0, prefix1 and four empty strings.
QStringList expectedTitles(int cells, int filled, const QString &prefix = QStringLiteral("片"))
{
    QStringList titles;
    for (int i = 0; i < cells; ++i)
        titles << (i < filled ? prefix + QString::number(i) : QString());
    return titles;
}

MovieTemplateView *makeModule(QWidget *parent, const QString &type, int items)
{
    // The rows pass the type as a plain string, which is compared here against kCustomType.
    const bool custom = type == MovieTemplateView::kCustomType;
    // A custom module is 200 tall and any other is 373, at y 100 and the current device's width.
    auto *module = new MovieTemplateView(QRectF(0, 100, DeviceProfile::current().width, custom ? 200 : 373),
                                         custom ? QStringLiteral("私人定制") : QStringLiteral("为您推荐"),
                                         videos(items), type, parent);
    module->show();
    return module;
}

} // namespace

class MovieTemplateTest : public QObject
{
    Q_OBJECT
private slots:
    void moduleTitleRowAndGrid_data();
    void moduleTitleRowAndGrid();
    void cellsFollowItems_data();
    void cellsFollowItems();
    void updateRefillsTheGrid();
    void headerFrames_data();
    void headerFrames();
    void headerReportsTheLastCode();
};

void MovieTemplateTest::moduleTitleRowAndGrid_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("height");
    QTest::newRow("custom, 320 points") << 320 << "custom" << 200;
    QTest::newRow("for you, 375 points") << 375 << "recommendForYou" << 373;
}

void MovieTemplateTest::moduleTitleRowAndGrid()
{
    QFETCH(int, width);
    QFETCH(QString, type);
    QFETCH(int, height);
    // A 568-tall device of the row's width.
    ViewTest::TestWindow window(DeviceProfile{width, 568, 2});
    MovieTemplateView *module = makeModule(window.get(), type, 6);
    QCOMPARE(ui::backgroundColor(module), QColor(Qt::white));
    QCOMPARE(module->movieType(), type);

    TAKE_VIEW(Button, row, module, MovieTemplateView::kMoreButtonTag);
    // bw is the title row's width inside 7-point sides: 306 at width 320.
    const qreal bw = width - 14;
    QCOMPARE(ui::frame(row), QRectF(7, 6, bw, 22));
    QCOMPARE(row->font().pixelSize(), 17);
    QVERIFY(row->currentTitle().isEmpty());
    QVERIFY(row->currentImage().isNull());
    TAKE_VIEW(Label, title, module, MovieTemplateView::kTitleLabelTag);
    QCOMPARE(title->parentWidget(), row);
    // toRect rounds each value. At 320 the title is 102 wide; at 375, bw is 361 and 120.33 rounds
    // to 120.
    QCOMPARE(ui::frame(title), QRectF(0, 0, bw / 3, 22).toRect().toRectF());
    QCOMPARE(title->text(), module->moreTitle());
    QCOMPARE(title->textColor(), QColor(82, 182, 30));
    QCOMPARE(title->textAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    QCOMPARE(title->font().pixelSize(), 17);
    TAKE_VIEW(Label, more, module, MovieTemplateView::kMoreLabelTag);
    QCOMPARE(more->parentWidget(), row);
    // The "more" label takes the right third. At 375, x 240.67 rounds to 241, with width 120.
    QCOMPARE(ui::frame(more), QRectF(bw * 2 / 3, 0, bw / 3, 22).toRect().toRectF());
    QCOMPARE(more->text(), QStringLiteral("更多"));
    QCOMPARE(more->textColor(), QColor::fromRgbF(0.5, 0.5, 0.5));
    QCOMPARE(more->textAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    CollectionView *grid = module->collectionView();
    QCOMPARE(grid->parentWidget(), module);
    // The grid fills below the 28-point row, 172 tall for custom and 345 for the other type.
    QCOMPARE(ui::frame(grid), QRectF(0, 28, width, height - 28));
    QVERIFY(!grid->scrollEnabled);
    QCOMPARE(ui::backgroundColor(grid), QColor(Qt::transparent));
    // Rows of three 97 x 164 cells inside the 7-point sides, 5 points below the title row.
    const int cells = grid->numberOfItems(0);
    for (int i = 0; i < cells; ++i) {
        const QRectF cell = grid->frameForItem(IndexPath::forItem(i, 0));
        QCOMPARE(cell.size(), QSizeF(97, 164));
        // The second row starts at 174, that is 5 + 164 + 5.
        QCOMPARE(cell.y(), i < 3 ? 5.0 : 174.0);
        if (i % 3 == 0)
            QCOMPARE(cell.x(), 7.0);
        if (i % 3 == 2)
            QCOMPARE(cell.right(), width - 7.0);
        // The grid does not scroll, so each cell must already exist in view.
        QVERIFY2(grid->cellForItem(IndexPath::forItem(i, 0)), "every cell is in view");
    }
}

void MovieTemplateTest::cellsFollowItems_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("cells");
    QTest::addColumn<int>("filled");
    // Filled is the smaller of items and cells. The custom type has 3 cells unless its list is
    // empty.
    QTest::newRow("custom, empty") << "custom" << 0 << 0 << 0;
    QTest::newRow("custom, 2 items") << "custom" << 2 << 3 << 2;
    QTest::newRow("custom, 3 items") << "custom" << 3 << 3 << 3;
    QTest::newRow("custom, 5 items") << "custom" << 5 << 3 << 3;
    QTest::newRow("for you, 4 items") << "recommendForYou" << 4 << 6 << 4;
    QTest::newRow("for you, 6 items") << "recommendForYou" << 6 << 6 << 6;
    QTest::newRow("for you, 9 items") << "recommendForYou" << 9 << 6 << 6;
}

void MovieTemplateTest::cellsFollowItems()
{
    QFETCH(QString, type);
    QFETCH(int, items);
    QFETCH(int, cells);
    QFETCH(int, filled);
    ViewTest::TestWindow window;
    MovieTemplateView *module = makeModule(window.get(), type, items);
    Home home;
    module->setMovieTemplateDelegate(&home);
    QCOMPARE(module->collectionView()->numberOfItems(0), cells);
    QCOMPARE(cellTitles(module), expectedTitles(cells, filled));
    const QImage placeholder = Images::named(QStringLiteral("Tolva_Default_Small")).toImage();
    QStringList expected;
    for (int i = 0; i < cells; ++i) {
        CollectionViewCell *cell = module->collectionView()->cellForItem(IndexPath::forItem(i, 0));
        auto *count = ui::viewWithTag<Label>(cell, MovieCollectionViewCell::kPlayCountTag);
        // The play count is blank exactly on the cells past the items.
        QCOMPARE(count->text().isEmpty(), i >= filled);
        auto *picture = ui::viewWithTag<ImageView>(cell, MovieCollectionViewCell::kPictureTag);
        QCOMPARE(picture->image().toImage(), placeholder);
        // Every cell is tapped; only the filled ones may report.
        TAP(cell);
        if (i < filled)
            expected << QStringLiteral("%1 %2").arg(type).arg(i);
    }
    // The title row stands even over an empty grid.
    TAKE_VIEW(Button, row, module, MovieTemplateView::kMoreButtonTag);
    TAP(row);
    // The title row reports the type followed by " more".
    expected << type + QStringLiteral(" more");
    QCOMPARE(home.reports, expected);
}

void MovieTemplateTest::updateRefillsTheGrid()
{
    ViewTest::TestWindow window;
    MovieTemplateView *module = makeModule(window.get(), MovieTemplateView::kRecommendForYouType, 6);
    Home home;
    module->setMovieTemplateDelegate(&home);
    CollectionView *grid = module->collectionView();

    // Fewer items: the cells beyond them lose what they showed before and take no taps.
    module->updateTemplateViewWithData(videos(2, QStringLiteral("新")));
    QCOMPARE(module->movieArray().size(), 2);
    QCOMPARE(cellTitles(module), expectedTitles(6, 2, QStringLiteral("新")));
    // Cell 4 is blank and reports nothing; cell 1 reports.
    TAP(grid->cellForItem(IndexPath::forItem(4, 0)));
    TAP(grid->cellForItem(IndexPath::forItem(1, 0)));
    QCOMPARE(home.reports, QStringList{"recommendForYou 1"});

    // An empty list drops the grid to zero cells.
    module->updateTemplateViewWithData({});
    QCOMPARE(grid->numberOfItems(0), 0);
    QVERIFY(grid->visibleCells().empty());

    // Nine items are cut back to six cells, all of them filled.
    module->updateTemplateViewWithData(videos(9, QStringLiteral("再")));
    QCOMPARE(cellTitles(module), expectedTitles(6, 6, QStringLiteral("再")));
    TAP(grid->cellForItem(IndexPath::forItem(5, 0)));
    QCOMPARE(home.reports.last(), QStringLiteral("recommendForYou 5"));
    // Refills keep the type and the title set at construction.
    QCOMPARE(module->movieType(), MovieTemplateView::kRecommendForYouType);
    QCOMPARE(module->moreTitle(), QStringLiteral("为您推荐"));
}

void MovieTemplateTest::headerFrames_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("home's 28-point header, 320 points") << 320 << 28;
    QTest::newRow("taller header, 375 points") << 375 << 40;
}

void MovieTemplateTest::headerFrames()
{
    QFETCH(int, width);
    QFETCH(int, height);
    ViewTest::TestWindow window(DeviceProfile{width, 568, 2});
    // The header is built with no title or code.
    HomeRecommendHeadReusableView header(QRectF(0, 0, width, height));
    TAKE_VIEW(Button, row, &header, HomeRecommendHeadReusableView::kMoreButtonTag);
    const qreal bw = width - 14;
    // The row is pinned to the bottom: y 18 for a 40-point header.
    QCOMPARE(ui::frame(row), QRectF(7, height - 22, bw, 22));
    QCOMPARE(row->font().pixelSize(), 17);
    QVERIFY(row->currentTitle().isEmpty());
    TAKE_VIEW(Label, title, &header, HomeRecommendHeadReusableView::kTitleLabelTag);
    QCOMPARE(title->parentWidget(), row);
    // The header's title gets half the row, 153 wide at 320.
    QCOMPARE(ui::frame(title), QRectF(0, 0, bw / 2, 22).toRect().toRectF());
    QCOMPARE(title->textColor(), QColor(82, 182, 30));
    QCOMPARE(title->textAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    QCOMPARE(title->font().pixelSize(), 17);
    TAKE_VIEW(Label, more, &header, HomeRecommendHeadReusableView::kMoreLabelTag);
    QCOMPARE(more->parentWidget(), row);
    // The "more" label is 4 points narrower than a third: x 204, width 98 at 320.
    QCOMPARE(ui::frame(more), QRectF(bw * 2 / 3, 0, bw / 3 - 4, 22).toRect().toRectF());
    QCOMPARE(more->textColor(), QColor::fromRgbF(0.5, 0.5, 0.5));
    QCOMPARE(more->textAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // Both labels stay empty until updateCellDataWithTitle runs.
    QVERIFY(title->text().isEmpty());
    QVERIFY(more->text().isEmpty());
}

void MovieTemplateTest::headerReportsTheLastCode()
{
    ViewTest::TestWindow window;
    auto *header = new HomeRecommendHeadReusableView(QRectF(0, 100, 320, 28), window.get());
    header->show();
    // The delegate sits in a unique_ptr so it can be destroyed partway through the test.
    auto home = std::make_unique<Home>();
    header->setHomeRecommendHeadDelegate(home.get());
    TAKE_VIEW(Button, row, header, HomeRecommendHeadReusableView::kMoreButtonTag);
    // Before its section arrives there is no code to report.
    TAP(row);
    QVERIFY(home->reports.isEmpty());

    // The title shows as given, while the "more" label gets fixed text.
    header->updateCellDataWithTitle(QStringLiteral("电影"), QStringLiteral("film"));
    QCOMPARE(ui::viewWithTag<Label>(header, HomeRecommendHeadReusableView::kTitleLabelTag)->text(),
             QStringLiteral("电影"));
    QCOMPARE(ui::viewWithTag<Label>(header, HomeRecommendHeadReusableView::kMoreLabelTag)->text(),
             QStringLiteral("更多"));
    TAP(row);
    // Reused for another section.
    header->updateCellDataWithTitle(QStringLiteral("综艺"), QStringLiteral("arts"));
    TAP(row);
    // Each tap reports the code set last, in order.
    QCOMPARE(home->reports, (QStringList{"film", "arts"}));

    // After the delegate is destroyed, the header's delegate reads back null and a further tap
    // reports nothing.
    home.reset();
    TAP(row);
    QVERIFY(!header->homeRecommendHeadDelegate());
}

// QTEST_MAIN supplies main, and the .moc include is needed because the Q_OBJECT class lives in
// this .cpp.
QTEST_MAIN(MovieTemplateTest)
#include "tst_movietemplate.moc"
