/*
 * Builds the cards of the on-air list and the list that shows them. An OnAirPages object pages the
 * records and reloads the table when rows change. Apart from the pages, the list asks the shared
 * RemoteServerManager once for the satellite channels and keeps them both as JSON and as models.
 * Each row dequeues or creates a card and refills it with setCellContentWithData, which removes
 * the card's broadcast buttons and builds up to two new ones. A tapped card passes its record, the
 * channel JSON and the list's type to the delegate.
 */
#include "LiveRecommendView.h"

#include "BusyHUD.h"
#include "CommonMethod.h"
#include "Controls.h"
#include "DeviceProfile.h"
#include "Images.h"
#include "RemoteServerManager.h"
#include "RequestQuery.h"

namespace {

// Mid grey used by the card's secondary labels and by the text inside its broadcast buttons.
QColor grey()
{
    return QColor::fromRgbF(0.5, 0.5, 0.5);
}

// Reads a JSON field as display text, as every label on the card does.
QString text(const QJsonValue &value)
{
    return RecordJson::keyText(value);
}

// Makes a transparent label inside into with the given tag, font size, colour and alignment; later
// code finds it again by that tag, not through a stored pointer.
Label *addLabel(QWidget *into, const QRectF &frame, int tag, qreal points, const QColor &color,
                Qt::Alignment alignment = Qt::AlignLeft)
{
    auto *label = new Label(frame, into);
    ui::setTag(label, tag);
    ui::setBackgroundColor(label, Qt::transparent);
    label->setFont(ui::systemFont(points));
    label->setTextColor(color);
    label->setTextAlignment(alignment);
    return label;
}

} // namespace

// The card --------------------------------------------------------------------------------------

RecommendTableCell::RecommendTableCell(const QString &reuseIdentifier, const QList<VideoListModel> &epgData)
    : TableViewCell(reuseIdentifier)
{
    // The constructor builds buttons for the data it is given, and setCellContentWithData builds
    // them again for each row it shows.
    createCellView();
    createEPGViewWithData(epgData);
}

void RecommendTableCell::createCellView()
{
    // The card is inset 7.5 on the left and is 128 high. It starts 5 from the top, which leaves 5
    // below it in the list's 138-point row.
    auto *card = new View(QRectF(7.5, 5, DeviceProfile::current().width - 7.5, 128), contentView());
    ui::setBackgroundColor(card, ui::rgb(226, 225, 231));
    ui::showInParent(card);
    // cellView must be set before createCellControls runs, because every control is added to it.
    cellView = card;
    createCellControls();
}

