#pragma once

#include "LiveModels.h"
#include "RemoteSearverDelegate.h"
#include "TableView.h"
#include "View.h"

#include <QJsonArray>
#include <QPointer>

#include <functional>

class ImageView;
class Label;

// A channel row of the satellite and national lists: logo, name and two programme lines.
class LiveChannelCell : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr int kLogoTag = 10;
    static constexpr int kNameTag = 15; // then 16 and 17, the programme lines

    explicit LiveChannelCell(const QString &reuseIdentifier);
    void setCellContentWithImageString(const QJsonValue &imageString, const ChannelEpgModel &model);
};

// A row of the local stations: name and two programme lines, no logo.
class LivePlaceChannelCell : public TableViewCell
{
    Q_OBJECT
public:
    LivePlaceChannelCell(const QString &reuseIdentifier, qreal width);
    void setCellContentWithEpgModel(const ChannelEpgModel &model);
};

// One page of the channel list: the channels of one group from epg.liveCate; the local
// stations (kind 2) one province at a time, chosen in a column at the left.
class LiveChannelView : public View, public RemoteSearverDelegate, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kTableTag = 30;
    static constexpr int kCityTableTag = 31;
    static inline const QString kChannelType = QStringLiteral("CHANNEL_TYPE");

    // The tapped channel, the list the page shows and the row. listJson is that list as the
    // reply gave it, which is what the video screen steps through.
    using LiveChannelBlock = std::function<void(const ChannelEpgModel &channel, const QList<ChannelEpgModel> &list,
                                                int row, const QJsonArray &listJson)>;

    // The province column of the local stations, in its order.
    static QStringList provinceList();

    LiveChannelView(const QRectF &frame, uint channelType, QWidget *parent = nullptr);
    ~LiveChannelView() override;

    void setLiveChannelBlock(LiveChannelBlock block) { liveChannelBlock = std::move(block); }
    // Loads the page's channels, only while it has none.
    void requestChannelWithType(uint type, const QString &identity);

    void didReceiveResponse(const QJsonValue &reply, const QString &identity) override;
    void didFailReceiveRemoteResponseWithError(const RemoteError &error, const QString &identity) override;

    int numberOfRows(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    qreal heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    qreal heightForHeader(TableView *, int) override { return 0.1; }
    qreal heightForFooter(TableView *, int) override { return 0.1; }
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

    uint channelType = 0;
    QPointer<TableView> tableView;
    QPointer<TableView> cityTable; // kind 2 only
    QList<ChannelEpgModel> liveChannelArr;
    QList<QList<ChannelEpgModel>> cityArray;
    LiveChannelBlock liveChannelBlock;

private:
    void showChannels(const QJsonArray &channels);
    void groupByProvince(const QJsonArray &channels);
    void selectProvince(int row);

    qreal m_height = 0;
    QJsonArray m_liveChannelJson; // parallel to liveChannelArr
    QList<QJsonArray> m_cityJson; // parallel to cityArray
    QPointer<View> m_line;
};
