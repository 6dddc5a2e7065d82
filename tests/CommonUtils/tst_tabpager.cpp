/*
 * Tests the tab pager controller: a scrolling strip of tabs, with an optional filter button beside
 * it, above or below a paged content area. PagerScreen acts as both data source and delegate. It
 * answers option and colour queries from its maps and logs every query, page build and index
 * change, so tests can check what the pager asked and when. Tests build the pager through
 * openPager, which sets fields before the view is first requested, because asking for the view is
 * when the pager queries its delegate and builds tabs and pages. Taps, direct selection and swipes
 * on the inner page scroll view are then driven with a TestClock and checked against the strip
 * offset, the selected tab, the current page and the delegate's log.
 */
#include "Controls.h"
#include "Images.h"
#include "Scheduler.h"
#include "TabPagerController.h"

#include <QTest>

#include <map>
#include <optional>

namespace {

// A screen that owns a pager: its data source and delegate, recording what it is asked.
class PagerScreen : public QObject, public TabPagerDataSource, public TabPagerDelegate
{
public:
    // The count the data source reports; 0 and 8 are used to test the empty pager and a strip
    // wider than the screen.
    int tabs = 5;
    // Answers per option. An option without an entry returns nullopt, and the pager then falls
    // back to its built-in default.
    std::map<int, qreal> optionAnswers;
    std::map<int, QColor> colorAnswers;
    // Every option query in call order, with the default the pager passed along.
    QList<std::pair<int, qreal>> askedOptions;
    QList<std::pair<int, QColor>> askedColors;
    // Every index reported through didChangeTabToIndex, in order.
    QList<int> toldIndexes;
    int filterTaps = 0;
    // How many times each page controller was built, keyed by tab index.
    std::map<int, int> pageBuilds;

    int numberOfTabsForTabPager(TabPagerController *) override { return tabs; }
    QWidget *viewForTabAtIndex(TabPagerController *, int index) override
    {
        auto *label = new Label(QRectF(0, 0, 60, 20));
        label->setText(QStringLiteral("栏目%1").arg(index));
        return label;
    }
    std::unique_ptr<ViewController> contentViewControllerForTabAtIndex(TabPagerController *, int index) override
    {
        // Counted so a test can show each page is built only once.
        ++pageBuilds[index];
        auto page = std::make_unique<ViewController>();
        page->setTitle(QString::number(index));
        return page;
    }
    void tabViewFilterSelect() override { ++filterTaps; }
    void didChangeTabToIndex(TabPagerController *, int index) override { toldIndexes << index; }
    // Logs the query before answering, so the order of queries is recorded even for options left
    // unanswered.
    std::optional<qreal> valueForOption(TabPagerController *, int option, qreal defaultValue) override
    {
        askedOptions << std::make_pair(option, defaultValue);
        const auto it = optionAnswers.find(option);
        return it == optionAnswers.end() ? std::nullopt : std::optional<qreal>(it->second);
    }
    std::optional<QColor> colorForComponent(TabPagerController *, int component, const QColor &defaultColor) override
    {
        askedColors << std::make_pair(component, defaultColor);
        const auto it = colorAnswers.find(component);
        return it == colorAnswers.end() ? std::nullopt : std::optional<QColor>(it->second);
    }
};

// The pager as a screen builds it: settings first, then its view, shown.
std::unique_ptr<TabPagerController> openPager(PagerScreen &screen, qreal filterWidth = 0)
{
    auto pager = std::make_unique<TabPagerController>();
    // A filter width of 0 leaves out the filter button and gives the strip the full width.
    pager->filterWidth = filterWidth;
    pager->filterTitle = QStringLiteral("筛选");
    pager->setDataSource(&screen);
    pager->setDelegate(&screen);
    // Showing the view is its first request, which makes the pager read its options and build the
    // tabs and first pages.
    pager->view()->show();
    return pager;
}

// Index of the page on screen, or -1 when it is the placeholder shown with no tabs.
int currentPage(TabPagerController &pager)
{
    return pager.indexForViewController(pager.pageViewController()->currentViewController());
}

// Indexes of all tabs marked selected; tests expect exactly one.
QList<int> selectedTabs(TabPagerController &pager)
{
    QList<int> selected;
    for (int i = 0; i < pager.tabCount(); ++i) {
        if (pager.tabViewAtIndex(i)->isSelected())
            selected << i;
    }
    return selected;
}

// The text colour of the first Label inside a tab, which follows selection: green when selected,
// grey otherwise.
QColor labelColor(TabView *tab)
{
    return tab->findChild<Label *>()->textColor();
}

// A finger on the page area: moves by dx, then lifts with the given speed.
void swipePages(TabPagerController &pager, TestClock &clock, qreal dx, qreal speed)
{
    // Works on the page view controller's own scroll view, whose delegate is the pager, so the
    // strip and selection react as they would to a real finger.
    ScrollView *inner = pager.pageViewController()->scrollView();
    inner->beginDrag();
    clock.advance(0.05);
    inner->dragBy({dx, 0});
    clock.advance(0.05);
    // A negative speed flings towards the next page.
    inner->endDrag({speed, 0});
    // One second lets the page settle and any transition end before the caller checks.
    clock.advance(1);
}

} // namespace

