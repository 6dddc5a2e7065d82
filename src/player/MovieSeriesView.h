#pragma once

#include "CollectionView.h"
#include "MovieModel.h"
#include "ScrollView.h"
#include "SeriesCells.h"
#include "TableView.h"
#include "View.h"

#include <QList>
#include <QPointer>
#include <QString>

// Who hears of an episode picked in the full-screen episode panel (the player).
class SeriesDelegate
{
public:
    virtual ~SeriesDelegate() = default;
    // The entry, the index of its section and its index within that section.
    virtual void movieSeriesSelectWithData(const MoviePlayDetailModel &episode, int sectionIndex, int seriesIndex) = 0;
};

// The episode chooser of the player's side bar: a strip of section buttons (30 episodes each)
// over the chosen section's episodes, as a grid of numbers or, for variety shows and
// documentaries, a list of issue titles. It shows the copy of the list it was made with and
// sends no request; a pick goes to seriesDelegate.
//
// Decided: the playing episode is marked only in the section that holds it; an empty list
// shows an empty strip and grid; a section index with no button opens on the first section,
// unmarked. Taps whose numbers name no entry do nothing.
class MovieSeriesView : public View,
                        public TableViewDataSource,
                        public TableViewDelegate,
                        public CollectionViewDataSource,
                        public CollectionViewDelegate,
                        public SeriesCellDelegate
{
    Q_OBJECT
public:
    static constexpr int kSectionTagBase = 200;
    static constexpr int kEpisodeTagBase = 10;
    static constexpr qreal kStripHeight = 35;
    static inline const QString kCollectionCellIdentifier = QStringLiteral("SeriesCollectionCell");
    static inline const QString kCellIdentifier = QStringLiteral("SeriesCellIdentifier");

    // initWithFrame:withData:withSectionIndex:withSeriesIndex:withClassType:
    MovieSeriesView(const QRectF &frame, const QList<MoviePlayDetailModel> &data, int sectionIndex, int seriesIndex,
                    const QString &classType, QWidget *parent = nullptr);

    void setSeriesDelegate(SeriesDelegate *delegate) { m_seriesDelegate.set(delegate); }
    SeriesDelegate *seriesDelegate() const { return m_seriesDelegate.get(); }

    CollectionView *collectionView() const { return m_collectionView; }
    ScrollView *scrollView() const { return m_scrollView; }
    TableView *tableView() const { return m_tableView; }
    QString classType() const { return m_classType; }
    // "arts" and "documentary" are issue lists; every other word a grid of numbers.
    bool isListMode() const;

    QString originSeries;
    QList<MoviePlayDetailModel> seriesArr;
    qreal tabWidth = 75;
    int currentSeriesIndex = 0;
    int currentSelectCount = 0;
    int currentPageCount = 0;
    int seriesTotalPages = 0;

    void updateSeriesSectionWithData(const QList<MoviePlayDetailModel> &data, int index);
    void seriesSectionSelect(const QString &title, int pageIndex);
    void seriesSectionChooseClick(Button *sender);
    // SeriesCellDelegate: a grid button's number and tag.
    void selectWithSeriesIndex(int episode, int tag) override;

    // TableViewDataSource / TableViewDelegate
    int numberOfRows(TableView *, int) override { return currentPageCount; }
    TableViewCell *cellForRow(TableView *table, const IndexPath &indexPath) override;
    qreal heightForRow(TableView *, const IndexPath &) override { return 44; }
    qreal heightForHeader(TableView *, int) override { return 0.1; }
    qreal heightForFooter(TableView *, int) override { return 0.1; }
    void didSelectRow(TableView *table, const IndexPath &indexPath) override;
    bool canEditRow(TableView *, const IndexPath &) override { return false; }
    TableViewCell::EditingStyle editingStyleForRow(TableView *, const IndexPath &) override
    {
        return TableViewCell::EditingStyle::None;
    }

    // CollectionViewDataSource
    int numberOfItems(CollectionView *, int) override { return currentPageCount; }
    CollectionViewCell *cellForItem(CollectionView *grid, const IndexPath &indexPath) override;

private:
    void reloadEpisodes();
    // The entry shown at a position of the section on show, or -1 when none is.
    qsizetype entryIndexForPosition(int position) const;
    bool marksSectionOnShow() const { return currentSeriesIndex == m_markedSection; }
    void report(qsizetype entry);

    WeakDelegate<SeriesDelegate> m_seriesDelegate;
    QPointer<CollectionView> m_collectionView;
    QPointer<ScrollView> m_scrollView;
    QPointer<TableView> m_tableView;
    QString m_classType;
    // The section that holds the playing or last chosen episode (-1: none of the strip's).
    int m_markedSection = -1;
};
