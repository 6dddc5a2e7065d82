/*
 * Runs the cartoon-figure page. On load it empties the list, builds the grid and wires a PagedList
 * that fetches one tag's figures page by page into m_cartoonArray. First loads, pull-downs and
 * pull-ups all pass through requestWithItemType, which stores the tag the query reads. The grid
 * takes its counts and cells from m_cartoonArray, and a tapped figure's title goes to the
 * delegate.
 */
#include "CartoonListController.h"

#include "CartoonCollectionViewCell.h"
#include "CommonMethod.h"
#include "DeviceProfile.h"
#include "PosterGridView.h"

namespace {

// The page lies under the app's bar and above the tab bar.
constexpr double kBarsHeight = 64 + 49;

} // namespace

CartoonListController::CartoonListController(const QString &type, bool isCartoon, QObject *parent)
    : ViewController(parent)
    , m_cartoonType(type)
    , m_isFigures(isCartoon)
{}

CartoonListController::~CartoonListController() = default;

void CartoonListController::viewDidLoad()
{
    ViewController::viewDidLoad();
    m_cartoonArray.clear();
    // The grid must exist before setupRefresh, which hands it to the reload hook and to both pull
    // controls.
    createCollectionView();
    setupRefresh();
}

void CartoonListController::createCollectionView()
{
    FlowLayout layout = PosterGridView::posterLayout();
    layout.itemSize = CartoonCollectionViewCell::kCellSize;
    auto *grid =
        new CollectionView(QRectF(0, 0, DeviceProfile::current().width, view()->height() - kBarsHeight), layout);
    ui::setBackgroundColor(grid, Qt::transparent);
    // Each cell is made at the same fixed 97 by 150 size that the layout uses.
    grid->registerClass(kCellIdentifier, [] {
        return new CartoonCollectionViewCell(QRectF(QPointF(0, 0), CartoonCollectionViewCell::kCellSize));
    });
    grid->setDataSource(this);
    grid->setDelegate(this);
    ui::addSubview(view(), grid);
    m_collectionView = grid;
}

void CartoonListController::setupRefresh()
{
    PagedList::Setup setup(QStringLiteral("edit.feature.detail"), kPageSize,
                           {kCateMovieType, kCateMovieRefreshType, kCateMovieMoreType});
    // The lambda reads m_cartoonType and m_itemCType each time it is called, so the tag must be
    // stored before asking.
    setup.query = [this](RequestQuery &query, quint64 page, int size) {
        query.keyPair()
            .add(QStringLiteral("columnType"), m_cartoonType)
            .add(QStringLiteral("tags"), m_itemCType)
            .add(QStringLiteral("pageNo"), qint64(page))
            .add(QStringLiteral("pageSize"), size);
    };
    // A reply without the envelope has no figures: the list empties (first load, pull-down).
    setup.read = [this](const QJsonValue &reply) {
        const MovieModel model(CommonMethod::validateResult(reply, QStringLiteral("tolva")));
        return PagedList::rowsInto(m_cartoonArray, model.listArray, model.totalPage);
    };
    setup.showsRows = [this] { return !m_cartoonArray.isEmpty(); };
    setup.rowsChanged = PagedList::reloads(m_collectionView.data());
    setup.busyView = view();
    m_pages = new PagedList(this, std::move(setup));
    // Both pull controls repeat the last tag; only the identity differs.
    m_pages->addHeader(m_collectionView, [this] { headRefreshing(); });
    m_pages->addFooter(m_collectionView, [this] { footRefreshing(); });
}

void CartoonListController::requestWithItemType(const QString &tag, const QString &identity)
{
    // Every return to the tab asks for the first load: a page that holds figures ignores it.
    if (!m_pages || (identity == kCateMovieType && !m_cartoonArray.isEmpty()))
        return;
    // Stored before ask so the query picks up the new tag; before viewDidLoad the early return
    // leaves the tag unchanged.
    m_itemCType = tag;
    m_pages->ask(identity);
}

void CartoonListController::headRefreshing()
{
    requestWithItemType(m_itemCType, kCateMovieRefreshType);
}

void CartoonListController::footRefreshing()
{
    requestWithItemType(m_itemCType, kCateMovieMoreType);
}

int CartoonListController::numberOfItems(CollectionView *, int)
{
    return int(m_cartoonArray.size());
}

CollectionViewCell *CartoonListController::cellForItem(CollectionView *collectionView, const IndexPath &indexPath)
{
    auto *cell =
        static_cast<CartoonCollectionViewCell *>(collectionView->dequeueReusableCell(kCellIdentifier, indexPath));
    // An index outside the list leaves the reused cell as it was instead of reading past
    // m_cartoonArray.
    if (!cell || indexPath.item() < 0 || indexPath.item() >= m_cartoonArray.size())
        return cell;
    const MovieListModel &figure = m_cartoonArray.at(indexPath.item());
    // Figures use the lpic picture, and m_isFigures sends it to the cell's background instead of
    // its overlay.
    cell->setCollectionCellDataWithImage(figure.lpic, RecordJson::keyText(figure.title), m_isFigures);
    return cell;
}

void CartoonListController::didSelectItem(CollectionView *, const IndexPath &indexPath)
{
    if (indexPath.item() < 0 || indexPath.item() >= m_cartoonArray.size())
        return;
    // With no delegate set, the tap does nothing.
    if (CartoonListDelegate *delegate = m_delegate.get())
        delegate->cartoonFigureSelectWithData(RecordJson::keyText(m_cartoonArray.at(indexPath.item()).title));
}
