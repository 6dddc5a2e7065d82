#pragma once

#include "CollectionView.h"
#include "MovieModel.h"
#include "PagedList.h"
#include "ViewController.h"

#include <QList>
#include <QPointer>

// Told which celebrity was tapped, by its display name (title, else name).
class StarShowDelegate
{
public:
    virtual ~StarShowDelegate() = default;
    virtual void starChooseWithData(const QString &name) { Q_UNUSED(name); }
};

// One tab of the star column: a paged grid of the celebrities of one region tag, each a
// portrait under its name. The column screen starts its loading whenever its tab becomes the
// active one; a tapped celebrity goes up to open the detail.
class StarListViewController : public ViewController, public CollectionViewDataSource, public CollectionViewDelegate
{
    Q_OBJECT
public:
    static inline const QString kStarType = QStringLiteral("STAR_TYPE");
    static inline const QString kStarRefreshType = QStringLiteral("STAR_REFRESH_TYPE");
    static inline const QString kStarMoreType = QStringLiteral("STAR_MORE_TYPE");
    static inline const QString kCellIdentifier = QStringLiteral("StarCell");
    static constexpr int kPageSize = 30;

    explicit StarListViewController(QObject *parent = nullptr);
    ~StarListViewController() override;

    void viewDidLoad() override;

    void setStarShowDelegate(StarShowDelegate *delegate) { m_delegate.set(delegate); }
    StarShowDelegate *starShowDelegate() const { return m_delegate.get(); }

    // The tag of the last request, as text: pull-down and pull-up ask for it again.
    QString starCType() const { return m_starCType; }
    const QList<MovieListModel> &starArray() const { return m_starArray; }
    CollectionView *collectionView() const { return m_collectionView; }
    PagedList *pages() const { return m_pages; }
    RefreshControl *headerControl() const { return m_pages ? m_pages->header() : nullptr; }
    RefreshControl *footerControl() const { return m_pages ? m_pages->footer() : nullptr; }

    // The page's request for the region tag (plain text; the query builder escapes it) under
    // one of the three identities. The first load goes out only while the page is empty.
    void requestWithItemType(const QString &tag, const QString &identity);
    void headRefreshing();
    void footRefreshing();

    // The grid.
    int numberOfItems(CollectionView *, int section) override;
    CollectionViewCell *cellForItem(CollectionView *collectionView, const IndexPath &indexPath) override;
    void didSelectItem(CollectionView *, const IndexPath &indexPath) override;

    // The celebrities' grid: 97 × 129 cells spaced 7, under cellIdentifier; laid on host.
    static CollectionView *createStarGrid(const QRectF &frame, const QString &cellIdentifier,
                                          CollectionViewDataSource *dataSource, CollectionViewDelegate *delegate,
                                          QWidget *host);

private:
    void createCollectionView();
    void setupRefresh();

    WeakDelegate<StarShowDelegate> m_delegate;
    QString m_starCType;
    QList<MovieListModel> m_starArray;
    QPointer<CollectionView> m_collectionView;
    QPointer<PagedList> m_pages;
};
