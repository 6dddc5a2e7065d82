/*
 * Builds the ranking screen: a white page titled in the navigation bar, holding a tab pager whose
 * tabs come from the category defaults. Each tab's content is a TopListController made with that
 * tab's dimension code and title, with this screen as its list delegate, and recorded in tabDic
 * under its index plus 10. Changing tabs asks the shown page for its lists. A tapped place comes
 * back through the list delegate and pushes a video player onto the navigation stack.
 */
#include "TopViewController.h"
#include "AppTheme.h"

#include "CategoryDefault.h"
#include "ControlViewController.h"
#include "Controls.h"
#include "DeviceProfile.h"
#include "MovieType.h"

TopViewController::TopViewController(QObject *parent)
    : CustomViewController(parent)
{}

TopViewController::~TopViewController() = default;

void TopViewController::viewDidLoad()
{
    CustomViewController::viewDidLoad();
    ui::setBackgroundColor(view(), Qt::white);
    setNaviBarLeftTitle(QStringLiteral("排行榜"));
    // Emptied before the pager is built, because building it creates the pages again and records
    // each one below.
    tabDic.clear();
    createTopScrollView();
}

void TopViewController::createTopScrollView()
{
    auto pager = std::make_unique<TabPagerController>();
    pager->filterWidth = 0;
    pager->setDataSource(this);
    pager->setDelegate(this);
    m_topScrollView = pager.get();
    // Loading the pager's view builds the tabs and reports the first one, whose page asks
    // for its lists at once.
    TabPagerController::addBelowBar(this, std::move(pager));
}

// The tabs ---------------------------------------------------------------------------------

int TopViewController::numberOfTabsForTabPager(TabPagerController *)
{
    return int(CategoryDefault::categoryTopType().size());
}

QWidget *TopViewController::viewForTabAtIndex(TabPagerController *, int index)
{
    // Each tab's tag is kFirstTabTag plus its index, so the tags of adjacent tabs differ by one.
    return TabPagerController::titleTab(CategoryDefault::categoryTopType().value(index), kFirstTabTag + index);
}

std::unique_ptr<ViewController> TopViewController::contentViewControllerForTabAtIndex(TabPagerController *, int index)
{
    auto page = std::make_unique<TopListController>(CategoryDefault::categoryTopListType().value(index));
    page->setTopListDelegate(this);
    page->topCateType = CategoryDefault::categoryTopType().value(index);
    // The key is the index plus 10; tab 0's page is stored under 10.
    tabDic.insert(index + 10, page.get());
    return page;
}

std::optional<qreal> TopViewController::valueForOption(TabPagerController *, int option, qreal)
{
    // The value offered for the option is a third of the device width: on a 375-wide device that
    // is 125.
    return TabPagerController::columnOption(option, qreal(DeviceProfile::current().width) / 3);
}

std::optional<QColor> TopViewController::colorForComponent(TabPagerController *, int component, const QColor &)
{
    return AppTheme::pagerColor(component);
}

void TopViewController::didChangeTabToIndex(TabPagerController *, int index)
{
    // Passing false makes this a first load, and a first load returns at once when the page
    // already holds a list. Coming back to a tab therefore sends nothing; only a pull-down asks
    // again.
    if (TopListController *page = pageAtIndex(index))
        page->requstTopListMethodsWithType(index, false);
}

// Taps -------------------------------------------------------------------------------------

void TopViewController::topListVideoClickWithData(const TopListModel &item)
{
    NavigationController *nav = navigationController();
    if (!nav)
        return;
    // A top-list place carries no record id, and its class comes from its own "videoType".
    auto video = std::make_unique<VideoPlayViewController>(MovieType::kVod);
    video->setPlayVideoName(item.title);
    video->setVideoPlayDelegate(this);
    video->setPlayVideoIds(item.videoId);
    video->setPlayClassIds(item.videoType);
    video->hidesBottomBarWhenPushed = true;
    nav->pushViewController(std::move(video), true);
}

void TopViewController::showBeamoControlViewWithData(const QVariantMap &videoDict)
{
    ControlViewController::pushWithVideo(navigationController(), videoDict);
}
