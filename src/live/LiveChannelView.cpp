/*
 * Shows one tab of the channel list. It asks the shared request manager for the tab's channel
 * group, turns the first group of the reply into channel models, and feeds them to a table of logo
 * rows. For kind 2 it feeds a table of text rows beside a narrow province column instead. The page
 * keeps each model list alongside the JSON it came from, because a tap hands both to the caller's
 * block. For kind 2 the reply is split by province, and tapping a province swaps the group the
 * right table shows. Replies count only under the kChannelType identity, since other pages may
 * share the manager.
 */
#include "LiveChannelView.h"
#include "AppTheme.h"

#include "BusyHUD.h"
#include "CommonMethod.h"
#include "Controls.h"
#include "CustomControls.h"
#include "DeviceProfile.h"
#include "Images.h"
#include "LiveDefault.h"
#include "RemoteServerManager.h"
#include "RequestQuery.h"
#include "Scheduler.h"
#include "ToolUtil.h"

namespace {

// Each identifier is registered with its own cell factory in the page constructor; the casts in
// cellForRow depend on that pairing.
const QString kChannelCellId = QStringLiteral("LIVECHANNELCELL");
const QString kPlaceCellId = QStringLiteral("LIVE_PLACE_CHANNELCELL");
const QString kCityCellId = QStringLiteral("CITYCELL");

QColor grey()
{
    return QColor::fromRgbF(0.5, 0.5, 0.5);
}

QString text(const QJsonValue &value)
{
    return RecordJson::keyText(value);
}

// Name and programme lines, tags 15-17, as both rows show them.
void addTextLines(QWidget *into, qreal x, qreal width)
{
    // Three labels stacked 17 points apart at y 5, 22 and 39, tagged kNameTag, +1 and +2: the name
    // in black 15-point, then two programme lines in grey 13-point. fillTextLines finds them again
    // by these tags, so tags and order must stay in step.
    for (int i = 0; i < 3; ++i) {
        auto *label = new Label(QRectF(x, 5 + 17 * i, width, 17), into);
        ui::setTag(label, LiveChannelCell::kNameTag + i);
        ui::setBackgroundColor(label, Qt::transparent);
        label->setFont(ui::systemFont(i == 0 ? 15 : 13));
        label->setTextColor(i == 0 ? QColor(Qt::black) : grey());
    }
}

// A channel without programme lines shows them empty; past the second they are not shown.
void fillTextLines(QWidget *in, const ChannelEpgModel &model)
{
    auto line = [&](int index) {
        // Past the end of epgsArr a line is blanked, so a recycled cell never keeps text from an
        // earlier channel; a model with one entry leaves the last line empty.
        if (index >= model.epgsArr.size())
            return QString();
        const VideoListModel &entry = model.epgsArr.at(index);
        return QStringLiteral("%1 %2").arg(text(entry.startTime), text(entry.title));
    };
    if (auto *name = ui::viewWithTag<Label>(in, LiveChannelCell::kNameTag))
        name->setText(text(model.zh_name));
    if (auto *first = ui::viewWithTag<Label>(in, LiveChannelCell::kNameTag + 1))
        first->setText(line(0));
    if (auto *second = ui::viewWithTag<Label>(in, LiveChannelCell::kNameTag + 2))
        second->setText(line(1));
}

// The channels of the first group of the reply's list.
QJsonArray firstGroupChannels(const QJsonValue &payload)
{
    const QJsonArray groups = RecordJson::arrayAt(payload, QLatin1String("list"));
    // A payload without groups yields no channels; groups after the first are ignored.
    if (groups.isEmpty())
        return {};
    return RecordJson::arrayAt(groups.at(0), QLatin1String("channels"));
}

// Models keep the reply's order, so entry i of the list and entry i of the JSON array describe the
// same channel.
QList<ChannelEpgModel> models(const QJsonArray &channels)
{
    QList<ChannelEpgModel> list;
    list.reserve(channels.size());
    for (const QJsonValue &channel : channels)
        list.append(ChannelEpgModel(channel));
    return list;
}

} // namespace

// Cells ---------------------------------------------------------------------------------

LiveChannelCell::LiveChannelCell(const QString &reuseIdentifier)
    : TableViewCell(reuseIdentifier)
{
    ImageView *logo = CustomControls::createImgView(QRectF(13, 5, 50, 50), QPixmap(), kLogoTag);
    // The row takes the tap wherever it lands.
    ui::setUserInteractionEnabled(logo, false);
    ui::addSubview(contentView(), logo);
    // Text starts at x 90, right of the 50-wide logo at x 13, and takes half the device width.
    addTextLines(contentView(), 90, DeviceProfile::current().width / 2);
}

void LiveChannelCell::setCellContentWithImageString(const QJsonValue &imageString, const ChannelEpgModel &model)
{
    if (auto *logo = ui::viewWithTag<ImageView>(contentView(), kLogoTag))
        logo->setImageWithUrl(QUrl(text(imageString)), Images::named(QStringLiteral("Live_TVlogo_default")));
    fillTextLines(contentView(), model);
}

