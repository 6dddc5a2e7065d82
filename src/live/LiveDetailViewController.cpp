/*
 * Builds the guide module under a live channel: a strip of seven day tabs above one day's
 * programmes. A day tab clears the list and asks the shared manager for that day through a fresh
 * ReplyRelay. Only the latest relay may deliver, so a slow reply for a day tapped earlier is
 * dropped. Today's guide is searched for the programme on air, which is marked green and reported
 * to the screen delegate. A row's 点播 button reports its row back through LiveDetailDelegate, and
 * the screen then gets that programme.
 */
#include "LiveDetailViewController.h"
#include "AppTheme.h"

#include "BusyHUD.h"
#include "CommonMethod.h"
#include "DeviceProfile.h"
#include "Images.h"
#include "MediaPlayDefault.h"
#include "ProgressHUD.h"
#include "RemoteServerManager.h"
#include "ReplyRelay.h"
#include "RequestQuery.h"
#include "WallClock.h"

namespace {

const QString kCellId = QStringLiteral("LIVE_DETAIL_TYPE");
constexpr int kLineTag = 10000;

QColor green()
{
    return AppTheme::selectionGreen();
}

// startTime "HH:mm" read as a number, so 21:05 is 2105.
int clockNumber(const QString &text)
{
    // Colons are dropped and the rest read as a number, e.g. "09:30" gives 930, so later times
    // compare greater within a day.
    return QString(text).remove(u':').toInt();
}

} // namespace

// The cell -----------------------------------------------------------------------------------------

LiveDetailTableViewCell::LiveDetailTableViewCell(const QString &reuseIdentifier)
    : TableViewCell(reuseIdentifier)
{
    selectionEnabled = false;
    // Sized before createCellContent because the layout reads width() and height().
    resize(int(DeviceProfile::current().width), 44);
    createCellContent();
}

void LiveDetailTableViewCell::createCellContent()
{
    const qreal w = width(), h = height();
    m_icon = new ImageView(Images::named(QStringLiteral("Media_live_play")), contentView());
    const QSizeF iconSize = ui::frame(m_icon).size();
    ui::setBackgroundColor(m_icon, Qt::transparent);
    ui::setTag(m_icon, kIconTag);
    // Centred vertically at x 12; in the 44-high cell an icon 20 tall sits at y 12.
    ui::setFrame(m_icon, QRectF(12, (h - iconSize.height()) / 2, iconSize.width(), iconSize.height()));
    m_icon->setVisible(false);

    const QPixmap vodImage = Images::named(QStringLiteral("Media_vod_play"));
    const QSizeF vodSize = Images::pointSize(vodImage);
    m_vodBtn = new Button(contentView());
    ui::setFrame(m_vodBtn,
                 QRectF(w - 10 - vodSize.width(), (h - vodSize.height()) / 2, vodSize.width(), vodSize.height()));
    m_vodBtn->setBackgroundImage(vodImage);
    ui::setBackgroundColor(m_vodBtn, Qt::transparent);
    m_vodBtn->setTitle(QStringLiteral("点播"));
    m_vodBtn->setTitleFont(ui::systemFont(15));
    m_vodBtn->setTitleColor(QColor(Qt::gray));
    m_vodBtn->setVisible(false);
    connect(m_vodBtn, &Button::clicked, this, [this] { vodBtnClick(); });

    const qreal left = iconSize.width() + 24;
    // The label runs from past the icon's slot to the button's left edge; the space is kept even
    // while icon and button are hidden, so the text never shifts.
    m_label = new Label(QRectF(left, 0, ui::frame(m_vodBtn).left() - left, h), contentView());
    ui::setBackgroundColor(m_label, Qt::transparent);
    m_label->setTextColor(QColor(Qt::gray));
    m_label->setFont(ui::systemFont(15));
    ui::setTag(m_label, kTextTag);
}

void LiveDetailTableViewCell::updataCellData(const QString &text, bool hasVod, bool isLivePaly)
{
    m_label->setText(text);
    m_vodBtn->setVisible(hasVod);
    m_icon->setVisible(isLivePaly);
    m_label->setTextColor(isLivePaly ? green() : QColor(Qt::gray));
}

void LiveDetailTableViewCell::vodBtnClick()
{
    if (m_delegate)
        m_delegate->vodPlayChooseWithIndex(ui::tag(m_vodBtn) - kVodTagBase);
}

// The module ---------------------------------------------------------------------------------------

LiveDetailViewController::LiveDetailViewController(qreal height, QObject *parent)
    : VideoModulePage(QStringLiteral("LiveDetailViewController"), height, parent)
{}

