/*
 * Tests the tag-order editor at two levels. First it checks OrderLayout's pure arithmetic, which
 * places the headings and the 90 by 38 tiles and maps a dragged tile's reference point to a rule,
 * an area and a slot. Then it checks the OrderViewController screen built on that arithmetic. Each
 * editor test seeds AppManager's tag lists with serveTags, may write the two stored lists with
 * storeTags, and opens the editor as a TestWindow's root. It then drives the editor with taps,
 * drags or a Finger while a TestClock advances the glides. verifySettled checks that, once motion
 * stops, every tile sits at the slot of its index.
 */
#include "AppManager.h"
#include "Images.h"
#include "OrderLayout.h"
#include "OrderViewController.h"
#include "Scheduler.h"
#include "ScrollView.h"
#include "TouchView.h"
#include "ViewTestHelpers.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

using Area = OrderLayout::Area;
using Rule = OrderLayout::Move::Rule;

namespace {

// The sample service's eight tags, in its order.
const QStringList kServerTags{"热血", "治愈", "悬疑", "古装", "科幻", "亲子", "美食", "旅行"};

// Gives each title a URL built from it, so the same title always yields the same URL and models
// made twice from one title can be compared in the tag-list QCOMPAREs.
QString urlOf(const QString &title)
{
    return QStringLiteral("http://api.example/api/v1/tag/tagvideo.json?appKey=K&tagid=") + title;
}

// Keeps the order of the titles given, pairing each with urlOf its title; an empty list gives an
// empty list.
QList<TouchViewModel> tagsTitled(const QStringList &titles)
{
    QList<TouchViewModel> tags;
    for (const QString &title : titles)
        tags.append(TouchViewModel(title, urlOf(title)));
    return tags;
}

// Reduces models to their titles, in order, so the checks read as plain string lists.
QStringList titlesOf(const QList<TouchViewModel> &tags)
{
    QStringList titles;
    for (const TouchViewModel &tag : tags)
        titles << tag.title;
    return titles;
}

// The tag lists as the launch leaves them in AppManager.
void serveTags(const QStringList &titles)
{
    AppManager &app = AppManager::instance();
    // Overwrites rather than merges: the URL list is cleared first so it ends the same length and
    // order as the titles.
    app.tagsArray = titles;
    app.tagsUrlArray.clear();
    for (const QString &title : titles)
        app.tagsUrlArray << urlOf(title);
}

// QVERIFY inside a helper returns only from the helper, so a failed write marks the test failed
// while the caller carries on.
void storeTags(const QStringList &chosen, const QStringList &others)
{
    QVERIFY(TagFiles::write(TagFiles::chosenPath(), tagsTitled(chosen)));
    QVERIFY(TagFiles::write(TagFiles::othersPath(), tagsTitled(others)));
}

// Reads AppManager's titles and URLs at this moment, so serveTags must run before this call for
// the editor to see them.
std::unique_ptr<OrderViewController> makeEditor()
{
    auto editor = std::make_unique<OrderViewController>();
    editor->setTitleArr(AppManager::instance().tagsArray);
    editor->setUrlStringArr(AppManager::instance().tagsUrlArray);
    return editor;
}

// The editor as the window's screen, made as its opener makes it.
OrderViewController *openEditor(ViewTest::TestWindow &window)
{
    // Ownership moves to the window, so the returned raw pointer is only valid while the window
    // lives; each test keeps its window on the stack until it ends.
    auto editor = makeEditor();
    OrderViewController *shown = editor.get();
    window->setRootViewController(std::move(editor));
    return shown;
}

// Searches every TouchView descendant of the editor's view by label text; with duplicate titles
// the first found wins, and no match gives nullptr.
TouchView *tileTitled(OrderViewController *editor, const QString &title)
{
    for (TouchView *tile : editor->view()->findChildren<TouchView *>()) {
        if (tile->label()->text() == title)
            return tile;
    }
    return nullptr;
}

// Every tile at the slot of its index in its area, and the second heading over the second area.
void verifySettled(OrderViewController *editor)
{
    // Taken once, because every tile frame and the second heading depend on how many tiles the
    // first area holds.
    const int firstCount = int(editor->firstAreaTiles().size());
    for (Area area : {Area::First, Area::Second}) {
        const QList<TouchView *> tiles = area == Area::First ? editor->firstAreaTiles() : editor->secondAreaTiles();
        for (int i = 0; i < tiles.size(); ++i) {
            // The failure message names the tile whose frame is off.
            QVERIFY2(ui::frame(tiles[i]) == OrderLayout::tileFrame(area, i, firstCount),
                     qPrintable(tiles[i]->label()->text()));
        }
    }
    // 320 is the width used throughout, giving a heading 290 wide between 15-point margins.
    QCOMPARE(ui::frame(editor->titleLabel2()), OrderLayout::secondHeadingFrame(firstCount, 320));
}

// A failed QVERIFY inside verifySettled returns only from that function. This macro then returns
// from the test as well, so later checks never run on a broken layout. The do/while(false) lets
// the macro stand as one statement after an if.
#define VERIFY_SETTLED(editor)                                                                                         \
    do {                                                                                                               \
        verifySettled(editor);                                                                                         \
        if (QTest::currentTestFailed())                                                                                \
            return;                                                                                                    \
    } while (false)

// Declares var in the caller's scope and ends the test at once if no tile has that title, so later
// lines never touch nullptr.
#define TAKE_TILE(var, editor, title)                                                                                  \
    TouchView *var = tileTitled(editor, title);                                                                        \
    QVERIFY2(var, qPrintable(QString(title)))

// One finger on a tile, sending the mouse events a user's would: it goes down on the tile's
// centre, so the tile's reference point lies 5 right of and 8.5 below the finger.
class Finger
{
public:
    // (45, 19) is the centre of a 90 by 38 tile. The press goes down in the constructor, so making
    // a Finger already starts a touch.
    explicit Finger(TouchView *tile)
        : m_tile(tile)
        , m_editorView(tile->parentWidget())
        , m_global(tile->mapToGlobal(QPointF(45, 19)))
    {
        send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    }
    // Places the finger so the tile's reference point, in the editor view's coordinates, lands on
    // reference. For example, reference (65, 62.5) puts the finger at (60, 54); with the press at
    // tile point (45, 19), the tile's corner goes to (15, 35), slot 0 of the first area.
    void moveReferenceTo(const QPointF &reference)
    {
        m_global = m_editorView->mapToGlobal(reference - QPointF(5, 8.5));
        send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton);
    }
    // Shifts the finger by a global offset with the left button still held, as in a drag.
    void moveBy(const QPointF &delta)
    {
        m_global += delta;
        send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton);
    }
    void release() { send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton); }
    // Ends the touch without any release, as when the grab is taken away; the cancel test expects
    // the tile to settle and a later release to change nothing.
    void loseGrab()
    {
        QEvent ungrab(QEvent::UngrabMouse);
        QApplication::sendEvent(m_tile, &ungrab);
    }