LivePlaceChannelCell::LivePlaceChannelCell(const QString &reuseIdentifier, qreal width)
    : TableViewCell(reuseIdentifier)
{
    // Without a logo the text starts at 15; width is the table's width, so 75 points stay clear on
    // the right.
    addTextLines(contentView(), 15, width - 75);
}

void LivePlaceChannelCell::setCellContentWithEpgModel(const ChannelEpgModel &model)
{
    fillTextLines(contentView(), model);
}

// The page -------------------------------------------------------------------------------

QStringList LiveChannelView::provinceList()
{
    // This order is the order of the province column and of cityArray; a channel's city must equal
    // one of these strings exactly to be shown.
    return QStringList{"北京", "上海", "天津重庆", "安徽", "福建", "甘肃", "贵州", "广东", "黑龙江", "河北", "河南",
                       "湖北", "湖南", "海南",     "江苏", "江西", "吉林", "辽宁", "青海", "山东",   "山西", "陕西",
                       "四川", "台湾", "云南",     "浙江", "内蒙", "宁夏", "新疆", "西藏", "广西",   "其他"};
}

LiveChannelView::LiveChannelView(const QRectF &frame, uint type, QWidget *parent)
    : View(frame, parent)
    , channelType(type)
    , m_height(frame.height())
{
    const qreal width = DeviceProfile::current().width;
    // Kind 2 is the local stations: the channel table moves right of a 70-wide province column, so
    // on a 375-wide device it spans x 70 to 375.
    const bool place = channelType == 2;
    auto *table = new TableView(place ? QRectF(70, 0, width - 70, m_height) : QRectF(0, 0, width, m_height),
                                TableView::Style::Grouped);
    ui::setTag(table, kTableTag);
    ui::setBackgroundColor(table, Qt::transparent);
    table->scrollsToTop = false;
    // Read after the frame is set, so the place-row factory gets the table's real width, device
    // width minus 70 for kind 2.
    const qreal cellWidth = ui::frame(table).width();
    table->registerClass(kChannelCellId, [] { return new LiveChannelCell(kChannelCellId); });
    table->registerClass(kPlaceCellId, [cellWidth] { return new LivePlaceChannelCell(kPlaceCellId, cellWidth); });
    table->setDataSource(this);
    table->setDelegate(this);
    ui::addSubview(this, table);
    tableView = table;
    // Other kinds stop here with cityTable null; every method that touches it checks first.
    if (!place)
        return;

    auto *cities = new TableView(QRectF(0, 0, 70, m_height), TableView::Style::Grouped);
    ui::setTag(cities, kCityTableTag);
    ui::setBackgroundColor(cities, Qt::transparent);
    cities->showsVerticalScrollIndicator = false;
    cities->separatorColor = Qt::transparent;
    // A city row holds one unnamed label, which cellForRow finds as the content view's Label
    // child.
    cities->registerClass(kCityCellId, [] {
        auto *cell = new TableViewCell(kCityCellId);
        ui::setBackgroundColor(cell, Qt::transparent);
        auto *label = new Label(QRectF(0, 0, 67, 40), cell->contentView());
        ui::setBackgroundColor(label, Qt::transparent);
        label->setTextColor(Qt::black);
        label->setTextAlignment(Qt::AlignHCenter);
        return cell;
    });
    cities->setDataSource(this);
    cities->setDelegate(this);
    ui::addSubview(this, cities);
    cityTable = cities;
}

LiveChannelView::~LiveChannelView()
{
    // The request layer keeps no reference to a page: a reply for a released page is dropped.
    hideBusyHUDs(this);
}

void LiveChannelView::requestChannelWithType(uint type, const QString &identity)
{
    // A page that already has channels does not ask again, so reselecting the tab sends nothing;
    // after a failure the list is empty and the next call retries.
    if (!liveChannelArr.isEmpty())
        return;
    // type indexes the category words; an index outside them gives an empty typeIds.
    const QString typeIds = LiveDefault::liveChannelCategoryType().value(int(type));
    RemoteServerManager &manager = RemoteServerManager::shareInstance();
    const QString url = RequestQuery(manager.baseRequestURLString(QStringLiteral("epg.liveCate")))
                            .keyPair()
                            .add(QStringLiteral("typeIds"), typeIds)
                            .url();
    // The manager has one delegate, so this page takes it before sending; replies meant for others
    // may then reach it and are filtered by identity.
    manager.setRemoteDelegate(this);
    manager.asyncPostRequestWithString(url, {}, identity);
    BusyHUD(this, true);
}

void LiveChannelView::didReceiveResponse(const QJsonValue &reply, const QString &identity)
{
    // Only this page's own list; what others sent while it was the delegate is theirs.
    if (identity != kChannelType)
        return;
    const QJsonValue payload = CommonMethod::validateResult(reply, QStringLiteral("tolva"));
    // Both lists are cleared before refilling, so a reply without channels shows an empty table
    // rather than the old one.
    liveChannelArr.clear();
    m_liveChannelJson = {};
    hideBusyHUDs(this);
    const QJsonArray channels = firstGroupChannels(payload);
    // Kind 2 splits the channels by province and shows the first province; other kinds show them
    // as one list.
    if (channelType == 2)
        groupByProvince(channels);
    else
        showChannels(channels);
    if (tableView)
        tableView->reloadData();
}

