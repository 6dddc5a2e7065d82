/*
 * Runs one news column as a tab pager. Tab titles come from AppManager's cached item dictionary,
 * or else from a synchronous config request made before the pager is built. Each tab's page is
 * made when the pager asks for it and recorded in infoDic under pageKey. For sports, tab 1 is the
 * football page and tabs 2 and up are sectioned lists; every other tab is an
 * InformationListController. Changing tab starts that page's first load with the tab title, and
 * taps come back through playNews and pushSectionList, which push a video player or a sports list.
 */
#include "InformationViewController.h"

#include "AppManager.h"
#include "AppTheme.h"
#include "BrowseLog.h"
#include "BusyHUD.h"
#include "CategoryDefault.h"
#include "ColumnModels.h"
#include "CommonMethod.h"
#include "DeviceProfile.h"
#include "RemoteServerManager.h"
#include "ReplyRelay.h"
#include "RequestQuery.h"
#include "Text.h"
#include "VideoPlayViewController.h"

namespace {

constexpr qreal kNaviBarHeight = 64;
constexpr qreal kTabStripHeight = 44;

} // namespace

InformationViewController::InformationViewController(const QString &type, QObject *parent)
    : CustomViewController(parent)
    , m_iType(type)
{}

InformationViewController::~InformationViewController() = default;

bool InformationViewController::isSports() const
{
    return m_iType == InformationListController::kSports;
}

void InformationViewController::viewDidLoad()
{
    CustomViewController::viewDidLoad();
    ui::setBackgroundColor(view(), Qt::white);
    // The left title is looked up by column type; an unknown type gives an empty title.
    setNaviBarLeftTitle(CategoryDefault::categoryInfomationChineseType().value(m_iType));
    infoItemArr.clear();
    infoDic.clear();
    // Once any column's tabs are known nothing is asked, even when this column has none.
    if (AppManager::instance().itemDictionary.isEmpty())
        requestAllSubItems();
    else
        infoItemArr = AppManager::instance().itemDictionary.value(m_iType);
    createInfoScrollView();
}

void InformationViewController::requestAllSubItems()
{
    RemoteServerManager &manager = RemoteServerManager::shareInstance();
    const QString url = RequestQuery(manager.baseRequestURLString(QStringLiteral("edit.feature.config")))
                            .keyPair()
                            .add(QStringLiteral("columnType"), QStringLiteral("all"))
                            .url();
    // The indicator goes up before the blocking call below.
    BusyHUD(view(), true);
    // The reply (or failure) arrives before the request returns; either way the indicator goes
    // at once, so it never stands over the tabs being built.
    auto *relay = new ReplyRelay(
        this,
        [this](const QJsonValue &reply, QObject *) {
            hideBusyHUDs(view(), false);
            const SubItemModel model(CommonMethod::validateResult(reply, QStringLiteral("tolva")));
            // Only this column's titles are kept, and nothing is written back to AppManager. A
            // failed or empty reply leaves infoItemArr empty.
            infoItemArr = model.itemsDic.value(m_iType);
        },
        [this](QObject *) { hideBusyHUDs(view(), false); });
    manager.setRemoteDelegate(relay);
    // Being synchronous, the reply has filled infoItemArr before viewDidLoad goes on to
    // createInfoScrollView.
    manager.syncPostRequestWithString(url, {}, kSubItemType);
}

void InformationViewController::createInfoScrollView()
{
    auto pager = std::make_unique<TabPagerController>();
    pager->filterWidth = 0;
    pager->setDataSource(this);
    pager->setDelegate(this);
    m_infoScrollView = pager.get();
    // The pager's ownership passes to addBelowBar; m_infoScrollView keeps only a raw pointer to
    // it.
    TabPagerController::addBelowBar(this, std::move(pager));
}

// The tabs ---------------------------------------------------------------------------------

int InformationViewController::pageKey(int index) const
{
    // Ordinary columns key pages as index + kNewsKeyOffset. In sports, tabs 0 and 1 have fixed
    // keys and tab 4, for example, is 4 + kSectionedKeyOffset.
    if (!isSports())
        return index + kNewsKeyOffset;
    if (index == 0)
        return kSportsNewsKey;
    if (index == 1)
        return kFootballKey;
    return index + kSectionedKeyOffset;
}

int InformationViewController::numberOfTabsForTabPager(TabPagerController *)
{
    return int(infoItemArr.size());
}

QWidget *InformationViewController::viewForTabAtIndex(TabPagerController *, int index)
{
    // An index past the titles gives an empty title; each tab's tag is kFirstTabTag plus its
    // index.
    return TabPagerController::titleTab(infoItemArr.value(index), kFirstTabTag + index);
}