private:
    // Each event goes to the tile itself, with its local position recomputed from the global one,
    // because the tile may have moved since the last event.
    void send(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, m_tile->mapFromGlobal(m_global), m_global, button, buttons, Qt::NoModifier);
        QApplication::sendEvent(m_tile, &event);
    }

    // QPointer turns null rather than dangling if the widget is destroyed.
    QPointer<TouchView> m_tile;
    QPointer<QWidget> m_editorView;
    QPointF m_global;
};

// The label background a tile shows after being released in the second area.
const QColor kReleasedGrey(239, 239, 239);
// The tile's own background, and also its label's background while the tile is dragged over the
// second area.
const QColor kTileGrey(227, 227, 227);

} // namespace

class OrderEditorTest : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test function and before each of its data rows.
    void init();

    // The arithmetic.
    void secondAreaFollowsTheChosenCount_data();
    void secondAreaFollowsTheChosenCount();
    void tileFrames_data();
    void tileFrames();
    void dragRules_data();
    void dragRules();

    // The editor.
    void openingReadsTheFiles_data();
    void openingReadsTheFiles();
    void tapSendsTileToTheOtherArea();
    void tapOnAGlidingTile();
    void dropPlacesTile_data();
    void dropPlacesTile();
    void overTheSecondAreaTheLabelTurnsGrey();
    void cancelPutsEveryTileBack_data();
    void cancelPutsEveryTileBack();
    void tagColours_data();
    void tagColours();
    void backButton_data();
    void backButton();
    void scrollViewLeavesTheDragToTheTile();
};

void OrderEditorTest::init()
{
    AppManager::instance().prepareData();
    // With both stored files removed, a test that writes none gets a first opening.
    QFile::remove(TagFiles::chosenPath());
    QFile::remove(TagFiles::othersPath());
}

// Each row ties the chosen count to where the second area begins, with rows 55 apart. With none
// chosen, the second heading sits at 35, where the first area would begin. One to three chosen put
// it at 90, four to six at 145. A full row needs no extra space, so three and six match one and
// four. The second area's first row sits 38 below its heading, and secondTop sits 55 below the
// heading.
void OrderEditorTest::secondAreaFollowsTheChosenCount_data()
{
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("startRow");
    QTest::addColumn<qreal>("headingY");
    QTest::addColumn<qreal>("firstRowY");
    QTest::addColumn<int>("secondTop");
    QTest::newRow("none") << 0 << 1 << 35.0 << 73.0 << 90;
    QTest::newRow("one") << 1 << 2 << 90.0 << 128.0 << 145;
    QTest::newRow("three: one full row") << 3 << 2 << 90.0 << 128.0 << 145;
    QTest::newRow("four") << 4 << 3 << 145.0 << 183.0 << 200;
    QTest::newRow("six: two full rows") << 6 << 3 << 145.0 << 183.0 << 200;
    QTest::newRow("seven") << 7 << 4 << 200.0 << 238.0 << 255;
}

void OrderEditorTest::secondAreaFollowsTheChosenCount()
{
    QFETCH(int, chosen);
    QFETCH(int, startRow);
    QFETCH(qreal, headingY);
    QFETCH(qreal, firstRowY);
    QFETCH(int, secondTop);
    QCOMPARE(OrderLayout::startRow(chosen), startRow);
    QCOMPARE(OrderLayout::secondTop(chosen), secondTop);
    QCOMPARE(OrderLayout::secondHeadingFrame(chosen, 320), QRectF(15, headingY, 290, 30));
    // All three columns of the second area's first row share its y, while x steps 100 from 15.
    for (int column = 0; column < 3; ++column)
        QCOMPARE(OrderLayout::tileFrame(Area::Second, column, chosen), QRectF(15 + 100 * column, firstRowY, 90, 38));
}

