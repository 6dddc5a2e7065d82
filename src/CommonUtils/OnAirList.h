#pragma once

#include "ListPaging.h"
#include "LiveModels.h"
#include "RefreshControl.h"

#include <QColor>
#include <QPointF>
#include <QPointer>

#include <functional>

class RemoteSearverDelegate;
class ScrollView;
class QWidget;

// The programmes on air now (epg.currentHotEpg), ten a page, paged alike by the player's
// hot-programme panel and the live tab's list: the first page shows at once, a pull-down or
// pull-up 0.3 s after its reply. The view that shows the rows owns one and passes it its
// pulls and replies.
class OnAirPages
{
public:
    static inline const QString kFirstType = QStringLiteral("RECOMMENDHOT_TYPE");
    static inline const QString kRefreshType = QStringLiteral("RECOMMEND_REFRESH_TYPE");
    static inline const QString kMoreType = QStringLiteral("RECOMMEND_MORE_TYPE");
    static constexpr int kPageSize = 10;
    static constexpr double kApplyDelay = 0.3;

    // owner: the view with the rows (the busy indicator lies over it, delayed work dies with
    // it); receiver: the reply delegate the requests name (the owner); list: the scroll view
    // that gets the header and footer; reload: redraws the rows.
    OnAirPages(QWidget *owner, RemoteSearverDelegate *receiver, ScrollView *list, std::function<void()> reload);

    static bool isPageIdentity(const QString &identity);

    // The first page is asked once: while rows show, only a pull-down or pull-up goes out.
    void request(const QString &identity);
    void headRefreshing();
    void footRefreshing();
    // False for a reply or failure of another request.
    bool didReceive(const QJsonValue &reply, const QString &identity);
    bool didFail(const QString &identity);

    const QList<RecommemndListModel> &rows() const { return m_rows; }
    const ListPaging &paging() const { return m_paging; }
    RefreshControl *header() const { return m_header; }
    RefreshControl *footer() const { return m_footer; }

private:
    void apply(const QString &identity, const QList<RecommemndListModel> &rows);
    void endLater(RefreshControl *control);
    // A pull-down is under way: the rows are about to start again from page 1.
    bool pullDownPending() const;

    QWidget *m_owner;
    RemoteSearverDelegate *m_receiver;
    std::function<void()> m_reload;
    QList<RecommemndListModel> m_rows;
    ListPaging m_paging;
    QPointer<RefreshControl> m_header, m_footer;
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
