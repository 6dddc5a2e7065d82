/*
 * Adds a pull-to-refresh strip above (header) or below (footer) a ScrollView's content, as the
 * scroll view's child. On didScroll it moves with the content, and while the user drags it
 * switches between Idle and Pulling. On didEndDragging in Pulling it begins refreshing: the
 * spinner runs, the scroll view's inset grows by extent() to keep the strip in view, and
 * refreshing is emitted. endRefreshing gives the inset back and returns to Idle.
 */
#include "RefreshControl.h"

#include "Controls.h"
#include "ScrollView.h"
#include "Theme.h"

RefreshControl *RefreshControl::addHeader(ScrollView *scrollView)
{
    return scrollView ? new RefreshControl(scrollView, Edge::Header) : nullptr;
}

RefreshControl *RefreshControl::addFooter(ScrollView *scrollView)
{
    return scrollView ? new RefreshControl(scrollView, Edge::Footer) : nullptr;
}

RefreshControl::RefreshControl(ScrollView *scrollView, Edge edge)
    : View(scrollView)
    , m_scroll(scrollView)
    , m_edge(edge)
{
    // The installed theme's texts, the same in every list; screens may change them.
    const ui::Theme::RefreshTexts &texts = edge == Edge::Header ? ui::theme().headerTexts : ui::theme().footerTexts;
    m_titles = {{State::Idle, texts.pull}, {State::Pulling, texts.release}, {State::Refreshing, texts.refreshing}};
    // Takes no touches, so drags over the strip go to the scroll view.
    ui::setUserInteractionEnabled(this, false);
    m_label = new Label(this);
    m_label->setFont(ui::systemFont(13));
    m_label->setTextColor(QColor(90, 90, 90));
    m_label->setTextAlignment(Qt::AlignHCenter);
    m_spinner = new ActivityIndicatorView(ActivityIndicatorView::Style::Gray, this);
    m_label->setText(currentTitle());
    // A list that can be refreshed can always be pulled, also while it is short or empty.
    if (edge == Edge::Header)
        scrollView->alwaysBounceVertical = true;
    connect(scrollView, &ScrollView::didScroll, this, &RefreshControl::scrolled);
    connect(scrollView, &ScrollView::didEndDragging, this, &RefreshControl::released);
    place();
    show();
}

QString RefreshControl::currentTitle() const
{
    return m_titles.value(m_state);
}

void RefreshControl::setTitle(const QString &title, State state)
{
    m_titles[state] = title;
    m_label->setText(currentTitle());
}

qreal RefreshControl::pullDistance() const
{
    if (!m_scroll)
        return 0;
    const QMarginsF inset = m_scroll->contentInset();
    const qreal y = m_scroll->contentOffset().y();
    // How far the content is pulled below its top inset: inset top 0 and offset y -70 give 70.
    if (m_edge == Edge::Header)
        return qMax(0.0, -(y + inset.top()));
    // The largest normal offset; short content falls back to -inset.top. Example: content 300,
    // view 500, insets 0 give max(-200, 0) = 0, so offset 30 is a pull of 30.
    const qreal bottomEdge = qMax(m_scroll->contentSize().height() + inset.bottom() - m_scroll->height(), -inset.top());
    return qMax(0.0, y - bottomEdge);
}

void RefreshControl::place()
{
    if (!m_scroll)
        return;
    const int w = m_scroll->width();
    const qreal offsetY = m_scroll->contentOffset().y();
    // Content y is turned into the strip's y by subtracting the offset. The header sits just above
    // the content. The footer sits below the content, or at the bottom of the visible area when
    // the content is shorter.
    const qreal contentY =
        m_edge == Edge::Header
            ? -extent()
            : qMax(m_scroll->contentSize().height(),
                   m_scroll->height() - m_scroll->contentInset().top() - m_scroll->contentInset().bottom());
    setGeometry(0, int(contentY - offsetY), w, extent());
    m_label->setGeometry(0, 0, w, extent());
    // The spinner sits 80 pixels left of centre, beside the centred title.
    m_spinner->move(w / 2 - 80, (extent() - m_spinner->height()) / 2);
    // A footer is hidden while the list has no content.
    setVisible(m_edge == Edge::Header || m_scroll->contentSize().height() > 0);
    raise();
}

void RefreshControl::scrolled()
{
    place();
    // The state changes only while the user drags and nothing is refreshing; a pull beyond the
    // strip's own extent arms it.
    if (m_state == State::Refreshing || !m_scroll || !m_scroll->isDragging())
        return;
    setState(pullDistance() > extent() ? State::Pulling : State::Idle);
}

void RefreshControl::released()
{
    if (m_state == State::Pulling)
        beginRefreshing();
}

void RefreshControl::beginRefreshing()
{
    if (m_state == State::Refreshing || !m_scroll)
        return;
    setState(State::Refreshing);
    QMarginsF inset = m_scroll->contentInset();
    if (m_edge == Edge::Header) {
        inset.setTop(inset.top() + extent());
        m_scroll->setContentInset(inset);
        // Scrolls to show the strip only when no finger holds the list, as when code starts the
        // refresh.
        if (!m_scroll->isDragging())
            m_scroll->setContentOffset(QPointF(m_scroll->contentOffset().x(), -inset.top()), true);
    } else {
        inset.setBottom(inset.bottom() + extent());
        m_scroll->setContentInset(inset);
    }
    emit refreshing();
}

void RefreshControl::endRefreshing()
{
    if (m_state != State::Refreshing || !m_scroll)
        return;
    setState(State::Idle);
    QMarginsF inset = m_scroll->contentInset();
    // The inset shrinks by the strip's extent, never below 0.
    if (m_edge == Edge::Header)
        inset.setTop(qMax(0.0, inset.top() - extent()));
    else
        inset.setBottom(qMax(0.0, inset.bottom() - extent()));
    m_scroll->setContentInset(inset);
    // The offset is clamped into the new range and animated, so the content slides back over the
    // strip.
    const QPointF within(
        qBound(m_scroll->minimumOffset().x(), m_scroll->contentOffset().x(), m_scroll->maximumOffset().x()),
        qBound(m_scroll->minimumOffset().y(), m_scroll->contentOffset().y(), m_scroll->maximumOffset().y()));
    m_scroll->setContentOffset(within, true);
}

void RefreshControl::setState(State state)
{
    // Setting the same state again does nothing.
    if (state == m_state)
        return;
    m_state = state;
    m_label->setText(currentTitle());
    if (state == State::Refreshing)
        m_spinner->startAnimating();
    else
        m_spinner->stopAnimating();
}
