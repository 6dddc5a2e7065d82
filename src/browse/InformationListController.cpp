/*
 * Shows a paged grid of news clips for one column. viewDidLoad builds the grid and then a
 * PagedList, which asks pageAddress for each page's URL, reads replies into m_infoArray and
 * reloads the grid; pull-down and pull-up map to the refresh and more identities. Openers set the
 * tags through requestWithItemType or requestLevelSportsWithTags, and both end in send, which does
 * nothing until the PagedList exists. A tap either pushes a video player directly (sports with its
 * bar shown) or goes to the block the owner set.
 */
#include "InformationListController.h"

#include "CommonMethod.h"
#include "DeviceProfile.h"
#include "InformationCollectionViewCell.h"
#include "NewsListAddress.h"
#include "RequestQuery.h"
#include "VideoPlayViewController.h"

namespace {

constexpr qreal kNaviBarHeight = 64;
constexpr qreal kTabBarHeight = 49;
constexpr qreal kPushedGridTop = 44;

} // namespace

InformationListController::InformationListController(const QString &type, bool isNavHidden, QObject *parent)
    : CustomViewController(parent)
    , m_cateType(type)
    , m_isNavHidden(isNavHidden)
{}

InformationListController::~InformationListController() = default;

void InformationListController::viewDidLoad()
{
    CustomViewController::viewDidLoad();
    if (m_isNavHidden)
        hideNaviBar(true);
    ui::setBackgroundColor(view(), Qt::white);
    // The grid must come first: setupRefresh hands m_collectionView to the reloads callback and
    // the pull controls.
    createCollectionView();
    setupRefresh();
}

void InformationListController::createCollectionView()
{
    FlowLayout layout;
    layout.scrollDirection = FlowLayout::Direction::Vertical;
    layout.itemSize = kCellSize;
    layout.sectionInset = QMarginsF(7, 7, 7, 7);
    layout.minimumInteritemSpacing = 7;
    layout.minimumLineSpacing = 7;
    const qreal width = DeviceProfile::current().width;
    const qreal height = view()->height();
    // For a view 568 high, a hidden bar gives y 0 and height 568 − 49 − 64 = 455, while a pushed
    // list gives y 44 and height 524.
    const QRectF frame = m_isNavHidden ? QRectF(0, 0, width, height - kTabBarHeight - kNaviBarHeight)
                                       : QRectF(0, kPushedGridTop, width, height - kPushedGridTop);
    m_collectionView = new CollectionView(frame, layout);
    ui::setBackgroundColor(m_collectionView, Qt::transparent);
    m_collectionView->registerClass(kCellIdentifier,
                                    [] { return new InformationCollectionViewCell(QRectF(QPointF(0, 0), kCellSize)); });
    m_collectionView->setDataSource(this);
    m_collectionView->setDelegate(this);
    ui::addSubview(view(), m_collectionView);
    // A pushed list's bar stays over the grid's top.
    if (CustomNaviBarView *bar = m_viewNaviBar(); bar && !m_isNavHidden)
        m_collectionView->stackUnder(bar);
}

void InformationListController::setupRefresh()
{
    // Sports pages are fetched with GET and all other columns with POST; the three identities are
    // those the list will ask with.
    PagedList::Setup setup(QString(), kPageSize, {kInfoListType, kInfoListRefreshType, kInfoListMoreType},
                           m_cateType == kSports ? PagedList::Method::Get : PagedList::Method::Post);
    setup.address = [this](quint64 page) { return pageAddress(page); };
    // A reply without the envelope has no clips: the list empties (first load, pull-down).
    setup.read = [this](const QJsonValue &reply) {
        const InformationModel model(CommonMethod::validateResult(reply, QStringLiteral("tolva")));
        // The parsed clips and total page count go through PagedList::rowsInto into m_infoArray.
        return PagedList::rowsInto(m_infoArray, model.informationArr, model.totalPage);
    };
    // The list counts as showing rows as soon as it holds any clip.
    setup.showsRows = [this] { return !m_infoArray.isEmpty(); };
    setup.rowsChanged = PagedList::reloads(m_collectionView.data());
    setup.busyView = view();
    m_pages = new PagedList(this, std::move(setup));
    m_pages->addPullControls(
        m_collectionView, [this] { headRefreshing(); }, [this] { footRefreshing(); });
}