// Slots fill three to a row, so slot 4 is row 1, column 1, at x 115 and y 90. In the second area
// the chosen count shifts every row: with four chosen, slot 5 is row 1, column 2, at y 183 + 55 =
// 238. With none chosen, slot 6 is row 2 at 73 + 110 = 183.
void OrderEditorTest::tileFrames_data()
{
    QTest::addColumn<bool>("second");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QRectF>("frame");
    QTest::newRow("first area, slot 0") << false << 0 << 4 << QRectF(15, 35, 90, 38);
    QTest::newRow("first area, slot 2: last column") << false << 2 << 4 << QRectF(215, 35, 90, 38);
    QTest::newRow("first area, slot 4: second row") << false << 4 << 5 << QRectF(115, 90, 90, 38);
    QTest::newRow("second area, slot 5, four chosen") << true << 5 << 4 << QRectF(215, 238, 90, 38);
    QTest::newRow("second area, slot 6, none chosen") << true << 6 << 0 << QRectF(15, 183, 90, 38);
}

void OrderEditorTest::tileFrames()
{
    QFETCH(bool, second);
    QFETCH(int, index);
    QFETCH(int, chosen);
    QFETCH(QRectF, frame);
    QCOMPARE(OrderLayout::tileFrame(second ? Area::Second : Area::First, index, chosen), frame);
    // The first heading spans the given width less a 15-point margin on each side, so 375 gives
    // 345.
    QCOMPARE(OrderLayout::firstHeadingFrame(375), QRectF(15, 0, 345, 30));
}

// Each row gives the two counts, the dragged tile's area and index, and its reference point. It
// then gives the rule, target area and slot that moveFor must return.
void OrderEditorTest::dragRules_data()
{
    QTest::addColumn<int>("firstCount");
    QTest::addColumn<int>("secondCount");
    QTest::addColumn<bool>("fromSecond");
    QTest::addColumn<int>("index");
    QTest::addColumn<QPointF>("reference");
    QTest::addColumn<int>("rule");
    QTest::addColumn<bool>("toSecond");
    QTest::addColumn<int>("slot");

    const int overFirst = int(Rule::OverFirstArea), aboveT2 = int(Rule::AboveSecondTop);
    const int overSecond = int(Rule::OverSecondArea), belowT2 = int(Rule::BelowSecondTop);
    const int onT2 = int(Rule::OnSecondTop);
    // Five chosen: T2 = 200; the first area's last row holds two tiles. Four others.
    QTest::newRow("first area, slot 0") << 5 << 4 << true << 1 << QPointF(65, 62.5) << overFirst << false << 0;
    // Reference points are a tile's corner plus (50, 27.5), so (265, 62.5) is the tile at (215,
    // 35), column 2 of the full first row.
    QTest::newRow("first area, full row, last column")
        << 5 << 4 << false << 0 << QPointF(265, 62.5) << overFirst << false << 2;
    // (165, 117.5) is row 1, column 1, so slot 4, which is also the last tile of the partial row.
    QTest::newRow("first area, partial row") << 5 << 4 << true << 0 << QPointF(165, 117.5) << overFirst << false << 4;
    // Just short of the next cell, both row and column still fall to slot 4, the last of five.
    QTest::newRow("first area, far corner: count less one")
        << 5 << 4 << true << 0 << QPointF(214.9, 144.9) << overFirst << false << 4;
    // Past the partial row's last tile, the tile goes to the area's end. A tile coming from the
    // second area adds a sixth, so its slot is 5; a tile already in the first area ends at 4.
    QTest::newRow("right of the first area's partial row: its end, from the second")
        << 5 << 4 << true << 2 << QPointF(265, 117.5) << aboveT2 << false << 5;
    QTest::newRow("right of the first area's partial row: its end, from the first")
        << 5 << 4 << false << 1 << QPointF(265, 117.5) << aboveT2 << false << 4;
    // Above T2 but over no cell, whether over the heading or in the margin, also means the first
    // area's end.
    QTest::newRow("over the first heading") << 5 << 4 << true << 0 << QPointF(100, 20) << aboveT2 << false << 5;
    QTest::newRow("left margin above T2") << 5 << 4 << true << 0 << QPointF(10, 62.5) << aboveT2 << false << 5;
    QTest::newRow("just above T2") << 5 << 4 << true << 0 << QPointF(65, 199.5) << aboveT2 << false << 5;
    // Exactly on the line nothing moves: the tile keeps its area and index, whichever area it came
    // from.
    QTest::newRow("exactly on T2: stays") << 5 << 4 << true << 3 << QPointF(65, 200) << onT2 << true << 3;
    QTest::newRow("exactly on T2, from the first: stays")
        << 5 << 4 << false << 1 << QPointF(165, 200) << onT2 << false << 1;
    // Half a point below T2 already counts as the second area.
    QTest::newRow("second area, slot 0") << 5 << 4 << false << 0 << QPointF(65, 200.5) << overSecond << true << 0;
    QTest::newRow("second area, full row, last column")
        << 5 << 4 << false << 0 << QPointF(314.9, 254.9) << overSecond << true << 2;
    // Four others fill one row and one tile of the next, so the last slot is 3.
    QTest::newRow("second area, partial row: count less one")
        << 5 << 4 << false << 0 << QPointF(114.9, 309.9) << overSecond << true << 3;
    // Right of the partial row's only tile means the area's end: slot 4 for a tile joining from
    // the first area, slot 3 for one already among the four.
    QTest::newRow("right of the second area's partial row: its end, from the first")
        << 5 << 4 << false << 0 << QPointF(165, 282.5) << belowT2 << true << 4;
    QTest::newRow("right of the second area's partial row: its end, from the second")
        << 5 << 4 << true << 0 << QPointF(165, 282.5) << belowT2 << true << 3;
    // Below every row also means the end of the second area.
    QTest::newRow("below the last row") << 5 << 4 << true << 1 << QPointF(65, 330) << belowT2 << true << 3;
    QTest::newRow("right margin below T2") << 5 << 4 << false << 4 << QPointF(316, 227.5) << belowT2 << true << 4;
    // No chosen tags: T2 = 90, though the second area's first row begins at 73.
    QTest::newRow("none chosen, above T2 over the first row")
        << 0 << 3 << true << 2 << QPointF(65, 80) << aboveT2 << false << 0;
    // The area is decided by T2 alone: at y 80, inside the second area's first row, the tile still
    // goes to the first area, and only below 90 does it join the second.
    QTest::newRow("none chosen, below T2") << 0 << 3 << true << 2 << QPointF(65, 100.5) << overSecond << true << 0;
    // Two chosen give T2 = 145, and an empty second area's end is slot 0.
    QTest::newRow("empty second area") << 2 << 0 << false << 1 << QPointF(65, 160) << belowT2 << true << 0;
}

