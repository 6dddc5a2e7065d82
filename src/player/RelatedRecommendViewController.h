#pragma once

#include "MovieModel.h"
#include "RelatedVideosGrid.h"
#include "VideoModules.h"

#include <QPointer>

// The video screen: a related video was tapped.
class RelatedRecommendDelegate
{
public:
    virtual ~RelatedRecommendDelegate() = default;
    virtual void relatedMovieSelectWithData(const MovieListModel &video) = 0;
};

// The "相关推荐" tab under the player: the first ten videos related to the one that plays, as
// a poster grid that a pull-down refreshes; a tapped poster goes to the video screen.
class RelatedRecommendViewController : public VideoModulePage
{
    Q_OBJECT
public:
    static inline const QString kRelatedType = RelatedVideosGrid::kRelatedType;
    static inline const QString kRelatedRefreshType = RelatedVideosGrid::kRelatedRefreshType;

    // initWithHeight:
    explicit RelatedRecommendViewController(qreal height, QObject *parent = nullptr);

    void setRelatedRecommendDelegate(RelatedRecommendDelegate *delegate)
    {
        m_relatedRecommendDelegate.set(delegate);
        setModuleDelegate(dynamic_cast<QObject *>(delegate));
    }
    RelatedRecommendDelegate *relatedRecommendDelegate() const { return m_relatedRecommendDelegate.get(); }
    qreal viewHeight() const { return pageHeight(); }

    void viewDidLoad() override;
    // Asked at every showing of the tab; only the first load (or a refresh) goes out.
    void requestRelatedRecommendWithType(const QString &type, const QString &videoId, const QString &identity);
    void headRefreshing();

    QList<MovieListModel> relatedArr() const;
    QString videoType() const;
    QString videoIds() const;
    CollectionView *collectionView() const;
    RefreshControl *headerControl() const;

private:
    void relatedMovieSelect(const MovieListModel &video);

    QPointer<RelatedVideosGrid> m_grid;
    WeakDelegate<RelatedRecommendDelegate> m_relatedRecommendDelegate;
};