std::unique_ptr<ViewController> InformationViewController::contentViewControllerForTabAtIndex(TabPagerController *,
                                                                                              int index)
{
    const QString title = infoItemArr.value(index);
    std::unique_ptr<ViewController> page;
    // Sports tab 0 falls through to the plain list, built with the sports type.
    if (isSports() && index == 1) {
        auto football = std::make_unique<SportsViewController>();
        football->setFootSportsDelegate(this);
        page = std::move(football);
    } else if (isSports() && index >= 2) {
        // A 568-high device gives the section page 568 − 64 − 44 = 460.
        const qreal height = DeviceProfile::current().height - kNaviBarHeight - kTabStripHeight;
        auto sections = std::make_unique<SportsListViewController>(height, title);
        sections->setSportsListDelegate(this);
        page = std::move(sections);
    } else {
        auto list = std::make_unique<InformationListController>(m_iType, true);
        // The news mode reads its item type escaped, as the home hands "焦点新闻" over.
        const QString itemType = Text::escapeComponent(title);
        list->setInformationItemBlock(
            [this, itemType](const InformationListModel &item, int row) { playNews(item, itemType, row); });
        page = std::move(list);
    }
    // infoDic holds raw pointers, while the pager owns the pages once they are returned.
    infoDic.insert(pageKey(index), page.get());
    return page;
}

std::optional<qreal> InformationViewController::valueForOption(TabPagerController *, int option, qreal)
{
    return TabPagerController::columnOption(option, kTabWidth);
}

std::optional<QColor> InformationViewController::colorForComponent(TabPagerController *, int component, const QColor &)
{
    return AppTheme::pagerColor(component);
}

void InformationViewController::didChangeTabToIndex(TabPagerController *, int index)
{
    // Titles go to the lists as plain text: the query builder escapes them once.
    const QString title = infoItemArr.value(index);
    ViewController *page = pageAtIndex(index);
    if (!isSports()) {
        if (auto *list = qobject_cast<InformationListController *>(page))
            list->requestWithItemType(title, InformationListController::kInfoListType);
    } else if (index == 0) {
        if (auto *list = qobject_cast<InformationListController *>(page))
            list->requestLevelSportsWithTags(title, QString(), QString(), InformationListController::kInfoListType);
    } else if (index >= 2) {
        // The football page (tab 1) asks for its first list itself when it loads.
        if (auto *sections = qobject_cast<SportsListViewController *>(page))
            sections->requestSportsWithTags(title, SportsListViewController::kInfoLevelType);
    }
}

// Taps -------------------------------------------------------------------------------------

void InformationViewController::playNews(const InformationListModel &item, const QString &itemType, int index)
{
    NavigationController *nav = navigationController();
    // Without a navigation controller the tap is ignored.
    if (!nav)
        return;
    auto video = std::make_unique<VideoPlayViewController>(VideoPlayViewController::kNewsType, m_iType, itemType);
    video->setPlayLinkUrl(item.url);
    video->setNewsShareModel(item);
    video->setSelectInfoCount(index);
    video->hidesBottomBarWhenPushed = true;
    nav->pushViewController(std::move(video), true);
}

void InformationViewController::pushSectionList(const QString &label, int parts)
{
    NavigationController *nav = navigationController();
    if (!nav)
        return;
    // A label with fewer parts sends empty texts for the missing ones.
    const QStringList split = label.split(u'-');
    const QString tags = split.value(0);
    const QString typeName = parts == 3 ? split.value(1) : QString();
    const QString tagName = split.value(parts - 1);
    auto list = std::make_unique<InformationListController>(InformationListController::kSports, false);
    // The full label goes along as the pushed list's sub-type, which it passes to the player.
    list->setSubType(label);
    // Requested before the push: requestLevelSportsWithTags loads the view first, so the PagedList
    // exists and the request is not dropped.
    list->requestLevelSportsWithTags(tags, typeName, tagName, InformationListController::kInfoListType);
    list->hidesBottomBarWhenPushed = true;
    nav->pushViewController(std::move(list), true);
}

void InformationViewController::sportsMoreListClick(const QString &label)
{
    // Sports sections use two-part labels.
    pushSectionList(label, 2);
}

void InformationViewController::moreFootSportsClickWithType(const QString &label)
{
    // Football sections use three-part labels.
    pushSectionList(label, 3);
}

void InformationViewController::sportsClickToPlayWithData(const InformationListModel &item, const QString &label,
                                                          int index)
{
    // A section's clips carry the label as it is.
    playNews(item, label, index);
}

void InformationViewController::footSportsClickToPlayWithData(const InformationListModel &item, const QString &label,
                                                              int index)
{
    playNews(item, label, index);
}
