#pragma once

#include "CollectionView.h"
#include "MovieModel.h"
#include "PagedList.h"
#include "ViewController.h"

#include <QList>
#include <QPointer>

// Told which cartoon figure was tapped: its title, as the list received it.
class CartoonListDelegate
{
public:
    virtual ~CartoonListDelegate() = default;
    virtual void cartoonFigureSelectWithData(const QString &title) { Q_UNUSED(title); }
};

// The children's column's page of cartoon figures: a paged grid of the figures of one tag,
// each a picture over its name. The column screen starts its loading whenever its tab
// becomes the active one; a tapped figure goes up to open its films.
class CartoonListController : public ViewController, public CollectionViewDataSource, public CollectionViewDelegate
{
    Q_OBJECT
public:
    // The column's tag pages use the same three identities.
    static inline const QString kCateMovieType = QStringLiteral("C_CATEMOVIE_TYPE");
    static inline const QString kCateMovieRefreshType = QStringLiteral("C_CATEMOVIE_REFRESH_TYPE");
    static inline const QString kCateMovieMoreType = QStringLiteral("C_CATEMOVIE_MORE_TYPE");
    static inline const QString kCellIdentifier = QStringLiteral("MovieCell");
    static constexpr int kPageSize = 30;

    // initWithType:isCartoon: the column word (the request's columnType) and figure mode.
    CartoonListController(const QString &type, bool isCartoon, QObject *parent = nullptr);
    ~CartoonListController() override;

    void viewDidLoad() override;

    void setCartoonListDelegate(CartoonListDelegate *delegate) { m_delegate.set(delegate); }
    CartoonListDelegate *cartoonListDelegate() const { return m_delegate.get(); }

    QString cartoonType() const { return m_cartoonType; }
    bool isFigures() const { return m_isFigures; }
    // The tag of the last request, as text: pull-down and pull-up ask for it again.
    QString itemCType() const { return m_itemCType; }
    const QList<MovieListModel> &cartoonArray() const { return m_cartoonArray; }
    CollectionView *collectionView() const { return m_collectionView; }
    PagedList *pages() const { return m_pages; }
    RefreshControl *headerControl() const { return m_pages ? m_pages->header() : nullptr; }
    RefreshControl *footerControl() const { return m_pages ? m_pages->footer() : nullptr; }

    // The page's request for the tag (plain text; the query builder escapes it) under one of
    // the three identities. The first load goes out only while the page shows no figures.
    void requestWithItemType(const QString &tag, const QString &identity);
    void headRefreshing();
    void footRefreshing();

    // The grid.
    int numberOfItems(CollectionView *, int section) override;
    CollectionViewCell *cellForItem(CollectionView *collectionView, const IndexPath &indexPath) override;
    void didSelectItem(CollectionView *, const IndexPath &indexPath) override;

private:
    void createCollectionView();
    void setupRefresh();

    WeakDelegate<CartoonListDelegate> m_delegate;
    QString m_cartoonType;
    bool m_isFigures = true;
    QString m_itemCType;
    QList<MovieListModel> m_cartoonArray;
    QPointer<CollectionView> m_collectionView;
    QPointer<PagedList> m_pages;
};
