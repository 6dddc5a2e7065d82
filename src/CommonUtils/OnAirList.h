#pragma once

#include "LiveModels.h"
#include "RefreshControl.h"

#include <QColor>
#include <QPointF>
#include <QPointer>

#include <functional>

class PagedList;
class ScrollView;
class QWidget;

// The programmes on air now (epg.currentHotEpg), ten a page, paged alike by the player's
// hot-programme panel and the live tab's list on the paged-list piece: the first page shows at
// once, a pull-down or pull-up 0.3 s after its reply, and a failed pull ends its control 0.3 s
// later. The view that shows the rows owns one and passes it its pulls.
class OnAirPages
{
public:
    static inline const QString kFirstType = QStringLiteral("RECOMMENDHOT_TYPE");
    static inline const QString kRefreshType = QStringLiteral("RECOMMEND_REFRESH_TYPE");
    static inline const QString kMoreType = QStringLiteral("RECOMMEND_MORE_TYPE");
    static constexpr int kPageSize = 10;

    // owner: the view with the rows (the busy indicator lies over it, the requests and delayed
    // work die with it); list: the scroll view that gets the header and footer; reload:
    // redraws the rows.
    OnAirPages(QWidget *owner, ScrollView *list, std::function<void()> reload);
    OnAirPages(const OnAirPages &) = delete;
    OnAirPages &operator=(const OnAirPages &) = delete;

    static bool isPageIdentity(const QString &identity);

    // The first page is asked once: while rows show, only a pull-down or pull-up goes out.
    void request(const QString &identity);
    void headRefreshing();
    void footRefreshing();

    const QList<RecommemndListModel> &rows() const { return m_rows; }
    const PagedList &pages() const { return *m_pages; }
    quint64 pageCount() const;
    quint64 totalPage() const;
    RefreshControl *header() const;
    RefreshControl *footer() const;

private:
    QList<RecommemndListModel> m_rows;
    PagedList *m_pages;
};

// The progress bar of a programme on air, drawn alike in the panel's rows and on the list's
// broadcast buttons: a track, and over it a green bar half a point long per percent whatever
// the track's length.
namespace OnAirProgress {

// The part already broadcast as a whole percent from 0 to 100: a number or the text of one,
// cut to a whole number; anything else is 0. So a bar never runs backwards or past 50 points.
int percent(const QJsonValue &percentage);
void draw(QWidget *track, QWidget *bar, const QPointF &origin, qreal trackWidth, const QColor &trackColor,
          const QJsonValue &percentage);

} // namespace OnAirProgress
