/*
 * An episode picker. Section tabs run along a horizontal strip kStripHeight tall; below them is
 * either a table of descriptions (arts, documentary) or a grid of numbered buttons. Choosing a tab
 * parses its title into originSeries and currentPageCount, and cells map their position to entry
 * originSeries - 1 + position. currentSeriesIndex holds the open section and currentSelectCount
 * the chosen position within it. A choice records its section in m_markedSection and reports the
 * entry to the delegate.
 */
#include "MovieSeriesView.h"

#include "DeviceProfile.h"
#include "EpisodeSections.h"
#include "RemoteModel.h"

namespace {

const QColor kWhite = Qt::white;

} // namespace

MovieSeriesView::MovieSeriesView(const QRectF &frame, const QList<MoviePlayDetailModel> &data, int sectionIndex,
                                 int seriesIndex, const QString &classType, QWidget *parent)
    : View(frame, parent)
    , seriesArr(data)
    , currentSeriesIndex(sectionIndex)
    , currentSelectCount(seriesIndex)
    , m_classType(classType)
{
    ui::setBackgroundColor(this, Qt::transparent);
    const QRectF below(0, kStripHeight, width(), height() - kStripHeight);
    if (isListMode()) {
        // The table takes the device's width rather than this view's, while the grid takes the
        // area below the strip.
        m_tableView = new TableView(QRectF(0, kStripHeight, DeviceProfile::current().width, below.height()),
                                    TableView::Style::Grouped, this);
        ui::setBackgroundColor(m_tableView, Qt::transparent);
        m_tableView->scrollEnabled = true;
        m_tableView->separatorInsetLeft = 0;
        m_tableView->setDataSource(this);
        m_tableView->setDelegate(this);
        m_tableView->show();
    } else {
        FlowLayout layout;
        layout.itemSize = QSizeF(52, 31);
        layout.sectionInset = QMarginsF(10, 10, 10, 10);
        layout.minimumInteritemSpacing = 10;
        layout.minimumLineSpacing = 10;
        layout.scrollDirection = FlowLayout::Direction::Vertical;
        m_collectionView = new CollectionView(below, layout, this);
        ui::setBackgroundColor(m_collectionView, Qt::transparent);
        m_collectionView->showsHorizontalScrollIndicator = false;
        m_collectionView->showsVerticalScrollIndicator = false;
        m_collectionView->registerClass(kCollectionCellIdentifier, [] { return new SeriesCollectionViewCell; });
        m_collectionView->setDataSource(this);
        m_collectionView->setDelegate(this);
        m_collectionView->show();
    }

    m_scrollView = new ScrollView(QRectF(0, 0, width(), kStripHeight), this);
    m_scrollView->showsHorizontalScrollIndicator = false;
    ui::setBackgroundColor(m_scrollView, Qt::transparent);
    m_scrollView->show();
    // The strip is built with the requested section's tab coloured green.
    updateSeriesSectionWithData(seriesArr, sectionIndex);

    // If the requested section has a tab, it is opened and marked. Otherwise the first tab opens
    // without marking a section. With no episodes there are no tabs, and the views simply reload
    // empty.
    const auto *opening = ui::viewWithTag<Button>(m_scrollView, kSectionTagBase + sectionIndex);
    if (opening) {
        m_markedSection = sectionIndex;
        seriesSectionSelect(opening->titleForState(Button::Normal), sectionIndex);
    } else if (const auto *first = ui::viewWithTag<Button>(m_scrollView, kSectionTagBase)) {
        seriesSectionSelect(first->titleForState(Button::Normal), 0);
    } else {
        reloadEpisodes(); // nothing to show
    }
}

bool MovieSeriesView::isListMode() const
{
    // Only these two category words use the table; any other word, the empty one included, uses
    // the grid.
    return m_classType == QLatin1String("arts") || m_classType == QLatin1String("documentary");
}

// The strip ---------------------------------------------------------------------------------------

void MovieSeriesView::updateSeriesSectionWithData(const QList<MoviePlayDetailModel> &data, int index)
{
    if (!m_scrollView)
        return;
    // Old tabs are removed first, so rebuilding does not stack buttons.
    for (Button *old : m_scrollView->contentView()->findChildren<Button *>(Qt::FindDirectChildrenOnly))
        ui::removeFromSuperview(old);
    const QStringList titles = EpisodeSections::titles(data.size());
    // The tab count bounds the tags accepted by seriesSectionChooseClick.
    seriesTotalPages = int(titles.size());
    const qreal h = m_scrollView->height();
    for (int i = 0; i < titles.size(); ++i) {
        // Tab i sits at x = tabWidth * i; the button gets its parent when it is added below.
        auto *button = new Button(QRectF(tabWidth * i, 0, tabWidth, h));
        ui::setBackgroundColor(button, Qt::transparent);
        button->setTitle(titles.at(i));
        button->setTitleColor(i == index ? SeriesColors::markGreen() : kWhite);
        button->setTitleFont(ui::systemFont(15));
        ui::setTag(button, kSectionTagBase + i);
        connect(button, &Button::clicked, this, [this, button] { seriesSectionChooseClick(button); });
        ui::addSubview(m_scrollView->contentView(), button);
    }
    m_scrollView->setContentSize(QSizeF(tabWidth * titles.size(), h));
}

