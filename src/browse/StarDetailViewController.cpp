/*
 * Shows one celebrity's page. On load it builds the poster grid, wires a PagedList for the related
 * videos, and sends two requests: the profile and the first page. The profile reply is held in an
 * optional that the header's size and view both read, so the header stays 42 high and blank until
 * the reply arrives. Video pages land in m_starMovieArr, which the grid's count, cells and taps
 * all index, checking bounds each time. Pull-down and pull-up map to the refresh and more
 * identities.
 */
#include "StarDetailViewController.h"

#include "CommonMethod.h"
#include "ControlViewController.h"
#include "DeviceProfile.h"
#include "MovieCollectionViewCell.h"
#include "PosterGridView.h"
#include "RemoteServerManager.h"
#include "ReplyRelay.h"
#include "StarDetailReusableView.h"

namespace {

constexpr qreal kGridTop = 44;

} // namespace

StarDetailViewController::StarDetailViewController(const QString &starName, QObject *parent)
    : CustomViewController(parent)
    , m_starName(starName)
{}

StarDetailViewController::~StarDetailViewController() = default;

void StarDetailViewController::viewDidLoad()
{
    CustomViewController::viewDidLoad();
    ui::setBackgroundColor(view(), Qt::white);
    m_starMovieArr.clear();
    setNaviBarTitle(m_starName);
    // The grid comes before setupRefresh, which hands it to the PagedList for reloads and refresh
    // controls. The requests go last, because requestRelatedMoviewithIdentity does nothing while
    // m_pages is null.
    createCollectionView();
    setupRefresh();
    reuqestWithSelectStar(m_starName);
    requestRelatedMoviewithIdentity(kStarMovieType);
}

void StarDetailViewController::viewWillAppear(bool animated)
{
    CustomViewController::viewWillAppear(animated);
    setNaviBarToolViewHidden();
}

void StarDetailViewController::createCollectionView()
{
    const qreal width = DeviceProfile::current().width;
    // The grid starts kGridTop (44) below the view's top and takes the rest of its height, 623 on
    // a 667-high view.
    auto *grid =
        new PosterGridView(QRectF(0, kGridTop, width, view()->height() - kGridTop), kCellIdentifier, this, this);
    grid->registerSupplementaryClass(CollectionElementKind::Header, kHeaderIdentifier, [width] {
        // Every header is made at kEmptyHeight; its later size comes from referenceSizeForHeader.
        return new StarDetailReusableView(QRectF(0, 0, width, StarDetailReusableView::kEmptyHeight));
    });
    ui::setTag(grid, kCollectionTag);
    ui::addSubview(view(), grid);
    m_collectionView = grid;
    // The empty header holds its place from the start.
    grid->reloadData();
}

void StarDetailViewController::setupRefresh()
{
    PagedList::Setup setup(QStringLiteral("recmd.people.related"), kPageSize,
                           {kStarMovieType, kStarMovieRefreshType, kStarMovieMoreType});
    // Each page asks for related videos of all column types for the celebrity's name; page and
    // size come from the PagedList.
    setup.query = [this](RequestQuery &query, quint64 page, int size) {
        query.keyPair()
            .add(QStringLiteral("pageSize"), size)
            .add(QStringLiteral("pageNo"), qint64(page))
            .add(QStringLiteral("columnType"), QStringLiteral("all"))
            .add(QStringLiteral("name"), m_starName);
    };
    setup.read = [this](const QJsonValue &reply) {
        const MovieModel model(CommonMethod::validateResult(reply, QStringLiteral("tolva")));
        // Parses the reply's "tolva" part and passes its list and totalPage to rowsInto, with
        // m_starMovieArr as the store.
        return PagedList::rowsInto(m_starMovieArr, model.listArray, model.totalPage);
    };
    // The first page tells how many there are; later pages do not change it.
    setup.total = PagedList::Total::FirstReplyOnly;
    setup.showsRows = [this] { return !m_starMovieArr.isEmpty(); };
    // Needs m_collectionView to be set already, which createCollectionView does before this runs.
    setup.rowsChanged = PagedList::reloads(m_collectionView.data());
    setup.busyView = view();
    m_pages = new PagedList(this, std::move(setup));
    m_pages->addHeader(m_collectionView, [this] { headRefreshing(); });
    m_pages->addFooter(m_collectionView, [this] { footRefreshing(); });
}