class TabPagerTest : public QObject
{
    Q_OBJECT
private slots:
    void defaults();
    void delegateAnswersReplacePresetOptionsInOrder();
    void filterWidthSplitsTheStrip_data();
    void filterWidthSplitsTheStrip();
    void filterButtonTogglesAndTellsTheDelegate();
    void startsFromSecondTab();
    void zeroTabs();
    void tabTapTurnsToItsPage();
    void tapOnActiveTabChangesNothing();
    void swipeEndSelectsTheShownPage_data();
    void swipeEndSelectsTheShownPage();
    void stripOffsets_data();
    void stripOffsets();
    void stripFollowsTheFinger();
    void pagesAreBuiltOnDemandOnce();
    void plainViewPagesFillThePageArea();
    void indicatorOnlyUnderTheSelectedTab();
    void tabStripAtTheBottom();
};

// A fresh pager with no data source, delegate or view holds these defaults; each colour is 75%
// opaque.
void TabPagerTest::defaults()
{
    TabPagerController pager;
    QCOMPARE(pager.tabHeight, 44.0);
    QCOMPARE(pager.tabOffset, 56.0);
    QCOMPARE(pager.tabWidth, 80.0);
    QCOMPARE(pager.tabLocation, 1.0);
    QCOMPARE(pager.startFromSecondTab, 0.0);
    QCOMPARE(pager.centerCurrentTab, 0.0);
    QCOMPARE(pager.indicatorColor, ui::rgb(178, 203, 57, 0.75));
    QCOMPARE(pager.tabsViewBackgroundColor, ui::rgb(234, 234, 234, 0.75));
    QCOMPARE(pager.contentViewBackgroundColor, ui::rgb(248, 248, 248, 0.75));
    QVERIFY(!pager.isAnimatingToTab());
    QVERIFY(pager.pageViewController());
    // The pager took over the inner scroll view's delegate.
    QCOMPARE(pager.pageViewController()->scrollView()->delegate(), static_cast<ScrollViewDelegate *>(&pager));
}

void TabPagerTest::delegateAnswersReplacePresetOptionsInOrder()
{
    TestClock clock;
    PagerScreen screen;
    screen.optionAnswers = {{TabPagerController::TabHeight, 50}, {TabPagerController::TabWidth, 90}};
    screen.colorAnswers = {{TabPagerController::IndicatorColor, QColor(Qt::red)}};
    auto pager = std::make_unique<TabPagerController>();
    pager->tabHeight = 30;
    pager->tabOffset = 10;
    pager->setDataSource(&screen);
    pager->setDelegate(&screen);
    // Only asks for the view; that alone triggers the option and colour queries.
    pager->view();

    // Six options are asked in order, each with the built-in default in the order defaults()
    // checks them, not with the presets 30 and 10.
    const QList<std::pair<int, qreal>> expectedOptions{{0, 44}, {1, 56}, {2, 80}, {3, 1}, {4, 0}, {5, 0}};
    QCOMPARE(screen.askedOptions, expectedOptions);
    const QList<std::pair<int, QColor>> expectedColors{
        {0, ui::rgb(178, 203, 57, 0.75)}, {1, ui::rgb(234, 234, 234, 0.75)}, {2, ui::rgb(248, 248, 248, 0.75)}};
    QCOMPARE(screen.askedColors, expectedColors);
    QCOMPARE(pager->tabHeight, 50.0);
    QCOMPARE(pager->tabWidth, 90.0);
    QCOMPARE(pager->tabOffset, 56.0); // the preset 10 gave way to the default
    QCOMPARE(pager->indicatorColor, QColor(Qt::red));
    // With width 90 and height 50 answered, tab 1 starts at 1 × 90.
    QCOMPARE(ui::frame(pager->tabViewAtIndex(1)), QRectF(90, 0, 90, 50));
    QCOMPARE(pager->tabViewAtIndex(1)->indicatorColor(), QColor(Qt::red));
}

