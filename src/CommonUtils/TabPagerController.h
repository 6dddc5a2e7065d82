#pragma once

#include "AppTheme.h"
#include "Controls.h"
#include "PageViewController.h"
#include "TabView.h"

#include <QColor>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class CustomViewController;
class TabPagerController;

// Supplies the tabs and their pages. The pager takes the returned views as its children
// and the returned page controllers into its own keeping.
class TabPagerDataSource
{
public:
    virtual ~TabPagerDataSource() = default;
    virtual int numberOfTabsForTabPager(TabPagerController *pager) = 0;
    // The tab's label.
    virtual QWidget *viewForTabAtIndex(TabPagerController *pager, int index) = 0;
    // The page; when this gives nothing the next one is asked for a plain view.
    virtual std::unique_ptr<ViewController> contentViewControllerForTabAtIndex(TabPagerController *pager, int index)
    {
        Q_UNUSED(pager);
        Q_UNUSED(index);
        return nullptr;
    }
    virtual QWidget *contentViewForTabAtIndex(TabPagerController *pager, int index)
    {
        Q_UNUSED(pager);
        Q_UNUSED(index);
        return nullptr;
    }
};

// Options and colours of the pager, tab changes and the filter button. An option or colour
// answered with nothing keeps the pager's own value.
class TabPagerDelegate
{
public:
    virtual ~TabPagerDelegate() = default;
    virtual void tabViewFilterSelect() {}
    virtual void didChangeTabToIndex(TabPagerController *pager, int index)
    {
        Q_UNUSED(pager);
        Q_UNUSED(index);
    }
    virtual std::optional<qreal> valueForOption(TabPagerController *pager, int option, qreal defaultValue)
    {
        Q_UNUSED(pager);
        Q_UNUSED(option);
        Q_UNUSED(defaultValue);
        return std::nullopt;
    }
    virtual std::optional<QColor> colorForComponent(TabPagerController *pager, int component,
                                                    const QColor &defaultColor)
    {
        Q_UNUSED(pager);
        Q_UNUSED(component);
        Q_UNUSED(defaultColor);
        return std::nullopt;
    }
};

