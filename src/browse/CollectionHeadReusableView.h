#pragma once

#include "CollectionView.h"
#include "MovieModel.h"

// Told when the header's picture is tapped.
class MovieCollectionHeadDelegate
{
public:
    virtual ~MovieCollectionHeadDelegate() = default;
    virtual void movieCollectionHeadClick() {}
};

// The header above a column's first tag page: the column's featured video as one large
// picture, its title and a play-count line.
class CollectionHeadReusableView : public CollectionReusableView
{
    Q_OBJECT
public:
    static constexpr int kPictureTag = 14;
    static constexpr int kTitleTag = 15;
    static constexpr int kPlayCountTag = 16;
    static constexpr double kHeight = 205;
    // The play count the header shows is drawn from this range at every fill.
    static constexpr qint64 kPlayCountFrom = 500;
    static constexpr qint64 kPlayCountTo = 5000;

    explicit CollectionHeadReusableView(const QRectF &frame, QWidget *parent = nullptr);

    void setMovieCollectionHeadDelegate(MovieCollectionHeadDelegate *delegate)
    {
        m_movieCollectionHeadDelegate.set(delegate);
    }
    MovieCollectionHeadDelegate *movieCollectionHeadDelegate() const { return m_movieCollectionHeadDelegate.get(); }

    // Fills the header from the featured video; without one (null) the placeholder picture
    // shows with no title. The play count is drawn anew either way.
    void setReusableViewData(const MovieListModel *item);
    void topMovieClick();

    static QPixmap placeholder();

private:
    void createViews();

    WeakDelegate<MovieCollectionHeadDelegate> m_movieCollectionHeadDelegate;
};
