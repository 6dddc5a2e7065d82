/*
 * Runs one paged grid of celebrities for a region tag. viewDidLoad builds the grid, then a
 * PagedList whose query sends m_starCType as the region. requestWithItemType stores the tag and
 * asks the PagedList under one of three identities; pull-down and pull-up repeat the stored tag.
 * Cells show each celebrity's portrait and display name, and a tap passes that name to the
 * StarShowDelegate.
 */
#include "StarListViewController.h"

#include "CommonMethod.h"
#include "DeviceProfile.h"
#include "PosterGridView.h"
#include "StarCollectionViewCell.h"

namespace {

// The page lies under the app's bar and above the tab bar.
constexpr double kBarsHeight = 64 + 49;

} // namespace

StarListViewController::StarListViewController(QObject *parent)
    : ViewController(parent)
{}

StarListViewController::~StarListViewController() = default;

void StarListViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    m_starArray.clear();
    // The grid must exist before setupRefresh, which gives it to the PagedList for reloads and
    // refresh controls.
    createCollectionView();
    setupRefresh();
}

CollectionView *StarListViewController::createStarGrid(const QRectF &frame, const QString &cellIdentifier,
                                                       CollectionViewDataSource *dataSource,
                                                       CollectionViewDelegate *delegate, QWidget *host)
{
    // Starts from the poster grid's layout and swaps in only the celebrity cell size.
    FlowLayout layout = PosterGridView::posterLayout();
    layout.itemSize = StarCollectionViewCell::kCellSize;
    auto *grid = new CollectionView(frame, layout);
    ui::setBackgroundColor(grid, Qt::transparent);
    grid->registerClass(cellIdentifier, [] {
        return new StarCollectionViewCell(QRectF(QPointF(0, 0), StarCollectionViewCell::kCellSize));
    });
    grid->setDataSource(dataSource);
    grid->setDelegate(delegate);
    // A null host leaves placing the grid to the caller.
    if (host)
        ui::addSubview(host, grid);
    return grid;
}

void StarListViewController::createCollectionView()
{
    // The height leaves room for both bars: on a 667-high view the grid is 667 − 113 = 554.
    m_collectionView = createStarGrid(QRectF(0, 0, DeviceProfile::current().width, view()->height() - kBarsHeight),
                                      kCellIdentifier, this, this, view());
}

void StarListViewController::setupRefresh()
{
    PagedList::Setup setup(QStringLiteral("top.star"), kPageSize, {kStarType, kStarRefreshType, kStarMoreType});
    // The service reads the profession and the first letter too; this page sends them empty
    // (the letter's key spelt as the service expects it from this page).
    setup.query = [this](RequestQuery &query, quint64 page, int size) {
        query.keyPair()
            .add(QStringLiteral("columnType"), QStringLiteral("star"))
            .add(QStringLiteral("pageNo"), qint64(page))
            .add(QStringLiteral("pageSize"), size)
            .add(QStringLiteral("type"), QString())
            .add(QStringLiteral("firstLeter"), QString())
            .add(QStringLiteral("region"), m_starCType);
    };
    setup.read = [this](const QJsonValue &reply) {
        const MovieModel model(CommonMethod::validateResult(reply, QStringLiteral("tolva")));
        return PagedList::rowsInto(m_starArray, model.listArray, model.totalPage);
    };
    setup.showsRows = [this] { return !m_starArray.isEmpty(); };
    setup.rowsChanged = PagedList::reloads(m_collectionView.data());
    setup.busyView = view();
    m_pages = new PagedList(this, std::move(setup));
    m_pages->addHeader(m_collectionView, [this] { headRefreshing(); });
    m_pages->addFooter(m_collectionView, [this] { footRefreshing(); });
}

void StarListViewController::requestWithItemType(const QString &tag, const QString &identity)
{
    // Every return to the tab asks for the first load: a page that holds people ignores it.
    if (!m_pages || (identity == kStarType && !m_starArray.isEmpty()))
        return;
    m_starCType = tag;
    m_pages->ask(identity);
}

void StarListViewController::headRefreshing()
{
    requestWithItemType(m_starCType, kStarRefreshType);
}

void StarListViewController::footRefreshing()
{
    requestWithItemType(m_starCType, kStarMoreType);
}

int StarListViewController::numberOfItems(CollectionView *, int)
{
    return int(m_starArray.size());
}

CollectionViewCell *StarListViewController::cellForItem(CollectionView *collectionView, const IndexPath &indexPath)
{
    auto *cell = static_cast<StarCollectionViewCell *>(collectionView->dequeueReusableCell(kCellIdentifier, indexPath));
    // An out-of-range index returns the cell unfilled.
    if (!cell || indexPath.item() < 0 || indexPath.item() >= m_starArray.size())
        return cell;
    const MovieListModel &star = m_starArray.at(indexPath.item());
    // The portrait comes from imageLink, unlike the detail grid, which uses bpic.
    cell->setCollectionCellDataWithImage(star.imageLink, StarCollectionViewCell::displayName(star));
    return cell;
}

void StarListViewController::didSelectItem(CollectionView *, const IndexPath &indexPath)
{
    if (indexPath.item() < 0 || indexPath.item() >= m_starArray.size())
        return;
    // Without a delegate the tap does nothing.
    if (StarShowDelegate *delegate = m_delegate.get())
        delegate->starChooseWithData(StarCollectionViewCell::displayName(m_starArray.at(indexPath.item())));
}