void TabPagerTest::filterWidthSplitsTheStrip_data()
{
    QTest::addColumn<qreal>("filterWidth");
    QTest::addColumn<qreal>("stripWidth");
    // The strip gets the screen width of 320 minus the filter's width.
    QTest::newRow("no filter") << 0.0 << 320.0;
    QTest::newRow("filter 60") << 60.0 << 260.0;
}

void TabPagerTest::filterWidthSplitsTheStrip()
{
    QFETCH(qreal, filterWidth);
    QFETCH(qreal, stripWidth);
    TestClock clock;
    PagerScreen screen;
    auto pager = openPager(screen, filterWidth);
    QCOMPARE(ui::frame(pager->tabsView()), QRectF(0, 0, stripWidth, 44));
    // The filter button exists only when filterWidth is positive, and it sits at the right edge.
    QCOMPARE(pager->filterButton() != nullptr, filterWidth > 0);
    if (filterWidth > 0)
        QCOMPARE(ui::frame(pager->filterButton()), QRectF(320 - filterWidth, 0, filterWidth, 44));
    // The content area starts under the 44-point strip whatever the filter width.
    QCOMPARE(ui::frame(pager->contentView()), QRectF(0, 44, 320, 568 - 44));
    QCOMPARE(ui::tag(pager->contentView()), TabPagerController::kContentViewTag);
}

void TabPagerTest::filterButtonTogglesAndTellsTheDelegate()
{
    TestClock clock;
    PagerScreen screen;
    auto pager = openPager(screen, 60);
    QWidget *button = pager->filterButton();
    auto *title = ui::viewWithTag<Label>(button, TabPagerController::kFilterTitleTag);
    auto *arrow = ui::viewWithTag<ImageView>(button, TabPagerController::kFilterArrowTag);
    QVERIFY(title && arrow);
    // Inside the 60-point button: the title from 5 with width 50, the arrow from x 49, centred on
    // half the 44-point height.
    QCOMPARE(ui::frame(title), QRectF(5, 0, 50, 44));
    QCOMPARE(title->text(), QStringLiteral("筛选"));
    QCOMPARE(title->textColor(), TabPagerController::tabGrey());
    const QSizeF arrowSize = Images::pointSize(Images::named(QStringLiteral("Category_arrowDown")));
    QCOMPARE(ui::frame(arrow).x(), 49.0);
    QCOMPARE(ui::frame(arrow).center().y(), 22.0);
    QCOMPARE(ui::frame(arrow).size(), arrowSize);

    const QImage down = Images::named(QStringLiteral("Category_arrowDown")).toImage();
    const QImage pressed = Images::named(QStringLiteral("Category_arrowDown_press")).toImage();
    // The first click turns the filter on: green title and pressed arrow.
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(pager->isFilterClick());
    QCOMPARE(title->textColor(), TabPagerController::pagerGreen());
    QCOMPARE(arrow->image().toImage(), pressed);
    // The second click turns it off again; both clicks reach the delegate.
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!pager->isFilterClick());
    QCOMPARE(title->textColor(), QColor(Qt::black));
    QCOMPARE(arrow->image().toImage(), down);
    QCOMPARE(screen.filterTaps, 2);
}

void TabPagerTest::startsFromSecondTab()
{
    TestClock clock;
    PagerScreen screen;
    // An answer of 1 opens on tab 1: the tab, its label colour and the page all agree, and the
    // delegate hears only 1, not an opening 0.
    screen.optionAnswers = {{TabPagerController::StartFromSecondTab, 1}};
    auto pager = openPager(screen);
    QCOMPARE(pager->activeTabIndex(), 1);
    QCOMPARE(selectedTabs(*pager), QList<int>{1});
    QCOMPARE(labelColor(pager->tabViewAtIndex(1)), TabPagerController::pagerGreen());
    QCOMPARE(currentPage(*pager), 1);
    QCOMPARE(screen.toldIndexes, QList<int>{1});
}

