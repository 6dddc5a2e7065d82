#pragma once

#include "CollectionView.h"
#include "MovieModel.h"
#include "PagedList.h"
#include "RefreshControl.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

// The related videos of one video as a poster grid with a pull-down header: the one request and
// reply routine of recmd.iti that the "相关推荐" module and the player's full-screen panel share.
// The two differ only in the grid's frame, the titles' colour, the busy indicator and where a
// tapped video goes. A grid lives as a child of the view it is laid on and asks for page 1 only.
class RelatedVideosGrid : public QObject, public CollectionViewDataSource, public CollectionViewDelegate
{
    Q_OBJECT
public:
    static inline const QString kRelatedType = QStringLiteral("RELATED_TYPE");
    static inline const QString kRelatedRefreshType = QStringLiteral("RELATED_REFRESH_TYPE");
    static inline const QString kCellIdentifier = QStringLiteral("RelatedCell");
    static constexpr int kPageSize = 10;
    // A refresh reply replaces the list this long after it arrives.
    static constexpr double kRefreshDelay = PagedList::kApplyDelay;

    enum class Busy { Dark, Clear };
    using Pick = std::function<void(const MovieListModel &video)>;

    // Lays the grid on host at frame, with the pull-down header.
    RelatedVideosGrid(QWidget *host, const QRectF &frame, const QColor &titleColor, Busy busy, Pick pick);

    // A first load goes out only while the list is empty; a refresh always does. The word and
    // the id are kept for the pull-down.
    void requestRelatedRecommendWithType(const QString &type, const QString &videoId, const QString &identity);
    void headRefreshing();

    const QList<MovieListModel> &relatedArr() const { return m_relatedArr; }
    QString videoType() const { return m_videoType; }
    QString videoIds() const { return m_videoIds; }
    CollectionView *collectionView() const { return m_collectionView; }
    RefreshControl *headerControl() const { return m_pages->header(); }
    const PagedList *pages() const { return m_pages; }

    int numberOfItems(CollectionView *, int) override { return int(m_relatedArr.size()); }
    CollectionViewCell *cellForItem(CollectionView *collectionView, const IndexPath &indexPath) override;
    void didSelectItem(CollectionView *collectionView, const IndexPath &indexPath) override;

private:
    QPointer<QWidget> m_host;
    QPointer<CollectionView> m_collectionView;
    PagedList *m_pages = nullptr;
    QColor m_titleColor;
    Pick m_pick;
    QList<MovieListModel> m_relatedArr;
    QString m_videoType, m_videoIds;
};
