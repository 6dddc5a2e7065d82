#pragma once

#include "CollectionView.h"
#include "CustomViewController.h"
#include "MovieModel.h"
#include "PagedList.h"
#include "TopicModels.h"
#include "VideoPlayViewController.h"

#include <QList>
#include <QPointer>

#include <optional>

// One celebrity: the profile in the grid's header over the videos related to that person, a
// paged poster grid; each poster opens its video.
class StarDetailViewController : public CustomViewController,
                                 public VideoPlayDelegate,
                                 public CollectionViewDataSource,
                                 public CollectionViewDelegate
{
    Q_OBJECT
public:
    static inline const QString kStarIdentity = QStringLiteral("STAR_IDENTITY");
    static inline const QString kStarMovieType = QStringLiteral("STAR_MOVIE_TYPE");
    static inline const QString kStarMovieRefreshType = QStringLiteral("STAR_MOVIE_REFRESH_TYPE");
    static inline const QString kStarMovieMoreType = QStringLiteral("STAR_MOVIE_MORE_TYPE");
    static inline const QString kCellIdentifier = QStringLiteral("RelatedMovieCell");
    static inline const QString kHeaderIdentifier = QStringLiteral("HeaderViewR");
    static constexpr int kPageSize = 30;
    // The grid's view tag, for the tour.
    static constexpr int kCollectionTag = 60;

    // initWithStarName: the celebrity's name: the bar's title and the key of both requests.
    explicit StarDetailViewController(const QString &starName, QObject *parent = nullptr);
    ~StarDetailViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    QString starName() const { return m_starName; }
    const QList<MovieListModel> &starMovieArr() const { return m_starMovieArr; }
    // The profile; none until its reply has come.
    const std::optional<StarDetailModel> &starDetailModel() const { return m_starDetailModel; }
    CollectionView *collectionView() const { return m_collectionView; }
    PagedList *pages() const { return m_pages; }
    RefreshControl *headerControl() const { return m_pages ? m_pages->header() : nullptr; }
    RefreshControl *footerControl() const { return m_pages ? m_pages->footer() : nullptr; }

    // The profile (plain text; the query builder escapes it).
    void reuqestWithSelectStar(const QString &name);
    // A page of related videos under one of the three identities; the first load goes out
    // only while the grid is empty.
    void requestRelatedMoviewithIdentity(const QString &identity);
    void headRefreshing();
    void footRefreshing();

    // The grid.
    int numberOfItems(CollectionView *, int section) override;
    CollectionViewCell *cellForItem(CollectionView *collectionView, const IndexPath &indexPath) override;
    CollectionReusableView *viewForSupplementaryElement(CollectionView *collectionView, const QString &kind,
                                                        const IndexPath &indexPath) override;
    QSizeF referenceSizeForHeader(CollectionView *, const FlowLayout &layout, int section) override;
    void didSelectItem(CollectionView *, const IndexPath &indexPath) override;

    // VideoPlayDelegate
    void showBeamoControlViewWithData(const QVariantMap &videoDict) override;

private:
    void createCollectionView();
    void setupRefresh();
    void didReceiveProfile(const QJsonValue &reply);

    QString m_starName;
    QList<MovieListModel> m_starMovieArr;
    std::optional<StarDetailModel> m_starDetailModel;
    QPointer<CollectionView> m_collectionView;
    QPointer<PagedList> m_pages;
};
