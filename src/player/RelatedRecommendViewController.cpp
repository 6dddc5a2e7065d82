/*
 * Lays a RelatedVideosGrid over the page's view and forwards requests, pull-down refreshes and
 * read accessors to it. While m_grid is null, each accessor returns an empty list, an empty string
 * or nullptr. A tapped poster comes back through the grid's pick callback to relatedMovieSelect,
 * which hands it to the delegate if one is still set.
 */
#include "RelatedRecommendViewController.h"

#include "Controls.h"
#include "DeviceProfile.h"

RelatedRecommendViewController::RelatedRecommendViewController(qreal height, QObject *parent)
    : VideoModulePage(QStringLiteral("RelatedRecommendViewController"), height, parent)
{}

void RelatedRecommendViewController::viewDidLoad()
{
    VideoModulePage::viewDidLoad();
    // The grid spans the device width and the page height, uses dark grey titles and the dark busy
    // indicator, and routes each pick to relatedMovieSelect.
    m_grid = new RelatedVideosGrid(view(), QRectF(0, 0, DeviceProfile::current().width, viewHeight()),
                                   ui::rgb(43, 43, 43), RelatedVideosGrid::Busy::Dark,
                                   [this](const MovieListModel &video) { relatedMovieSelect(video); });
}

void RelatedRecommendViewController::requestRelatedRecommendWithType(const QString &type, const QString &videoId,
                                                                     const QString &identity)
{
    record(QStringLiteral("requestRelatedRecommendWithType"), {type, videoId, identity});
    // Without this, a request made before the tab's view first existed would find m_grid null and
    // be dropped.
    view(); // the grid is made with the view
    if (m_grid)
        m_grid->requestRelatedRecommendWithType(type, videoId, identity);
}

void RelatedRecommendViewController::headRefreshing()
{
    if (m_grid)
        m_grid->headRefreshing();
}

void RelatedRecommendViewController::relatedMovieSelect(const MovieListModel &video)
{
    // With no delegate left, a tap does nothing.
    if (RelatedRecommendDelegate *delegate = m_relatedRecommendDelegate.get())
        delegate->relatedMovieSelectWithData(video);
}

QList<MovieListModel> RelatedRecommendViewController::relatedArr() const
{
    return m_grid ? m_grid->relatedArr() : QList<MovieListModel>();
}

QString RelatedRecommendViewController::videoType() const
{
    return m_grid ? m_grid->videoType() : QString();
}

QString RelatedRecommendViewController::videoIds() const
{
    return m_grid ? m_grid->videoIds() : QString();
}

CollectionView *RelatedRecommendViewController::collectionView() const
{
    return m_grid ? m_grid->collectionView() : nullptr;
}

RefreshControl *RelatedRecommendViewController::headerControl() const
{
    return m_grid ? m_grid->headerControl() : nullptr;
}