void LiveDetailViewController::viewDidLoad()
{
    VideoModulePage::viewDidLoad();
    m_currentLiveCount = 0;
    // Tab 1 is today in dateForTab, so the strip first highlights today.
    m_currentSelectWeek = 1;
    m_liveDataArr.clear();
    auto *table = new TableView(QRectF(0, 0, DeviceProfile::current().width, pageHeight()), TableView::Style::Plain);
    ui::setBackgroundColor(table, Qt::transparent);
    table->separatorColor = Qt::transparent;
    table->setDataSource(this);
    table->setDelegate(this);
    ui::addSubview(view(), table);
    m_tableView = table;
    table->reloadData();
    m_isTodayEpg = true;
}

LiveDetailViewDelegate *LiveDetailViewController::screen() const
{
    // A module delegate that does not implement LiveDetailViewDelegate yields null, and the
    // notices to the screen are skipped.
    return dynamic_cast<LiveDetailViewDelegate *>(moduleDelegate());
}

QDate LiveDetailViewController::dateForTab(int index, const QDate &today)
{
    // Tab 0 is yesterday, tab 1 today, tab 6 five days ahead.
    return today.addDays(index - 1);
}

int LiveDetailViewController::getCurrentWeekDay(const QDate &today)
{
    // Qt counts Monday 1 to Sunday 7; the shift gives Sunday 1, Monday 2, Saturday 7.
    return today.dayOfWeek() % 7 + 1;
}

void LiveDetailViewController::requestLiveEpgWithChinnelId(const QString &channelId, const QString &date,
                                                           const QString &identity)
{
    record(QStringLiteral("requestLiveEpgWithChinnelId"), {channelId, date, identity});
    // weekLiveClick clears the list first, so a day change always passes this check.
    if (!m_liveDataArr.isEmpty())
        return;
    m_videoChannelID = channelId;
    RemoteServerManager &manager = RemoteServerManager::shareInstance();
    const QString url = RequestQuery(manager.baseRequestURLString(QStringLiteral("epg.channelEpg")))
                            .keyPair()
                            .add(QStringLiteral("channelId"), channelId)
                            .add(QStringLiteral("dates"), date)
                            .add(QStringLiteral("type"), QStringLiteral("iPhone"))
                            .url();
    auto *relay = new ReplyRelay(
        this,
        [this, identity](const QJsonValue &reply, QObject *from) {
            // Each request gets a new relay, and older relays fail this identity test, so their
            // replies are dropped.
            if (from == m_latestRequest)
                didReceiveGuide(reply, identity);
        },
        [this](QObject *from) {
            // The second callback also answers only for the latest relay and touches the view only
            // once it is loaded.
            if (from == m_latestRequest && isViewLoaded())
                hideBusyHUDs(view());
        });
    m_latestRequest = relay;
    manager.setRemoteDelegate(relay);
    manager.asyncPostRequestWithString(url, {}, identity);
    BusyHUD(view(), true);
}

int LiveDetailViewController::onAirRow(const QList<VideoListModel> &entries, const QString &now)
{
    const int current = clockNumber(now);
    int found = -1;
    // Entries are taken in start order; a row matches when now is at or after its start and before
    // the next start. With starts 19:00, 19:30 and 21:00 and now 20:15, only row 1 matches; before
    // 19:00 none does and -1 is returned.
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const int start = clockNumber(RecordJson::keyText(entries.at(i).startTime));
        const bool last = i + 1 == entries.size();
        if (start <= current && (last || current < clockNumber(RecordJson::keyText(entries.at(i + 1).startTime))))
            found = int(i);
    }
    return found;
}

void LiveDetailViewController::matchCurrentPlayEpgWithData(const QList<VideoListModel> &entries)
{
    const int row = onAirRow(entries, CommonMethod::getCurrentSystemTime());
    // With nothing on air, m_currentLiveCount keeps its value, 0 after a day change.
    if (row < 0)
        return;
    m_currentLiveCount = row;
    if (LiveDetailViewDelegate *delegate = screen())
        delegate->currentPlayLiveWithData(entries.at(row));
}

void LiveDetailViewController::didReceiveGuide(const QJsonValue &reply, const QString &identity)
{
    const LiveDetailModel model(CommonMethod::validateResult(reply, QStringLiteral("tolva")));
    const bool today = identity == kTodayIdentity;
    // Replies under any other identity are dropped.
    if (!today && identity != kWeekIdentity)
        return;
    if (today)
        matchCurrentPlayEpgWithData(model.epgArr);
    m_liveDataArr = model.epgArr;
    if (!m_tableView)
        return;
    m_tableView->reloadData();
    hideBusyHUDs(view());
    // Today's guide scrolls to the on-air row, another day to the top; an empty list skips the
    // scroll.
    const int row = today ? m_currentLiveCount : 0;
    if (row >= 0 && row < m_liveDataArr.size())
        m_tableView->scrollToRowAtTop(IndexPath::forRow(row, 0), false);
}

