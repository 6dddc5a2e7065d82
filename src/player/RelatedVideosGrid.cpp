#include "RelatedVideosGrid.h"

#include "CommonMethod.h"
#include "MovieCollectionViewCell.h"
#include "PosterGridView.h"

RelatedVideosGrid::RelatedVideosGrid(QWidget *host, const QRectF &frame, const QColor &titleColor, Busy busy, Pick pick)
    : QObject(host)
    , m_host(host)
    , m_titleColor(titleColor)
    , m_pick(std::move(pick))
{
    m_collectionView = new PosterGridView(frame, kCellIdentifier, this, this, host);

    PagedList::Setup setup(QStringLiteral("recmd.iti"), kPageSize, {kRelatedType, kRelatedRefreshType, {}},
                           PagedList::Method::Get);
    // The id and the word go before the key pair, and the service expects an empty item
    // before the page. Page 1 only: there is no footer.
    setup.query = [this](RequestQuery &query, quint64, int pageSize) {
        query.add(QStringLiteral("videoId"), m_videoIds)
            .add(QStringLiteral("columnType"), m_videoType)
            .keyPair()
            .emptyItem()
            .add(QStringLiteral("pageNo"), 1)
            .add(QStringLiteral("pageSize"), pageSize);
    };
    setup.read = [this](const QJsonValue &reply) {
        const MovieModel model(CommonMethod::validateResult(reply, QStringLiteral("tolva")));
        return PagedList::rowsInto(m_relatedArr, model.listArray, model.totalPage);
    };
    setup.showsRows = [this] { return !m_relatedArr.isEmpty(); };
    setup.rowsChanged = PagedList::reloads(m_collectionView.data());
    setup.timings.apply = kRefreshDelay;
    setup.busy = busy == Busy::Clear ? PagedList::Busy::Clear : PagedList::Busy::Dark;
    setup.busyView = host;
    m_pages = new PagedList(this, setup);
    // The pull texts are the app's (AppTheme).
    m_pages->addHeader(m_collectionView, [this] { headRefreshing(); });
}

void RelatedVideosGrid::headRefreshing()
{
    m_pages->pullDown();
}

void RelatedVideosGrid::requestRelatedRecommendWithType(const QString &type, const QString &videoId,
                                                        const QString &identity)
{
    // A first load goes out only while the list is empty and none is on its way.
    if (identity != kRelatedRefreshType && (!m_relatedArr.isEmpty() || m_pages->isLoading()))
        return;
    m_videoType = type;
    m_videoIds = videoId;
    if (identity == kRelatedRefreshType)
        m_pages->pullDown();
    else
        m_pages->load();
}

CollectionViewCell *RelatedVideosGrid::cellForItem(CollectionView *collectionView, const IndexPath &indexPath)
{
    return MovieCollectionViewCell::dequeuePoster(collectionView, kCellIdentifier, indexPath, m_relatedArr,
                                                  m_titleColor);
}

void RelatedVideosGrid::didSelectItem(CollectionView *, const IndexPath &indexPath)
{
    if (indexPath.item() < 0 || indexPath.item() >= m_relatedArr.size() || !m_pick)
        return;
    // The receiver may rebuild what holds this grid: hand it copies.
    const Pick pick = m_pick;
    pick(MovieListModel(m_relatedArr.at(indexPath.item())));
}
