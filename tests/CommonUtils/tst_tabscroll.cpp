/*
 * Tests the paged tab view: a strip of tabs above a horizontally paged content area. Channels
 * stands in for the delegate: it supplies the page count and a page per index, and it records each
 * index it is told is selected. makeView builds a 320x400 view with 80x40 tabs, sets the delegate,
 * shows it and calls buildUI. The tests then check the layout, which tab is highlighted as the
 * content scrolls, and what a tap or a swipe scrolls and reports. TestClock drives the animations,
 * so advancing it lets a scroll settle.
 */
#include "AppTheme.h"
#include "Controls.h"
#include "Scheduler.h"
#include "TabScrollView.h"

#include <QTest>

namespace {

// The live tab's role: pages by index, and what it is told.
class Channels : public QObject, public TabScrollDelegate
{
public:
    // Page count given to the view; zeroPages sets it to 0.
    int pages = 8;
    // Every index passed to currentSelectedTab, in call order; the tests compare the whole list.
    QList<int> told;
    void currentSelectedTab(int index) override { told << index; }
    int numberOfTab(TabScrollView *) override { return pages; }
    QWidget *slideSwitchView(TabScrollView *, int index) override
    {
        // Pages are tagged 100 + index, so they never clash with tab tags 1..n and page i can be
        // found as tag 100 + i.
        auto *page = new View;
        ui::setTag(page, 100 + index);
        return page;
    }
};

// Title number i goes to index i, so the tab with tag t carries title number t - 1.
QStringList titles(int n)
{
    QStringList t;
    for (int i = 0; i < n; ++i)
        t << QStringLiteral("频道%1").arg(i);
    return t;
}

std::unique_ptr<TabScrollView> makeView(Channels &channels, int tabs = 8)
{
    // A 320x400 frame with 80x40 tabs gives a 320x40 strip and a 320x360 content area, as
    // buildsStripAndPages checks.
    auto view = std::make_unique<TabScrollView>(QRectF(0, 0, 320, 400), titles(tabs), 80, 40);
    view->setTabScrollDelegate(&channels);
    view->show();
    view->buildUI();
    return view;
}

Button *tab(TabScrollView &view, int tag)
{
    // Tab tags start at 1, so tag t is tab index t - 1.
    return ui::viewWithTag<Button>(view.tabScrollView(), tag);
}

// Which tab shows the selection: its tag, or 0 when none or several do.
int highlighted(TabScrollView &view)
{
    // found becomes t at the first green title and -1 at any later one, and qMax turns -1 into 0.
    // For example, if tabs 2 and 5 are both green, found goes 0, 2, -1 and the result is 0.
    int found = 0;
    for (int t = 1; t <= view.tabArrays().size(); ++t) {
        if (tab(view, t)->titleColorForState(Button::Normal) == AppTheme::selectionGreen())
            found = found ? -1 : t;
    }
    return qMax(0, found);
}

} // namespace

class TabScrollTest : public QObject
{
    Q_OBJECT
private slots:
    void buildsStripAndPages();
    void firstScrollEnlargesTheHighlight();
    void highlightSwitchPoint_data();
    void highlightSwitchPoint();
    void tapScrollsContentAndStrip_data();
    void tapScrollsContentAndStrip();
    void swipeEndScrollsStripAndTells();
    void zeroPages();
};

// Expected sizes: the strip is 8 * 80 = 640 wide and the content is 8 * 320 = 2560 wide. Tab t
// sits at x = (t - 1) * 80 and page t - 1 at x = (t - 1) * 320. After buildUI, tab 1 is
// highlighted and index 0 has been reported exactly once.
void TabScrollTest::buildsStripAndPages()
{
    TestClock clock;
    Channels channels;
    auto view = makeView(channels);
    QCOMPARE(ui::frame(view->tabScrollView()), QRectF(0, 0, 320, 40));
    QCOMPARE(view->tabScrollView()->contentSize(), QSizeF(640, 40));
    QCOMPARE(ui::frame(view->contentView()), QRectF(0, 40, 320, 360));
    QCOMPARE(view->contentView()->contentSize(), QSizeF(8 * 320, 360));
    for (int t = 1; t <= 8; ++t) {
        QCOMPARE(ui::frame(tab(*view, t)), QRectF((t - 1) * 80, 0, 80, 40));
        QCOMPARE(tab(*view, t)->titleForState(Button::Normal), QStringLiteral("频道%1").arg(t - 1));
        QCOMPARE(tab(*view, t)->font().pixelSize(), 16);
        QCOMPARE(ui::frame(ui::viewWithTag(view->contentView(), 100 + t - 1)), QRectF((t - 1) * 320, 0, 320, 360));
    }
    QCOMPARE(highlighted(*view), 1);
    QCOMPARE(channels.told, QList<int>{0});
}

