#pragma once

#include "MovieModel.h"
#include "View.h"

#include <QString>

// Who hears of a related video picked in the side bar (the player).
class MovieReleatedDelegate
{
public:
    virtual ~MovieReleatedDelegate() = default;
    virtual void movieRelatedVideoChangeWithData(const MovieListModel &video) = 0;
};

// The side bar's grid of related videos.
class MovieRelateRecommendView : public View
{
    Q_OBJECT
public:
    // initWithFrame:withClassType:withVideoId:
    MovieRelateRecommendView(const QRectF &frame, const QString &classType, const QString &videoId,
                             QWidget *parent = nullptr);

    void setMovieReleatedDelegate(MovieReleatedDelegate *delegate) { m_movieReleatedDelegate.set(delegate); }
    MovieReleatedDelegate *movieReleatedDelegate() const { return m_movieReleatedDelegate.get(); }

private:
    WeakDelegate<MovieReleatedDelegate> m_movieReleatedDelegate;
};
