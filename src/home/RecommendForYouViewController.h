/*
 * Declares the recommendations screen, which is its own grid data source and delegate, and the
 * video player's delegate for the cast control. The public recommendForYouArr is the grid's only
 * model. The paging object that fills it is created in setupRefresh and exposed read-only through
 * pages() and refreshHeader(); the header is null until then.
 */
#pragma once

#include "CollectionView.h"
#include "CustomViewController.h"
#include "MovieModel.h"
#include "PagedList.h"
#include "RefreshControl.h"
#include "VideoPlayViewController.h"

#include <QList>
#include <QPointer>

// The full "为您推荐" grid, opened by the "更多" of the home's module: the server's one page of
// recommendations for the signed-in user under a pull-down, each poster opening its video.
class RecommendForYouViewController : public CustomViewController,
                                      public VideoPlayDelegate,
                                      public CollectionViewDataSource,
                                      public CollectionViewDelegate
{
    Q_OBJECT
public:
    // Request identities: the first loads the grid only while it is empty, and the second forces a
    // pull-down refresh that ends the header's spinner.
    static inline const QString kRecommendForYouType = QStringLiteral("HOME_RECOMMEND_FOR_YOU_TYPE");
    static inline const QString kRecommendForYouRefreshType = QStringLiteral("HOME_RECOMMEND_FOR_YOU_REFRESH_TYPE");
    static inline const QString kCellIdentifier = QStringLiteral("RecommendCell");
    // The grid's view tag, for the tour.
    static constexpr int kCollectionTag = 60;
    // Ties the refresh's apply delay to the paging object's own default.
    static constexpr double kRefreshApplySeconds = PagedList::kApplyDelay;

    explicit RecommendForYouViewController(QObject *parent = nullptr);
    ~RecommendForYouViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Written by the paging read and read by numberOfItems, cellForItem and didSelectItem;
    // viewDidLoad empties it.
    QList<MovieListModel> recommendForYouArr;
    CollectionView *collectionView() const { return m_collectionView; }
    RefreshControl *refreshHeader() const { return m_pages ? m_pages->header() : nullptr; }
    const PagedList *pages() const { return m_pages; }

    void createCollectionView();
    void setupRefresh();
    void headRefreshing();
    void requestRecommendForYouWithIdentity(const QString &identity);

    // The grid.
    int numberOfItems(CollectionView *, int section) override;
    CollectionViewCell *cellForItem(CollectionView *collectionView, const IndexPath &indexPath) override;
    void didSelectItem(CollectionView *, const IndexPath &indexPath) override;

    // VideoPlayDelegate
    void showBeamoControlViewWithData(const QVariantMap &videoDict) override;

private:
    void push(std::unique_ptr<ViewController> screen);

    QPointer<CollectionView> m_collectionView;
    // Null until setupRefresh runs; refreshHeader and requestRecommendForYouWithIdentity both
    // check it first.
    PagedList *m_pages = nullptr;
};
