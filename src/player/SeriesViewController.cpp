/*
 * The episode module under the player; its class type picks the layout. "T" and "C" give a grid of
 * numbered episode buttons whose header holds a source strip and a section strip. "M" gives a
 * table of sources with cast buttons. Anything else gives a table of episode rows under the same
 * two strips. requestSourceWithType fetches video.detail; that reply fills sourceArr and asks
 * video.drama for the first source's episodes. That reply replaces seriesModels, resets the shown
 * section and reloads. Picks from strips, cells and rows update the shared counters (source,
 * section, its first episode and size, chosen position) and tell the SeriesPlayDelegate.
 */
#include "SeriesViewController.h"

#include "AppManager.h"
#include "CommonMethod.h"
#include "CustomControls.h"
#include "DeviceProfile.h"
#include "EpisodeSections.h"
#include "MediaPlayDefault.h"
#include "PlaySignature.h"
#include "RemoteServerManager.h"
#include "RequestQuery.h"

namespace {

qreal screenWidth()
{
    return DeviceProfile::current().width;
}

// Caption for a strip ("source" or "section" text): a transparent 15-point black label,
// left-aligned, found later by its tag.
Label *stripLabel(const QRectF &frame, int tag)
{
    Label *label = CustomControls::createLabelWithFrame(frame, ui::systemFont(15), Qt::black, uint(tag));
    ui::setBackgroundColor(label, Qt::transparent);
    label->setTextAlignment(Qt::AlignLeft);
    return label;
}

// A horizontally scrolling strip without indicators; delegate may be null, as for the table
// header's strips.
ScrollView *makeStrip(QWidget *parent, const QRectF &frame, ScrollViewDelegate *delegate)
{
    auto *strip = new ScrollView(frame, parent);
    ui::setBackgroundColor(strip, Qt::transparent);
    strip->showsHorizontalScrollIndicator = false;
    strip->showsVerticalScrollIndicator = false;
    strip->scrollEnabled = true;
    strip->setDelegate(delegate);
    strip->show();
    return strip;
}

} // namespace

// The strips -------------------------------------------------------------------------------------

namespace SeriesStrip {

// Rebuilds a strip from titles. Button i sits at x = tabWidth × i with tag tagBase + i, and the
// content is tabWidth × count wide. With tabWidth 60, three titles land at 0, 60 and 120 in a
// 180-wide content. A chosen index outside the titles leaves every button grey.
void fill(ScrollView *strip, const QStringList &titles, int chosen, int tagBase, qreal tabWidth,
          const std::function<void(Button *)> &onTap)
{
    // A strip already destroyed (null QPointer) is skipped.
    if (!strip)
        return;
    // Buttons from the previous fill are removed first, so a refill never stacks two sets.
    for (Button *old : strip->contentView()->findChildren<Button *>(Qt::FindDirectChildrenOnly))
        ui::removeFromSuperview(old);
    const qreal h = strip->height();
    for (int i = 0; i < titles.size(); ++i) {
        auto *button = new Button(QRectF(tabWidth * i, 0, tabWidth, h));
        ui::setBackgroundColor(button, Qt::transparent);
        button->setTitle(titles.at(i));
        button->setTitleColor(i == chosen ? SeriesColors::markGreen() : SeriesColors::systemGrey());
        button->setTitleFont(ui::systemFont(15));
        ui::setTag(button, tagBase + i);
        // The button is the sender and the strip the context, so the connection ends when either
        // is destroyed.
        QObject::connect(button, &Button::clicked, strip, [button, onTap] { onTap(button); });
        strip->addSubview(button);
        button->show();
    }
    strip->setContentSize(QSizeF(tabWidth * titles.size(), h));
}

// Titles keep sourceArr's order, so tag − kSourceTagBase is the source's index in that list.
QStringList sourceTitles(const QList<MoviePlayDetailModel> &sources)
{
    QStringList titles;
    for (const MoviePlayDetailModel &source : sources)
        titles << RecordJson::keyText(source.key);
    return titles;
}

} // namespace SeriesStrip

