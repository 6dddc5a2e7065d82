#pragma once

#include "CollectionView.h"
#include "CustomViewController.h"
#include "MovieModel.h"
#include "PagedList.h"
#include "VideoPlayViewController.h"

#include <QList>
#include <QPointer>
#include <QString>

// The videos of one topic album as a paged poster grid, twenty a page, titled with the
// album's name. A poster opens the video screen; a video handed over to the dongle from there
// brings up the remote control over the grid.
class SpecialListViewController : public CustomViewController,
                                  public CollectionViewDataSource,
                                  public CollectionViewDelegate,
                                  public VideoPlayDelegate
{
    Q_OBJECT
public:
    static inline const QString kSpecListType = QStringLiteral("SPEC_LIST_TYPE");
    static inline const QString kSpecListRefreshType = QStringLiteral("SPEC_LIST_REFRESH_TYPE");
    static inline const QString kSpecListMoreType = QStringLiteral("SPEC_LIST_MORE_TYPE");
    static inline const QString kCellIdentifier = QStringLiteral("DesignCell");
    static constexpr int kPageSize = 20;

    explicit SpecialListViewController(QObject *parent = nullptr);
    ~SpecialListViewController() override;

    // Set by the opener before the push; fixed for the grid's life.
    void setSpecClassId(const QString &albumId) { m_specClassId = albumId; }
    void setSpecTitle(const QString &title) { m_specTitle = title; }
    void setSpecVideoType(const QString &column) { m_specVideoType = column; }
    QString specClassId() const { return m_specClassId; }
    QString specTitle() const { return m_specTitle; }
    QString specVideoType() const { return m_specVideoType; }

    void viewDidLoad() override;
    // The bar's tool buttons go at every appearance, also on the way back from the video.
    void viewWillAppear(bool animated) override;

    const QList<MovieListModel> &specialArr() const { return m_specialArr; }
    CollectionView *collectionView() const { return m_collectionView; }
    PagedList *pages() const { return m_pages; }
    RefreshControl *headerControl() const { return m_pages ? m_pages->header() : nullptr; }
    RefreshControl *footerControl() const { return m_pages ? m_pages->footer() : nullptr; }

    // A page of the album's videos under one of the three identities; the first load goes out
    // only while the grid shows no videos.
    void requestSpecialListWithType(const QString &column, const QString &albumId, const QString &identity);
    void headRefreshing();
    void footRefreshing();

    // The grid.
    int numberOfItems(CollectionView *, int) override { return int(m_specialArr.size()); }
    CollectionViewCell *cellForItem(CollectionView *collectionView, const IndexPath &indexPath) override;
    void didSelectItem(CollectionView *, const IndexPath &indexPath) override;

    // VideoPlayDelegate
    void showBeamoControlViewWithData(const QVariantMap &videoDict) override;

private:
    void createCollectionView();
    void setupRefresh();

    QString m_specClassId, m_specTitle, m_specVideoType;
    QList<MovieListModel> m_specialArr;
    QPointer<CollectionView> m_collectionView;
    QPointer<PagedList> m_pages;
};