QString InformationListController::pageAddress(quint64 page) const
{
    const QString base = composeListUrl(m_cateType);
    // Sports pages carry the three level tags and no item tag.
    if (m_cateType == kSports)
        return RequestQuery(base)
            .keyPair()
            .add(QStringLiteral("columnType"), kSports)
            .add(QStringLiteral("columnTag"), m_levelOneTag)
            .add(QStringLiteral("typeName"), m_levelTwoTag)
            .add(QStringLiteral("tagName"), m_levelThreeTag)
            .add(QStringLiteral("pageSize"), kPageSize)
            .add(QStringLiteral("pageNo"), qint64(page))
            .url();
    // Other columns carry the column type and the tab's item tag stored by requestWithItemType.
    return RequestQuery(base)
        .keyPair()
        .add(QStringLiteral("columnType"), m_cateType)
        .add(QStringLiteral("columnTag"), m_itemCType)
        .add(QStringLiteral("pageNo"), qint64(page))
        .add(QStringLiteral("pageSize"), kPageSize)
        .url();
}

void InformationListController::requestWithItemType(const QString &tag, const QString &identity)
{
    // The sports column asks only with its three texts.
    if (m_cateType == kSports)
        return;
    // The list's view holds its grid and indicator: an opener may ask before it shows it.
    view();
    // Only the first-load identity is skipped when clips are already shown; refresh and more
    // always go out, so coming back to a tab does not refetch.
    if (identity == kInfoListType && !m_infoArray.isEmpty())
        return;
    // The tag is stored before sending because pageAddress reads it when PagedList builds the URL.
    m_itemCType = tag;
    send(identity);
}

void InformationListController::requestLevelSportsWithTags(const QString &tags, const QString &typeName,
                                                           const QString &tagName, const QString &identity)
{
    view();
    if (identity == kInfoListType && !m_infoArray.isEmpty())
        return;
    // These three texts are what pageAddress sends for sports; for example, a two-part label
    // leaves m_levelTwoTag empty.
    m_levelOneTag = tags;
    m_levelTwoTag = typeName;
    m_levelThreeTag = tagName;
    send(identity);
}

void InformationListController::send(const QString &identity)
{
    // Before viewDidLoad there is no PagedList, and the request is dropped.
    if (!m_pages)
        return;
    m_pages->ask(identity);
}

void InformationListController::headRefreshing()
{
    send(kInfoListRefreshType);
}

void InformationListController::footRefreshing()
{
    send(kInfoListMoreType);
}

CollectionViewCell *InformationListController::cellForItem(CollectionView *collectionView, const IndexPath &indexPath)
{
    auto *cell =
        static_cast<InformationCollectionViewCell *>(collectionView->dequeueReusableCell(kCellIdentifier, indexPath));
    if (!cell || indexPath.item() < 0 || indexPath.item() >= m_infoArray.size())
        return cell;
    const InformationListModel &item = m_infoArray.at(indexPath.item());
    // The cell gets the clip's image and its title as key text.
    cell->updateInfoCellWithImage(item.image, RecordJson::keyText(item.title));
    return cell;
}

void InformationListController::didSelectItem(CollectionView *, const IndexPath &indexPath)
{
    const int row = indexPath.item();
    if (row < 0 || row >= m_infoArray.size())
        return;
    const InformationListModel item = m_infoArray.at(row);
    // Only a pushed sports list, with its bar shown, plays clips itself, passing its section label
    // as the item type; the row index goes to the player.
    if (m_cateType == kSports && !m_isNavHidden) {
        NavigationController *nav = navigationController();
        if (!nav)
            return;
        auto video =
            std::make_unique<VideoPlayViewController>(VideoPlayViewController::kNewsType, m_cateType, m_subType);
        video->setPlayLinkUrl(item.url);
        video->setNewsShareModel(item);
        video->setSelectInfoCount(row);
        video->hidesBottomBarWhenPushed = true;
        nav->pushViewController(std::move(video), true);
        return;
    }
    // Without a block, a tap does nothing.
    if (m_informationItemBlock)
        m_informationItemBlock(item, row);
}
