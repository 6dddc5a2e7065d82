/*
 * Builds a tab strip over a page view controller whose pages the user can swipe, and keeps the
 * strip and the pages in step. reloadData asks the data source for a tab count, lays the tabs in a
 * row in a scroll view and makes the page view controller's view the page area. Tab views and
 * pages are built on first use by tabViewAtIndex and viewControllerAtIndex, and then kept. A tap
 * on a tab turns to its page, a swipe moves the strip with the scroll offset, and a finished page
 * turn selects the matching tab. The inner scroll view's calls also reach the delegate it had
 * before the pager took its place.
 */
#include "TabPagerController.h"

#include "Controls.h"
#include "CustomViewController.h"
#include "DeviceProfile.h"
#include "Images.h"
#include "Scheduler.h"

#include <QEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Indexed by the Option enum values, so the order must match TabHeight through CenterCurrentTab;
// the values are the same as the header's field defaults.
constexpr qreal kOptionDefaults[] = {44, 56, 80, 1, 0, 0};

QColor defaultComponentColor(int component)
{
    switch (component) {
    case TabPagerController::IndicatorColor:
        return ui::rgb(178, 203, 57, 0.75);
    case TabPagerController::TabsViewBackgroundColor:
        return ui::rgb(234, 234, 234, 0.75);
    // ContentViewBackgroundColor, and any other number, get this colour.
    default:
        return ui::rgb(248, 248, 248, 0.75);
    }
}

// A page made of a plain view: the view fills the page.
std::unique_ptr<ViewController> pageHosting(QWidget *content, const QRectF &bounds)
{
    // The page's root view is sized to the page area and holds the content in a layout with no
    // margins, so the content follows any later resize of the page.
    auto page = std::make_unique<ViewController>();
    QWidget *host = page->view();
    ui::setFrame(host, bounds);
    auto *layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    content->show();
    return page;
}

} // namespace

QWidget *TabPagerController::titleTab(const QString &title, int tag)
{
    auto *label = new Label(QRectF(0, 0, 0, 0));
    ui::setBackgroundColor(label, Qt::transparent);
    label->setFont(ui::systemFont(16));
    label->setTextAlignment(Qt::AlignCenter);
    label->setTextColor(tabGrey());
    label->setText(title);
    label->sizeToFit();
    if (tag != 0)
        ui::setTag(label, tag);
    return label;
}

std::optional<qreal> TabPagerController::columnOption(int option, qreal tabWidth)
{
    switch (option) {
    case TabWidth:
        return tabWidth;
    case TabLocation:
        return 1;
    case StartFromSecondTab:
        return 0;
    case CenterCurrentTab:
        return 1;
    default:
        return std::nullopt;
    }
}

void TabPagerController::addBelowBar(CustomViewController *owner, std::unique_ptr<TabPagerController> pager)
{
    // The app's bar, status bar included.
    constexpr qreal kBarHeight = 64;
    // The view is read before the pager is handed on, because the move below leaves the unique_ptr
    // empty.
    QWidget *pagerView = pager->view();
    ui::addSubview(owner->view(), pagerView);
    const DeviceProfile &device = DeviceProfile::current();
    // The frame spans the device's full width and the height below the bar, e.g. 568 - 64 = 504
    // points for a 568-point screen.
    ui::setFrame(pagerView, QRectF(0, kBarHeight, device.width, device.height - kBarHeight));
    owner->addChildViewController(std::move(pager));
    // Keeps the navigation bar drawn above the pager wherever they overlap.
    if (CustomNaviBarView *bar = owner->m_viewNaviBar())
        pagerView->stackUnder(bar);
}

TabPagerController::TabPagerController(QObject *parent)
    : ViewController(parent)
{
    // Gives the fields and the page view controller their starting values, so options can be read
    // before the view loads.
    defaultSettings();
}

TabPagerController::~TabPagerController()
{
    // Pages first: their views live inside the page view controller's view.
    m_contents.clear();
    m_standInPage.reset();
}

QWidget *TabPagerController::filterButton() const
{
    return m_filterButton;
}

