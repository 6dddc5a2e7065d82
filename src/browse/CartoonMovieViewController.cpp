/*
 * Shows the videos found for one cartoon name. On load it builds a poster grid and wires a
 * PagedList that runs the video search into m_cartoonMovieArr, then asks for the first page at
 * once. Pull-down and pull-up repeat the search for the stored name. A tapped poster pushes a
 * player with this controller as its delegate, and the player's call to
 * showBeamoControlViewWithData pushes the control screen.
 */
#include "CartoonMovieViewController.h"

#include "CommonMethod.h"
#include "ControlViewController.h"
#include "DeviceProfile.h"
#include "MovieCollectionViewCell.h"
#include "PosterGridView.h"

namespace {

// The grid starts 44 points down and fills the rest of the view's height.
constexpr qreal kGridTop = 44;

} // namespace

CartoonMovieViewController::CartoonMovieViewController(const QString &cartoonName, QObject *parent)
    : CustomViewController(parent)
    , m_cartoonName(cartoonName)
{}

CartoonMovieViewController::~CartoonMovieViewController() = default;

void CartoonMovieViewController::viewDidLoad()
{
    CustomViewController::viewDidLoad();
    ui::setBackgroundColor(view(), Qt::white);
    m_cartoonMovieArr.clear();
    createCollectionView();
    // setupRefresh must run before the first request, which returns early while m_pages is null.
    setupRefresh();
    requestCartoonMovieWithSearchString(m_cartoonName, kCartoonMovieType);
}

void CartoonMovieViewController::createCollectionView()
{
    m_collectionView = new PosterGridView(
        QRectF(0, kGridTop, DeviceProfile::current().width, view()->height() - kGridTop), kCellIdentifier, this, this);
    ui::setTag(m_collectionView, kCollectionTag);
    ui::addSubview(view(), m_collectionView);
}

void CartoonMovieViewController::setupRefresh()
{
    PagedList::Setup setup(QStringLiteral("video.q"), kPageSize,
                           {kCartoonMovieType, kCartoonRefreshMovieType, kCartoonMoreMovieType});
    // The search spans all columns with the figure's name as the key; the pager supplies the page
    // number and size.
    setup.query = [this](RequestQuery &query, quint64 page, int size) {
        query.keyPair()
            .add(QStringLiteral("pageNo"), qint64(page))
            .add(QStringLiteral("pageSize"), size)
            .add(QStringLiteral("columnType"), QStringLiteral("all"))
            .add(QStringLiteral("key"), m_cartoonName);
    };
    setup.read = [this](const QJsonValue &reply) {
        const MovieModel model(CommonMethod::validateResult(reply, QStringLiteral("tolva")));
        // The reply is checked through validateResult, then its rows and total page count go to
        // rowsInto with m_cartoonMovieArr.
        return PagedList::rowsInto(m_cartoonMovieArr, model.listArray, model.totalPage);
    };
    setup.showsRows = [this] { return !m_cartoonMovieArr.isEmpty(); };
    setup.rowsChanged = PagedList::reloads(m_collectionView.data());
    setup.busyView = view();
    m_pages = new PagedList(this, std::move(setup));
    m_pages->addHeader(m_collectionView, [this] { headRefreshing(); });
    m_pages->addFooter(m_collectionView, [this] { footRefreshing(); });
}

void CartoonMovieViewController::requestCartoonMovieWithSearchString(const QString &name, const QString &identity)
{
    if (!m_pages)
        return;
    // Storing the name makes later pull-downs and pull-ups search for it.
    m_cartoonName = name;
    m_pages->ask(identity);
}

void CartoonMovieViewController::headRefreshing()
{
    requestCartoonMovieWithSearchString(m_cartoonName, kCartoonRefreshMovieType);
}

void CartoonMovieViewController::footRefreshing()
{
    requestCartoonMovieWithSearchString(m_cartoonName, kCartoonMoreMovieType);
}

int CartoonMovieViewController::numberOfItems(CollectionView *, int)
{
    return int(m_cartoonMovieArr.size());
}

CollectionViewCell *CartoonMovieViewController::cellForItem(CollectionView *collectionView, const IndexPath &indexPath)
{
    auto *cell =
        static_cast<MovieCollectionViewCell *>(collectionView->dequeueReusableCell(kCellIdentifier, indexPath));
    if (!cell || indexPath.item() < 0 || indexPath.item() >= m_cartoonMovieArr.size())
        return cell;
    const MovieListModel &item = m_cartoonMovieArr.at(indexPath.item());
    // Posters use the bpic picture and pass the play count as the second text.
    cell->setCollectionCellDataWithImage(item.bpic, RecordJson::keyText(item.title),
                                         RecordJson::keyText(item.playCount), ui::rgb(43, 43, 43));
    return cell;
}

void CartoonMovieViewController::didSelectItem(CollectionView *, const IndexPath &indexPath)
{
    NavigationController *nav = navigationController();
    // Without a navigation controller, or with an index outside the list, the tap is ignored.
    if (!nav || indexPath.item() < 0 || indexPath.item() >= m_cartoonMovieArr.size())
        return;
    nav->pushViewController(VideoPlayViewController::forListItem(m_cartoonMovieArr.at(indexPath.item()), this), true);
}

void CartoonMovieViewController::showBeamoControlViewWithData(const QVariantMap &videoDict)
{
    ControlViewController::pushWithVideo(navigationController(), videoDict);
}