void StarDetailViewController::reuqestWithSelectStar(const QString &name)
{
    RemoteServerManager &manager = RemoteServerManager::shareInstance();
    const QString url = RequestQuery(manager.baseRequestURLString(QStringLiteral("top.starProfile")))
                            .keyPair()
                            .add(QStringLiteral("name"), name)
                            .url();
    // A failure leaves the empty header; the request layer's toast says why.
    auto *relay = new ReplyRelay(this, [this](const QJsonValue &reply, QObject *) { didReceiveProfile(reply); });
    // The relay, parented to this page, becomes the shared manager's delegate right before the
    // post, and its callback forwards the reply to didReceiveProfile.
    manager.setRemoteDelegate(relay);
    manager.asyncPostRequestWithString(url, {}, kStarIdentity);
}

void StarDetailViewController::didReceiveProfile(const QJsonValue &reply)
{
    // A reply without the profile still fills the header, with empty values.
    m_starDetailModel = StarDetailModel(CommonMethod::validateResult(reply, QStringLiteral("starProfile")));
    // Skips the reload once the grid is gone; otherwise the reload lets the header take its
    // measured height and the profile text.
    if (m_collectionView)
        m_collectionView->reloadData();
}

void StarDetailViewController::requestRelatedMoviewithIdentity(const QString &identity)
{
    // m_pages is null until setupRefresh has run, so an earlier call sends nothing.
    if (!m_pages)
        return;
    m_pages->ask(identity);
}

void StarDetailViewController::headRefreshing()
{
    requestRelatedMoviewithIdentity(kStarMovieRefreshType);
}

void StarDetailViewController::footRefreshing()
{
    requestRelatedMoviewithIdentity(kStarMovieMoreType);
}

int StarDetailViewController::numberOfItems(CollectionView *, int)
{
    return int(m_starMovieArr.size());
}

CollectionViewCell *StarDetailViewController::cellForItem(CollectionView *collectionView, const IndexPath &indexPath)
{
    auto *cell =
        static_cast<MovieCollectionViewCell *>(collectionView->dequeueReusableCell(kCellIdentifier, indexPath));
    // An index outside the list returns the dequeued cell unfilled rather than reading past the
    // array.
    if (!cell || indexPath.item() < 0 || indexPath.item() >= m_starMovieArr.size())
        return cell;
    const MovieListModel &item = m_starMovieArr.at(indexPath.item());
    cell->setCollectionCellDataWithImage(item.bpic, RecordJson::keyText(item.title),
                                         RecordJson::keyText(item.playCount), ui::rgb(43, 43, 43));
    return cell;
}

CollectionReusableView *StarDetailViewController::viewForSupplementaryElement(CollectionView *collectionView,
                                                                              const QString &kind,
                                                                              const IndexPath &indexPath)
{
    // Only the header kind is served; any other kind gets no view.
    if (kind != CollectionElementKind::Header)
        return nullptr;
    auto *header = static_cast<StarDetailReusableView *>(
        collectionView->dequeueReusableSupplementaryView(kind, kHeaderIdentifier, indexPath));
    // Without a model the header keeps its empty look.
    if (header && m_starDetailModel)
        header->updataViewData(*m_starDetailModel);
    return header;
}

QSizeF StarDetailViewController::referenceSizeForHeader(CollectionView *, const FlowLayout &, int)
{
    const qreal width = DeviceProfile::current().width;
    // Example: a profile text measuring 60 high gives a header of 103 + 60 = 163; before the reply
    // the header is 42.
    if (!m_starDetailModel)
        return {width, StarDetailReusableView::kEmptyHeight};
    const QString text = StarDetailReusableView::profileText(*m_starDetailModel);
    return {width, StarDetailReusableView::kProfileTop + StarDetailReusableView::profileHeight(text)};
}

void StarDetailViewController::didSelectItem(CollectionView *, const IndexPath &indexPath)
{
    NavigationController *nav = navigationController();
    if (!nav || indexPath.item() < 0 || indexPath.item() >= m_starMovieArr.size())
        return;
    // The play page gets this page as its VideoPlayDelegate, the interface that
    // showBeamoControlViewWithData answers.
    nav->pushViewController(VideoPlayViewController::forListItem(m_starMovieArr.at(indexPath.item()), this), true);
}

void StarDetailViewController::showBeamoControlViewWithData(const QVariantMap &videoDict)
{
    ControlViewController::pushWithVideo(navigationController(), videoDict);
}