void OrderEditorTest::dragRules()
{
    QFETCH(int, firstCount);
    QFETCH(int, secondCount);
    QFETCH(bool, fromSecond);
    QFETCH(int, index);
    QFETCH(QPointF, reference);
    QFETCH(int, rule);
    QFETCH(bool, toSecond);
    QFETCH(int, slot);
    // moveFor takes only counts and a point, not tiles, so these rows need no editor.
    const OrderLayout::Move move =
        OrderLayout::moveFor(firstCount, secondCount, fromSecond ? Area::Second : Area::First, index, reference);
    QCOMPARE(int(move.rule), rule);
    QCOMPARE(move.area == Area::Second, toSecond);
    QCOMPARE(move.slot, slot);
}

// Each row gives AppManager's tags, which stored files exist and what they hold, the areas the
// editor must show, and whether the others file exists afterwards.
void OrderEditorTest::openingReadsTheFiles_data()
{
    QTest::addColumn<QStringList>("server");
    QTest::addColumn<bool>("hasChosenFile");
    QTest::addColumn<QStringList>("chosenFile");
    QTest::addColumn<bool>("hasOthersFile");
    QTest::addColumn<QStringList>("othersFile");
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");
    QTest::addColumn<bool>("othersFileAfter"); // whether modelArray1.swh exists afterwards

    // Without a chosen file, every served tag is offered and the others file is written from them.
    QTest::newRow("first opening: every tag offered, in server order")
        << kServerTags << false << QStringList() << false << QStringList() << QStringList() << kServerTags << true;
    // Without a chosen file, a stale others file is overwritten by the served tags.
    QTest::newRow("first opening replaces an earlier list of others")
        << kServerTags.mid(0, 3) << false << QStringList() << true << QStringList{"旧的"} << QStringList()
        << kServerTags.mid(0, 3) << true;
    // With a chosen file, both lists come from the files, even where they differ from the served
    // tags.
    QTest::newRow("a stored choice, not refreshed from the server")
        << kServerTags << true << QStringList{"悬疑", "热血"} << true << QStringList{"旅行", "治愈"}
        << QStringList{"悬疑", "热血"} << QStringList{"旅行", "治愈"} << true;
    // An empty stored choice still counts as stored, so the first area stays empty.
    QTest::newRow("a stored empty choice")
        << kServerTags << true << QStringList() << true << kServerTags << QStringList() << kServerTags << true;
    // With nothing served and nothing stored, no others file is written.
    QTest::newRow("no tags and no files")
        << QStringList() << false << QStringList() << false << QStringList() << QStringList() << QStringList() << false;
}

