#pragma once

#include "LiveModels.h"
#include "OnAirList.h"
#include "RemoteSearverDelegate.h"
#include "TableView.h"
#include "View.h"

#include <QPointer>

class RefreshControl;

// Hears the programme on air chosen in the hot-programme panel: its channel's id.
class MovieHotLiveDelegate
{
public:
    virtual ~MovieHotLiveDelegate() = default;
    virtual void movieHotLiveSelectWithChannelId(const QString &channelId) = 0;
};

// A row of the panel: the channel's logo and name, the programme's times, its title after
// "正在播:" and its progress.
class MovieHotLiveTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr int kLogoTag = 10;
    static constexpr int kNameTag = 11;
    static constexpr int kTimeTag = 12;
    static constexpr int kNowPlayingTag = 13;
    static constexpr int kTrackTag = 14;
    static constexpr int kBarTag = 15;

    explicit MovieHotLiveTableViewCell(const QString &reuseIdentifier);
    void updateCellContentWithData(const VideoListModel &data, const QJsonValue &title);
    // A row without a broadcast: nothing of an earlier row stays.
    void clearCellContent();

private:
    void createCellContent();
};

// The programmes on air now in the full-screen player's right-hand side bar, most watched
// first, ten a page; a tapped row names its channel to the player.
class MovieHotLiveView : public View, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    static inline const QString kCellIdentifier = QStringLiteral("RecommnedCell");

    explicit MovieHotLiveView(const QRectF &frame, QWidget *parent = nullptr);
    ~MovieHotLiveView() override;

    void setMovieHotLiveDelegate(MovieHotLiveDelegate *delegate) { m_delegate.set(delegate); }
    MovieHotLiveDelegate *movieHotLiveDelegate() const { return m_delegate.get(); }

    static void setExtraCellLineHidden(TableView *table);
    void requestHotRecomendWithIdentity(const QString &identity);
    void headRefreshing() { m_pages.headRefreshing(); }
    void footRefreshing() { m_pages.footRefreshing(); }

    int numberOfRows(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    qreal heightForRow(TableView *, const IndexPath &) override { return 75; }
    qreal heightForHeader(TableView *, int) override { return 0.1; }
    qreal heightForFooter(TableView *, int) override { return 0.1; }
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

    TableView *tableView() const { return m_tableView; }
    const QList<RecommemndListModel> &hotLiveArray() const { return m_pages.rows(); }
    quint64 pageCount() const { return m_pages.pageCount(); }
    quint64 totalPage() const { return m_pages.totalPage(); }
    RefreshControl *headerControl() const { return m_pages.header(); }
    RefreshControl *footerControl() const { return m_pages.footer(); }

private:
    static TableView *createTableView(const QRectF &frame);

    QPointer<TableView> m_tableView;
    WeakDelegate<MovieHotLiveDelegate> m_delegate;
    OnAirPages m_pages;
};