void TabPagerTest::zeroTabs()
{
    TestClock clock;
    PagerScreen screen;
    screen.tabs = 0;
    auto pager = openPager(screen);
    QCOMPARE(pager->tabCount(), 0);
    // With no tabs the strip has no content width and holds no tab views.
    QCOMPARE(pager->tabsView()->contentSize().width(), 0.0);
    QVERIFY(pager->tabsView()->findChildren<TabView *>().isEmpty());
    // One empty page stands in.
    ViewController *page = pager->pageViewController()->currentViewController();
    QVERIFY(page);
    QCOMPARE(pager->indexForViewController(page), -1);
    // The delegate is still told 0 on opening, though no tab 0 exists.
    QCOMPARE(screen.toldIndexes, QList<int>{0});
    // Lookups for index 0 give null instead of a view or page.
    QVERIFY(!pager->tabViewAtIndex(0));
    QVERIFY(!pager->viewControllerAtIndex(0));
    // A swipe on the lone page springs back without a word to the delegate.
    swipePages(*pager, clock, -100, 0);
    QCOMPARE(pager->pageViewController()->currentViewController(), page);
    QCOMPARE(screen.toldIndexes, QList<int>{0});
}

void TabPagerTest::tabTapTurnsToItsPage()
{
    TestClock clock;
    PagerScreen screen;
    auto pager = openPager(screen);
    // A tap updates the active index, selection, label colours and the delegate at once, while the
    // page is still animating.
    QTest::mouseClick(pager->tabViewAtIndex(3), Qt::LeftButton);
    QVERIFY(pager->isAnimatingToTab());
    QCOMPARE(pager->activeTabIndex(), 3);
    QCOMPARE(selectedTabs(*pager), QList<int>{3});
    QCOMPARE(labelColor(pager->tabViewAtIndex(0)), TabPagerController::tabGrey());
    QCOMPARE(labelColor(pager->tabViewAtIndex(3)), TabPagerController::pagerGreen());
    // 0 comes from opening, 3 from the tap.
    QCOMPARE(screen.toldIndexes, (QList<int>{0, 3}));
    // After 0.5 s the turn has ended and page 3 is shown.
    clock.advance(0.5);
    QVERIFY(!pager->isAnimatingToTab());
    QCOMPARE(currentPage(*pager), 3);

    // Back to the first tab: the page turns the other way and lands there.
    QTest::mouseClick(pager->tabViewAtIndex(0), Qt::LeftButton);
    clock.advance(0.15);
    ScrollView *inner = pager->pageViewController()->scrollView();
    QVERIFY(inner->contentOffset().x() < inner->width()); // moving towards the left slot
    clock.advance(0.35);
    QCOMPARE(currentPage(*pager), 0);
    // At rest the inner scroll view's offset equals its own width, whichever page is shown.
    QCOMPARE(inner->contentOffset().x(), qreal(inner->width()));
    QCOMPARE(screen.toldIndexes, (QList<int>{0, 3, 0}));
}

void TabPagerTest::tapOnActiveTabChangesNothing()
{
    TestClock clock;
    PagerScreen screen;
    auto pager = openPager(screen);
    ViewController *page = pager->pageViewController()->currentViewController();
    // Tapping the tab already active starts neither the tab animation nor a page transition.
    QTest::mouseClick(pager->tabViewAtIndex(0), Qt::LeftButton);
    QVERIFY(!pager->isAnimatingToTab());
    QVERIFY(!pager->pageViewController()->isTransitioning());
    clock.advance(0.5);
    QCOMPARE(pager->pageViewController()->currentViewController(), page);
    QCOMPARE(selectedTabs(*pager), QList<int>{0});
    // The strip still follows a later swipe.
    swipePages(*pager, clock, -200, -1000);
    // A drag of −200 flicked at −1000 moves one page on, and the selection follows to tab 1.
    QCOMPARE(pager->activeTabIndex(), 1);
    QCOMPARE(currentPage(*pager), 1);
}

void TabPagerTest::swipeEndSelectsTheShownPage_data()
{
    QTest::addColumn<qreal>("dx");
    QTest::addColumn<qreal>("speed");
    QTest::addColumn<int>("page");
    // Pages are 320 wide: a −200 drag flicked at −1000 turns to page 1; −150 with no speed springs
    // back to page 0; a rightward swipe on the first page stays on 0.
    QTest::newRow("flick to the next page") << -200.0 << -1000.0 << 1;
    QTest::newRow("half way and back") << -150.0 << 0.0 << 0;
    QTest::newRow("past the first page") << 150.0 << 1000.0 << 0;
}