void OrderEditorTest::openingReadsTheFiles()
{
    QFETCH(QStringList, server);
    QFETCH(bool, hasChosenFile);
    QFETCH(QStringList, chosenFile);
    QFETCH(bool, hasOthersFile);
    QFETCH(QStringList, othersFile);
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(bool, othersFileAfter);
    // The tags and files must be in place before the editor opens, since it reads them when it
    // opens.
    serveTags(server);
    if (hasChosenFile)
        QVERIFY(TagFiles::write(TagFiles::chosenPath(), tagsTitled(chosenFile)));
    if (hasOthersFile)
        QVERIFY(TagFiles::write(TagFiles::othersPath(), tagsTitled(othersFile)));

    TestClock clock;
    ViewTest::TestWindow window;
    OrderViewController *editor = openEditor(window);
    QCOMPARE(editor->firstAreaTags(), tagsTitled(first));
    QCOMPARE(editor->secondAreaTags(), tagsTitled(second));
    // The editor writes only the first opening's list of others, never the choice.
    QCOMPARE(QFile::exists(TagFiles::chosenPath()), hasChosenFile);
    QCOMPARE(QFile::exists(TagFiles::othersPath()), othersFileAfter);
    if (othersFileAfter)
        QCOMPARE(titlesOf(TagFiles::read(TagFiles::othersPath())), second);

    // The title label is 290 wide in a 320 window, like the second heading.
    QCOMPARE(editor->titleLabel()->text(), QStringLiteral("私人定制标签:"));
    QCOMPARE(ui::frame(editor->titleLabel()), QRectF(15, 0, 290, 30));
    QCOMPARE(editor->titleLabel2()->text(), QStringLiteral("澜图推荐标签:"));
    QCOMPARE(editor->array2StartY(), OrderLayout::startRow(int(first.size())));
    VERIFY_SETTLED(editor);
    // Tiles are tagged in the order they were built; chosen ones in their colours.
    const QList<TouchView *> tiles = editor->firstAreaTiles() + editor->secondAreaTiles();
    for (int i = 0; i < tiles.size(); ++i) {
        TouchView *tile = tiles[i];
        // Tags count up from kFirstTileTag across the first area, then the second.
        QCOMPARE(ui::tag(tile), OrderViewController::kFirstTileTag + i);
        QCOMPARE(tile->label()->text(), tile->touchViewModel().title);
        // The label sits 1 point inside the tile on each side, so the tile's grey background shows
        // as an edge.
        QCOMPARE(ui::frame(tile->label()), QRectF(1, 1, 88, 36));
        const bool chosen = i < first.size();
        QCOMPARE(tile->isArea2Item(), !chosen);
        QCOMPARE(tile->label()->textColor(), chosen ? QColor(Qt::white) : QColor(Qt::black));
        QCOMPARE(ui::backgroundColor(tile), kTileGrey);
        // Only chosen tiles colour their label; a second-area label has no background colour set
        // at opening.
        if (chosen)
            QCOMPARE(ui::backgroundColor(tile->label()), TouchView::tagColor(tile->label()->text()));
        else
            QVERIFY(!ui::backgroundColor(tile->label()).isValid());
    }
}

void OrderEditorTest::tapSendsTileToTheOtherArea()
{
    serveTags(kServerTags);
    // Four chosen fill one row and one tile, so the second heading starts at 145 and the first
    // other at 183.
    storeTags({"热血", "治愈", "悬疑", "古装"}, {"科幻", "亲子"});
    TestClock clock;
    ViewTest::TestWindow window;
    OrderViewController *editor = openEditor(window);
    TAKE_TILE(second, editor, "治愈");
    TAKE_TILE(fifth, editor, "科幻");
    QCOMPARE(ui::frame(editor->titleLabel2()).y(), 145.0);
    QCOMPARE(ui::frame(fifth).topLeft(), QPointF(15, 183));

    // A tap on a first-area tile moves it to the end of the second area. The three chosen left
    // fill exactly one row, so the second area rises a row: its heading goes to 90 and the first
    // other to 128.
    TAP(second);
    // 0.35 s is long enough for every glide to end before frames are checked.
    ViewTest::advance(clock, 0.35);
    QCOMPARE(titlesOf(editor->firstAreaTags()), (QStringList{"热血", "悬疑", "古装"}));
    QCOMPARE(titlesOf(editor->secondAreaTags()), (QStringList{"科幻", "亲子", "治愈"}));
    QCOMPARE(ui::backgroundColor(second->label()), kReleasedGrey);
    QCOMPARE(second->label()->textColor(), QColor(Qt::black));
    QCOMPARE(ui::frame(editor->titleLabel2()).y(), 90.0);
    QCOMPARE(ui::frame(fifth).topLeft(), QPointF(15, 128));
    VERIFY_SETTLED(editor);

    // And back: a tap on a tile of the second area appends it to the first, in its colour.
    TAP(fifth);
    // The tapped tile joins the end of the first area, and the second area closes the gap it
    // leaves.
    ViewTest::advance(clock, 0.35);
    QCOMPARE(titlesOf(editor->firstAreaTags()), (QStringList{"热血", "悬疑", "古装", "科幻"}));
    QCOMPARE(titlesOf(editor->secondAreaTags()), (QStringList{"亲子", "治愈"}));
    QCOMPARE(ui::backgroundColor(fifth->label()), QColor(0x57, 0x99, 0xbc));
    QCOMPARE(fifth->label()->textColor(), QColor(Qt::white));
    VERIFY_SETTLED(editor);
}

void OrderEditorTest::tapOnAGlidingTile()
{
    serveTags(kServerTags);
    TestClock clock;
    ViewTest::TestWindow window;
    OrderViewController *editor = openEditor(window);
    // With no files, every tag starts in the second area.
    TAKE_TILE(third, editor, "悬疑");
    TAKE_TILE(first, editor, "热血");
    TAP(third);
    ViewTest::advance(clock, 0.05); // the second area is still moving down a row
    // A tap during the glide still counts: both tiles end in the first area in tap order, each in
    // its colour.
    TAP(first);
    ViewTest::advance(clock, 0.35);
    QCOMPARE(titlesOf(editor->firstAreaTags()), (QStringList{"悬疑", "热血"}));
    for (TouchView *tile : {third, first}) {
        QVERIFY(!tile->isArea2Item());
        QCOMPARE(ui::backgroundColor(tile->label()), TouchView::tagColor(tile->label()->text()));
        QCOMPARE(tile->label()->textColor(), QColor(Qt::white));
    }
    VERIFY_SETTLED(editor);
}

