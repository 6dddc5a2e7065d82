/*
 * A panel listing the programmes now on air. OnAirPages owns the rows, fetches pages and calls
 * back to reload the table. Each row shows the first broadcast entry of its model and the model's
 * title. Cells build their tagged subviews once, then find them by tag to fill or clear them when
 * reused. A tap hands the channel id of that first entry to a weakly held delegate.
 */
#include "MovieHotLiveView.h"

#include "Controls.h"
#include "Images.h"

namespace {

QColor textGrey()
{
    return ui::rgb(117, 117, 117);
}

QColor lineGrey()
{
    return ui::rgb(136, 136, 136);
}

// A cell is made 320 points wide, before its table sizes it.
constexpr qreal kCreationWidth = 320;

// The tag is what later updates use to find this label again.
Label *addLabel(QWidget *into, const QRectF &frame, int tag, const QFont &font, const QColor &color)
{
    auto *label = new Label(frame, into);
    ui::setTag(label, tag);
    label->setFont(font);
    label->setTextColor(color);
    return label;
}

} // namespace

// The row ---------------------------------------------------------------------------------------

MovieHotLiveTableViewCell::MovieHotLiveTableViewCell(const QString &reuseIdentifier)
    : TableViewCell(reuseIdentifier)
{
    createCellContent();
}

