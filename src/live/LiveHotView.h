#pragma once

#include "CollectionView.h"
#include "ListPaging.h"
#include "LiveModels.h"
#include "RemoteSearverDelegate.h"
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
class LiveHotView : public View,
                    public RemoteSearverDelegate,
                    public CollectionViewDataSource,
                    public CollectionViewDelegate
{
    Q_OBJECT
public:
    static inline const QString kHotMovieType = QStringLiteral("HOTMOVIE_TYPES");
    static inline const QString kHotMovieRefreshType = QStringLiteral("HOTMOVIE_REFRESH_TYPES");
    static inline const QString kHotMovieMoreType = QStringLiteral("HOTMOVIE_MORE_TYPE");
    static constexpr int kPageSize = 20;

    LiveHotView(const QRectF &frame, uint type, QWidget *parent = nullptr);
    ~LiveHotView() override;

    void setLiveHotDelegate(LiveHotDelegate *delegate) { m_delegate.set(delegate); }
    LiveHotDelegate *liveHotDelegate() const { return m_delegate.get(); }
    void requestMovieDataWithType(uint type, const QString &identity);

    void didReceiveResponse(const QJsonValue &reply, const QString &identity) override;
    void didFailReceiveRemoteResponseWithError(const RemoteError &error, const QString &identity) override;

    int numberOfItems(CollectionView *collectionView, int section) override;
    CollectionViewCell *cellForItem(CollectionView *collectionView, const IndexPath &indexPath) override;
    void didSelectItem(CollectionView *collectionView, const IndexPath &indexPath) override;

    void headRefreshing();
    void footRefreshing();

    CollectionView *collectionView() const { return m_collectionView; }
    RefreshControl *headerControl() const { return m_headControl; }
    RefreshControl *footerControl() const { return m_footControl; }
    quint64 pageCount() const { return m_paging.pageCount; }
    quint64 lTotalPage() const { return m_paging.lTotalPage; }

    uint movieType = 0;
    QList<VideoListModel> hotArray;
    double vHeight = 0;

private:
    void setupRefresh();
    void applyPage(const QString &identity, const QList<VideoListModel> &videos);
    // A pull-down is under way: the list is about to start again from page 1.
    bool pullDownPending() const;
    void endFooterLater();

    QPointer<CollectionView> m_collectionView;
    QPointer<RefreshControl> m_headControl, m_footControl;
    WeakDelegate<LiveHotDelegate> m_delegate;
    ListPaging m_paging;
};