// The grid's header -------------------------------------------------------------------------------

SeriesHeadReusableView::SeriesHeadReusableView(QWidget *parent)
    : CollectionReusableView(parent)
{
    // A fixed header of screen width × kHeaderHeight. The source row sits at y 0 and the section
    // row at y 36, each 36 tall, with a 45-wide caption at x 10 and a strip from x 55 ending 10
    // short of the right edge.
    ui::setFrame(this, 0, 0, screenWidth(), SeriesViewController::kHeaderHeight);
    createSourceView();
    createSeriesView();
}

void SeriesHeadReusableView::createSourceView()
{
    ui::addSubview(this, stripLabel(QRectF(10, 0, 45, 36), kSourceLabelTag));
    // The header is this strip's scroll delegate.
    m_sourceView = makeStrip(this, QRectF(55, 0, screenWidth() - 65, 36), this);
    ui::setTag(m_sourceView, kSourceStripTag);
}

void SeriesHeadReusableView::createSeriesView()
{
    ui::addSubview(this, stripLabel(QRectF(10, 36, 45, 36), kSeriesLabelTag));
    m_seriesView = makeStrip(this, QRectF(55, 36, screenWidth() - 65, 36), this);
    ui::setTag(m_seriesView, kSeriesStripTag);
}

void SeriesHeadReusableView::updateSourceCellWithData(const QList<MoviePlayDetailModel> &sources, int index)
{
    SeriesStrip::fill(m_sourceView, SeriesStrip::sourceTitles(sources), index, SeriesStrip::kSourceTagBase, tabWidth,
                      [this](Button *b) { sourceChooseClick(b); });
}

void SeriesHeadReusableView::updateSeriesCellWithData(const QList<MoviePlayDetailModel> &series, int index)
{
    // Section titles are derived from the episode count alone. value() leaves a caption empty when
    // the default list is short.
    SeriesStrip::fill(m_seriesView, EpisodeSections::titles(series.size()), index, SeriesStrip::kSectionTagBase,
                      tabWidth, [this](Button *b) { seriesChooseClick(b); });
    const QStringList labels = MediaPlayDefault::playSourceAndSeriesType();
    if (auto *source = ui::viewWithTag<Label>(this, kSourceLabelTag))
        source->setText(labels.value(0));
    if (auto *section = ui::viewWithTag<Label>(this, kSeriesLabelTag))
        section->setText(labels.value(1));
}

// The delegate gets tag − kSourceTagBase, the source's index in the list given to fill.
void SeriesHeadReusableView::sourceChooseClick(Button *sender)
{
    const int tag = ui::tag(sender);
    // The tapped button's left edge ends 95 points from the strip's left edge.
    m_sourceView->scrollRectToVisible(
        QRectF((tag - 102) * tabWidth + 55, 0, m_sourceView->width(), m_sourceView->height()), true);
    if (SeriesHeadDelegate *delegate = m_delegate.get())
        delegate->sourceSelectWithPageIndex(tag - SeriesStrip::kSourceTagBase);
}

void SeriesHeadReusableView::seriesChooseClick(Button *sender)
{
    const int tag = ui::tag(sender);
    // The title is read here because the delegate receives the section's text, which it parses
    // into origin and count.
    const QString title = sender->titleForState(Button::Normal);
    m_seriesView->scrollRectToVisible(
        QRectF((tag - 202) * tabWidth + 55, 0, m_seriesView->width(), m_seriesView->height()), true);
    if (SeriesHeadDelegate *delegate = m_delegate.get())
        delegate->seriesSectionSelect(title, tag - SeriesStrip::kSectionTagBase);
}

// The module --------------------------------------------------------------------------------------

SeriesViewController::SeriesViewController(qreal height, const QString &classType, QObject *parent)
    : VideoModulePage(QStringLiteral("SeriesViewController"), height, parent)
    , m_classType(classType)
{}

