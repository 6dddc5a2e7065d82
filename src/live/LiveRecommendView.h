#pragma once

#include "LiveModels.h"
#include "OnAirList.h"
#include "RemoteSearverDelegate.h"
#include "TableView.h"
#include "View.h"

#include <QJsonArray>
#include <QPointer>

class Button;
class RefreshControl;

// Hears a tapped programme of the on-air list, with the satellite channels and the list's kind.
class LiveRecommendDelegate
{
public:
    virtual ~LiveRecommendDelegate() = default;
    virtual void liveRecommendToPlay(const RecommemndListModel &model, const QJsonArray &epgData, uint type) = 0;
};

// Hears a tapped broadcast button of a card, by its position on the card.
class RecommendDelegate
{
public:
    virtual ~RecommendDelegate() = default;
    virtual void selectRecommendEPGwithIndex(qint64 index) = 0;
};

// A card of the on-air list: poster, title, host or director, guests or actors, and a button
// for each of the first two broadcasts.
class RecommendTableCell : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr int kPosterTag = 10;
    static constexpr int kTitleTag = 11;
    static constexpr int kDirectorTag = 12;
    static constexpr int kActorTag = 13;
    static constexpr int kBroadcastTag = 20; // + position
    // Inside a broadcast button (ours, for tests).
    static constexpr int kLogoTag = 31;
    static constexpr int kChannelTag = 32;
    static constexpr int kTrackTag = 33;
    static constexpr int kBarTag = 34;
    static constexpr int kStartTag = 35;
    static constexpr int kEndTag = 36;

    RecommendTableCell(const QString &reuseIdentifier, const QList<VideoListModel> &epgData);

    void setRecomendDelegate(RecommendDelegate *delegate) { m_delegate.set(delegate); }
    RecommendDelegate *recomendDelegate() const { return m_delegate.get(); }
    void setCellContentWithData(const RecommemndListModel &model);
    void createEPGViewWithData(const QList<VideoListModel> &epgs);
    void epgBtnClick(Button *sender);
    QList<Button *> broadcastButtons() const;

    QPointer<View> cellView;

private:
    void createCellView();
    void createCellControls();

    WeakDelegate<RecommendDelegate> m_delegate;
};

// The live tab's "当前热播": the programmes on air now, most watched first, ten a page, as
// cards; it loads the satellite channels once, which a tapped card hands on with it.
class LiveRecommendView : public View,
                          public RemoteSearverDelegate,
                          public TableViewDataSource,
                          public TableViewDelegate,
                          public RecommendDelegate
{
    Q_OBJECT
public:
    static inline const QString kChannelType = QStringLiteral("CHANNEL_TYPE");
    static inline const QString kCellIdentifier = QStringLiteral("RecommnedCell");

    LiveRecommendView(const QRectF &frame, uint type, QWidget *parent = nullptr);
    ~LiveRecommendView() override;

    void setLiveRecommendDelegate(LiveRecommendDelegate *delegate) { m_delegate.set(delegate); }
    LiveRecommendDelegate *liveRecommendDelegate() const { return m_delegate.get(); }

    void requestHotRecomendWithType(uint type, const QString &identity);
    void requestChannelWithIdentity(const QString &identity);
    void headRefreshing();
    void footRefreshing();

    void didReceiveResponse(const QJsonValue &reply, const QString &identity) override;
    void didFailReceiveRemoteResponseWithError(const RemoteError &error, const QString &identity) override;
    void selectRecommendEPGwithIndex(qint64) override {}

    int numberOfRows(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    qreal heightForRow(TableView *, const IndexPath &) override { return 138; }
    qreal heightForHeader(TableView *, int) override { return 0.1; }
    qreal heightForFooter(TableView *, int) override { return 0.1; }
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

    TableView *tableView() const { return m_tableView; }
    uint recommendType = 0;
    const QList<RecommemndListModel> &recommendArray() const { return m_pages.rows(); }
    QList<ChannelEpgModel> liveChannelArr;
    quint64 pageCount() const { return m_pages.pageCount(); }
    quint64 totalPage() const { return m_pages.totalPage(); }
    RefreshControl *headerControl() const { return m_pages.header(); }
    RefreshControl *footerControl() const { return m_pages.footer(); }

private:
    TableView *createTableView(qreal height);

    QPointer<TableView> m_tableView;
    WeakDelegate<LiveRecommendDelegate> m_delegate;
    OnAirPages m_pages;
    QJsonArray m_liveChannelJson; // parallel to liveChannelArr, as the video screen takes it
};