// A strip of tabs over swipeable pages, one page per tab, with an optional filter button
// at the right end of the strip. Pages are built when first needed and kept.
class TabPagerController : public ViewController,
                           public ScrollViewDelegate,
                           public PageViewControllerDataSource,
                           public PageViewControllerDelegate
{
    Q_OBJECT
public:
    enum Option { TabHeight = 0, TabOffset, TabWidth, TabLocation, StartFromSecondTab, CenterCurrentTab };
    enum Component { IndicatorColor = 0, TabsViewBackgroundColor, ContentViewBackgroundColor };
    // The tag of the page area.
    static constexpr int kContentViewTag = 34;
    // Tags inside the filter button.
    static constexpr int kFilterTitleTag = 1000;
    static constexpr int kFilterArrowTag = 1001;

    static QColor pagerGreen() { return AppTheme::selectionGreen(); }
    static QColor tabGrey() { return ui::rgb(43, 43, 43); }

    // A tab's title as the app's pagers show it: 16-point grey text, centred, sized to fit.
    // Tag 0 leaves the label untagged.
    static QWidget *titleTab(const QString &title, int tag = 0);
    // The options the app's column pagers answer: tabs of tabWidth along the top, counted from
    // the first tab, the current one centred; nothing for the rest.
    static std::optional<qreal> columnOption(int option, qreal tabWidth);
    // Lays the pager over owner's view below its navigation bar, under the bar, and hands it
    // to owner. Its view loads here and reports its first tab, so the owner keeps its pointer
    // to the pager and sets the filter before.
    static void addBelowBar(CustomViewController *owner, std::unique_ptr<TabPagerController> pager);

    explicit TabPagerController(QObject *parent = nullptr);
    ~TabPagerController() override;

    void setDataSource(TabPagerDataSource *dataSource) { m_dataSource.set(dataSource); }
    TabPagerDataSource *dataSource() const { return m_dataSource.get(); }
    void setDelegate(TabPagerDelegate *delegate) { m_delegate.set(delegate); }
    TabPagerDelegate *delegate() const { return m_delegate.get(); }

    // Set before the view loads.
    qreal filterWidth = 0;
    QString filterTitle;

    // The options and colours; the view's loading resets them and then asks the delegate.
    qreal tabHeight = 44;
    qreal tabOffset = 56;
    qreal tabWidth = 80;
    qreal tabLocation = 1;
    qreal startFromSecondTab = 0;
    qreal centerCurrentTab = 0;
    QColor indicatorColor;
    QColor tabsViewBackgroundColor;
    QColor contentViewBackgroundColor;

    ScrollView *tabsView() const { return m_tabsView; }
    QWidget *contentView() const { return m_contentView; }
    QWidget *filterButton() const;
    PageViewController *pageViewController() const { return m_pageViewController.get(); }
    int tabCount() const { return m_tabCount; }
    int activeTabIndex() const { return m_activeTabIndex; }
    bool isAnimatingToTab() const { return m_animatingToTab; }
    bool isFilterClick() const { return m_isFilterClick; }
    // The filter button's pressed (open) look, set by a delegate whose filter view opens or
    // closes by other roads; the delegate is not told.
    void setFilterClick(bool pressed);

    void reloadData();
    void setActiveTabIndex(int index);
    TabView *tabViewAtIndex(int index);
    ViewController *viewControllerAtIndex(int index);
    // -1 for a controller that is not one of the pages.
    int indexForViewController(const ViewController *controller) const;

    void viewDidLoad() override;
    void didRotateFromInterfaceOrientation(Orientation from) override;

    // The page view controller's inner scroll view: every call goes on to the delegate it
    // had before; a scroll also moves the strip.
    void scrollViewDidScroll(ScrollView *scrollView) override;
    void scrollViewWillBeginDragging(ScrollView *scrollView) override;
    void scrollViewWillEndDragging(ScrollView *scrollView, const QPointF &velocity, QPointF *targetOffset) override;
    void scrollViewDidEndDragging(ScrollView *scrollView, bool willDecelerate) override;
    void scrollViewWillBeginDecelerating(ScrollView *scrollView) override;
    void scrollViewDidEndDecelerating(ScrollView *scrollView) override;
    void scrollViewDidEndScrollingAnimation(ScrollView *scrollView) override;

    ViewController *viewControllerBefore(PageViewController *, ViewController *page) override;
    ViewController *viewControllerAfter(PageViewController *, ViewController *page) override;
    void didFinishAnimating(PageViewController *, bool finished, ViewController *previousPage, bool completed) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void defaultSettings();
    void applyDelegateSettings();
    void clearBuiltViews();
    Button *createFilterBtn();
    void filterClick();
    void handleTapGesture(TabView *tab);
    void layoutSubviews();
    // The strip shows the rectangle whose left edge follows from the tab's x.
    void scrollTabsTo(qreal x, const QRectF &tabFrame, bool animated);
    void setTabLabelColor(TabView *tab, const QColor &color);

    WeakDelegate<TabPagerDataSource> m_dataSource;
    WeakDelegate<TabPagerDelegate> m_delegate;
    WeakDelegate<ScrollViewDelegate> m_origPageScrollViewDelegate;
    std::unique_ptr<PageViewController> m_pageViewController;
    QPointer<ScrollView> m_tabsView;
    QPointer<QWidget> m_contentView;
    QPointer<Button> m_filterButton;
    QPointer<QWidget> m_underline;
    std::vector<QPointer<TabView>> m_tabs;                   // null until built
    std::vector<std::unique_ptr<ViewController>> m_contents; // null until built
    std::unique_ptr<ViewController> m_standInPage;
    int m_tabCount = 0;
    int m_activeTabIndex = 0;
    bool m_animatingToTab = false;
    bool m_isFilterClick = false;
};
