#pragma once

#include "CollectionView.h"
#include "MovieModel.h"
#include "PlayModels.h"
#include "RemoteSearverDelegate.h"
#include "SeriesCells.h"
#include "TableView.h"
#include "VideoModules.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

// What the episodes module tells the video screen.
class SeriesPlayDelegate
{
public:
    virtual ~SeriesPlayDelegate() = default;
    // The detail record, once per detail reply, before the episodes are asked for.
    virtual void movieDetailMessage(const MovieListModel &detail) = 0;
    // Never sent by the module; the screen plays its resolved entries through it.
    virtual void movieToPlayWithData(const MoviePlayUrlListModel &entry) = 0;
    // The episode to resolve and play.
    virtual void moviePlaySourceData(const MoviePlayDetailModel &episode) = 0;
    // Every episodes reply, first: the sources and the chosen source's episodes.
    virtual void moviePlayWithSourceType(const QList<MoviePlayDetailModel> &sources,
                                         const QList<MoviePlayDetailModel> &series) = 0;
    virtual void movieChangeSourceWithIndex(int index) = 0;
    // An episode was chosen (section, position in it); a film row sends 0, 0.
    virtual void movieChangeSeriesWithSectionIndex(int sectionIndex, int seriesIndex) = 0;
};

class SeriesHeadDelegate
{
public:
    virtual ~SeriesHeadDelegate() = default;
    virtual void seriesSectionSelect(const QString &title, int pageIndex) = 0;
    virtual void sourceSelectWithPageIndex(int index) = 0;
};

// The two button strips of the episode headers (sources, sections). The list header and the
// grid header fill them through the same routine.
namespace SeriesStrip {
inline constexpr qreal kTabWidth = 75;
inline constexpr int kSourceTagBase = 100;
inline constexpr int kSectionTagBase = 200;
// Replaces the strip's buttons: one per title, tag base + i, mark green for the chosen one.
void fill(ScrollView *strip, const QStringList &titles, int chosen, int tagBase, qreal tabWidth,
          const std::function<void(Button *)> &onTap);
QStringList sourceTitles(const QList<MoviePlayDetailModel> &sources);
} // namespace SeriesStrip

// The grid's section header: label "来源:" (1) and the source strip (10), label "集数:" (2) and
// the section strip (11). The grid header does not snap back after a fling (decided: the
// strips scroll freely, like the list header's).
class SeriesHeadReusableView : public CollectionReusableView, public ScrollViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kSourceLabelTag = 1;
    static constexpr int kSeriesLabelTag = 2;
    static constexpr int kSourceStripTag = 10;
    static constexpr int kSeriesStripTag = 11;

    explicit SeriesHeadReusableView(QWidget *parent = nullptr);

    ScrollView *sourceView() const { return m_sourceView; }
    ScrollView *seriesView() const { return m_seriesView; }
    qreal tabWidth = SeriesStrip::kTabWidth;
    void setSeriesHeadDelegate(SeriesHeadDelegate *delegate) { m_delegate.set(delegate); }
    SeriesHeadDelegate *seriesHeadDelegate() const { return m_delegate.get(); }

    void updateSourceCellWithData(const QList<MoviePlayDetailModel> &sources, int index);
    void updateSeriesCellWithData(const QList<MoviePlayDetailModel> &series, int index);
    void sourceChooseClick(Button *sender);
    void seriesChooseClick(Button *sender);

private:
    void createSourceView();
    void createSeriesView();

    QPointer<ScrollView> m_sourceView, m_seriesView;
    WeakDelegate<SeriesHeadDelegate> m_delegate;
};

