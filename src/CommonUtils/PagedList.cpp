#include "PagedList.h"

#include "BusyHUD.h"
#include "CommonUtilsLog.h"
#include "ProgressHUD.h"
#include "RefreshControl.h"
#include "RemoteModel.h"
#include "RemoteServerManager.h"
#include "ReplyRelay.h"
#include "Scheduler.h"

#include <QWidget>

PagedList::PagedList(QObject *owner, Setup setup)
    : QObject(owner)
    , m_setup(std::move(setup))
{}

PagedList::~PagedList()
{
    // A first load still on its way keeps no indicator over a view that outlives the list. A
    // view of the owner's own goes with it (and may be half gone already): it is left alone.
    QWidget *over = m_setup.busyView;
    auto *owner = qobject_cast<QWidget *>(parent());
    if (m_firstLoads > 0 && over && over != owner && !(owner && owner->isAncestorOf(over)))
        endBusy();
}

RefreshControl *PagedList::addHeader(ScrollView *list, std::function<void()> onPull)
{
    // Their texts are the app's pull texts (AppTheme).
    m_header = RefreshControl::addHeader(list);
    if (!onPull)
        onPull = [this] { pullDown(); };
    connect(m_header, &RefreshControl::refreshing, this, std::move(onPull));
    return m_header;
}

RefreshControl *PagedList::addFooter(ScrollView *list, std::function<void()> onPull)
{
    m_footer = RefreshControl::addFooter(list);
    if (!onPull)
        onPull = [this] { pullUp(); };
    connect(m_footer, &RefreshControl::refreshing, this, std::move(onPull));
    return m_footer;
}

bool PagedList::isPageIdentity(const QString &identity) const
{
    const Identities &ids = m_setup.identities;
    return !identity.isEmpty() && (identity == ids.first || identity == ids.refresh || identity == ids.more);
}

bool PagedList::ask(const QString &identity)
{
    const Identities &ids = m_setup.identities;
    if (identity.isEmpty())
        return false;
    if (identity == ids.first)
        load();
    else if (identity == ids.refresh)
        pullDown();
    else if (identity == ids.more)
        pullUp();
    else
        return false;
    return true;
}

const QString &PagedList::identity(Kind kind) const
{
    switch (kind) {
    case Kind::Refresh:
        return m_setup.identities.refresh;
    case Kind::More:
        return m_setup.identities.more;
    case Kind::First:
        break;
    }
    return m_setup.identities.first;
}

void PagedList::load()
{
    if (m_firstLoads > 0 || (m_setup.showsRows && m_setup.showsRows()))
        return;
    m_page = 1;
    send(Kind::First);
}

void PagedList::pullDown()
{
    // A pull-up on its way now belongs to the rows being replaced.
    ++m_pullDowns;
    m_page = 1;
    send(Kind::Refresh);
}

void PagedList::pullUp()
{
    if (m_page >= m_total) {
        // Even with no delay the footer ends on the next turn: it is still entering its
        // refreshing state.
        endLater(m_footer, m_setup.timings.footerEnd);
        return;
    }
    ++m_page;
    send(Kind::More);
}

void PagedList::restart()
{
    ++m_query;
    ++m_pullDowns;
    m_firstLoads = 0;
    m_page = 1;
    m_shown = 0;
    m_total = 0;
    send(Kind::First);
}

void PagedList::readTotal(const QJsonValue &totalPage)
{
    m_total = RecordJson::wholeNumber(totalPage);
}

