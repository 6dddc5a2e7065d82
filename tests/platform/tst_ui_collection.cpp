/*
 * Tests CollectionView driven by FlowLayout: where items and section headers are placed, how cells
 * are reused while scrolling, and how a tap selects an item. Grid is both the data source and the
 * delegate. Its cellForItem dequeues cells registered under "MovieCell" and labels each one
 * "section-row", so tests can check that a cell shows its own item. CountingCell counts its
 * prepareForReuse calls, which lets a test see reuse happen. Each test registers the cell class
 * before setting the data source and calling reloadData. It then reads frames, cells and content
 * size back from the view.
 */
#include "CollectionView.h"
#include "Controls.h"
#include "Scheduler.h"
#include "ViewTestHelpers.h"

#include <QTest>

// A poster-like cell that counts how often it was reused.
class CountingCell : public CollectionViewCell
{
public:
    // Builds the picture first and then the label. Both are children of the cell, so the cell owns
    // them.
    CountingCell()
    {
        // The picture takes touches, as a poster cell's does, and still lets a tap select.
        picture = new ImageView(this);
        // With interaction on, the tap in tapSelectsTheItem lands on the picture, not on the cell.
        // Selection must still happen.
        ui::setUserInteractionEnabled(picture, true);
        label = new Label(this);
        ui::setTag(label, 11);
    }
    // The picture fills the cell except for a 34-point strip at the bottom. For a 97 × 164 poster
    // that leaves a 97 × 130 picture.
    void resizeEvent(QResizeEvent *) override { picture->setGeometry(0, 0, width(), height() - 34); }
    // Called on a cell that is being dequeued again. A count above zero shows that the cell was
    // reused.
    void prepareForReuse() override { ++reuses; }
    ImageView *picture;
    Label *label;
    int reuses = 0;
};

class Grid : public QObject, public CollectionViewDataSource, public CollectionViewDelegate
{
public:
    int numberOfSections(CollectionView *) override { return sections; }
    int numberOfItems(CollectionView *, int) override { return items; }
    CollectionViewCell *cellForItem(CollectionView *cv, const IndexPath &p) override
    {
        // The static_cast holds only because every test registers "MovieCell" with a factory that
        // makes CountingCell.
        auto *cell = static_cast<CountingCell *>(cv->dequeueReusableCell("MovieCell", p));
        // For example, section 1, row 2 gets the label "1-2". cellsAreReusedWhileScrolling
        // compares this label with each visible cell's index path.
        cell->label->setText(QString("%1-%2").arg(p.section).arg(p.row));
        return cell;
    }
    CollectionReusableView *viewForSupplementaryElement(CollectionView *cv, const QString &kind,
                                                        const IndexPath &p) override
    {
        // Headers are dequeued under "Header" for whatever kind the view asks for. The section is
        // stored on the view so a test can tell which header it got.
        auto *view = cv->dequeueReusableSupplementaryView(kind, "Header", p);
        view->setProperty("section", p.section);
        return view;
    }
    // Appends every selection in the order it arrives. tapSelectsTheItem expects exactly one
    // entry.
    void didSelectItem(CollectionView *, const IndexPath &p) override { selected << p; }
    // Defaults to one empty section. Tests set items, and sections where they need more.
    int sections = 1;
    int items = 0;
    QList<IndexPath> selected;
};

class UiCollectionTest : public QObject
{
    Q_OBJECT
private slots:
    void flowLayoutPlacesItems_data();
    void flowLayoutPlacesItems();
    void sectionHeadersSitAboveTheirItems();
    void cellsAreReusedWhileScrolling();
    void tapSelectsTheItem();
};