void OrderEditorTest::dropPlacesTile_data()
{
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QStringList>("others");
    QTest::addColumn<QString>("dragged");
    QTest::addColumn<QPointF>("reference");
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");

    const QStringList four{"热血", "治愈", "悬疑", "古装"};
    // Four chosen give T2 = 200. Dropping from the second area onto slot 0 inserts there and
    // shifts the chosen tiles one along.
    QTest::newRow("onto slot 0 of the first area, from the second")
        << four << QStringList{"科幻", "亲子"} << "科幻" << QPointF(65, 62.5)
        << QStringList{"科幻", "热血", "治愈", "悬疑", "古装"} << QStringList{"亲子"};
    // Within its own area the tile moves to slot 0; (60, 50.5) still lies in slot 0's cell.
    QTest::newRow("onto slot 0 of the first area, from within it")
        << four << QStringList{"科幻"} << "古装" << QPointF(60, 50.5) << QStringList{"古装", "热血", "治愈", "悬疑"}
        << QStringList{"科幻"};
    // Two chosen give T2 = 145, and y 450.5 is far below the second area's rows, so the tile goes
    // to that area's end.
    QTest::newRow("below the last tile of the second area")
        << QStringList{"热血", "治愈"} << QStringList{"悬疑", "古装", "科幻", "亲子"} << "热血" << QPointF(160, 450.5)
        << QStringList{"治愈"} << QStringList{"悬疑", "古装", "科幻", "亲子", "热血"};
    // Three chosen give T2 = 145; right of the second area's partial row means its end.
    QTest::newRow("right of the last tile of the second area's partial row")
        << QStringList{"热血", "治愈", "悬疑"} << QStringList{"古装", "科幻", "亲子", "美食"} << "治愈"
        << QPointF(265, 227.5) << QStringList{"热血", "悬疑"} << QStringList{"古装", "科幻", "亲子", "美食", "治愈"};
    // Right of the first area's partial row, a tile from the second area is appended to the first.
    QTest::newRow("right of the last tile of the first area's partial row")
        << QStringList{"热血", "治愈"} << QStringList{"悬疑", "古装"} << "古装" << QPointF(265, 62.5)
        << QStringList{"热血", "治愈", "古装"} << QStringList{"悬疑"};
    // Held over its own slot, a tile leaves both lists unchanged.
    QTest::newRow("held over its own slot in the first area")
        << QStringList{"热血", "治愈", "悬疑"} << QStringList{"古装"} << "治愈" << QPointF(180, 70.5)
        << QStringList{"热血", "治愈", "悬疑"} << QStringList{"古装"};
    QTest::newRow("held over its own slot in the second area")
        << QStringList{"热血"} << QStringList{"古装", "科幻"} << "科幻" << QPointF(160, 150.5) << QStringList{"热血"}
        << QStringList{"古装", "科幻"};
}

void OrderEditorTest::dropPlacesTile()
{
    QFETCH(QStringList, chosen);
    QFETCH(QStringList, others);
    QFETCH(QString, dragged);
    QFETCH(QPointF, reference);
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    serveTags(kServerTags);
    storeTags(chosen, others);
    TestClock clock;
    ViewTest::TestWindow window;
    OrderViewController *editor = openEditor(window);
    TAKE_TILE(tile, editor, dragged);

    Finger finger(tile);
    finger.moveBy({3, 2});
    // Once the tile follows, its corner is the reference less (50, 27.5): the finger's offset (5,
    // 8.5) plus the press point (45, 19).
    finger.moveReferenceTo(reference);
    ViewTest::advance(clock, 0.35);
    // The dragged tile stays under the finger while the others glide.
    QCOMPARE(ui::frame(tile).topLeft(), reference - QPointF(50, 27.5));
    finger.release();
    ViewTest::advance(clock, 0.35);
    QCOMPARE(titlesOf(editor->firstAreaTags()), first);
    QCOMPARE(titlesOf(editor->secondAreaTags()), second);
    VERIFY_SETTLED(editor);
    // Colours follow the area the tile ends in: its own colour and white text in the first area,
    // the released grey and black text in the second.
    const bool inFirst = first.contains(dragged);
    QCOMPARE(ui::backgroundColor(tile->label()), inFirst ? TouchView::tagColor(dragged) : kReleasedGrey);
    QCOMPARE(tile->label()->textColor(), inFirst ? QColor(Qt::white) : QColor(Qt::black));
}

