#include "SpecialViewController.h"

#include "AppManager.h"
#include "AppTheme.h"
#include "BrowseLog.h"
#include "BusyHUD.h"
#include "CategoryDefault.h"
#include "ColumnModels.h"
#include "CommonMethod.h"
#include "Controls.h"
#include "RemoteServerManager.h"
#include "ReplyRelay.h"
#include "RequestQuery.h"
#include "SpecialListViewController.h"

Q_LOGGING_CATEGORY(lcBrowse, "tolva.browse")

SpecialViewController::SpecialViewController(QObject *parent)
    : CustomViewController(parent)
{}

SpecialViewController::~SpecialViewController() = default;

void SpecialViewController::viewDidLoad()
{
    CustomViewController::viewDidLoad();
    ui::setBackgroundColor(view(), Qt::white);
    setNaviBarLeftTitle(QStringLiteral("专题"));
    specDic.clear();
    if (AppManager::instance().itemDictionary.isEmpty())
        requestAllSubItems();
    // Only the column table's eight words can be asked for.
    specTypeArr = AppManager::instance().itemDictionary.value(QStringLiteral("topic"));
    const qsizetype columns = CategoryDefault::categorySpecialType().size();
    if (specTypeArr.size() > columns)
        specTypeArr.resize(columns);
    createMovieScrollView();
}

void SpecialViewController::requestAllSubItems()
{
    RemoteServerManager &manager = RemoteServerManager::shareInstance();
    // This service is asked with an empty field between the key pair and the column.
    const QString url = RequestQuery(manager.baseRequestURLString(QStringLiteral("edit.feature.config")))
                            .keyPair()
                            .emptyItem()
                            .add(QStringLiteral("columnType"), QStringLiteral("all"))
                            .url();
    BusyHUD(view(), true);
    // The reply (or failure) arrives before the request returns; either way the indicator goes
    // at once, so it never stands over the tabs being built.
    auto *relay = new ReplyRelay(
        this,
        [this](const QJsonValue &reply, QObject *) {
            hideBusyHUDs(view(), false);
            // Building the record merges every column's tabs into itemDictionary.
            SubItemModel(CommonMethod::validateResult(reply, QStringLiteral("tolva")));
        },
        [this](QObject *) { hideBusyHUDs(view(), false); });
    manager.setRemoteDelegate(relay);
    manager.syncPostRequestWithString(url, {}, kSubItemType);
}

void SpecialViewController::createMovieScrollView()
{
    auto pager = std::make_unique<TabPagerController>();
    pager->filterWidth = 0;
    pager->setDataSource(this);
    pager->setDelegate(this);
    m_spectialScrollView = pager.get();
    // Loading the pager's view builds the tabs and reports the first one, whose page asks
    // for its albums at once.
    TabPagerController::addBelowBar(this, std::move(pager));
}

// The tabs ---------------------------------------------------------------------------------

int SpecialViewController::numberOfTabsForTabPager(TabPagerController *)
{
    return int(specTypeArr.size());
}

QWidget *SpecialViewController::viewForTabAtIndex(TabPagerController *, int index)
{
    return TabPagerController::titleTab(specTypeArr.value(index), kFirstTabTag + index);
}

std::unique_ptr<ViewController> SpecialViewController::contentViewControllerForTabAtIndex(TabPagerController *,
                                                                                          int index)
{
    auto page = std::make_unique<SpectialTableController>(CategoryDefault::categorySpecialType().value(index));
    page->setSpecialListDelegate(this);
    specDic.insert(index + kPageKeyOffset, page.get());
    return page;
}

std::optional<qreal> SpecialViewController::valueForOption(TabPagerController *, int option, qreal)
{
    return TabPagerController::columnOption(option, kTabWidth);
}

std::optional<QColor> SpecialViewController::colorForComponent(TabPagerController *, int component, const QColor &)
{
    return AppTheme::pagerColor(component);
}

void SpecialViewController::didChangeTabToIndex(TabPagerController *, int index)
{
    qCDebug(lcBrowse) << "index ===" << index;
    if (SpectialTableController *page = pageAtIndex(index))
        page->requestSpecialWithType(CategoryDefault::categorySpecialType().value(index),
                                     SpectialTableController::kSpecialType);
}

// Taps -------------------------------------------------------------------------------------

void SpecialViewController::specialCategorySelectWithData(const SpecialListModel &album)
{
    NavigationController *nav = navigationController();
    if (!nav)
        return;
    auto grid = std::make_unique<SpecialListViewController>();
    grid->setSpecClassId(RecordJson::keyText(album.ids));
    grid->setSpecTitle(RecordJson::keyText(album.name));
    // The album's own column, from its letter, not the tab's. A letter the table does not
    // know still opens the album: its id names it, the column stays empty.
    grid->setSpecVideoType(CategoryDefault::cateMovieClassType().value(RecordJson::keyText(album.videoType)));
    grid->hidesBottomBarWhenPushed = true;
    nav->pushViewController(std::move(grid), true);
}
