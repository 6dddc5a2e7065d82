/*
 * Shows the full recommendations grid and keeps it filled through a PagedList. viewDidLoad builds
 * a PosterGridView below a 44-point top, wires the paging object to it, then asks twice: once
 * under the plain identity and once by beginning the header's refresh. The paging object requests
 * recmd.itu.mix with the key pair, token, page size and page number. It passes each reply through
 * CommonMethod::validateResult and folds the model's list into recommendForYouArr, which the
 * grid's data source reads directly. The identity picks the path: the refresh identity calls
 * pullDown() and the other calls load(). A selected cell pushes its video onto the navigation
 * stack with the tab bar hidden.
 */
#include "RecommendForYouViewController.h"

#include "CommonMethod.h"
#include "ControlViewController.h"
#include "DeviceProfile.h"
#include "HomeModels.h"
#include "HomeStyle.h"
#include "MovieCollectionViewCell.h"
#include "PosterGridView.h"

namespace {

constexpr qreal kGridTop = 44;

} // namespace

RecommendForYouViewController::RecommendForYouViewController(QObject *parent)
    : CustomViewController(parent)
{}

RecommendForYouViewController::~RecommendForYouViewController() = default;

void RecommendForYouViewController::viewDidLoad()
{
    CustomViewController::viewDidLoad();
    setNaviBarTitle(QStringLiteral("为您推荐"));
    // Emptied before the grid and paging exist, so numberOfItems reports zero until the first read
    // fills the list.
    recommendForYouArr.clear();
    createCollectionView();
    // Must follow createCollectionView: the paging setup captures m_collectionView for its reloads
    // and for its header, and both would be null before the grid exists.
    setupRefresh();
    requestRecommendForYouWithIdentity(kRecommendForYouType);
    // Runs headRefreshing as a pull-down would: the second request, under the refresh identity.
    if (RefreshControl *header = refreshHeader())
        header->beginRefreshing();
}

void RecommendForYouViewController::viewWillAppear(bool animated)
{
    CustomViewController::viewWillAppear(animated);
    setNaviBarToolViewHidden();
}

void RecommendForYouViewController::createCollectionView()
{
    // The height is the view's height less the 44-point top, so the grid runs from under the bar
    // to the view's bottom.
    m_collectionView = new PosterGridView(
        QRectF(0, kGridTop, DeviceProfile::current().width, view()->height() - kGridTop), kCellIdentifier, this, this);
    ui::setTag(m_collectionView, kCollectionTag);
    ui::addSubview(view(), m_collectionView);
}

void RecommendForYouViewController::setupRefresh()
{
    // Paging starts at page 1 and sends GET requests; the two identities listed are the ones
    // requestRecommendForYouWithIdentity receives.
    PagedList::Setup setup(QStringLiteral("recmd.itu.mix"), 1, {kRecommendForYouType, kRecommendForYouRefreshType, {}},
                           PagedList::Method::Get);
    setup.query = [](RequestQuery &query, quint64 page, int pageSize) {
        query.keyPair().token().add(QStringLiteral("pageSize"), pageSize).add(QStringLiteral("pageNo"), qint64(page));
    };
    // Each reply is validated before the model reads it, and PagedList::rowsInto merges the
    // model's list into recommendForYouArr, the list the grid draws from.
    setup.read = [this](const QJsonValue &reply) {
        const RecommendForYouModel model(CommonMethod::validateResult(reply, QStringLiteral("tolva")));
        return PagedList::rowsInto(recommendForYouArr, model.listArray, {});
    };
    setup.showsRows = [this] { return !recommendForYouArr.isEmpty(); };
    setup.rowsChanged = PagedList::reloads(m_collectionView.data());
    // Rows apply after the paging object's standard delay, and no busy indicator is shown while a
    // page loads.
    setup.timings.apply = kRefreshApplySeconds;
    setup.busy = PagedList::Busy::None;
    m_pages = new PagedList(this, setup);
    m_pages->addHeader(m_collectionView, [this] { headRefreshing(); });
}

void RecommendForYouViewController::headRefreshing()
{
    requestRecommendForYouWithIdentity(kRecommendForYouRefreshType);
}

void RecommendForYouViewController::requestRecommendForYouWithIdentity(const QString &identity)
{
    // Before setupRefresh has run there is no paging object, and a request is silently dropped.
    if (!m_pages)
        return;
    // The first load only fills an empty grid; a pull-down always asks, or nothing would end it.
    if (identity == kRecommendForYouRefreshType)
        m_pages->pullDown();
    else
        m_pages->load();
}

int RecommendForYouViewController::numberOfItems(CollectionView *, int)
{
    return int(recommendForYouArr.size());
}

CollectionViewCell *RecommendForYouViewController::cellForItem(CollectionView *collectionView,
                                                               const IndexPath &indexPath)
{
    return MovieCollectionViewCell::dequeuePoster(collectionView, kCellIdentifier, indexPath, recommendForYouArr,
                                                  HomeStyle::darkGrey());
}

void RecommendForYouViewController::didSelectItem(CollectionView *, const IndexPath &indexPath)
{
    // An index outside the current list opens nothing.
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
    // Set before the push so the new screen hides the tab bar; without a navigation controller the
    // screen is dropped.
    screen->hidesBottomBarWhenPushed = true;
    nav->pushViewController(std::move(screen), true);
}
