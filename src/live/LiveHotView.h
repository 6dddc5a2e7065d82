/*
 * Declares a grid of hot programmes and the interface that hears a tap on one. The view owns a
 * PosterGridView and a PagedList. The PagedList builds each page query, parses each reply into
 * hotArray and reloads the grid, and the grid reads hotArray back through numberOfItems and
 * cellForItem. requestMovieDataWithType stores the column type that later queries send, then
 * loads, pulls down or pulls up.
 */
#pragma once

#include "CollectionView.h"
#include "LiveModels.h"
#include "PagedList.h"
#include "View.h"

#include <QPointer>

#include "RefreshControl.h"

// Hears a tapped programme of the picks grid.
class LiveHotDelegate
{
public:
    virtual ~LiveHotDelegate() = default;
    virtual void liveHotMovieToPlay(const VideoListModel &model, bool isHistoryType) = 0;
};

// Today's picks: a paged poster grid from epg.watch.focus, refreshed by a pull-down and
// extended by a pull-up.
class LiveHotView : public View, public CollectionViewDataSource, public CollectionViewDelegate
{
    Q_OBJECT
public:
    // Page identities; requestMovieDataWithType matches the refresh and more ones, and any other
    // identity means the first load.
    static inline const QString kHotMovieType = QStringLiteral("HOTMOVIE_TYPES");
    static inline const QString kHotMovieRefreshType = QStringLiteral("HOTMOVIE_REFRESH_TYPES");
    static inline const QString kHotMovieMoreType = QStringLiteral("HOTMOVIE_MORE_TYPE");
    static constexpr int kPageSize = 20;

    LiveHotView(const QRectF &frame, uint type, QWidget *parent = nullptr);
    ~LiveHotView() override;

    void setLiveHotDelegate(LiveHotDelegate *delegate) { m_delegate.set(delegate); }
    LiveHotDelegate *liveHotDelegate() const { return m_delegate.get(); }
    void requestMovieDataWithType(uint type, const QString &identity);

    int numberOfItems(CollectionView *collectionView, int section) override;
    CollectionViewCell *cellForItem(CollectionView *collectionView, const IndexPath &indexPath) override;
    void didSelectItem(CollectionView *collectionView, const IndexPath &indexPath) override;

    void headRefreshing();
    void footRefreshing();

    CollectionView *collectionView() const { return m_collectionView; }
    RefreshControl *headerControl() const { return m_pages->header(); }
    RefreshControl *footerControl() const { return m_pages->footer(); }
    quint64 pageCount() const { return m_pages->pageCount(); }
    quint64 lTotalPage() const { return m_pages->totalPage(); }
    const PagedList *pages() const { return m_pages; }

    uint movieType = 0;
    // Rows of all loaded pages, filled by the pages' read step; the pages' showsRows check is
    // false while it is empty.
    QList<VideoListModel> hotArray;
    double vHeight = 0;

private:
    // Guarded pointer: it reads as null once the grid has been destroyed.
    QPointer<CollectionView> m_collectionView;
    WeakDelegate<LiveHotDelegate> m_delegate;
    PagedList *m_pages = nullptr;
    uint m_requestType = 0; // the type of the last request (columnType)
};