void UiCollectionTest::flowLayoutPlacesItems_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QSizeF>("itemSize");
    QTest::addColumn<QMarginsF>("inset");
    QTest::addColumn<qreal>("interitem");
    QTest::addColumn<qreal>("lineSpacing");
    QTest::addColumn<int>("items");
    QTest::addColumn<QList<QRectF>>("frames");
    QTest::addColumn<qreal>("contentHeight");

    // Worked numbers for the first row: the inside width is 320 − 7 − 7 = 306. Three posters take
    // 291, and the 15 left over splits into two gaps of 7.5, giving x = 7, 111.5 and 216. Lines
    // are 164 + 8 = 172 apart. The content height is 182 + 164 + 10 = 356.
    const QSizeF poster(97, 164);
    const QMarginsF inset(7, 10, 7, 10);
    // 3 a line: 306 wide inside the insets, spread so the outer items touch the insets.
    QTest::newRow("posters, 320") << 320 << poster << inset << 4.0 << 8.0 << 5
                                  << QList<QRectF>{{7, 10, 97, 164},
                                                   {111.5, 10, 97, 164},
                                                   {216, 10, 97, 164},
                                                   {7, 182, 97, 164},
                                                   {216, 182, 97, 164}}
                                  << 356.0;
    // At 375 the inside width is 361. That leaves 70 for two gaps of 35, giving x = 7, 139 and
    // 271, and a height of 10 + 164 + 10 = 184.
    QTest::newRow("posters, 375") << 375 << poster << inset << 4.0 << 8.0 << 3
                                  << QList<QRectF>{{7, 10, 97, 164}, {139, 10, 97, 164}, {271, 10, 97, 164}} << 184.0;
    // The fourth item is alone on its line and sits at (320 − 97) / 2 = 111.5. With five items,
    // the two on the last line spread to the insets instead.
    QTest::newRow("one item alone on its line is centred")
        << 320 << poster << inset << 4.0 << 8.0 << 4
        << QList<QRectF>{{7, 10, 97, 164}, {111.5, 10, 97, 164}, {216, 10, 97, 164}, {111.5, 182, 97, 164}} << 356.0;
    // News cells of 149 × 105: two a line.
    QTest::newRow("news, 320") << 320 << QSizeF(149, 105) << QMarginsF(7, 0, 7, 0) << 8.0 << 10.0 << 3
                               << QList<QRectF>{{7, 0, 149, 105}, {164, 0, 149, 105}, {85.5, 115, 149, 105}} << 220.0;
    // At 375, 149 + 149 leaves 63 for the gap inside 361, so the second item starts at 7 + 149 +
    // 63 = 219.
    QTest::newRow("news, 375") << 375 << QSizeF(149, 105) << QMarginsF(7, 0, 7, 0) << 8.0 << 10.0 << 2
                               << QList<QRectF>{{7, 0, 149, 105}, {219, 0, 149, 105}} << 105.0;
    // 150 + 30 + 150 = 330 is wider than 320, so each line holds one item, centred at (320 − 150)
    // / 2 = 85.
    QTest::newRow("spacing too wide for a second item") << 320 << QSizeF(150, 50) << QMarginsF() << 30.0 << 0.0 << 2
                                                        << QList<QRectF>{{85, 0, 150, 50}, {85, 50, 150, 50}} << 100.0;
}

void UiCollectionTest::flowLayoutPlacesItems()
{
    QFETCH(int, width);
    QFETCH(QSizeF, itemSize);
    QFETCH(QMarginsF, inset);
    QFETCH(qreal, interitem);
    QFETCH(qreal, lineSpacing);
    QFETCH(int, items);
    QFETCH(QList<QRectF>, frames);
    QFETCH(qreal, contentHeight);
    ViewTest::TestWindow window;
    FlowLayout layout;
    layout.itemSize = itemSize;
    layout.sectionInset = inset;
    layout.minimumInteritemSpacing = interitem;
    layout.minimumLineSpacing = lineSpacing;
    // The view is 1000 high in every row, more than any row's content, so every listed item is
    // laid out and has a cell.
    CollectionView cv(QRectF(0, 0, width, 1000), layout, window.get());
    cv.registerClass("MovieCell", [] { return new CountingCell; });
    Grid grid;
    grid.items = items;
    cv.setDataSource(&grid);
    cv.reloadData();
    QCOMPARE(cv.numberOfItems(0), items);
    for (int i = 0; i < frames.size(); ++i) {
        // frameForItem gives fractional layout frames. The cell's widget geometry is the rounded
        // QRect, so 111.5 lands on a whole point.
        QCOMPARE(cv.frameForItem({0, i}), frames[i]);
        // The cell on screen sits there too (whole points).
        QCOMPARE(cv.cellForItem({0, i})->geometry(), frames[i].toRect());
    }
    // The content width is the view's own width; only the height comes from the rows.
    QCOMPARE(cv.contentSize(), QSizeF(width, contentHeight));
}