void MovieHotLiveTableViewCell::createCellContent()
{
    auto *logo = new Button(QRectF(12, 17.5, 60, 40), contentView());
    ui::setTag(logo, kLogoTag);
    ui::setBackgroundColor(logo, Qt::transparent);
    logo->setAdjustsImageWhenHighlighted(false);
    logo->imageEdgeInsets = QMarginsF(10, 0, 10, 0);
    logo->layer().borderWidth = 0.5;
    logo->layer().borderColor = lineGrey();
    // The row takes the tap wherever it lands.
    ui::setUserInteractionEnabled(logo, false);

    addLabel(contentView(), QRectF(87, 17.5, 85, 15), kNameTag, ui::systemFont(15, true), Qt::white);
    addLabel(contentView(), QRectF(180, 19.25, 85, 15), kTimeTag, ui::systemFont(13), textGrey());
    addLabel(contentView(), QRectF(87, 36.5, kCreationWidth / 2, 15), kNowPlayingTag, ui::systemFont(14), textGrey());
    // Track and bar start empty; OnAirProgress::draw gives them their frames when the row is
    // filled.
    for (int tag : {kTrackTag, kBarTag}) {
        auto *line = new View(QRectF(), contentView());
        ui::setTag(line, tag);
        ui::setBackgroundColor(line, Qt::transparent);
    }
    // Each direct child of the content view is shown here: the logo, the three labels and the two
    // lines.
    for (QWidget *child : contentView()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        ui::showInParent(child);
}

void MovieHotLiveTableViewCell::updateCellContentWithData(const VideoListModel &data, const QJsonValue &title)
{
    // Every lookup is guarded, so a missing tag leaves that part unfilled. The logo shows the
    // default picture until the URL loads.
    if (auto *logo = ui::viewWithTag<Button>(contentView(), kLogoTag))
        logo->setImageWithUrl(QUrl(RecordJson::keyText(data.icon)), Button::Normal,
                              Images::named(QStringLiteral("Live_TVlogo_default")));
    if (auto *name = ui::viewWithTag<Label>(contentView(), kNameTag))
        name->setText(RecordJson::keyText(data.chaneseName));
    if (auto *time = ui::viewWithTag<Label>(contentView(), kTimeTag))
        time->setText(
            QStringLiteral("%1-%2").arg(RecordJson::keyText(data.startTime), RecordJson::keyText(data.endTime)));
    if (auto *nowPlaying = ui::viewWithTag<Label>(contentView(), kNowPlayingTag))
        nowPlaying->setText(QStringLiteral("正在播:%1").arg(RecordJson::keyText(title)));
    // The track starts at (77, 56) and is width() - 92 long: a 320-point row gives 228. This is
    // why cellForRow sets the row frame before filling it.
    OnAirProgress::draw(ui::viewWithTag(contentView(), kTrackTag), ui::viewWithTag(contentView(), kBarTag),
                        QPointF(77, 56), width() - 92, lineGrey(), data.percentage);
}

void MovieHotLiveTableViewCell::clearCellContent()
{
    if (auto *logo = ui::viewWithTag<Button>(contentView(), kLogoTag))
        logo->setImageWithUrl(QUrl(), Button::Normal, QPixmap());
    for (int tag : {kNameTag, kTimeTag, kNowPlayingTag})
        if (auto *label = ui::viewWithTag<Label>(contentView(), tag))
            label->setText(QString());
    for (int tag : {kTrackTag, kBarTag})
        if (QWidget *line = ui::viewWithTag(contentView(), tag))
            ui::setFrame(line, QRectF());
}

// The panel ---------------------------------------------------------------------------------------

MovieHotLiveView::MovieHotLiveView(const QRectF &frame, QWidget *parent)
    : View(frame, parent)
    , m_tableView(createTableView(QRectF(0, 0, frame.width(), frame.height())))
    , m_pages(this, m_tableView, [this] {
        // The QPointer makes the reload a no-op once the table is gone.
        if (m_tableView)
            m_tableView->reloadData();
    })
{
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    ui::addSubview(this, m_tableView);
    setExtraCellLineHidden(m_tableView);
    // The first page is asked for as soon as the panel is made.
    requestHotRecomendWithIdentity(OnAirPages::kFirstType);
}

// The pages' replies go to their own relays: a released panel gets none.
MovieHotLiveView::~MovieHotLiveView() = default;

TableView *MovieHotLiveView::createTableView(const QRectF &frame)
{
    // The table has no parent here; the constructor adds it to the panel afterwards.
    auto *table = new TableView(frame, TableView::Style::Plain);
    ui::setBackgroundColor(table, Qt::transparent);
    table->scrollsToTop = false;
    table->separatorInsetLeft = 0;
    // The static_cast in cellForRow depends on this registration, which gives every dequeued cell
    // this type.
    table->registerClass(kCellIdentifier, [] { return new MovieHotLiveTableViewCell(kCellIdentifier); });
    return table;
}

void MovieHotLiveView::setExtraCellLineHidden(TableView *table)
{
    if (!table)
        return;
    // Two separate zero-size views are made, since one widget can have only one parent and cannot
    // serve as both header and footer.
    for (bool header : {false, true}) {
        auto *empty = new View(QRectF());
        ui::setBackgroundColor(empty, Qt::transparent);
        if (header)
            table->setTableHeaderView(empty);
        else
            table->setTableFooterView(empty);
    }
}

void MovieHotLiveView::requestHotRecomendWithIdentity(const QString &identity)
{
    m_pages.request(identity);
}

int MovieHotLiveView::numberOfRows(TableView *, int)
{
    return int(hotLiveArray().size());
}

TableViewCell *MovieHotLiveView::cellForRow(TableView *table, const IndexPath &indexPath)
{
    auto *cell = static_cast<MovieHotLiveTableViewCell *>(table->dequeueReusableCell(kCellIdentifier));
    ui::setBackgroundColor(cell, Qt::transparent);
    // Filled at the row's width, which the track's end follows.
    ui::setFrame(cell, QRectF(0, 0, table->width(), 75));
    const int row = indexPath.row;
    // A row outside the list, or one with no broadcast entry, is cleared so nothing from an
    // earlier use remains.
    if (row < 0 || row >= hotLiveArray().size() || hotLiveArray().at(row).epgsArr.isEmpty()) {
        cell->clearCellContent();
        return cell;
    }
    const RecommemndListModel &item = hotLiveArray().at(row);
    cell->updateCellContentWithData(item.epgsArr.constFirst(), item.title);
    return cell;
}

void MovieHotLiveView::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    table->deselectRow(indexPath, false);
    const int row = indexPath.row;
    // A programme without a broadcast names no channel.
    if (row < 0 || row >= hotLiveArray().size() || hotLiveArray().at(row).epgsArr.isEmpty())
        return;
    // The channel id is the text of the first broadcast entry's englishName.
    const QString channelId = RecordJson::keyText(hotLiveArray().at(row).epgsArr.constFirst().englishName);
    // Once the delegate is released the tap is dropped.
    if (MovieHotLiveDelegate *delegate = m_delegate.get())
        delegate->movieHotLiveSelectWithChannelId(channelId);
}
