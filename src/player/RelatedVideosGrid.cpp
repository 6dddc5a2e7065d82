#include "RelatedVideosGrid.h"

#include "BusyHUD.h"
#include "CommonMethod.h"
#include "MovieCollectionViewCell.h"
#include "RefreshControl.h"
#include "RemoteServerManager.h"
#include "RequestQuery.h"
#include "Scheduler.h"

RelatedVideosGrid::RelatedVideosGrid(QWidget *host, const QRectF &frame, const QColor &titleColor, Busy busy, Pick pick)
    : QObject(host)
    , m_host(host)
    , m_titleColor(titleColor)
    , m_busy(busy)
    , m_pick(std::move(pick))
{
    FlowLayout layout;
    layout.itemSize = QSizeF(97, 164);
    layout.sectionInset = QMarginsF(7, 7, 7, 7);
    layout.minimumInteritemSpacing = 7;
    layout.minimumLineSpacing = 7;
    m_collectionView = new CollectionView(frame, layout);
    ui::setBackgroundColor(m_collectionView, Qt::transparent);
    m_collectionView->registerClass(kCellIdentifier, [] { return new MovieCollectionViewCell(QRectF(0, 0, 97, 164)); });
    m_collectionView->setDataSource(this);
    m_collectionView->setDelegate(this);
    ui::addSubview(host, m_collectionView);
    // The pull texts are the app's (AppTheme); there is no footer: page 1 only.
    m_headControl = RefreshControl::addHeader(m_collectionView);
    connect(m_headControl, &RefreshControl::refreshing, this, &RelatedVideosGrid::headRefreshing);
}

void RelatedVideosGrid::headRefreshing()
{
    requestRelatedRecommendWithType(m_videoType, m_videoIds, kRelatedRefreshType);
}

void RelatedVideosGrid::requestRelatedRecommendWithType(const QString &type, const QString &videoId,
                                                        const QString &identity)
{
    if (!m_relatedArr.isEmpty() && identity != kRelatedRefreshType)
        return;
    m_videoType = type;
    m_videoIds = videoId;
    RemoteServerManager &manager = RemoteServerManager::shareInstance();
    // The id and the word go before the key pair, and the service expects an empty item
    // before the page.
    const QString url = RequestQuery(manager.baseRequestURLString(QStringLiteral("recmd.iti")))
                            .add(QStringLiteral("videoId"), videoId)
                            .add(QStringLiteral("columnType"), type)
                            .keyPair()
                            .emptyItem()
                            .add(QStringLiteral("pageNo"), 1)
                            .add(QStringLiteral("pageSize"), kPageSize)
                            .url();
    manager.setRemoteDelegate(this);
    manager.asyncGetRequestWithString(url, identity);
    if (identity == kRelatedType)
        m_busy == Busy::Clear ? ClearBusyHUD(m_host, true) : BusyHUD(m_host, true);
}

void RelatedVideosGrid::didReceiveResponse(const QJsonValue &reply, const QString &identity)
{
    const MovieModel model(CommonMethod::validateResult(reply, QStringLiteral("tolva")));
    if (identity == kRelatedType) {
        hideBusyHUDs(m_host);
        replaceList(model.listArray);
    } else if (identity == kRelatedRefreshType) {
        Scheduler::after(kRefreshDelay, this, [this, videos = model.listArray] {
            replaceList(videos);
            if (m_headControl)
                m_headControl->endRefreshing();
        });
    }
}

void RelatedVideosGrid::didFailReceiveRemoteResponseWithError(const RemoteError &, const QString &identity)
{
    // The request layer shows its own toast; nothing of a failed request stays busy, so
    // showing the tab again does not pile one indicator on another.
    if (identity == kRelatedType)
        hideBusyHUDs(m_host);
    else if (identity == kRelatedRefreshType && m_headControl)
        m_headControl->endRefreshing();
}

void RelatedVideosGrid::replaceList(const QList<MovieListModel> &videos)
{
    m_relatedArr = videos;
    if (m_collectionView)
        m_collectionView->reloadData();
}

CollectionViewCell *RelatedVideosGrid::cellForItem(CollectionView *collectionView, const IndexPath &indexPath)
{
    auto *cell =
        static_cast<MovieCollectionViewCell *>(collectionView->dequeueReusableCell(kCellIdentifier, indexPath));
    if (indexPath.item() < 0 || indexPath.item() >= m_relatedArr.size())
        return cell;
    const MovieListModel &video = m_relatedArr.at(indexPath.item());
    cell->setCollectionCellDataWithImage(video.bpic, RecordJson::keyText(video.title),
                                         RecordJson::keyText(video.playCount), m_titleColor);
    return cell;
}

void RelatedVideosGrid::didSelectItem(CollectionView *, const IndexPath &indexPath)
{
    if (indexPath.item() < 0 || indexPath.item() >= m_relatedArr.size() || !m_pick)
        return;
    // The receiver may rebuild what holds this grid: hand it copies.
    const Pick pick = m_pick;
    pick(MovieListModel(m_relatedArr.at(indexPath.item())));
}