void TabPagerTest::swipeEndSelectsTheShownPage()
{
    QFETCH(qreal, dx);
    QFETCH(qreal, speed);
    QFETCH(int, page);
    TestClock clock;
    PagerScreen screen;
    auto pager = openPager(screen);
    // Cleared so only what the swipe reports is compared.
    screen.toldIndexes.clear();
    swipePages(*pager, clock, dx, speed);
    QCOMPARE(currentPage(*pager), page);
    QCOMPARE(pager->activeTabIndex(), page);
    QCOMPARE(selectedTabs(*pager), QList<int>{page});
    // The end of the transition re-selects the shown page's tab, also when it sprang back.
    QCOMPARE(screen.toldIndexes.isEmpty() ? -1 : screen.toldIndexes.last(), page);
    ScrollView *inner = pager->pageViewController()->scrollView();
    // Every outcome leaves the inner scroll view at rest at one width.
    QCOMPARE(inner->contentOffset().x(), qreal(inner->width()));
}

void TabPagerTest::stripOffsets_data()
{
    QTest::addColumn<qreal>("centerCurrentTab");
    QTest::addColumn<int>("tab");
    QTest::addColumn<qreal>("offset");
    // Eight tabs of 80 on a 320-point strip: the strip scrolls from 0 to 320.
    QTest::newRow("offset mode, first tab") << 0.0 << 0 << 0.0;
    QTest::newRow("offset mode, fourth tab") << 0.0 << 3 << 184.0;
    QTest::newRow("offset mode, last tab") << 0.0 << 7 << 320.0;
    // Centred mode puts the tab's middle at the strip's middle: tab 3 gives 3 × 80 + 40 − 160 =
    // 120, and the ends clamp as above.
    QTest::newRow("centred, first tab") << 1.0 << 0 << 0.0;
    QTest::newRow("centred, fourth tab") << 1.0 << 3 << 120.0;
    QTest::newRow("centred, last tab") << 1.0 << 7 << 320.0;
}

void TabPagerTest::stripOffsets()
{
    QFETCH(qreal, centerCurrentTab);
    QFETCH(int, tab);
    QFETCH(qreal, offset);
    TestClock clock;
    PagerScreen screen;
    screen.tabs = 8;
    // Only this option is answered; all others keep their defaults, including the tab offset of
    // 56.
    screen.optionAnswers = {{TabPagerController::CenterCurrentTab, centerCurrentTab}};
    auto pager = openPager(screen);
    pager->setActiveTabIndex(tab);
    // 0.5 s lets the strip finish scrolling to the selected tab.
    clock.advance(0.5);
    QCOMPARE(pager->tabsView()->contentOffset().x(), offset);
}

void TabPagerTest::stripFollowsTheFinger()
{
    TestClock clock;
    PagerScreen screen;
    screen.tabs = 8;
    auto pager = openPager(screen);
    // Tab 3 puts the strip at 3 × 80 − 56 = 184 before the drag.
    pager->setActiveTabIndex(3);
    clock.advance(0.5);
    ScrollView *inner = pager->pageViewController()->scrollView();
    inner->beginDrag();
    inner->dragBy({-160, 0}); // half a page on: the strip moves half a tab on
    QCOMPARE(pager->tabsView()->contentOffset().x(), 240.0 + 40 - 56);
    inner->dragBy({-320, 0});
    // After this move the strip sits one full tab (80) beyond tab 3's place.
    QCOMPARE(pager->tabsView()->contentOffset().x(), 240.0 + 80 - 56);
    // Released with no speed, then one second to settle.
    inner->endDrag({0, 0});
    clock.advance(1);
}