void OrderEditorTest::overTheSecondAreaTheLabelTurnsGrey()
{
    serveTags(kServerTags);
    storeTags({"热血", "治愈"}, {"悬疑", "古装", "科幻"});
    TestClock clock;
    ViewTest::TestWindow window;
    OrderViewController *editor = openEditor(window);
    TAKE_TILE(tile, editor, "热血");
    TAKE_TILE(firstOther, editor, "悬疑");
    // 热血 is the first served tag, so it gets the same colour as the first entry in tagColours.
    const QColor own = TouchView::tagColor("热血");
    QCOMPARE(own, QColor(0x84, 0x5d, 0x9d));

    Finger finger(tile);
    // The model changes while the finger moves, before any release.
    finger.moveReferenceTo({165, 62.5}); // over slot 1 of the first area
    QCOMPARE(titlesOf(editor->firstAreaTags()), (QStringList{"治愈", "热血"}));
    QCOMPARE(ui::backgroundColor(tile->label()), own);
    QCOMPARE(tile->label()->textColor(), QColor(Qt::white));

    // Crossing T2 moves the tile into the second area at once: the label turns grey, the text
    // black, and the tile is marked as an area-2 item.
    finger.moveReferenceTo({165, 160}); // over slot 1 of the second area (T2 = 145)
    QCOMPARE(titlesOf(editor->firstAreaTags()), QStringList{"治愈"});
    QCOMPARE(titlesOf(editor->secondAreaTags()), (QStringList{"悬疑", "热血", "古装", "科幻"}));
    QCOMPARE(ui::backgroundColor(tile->label()), kTileGrey);
    QCOMPARE(tile->label()->textColor(), QColor(Qt::black));
    QVERIFY(tile->isArea2Item());
    ViewTest::advance(clock, 0.35);
    // One chosen tag left: the second area's others make room for the tile from row 128.
    QCOMPARE(ui::frame(firstOther), QRectF(15, 128, 90, 38));
    QCOMPARE(ui::frame(tileTitled(editor, "古装")), QRectF(215, 128, 90, 38));
    QCOMPARE(ui::frame(editor->titleLabel2()).y(), 90.0);

    // At the second area's end the label takes the tag's colour again, but the text stays black.
    finger.moveReferenceTo({300, 450}); // below the second area: its end, in the tag's colour
    QCOMPARE(titlesOf(editor->secondAreaTags()), (QStringList{"悬疑", "古装", "科幻", "热血"}));
    QCOMPARE(ui::backgroundColor(tile->label()), own);
    QCOMPARE(tile->label()->textColor(), QColor(Qt::black));

    // Released in the second area, the label turns the released grey.
    finger.release();
    ViewTest::advance(clock, 0.35);
    QCOMPARE(ui::backgroundColor(tile->label()), kReleasedGrey);
    QCOMPARE(tile->label()->textColor(), QColor(Qt::black));
    VERIFY_SETTLED(editor);
}

void OrderEditorTest::cancelPutsEveryTileBack_data()
{
    QTest::addColumn<bool>("moved");
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");
    // Mid-drag, the tile has already joined the second area at slot 0, and losing the grab leaves
    // it there.
    QTest::newRow("in mid-drag") << true << QStringList{"热血", "悬疑", "古装"} << QStringList{"治愈", "科幻"};
    // Without any move, losing the grab leaves the order unchanged and does not count as a tap.
    QTest::newRow("before any move: no tap")
        << false << QStringList{"热血", "治愈", "悬疑", "古装"} << QStringList{"科幻"};
}

void OrderEditorTest::cancelPutsEveryTileBack()
{
    QFETCH(bool, moved);
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    serveTags(kServerTags);
    storeTags({"热血", "治愈", "悬疑", "古装"}, {"科幻"});
    TestClock clock;
    ViewTest::TestWindow window;
    OrderViewController *editor = openEditor(window);
    TAKE_TILE(tile, editor, "治愈");

    Finger finger(tile);
    if (moved) {
        finger.moveReferenceTo({65, 227.5}); // over slot 0 of the second area (T2 = 200)
        ViewTest::advance(clock, 0.1);
    }
    // UngrabMouse, not a release, is what ends the touch here.
    finger.loseGrab();
    ViewTest::advance(clock, 0.35);
    QCOMPARE(titlesOf(editor->firstAreaTags()), first);
    QCOMPARE(titlesOf(editor->secondAreaTags()), second);
    VERIFY_SETTLED(editor);
    const bool inFirst = first.contains("治愈");
    QCOMPARE(tile->isArea2Item(), !inFirst);
    QCOMPARE(ui::backgroundColor(tile->label()), inFirst ? TouchView::tagColor("治愈") : kReleasedGrey);
    QCOMPARE(tile->label()->textColor(), inFirst ? QColor(Qt::white) : QColor(Qt::black));

    // The touch is over: the button coming up later changes nothing.
    finger.release();
    ViewTest::advance(clock, 0.35);
    QCOMPARE(titlesOf(editor->firstAreaTags()), first);
    QCOMPARE(titlesOf(editor->secondAreaTags()), second);
}

void OrderEditorTest::tagColours_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QColor>("color");
    // Colours follow a tile's position in the served list, from a table of 18 entries that starts
    // again after the last.
    QTest::newRow("first tag: first entry") << "标签1" << QColor(0x84, 0x5d, 0x9d);
    QTest::newRow("18th tag: last entry") << "标签18" << QColor(0xd3, 0x53, 0x7f);
    QTest::newRow("19th tag: the table again from its start") << "标签19" << QColor(0x84, 0x5d, 0x9d);
    QTest::newRow("20th tag") << "标签20" << QColor(0xe2, 0x5b, 0x4e);
    // A stored title that is no longer served gets dark grey.
    QTest::newRow("a title not in the tag list: dark grey") << "下架的标签" << QColor(43, 43, 43);
}

