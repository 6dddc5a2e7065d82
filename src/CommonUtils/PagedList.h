#pragma once

#include "RefreshControl.h"
#include "RequestQuery.h"

#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class ScrollView;
class QWidget;

// The page machine every paged list runs on. A list says what differs (its Setup: the request,
// how a reply becomes rows and a page total, where its busy indicator lies, its delays); the
// piece does the rest the same way for all:
// - the first load goes out only while no rows show and no first load runs, under the busy
//   indicator (the first load's only); its rows show at once;
// - a pull-down asks page 1 again and replaces the rows, a pull-up asks the next page and
//   appends it, each the list's apply delay after its reply; a pull-up past the last page asks
//   nothing and ends the footer after the footer delay;
// - a failure ends the indicator or the pull control and skips no page: the counter goes back
//   to the pages the rows hold, so the next pull asks the failed page again;
// - a reply applies only while its request is current: one sent before a restart (a new query)
//   is dropped, and so is a pull-up's sent before a pull-down (checked on arrival and again
//   when the delay is over). A dropped pull ends its control as a failed one does;
// - replies come back to the request's own relay (a child of the piece), and every delayed step
//   is bound to the piece, so nothing reaches a list that is gone.
class PagedList : public QObject
{
    Q_OBJECT
public:
    // A pull's rows replace or extend the list this long after their reply.
    static constexpr double kApplyDelay = 0.5;
    // A pull-up past the last page ends the footer this long after the pull; the on-air lists
    // also apply their pulls after it.
    static constexpr double kFooterEndDelay = 0.3;

    enum class Method { Get, Post };
    // The busy indicator of the first load: BusyHUD's dark box, ClearBusyHUD's bare spinner,
    // the plain ProgressHUD, or none.
    enum class Busy { None, Dark, Clear, Plain };
    // Where the page total is read: from every reply, or from the first page's only.
    enum class Total { EveryReply, FirstReplyOnly };

    struct Identities
    {
        QString first, refresh, more;
    };

    // What one reply brings.
    struct Page
    {
        // The reply's totalPage (number or text); anything else counts as no further page.
        QJsonValue totalPage;
        // Puts the rows into the list: replacing them, or appended after them. Empty: the reply
        // yields no rows and leaves the list as it is (its controls still end).
        std::function<void(bool append)> apply;
    };
    // The usual page: the reply's rows replace or extend the list's own array.
    template<class Row>
    static Page rowsInto(QList<Row> &rows, QList<Row> page, const QJsonValue &totalPage)
    {
        return {totalPage, [&rows, page = std::move(page)](bool append) {
                    if (append)
                        rows.append(page);
                    else
                        rows = page;
                }};
    }

    struct Timings
    {
        double apply = kApplyDelay;         // a pull-down's or pull-up's rows after their reply
        double footerEnd = kFooterEndDelay; // the footer of a pull-up past the last page
        double failureEnd = 0;              // the control of a failed or dropped pull
    };

    struct Setup
    {
        Setup() = default;
        Setup(QString service, int pageSize, Identities identities, Method method = Method::Post)
            : service(std::move(service))
            , method(method)
            , pageSize(pageSize)
            , identities(std::move(identities))
        {}

        // The request: a service of the table (its address from RemoteServerManager) with the
        // list's keys added in order for a page, or for a list that posts an address it was
        // given, the whole address of a page.
        QString service;
        std::function<void(RequestQuery &query, quint64 page, int pageSize)> query;
        std::function<QString(quint64 page)> address;
        Method method = Method::Post;
        int pageSize = 0;
        Identities identities;

        // The reply: how it becomes rows and a page total.
        std::function<Page(const QJsonValue &reply)> read;
        Total total = Total::EveryReply;
        // Whether rows show now (the first load waits for an empty list).
        std::function<bool()> showsRows;
        // Optional: after the rows were replaced or extended (redraw the view here).
        std::function<void()> rowsChanged;

        Timings timings;
        Busy busy = Busy::Dark;
        QPointer<QWidget> busyView;  // where the indicator lies
        bool busyEndAnimated = true; // false: gone at once when the reply comes
    };

    // The piece is a child of owner and goes with it.
    PagedList(QObject *owner, Setup setup);
    ~PagedList() override;

    // The pull controls on the list's scroll view. A pull runs onPull when one is given (a list
    // that checks something first, then calls pullDown or pullUp), else pullDown or pullUp.
    RefreshControl *addHeader(ScrollView *list, std::function<void()> onPull = {});
    RefreshControl *addFooter(ScrollView *list, std::function<void()> onPull = {});
    // The usual rowsChanged: the list's view reloads while it is there.
    template<class View>
    static std::function<void()> reloads(View *view)
    {
        return [view = QPointer<View>(view)] {
            if (view)
                view->reloadData();
        };
    }

    // Both, for a list that pulls both ways.
    void addPullControls(ScrollView *list, std::function<void()> onPullDown = {}, std::function<void()> onPullUp = {})
    {
        addHeader(list, std::move(onPullDown));
        addFooter(list, std::move(onPullUp));
    }

    // The first page, unless rows show or a first load runs.
    void load();
    // Page 1 again (the rows stay until it replaces them).
    void pullDown();
    // The next page, or past the last one only the footer's end.
    void pullUp();
    // What the list's identity asks: the first's load, the refresh's pull-down, the more's
    // pull-up. Any other asks nothing and gives false.
    bool ask(const QString &identity);
    // A new query (another word, tab or item): every reply of an earlier request is dropped,
    // the counter starts again and the first page is asked even while rows show (a list that
    // should look empty meanwhile clears its rows first).
    void restart();

    // The total of a reply the list reads itself (e.g. another request's reply that carries
    // one): a positive whole number, as number or text; anything else is 0.
    void readTotal(const QJsonValue &totalPage);
    // Ends a control after the seconds (at the next turn for 0: a control that is just
    // beginning to refresh ends only then).
    void endLater(RefreshControl *control, double seconds);

    quint64 pageCount() const { return m_page; }
    quint64 totalPage() const { return m_total; }
    // Whether a first load is on its way.
    bool isLoading() const { return m_firstLoads > 0; }
    const Identities &identities() const { return m_setup.identities; }
    bool isPageIdentity(const QString &identity) const;
    RefreshControl *header() const { return m_header; }
    RefreshControl *footer() const { return m_footer; }

private:
    enum class Kind { First, Refresh, More };
    // What one request asked, and under which query and pull-down.
    struct Ticket
    {
        Kind kind = Kind::First;
        quint64 page = 1;
        quint64 query = 0;
        quint64 pullDowns = 0;
    };

    void send(Kind kind);
    bool isCurrent(const Ticket &ticket) const;
    void received(const Ticket &ticket, const QJsonValue &reply);
    void failed(const Ticket &ticket);
    void apply(const Ticket &ticket, const Page &page);
    void endControl(Kind kind, double seconds);
    void endBusy();
    const QString &identity(Kind kind) const;

    Setup m_setup;
    QPointer<RefreshControl> m_header, m_footer;
    quint64 m_page = 1;  // the page last asked for (pageNo)
    quint64 m_shown = 0; // the pages the rows hold
    quint64 m_total = 0; // totalPage as last read
    quint64 m_query = 0;
    quint64 m_pullDowns = 0;
    int m_firstLoads = 0; // first loads of the current query on their way
};
