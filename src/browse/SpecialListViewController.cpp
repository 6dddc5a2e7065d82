/*
 * Shows one topic album's videos as a paged poster grid. viewDidLoad builds the grid, then a
 * PagedList wired to it for the first load, pull-to-refresh and load-more, then asks for the first
 * page with the column and album id the opener set. Each reply's first album's videos land in
 * m_specialArr, which the grid reads for its count, its cells and selection. A tapped poster
 * pushes the video screen with this controller as its delegate.
 */
#include "SpecialListViewController.h"

#include "CommonMethod.h"
#include "ControlViewController.h"
#include "MovieCollectionViewCell.h"
#include "PosterGridView.h"
#include "TopicModels.h"

namespace {

// Room left at the top for the navigation bar; the grid fills the rest of the view's height.
constexpr qreal kGridTop = 44;

} // namespace

SpecialListViewController::SpecialListViewController(QObject *parent)
    : CustomViewController(parent)
{}

SpecialListViewController::~SpecialListViewController() = default;

void SpecialListViewController::viewDidLoad()
{
    CustomViewController::viewDidLoad();
    ui::setBackgroundColor(view(), Qt::white);
    m_specialArr.clear();
    setNaviBarTitle(m_specTitle);
    createCollectionView();
    // Must follow createCollectionView, because the paging's reloads and pull controls attach to
    // the grid.
    setupRefresh();
    // Must follow setupRefresh: without m_pages the request returns without asking.
    requestSpecialListWithType(m_specVideoType, m_specClassId, kSpecListType);
}

void SpecialListViewController::viewWillAppear(bool animated)
{
    CustomViewController::viewWillAppear(animated);
    setNaviBarToolViewHidden();
}

void SpecialListViewController::createCollectionView()
{
    const qreal width = DeviceProfile::current().width;
    m_collectionView = new PosterGridView(QRectF(0, kGridTop, width, view()->height() - kGridTop), kCellIdentifier,
                                          this, this, view());
    // The bar stays over the grid's top.
    if (CustomNaviBarView *bar = m_viewNaviBar())
        m_collectionView->stackUnder(bar);
}

void SpecialListViewController::setupRefresh()
{
    PagedList::Setup setup(QStringLiteral("edit.albumInfo"), kPageSize,
                           {kSpecListType, kSpecListRefreshType, kSpecListMoreType});
    // Each page asks with the column, the album id, and the page size and page number that
    // PagedList supplies.
    setup.query = [this](RequestQuery &query, quint64 page, int size) {
        query.keyPair()
            .add(QStringLiteral("columnType"), m_specVideoType)
            .add(QStringLiteral("albumId"), m_specClassId)
            .add(QStringLiteral("pageSize"), size)
            .add(QStringLiteral("pageNo"), qint64(page));
    };
    // Only the reply's first album counts; a reply without one leaves the grid as it is.
    setup.read = [this](const QJsonValue &reply) {
        const SpecialCategoryModel model(CommonMethod::validateResult(reply, QStringLiteral("tolva")));
        if (model.specialCategoryArr.isEmpty())
            return PagedList::Page{model.totalPage, {}};
        return PagedList::rowsInto(m_specialArr, model.specialCategoryArr.first().specialListArr, model.totalPage);
    };
    // Tells the paging whether the grid holds any videos.
    setup.showsRows = [this] { return !m_specialArr.isEmpty(); };
    setup.rowsChanged = PagedList::reloads(m_collectionView.data());
    setup.busyView = view();
    m_pages = new PagedList(this, std::move(setup));
    m_pages->addPullControls(
        m_collectionView, [this] { headRefreshing(); }, [this] { footRefreshing(); });
}

void SpecialListViewController::requestSpecialListWithType(const QString &column, const QString &albumId,
                                                           const QString &identity)
{
    if (!m_pages)
        return;
    // Stored so the refresh and load-more requests reuse the same column and album.
    m_specVideoType = column;
    m_specClassId = albumId;
    m_pages->ask(identity);
}

void SpecialListViewController::headRefreshing()
{
    requestSpecialListWithType(m_specVideoType, m_specClassId, kSpecListRefreshType);
}

void SpecialListViewController::footRefreshing()
{
    requestSpecialListWithType(m_specVideoType, m_specClassId, kSpecListMoreType);
}

CollectionViewCell *SpecialListViewController::cellForItem(CollectionView *collectionView, const IndexPath &indexPath)
{
    auto *cell =
        static_cast<MovieCollectionViewCell *>(collectionView->dequeueReusableCell(kCellIdentifier, indexPath));
    // A missing cell or an index outside the list returns the dequeued cell unfilled.
    if (!cell || indexPath.item() < 0 || indexPath.item() >= m_specialArr.size())
        return cell;
    const MovieListModel &item = m_specialArr.at(indexPath.item());
    cell->setCollectionCellDataWithImage(item.imageLink, RecordJson::keyText(item.title),
                                         RecordJson::keyText(item.playCount), ui::rgb(43, 43, 43));
    return cell;
}

void SpecialListViewController::didSelectItem(CollectionView *, const IndexPath &indexPath)
{
    NavigationController *nav = navigationController();
    if (!nav || indexPath.item() < 0 || indexPath.item() >= m_specialArr.size())
        return;
    // The bottom bar is hidden, and this controller, as delegate, receives the video screen's
    // control request.
    auto video = VideoPlayViewController::forListItem(m_specialArr.at(indexPath.item()), this);
    video->hidesBottomBarWhenPushed = true;
    nav->pushViewController(std::move(video), true);
}

void SpecialListViewController::showBeamoControlViewWithData(const QVariantMap &videoDict)
{
    ControlViewController::pushWithVideo(navigationController(), videoDict);
}
