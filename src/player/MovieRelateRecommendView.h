#pragma once

#include "MovieModel.h"
#include "RelatedVideosGrid.h"
#include "View.h"

#include <QPointer>
#include <QString>

// The player: a related video was tapped in its full-screen panel.
class MovieReleatedDelegate
{
public:
    virtual ~MovieReleatedDelegate() = default;
    virtual void movieRelatedVideoChangeWithData(const MovieListModel &video) = 0;
};

// The related videos in the player's right-hand side bar in full screen: made each time the
// bar opens, it asks for the first ten at once; a pull-down asks again, a tapped poster goes
// to the player.
class MovieRelateRecommendView : public View
{
    Q_OBJECT
public:
    static inline const QString kRelatedType = RelatedVideosGrid::kRelatedType;
    static inline const QString kRelatedRefreshType = RelatedVideosGrid::kRelatedRefreshType;

    // initWithFrame:withClassType:withVideoId: (the category word, the video id)
    MovieRelateRecommendView(const QRectF &frame, const QString &classType, const QString &videoId,
                             QWidget *parent = nullptr);

    void setMovieReleatedDelegate(MovieReleatedDelegate *delegate) { m_movieReleatedDelegate.set(delegate); }
    MovieReleatedDelegate *movieReleatedDelegate() const { return m_movieReleatedDelegate.get(); }

    void requestRelatedRecommendWithType(const QString &type, const QString &videoId, const QString &identity);
    void headRefreshing();

    QList<MovieListModel> relatedArr() const { return m_grid ? m_grid->relatedArr() : QList<MovieListModel>(); }
    QString videoType() const { return m_grid ? m_grid->videoType() : QString(); }
    QString videoIds() const { return m_grid ? m_grid->videoIds() : QString(); }
    CollectionView *collectionView() const { return m_grid ? m_grid->collectionView() : nullptr; }
    RefreshControl *headerControl() const { return m_grid ? m_grid->headerControl() : nullptr; }

private:
    void relatedVideoChange(const MovieListModel &video);

    QPointer<RelatedVideosGrid> m_grid;
    WeakDelegate<MovieReleatedDelegate> m_movieReleatedDelegate;
};