void OrderEditorTest::tagColours()
{
    QFETCH(QString, title);
    QFETCH(QColor, color);
    QStringList twenty;
    for (int i = 1; i <= 20; ++i)
        twenty << QStringLiteral("标签%1").arg(i);
    serveTags(twenty);
    // All twenty served titles plus one unserved title are stored as chosen, so all 21 tiles sit
    // in the first area.
    storeTags(twenty + QStringList{"下架的标签"}, {});
    TestClock clock;
    ViewTest::TestWindow window;
    OrderViewController *editor = openEditor(window);
    QCOMPARE(editor->firstAreaTiles().size(), 21);
    TAKE_TILE(tile, editor, title);
    QCOMPARE(ui::backgroundColor(tile->label()), color);

    // Drawn: the label's colour shows inside the tile's grey edge.
    const QPixmap shot = editor->view()->grab();
    QVERIFY(!shot.isNull());
    // 3 points in from the tile's corner lies inside the label, which starts 1 point in. The point
    // is scaled by the device pixel ratio to address the grab's pixels.
    const QPointF corner = ui::frame(tile).topLeft() + QPointF(3, 3);
    QCOMPARE(shot.toImage().pixelColor((corner * shot.devicePixelRatio()).toPoint()), color);

    // Dragged and released, it keeps its colour.
    Finger finger(tile);
    // The colour must survive both the drag and the release.
    finger.moveBy({0, 4});
    QCOMPARE(ui::backgroundColor(tile->label()), color);
    finger.release();
    QCOMPARE(ui::backgroundColor(tile->label()), color);
}

void OrderEditorTest::backButton_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QRectF>("frame");
    // The button is 56 by 44 in the screen's lower right corner: x is the width less 56 and y the
    // height less 44, so 375 by 667 gives (319, 623).
    QTest::newRow("320 x 568") << QSize(320, 568) << QRectF(264, 524, 56, 44);
    QTest::newRow("320 x 480") << QSize(320, 480) << QRectF(264, 436, 56, 44);
    QTest::newRow("375 x 667") << QSize(375, 667) << QRectF(319, 623, 56, 44);
}

void OrderEditorTest::backButton()
{
    QFETCH(QSize, screen);
    QFETCH(QRectF, frame);
    serveTags(kServerTags);
    TestClock clock;
    ViewTest::TestWindow window(DeviceProfile{screen.width(), screen.height(), 2});
    OrderViewController *editor = openEditor(window);
    Button *back = editor->backButton();
    QVERIFY(back);
    QCOMPARE(ui::frame(back), frame);
    // Being the view's last child puts the button above the tiles.
    QCOMPARE(editor->view()->children().last(), static_cast<QObject *>(back)); // over the tiles
    // At rest the button shows the select image; while highlighted it shows none.
    QCOMPARE(back->currentImage().toImage(), Images::named("order_back_select.png").toImage());
    QVERIFY(back->currentImage().toImage() != Images::named("order_back.png").toImage());
    back->setHighlighted(true);
    QVERIFY(back->currentImage().isNull());
    back->setHighlighted(false);

    // The opener is told through the button's own signal.
    QSignalSpy closed(back, &Button::clicked);
    TAP(back);
    QCOMPARE(closed.count(), 1);
}

void OrderEditorTest::scrollViewLeavesTheDragToTheTile()
{
    serveTags(kServerTags);
    storeTags({"热血", "治愈"}, {"悬疑"});
    TestClock clock;
    ViewTest::TestWindow window;
    // The editor's view is nested in a scroll view's content, with a separate controller as the
    // window's root, to see which of them takes a drag.
    auto host = std::make_unique<ViewController>();
    auto *scroll = new ScrollView(QRectF(0, 0, 320, 568), host->view());
    scroll->setContentSize({320, 1200});
    std::unique_ptr<OrderViewController> editor = makeEditor();
    ui::addSubview(scroll->contentView(), editor->view());
    ui::setFrame(editor->view(), 0, 0, 320, 568);
    window->setRootViewController(std::move(host));
    TAKE_TILE(tile, editor.get(), "热血");
    const QPointF rest = scroll->contentOffset(); // under the status bar's inset

    // A drag that starts on a tile moves the tile, which ends in the second area, and leaves the
    // scroll view's offset where it was.
    DRAG(tile, QPointF(0, 300), clock, 0.3);
    ViewTest::advance(clock, 0.5);
    QCOMPARE(scroll->contentOffset(), rest);
    QCOMPARE(titlesOf(editor->firstAreaTags()), QStringList{"治愈"});
    QCOMPARE(titlesOf(editor->secondAreaTags()), (QStringList{"悬疑", "热血"}));
    VERIFY_SETTLED(editor.get());

    // Between the tiles the scroll view still scrolls.
    DRAG(editor->view(), QPointF(0, -200), clock, 0.3);
    ViewTest::advance(clock, 1);
    QVERIFY(scroll->contentOffset().y() > 0);
}

// Creates the QApplication the widgets need and runs every private slot in turn.
QTEST_MAIN(OrderEditorTest)
#include "tst_ordereditor.moc"