// "T" or "C" gives Grid, "M" gives SourceList, and any other text, including an empty one, gives
// EpisodeList.
SeriesViewController::Mode SeriesViewController::mode() const
{
    if (m_classType == QLatin1String("T") || m_classType == QLatin1String("C"))
        return Mode::Grid;
    if (m_classType == QLatin1String("M"))
        return Mode::SourceList;
    return Mode::EpisodeList;
}

void SeriesViewController::viewDidLoad()
{
    VideoModulePage::viewDidLoad();
    // Clearing sourceArr is what lets requestSourceWithType fetch again for a freshly built view;
    // it refuses while sources are held.
    sourceArr.clear();
    currentPageCount = currentSourceIndex = currentSeriesIndex = currentSelectCount = 0;
    if (mode() == Mode::Grid)
        createCollectionView();
    else
        createTableView();
}

void SeriesViewController::createTableView()
{
    // A grouped table over the whole page, with this controller as data source and delegate.
    m_tableView = new TableView(QRectF(0, 0, screenWidth(), viewHeight()), TableView::Style::Grouped, view());
    ui::setBackgroundColor(m_tableView, Qt::transparent);
    m_tableView->scrollEnabled = true;
    m_tableView->separatorInsetLeft = 0;
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->show();
}

void SeriesViewController::createCollectionView()
{
    // Items of 52×31 with 10 of inset and spacing. A 320-wide screen leaves 300, exactly five
    // items per line (5×52 + 4×10).
    FlowLayout layout;
    layout.itemSize = QSizeF(52, 31);
    layout.sectionInset = QMarginsF(10, 10, 10, 10);
    layout.minimumInteritemSpacing = 10;
    layout.minimumLineSpacing = 10;
    layout.headerReferenceSize = QSizeF(screenWidth(), kHeaderHeight);
    layout.scrollDirection = FlowLayout::Direction::Vertical;
    m_collectionView = new CollectionView(QRectF(0, 0, screenWidth(), viewHeight()), layout, view());
    ui::setBackgroundColor(m_collectionView, Qt::transparent);
    m_collectionView->showsHorizontalScrollIndicator = false;
    m_collectionView->showsVerticalScrollIndicator = false;
    // cellForItem and viewForSupplementaryElement static_cast what they dequeue, which holds only
    // because these factories are registered.
    m_collectionView->registerClass(kCollectionCellIdentifier, [] { return new SeriesCollectionViewCell; });
    m_collectionView->registerSupplementaryClass(CollectionElementKind::Header, kHeaderIdentifier,
                                                 [] { return new SeriesHeadReusableView; });
    m_collectionView->setDataSource(this);
    m_collectionView->setDelegate(this);
    m_collectionView->show();
}

// Requests ------------------------------------------------------------------------------------------

void SeriesViewController::requestSourceWithType(const QString &type, const QString &videoId, const QString &identity)
{
    record(QStringLiteral("requestSourceWithType"), {type, videoId, identity});
    // Only the first call per loaded view goes out; later ones, such as each showing of the tab,
    // stop here. Type and id are kept for the video.drama requests that follow.
    if (!sourceArr.isEmpty())
        return;
    movieTypes = type;
    videoIds = videoId;
    RemoteServerManager &manager = RemoteServerManager::shareInstance();
    RequestQuery query(manager.baseRequestURLString(QStringLiteral("video.detail")));
    query.keyPair().add(QStringLiteral("columnType"), type).add(QStringLiteral("id"), videoId);
    PlaySignature::at().addTo(query);
    // The reply comes to didReceiveResponse here. Only the identity kDetailIdentity reaches
    // takeDetail.
    manager.setRemoteDelegate(this);
    // Holds the main thread up to the request layer's time-out; the reply arrives before it returns.
    manager.syncGetRequestWithString(query.url(), identity);
}

