/*
 * Wraps a paged list of the programmes on air: the setup names the request, its three identities,
 * the page query, and how a reply's rows and total land in m_rows. The pull identities and the
 * header and footer controls are routed to that list. A second part reads a broadcast percentage
 * and draws a track with a green bar from it.
 */
#include "OnAirList.h"
#include "AppTheme.h"

#include "CommonMethod.h"
#include "PagedList.h"
#include "RefreshControl.h"
#include "View.h"

#include <cmath>

OnAirPages::OnAirPages(QWidget *owner, ScrollView *list, std::function<void()> reload)
{
    // The three identities tell the list's replies apart: first load, pull-down and pull-up.
    PagedList::Setup setup(QStringLiteral("epg.currentHotEpg"), kPageSize, {kFirstType, kRefreshType, kMoreType});
    setup.query = [](RequestQuery &query, quint64 page, int pageSize) {
        query.keyPair().add(QStringLiteral("pageNo"), qint64(page)).add(QStringLiteral("pageSize"), pageSize);
    };
    // The reply is checked, parsed into the model, and its rows and total page count are handed to
    // the list helper together with m_rows.
    setup.read = [this](const QJsonValue &reply) {
        const RecomendModel model(CommonMethod::validateResult(reply, QStringLiteral("tolva")));
        return PagedList::rowsInto(m_rows, model.recommendArr, model.totalPage);
    };
    setup.showsRows = [this] { return !m_rows.isEmpty(); };
    setup.rowsChanged = std::move(reload);
    setup.timings.apply = PagedList::kFooterEndDelay;
    setup.timings.failureEnd = PagedList::kFooterEndDelay;
    setup.busyView = owner;
    m_pages = new PagedList(owner, setup);
    m_pages->addPullControls(list);
}

bool OnAirPages::isPageIdentity(const QString &identity)
{
    return identity == kFirstType || identity == kRefreshType || identity == kMoreType;
}

void OnAirPages::request(const QString &identity)
{
    // Any identity other than the two pull identities counts as a first load.
    if (identity == kRefreshType)
        m_pages->pullDown();
    else if (identity == kMoreType)
        m_pages->pullUp();
    else
        m_pages->load();
}

void OnAirPages::headRefreshing()
{
    m_pages->pullDown();
}

void OnAirPages::footRefreshing()
{
    m_pages->pullUp();
}

quint64 OnAirPages::pageCount() const
{
    return m_pages->pageCount();
}

quint64 OnAirPages::totalPage() const
{
    return m_pages->totalPage();
}

RefreshControl *OnAirPages::header() const
{
    return m_pages->header();
}

RefreshControl *OnAirPages::footer() const
{
    return m_pages->footer();
}

namespace OnAirProgress {

int percent(const QJsonValue &percentage)
{
    // Text that does not parse as a number counts as 0.
    double value = 0;
    if (percentage.isDouble()) {
        value = percentage.toDouble();
    } else if (percentage.isString()) {
        bool ok = false;
        value = percentage.toString().trimmed().toDouble(&ok);
        if (!ok)
            value = 0;
    }
    // NaN or infinity would make qBound and the int conversion meaningless, so these give 0.
    if (!std::isfinite(value))
        return 0;
    // Truncation, then clamping: 73.9 gives 73, 150 gives 100 and "-5" gives 0.
    return int(qBound(0.0, std::trunc(value), 100.0));
}

void draw(QWidget *track, QWidget *bar, const QPointF &origin, qreal trackWidth, const QColor &trackColor,
          const QJsonValue &percentage)
{
    if (track) {
        // A negative track width is clamped to 0.
        ui::setFrame(track, QRectF(origin, QSizeF(qMax<qreal>(0, trackWidth), 2)));
        ui::setBackgroundColor(track, trackColor);
    }
    if (bar) {
        // A bar is half a point per percent, so 73 percent draws 36.5 points.
        ui::setFrame(bar, QRectF(origin, QSizeF(percent(percentage) * 0.5, 2)));
        ui::setBackgroundColor(bar, AppTheme::selectionGreen());
    }
}

} // namespace OnAirProgress