void PagedList::send(Kind kind)
{
    const Ticket ticket{kind, m_page, m_query, m_pullDowns};
    RemoteServerManager &manager = RemoteServerManager::shareInstance();
    QString url;
    if (m_setup.address) {
        url = m_setup.address(m_page);
    } else {
        RequestQuery query(manager.baseRequestURLString(m_setup.service));
        if (m_setup.query)
            m_setup.query(query, m_page, m_setup.pageSize);
        url = query.url();
    }
    // A relay per request: its reply comes back knowing what it asked for, and not at all once
    // the piece is gone.
    auto *relay = new ReplyRelay(
        this, [this, ticket](const QJsonValue &reply, QObject *) { received(ticket, reply); },
        [this, ticket](QObject *) { failed(ticket); });
    manager.setRemoteDelegate(relay);
    if (m_setup.method == Method::Get)
        manager.asyncGetRequestWithString(url, identity(kind));
    else
        manager.asyncPostRequestWithString(url, {}, identity(kind));
    if (kind != Kind::First)
        return;
    ++m_firstLoads;
    QWidget *over = m_setup.busyView;
    switch (m_setup.busy) {
    case Busy::Dark:
        BusyHUD(over, true);
        break;
    case Busy::Clear:
        ClearBusyHUD(over, true);
        break;
    case Busy::Plain:
        ProgressHUD::showHUDAddedTo(over, true);
        break;
    case Busy::None:
        break;
    }
}

bool PagedList::isCurrent(const Ticket &ticket) const
{
    if (ticket.query != m_query)
        return false;
    return ticket.kind != Kind::More || ticket.pullDowns == m_pullDowns;
}

void PagedList::received(const Ticket &ticket, const QJsonValue &reply)
{
    if (!isCurrent(ticket)) {
        qCDebug(lcCommonUtils) << "dropped a reply that is no longer current" << identity(ticket.kind) << ticket.page;
        if (ticket.kind != Kind::First)
            endControl(ticket.kind, m_setup.timings.failureEnd);
        return;
    }
    const Page page = m_setup.read ? m_setup.read(reply) : Page{};
    if (m_setup.total == Total::EveryReply || ticket.kind == Kind::First)
        readTotal(page.totalPage);
    if (ticket.kind == Kind::First) {
        --m_firstLoads;
        endBusy();
        apply(ticket, page);
        return;
    }
    // Checked again when it is applied: a pull-down or a new query may come meanwhile.
    Scheduler::after(m_setup.timings.apply, this, [this, ticket, page] {
        if (isCurrent(ticket))
            apply(ticket, page);
        else
            qCDebug(lcCommonUtils) << "dropped a page that went stale while it waited" << identity(ticket.kind);
        endControl(ticket.kind, 0);
    });
}

void PagedList::apply(const Ticket &ticket, const Page &page)
{
    if (ticket.kind == Kind::More) {
        m_shown = ticket.page;
    } else {
        m_shown = 1;
        if (ticket.kind == Kind::Refresh) {
            // The rows start again from page 1: a pull-up still on its way (even one sent after
            // the pull-down) belongs to the rows just replaced, and the next one asks page 2.
            ++m_pullDowns;
            m_page = 1;
        }
    }
    if (!page.apply)
        return;
    page.apply(ticket.kind == Kind::More);
    if (m_setup.rowsChanged)
        m_setup.rowsChanged();
}

void PagedList::failed(const Ticket &ticket)
{
    // The request layer shows its toast. Nothing of the request stays busy, and the counter
    // goes back to the pages the rows hold, so the next pull asks for the failed page again.
    if (!isCurrent(ticket)) {
        if (ticket.kind != Kind::First)
            endControl(ticket.kind, m_setup.timings.failureEnd);
        return;
    }
    m_page = qMax<quint64>(1, m_shown);
    if (ticket.kind == Kind::First) {
        --m_firstLoads;
        endBusy();
        return;
    }
    endControl(ticket.kind, m_setup.timings.failureEnd);
}

void PagedList::endControl(Kind kind, double seconds)
{
    if (kind == Kind::First)
        return;
    RefreshControl *control = kind == Kind::More ? m_footer : m_header;
    if (!control)
        return;
    if (seconds <= 0)
        control->endRefreshing();
    else
        endLater(control, seconds);
}

void PagedList::endLater(RefreshControl *control, double seconds)
{
    Scheduler::after(seconds, this, [control = QPointer<RefreshControl>(control)] {
        if (control)
            control->endRefreshing();
    });
}

void PagedList::endBusy()
{
    if (m_setup.busy != Busy::None)
        hideBusyHUDs(m_setup.busyView, m_setup.busyEndAnimated);
}