void UiCollectionTest::sectionHeadersSitAboveTheirItems()
{
    ViewTest::TestWindow window;
    FlowLayout layout;
    layout.itemSize = QSizeF(97, 164);
    layout.sectionInset = QMarginsF(7, 10, 7, 10);
    layout.minimumInteritemSpacing = 4;
    // Only the height of the reference size is used here: the header spans the full 320 width.
    layout.headerReferenceSize = QSizeF(0, 30);
    CollectionView cv(QRectF(0, 0, 320, 600), layout, window.get());
    cv.registerClass("MovieCell", [] { return new CountingCell; });
    cv.registerSupplementaryClass(CollectionElementKind::Header, "Header", [] { return new CollectionReusableView; });
    Grid grid;
    grid.sections = 2;
    grid.items = 3;
    cv.setDataSource(&grid);
    cv.reloadData();
    // Worked layout: header 0 is at y 0. Its items start at 30 + 10 = 40, and the section ends at
    // 40 + 164 + 10 = 214, where header 1 begins. Its items start at 214 + 30 + 10 = 254, and the
    // content ends at 254 + 164 + 10 = 428.
    QCOMPARE(cv.frameForSupplementaryElement(CollectionElementKind::Header, 0), QRectF(0, 0, 320, 30));
    QCOMPARE(cv.frameForItem({0, 0}), QRectF(7, 40, 97, 164));
    QCOMPARE(cv.frameForSupplementaryElement(CollectionElementKind::Header, 1), QRectF(0, 214, 320, 30));
    // Item (1, 2) is the third item on its line, so it sits at the same x of 216 as in a
    // one-section layout.
    QCOMPARE(cv.frameForItem({1, 2}), QRectF(216, 254, 97, 164));
    CollectionReusableView *second = cv.supplementaryView(CollectionElementKind::Header, 1);
    QVERIFY(second);
    // The header view really is the one dequeued for section 1, not just a view at the right
    // frame.
    QCOMPARE(second->property("section").toInt(), 1);
    QCOMPARE(second->geometry(), QRect(0, 214, 320, 30));
    QCOMPARE(cv.contentSize().height(), 428.0);
}

void UiCollectionTest::cellsAreReusedWhileScrolling()
{
    TestClock clock;
    ViewTest::TestWindow window;
    FlowLayout layout;
    layout.itemSize = QSizeF(97, 164);
    layout.sectionInset = QMarginsF(7, 10, 7, 10);
    layout.minimumInteritemSpacing = 4;
    layout.minimumLineSpacing = 8;
    // 568 high with a 172-point line pitch gives lines at y 10, 182, 354 and 526. That is four
    // lines of three, so the first screen needs at most 12 cells.
    CollectionView cv(QRectF(0, 0, 320, 568), layout, window.get());
    cv.show();
    cv.registerClass("MovieCell", [] { return new CountingCell; });
    Grid grid;
    grid.items = 200;
    cv.setDataSource(&grid);
    cv.reloadData();
    const int firstScreen = cv.createdCellCount();
    QVERIFY(firstScreen <= 12);
    // Forty drags of 250 points upward, each followed by 0.2 s on the test clock. The final 3 s
    // lets any remaining scroll movement settle.
    for (int i = 0; i < 40; ++i) {
        DRAG(&cv, QPointF(0, -250), clock, 0.2);
        ViewTest::advance(clock, 0.2);
    }
    ViewTest::advance(clock, 3);
    // 200 items make 67 lines, so the content is far taller than 5000 and this offset is
    // reachable.
    QVERIFY(cv.contentOffset().y() > 5000);
    // Only about a screen's worth of cells was ever made; each shows its own item.
    QVERIFY2(cv.createdCellCount() <= firstScreen + 6, qPrintable(QString::number(cv.createdCellCount())));
    int reused = 0;
    for (CollectionViewCell *cell : cv.visibleCells()) {
        const auto p = cv.indexPathForCell(cell);
        QVERIFY(p);
        // A reused cell must show the label its latest dequeue gave it. A stale label from an
        // earlier row would fail here.
        QCOMPARE(static_cast<CountingCell *>(cell)->label->text(), QString("0-%1").arg(p->row));
        QCOMPARE(cell->geometry(), cv.frameForItem(*p).toRect());
        reused += static_cast<CountingCell *>(cell)->reuses > 0;
    }
    QVERIFY(reused > 0);
    // Item 0 is thousands of points above the visible area, so the view no longer holds a cell for
    // it.
    QVERIFY(!cv.cellForItem({0, 0})); // long out of view
}

void UiCollectionTest::tapSelectsTheItem()
{
    ViewTest::TestWindow window;
    FlowLayout layout;
    layout.itemSize = QSizeF(97, 164);
    CollectionView cv(QRectF(0, 0, 320, 568), layout, window.get());
    cv.show();
    cv.registerClass("MovieCell", [] { return new CountingCell; });
    Grid grid;
    grid.items = 6;
    // The delegate is set before reloadData, so the first layout already has somewhere to report
    // selections.
    cv.setDelegate(&grid);
    cv.setDataSource(&grid);
    cv.reloadData();
    // The tap goes to the picture inside item 4's cell, which has interaction enabled.
    TAP(static_cast<CountingCell *>(cv.cellForItem({0, 4}))->picture);
    // Selection is reported to the delegate, kept by the view, and shown on the cell.
    QCOMPARE(grid.selected, QList<IndexPath>({{0, 4}}));
    QCOMPARE(cv.selectedItem(), IndexPath({0, 4}));
    QVERIFY(cv.cellForItem({0, 4})->isSelected());
}

QTEST_MAIN(UiCollectionTest)
#include "tst_ui_collection.moc"