void SeriesViewController::requestSeriesWithType(const QString &type, const QString &videoId, const QString &sourceType,
                                                 const QString &identity)
{
    RemoteServerManager &manager = RemoteServerManager::shareInstance();
    // Episodes of one source, asked by the source's key_en. This request is sent without waiting
    // and carries no PlaySignature.
    const QString url = RequestQuery(manager.baseRequestURLString(QStringLiteral("video.drama")))
                            .keyPair()
                            .add(QStringLiteral("columnType"), type)
                            .add(QStringLiteral("id"), videoId)
                            .add(QStringLiteral("key_en"), sourceType)
                            .url();
    manager.setRemoteDelegate(this);
    manager.asyncGetRequestWithString(url, identity);
}

void SeriesViewController::didReceiveResponse(const QJsonValue &reply, const QString &identity)
{
    // Replies under any other identity are ignored.
    if (identity == kDetailIdentity)
        takeDetail(reply);
    else if (identity == kSeriesIdentity)
        takeSeries(reply);
}

void SeriesViewController::takeDetail(const QJsonValue &reply)
{
    // The reply's "video" object; its details, when present, are the video's sources and are
    // appended to sourceArr.
    const MovieListModel detail(CommonMethod::validateResult(reply, QStringLiteral("video")));
    if (detail.details)
        sourceArr.append(*detail.details);

    AppManager::instance().refillStarNameArray(RecordJson::keyText(detail.actor));

    // The delegate hears of the detail even when it holds no sources and no episode request
    // follows.
    if (SeriesPlayDelegate *delegate = m_seriesPlayDelegate.get())
        delegate->movieDetailMessage(detail);
    if (!sourceArr.isEmpty())
        requestSeriesWithType(movieTypes, videoIds, RecordJson::keyText(sourceArr.first().key_en), kSeriesIdentity);
}

void SeriesViewController::takeSeries(const QJsonValue &reply)
{
    // Delegate and lists see the new episodes, but first setCurrentMovieSeries must reset the
    // section, since numberOfItems and numberOfRows read currentPageCount.
    seriesModels = SeriesModel(CommonMethod::validateResult(reply, QStringLiteral("tolva")));
    if (SeriesPlayDelegate *delegate = m_seriesPlayDelegate.get())
        delegate->moviePlayWithSourceType(sourceArr, seriesArr());
    setCurrentMovieSeries();
    if (mode() == Mode::Grid) {
        if (m_collectionView)
            m_collectionView->reloadData();
    } else if (!AppManager::instance().isBeamoPlay && m_tableView) {
        m_tableView->reloadData();
    }
    const QList<MoviePlayDetailModel> &list = seriesArr();
    if (list.isEmpty())
        return;
    // The position last chosen, counted from the first episode; the last one on a shorter list.
    const qsizetype at = qBound<qint64>(0, currentSelectCount, list.size() - 1);
    if (SeriesPlayDelegate *delegate = m_seriesPlayDelegate.get())
        delegate->moviePlaySourceData(list.at(at));
}

void SeriesViewController::setCurrentMovieSeries()
{
    // Shows the first section from episode 1. currentSelectCount is left alone, so the mark stays
    // at the same position.
    currentPageCount = EpisodeSections::firstSectionCount(seriesArr().size());
    originSeries = QStringLiteral("1");
    currentSeriesIndex = 0;
}

void SeriesViewController::reloadLists()
{
    if (m_collectionView)
        m_collectionView->reloadData();
    if (m_tableView)
        m_tableView->reloadData();
}

// Maps a position in the shown section to an index in the episode list: origin − 1 + position.
// With origin "21" and position 3 the index is 23. A position outside the section, or an index
// past the list, gives −1.
qsizetype SeriesViewController::entryIndexForPosition(qint64 position) const
{
    if (position < 0 || position >= currentPageCount)
        return -1;
    const qint64 index = EpisodeSections::integerValue(originSeries) - 1 + position;
    return index >= 0 && index < seriesArr().size() ? qsizetype(index) : -1;
}

// Choices -----------------------------------------------------------------------------------------

