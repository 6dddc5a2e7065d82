#include "LiveHotView.h"

#include "BusyHUD.h"
#include "CommonMethod.h"
#include "DeviceProfile.h"
#include "LiveDefault.h"
#include "MovieCollectionViewCell.h"
#include "RefreshControl.h"
#include "RemoteServerManager.h"
#include "RequestQuery.h"
#include "Scheduler.h"

namespace {

const QString kMovieCellId = QStringLiteral("MovieCell");

} // namespace

LiveHotView::LiveHotView(const QRectF &frame, uint type, QWidget *parent)
    : View(frame, parent)
    , movieType(type)
    , vHeight(frame.height())
{
    FlowLayout layout;
    layout.itemSize = QSizeF(97, 164);
    layout.sectionInset = QMarginsF(7, 7, 7, 7);
    layout.minimumInteritemSpacing = 7;
    layout.minimumLineSpacing = 7;
    m_collectionView = new CollectionView(QRectF(0, 0, DeviceProfile::current().width, vHeight), layout);
    ui::setBackgroundColor(m_collectionView, Qt::transparent);
    m_collectionView->registerClass(kMovieCellId, [] { return new MovieCollectionViewCell(QRectF(0, 0, 97, 164)); });
    m_collectionView->setDataSource(this);
    m_collectionView->setDelegate(this);
    ui::addSubview(this, m_collectionView);
    setupRefresh();
    m_paging.startOver();
}

LiveHotView::~LiveHotView()
{
    // The request layer keeps no reference to the grid: a reply for a released grid is dropped.
    hideBusyHUDs(this);
}

void LiveHotView::setupRefresh()
{
    // Their texts are the app's pull texts (AppTheme).
    m_headControl = RefreshControl::addHeader(m_collectionView);
    connect(m_headControl, &RefreshControl::refreshing, this, &LiveHotView::headRefreshing);

    m_footControl = RefreshControl::addFooter(m_collectionView);
    connect(m_footControl, &RefreshControl::refreshing, this, &LiveHotView::footRefreshing);
}

void LiveHotView::headRefreshing()
{
    m_paging.startOver();
    requestMovieDataWithType(movieType, kHotMovieRefreshType);
}

void LiveHotView::footRefreshing()
{
    if (m_paging.nextPage()) {
        requestMovieDataWithType(movieType, kHotMovieMoreType);
        return;
    }
    endFooterLater();
}

bool LiveHotView::pullDownPending() const
{
    return m_headControl && m_headControl->isRefreshing();
}

void LiveHotView::endFooterLater()
{
    Scheduler::after(0.3, this, [this] {
        if (m_footControl)
            m_footControl->endRefreshing();
    });
}

void LiveHotView::requestMovieDataWithType(uint type, const QString &identity)
{
    // The first load is made once.
    if (!hotArray.isEmpty() && identity != kHotMovieRefreshType && identity != kHotMovieMoreType)
        return;
    RemoteServerManager &manager = RemoteServerManager::shareInstance();
    const QString url = RequestQuery(manager.baseRequestURLString(QStringLiteral("epg.watch.focus")))
                            .keyPair()
                            .add(QStringLiteral("pageNo"), qint64(m_paging.pageCount))
                            .add(QStringLiteral("pageSize"), kPageSize)
                            .add(QStringLiteral("columnType"), LiveDefault::liveHotRequestType().value(int(type)))
                            .url();
    manager.setRemoteDelegate(this);
    manager.asyncPostRequestWithString(url, {}, identity);
    if (identity == kHotMovieType)
        BusyHUD(this, true);
}

void LiveHotView::didReceiveResponse(const QJsonValue &reply, const QString &identity)
{
    hideBusyHUDs(this);
    if (identity == kHotMovieMoreType && pullDownPending()) {
        // The list starts again from page 1: a further page asked for before is dropped.
        endFooterLater();
        return;
    }
    const VideoModel model(CommonMethod::validateResult(reply, QStringLiteral("tolva")));
    m_paging.readTotal(model.totalPage);
    if (identity == kHotMovieType) {
        hotArray = model.videoArray;
        m_collectionView->reloadData();
    } else if (identity == kHotMovieRefreshType || identity == kHotMovieMoreType) {
        Scheduler::after(0.5, this, [this, identity, videos = model.videoArray] { applyPage(identity, videos); });
    }
}

void LiveHotView::applyPage(const QString &identity, const QList<VideoListModel> &videos)
{
    const bool more = identity == kHotMovieMoreType;
    if (more && pullDownPending()) {
        if (m_footControl)
            m_footControl->endRefreshing();
        return;
    }
    if (more)
        hotArray.append(videos);
    else
        hotArray = videos;
    m_collectionView->reloadData();
    if (RefreshControl *control = more ? m_footControl : m_headControl)
        control->endRefreshing();
}

void LiveHotView::didFailReceiveRemoteResponseWithError(const RemoteError &, const QString &identity)
{
    // The request layer shows its own toast. Nothing of a failed request stays busy, and a
    // failed page is asked for again by the next pull-up.
    hideBusyHUDs(this);
    if (identity == kHotMovieMoreType)
        m_paging.pageFailed();
    Scheduler::after(0.5, this, [this, identity] {
        if (identity == kHotMovieRefreshType && m_headControl)
            m_headControl->endRefreshing();
        if (m_footControl)
            m_footControl->endRefreshing();
    });
}

int LiveHotView::numberOfItems(CollectionView *, int)
{
    return int(hotArray.size());
}

CollectionViewCell *LiveHotView::cellForItem(CollectionView *collectionView, const IndexPath &indexPath)
{
    auto *cell = static_cast<MovieCollectionViewCell *>(collectionView->dequeueReusableCell(kMovieCellId, indexPath));
    if (indexPath.item() < 0 || indexPath.item() >= hotArray.size())
        return cell;
    const VideoListModel &item = hotArray.at(indexPath.item());
    // The service sends no play counts here: a new one is drawn at every fill (the cell
    // writes it as "播放: " and the digits).
    const QString count = QString::number(CommonMethod::getRandomNumber(1000, 9000));
    cell->setCollectionCellDataWithImage(item.bpic, RecordJson::keyText(item.title), count, ui::rgb(43, 43, 43));
    return cell;
}

void LiveHotView::didSelectItem(CollectionView *, const IndexPath &indexPath)
{
    if (indexPath.item() < 0 || indexPath.item() >= hotArray.size())
        return;
    if (LiveHotDelegate *delegate = m_delegate.get())
        delegate->liveHotMovieToPlay(hotArray.at(indexPath.item()), false);
}