void RecommendTableCell::createCellControls()
{
    auto *poster = new ImageView(cellView);
    ui::setFrame(poster, QRectF(0, 0, 96, cellView->height()));
    ui::setTag(poster, kPosterTag);
    ui::setBackgroundColor(poster, Qt::transparent);
    // Labels start at x 113, 17 past the 96-wide poster, and run to the card's right edge.
    const qreal width = cellView->width() - 113;
    addLabel(cellView, QRectF(113, 13, width, 20), kTitleTag, 15, Qt::black);
    addLabel(cellView, QRectF(113, 33, width, 20), kDirectorTag, 14, grey());
    addLabel(cellView, QRectF(113, 53, width, 20), kActorTag, 14, grey());
    for (QWidget *child : cellView->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        ui::showInParent(child);
}

void RecommendTableCell::setCellContentWithData(const RecommemndListModel &model)
{
    // Each control is found by its tag; a missing control is skipped and the others are still
    // filled.
    if (auto *poster = ui::viewWithTag<ImageView>(cellView, kPosterTag)) {
        const QString bpic = text(model.bpic);
        // An empty bpic falls back to webImgLink.
        poster->setImageWithUrl(QUrl(bpic.isEmpty() ? text(model.webImgLink) : bpic),
                                Images::named(QStringLiteral("Tolva_Default_Small")));
    }
    if (auto *title = ui::viewWithTag<Label>(cellView, kTitleTag))
        title->setText(text(model.title));
    if (auto *director = ui::viewWithTag<Label>(cellView, kDirectorTag))
        director->setText(QStringLiteral("主持/导演：%1").arg(text(model.director)));
    if (auto *actor = ui::viewWithTag<Label>(cellView, kActorTag))
        actor->setText(QStringLiteral("嘉宾/演员：%1").arg(text(model.actor)));
    // Rebuilds the broadcast buttons from this record, so a reused card keeps none from its
    // previous row.
    createEPGViewWithData(model.epgsArr);
}

QList<Button *> RecommendTableCell::broadcastButtons() const
{
    QList<Button *> buttons;
    // Only tags kBroadcastTag and kBroadcastTag + 1 are searched, the two positions a card
    // creates; with no cellView the list is empty.
    for (int i = 0; i < 2; ++i)
        if (auto *button = cellView ? ui::viewWithTag<Button>(cellView, kBroadcastTag + i) : nullptr)
            buttons.append(button);
    return buttons;
}

void RecommendTableCell::createEPGViewWithData(const QList<VideoListModel> &epgs)
{
    // A reused card shows none of an earlier row's broadcasts.
    for (Button *old : broadcastButtons()) {
        // Clearing the tag first means no later lookup by tag can return the outgoing button.
        ui::setTag(old, 0);
        ui::removeFromSuperview(old);
    }
    // At most two buttons: with three broadcasts only the first two show, and an empty list leaves
    // the card with no buttons.
    for (int i = 0; i < qMin<qsizetype>(2, epgs.size()); ++i) {
        const VideoListModel &epg = epgs.at(i);
        // Buttons are 85 wide at x 113 and 211 (113 + 98), with 13 between them.
        auto *button = new Button(QRectF(113 + 98 * i, 80, 85, 35), cellView);
        ui::setTag(button, kBroadcastTag + i);
        ui::setBackgroundColor(button, Qt::yellow);
        button->setBackgroundImage(Images::named(QStringLiteral("Live_EPGBtn_normal")), Button::Normal);
        button->setBackgroundImage(Images::named(QStringLiteral("Live_EPGBtn_press")), Button::Highlighted);
        // The button itself is captured so epgBtnClick can read its position from its tag.
        connect(button, &Button::clicked, this, [this, button] { epgBtnClick(button); });

        auto *logo = new ImageView(button);
        ui::setFrame(logo, QRectF(10, 6, 15, 15));
        ui::setTag(logo, kLogoTag);
        ui::setBackgroundColor(logo, Qt::transparent);
        logo->setImageWithUrl(QUrl(text(epg.icon)), Images::named(QStringLiteral("Live_TVlogo_default")));
        addLabel(button, QRectF(29, 6, 54, 13), kChannelTag, 10, grey())->setText(text(epg.chaneseName));
        auto *track = new View(button);
        ui::setTag(track, kTrackTag);
        auto *bar = new View(button);
        ui::setTag(bar, kBarTag);
        // The progress track spans the button less 10 on each side: 85 - 20 = 65.
        const qreal trackWidth = 85 - 20;
        OnAirProgress::draw(track, bar, QPointF(10, 23), trackWidth, ui::rgb(112, 112, 114), epg.percentage);
        // Start and end labels split the track's width: the start at x 10, the end right-aligned
        // from 42.5 to 75.
        addLabel(button, QRectF(10, 25, 32.5, 10), kStartTag, 8, grey())->setText(text(epg.startTime));
        addLabel(button, QRectF(42.5, 25, 32.5, 10), kEndTag, 8, grey(), Qt::AlignRight)->setText(text(epg.endTime));
        // The button takes the tap wherever it lands on it.
        for (QWidget *child : button->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            ui::setUserInteractionEnabled(child, false);
            ui::showInParent(child);
        }
        ui::showInParent(button);
    }
}

void RecommendTableCell::epgBtnClick(Button *sender)
{
    // Position is tag minus kBroadcastTag, so 0 for the first button and 1 for the second. With no
    // delegate the tap does nothing.
    if (RecommendDelegate *delegate = m_delegate.get())
        delegate->selectRecommendEPGwithIndex(ui::tag(sender) - kBroadcastTag);
}

// The list ----------------------------------------------------------------------------------------

LiveRecommendView::LiveRecommendView(const QRectF &frame, uint type, QWidget *parent)
    : View(frame, parent)
    , recommendType(type)
    , m_tableView(createTableView(frame.height()))
    , m_pages(this, m_tableView, [this] {
        // m_pages is declared after m_tableView, so the table exists when it is handed over; the
        // reload is skipped once the QPointer reads null.
        if (m_tableView)
            m_tableView->reloadData();
    })
{
    // The channel request is sent under kChannelType, the only identity didReceiveResponse
    // handles.
    requestChannelWithIdentity(kChannelType);
}

LiveRecommendView::~LiveRecommendView()
{
    // The request layer keeps no reference to the list: a reply for a released one is dropped.
    hideBusyHUDs(this);
}

TableView *LiveRecommendView::createTableView(qreal height)
{
    // The table spans the full device width and takes the list's own height.
    auto *table = new TableView(QRectF(0, 0, DeviceProfile::current().width, height), TableView::Style::Grouped);
    ui::setBackgroundColor(table, Qt::transparent);
    table->separatorColor = Qt::transparent;
    table->scrollsToTop = false;
    table->setDataSource(this);
    table->setDelegate(this);
    ui::addSubview(this, table);
    return table;
}

void LiveRecommendView::requestHotRecomendWithType(uint, const QString &identity)
{
    m_pages.request(identity);
}

void LiveRecommendView::headRefreshing()
{
    m_pages.headRefreshing();
}

void LiveRecommendView::footRefreshing()
{
    m_pages.footRefreshing();
}

void LiveRecommendView::requestChannelWithIdentity(const QString &identity)
{
    // Channels load once per list. After liveChannelArr holds any, later calls send nothing, but
    // an empty reply or a failure leaves it empty, so the next call asks again.
    if (!liveChannelArr.isEmpty())
        return;
    RemoteServerManager &manager = RemoteServerManager::shareInstance();
    const QString url = RequestQuery(manager.baseRequestURLString(QStringLiteral("epg.liveCate")))
                            .keyPair()
                            .add(QStringLiteral("typeIds"), QStringLiteral("SATELLITE"))
                            .url();
    // Replies come back to this list through the shared manager, tagged with the identity passed
    // to the request.
    manager.setRemoteDelegate(this);
    manager.asyncPostRequestWithString(url, {}, identity);
}

void LiveRecommendView::didReceiveResponse(const QJsonValue &reply, const QString &identity)
{
    // Only channel replies are handled here; any other identity is ignored.
    if (identity != kChannelType)
        return;
    // The first page's busy indicator goes with the channel reply, whichever comes first.
    hideBusyHUDs(this);
    const QJsonArray groups =
        RecordJson::arrayAt(CommonMethod::validateResult(reply, QStringLiteral("tolva")), QLatin1String("list"));
    // Only the first group's channels are kept; a reply with no groups gives an empty array.
    m_liveChannelJson = groups.isEmpty() ? QJsonArray() : RecordJson::arrayAt(groups.at(0), QLatin1String("channels"));
    // The models are read from the same JSON that is stored, so both hold the same channels in the
    // same order.
    liveChannelArr = RecordJson::listOf<ChannelEpgModel>(m_liveChannelJson);
}

void LiveRecommendView::didFailReceiveRemoteResponseWithError(const RemoteError &, const QString &identity)
{
    // A failed channel request only hides the indicator and leaves the channel list as it was.
    if (identity == kChannelType)
        hideBusyHUDs(this);
}

int LiveRecommendView::numberOfRows(TableView *, int)
{
    return int(recommendArray().size());
}

TableViewCell *LiveRecommendView::cellForRow(TableView *table, const IndexPath &indexPath)
{
    const int row = indexPath.row;
    // An out-of-range row gets an empty record, so the card is filled with blanks rather than
    // indexing past the end.
    const RecommemndListModel record =
        row >= 0 && row < recommendArray().size() ? recommendArray().at(row) : RecommemndListModel();
    auto *cell = static_cast<RecommendTableCell *>(table->dequeueReusableCell(kCellIdentifier));
    // A new card is made only when none can be reused. It first builds buttons from this record's
    // broadcasts, and setCellContentWithData then builds them again.
    if (!cell)
        cell = new RecommendTableCell(kCellIdentifier, record.epgsArr);
    cell->setCellContentWithData(record);
    ui::setBackgroundColor(cell, Qt::transparent);
    return cell;
}

void LiveRecommendView::didSelectRow(TableView *, const IndexPath &indexPath)
{
    // The card stays selected, as the tab leaves it.
    const int row = indexPath.row;
    if (row < 0 || row >= recommendArray().size())
        return;
    // The record is copied before the delegate call and passed on with the channel JSON and this
    // list's type.
    const RecommemndListModel record = recommendArray().at(row);
    if (LiveRecommendDelegate *delegate = m_delegate.get())
        delegate->liveRecommendToPlay(record, m_liveChannelJson, recommendType);
}