void LiveDetailViewController::weekLiveClick(int index)
{
    // Only the seven day tabs, 0 to 6, are accepted.
    if (index < 0 || index > 6)
        return;
    m_currentSelectWeek = index;
    m_currentLiveCount = 0;
    m_isTodayEpg = index == 1;
    const QDate date = dateForTab(index, WallClock::now().date());
    m_liveDataArr.clear();
    if (m_tableView)
        m_tableView->reloadData(); // the strip is rebuilt with the tapped tab green
    requestLiveEpgWithChinnelId(m_videoChannelID, date.toString(QStringLiteral("yyyy-MM-dd")),
                                m_isTodayEpg ? kTodayIdentity : kWeekIdentity);
}

QWidget *LiveDetailViewController::viewForHeader(TableView *, int)
{
    const qreal w = DeviceProfile::current().width;
    auto *strip = new View(QRectF(0, 0, w, kStripHeight));
    ui::setBackgroundColor(strip, Qt::white);
    // The labels for today's weekday, 1 to 7; a missing entry gives empty titles.
    const QStringList titles = MediaPlayDefault::allWeekSortType().value(getCurrentWeekDay(WallClock::now().date()));
    for (int i = 0; i < 7; ++i) {
        auto *button = new Button(strip);
        // Each tab is a seventh of the width; the strip is rebuilt on every header request, so its
        // colours follow m_currentSelectWeek.
        ui::setFrame(button, QRectF(i * w / 7, 0, w / 7, kStripHeight));
        ui::setBackgroundColor(button, Qt::transparent);
        ui::setTag(button, kDayTabTag + i);
        button->setTitle(titles.value(i));
        button->setTitleFont(ui::systemFont(15));
        button->setTitleColor(i == m_currentSelectWeek ? green() : QColor(Qt::gray));
        connect(button, &Button::clicked, this, [this, i] { weekLiveClick(i); });
    }
    // A half-point green line along the strip's bottom edge.
    auto *line = new View(QRectF(0, 34.5, w, 0.5), strip);
    ui::setBackgroundColor(line, green());
    return strip;
}

TableViewCell *LiveDetailViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    auto *cell = qobject_cast<LiveDetailTableViewCell *>(table->dequeueReusableCell(kCellId));
    if (!cell)
        cell = new LiveDetailTableViewCell(kCellId);
    const int row = indexPath.row;
    if (row < 0 || row >= m_liveDataArr.size())
        return cell;
    const VideoListModel &entry = m_liveDataArr.at(row);
    // A programme offers 点播 only when it carries a videoId.
    const bool hasVod = !RecordJson::keyText(entry.videoId).isEmpty();
    // The on-air mark shows only on the today tab, since m_currentLiveCount comes from today's
    // guide.
    const bool isLivePlay = m_currentLiveCount == row && m_isTodayEpg;
    ui::setBackgroundColor(cell, Qt::transparent);
    ui::setTag(cell->vodBtn(), row + LiveDetailTableViewCell::kVodTagBase);
    cell->setLiveDetailDelegate(this);
    cell->updataCellData(
        QStringLiteral("%1  %2").arg(RecordJson::keyText(entry.startTime), RecordJson::keyText(entry.title)), hasVod,
        isLivePlay);
    // The separator is added once per cell and found again by tag when the cell is reused.
    if (!ui::viewWithTag(cell->contentView(), kLineTag)) {
        const qreal w = DeviceProfile::current().width;
        auto *line = new View(QRectF(0, 44.75 - 0.25, w, 0.5), cell->contentView());
        ui::setBackgroundColor(line, ui::rgb(200, 199, 204));
        ui::setTag(line, kLineTag);
    }
    return cell;
}

void LiveDetailViewController::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    // A row tap only clears the highlight; playback comes from the 点播 button.
    table->deselectRow(indexPath, false);
}

void LiveDetailViewController::vodPlayChooseWithIndex(int row)
{
    // The row comes from a button tag and may be stale after the list was cleared.
    if (row < 0 || row >= m_liveDataArr.size())
        return;
    if (LiveDetailViewDelegate *delegate = screen())
        delegate->vodPlayChooseWithData(m_liveDataArr.at(row));
}