void SeriesViewController::sourceSelectWithPageIndex(int index)
{
    // An index outside sourceArr is ignored.
    if (index < 0 || index >= sourceArr.size())
        return;
    const MoviePlayDetailModel source = sourceArr.at(index);
    if (SeriesPlayDelegate *delegate = m_seriesPlayDelegate.get())
        delegate->movieChangeSourceWithIndex(index);
    // The delegate hears of the change before the new episodes are asked for, and
    // currentSourceIndex moves only after both.
    requestSeriesWithType(movieTypes, videoIds, RecordJson::keyText(source.key_en), kSeriesIdentity);
    currentSourceIndex = index;
}

void SeriesViewController::seriesSectionSelect(const QString &title, int pageIndex)
{
    // The section's origin and count come from its title. The chosen position is kept, so the mark
    // lands at the same place in the new section.
    const EpisodeSections::Range range = EpisodeSections::fromTitle(title);
    currentPageCount = range.count;
    originSeries = range.origin;
    currentSeriesIndex = pageIndex;
    reloadLists();
}

void SeriesViewController::selectWithSeriesIndex(int episode, int tag)
{
    // Tags are position + kEpisodeTagBase (see cellForItem), so this recovers the position; the
    // entry itself is chosen by the episode number.
    const qint64 position = tag - kEpisodeTagBase;
    // A title that is no number reads 0; a tag outside the section names nothing.
    if (episode < 1 || episode > seriesArr().size() || position < 0 || position >= currentPageCount)
        return;
    currentSelectCount = position;
    // Only the grid reloads; this path comes from grid cells.
    if (m_collectionView)
        m_collectionView->reloadData();
    // The title "23" picks entry 22 of the list.
    const MoviePlayDetailModel entry = seriesArr().at(episode - 1);
    if (SeriesPlayDelegate *delegate = m_seriesPlayDelegate.get()) {
        delegate->movieChangeSeriesWithSectionIndex(int(currentSeriesIndex), int(currentSelectCount));
        delegate->moviePlaySourceData(entry);
    }
}

void SeriesViewController::videoPlayOnAirPlayWithIndex(int row)
{
    if (row < 0 || row >= sourceArr.size())
        return;
    // Set before the switch, so the takeSeries that follows skips the table reload.
    AppManager::instance().isBeamoPlay = true;
    sourceSelectWithPageIndex(row);
}

void SeriesViewController::updateSeriesInfoWithSection(int section, int count)
{
    // Unlike the section, count is stored unchecked; takeSeries clamps it before use, and
    // entryIndexForPosition range-checks it.
    record(QStringLiteral("updateSeriesInfoWithSection"), {QString::number(section), QString::number(count)});
    const QStringList titles = EpisodeSections::titles(seriesArr().size());
    if (section < 0 || section >= titles.size())
        return;
    // Decided: the section on show follows the pick, so the strip and the mark agree.
    const EpisodeSections::Range range = EpisodeSections::fromTitle(titles.at(section));
    originSeries = range.origin;
    currentPageCount = range.count;
    currentSeriesIndex = section;
    currentSelectCount = count;
    reloadLists();
}

void SeriesViewController::updateSourceInfoWithIndex(int index)
{
    sourceSelectWithPageIndex(index);
}

void SeriesViewController::sourceChooseClick(Button *sender)
{
    // Taps on the table header's strips; the index math matches the grid header's.
    sourceSelectWithPageIndex(ui::tag(sender) - SeriesStrip::kSourceTagBase);
}

void SeriesViewController::seriesChooseClick(Button *sender)
{
    seriesSectionSelect(sender->titleForState(Button::Normal), ui::tag(sender) - SeriesStrip::kSectionTagBase);
}

// The list --------------------------------------------------------------------------------------------

int SeriesViewController::numberOfRows(TableView *, int)
{
    // Source list: one row per source; episode list: the shown section's size.
    return int(mode() == Mode::SourceList ? sourceArr.size() : currentPageCount);
}

