#pragma once

#include "Controls.h"
#include "LiveModels.h"
#include "TableView.h"
#include "VideoModules.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QString>

// What the guide tells the video screen.
class LiveDetailViewDelegate
{
public:
    virtual ~LiveDetailViewDelegate() = default;
    virtual void currentPlayLiveWithData(const VideoListModel &programme) = 0;
    virtual void vodPlayChooseWithData(const VideoListModel &programme) = 0;
};

// A row's "点播" button reports its row.
class LiveDetailDelegate
{
public:
    virtual ~LiveDetailDelegate() = default;
    virtual void vodPlayChooseWithIndex(int row) = 0;
};

// One programme of the guide: start time and title, the on-air mark and the "点播" button.
class LiveDetailTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr int kIconTag = 11;
    static constexpr int kTextTag = 12;
    static constexpr int kVodTagBase = 110;

    explicit LiveDetailTableViewCell(const QString &reuseIdentifier);
    void updataCellData(const QString &text, bool hasVod, bool isLivePaly);
    void setLiveDetailDelegate(LiveDetailDelegate *delegate) { m_delegate = delegate; }
    Button *vodBtn() const { return m_vodBtn; }
    ImageView *liveIcon() const { return m_icon; }
    Label *textLabelView() const { return m_label; }

private:
    void createCellContent();
    void vodBtnClick();

    QPointer<Button> m_vodBtn;
    QPointer<ImageView> m_icon;
    QPointer<Label> m_label;
    LiveDetailDelegate *m_delegate = nullptr;
};

// The "直播" module under a live channel: seven day tabs (yesterday, today, the five days after)
// over the chosen day's programmes; today's programme on air is marked and told to the screen.
class LiveDetailViewController : public VideoModulePage,
                                 public TableViewDataSource,
                                 public TableViewDelegate,
                                 public LiveDetailDelegate
{
    Q_OBJECT
public:
    static inline const QString kTodayIdentity = QStringLiteral("LIVE_EPG_CHANNEL_TYPE");
    static inline const QString kWeekIdentity = QStringLiteral("LIVE_WEEK_EPG_TYPE");
    static constexpr int kDayTabTag = 1000;
    static constexpr int kRowHeight = 45;
    static constexpr int kStripHeight = 35;

    // initWithHeight:
    explicit LiveDetailViewController(qreal height, QObject *parent = nullptr);
    void setLiveDetailViewDelegate(QObject *delegate) { setModuleDelegate(delegate); }

    void viewDidLoad() override;
    // Sends only while the list is empty: the screen asks on every showing of the tab.
    void requestLiveEpgWithChinnelId(const QString &channelId, const QString &date, const QString &identity);

    // The day tab i (0…6) stands for today + (i − 1) days: its label and its date agree.
    static QDate dateForTab(int index, const QDate &today);
    // Today's weekday, 1 = Sunday … 7 = Saturday.
    static int getCurrentWeekDay(const QDate &today);
    // The row on air at now ("HH:mm"), or -1 when none is.
    static int onAirRow(const QList<VideoListModel> &entries, const QString &now);
    // The on-air search over today's guide: marks the row and tells the screen.
    void matchCurrentPlayEpgWithData(const QList<VideoListModel> &entries);
    void weekLiveClick(int index);

    TableView *tableView() const { return m_tableView; }
    const QList<VideoListModel> &liveDataArr() const { return m_liveDataArr; }
    QString videoChannelID() const { return m_videoChannelID; }
    bool isTodayEpg() const { return m_isTodayEpg; }
    int currentLiveCount() const { return m_currentLiveCount; }
    int currentSelectWeek() const { return m_currentSelectWeek; }

    // TableViewDataSource / TableViewDelegate
    int numberOfRows(TableView *, int) override { return int(m_liveDataArr.size()); }
    TableViewCell *cellForRow(TableView *table, const IndexPath &indexPath) override;
    bool canEditRow(TableView *, const IndexPath &) override { return false; }
    qreal heightForRow(TableView *, const IndexPath &) override { return kRowHeight; }
    qreal heightForHeader(TableView *, int) override { return kStripHeight; }
    qreal heightForFooter(TableView *, int) override { return 0.1; }
    QWidget *viewForHeader(TableView *, int) override;
    void didSelectRow(TableView *table, const IndexPath &indexPath) override;
    // LiveDetailDelegate
    void vodPlayChooseWithIndex(int row) override;

private:
    void didReceiveGuide(const QJsonValue &reply, const QString &identity);
    LiveDetailViewDelegate *screen() const;

    QPointer<TableView> m_tableView;
    QList<VideoListModel> m_liveDataArr;
    QString m_videoChannelID;
    bool m_isTodayEpg = true;
    int m_currentLiveCount = 0;
    int m_currentSelectWeek = 1;
    // Only the reply of the latest guide request is shown: a day tapped since wins.
    QPointer<QObject> m_latestRequest;
};