void LiveChannelView::didFailReceiveRemoteResponseWithError(const RemoteError &, const QString &identity)
{
    // The list stays empty, so the next selection of the tab asks again; the request layer
    // shows its toast, and the spinner must not outlive the request.
    if (identity == kChannelType)
        hideBusyHUDs(this);
}

void LiveChannelView::showChannels(const QJsonArray &channels)
{
    // The JSON and the models are set together so they stay parallel.
    m_liveChannelJson = channels;
    liveChannelArr = models(channels);
}

void LiveChannelView::groupByProvince(const QJsonArray &channels)
{
    cityArray.clear();
    m_cityJson.clear();
    // Every province scans all channels, so groups follow provinceList order and keep reply order
    // inside; a channel whose city matches no province is dropped. Channels from the 2nd and 5th
    // provinces give two groups, and the 2nd province's group is shown first.
    for (const QString &province : provinceList()) {
        QJsonArray group;
        for (const QJsonValue &channel : channels)
            if (RecordJson::keyText(channel.toObject().value(QLatin1String("city"))) == province)
                group.append(channel);
        if (!group.isEmpty()) {
            m_cityJson.append(group);
            cityArray.append(models(group));
        }
    }
    // The divider at x 69 marks the column's right edge and is created only on the first reply.
    if (!m_line) {
        m_line = new View(QRectF(69, 0, 1, m_height), this);
        ui::setBackgroundColor(m_line, AppTheme::selectionGreen());
        ui::showInParent(m_line);
    }
    if (cityTable)
        cityTable->reloadData();
    // No station in a known province: an empty list.
    if (!cityArray.isEmpty()) {
        liveChannelArr = cityArray.first();
        m_liveChannelJson = m_cityJson.first();
    }
}

void LiveChannelView::selectProvince(int row)
{
    // Taps outside the groups are ignored, keeping both parallel lists in range.
    if (row < 0 || row >= cityArray.size())
        return;
    liveChannelArr = cityArray.at(row);
    m_liveChannelJson = m_cityJson.at(row);
    // The reload is handed to Scheduler with no delay rather than done inside the city table's
    // tap; the check covers a table released before it runs.
    Scheduler::after(0, this, [this] {
        if (tableView)
            tableView->reloadData();
    });
}

int LiveChannelView::numberOfRows(TableView *table, int)
{
    // Both tables share this data source and are told apart by tag.
    if (ui::tag(table) == kCityTableTag)
        return int(cityArray.size());
    return int(liveChannelArr.size());
}

qreal LiveChannelView::heightForRow(TableView *table, const IndexPath &)
{
    return ui::tag(table) == kCityTableTag ? 40 : 60;
}

TableViewCell *LiveChannelView::cellForRow(TableView *table, const IndexPath &indexPath)
{
    const int row = indexPath.row;
    if (ui::tag(table) == kCityTableTag) {
        TableViewCell *cell = table->dequeueReusableCell(kCityCellId);
        auto *label = cell->contentView()->findChild<Label *>();
        // A province row shows its first channel's city, which equals the province name because
        // empty groups are never stored.
        if (label && row >= 0 && row < cityArray.size() && !cityArray.at(row).isEmpty())
            label->setText(text(cityArray.at(row).first().city));
        return cell;
    }
    const bool inRange = row >= 0 && row < liveChannelArr.size();
    // A row past the list gets an empty model so the cell is still filled.
    const ChannelEpgModel channel = inRange ? liveChannelArr.at(row) : ChannelEpgModel();
    if (channelType == 2) {
        auto *cell = static_cast<LivePlaceChannelCell *>(table->dequeueReusableCell(kPlaceCellId));
        cell->setCellContentWithEpgModel(channel);
        return cell;
    }
    auto *cell = static_cast<LiveChannelCell *>(table->dequeueReusableCell(kChannelCellId));
    cell->setCellContentWithImageString(channel.icon, channel);
    return cell;
}

void LiveChannelView::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    const int row = indexPath.row;
    if (ui::tag(table) == kCityTableTag) {
        selectProvince(row);
        return;
    }
    // The highlight is cleared before the range check, so a stale row does not stay selected
    // either.
    table->deselectRow(indexPath, true);
    if (row < 0 || row >= liveChannelArr.size())
        return;
    // Copies: the block may open a screen that outlives this page's current list.
    const ChannelEpgModel channel = liveChannelArr.at(row);
    const QList<ChannelEpgModel> list = liveChannelArr;
    const QJsonArray listJson = m_liveChannelJson;
    if (liveChannelBlock)
        liveChannelBlock(channel, list, row, listJson);
    // The name goes to the history after the block runs, whether or not a block is set.
    ToolUtil::writeTVHistoryPlist(text(channel.zh_name));
}
