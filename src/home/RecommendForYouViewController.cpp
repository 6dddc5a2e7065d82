#include "RecommendForYouViewController.h"

#include "CommonMethod.h"
#include "ControlViewController.h"
#include "DeviceProfile.h"
#include "HomeModels.h"
#include "HomeStyle.h"
#include "MovieCollectionViewCell.h"
#include "RemoteServerManager.h"
#include "RequestQuery.h"
#include "Scheduler.h"

namespace {

constexpr qreal kGridTop = 44;
const QSizeF kCellSize(97, 164);

RemoteServerManager &manager()
{
    return RemoteServerManager::shareInstance();
}

} // namespace

RecommendForYouViewController::RecommendForYouViewController(QObject *parent)
    : CustomViewController(parent)
{}

RecommendForYouViewController::~RecommendForYouViewController() = default;

void RecommendForYouViewController::viewDidLoad()
{
    CustomViewController::viewDidLoad();
    setNaviBarTitle(QStringLiteral("为您推荐"));
    recommendForYouArr.clear();
    createCollectionView();
    setupRefresh();
    requestRecommendForYouWithIdentity(kRecommendForYouType);
    // Runs headRefreshing as a pull-down would: the second request, under the refresh identity.
    if (m_refreshHeader)
        m_refreshHeader->beginRefreshing();
}

void RecommendForYouViewController::viewWillAppear(bool animated)
{
    CustomViewController::viewWillAppear(animated);
    setNaviBarToolViewHidden();
}

void RecommendForYouViewController::createCollectionView()
{
    FlowLayout layout;
    layout.scrollDirection = FlowLayout::Direction::Vertical;
    layout.itemSize = kCellSize;
    layout.sectionInset = QMarginsF(7, 7, 7, 7);
    layout.minimumInteritemSpacing = 7;
    layout.minimumLineSpacing = 7;
    m_collectionView =
        new CollectionView(QRectF(0, kGridTop, DeviceProfile::current().width, view()->height() - kGridTop), layout);
    ui::setBackgroundColor(m_collectionView, Qt::transparent);
    ui::setTag(m_collectionView, kCollectionTag);
    m_collectionView->registerClass(kCellIdentifier,
                                    [] { return new MovieCollectionViewCell(QRectF(QPointF(0, 0), kCellSize)); });
    m_collectionView->setDataSource(this);
    m_collectionView->setDelegate(this);
    ui::addSubview(view(), m_collectionView);
}

void RecommendForYouViewController::setupRefresh()
{
    m_refreshHeader = RefreshControl::addHeader(m_collectionView);
    connect(m_refreshHeader, &RefreshControl::refreshing, this, &RecommendForYouViewController::headRefreshing);
}

void RecommendForYouViewController::headRefreshing()
{
    requestRecommendForYouWithIdentity(kRecommendForYouRefreshType);
}

void RecommendForYouViewController::requestRecommendForYouWithIdentity(const QString &identity)
{
    // The first load only fills an empty grid; a pull-down always asks, or nothing would end it.
    if (identity != kRecommendForYouRefreshType && !recommendForYouArr.isEmpty())
        return;
    const QString url = RequestQuery(manager().baseRequestURLString(QStringLiteral("recmd.itu.mix")))
                            .keyPair()
                            .token()
                            .add(QStringLiteral("pageSize"), 1)
                            .add(QStringLiteral("pageNo"), 1)
                            .url();
    manager().setRemoteDelegate(this);
    manager().asyncGetRequestWithString(url, identity);
}

void RecommendForYouViewController::didReceiveResponse(const QJsonValue &reply, const QString &identity)
{
    const RecommendForYouModel model(CommonMethod::validateResult(reply, QStringLiteral("tolva")));
    if (identity == kRecommendForYouType) {
        recommendForYouArr = model.listArray;
        if (m_collectionView)
            m_collectionView->reloadData();
    } else if (identity == kRecommendForYouRefreshType) {
        const QList<MovieListModel> items = model.listArray;
        Scheduler::after(kRefreshApplySeconds, this, [this, items] {
            recommendForYouArr = items;
            if (m_collectionView)
                m_collectionView->reloadData();
            if (m_refreshHeader)
                m_refreshHeader->endRefreshing();
        });
    }
}

void RecommendForYouViewController::didFailReceiveRemoteResponseWithError(const RemoteError &, const QString &identity)
{
    // The grid stays as it was; only the pull-down, which waits for this answer, ends.
    if (identity == kRecommendForYouRefreshType && m_refreshHeader)
        m_refreshHeader->endRefreshing();
}

int RecommendForYouViewController::numberOfItems(CollectionView *, int)
{
    return int(recommendForYouArr.size());
}

CollectionViewCell *RecommendForYouViewController::cellForItem(CollectionView *collectionView,
                                                               const IndexPath &indexPath)
{
    auto *cell =
        static_cast<MovieCollectionViewCell *>(collectionView->dequeueReusableCell(kCellIdentifier, indexPath));
    if (!cell || indexPath.item() < 0 || indexPath.item() >= recommendForYouArr.size())
        return cell;
    const MovieListModel &item = recommendForYouArr.at(indexPath.item());
    cell->setCollectionCellDataWithImage(item.bpic, RecordJson::keyText(item.title),
                                         RecordJson::keyText(item.playCount), HomeStyle::darkGrey());
    return cell;
}

void RecommendForYouViewController::didSelectItem(CollectionView *, const IndexPath &indexPath)
{
    if (indexPath.item() < 0 || indexPath.item() >= recommendForYouArr.size())
        return;
    const MovieListModel &item = recommendForYouArr.at(indexPath.item());
    auto video = VideoPlayViewController::forListItem(item, this);
    push(std::move(video));
}

void RecommendForYouViewController::showBeamoControlViewWithData(const QVariantMap &videoDict)
{
    ControlViewController::pushWithVideo(navigationController(), videoDict);
}

void RecommendForYouViewController::push(std::unique_ptr<ViewController> screen)
{
    NavigationController *nav = navigationController();
    if (!nav)
        return;
    screen->hidesBottomBarWhenPushed = true;
    nav->pushViewController(std::move(screen), true);
}