qreal SeriesViewController::heightForHeader(TableView *, int)
{
    return mode() == Mode::SourceList ? 0.1 : kHeaderHeight;
}

QWidget *SeriesViewController::viewForHeader(TableView *, int)
{
    if (mode() == Mode::SourceList)
        return nullptr;
    // A new header is built on each call, and the strip members are repointed to its strips, so
    // updates reach the header built last.
    auto *header = new View;
    ui::setFrame(header, 0, 0, screenWidth(), kHeaderHeight);
    ui::setTag(header, kListHeaderTag);
    ui::setBackgroundColor(header, Qt::transparent);
    const QStringList labels = MediaPlayDefault::playSourceAndSeriesType();
    for (int i = 0; i < 2; ++i) {
        Label *label = stripLabel(QRectF(10, 36 * i, 45, 36), kListLabelTagBase + i);
        label->setText(labels.value(i));
        // The captions stay hidden until sources exist, so an empty header shows no labels.
        label->hide();
        label->setParent(header);
    }
    createSourceViewInView(header);
    createSeriesViewInView(header);
    // Without sources the two strips stay empty.
    if (!sourceArr.isEmpty()) {
        for (int i = 0; i < 2; ++i)
            if (QWidget *label = ui::viewWithTag(header, kListLabelTagBase + i))
                label->show();
        updateSourceCellWithData(sourceArr, int(currentSourceIndex));
        updateSeriesCellWithData(seriesArr(), int(currentSeriesIndex));
    }
    return header;
}

void SeriesViewController::createSourceViewInView(QWidget *header)
{
    m_sourceScrollView = makeStrip(header, QRectF(55, 0, screenWidth() - 65, 36), nullptr);
}

void SeriesViewController::createSeriesViewInView(QWidget *header)
{
    m_seriesScrollView = makeStrip(header, QRectF(55, 36, screenWidth() - 65, 36), nullptr);
}

void SeriesViewController::updateSourceCellWithData(const QList<MoviePlayDetailModel> &sources, int index)
{
    SeriesStrip::fill(m_sourceScrollView, SeriesStrip::sourceTitles(sources), index, SeriesStrip::kSourceTagBase,
                      SeriesStrip::kTabWidth, [this](Button *b) { sourceChooseClick(b); });
    // Scrolls without animation so the chosen tab starts at the strip's left edge; index 2 puts x
    // = 2 × kTabWidth there.
    m_sourceScrollView->scrollRectToVisible(
        QRectF(SeriesStrip::kTabWidth * index, 0, m_sourceScrollView->width(), m_sourceScrollView->height()), false);
}

void SeriesViewController::updateSeriesCellWithData(const QList<MoviePlayDetailModel> &series, int index)
{
    SeriesStrip::fill(m_seriesScrollView, EpisodeSections::titles(series.size()), index, SeriesStrip::kSectionTagBase,
                      SeriesStrip::kTabWidth, [this](Button *b) { seriesChooseClick(b); });
    m_seriesScrollView->scrollRectToVisible(
        QRectF(SeriesStrip::kTabWidth * index, 0, m_seriesScrollView->width(), m_seriesScrollView->height()), false);
}

TableViewCell *SeriesViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    return drawSeriesCellWithTable(table, indexPath);
}