// The episodes tab under the player of an on-demand video: it loads the play sources (the
// signed synchronous video.detail) and the chosen source's episodes (video.drama), shows them
// as a grid ("T", "C"), a film's source list ("M") or an episode list (any other letter), and
// reports every choice to the screen. Indexes from replies, taps and callers are checked: one
// outside the lists does nothing.
class SeriesViewController : public VideoModulePage,
                             public RemoteSearverDelegate,
                             public TableViewDataSource,
                             public TableViewDelegate,
                             public CollectionViewDataSource,
                             public CollectionViewDelegate,
                             public SeriesHeadDelegate,
                             public SeriesCellDelegate,
                             public SeriesAirPlayDelegate
{
    Q_OBJECT
public:
    static inline const QString kDetailIdentity = QStringLiteral("DETAIL_TYPE");
    static inline const QString kSeriesIdentity = QStringLiteral("SERIES_TYPE");
    static inline const QString kCellIdentifier = QStringLiteral("SeriesCellIdentifier");
    static inline const QString kCollectionCellIdentifier = QStringLiteral("SeriesCollectionCell");
    static inline const QString kHeaderIdentifier = QStringLiteral("HeaderViewR");
    static constexpr int kListHeaderTag = 33;
    static constexpr int kListLabelTagBase = 30;
    static constexpr int kEpisodeTagBase = 10;
    static constexpr qreal kHeaderHeight = 72;

    enum class Mode { Grid, SourceList, EpisodeList };

    // initWithHeight:withClassType:
    SeriesViewController(qreal height, const QString &classType, QObject *parent = nullptr);

    void setSeriesPlayDelegate(SeriesPlayDelegate *delegate)
    {
        m_seriesPlayDelegate.set(delegate);
        setModuleDelegate(dynamic_cast<QObject *>(delegate));
    }
    SeriesPlayDelegate *seriesPlayDelegate() const { return m_seriesPlayDelegate.get(); }
    QString classType() const { return m_classType; }
    Mode mode() const;
    qreal viewHeight() const { return pageHeight(); }

    // Asks for the play sources (synchronously) unless the module holds some.
    void requestSourceWithType(const QString &type, const QString &videoId, const QString &identity);
    // The player's episode panel picked (section, position): the module shows that section and
    // marks the position there.
    void updateSeriesInfoWithSection(int section, int count);
    // The player's source list picked a source.
    void updateSourceInfoWithIndex(int index);

    // SeriesHeadDelegate: also the list header's strips and the film rows.
    void sourceSelectWithPageIndex(int index) override;
    void seriesSectionSelect(const QString &title, int pageIndex) override;
    // SeriesCellDelegate
    void selectWithSeriesIndex(int episode, int tag) override;
    // SeriesAirPlayDelegate
    void videoPlayOnAirPlayWithIndex(int row) override;
    void sourceChooseClick(Button *sender);
    void seriesChooseClick(Button *sender);

    void didReceiveResponse(const QJsonValue &reply, const QString &identity) override;

    // State, as the screen and the tests read it.
    QList<MoviePlayDetailModel> sourceArr;
    SeriesModel seriesModels;
    const QList<MoviePlayDetailModel> &seriesArr() const { return seriesModels.seriesArr; }
    QString movieTypes, videoIds;
    QString originSeries;
    qint64 currentPageCount = 0;
    qint64 currentSourceIndex = 0;
    qint64 currentSeriesIndex = 0;
    qint64 currentSelectCount = 0;

    TableView *tableView() const { return m_tableView; }
    CollectionView *collectionView() const { return m_collectionView; }

    void viewDidLoad() override;

    // TableViewDataSource / TableViewDelegate
    int numberOfRows(TableView *, int section) override;
    TableViewCell *cellForRow(TableView *table, const IndexPath &indexPath) override;
    qreal heightForRow(TableView *, const IndexPath &) override { return 44; }
    qreal heightForHeader(TableView *, int) override;
    qreal heightForFooter(TableView *, int) override { return 0.1; }
    QWidget *viewForHeader(TableView *, int) override;
    void didSelectRow(TableView *table, const IndexPath &indexPath) override;
    bool canEditRow(TableView *, const IndexPath &) override { return false; }
    TableViewCell::EditingStyle editingStyleForRow(TableView *, const IndexPath &) override
    {
        return TableViewCell::EditingStyle::None;
    }

    // CollectionViewDataSource / CollectionViewDelegate
    int numberOfItems(CollectionView *, int section) override;
    CollectionViewCell *cellForItem(CollectionView *grid, const IndexPath &indexPath) override;
    CollectionReusableView *viewForSupplementaryElement(CollectionView *grid, const QString &kind,
                                                        const IndexPath &indexPath) override;

private:
    void requestSeriesWithType(const QString &type, const QString &videoId, const QString &sourceType,
                               const QString &identity);
    void takeDetail(const QJsonValue &reply);
    void takeSeries(const QJsonValue &reply);
    void setCurrentMovieSeries();
    void reloadLists();
    void createTableView();
    void createCollectionView();
    void createSourceViewInView(QWidget *header);
    void createSeriesViewInView(QWidget *header);
    void updateSourceCellWithData(const QList<MoviePlayDetailModel> &sources, int index);
    void updateSeriesCellWithData(const QList<MoviePlayDetailModel> &series, int index);
    TableViewCell *drawSeriesCellWithTable(TableView *table, const IndexPath &indexPath);
    // The entry a row or button of the section on show stands for; -1 outside the list.
    qsizetype entryIndexForPosition(qint64 position) const;

    QString m_classType;
    WeakDelegate<SeriesPlayDelegate> m_seriesPlayDelegate;
    QPointer<TableView> m_tableView;
    QPointer<CollectionView> m_collectionView;
    QPointer<ScrollView> m_sourceScrollView, m_seriesScrollView;
};