void TabPagerTest::pagesAreBuiltOnDemandOnce()
{
    TestClock clock;
    PagerScreen screen;
    screen.tabs = 6;
    auto pager = openPager(screen);
    // The first page and its neighbour, nothing further.
    QCOMPARE(screen.pageBuilds, (std::map<int, int>{{0, 1}, {1, 1}}));
    // Taps visit every tab in a mixed order, each turn finishing before the next.
    for (int tab : {4, 2, 5, 0, 3, 1}) {
        QTest::mouseClick(pager->tabViewAtIndex(tab), Qt::LeftButton);
        clock.advance(0.5);
        QCOMPARE(currentPage(*pager), tab);
    }
    // Starting from tab 1, four swipes reach the last page and the fifth leaves it there.
    for (int swipe = 0; swipe < 5; ++swipe)
        swipePages(*pager, clock, -200, -1000);
    QCOMPARE(currentPage(*pager), 5);
    // Each page was built exactly once across all taps and swipes, so built pages are reused.
    QCOMPARE(screen.pageBuilds, (std::map<int, int>{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}));
    // Indexes past either end give no page.
    QCOMPARE(pager->viewControllerAtIndex(6), nullptr);
    QCOMPARE(pager->viewControllerAtIndex(-1), nullptr);
}

void TabPagerTest::plainViewPagesFillThePageArea()
{
    // A data source that gives plain views instead of page controllers.
    class ViewSource : public QObject, public TabPagerDataSource
    {
    public:
        int numberOfTabsForTabPager(TabPagerController *) override { return 2; }
        QWidget *viewForTabAtIndex(TabPagerController *, int) override { return new Label; }
        // Each view carries tag 500 + index so the test can find page 0 inside the content area.
        QWidget *contentViewForTabAtIndex(TabPagerController *, int index) override
        {
            auto *v = new View(QRectF(0, 0, 10, 10));
            ui::setTag(v, 500 + index);
            return v;
        }
    } source;
    TestClock clock;
    TabPagerController pager;
    // No delegate is set, so every option keeps its default, including the 44-point strip.
    pager.setDataSource(&source);
    pager.view()->show();
    QWidget *page = ui::viewWithTag(pager.contentView(), 500);
    QVERIFY(page);
    // The 10×10 view is resized to fill the content area: 320 wide and 568 − 44 tall.
    QCOMPARE(page->size(), QSize(320, 568 - 44));
}

void TabPagerTest::indicatorOnlyUnderTheSelectedTab()
{
    TestClock clock;
    PagerScreen screen;
    screen.colorAnswers = {{TabPagerController::IndicatorColor, QColor(Qt::red)}};
    auto pager = openPager(screen);
    pager->setActiveTabIndex(1);
    clock.advance(0.5);
    const QImage picture = pager->view()->grab().toImage();
    // The rendered pixels are read back; multiplying point coordinates by the device pixel ratio
    // finds the matching pixel on high-density screens.
    const qreal scale = picture.devicePixelRatio();
    const auto pixel = [&](qreal x, qreal y) { return picture.pixelColor(int(x * scale), int(y * scale)); };
    // Tab positions are in strip content coordinates, so the strip's scroll offset is subtracted
    // to get view points; 40 is the middle of an 80-point tab.
    const qreal stripX = pager->tabsView()->contentOffset().x();
    // Inside the bar's 3.5 visible points above the tab's bottom edge.
    QCOMPARE(pixel(80 + 40 - stripX, 41.5), QColor(Qt::red));
    // Tabs 0 and 2 show no bar at the same height.
    QVERIFY(pixel(0 + 40 - stripX, 41.5) != QColor(Qt::red));
    QVERIFY(pixel(160 + 40 - stripX, 41.5) != QColor(Qt::red));
    // Above the bar the tab shows the strip's background.
    QVERIFY(pixel(80 + 40 - stripX, 30) != QColor(Qt::red));
}

void TabPagerTest::tabStripAtTheBottom()
{
    TestClock clock;
    PagerScreen screen;
    // An answer of 0 for the location moves the strip to the bottom edge, with the content above
    // it.
    screen.optionAnswers = {{TabPagerController::TabLocation, 0}};
    auto pager = openPager(screen);
    QCOMPARE(ui::frame(pager->tabsView()), QRectF(0, 568 - 44, 320, 44));
    QCOMPARE(ui::frame(pager->contentView()), QRectF(0, 0, 320, 568 - 44));
    // Resizing the pager's view lays both parts out again for the new size.
    pager->view()->resize(375, 667);
    QCOMPARE(ui::frame(pager->tabsView()), QRectF(0, 667 - 44, 375, 44));
    QCOMPARE(ui::frame(pager->contentView()), QRectF(0, 0, 375, 667 - 44));
}

QTEST_MAIN(TabPagerTest)
#include "tst_tabpager.moc"