void TabPagerController::defaultSettings()
{
    tabHeight = kOptionDefaults[TabHeight];
    tabOffset = kOptionDefaults[TabOffset];
    tabWidth = kOptionDefaults[TabWidth];
    tabLocation = kOptionDefaults[TabLocation];
    startFromSecondTab = kOptionDefaults[StartFromSecondTab];
    centerCurrentTab = kOptionDefaults[CenterCurrentTab];
    indicatorColor = defaultComponentColor(IndicatorColor);
    tabsViewBackgroundColor = defaultComponentColor(TabsViewBackgroundColor);
    contentViewBackgroundColor = defaultComponentColor(ContentViewBackgroundColor);

    // Each call replaces the page view controller; viewDidLoad runs this again, and pages built
    // before that belong to the old one.
    m_pageViewController = std::make_unique<PageViewController>();
    ScrollView *inner = m_pageViewController->scrollView();
    inner->scrollsToTop = false; // the pages' own lists answer a tap on the status bar
    // The inner scroll view's delegate is saved before the pager takes its place, so the
    // scrollView* methods can pass each call on to it.
    m_origPageScrollViewDelegate.set(inner->delegate());
    inner->setDelegate(this);
    m_pageViewController->setDataSource(this);
    m_pageViewController->setDelegate(this);
    m_animatingToTab = false;
}

void TabPagerController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // Resets every option and colour, so values set on the fields before the view loads are lost;
    // the delegate's answers in reloadData are the lasting way to set them.
    defaultSettings();
    view()->installEventFilter(this);
    reloadData();
}

void TabPagerController::applyDelegateSettings()
{
    TabPagerDelegate *d = m_delegate.get();
    if (!d)
        return;
    // Pointers are in Option order, so each index picks both its field and its default in
    // kOptionDefaults; an empty optional keeps the field's current value.
    qreal *options[] = {&tabHeight, &tabOffset, &tabWidth, &tabLocation, &startFromSecondTab, &centerCurrentTab};
    for (int option = TabHeight; option <= CenterCurrentTab; ++option) {
        if (const auto value = d->valueForOption(this, option, kOptionDefaults[option]))
            *options[option] = *value;
    }
    QColor *colors[] = {&indicatorColor, &tabsViewBackgroundColor, &contentViewBackgroundColor};
    for (int component = IndicatorColor; component <= ContentViewBackgroundColor; ++component) {
        if (const auto color = d->colorForComponent(this, component, defaultComponentColor(component)))
            *colors[component] = *color;
    }
}

void TabPagerController::clearBuiltViews()
{
    // A second reload starts from an empty pager view instead of stacking strips.
    for (QWidget *w : {static_cast<QWidget *>(m_tabsView), static_cast<QWidget *>(m_filterButton),
                       static_cast<QWidget *>(m_underline)}) {
        if (w)
            ui::removeFromSuperview(w);
    }
    // After these clears, the resizes in reloadData fill both vectors with nulls, so every tab and
    // page is built again from the data source.
    m_tabs.clear();
    m_contents.clear();
}

void TabPagerController::reloadData()
{
    QWidget *root = view();
    applyDelegateSettings();
    clearBuiltViews();

    TabPagerDataSource *ds = m_dataSource.get();
    // A negative count from the data source becomes 0, and no data source means no tabs.
    m_tabCount = ds ? std::max(0, ds->numberOfTabsForTabPager(this)) : 0;
    m_tabs.resize(size_t(m_tabCount));
    m_contents.resize(size_t(m_tabCount));

    const qreal w = root->width();
    // The strip leaves room on its right for the filter button, e.g. a 320-point view with
    // filterWidth 60 gives a 260-point strip.
    m_tabsView = new ScrollView(QRectF(0, 0, w - filterWidth, tabHeight), root);
    ui::setBackgroundColor(m_tabsView, tabsViewBackgroundColor);
    m_tabsView->showsHorizontalScrollIndicator = false;
    m_tabsView->showsVerticalScrollIndicator = false;
    m_tabsView->show();
    // Lowered so that the filter button and the underline added next are drawn above it.
    m_tabsView->lower();

    if (filterWidth > 0)
        ui::addSubview(root, createFilterBtn());

    m_underline = new View(QRectF(0, tabHeight - 1, w, 1), root);
    ui::setBackgroundColor(m_underline, pagerGreen());
    ui::addSubview(root, m_underline);

    // Tabs sit side by side at tabWidth each, whatever size the data source's label has, e.g.
    // three 80-point tabs give a 240-point content width.
    qreal x = 0;
    for (int i = 0; i < m_tabCount; ++i) {
        TabView *tab = tabViewAtIndex(i);
        if (!tab)
            continue;
        QRectF f = ui::frame(tab);
        f.moveLeft(x);
        f.setWidth(tabWidth);
        ui::setFrame(tab, f);
        x += f.width();
        m_tabsView->addSubview(tab);
        // UniqueConnection keeps a tab that is reused across reloads from calling handleTapGesture
        // twice per tap.
        connect(tab, &TabView::tapped, this, &TabPagerController::handleTapGesture, Qt::UniqueConnection);
    }
    m_tabsView->setContentSize({x, tabHeight});

    // The page area is found by its tag, so only the first reload takes the page view controller's
    // view and later reloads reuse it.
    m_contentView = ui::viewWithTag(root, kContentViewTag);
    if (!m_contentView) {
        m_contentView = m_pageViewController->view();
        ui::setBackgroundColor(m_contentView, contentViewBackgroundColor);
        m_contentView->setGeometry(root->rect());
        ui::setTag(m_contentView, kContentViewTag);
        m_contentView->setParent(root);
        m_contentView->show();
        m_contentView->lower();
    }

    ViewController *first = viewControllerAtIndex(startFromSecondTab != 0 ? 1 : 0);
    if (!first) {
        m_standInPage = std::make_unique<ViewController>();
        first = m_standInPage.get();
    }
    m_pageViewController->setViewControllers(first, PageViewController::Direction::Forward, false);
    layoutSubviews();
    // The stored qreal option is truncated to the index to select, which matches the page chosen
    // above for 0 and 1.
    setActiveTabIndex(int(startFromSecondTab));
}

