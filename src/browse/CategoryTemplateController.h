#pragma once

#include "CollectionHeadReusableView.h"
#include "CollectionView.h"
#include "MovieModel.h"
#include "PagedList.h"
#include "ViewController.h"

#include <QList>
#include <QPointer>

#include <optional>

// Told when a poster or the header's featured video is tapped.
class CategoryTemplateDelegate
{
public:
    virtual ~CategoryTemplateDelegate() = default;
    virtual void categoryTemplateItemClickWithData(const MovieListModel &item) { Q_UNUSED(item); }
};

// The page of one tag inside a column screen: the column's videos with the tag as a paged
// poster grid, under the column's featured video on the first tab. The column screen starts
// its loading whenever its tab becomes the active one.
class CategoryTemplateController : public ViewController,
                                   public MovieCollectionHeadDelegate,
                                   public CollectionViewDataSource,
                                   public CollectionViewDelegate
{
    Q_OBJECT
public:
    static inline const QString kCateMovieType = QStringLiteral("C_CATEMOVIE_TYPE");
    static inline const QString kCateMovieRefreshType = QStringLiteral("C_CATEMOVIE_REFRESH_TYPE");
    static inline const QString kCateMovieMoreType = QStringLiteral("C_CATEMOVIE_MORE_TYPE");
    static inline const QString kCellIdentifier = QStringLiteral("MovieCell");
    static inline const QString kHeaderIdentifier = QStringLiteral("HeaderViewR");
    static constexpr int kPageSize = 30;

    // initWithType: the column word.
    explicit CategoryTemplateController(const QString &type, QObject *parent = nullptr);
    ~CategoryTemplateController() override;

    void viewDidLoad() override;

    // Set by the maker before the page's view is loaded.
    void setCategoryTemplateDelegate(CategoryTemplateDelegate *delegate) { m_delegate.set(delegate); }
    CategoryTemplateDelegate *categoryTemplateDelegate() const { return m_delegate.get(); }
    void setIsFirstItem(bool first) { m_isFirstItem = first; }
    bool isFirstItem() const { return m_isFirstItem; }

    QString cateType() const { return m_cateType; }
    // The tag of the last request, as text: pull-down and pull-up ask for it again.
    QString itemCType() const { return m_itemCType; }
    const QList<MovieListModel> &cateArray() const { return m_cateArray; }
    CollectionView *collectionView() const { return m_collectionView; }
    // The page machine; null until the view has loaded.
    PagedList *pages() const { return m_pages; }
    RefreshControl *headerControl() const { return m_pages ? m_pages->header() : nullptr; }
    RefreshControl *footerControl() const { return m_pages ? m_pages->footer() : nullptr; }

    // The page's request for the tag (plain text; the query builder escapes it) under one of
    // the three identities. The first load goes out only while the page shows no videos.
    void requestWithItemType(const QString &tag, const QString &identity);
    void headRefreshing();
    void footRefreshing();

    // MovieCollectionHeadDelegate: the header's picture hands on the featured video.
    void movieCollectionHeadClick() override;

    // The grid.
    int numberOfItems(CollectionView *, int section) override;
    CollectionViewCell *cellForItem(CollectionView *collectionView, const IndexPath &indexPath) override;
    CollectionReusableView *viewForSupplementaryElement(CollectionView *collectionView, const QString &kind,
                                                        const IndexPath &indexPath) override;
    void didSelectItem(CollectionView *, const IndexPath &indexPath) override;

private:
    void createCollectionView();
    void setupRefresh();
    // The column's featured video, once the home has received the column blocks.
    std::optional<MovieListModel> featuredVideo() const;

    WeakDelegate<CategoryTemplateDelegate> m_delegate;
    bool m_isFirstItem = false;
    QString m_cateType;
    QString m_itemCType;
    QList<MovieListModel> m_cateArray;
    QPointer<CollectionView> m_collectionView;
    QPointer<PagedList> m_pages;
};
