/*
 * Wraps a RelatedVideosGrid, which holds the list, the requests and the pull-down. This view
 * forwards requests and pulls to the grid and relays a tapped video to its weak delegate. Each
 * forward checks the QPointer, so calls after the grid is gone do nothing.
 */
#include "MovieRelateRecommendView.h"

MovieRelateRecommendView::MovieRelateRecommendView(const QRectF &frame, const QString &classType,
                                                   const QString &videoId, QWidget *parent)
    : View(frame, parent)
{
    // Over the dark player the titles are white and the busy box is clear.
    m_grid = new RelatedVideosGrid(this, QRectF(0, 0, frame.width(), frame.height()), Qt::white,
                                   RelatedVideosGrid::Busy::Clear,
                                   [this](const MovieListModel &video) { relatedVideoChange(video); });
    // The first batch is asked for with kRelatedType as soon as the view is made.
    requestRelatedRecommendWithType(classType, videoId, kRelatedType);
}

void MovieRelateRecommendView::requestRelatedRecommendWithType(const QString &type, const QString &videoId,
                                                               const QString &identity)
{
    if (m_grid)
        m_grid->requestRelatedRecommendWithType(type, videoId, identity);
}

void MovieRelateRecommendView::headRefreshing()
{
    if (m_grid)
        m_grid->headRefreshing();
}

void MovieRelateRecommendView::relatedVideoChange(const MovieListModel &video)
{
    if (MovieReleatedDelegate *delegate = m_movieReleatedDelegate.get())
        delegate->movieRelatedVideoChangeWithData(video);
}
