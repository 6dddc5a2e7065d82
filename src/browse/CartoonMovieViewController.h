#pragma once

#include "CollectionView.h"
#include "CustomViewController.h"
#include "MovieModel.h"
#include "PagedList.h"
#include "VideoPlayViewController.h"

#include <QList>
#include <QPointer>

// The films of one cartoon figure: the videos a search over all columns finds for its name,
// as a paged poster grid; each poster opens its video.
class CartoonMovieViewController : public CustomViewController,
                                   public VideoPlayDelegate,
                                   public CollectionViewDataSource,
                                   public CollectionViewDelegate
{
    Q_OBJECT
public:
    static inline const QString kCartoonMovieType = QStringLiteral("C_CARTOON_MOVIE_TYPE");
    static inline const QString kCartoonRefreshMovieType = QStringLiteral("C_CARTOON_REFRESH_MOVIE_TYPE");
    static inline const QString kCartoonMoreMovieType = QStringLiteral("C_CARTOON_MORE_MOVIE_TYPE");
    static inline const QString kCellIdentifier = QStringLiteral("DesignCell");
    static constexpr int kPageSize = 30;
    // The grid's view tag, for the tour.
    static constexpr int kCollectionTag = 60;

    // initWithCartoonType: the figure's name, the search word.
    explicit CartoonMovieViewController(const QString &cartoonName, QObject *parent = nullptr);
    ~CartoonMovieViewController() override;

    void viewDidLoad() override;

    QString cartoonName() const { return m_cartoonName; }
    const QList<MovieListModel> &cartoonMovieArr() const { return m_cartoonMovieArr; }
    CollectionView *collectionView() const { return m_collectionView; }
    PagedList *pages() const { return m_pages; }
    RefreshControl *headerControl() const { return m_pages ? m_pages->header() : nullptr; }
    RefreshControl *footerControl() const { return m_pages ? m_pages->footer() : nullptr; }

    // The search for the name (plain text; the query builder escapes it) under one of the
    // three identities; the first load goes out only while the grid is empty.
    void requestCartoonMovieWithSearchString(const QString &name, const QString &identity);
    void headRefreshing();
    void footRefreshing();

    // The grid.
    int numberOfItems(CollectionView *, int section) override;
    CollectionViewCell *cellForItem(CollectionView *collectionView, const IndexPath &indexPath) override;
    void didSelectItem(CollectionView *, const IndexPath &indexPath) override;

    // VideoPlayDelegate
    void showBeamoControlViewWithData(const QVariantMap &videoDict) override;

private:
    void createCollectionView();
    void setupRefresh();

    QString m_cartoonName;
    QList<MovieListModel> m_cartoonMovieArr;
    QPointer<CollectionView> m_collectionView;
    QPointer<PagedList> m_pages;
};