// Building alone leaves the highlighted first tab at the plain size. Any change of content offset,
// even by one point, enlarges it while tab 2 stays plain.
void TabScrollTest::firstScrollEnlargesTheHighlight()
{
    TestClock clock;
    Channels channels;
    auto view = makeView(channels);
    QCOMPARE(tab(*view, 1)->font().pixelSize(), TabScrollView::kTitleFont);
    view->contentView()->setContentOffset({1, 0});
    QCOMPARE(highlighted(*view), 1);
    QCOMPARE(tab(*view, 1)->font().pixelSize(), TabScrollView::kSelectedTitleFont);
    QCOMPARE(tab(*view, 2)->font().pixelSize(), TabScrollView::kTitleFont);
}

// Each row applies its offsets in order and names the tag expected to end up highlighted. The
// results match a page of offset / 320 rounded down: 319 gives page 0 (tag 1), 320 and 500 give
// page 1, and 639 after 640 still gives page 1 (tag 2).
void TabScrollTest::highlightSwitchPoint_data()
{
    QTest::addColumn<QList<qreal>>("offsets");
    QTest::addColumn<int>("tag");
    QTest::newRow("just short of page 1") << QList<qreal>{319} << 1;
    QTest::newRow("page 1's edge reached") << QList<qreal>{320} << 2;
    QTest::newRow("well into page 1") << QList<qreal>{500} << 2;
    QTest::newRow("back from page 2 by a point") << QList<qreal>{640, 639} << 2;
    QTest::newRow("last page") << QList<qreal>{7 * 320} << 8;
}

void TabScrollTest::highlightSwitchPoint()
{
    QFETCH(QList<qreal>, offsets);
    QFETCH(int, tag);
    TestClock clock;
    Channels channels;
    auto view = makeView(channels);
    for (qreal x : offsets)
        view->contentView()->setContentOffset({x, 0});
    QCOMPARE(highlighted(*view), tag);
    QCOMPARE(tab(*view, tag)->font().pixelSize(), TabScrollView::kSelectedTitleFont);
}

void TabScrollTest::tapScrollsContentAndStrip_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<qreal>("stripOffset");
    QTest::newRow("first tab keeps the strip at its start") << 1 << 0.0;
    QTest::newRow("third tab: the second at the left edge") << 3 << 80.0;
    QTest::newRow("last tab: as far as the strip goes") << 8 << 320.0;
}

// stripOffset is the strip offset once the tap's scroll has settled. Tab 3 puts the tab before it
// at the left edge: (3 - 2) * 80 = 80. For tab 8 that rule gives 480, which is held to the strip's
// limit of 640 - 320 = 320. For tab 1 it gives -80, which is held at 0.
void TabScrollTest::tapScrollsContentAndStrip()
{
    QFETCH(int, tag);
    QFETCH(qreal, stripOffset);
    TestClock clock;
    Channels channels;
    auto view = makeView(channels);
    // Drops the index 0 reported by buildUI, so only the tap's report is compared.
    channels.told.clear();
    QTest::mouseClick(tab(*view, tag), Qt::LeftButton);
    // The tap reports at once, before any clock time passes.
    QCOMPARE(channels.told, QList<int>{tag - 1});
    // Half a second of test time lets the animated content scroll finish.
    clock.advance(0.5);
    QCOMPARE(view->contentView()->contentOffset().x(), (tag - 1) * 320.0);
    QCOMPARE(view->tabScrollView()->contentOffset().x(), stripOffset);
    QCOMPARE(highlighted(*view), tag);
    // The end of the animated scroll tells nothing more.
    QCOMPARE(channels.told, QList<int>{tag - 1});
}

void TabScrollTest::swipeEndScrollsStripAndTells()
{
    TestClock clock;
    Channels channels;
    auto view = makeView(channels);
    channels.told.clear();
    ScrollView *content = view->contentView();
    // Each swipe drags 200 points left and releases at a leftward speed of 1000, then waits a
    // second. The expected result is one page per swipe, ending at offset 3 * 320 = 960.
    for (int swipe = 0; swipe < 3; ++swipe) {
        content->beginDrag();
        clock.advance(0.05);
        content->dragBy({-200, 0});
        content->endDrag({-1000, 0});
        clock.advance(1);
    }
    QCOMPARE(content->contentOffset().x(), 3 * 320.0);
    // Tab 4 is current, so tab 3, at x = 160, is brought to the left edge: the same rule as for
    // taps.
    QCOMPARE(view->tabScrollView()->contentOffset().x(), 3 * 80.0 - 80);
    // One report per settled swipe, one page each, with no extra reports.
    QCOMPARE(channels.told, (QList<int>{1, 2, 3}));
    QCOMPARE(highlighted(*view), 4);
}

void TabScrollTest::zeroPages()
{
    TestClock clock;
    Channels channels;
    // No pages and no titles, so both the strip and the content area are empty.
    channels.pages = 0;
    auto view = makeView(channels, 0);
    QCOMPARE(view->contentView()->contentSize().width(), 0.0);
    QVERIFY(view->contentView()->contentView()->findChildren<View *>().isEmpty());
    // Even with nothing to show, buildUI still reports index 0.
    QCOMPARE(channels.told, QList<int>{0});
    view->contentView()->setContentOffset({10, 0}); // nothing to highlight, nothing breaks
    QCOMPARE(view->tabScrollView()->contentSize().width(), 0.0);
}

QTEST_MAIN(TabScrollTest)
#include "tst_tabscroll.moc"