TabView *TabPagerController::tabViewAtIndex(int index)
{
    // Returns null for an index out of range, which setActiveTabIndex and scrollViewDidScroll
    // treat as "no tab".
    if (index < 0 || index >= m_tabCount || size_t(index) >= m_tabs.size())
        return nullptr;
    if (!m_tabs[size_t(index)]) {
        TabPagerDataSource *ds = m_dataSource.get();
        QWidget *label = ds ? ds->viewForTabAtIndex(this, index) : nullptr;
        auto *tab = new TabView(QRectF(0, 0, tabWidth, tabHeight), m_tabsView);
        tab->setIndicatorColor(indicatorColor);
        if (label) {
            ui::addSubview(tab, label);
            // The label keeps its own size and is centred in the tab, e.g. at (40, 22) for an 80 ×
            // 44 tab.
            ui::setCenter(label, QPointF(tabWidth / 2, tabHeight / 2));
        }
        m_tabs[size_t(index)] = tab;
    }
    return m_tabs[size_t(index)];
}

ViewController *TabPagerController::viewControllerAtIndex(int index)
{
    if (index < 0 || index >= m_tabCount || size_t(index) >= m_contents.size())
        return nullptr;
    // Filled in order: a page controller from the data source, then a plain view wrapped in a
    // page, then an empty page, so any in-range index gets a page.
    std::unique_ptr<ViewController> &slot = m_contents[size_t(index)];
    if (!slot) {
        TabPagerDataSource *ds = m_dataSource.get();
        if (ds)
            slot = ds->contentViewControllerForTabAtIndex(this, index);
        if (!slot && ds) {
            if (QWidget *content = ds->contentViewForTabAtIndex(this, index)) {
                // The wrapped view takes the page area's current size, or an empty rectangle when
                // there is no page area yet.
                const QRectF bounds = m_contentView ? QRectF(m_contentView->rect()) : QRectF();
                slot = pageHosting(content, bounds);
            }
        }
        if (!slot)
            slot = std::make_unique<ViewController>();
    }
    return slot.get();
}

int TabPagerController::indexForViewController(const ViewController *controller) const
{
    for (size_t i = 0; i < m_contents.size(); ++i) {
        // A null controller never matches, even though empty slots are null.
        if (controller && m_contents[i].get() == controller)
            return int(i);
    }
    return -1;
}

void TabPagerController::setTabLabelColor(TabView *tab, const QColor &color)
{
    if (!tab)
        return;
    // Only the first Label child is recoloured; other children keep their colours.
    for (QObject *child : tab->children()) {
        if (auto *label = qobject_cast<Label *>(child)) {
            label->setTextColor(color);
            return;
        }
    }
}

void TabPagerController::setActiveTabIndex(int index)
{
    // The previous tab is deselected before the new one is selected, so when both indexes are the
    // same the tab still ends up selected.
    if (TabView *old = tabViewAtIndex(m_activeTabIndex)) {
        old->setSelected(false);
        setTabLabelColor(old, tabGrey());
    }
    TabView *tab = tabViewAtIndex(index);
    if (tab) {
        tab->setSelected(true);
        setTabLabelColor(tab, pagerGreen());
    }
    m_activeTabIndex = index;
    if (TabPagerDelegate *d = m_delegate.get())
        d->didChangeTabToIndex(this, index);
    // With no tab at the index, the strip is scrolled for an empty rectangle at x 0.
    const QRectF f = tab ? ui::frame(tab) : QRectF();
    scrollTabsTo(f.x(), f, true);
}

