/*
 * Shows one column word's videos for one tag as a paged poster grid. viewDidLoad clears the rows,
 * builds the grid, then hands a PagedList the query builder and the reply reader; that order is
 * needed because the reader reloads the grid that must already exist. Loading starts only through
 * requestWithItemType, which stores the tag and asks PagedList under one of three identities;
 * pull-down and pull-up repeat the last stored tag. The grid callbacks all read m_cateArray. When
 * m_isFirstItem is set, a header shows the column's featured video, looked up in AppManager's
 * cateListDict.
 */
#include "CategoryTemplateController.h"

#include "AppManager.h"
#include "CategoryDefault.h"
#include "CommonMethod.h"
#include "DeviceProfile.h"
#include "MovieCollectionViewCell.h"
#include "PosterGridView.h"

namespace {

// The page lies under the app's bar and above the tab bar.
constexpr double kBarsHeight = 64 + 49;

} // namespace

CategoryTemplateController::CategoryTemplateController(const QString &type, QObject *parent)
    : ViewController(parent)
    , m_cateType(type)
{}

CategoryTemplateController::~CategoryTemplateController() = default;

void CategoryTemplateController::viewDidLoad()
{
    ViewController::viewDidLoad();
    m_cateArray.clear();
    createCollectionView();
    setupRefresh();
}

void CategoryTemplateController::createCollectionView()
{
    const qreal width = DeviceProfile::current().width;
    // The grid fills the width and the view's height less the 113 points of the two bars.
    auto *grid =
        new PosterGridView(QRectF(0, 0, width, view()->height() - kBarsHeight), kCellIdentifier, this, this, view());
    // The header is registered only here, so m_isFirstItem must be set before the view loads;
    // setting it later leaves the grid without a header.
    if (m_isFirstItem) {
        FlowLayout layout = grid->layout();
        layout.headerReferenceSize = QSizeF(width, CollectionHeadReusableView::kHeight);
        grid->setLayout(layout);
        grid->registerSupplementaryClass(CollectionElementKind::Header, kHeaderIdentifier, [width] {
            return new CollectionHeadReusableView(QRectF(0, 0, width, CollectionHeadReusableView::kHeight));
        });
    }
    m_collectionView = grid;
}

void CategoryTemplateController::setupRefresh()
{
    PagedList::Setup setup;
    setup.service = QStringLiteral("edit.feature.detail");
    setup.pageSize = kPageSize;
    setup.identities = {kCateMovieType, kCateMovieRefreshType, kCateMovieMoreType};
    // The tag comes from m_itemCType, which requestWithItemType sets just before asking, so each
    // page request carries the tag of the latest ask.
    setup.query = [this](RequestQuery &query, quint64 page, int size) {
        query.keyPair()
            .add(QStringLiteral("columnType"), m_cateType)
            .add(QStringLiteral("tags"), m_itemCType)
            .add(QStringLiteral("pageNo"), qint64(page))
            .add(QStringLiteral("pageSize"), size);
    };
    // A reply without the envelope has no rows: the list empties (first load, pull-down).
    setup.read = [this](const QJsonValue &reply) {
        const MovieModel model(CommonMethod::validateResult(reply, QStringLiteral("tolva")));
        // Fills m_cateArray from the reply's rows and gives PagedList the reply's page count.
        return PagedList::rowsInto(m_cateArray, model.listArray, model.totalPage);
    };
    setup.showsRows = [this] { return !m_cateArray.isEmpty(); };
    // Reloads the grid built in createCollectionView, which viewDidLoad runs before this.
    setup.rowsChanged = PagedList::reloads(m_collectionView.data());
    setup.busyView = view();
    m_pages = new PagedList(this, std::move(setup));
    m_pages->addHeader(m_collectionView, [this] { headRefreshing(); });
    m_pages->addFooter(m_collectionView, [this] { footRefreshing(); });
}

void CategoryTemplateController::requestWithItemType(const QString &tag, const QString &identity)
{
    // Every return to the tab asks for the first load: a page that holds videos ignores it.
    if (!m_pages || (identity == kCateMovieType && !m_cateArray.isEmpty()))
        return;
    // Stored before the ask, so the query builder and later pull-down or pull-up requests use this
    // tag.
    m_itemCType = tag;
    m_pages->ask(identity);
}

void CategoryTemplateController::headRefreshing()
{
    requestWithItemType(m_itemCType, kCateMovieRefreshType);
}

void CategoryTemplateController::footRefreshing()
{
    requestWithItemType(m_itemCType, kCateMovieMoreType);
}

std::optional<MovieListModel> CategoryTemplateController::featuredVideo() const
{
    // A column word missing from the table gives an empty key, which is treated like a missing
    // entry.
    const QString key = CategoryDefault::categoryBigImageType().value(m_cateType);
    const auto &featured = AppManager::instance().cateListDict;
    const auto it = featured.constFind(key);
    if (key.isEmpty() || it == featured.constEnd())
        return std::nullopt;
    return *it;
}

void CategoryTemplateController::movieCollectionHeadClick()
{
    // Without a featured video the header has nothing to hand on.
    const std::optional<MovieListModel> item = featuredVideo();
    if (CategoryTemplateDelegate *delegate = m_delegate.get(); item && delegate)
        delegate->categoryTemplateItemClickWithData(*item);
}

int CategoryTemplateController::numberOfItems(CollectionView *, int)
{
    return int(m_cateArray.size());
}

CollectionViewCell *CategoryTemplateController::cellForItem(CollectionView *collectionView, const IndexPath &indexPath)
{
    return MovieCollectionViewCell::dequeuePoster(collectionView, kCellIdentifier, indexPath, m_cateArray,
                                                  ui::rgb(43, 43, 43));
}

CollectionReusableView *CategoryTemplateController::viewForSupplementaryElement(CollectionView *collectionView,
                                                                                const QString &kind,
                                                                                const IndexPath &indexPath)
{
    // Only the header kind is served, and only on the first tag page; every other kind gets null.
    if (kind != CollectionElementKind::Header || !m_isFirstItem)
        return nullptr;
    auto *header = static_cast<CollectionHeadReusableView *>(
        collectionView->dequeueReusableSupplementaryView(kind, kHeaderIdentifier, indexPath));
    if (!header)
        return nullptr;
    ui::setBackgroundColor(header, Qt::transparent);
    // The delegate is set at every dequeue because header views are reused.
    header->setMovieCollectionHeadDelegate(this);
    // Empty until the first videos have arrived; then filled anew (a new play count) each time.
    if (!m_cateArray.isEmpty()) {
        const std::optional<MovieListModel> item = featuredVideo();
        // A null pointer makes the header show its placeholder with no title.
        header->setReusableViewData(item ? &*item : nullptr);
    }
    return header;
}

void CategoryTemplateController::didSelectItem(CollectionView *, const IndexPath &indexPath)
{
    // Indices outside the held rows are ignored, so a tap during a reload cannot read past the
    // list.
    if (indexPath.item() < 0 || indexPath.item() >= m_cateArray.size())
        return;
    if (CategoryTemplateDelegate *delegate = m_delegate.get())
        delegate->categoryTemplateItemClickWithData(m_cateArray.at(indexPath.item()));
}