TableViewCell *SeriesViewController::drawSeriesCellWithTable(TableView *table, const IndexPath &indexPath)
{
    // A new row takes its layout from m_classType at creation; a reused row keeps the one it was
    // built with.
    auto *cell = qobject_cast<SeriesTableViewCell *>(table->dequeueReusableCell(kCellIdentifier));
    if (!cell) {
        cell = new SeriesTableViewCell(kCellIdentifier, screenWidth(), m_classType);
        cell->selectionEnabled = false;
    }
    ui::setBackgroundColor(cell, Qt::transparent);
    const int row = indexPath.row;
    if (mode() == Mode::SourceList) {
        if (Button *cast = cell->beamoBtn())
            ui::setTag(cast, SeriesTableViewCell::kCastTagBase + row);
        cell->setSeriesAirPlayDelegate(this);
        // A row past the sources gets an empty title.
        const QString title = row < sourceArr.size() ? RecordJson::keyText(sourceArr.at(row).key) : QString();
        cell->updataCellContentWithTitle(title, row == currentSourceIndex);
        return cell;
    }
    const qsizetype at = entryIndexForPosition(row);
    QString title;
    if (at >= 0) {
        const MoviePlayDetailModel &entry = seriesArr().at(at);
        title = RecordJson::keyText(entry.descriptions);
        if (title.isEmpty())
            title = QStringLiteral("第%1期").arg(RecordJson::keyText(entry.deTitle));
    }
    // The green mark follows the position, not the episode number.
    cell->updataCellContentWithTitle(title, row == currentSelectCount);
    return cell;
}

void SeriesViewController::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    // Deselected at once without animation: the mark comes from currentSelectCount, not from table
    // selection.
    table->deselectRow(indexPath, false);
    const int row = indexPath.row;
    if (mode() == Mode::SourceList) {
        // Rows outside the sources are ignored.
        if (row < 0 || row >= sourceArr.size())
            return;
        // The screen stops the player before the new source's episodes arrive.
        if (SeriesPlayDelegate *delegate = m_seriesPlayDelegate.get())
            delegate->movieChangeSeriesWithSectionIndex(0, 0);
        sourceSelectWithPageIndex(row);
        return;
    }
    const qsizetype at = entryIndexForPosition(row);
    if (at < 0)
        return;
    // The position is stored before the reload, so the new row is the one marked.
    currentSelectCount = row;
    table->reloadData();
    const MoviePlayDetailModel entry = seriesArr().at(at);
    if (SeriesPlayDelegate *delegate = m_seriesPlayDelegate.get()) {
        delegate->movieChangeSeriesWithSectionIndex(int(currentSeriesIndex), row);
        delegate->moviePlaySourceData(entry);
    }
}

// The grid --------------------------------------------------------------------------------------------

int SeriesViewController::numberOfItems(CollectionView *, int)
{
    // One item per episode in the shown section.
    return int(currentPageCount);
}

CollectionViewCell *SeriesViewController::cellForItem(CollectionView *grid, const IndexPath &indexPath)
{
    auto *cell =
        static_cast<SeriesCollectionViewCell *>(grid->dequeueReusableCell(kCollectionCellIdentifier, indexPath));
    ui::setBackgroundColor(cell, Qt::transparent);
    // While originSeries is empty, the cell is returned as dequeued, without a title or delegate.
    if (!originSeries.isEmpty()) {
        const int k = indexPath.row;
        cell->setSeriesCellDelegate(this);
        ui::setTag(cell->seriesBtn(), k + kEpisodeTagBase);
        // The button reads origin + k: origin "21" and k 2 give "23", which selectWithSeriesIndex
        // parses back into entry 22.
        cell->updataCellContentWithData(QString::number(EpisodeSections::integerValue(originSeries) + k),
                                        k == currentSelectCount, SeriesColors::textDarkGrey());
    }
    return cell;
}

CollectionReusableView *SeriesViewController::viewForSupplementaryElement(CollectionView *grid, const QString &kind,
                                                                          const IndexPath &indexPath)
{
    // Only headers are supplied; other kinds get nullptr.
    if (kind != CollectionElementKind::Header)
        return nullptr;
    auto *header = static_cast<SeriesHeadReusableView *>(
        grid->dequeueReusableSupplementaryView(kind, kHeaderIdentifier, indexPath));
    header->setSeriesHeadDelegate(this);
    ui::setBackgroundColor(header, Qt::transparent);
    // The strips are filled only once sources exist; until then a fresh header shows them empty.
    if (!sourceArr.isEmpty()) {
        header->updateSourceCellWithData(sourceArr, int(currentSourceIndex));
        header->updateSeriesCellWithData(seriesArr(), int(currentSeriesIndex));
    }
    return header;
}
