#pragma once

#include "View.h"

#include <QMap>
#include <QPointer>

class ActivityIndicatorView;
class Label;
class ScrollView;

// Pull-to-refresh for a scroll view: a header above the content (pull down) or a footer
// below it (pull up). It shows the pull text while pulled less than its height, the
// release text beyond, and the refreshing text from release until endRefreshing().
class RefreshControl : public View
{
    Q_OBJECT
public:
    enum class State { Idle, Pulling, Refreshing };
    enum class Edge { Header, Footer };

    // Made for the scroll view and owned by it.
    static RefreshControl *addHeader(ScrollView *scrollView);
    static RefreshControl *addFooter(ScrollView *scrollView);

    Edge edge() const { return m_edge; }
    State state() const { return m_state; }
    void setTitle(const QString &title, State state);
    QString title(State state) const { return m_titles.value(state); }
    QString currentTitle() const;

    void beginRefreshing();
    void endRefreshing();
    bool isRefreshing() const { return m_state == State::Refreshing; }
    // How far the content is pulled past its edge, in points.
    qreal pullDistance() const;

    static constexpr int kHeaderHeight = 54;
    static constexpr int kFooterHeight = 44;

signals:
    // The user let go beyond the threshold, or beginRefreshing() was called.
    void refreshing();

private:
    RefreshControl(ScrollView *scrollView, Edge edge);
    void scrolled();
    void released();
    void setState(State state);
    void place();
    int extent() const { return m_edge == Edge::Header ? kHeaderHeight : kFooterHeight; }

    QPointer<ScrollView> m_scroll;
    Edge m_edge;
    State m_state = State::Idle;
    QMap<State, QString> m_titles;
    Label *m_label = nullptr;
    ActivityIndicatorView *m_spinner = nullptr;
};
