#include "LiveHotView.h"

#include "CommonMethod.h"
#include "DeviceProfile.h"
#include "LiveDefault.h"
#include "MovieCollectionViewCell.h"
#include "PosterGridView.h"
#include "RefreshControl.h"

namespace {

const QString kMovieCellId = QStringLiteral("MovieCell");

} // namespace

LiveHotView::LiveHotView(const QRectF &frame, uint type, QWidget *parent)
    : View(frame, parent)
    , movieType(type)
    , vHeight(frame.height())
    , m_requestType(type)
{
    m_collectionView =
        new PosterGridView(QRectF(0, 0, DeviceProfile::current().width, vHeight), kMovieCellId, this, this, this);

    PagedList::Setup setup(QStringLiteral("epg.watch.focus"), kPageSize,
                           {kHotMovieType, kHotMovieRefreshType, kHotMovieMoreType});
    setup.query = [this](RequestQuery &query, quint64 page, int pageSize) {
        query.keyPair()
            .add(QStringLiteral("pageNo"), qint64(page))
            .add(QStringLiteral("pageSize"), pageSize)
            .add(QStringLiteral("columnType"), LiveDefault::liveHotRequestType().value(int(m_requestType)));
    };
    setup.read = [this](const QJsonValue &reply) {
        const VideoModel model(CommonMethod::validateResult(reply, QStringLiteral("tolva")));
        return PagedList::rowsInto(hotArray, model.videoArray, model.totalPage);
    };
    setup.showsRows = [this] { return !hotArray.isEmpty(); };
    setup.rowsChanged = [this] { m_collectionView->reloadData(); };
    // A failed pull's control ends as late as a pull's rows would show.
    setup.timings.failureEnd = PagedList::kApplyDelay;
    setup.busyView = this;
    m_pages = new PagedList(this, setup);
    m_pages->addPullControls(
        m_collectionView, [this] { headRefreshing(); }, [this] { footRefreshing(); });
}

// The pages' replies go to their own relays: a released grid gets none, and its busy
// indicator goes with it.
LiveHotView::~LiveHotView() = default;

void LiveHotView::headRefreshing()
{
    m_pages->pullDown();
}

void LiveHotView::footRefreshing()
{
    m_pages->pullUp();
}

void LiveHotView::requestMovieDataWithType(uint type, const QString &identity)
{
    m_requestType = type;
    if (identity == kHotMovieRefreshType)
        m_pages->pullDown();
    else if (identity == kHotMovieMoreType)
        m_pages->pullUp();
    else
        m_pages->load(); // the first load is made once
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