void MovieSeriesView::seriesSectionSelect(const QString &title, int pageIndex)
{
    const EpisodeSections::Range range = EpisodeSections::fromTitle(title);
    // A title whose end comes before its start gives a negative count, for example "40-31" gives
    // -8, which is clamped to 0.
    currentPageCount = qMax(0, range.count);
    originSeries = range.origin;
    currentSeriesIndex = pageIndex;
    reloadEpisodes();
}

void MovieSeriesView::seriesSectionChooseClick(Button *sender)
{
    // A tab's section is its tag minus kSectionTagBase, so the third tab gives 2.
    const int section = ui::tag(sender) - kSectionTagBase;
    if (!sender || section < 0 || section >= seriesTotalPages)
        return;
    // Every tab is recoloured, so only the chosen one stays green.
    for (int i = 0; i < seriesTotalPages; ++i)
        if (auto *button = ui::viewWithTag<Button>(m_scrollView, kSectionTagBase + i))
            button->setTitleColor(i == section ? SeriesColors::markGreen() : kWhite);
    seriesSectionSelect(sender->titleForState(Button::Normal), section);
}

// The episodes ------------------------------------------------------------------------------------

void MovieSeriesView::reloadEpisodes()
{
    if (m_collectionView)
        m_collectionView->reloadData();
    if (m_tableView)
        m_tableView->reloadData();
}

qsizetype MovieSeriesView::entryIndexForPosition(int position) const
{
    // Positions outside the open section, or with no section open, map to no entry.
    if (position < 0 || position >= currentPageCount || originSeries.isEmpty())
        return -1;
    // Worked example: originSeries "31" and position 4 give 31 - 1 + 4 = 34, which is the 35th
    // episode.
    const qsizetype at = qsizetype(EpisodeSections::integerValue(originSeries)) - 1 + position;
    return at >= 0 && at < seriesArr.size() ? at : -1;
}

CollectionViewCell *MovieSeriesView::cellForItem(CollectionView *grid, const IndexPath &indexPath)
{
    auto *cell =
        static_cast<SeriesCollectionViewCell *>(grid->dequeueReusableCell(kCollectionCellIdentifier, indexPath));
    ui::setBackgroundColor(cell, Qt::transparent);
    if (!originSeries.isEmpty()) {
        const int k = indexPath.row;
        cell->setSeriesCellDelegate(this);
        // The tag carries the position back to selectWithSeriesIndex.
        ui::setTag(cell->seriesBtn(), k + kEpisodeTagBase);
        // The button's title is the episode number: origin 31 and k 4 give "35". The mark also
        // depends on marksSectionOnShow().
        cell->updataCellContentWithData(QString::number(EpisodeSections::integerValue(originSeries) + k),
                                        marksSectionOnShow() && k == currentSelectCount, kWhite);
    }
    return cell;
}

TableViewCell *MovieSeriesView::cellForRow(TableView *table, const IndexPath &indexPath)
{
    auto *cell = qobject_cast<SeriesTableViewCell *>(table->dequeueReusableCell(kCellIdentifier));
    if (!cell) {
        cell = new SeriesTableViewCell(kCellIdentifier, DeviceProfile::current().width, m_classType);
        cell->selectionEnabled = false;
    }
    ui::setBackgroundColor(cell, Qt::transparent);
    const int row = indexPath.row;
    const qsizetype at = entryIndexForPosition(row);
    // A row with no entry gets an empty title.
    const QString title = at >= 0 ? RecordJson::keyText(seriesArr.at(at).descriptions) : QString();
    cell->updataCellContentWithTitle(title, marksSectionOnShow() && row == currentSelectCount);
    return cell;
}

void MovieSeriesView::selectWithSeriesIndex(int episode, int tag)
{
    // episode is the 1-based number from the button's title; it is reported as entry episode - 1,
    // so "35" becomes 34.
    const int position = tag - kEpisodeTagBase;
    // A title that is no number reads 0; a tag outside the section names nothing.
    if (episode < 1 || episode > seriesArr.size() || position < 0 || position >= currentPageCount)
        return;
    // The position and its section are stored before reloading, so only the new cell is drawn
    // marked.
    currentSelectCount = position;
    m_markedSection = currentSeriesIndex;
    reloadEpisodes();
    report(episode - 1);
}

void MovieSeriesView::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    table->deselectRow(indexPath, false);
    const qsizetype at = entryIndexForPosition(indexPath.row);
    if (at < 0)
        return;
    currentSelectCount = indexPath.row;
    m_markedSection = currentSeriesIndex;
    table->reloadData();
    report(at);
}

void MovieSeriesView::report(qsizetype entry)
{
    // Along with the entry's model, the open section and the chosen position are passed; callers
    // check the entry is in range before calling.
    if (SeriesDelegate *delegate = m_seriesDelegate.get())
        delegate->movieSeriesSelectWithData(seriesArr.at(entry), currentSeriesIndex, currentSelectCount);
}