void TabPagerController::scrollTabsTo(qreal x, const QRectF &tabFrame, bool animated)
{
    if (!m_tabsView)
        return;
    const qreal stripWidth = m_tabsView->width();
    // With centring off, the tab's left edge sits tabOffset points from the strip's left, e.g. a
    // tab at 240 with offset 56 asks for 184.
    if (centerCurrentTab == 0) {
        x -= tabOffset;
    } else {
        // Centres the tab and clamps to the content, e.g. tab at 240, width 80, strip 320, content
        // 640: 240 + 40 - 160 = 120, inside [0, 320].
        x += tabFrame.width() / 2 - stripWidth / 2;
        x = std::min(std::max(x, 0.0), m_tabsView->contentSize().width() - stripWidth);
    }
    m_tabsView->scrollRectToVisible(QRectF(x, tabFrame.y(), stripWidth, tabFrame.height()), animated);
}

void TabPagerController::layoutSubviews()
{
    if (!isViewLoaded() || !m_tabsView)
        return;
    const qreal w = view()->width(), h = view()->height();
    // tabLocation 0 puts the strip at the bottom with the pages above it; any other value puts it
    // on top with pages below, e.g. a 600-point view and 44-point tabs give 556-point pages.
    ui::setFrame(m_tabsView, 0, tabLocation == 0 ? h - tabHeight : 0, w - filterWidth, tabHeight);
    if (m_contentView)
        ui::setFrame(m_contentView, 0, tabLocation == 0 ? 0 : tabHeight, w, h - tabHeight);
}

bool TabPagerController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && isViewLoaded() && watched == view())
        layoutSubviews();
    return ViewController::eventFilter(watched, event);
}

void TabPagerController::didRotateFromInterfaceOrientation(Orientation from)
{
    ViewController::didRotateFromInterfaceOrientation(from);
    // Selecting the same tab again scrolls the strip for the new width.
    setActiveTabIndex(m_activeTabIndex);
}

void TabPagerController::handleTapGesture(TabView *tab)
{
    const auto it = std::find(m_tabs.begin(), m_tabs.end(), tab);
    if (it == m_tabs.end())
        return;
    const int index = int(it - m_tabs.begin());
    // A weak pointer, because the page may be gone when the turn completes.
    QPointer<ViewController> page = viewControllerAtIndex(index);
    if (page && index != m_activeTabIndex) {
        const auto direction =
            index < m_activeTabIndex ? PageViewController::Direction::Reverse : PageViewController::Direction::Forward;
        // While set, scrollViewDidScroll leaves the strip alone, so the animated turn does not
        // drag it away from the tapped tab.
        m_animatingToTab = true;
        m_pageViewController->setViewControllers(page, direction, true, [this, page, direction](bool finished) {
            // An interrupted turn leaves the flag to the turn that replaced it.
            if (!finished)
                return;
            m_animatingToTab = false;
            // After the animated turn, the same page is set once more without animation on a later
            // event-loop pass.
            Scheduler::after(0, this, [this, page, direction] {
                if (page)
                    m_pageViewController->setViewControllers(page, direction, false);
            });
        });
    }
    // The tab is selected at once, without waiting for the page turn, and also when the tapped tab
    // is already active.
    setActiveTabIndex(index);
}

Button *TabPagerController::createFilterBtn()
{
    m_isFilterClick = false;
    const qreal w = view()->width();
    // Placed at the right edge of the pager's view, level with a strip along the top.
    auto *button = new Button(QRectF(w - filterWidth, 0, filterWidth, tabHeight));
    ui::setBackgroundColor(button, Qt::white);
    connect(button, &Button::clicked, this, &TabPagerController::filterClick);

    auto *separator = new View(QRectF(3, 10, 1, tabHeight - 20), button);
    ui::setBackgroundColor(separator, Qt::gray);
    ui::setUserInteractionEnabled(separator, false);

    auto *title = new Label(QRectF(5, 0, filterWidth - 10, tabHeight), button);
    // The tags let setFilterClick find the title and arrow inside the button later.
    ui::setTag(title, kFilterTitleTag);
    title->setText(filterTitle);
    title->setTextAlignment(Qt::AlignHCenter);
    title->setFont(ui::systemFont(16));
    title->setTextColor(tabGrey());

    const QPixmap arrowImage = Images::named(QStringLiteral("Category_arrowDown"));
    auto *arrow = new ImageView(arrowImage, button);
    const QSizeF size = Images::pointSize(arrowImage);
    // The arrow sits 49 points into the button, centred vertically, at the image's point size.
    ui::setFrame(arrow, 49, (tabHeight - size.height()) / 2, size.width(), size.height());
    ui::setTag(arrow, kFilterArrowTag);

    m_filterButton = button;
    return button;
}

