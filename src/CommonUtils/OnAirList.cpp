#include "OnAirList.h"

#include "BusyHUD.h"
#include "CommonMethod.h"
#include "RefreshControl.h"
#include "RemoteServerManager.h"
#include "RequestQuery.h"
#include "Scheduler.h"
#include "View.h"

#include <cmath>

OnAirPages::OnAirPages(QWidget *owner, RemoteSearverDelegate *receiver, ScrollView *list, std::function<void()> reload)
    : m_owner(owner)
    , m_receiver(receiver)
    , m_reload(std::move(reload))
{
    // Their texts are the app's pull texts (AppTheme).
    m_header = RefreshControl::addHeader(list);
    QObject::connect(m_header, &RefreshControl::refreshing, owner, [this] { headRefreshing(); });
    m_footer = RefreshControl::addFooter(list);
    QObject::connect(m_footer, &RefreshControl::refreshing, owner, [this] { footRefreshing(); });
}

bool OnAirPages::isPageIdentity(const QString &identity)
{
    return identity == kFirstType || identity == kRefreshType || identity == kMoreType;
}

void OnAirPages::request(const QString &identity)
{
    if (!m_rows.isEmpty() && identity != kRefreshType && identity != kMoreType)
        return;
    RemoteServerManager &manager = RemoteServerManager::shareInstance();
    const QString url = RequestQuery(manager.baseRequestURLString(QStringLiteral("epg.currentHotEpg")))
                            .keyPair()
                            .add(QStringLiteral("pageNo"), qint64(m_paging.pageCount))
                            .add(QStringLiteral("pageSize"), kPageSize)
                            .url();
    manager.setRemoteDelegate(m_receiver);
    manager.asyncPostRequestWithString(url, {}, identity);
    if (identity == kFirstType)
        BusyHUD(m_owner, true);
}

void OnAirPages::headRefreshing()
{
    m_paging.startOver();
    request(kRefreshType);
}

void OnAirPages::footRefreshing()
{
    if (m_paging.nextPage())
        request(kMoreType);
    else
        endLater(m_footer);
}

bool OnAirPages::didReceive(const QJsonValue &reply, const QString &identity)
{
    if (!isPageIdentity(identity))
        return false;
    if (identity == kMoreType && pullDownPending()) {
        // The rows start again from page 1: a further page asked for before is dropped.
        endLater(m_footer);
        return true;
    }
    const RecomendModel model(CommonMethod::validateResult(reply, QStringLiteral("tolva")));
    m_paging.readTotal(model.totalPage);
    if (identity == kFirstType) {
        m_rows = model.recommendArr;
        m_reload();
    } else {
        Scheduler::after(kApplyDelay, m_owner, [this, identity, rows = model.recommendArr] { apply(identity, rows); });
    }
    return true;
}

void OnAirPages::apply(const QString &identity, const QList<RecommemndListModel> &rows)
{
    const bool more = identity == kMoreType;
    if (more && pullDownPending()) {
        if (m_footer)
            m_footer->endRefreshing();
        return;
    }
    if (more)
        m_rows.append(rows);
    else
        m_rows = rows;
    m_reload();
    if (RefreshControl *control = more ? m_footer : m_header)
        control->endRefreshing();
}

bool OnAirPages::pullDownPending() const
{
    return m_header && m_header->isRefreshing();
}

bool OnAirPages::didFail(const QString &identity)
{
    if (!isPageIdentity(identity))
        return false;
    // The request layer shows its toast; nothing of the request stays busy, and the counter
    // goes back to the rows that show, so the next pull asks for the page that failed.
    hideBusyHUDs(m_owner);
    if (identity == kMoreType)
        m_paging.pageFailed();
    else if (identity == kRefreshType)
        m_paging.startOverFailed();
    if (identity != kFirstType)
        endLater(identity == kMoreType ? m_footer : m_header);
    return true;
}

void OnAirPages::endLater(RefreshControl *control)
{
    Scheduler::after(kApplyDelay, m_owner, [control = QPointer<RefreshControl>(control)] {
        if (control)
            control->endRefreshing();
    });
}

namespace OnAirProgress {

int percent(const QJsonValue &percentage)
{
    double value = 0;
    if (percentage.isDouble()) {
        value = percentage.toDouble();
    } else if (percentage.isString()) {
        bool ok = false;
        value = percentage.toString().trimmed().toDouble(&ok);
        if (!ok)
            value = 0;
    }
    if (!std::isfinite(value))
        return 0;
    return int(qBound(0.0, std::trunc(value), 100.0));
}

void draw(QWidget *track, QWidget *bar, const QPointF &origin, qreal trackWidth, const QColor &trackColor,
          const QJsonValue &percentage)
{
    if (track) {
        ui::setFrame(track, QRectF(origin, QSizeF(qMax<qreal>(0, trackWidth), 2)));
        ui::setBackgroundColor(track, trackColor);
    }
    if (bar) {
        ui::setFrame(bar, QRectF(origin, QSizeF(percent(percentage) * 0.5, 2)));
        ui::setBackgroundColor(bar, ui::rgb(79, 181, 19));
    }
}

} // namespace OnAirProgress