void TabPagerController::filterClick()
{
    // The look is toggled before the delegate is told, so the delegate can read isFilterClick for
    // the new state.
    setFilterClick(!m_isFilterClick);
    if (TabPagerDelegate *d = m_delegate.get())
        d->tabViewFilterSelect();
}

void TabPagerController::setFilterClick(bool pressed)
{
    auto *title = ui::viewWithTag<Label>(m_filterButton, kFilterTitleTag);
    auto *arrow = ui::viewWithTag<ImageView>(m_filterButton, kFilterArrowTag);
    m_isFilterClick = pressed;
    // Unpressed text turns black, not the tabGrey the title is created with.
    if (title)
        title->setTextColor(m_isFilterClick ? pagerGreen() : QColor(Qt::black));
    if (arrow)
        arrow->setImage(Images::named(m_isFilterClick ? QStringLiteral("Category_arrowDown_press")
                                                      : QStringLiteral("Category_arrowDown")));
}

// ---- the inner scroll view's calls, passed on

void TabPagerController::scrollViewDidScroll(ScrollView *scrollView)
{
    if (auto *d = m_origPageScrollViewDelegate.get())
        d->scrollViewDidScroll(scrollView);
    // The original delegate is always called; the strip follows only outside a tap's turn and for
    // a scroll view with width.
    if (m_animatingToTab || scrollView->width() <= 0)
        return;
    TabView *tab = tabViewAtIndex(m_activeTabIndex);
    const QRectF f = tab ? ui::frame(tab) : QRectF();
    // r is 0 at an offset of one page width and grows with the offset, e.g. offset 480 on a
    // 320-point view gives 0.5, moving the strip half a tab width.
    const qreal r = scrollView->contentOffset().x() / scrollView->width() - 1;
    scrollTabsTo(f.x() + f.width() * r, f, false);
}

void TabPagerController::scrollViewWillBeginDragging(ScrollView *scrollView)
{
    if (auto *d = m_origPageScrollViewDelegate.get())
        d->scrollViewWillBeginDragging(scrollView);
}

void TabPagerController::scrollViewWillEndDragging(ScrollView *scrollView, const QPointF &velocity,
                                                   QPointF *targetOffset)
{
    if (auto *d = m_origPageScrollViewDelegate.get())
        d->scrollViewWillEndDragging(scrollView, velocity, targetOffset);
}

void TabPagerController::scrollViewDidEndDragging(ScrollView *scrollView, bool willDecelerate)
{
    if (auto *d = m_origPageScrollViewDelegate.get())
        d->scrollViewDidEndDragging(scrollView, willDecelerate);
}

void TabPagerController::scrollViewWillBeginDecelerating(ScrollView *scrollView)
{
    if (auto *d = m_origPageScrollViewDelegate.get())
        d->scrollViewWillBeginDecelerating(scrollView);
}

void TabPagerController::scrollViewDidEndDecelerating(ScrollView *scrollView)
{
    if (auto *d = m_origPageScrollViewDelegate.get())
        d->scrollViewDidEndDecelerating(scrollView);
}

void TabPagerController::scrollViewDidEndScrollingAnimation(ScrollView *scrollView)
{
    if (auto *d = m_origPageScrollViewDelegate.get())
        d->scrollViewDidEndScrollingAnimation(scrollView);
}

// ---- pages

ViewController *TabPagerController::viewControllerBefore(PageViewController *, ViewController *page)
{
    const int index = indexForViewController(page);
    // A page that is not the pager's gives no neighbour; index - 1 below 0 or index + 1 past the
    // count gives null from viewControllerAtIndex, which ends the swipe.
    return index < 0 ? nullptr : viewControllerAtIndex(index - 1);
}

ViewController *TabPagerController::viewControllerAfter(PageViewController *, ViewController *page)
{
    const int index = indexForViewController(page);
    return index < 0 ? nullptr : viewControllerAtIndex(index + 1);
}

void TabPagerController::didFinishAnimating(PageViewController *pageViewController, bool, ViewController *, bool)
{
    // Completed or sprung back: the tab follows the page that is shown now.
    const int index = indexForViewController(pageViewController->currentViewController());
    if (index >= 0)
        setActiveTabIndex(index);
}
