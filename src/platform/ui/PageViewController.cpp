/*
 * Shows pages side by side in a horizontal paging scroll view, keeping the current page in the
 * middle of three page-wide slots. viewDidLoad builds the scroll view and watches the view's
 * resizes. layoutPages asks the data source for the neighbours, places them in slots 0, 1 and 2,
 * and rests the offset at one page width. setViewControllers either switches at once or animates
 * to slot 0 or 2; scrollViewDidEndScrollingAnimation then commits the page. Finger scrolls end in
 * settle, which picks the page from the offset. m_programmatic marks a running animated switch,
 * and settle and resize layout both stand back while it is set.
 */
#include "PageViewController.h"

#include <QEvent>

PageViewController::PageViewController(QObject *parent)
    : ViewController(parent)
{}

PageViewController::~PageViewController() = default;

void PageViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    m_scroll = new ScrollView(view());
    m_scroll->pagingEnabled = true;
    m_scroll->showsHorizontalScrollIndicator = false;
    m_scroll->showsVerticalScrollIndicator = false;
    // A single page still gives under the finger and springs back.
    m_scroll->alwaysBounceHorizontal = true;
    m_scroll->setDelegate(this);
    m_scroll->setGeometry(view()->rect());
    m_scroll->show();
    view()->installEventFilter(this);
}

ScrollView *PageViewController::scrollView()
{
    // Calling view() lets a view that has not loaded yet load, so viewDidLoad has created m_scroll
    // before it is returned.
    view();
    return m_scroll;
}

bool PageViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && isViewLoaded() && watched == view() && m_scroll) {
        m_scroll->setGeometry(view()->rect());
        // layoutPages resets the offset to one page width, so during an animated switch only the
        // scroll view's frame follows the resize.
        if (!m_programmatic)
            layoutPages();
    }
    return ViewController::eventFilter(watched, event);
}

void PageViewController::placePage(ViewController *page, int slot)
{
    if (!page || !m_scroll)
        return;
    QWidget *v = page->view();
    if (v->parentWidget() != m_scroll->contentView())
        m_scroll->addSubview(v);
    ui::setFrame(v, slot * qreal(m_scroll->width()), 0, m_scroll->width(), m_scroll->height());
    v->show();
}

void PageViewController::layoutPages()
{
    if (!m_scroll)
        return;
    const qreal w = m_scroll->width(), h = m_scroll->height();
    auto *ds = m_dataSource.get();
    // Neighbours are asked anew at each layout, so a data source that changes is picked up at the
    // next rest.
    m_before = (m_current && ds) ? ds->viewControllerBefore(this, m_current) : nullptr;
    m_after = (m_current && ds) ? ds->viewControllerAfter(this, m_current) : nullptr;
    for (QObject *child : m_scroll->contentView()->children()) {
        auto *w2 = qobject_cast<QWidget *>(child);
        const bool shown = w2 && ((m_current && w2 == m_current->view()) || (m_before && w2 == m_before->view()) ||
                                  (m_after && w2 == m_after->view()));
        if (w2 && !shown)
            w2->hide();
    }
    placePage(m_before, 0);
    placePage(m_current, 1);
    placePage(m_after, 2);
    m_scroll->setContentSize({3 * w, h});
    // A missing neighbour closes its slot: the content then only bounces there.
    m_scroll->setContentInset(QMarginsF(m_before ? 0 : -w, 0, m_after ? 0 : -w, 0));
    m_scroll->setContentOffset({w, 0});
}

void PageViewController::setViewControllers(ViewController *page, Direction direction, bool animated,
                                            std::function<void(bool)> completion)
{
    if (!page)
        return;
    // m_scroll is used below, so the view must have loaded first.
    view();
    if (m_programmatic) {
        // A newer page wins; the interrupted transition reports that it did not finish.
        m_programmatic = false;
        m_scroll->scrollEnabled = true;
        if (auto interrupted = std::exchange(m_completion, {}))
            interrupted(false);
    }
    const qreal w = m_scroll->width();
    const bool forward = direction == Direction::Forward;
    // An unanimated switch, a zero width (not laid out yet), or the same page switches at once and
    // reports success.
    if (!animated || w <= 0 || page == m_current) {
        m_current = page;
        layoutPages();
        if (completion)
            completion(true);
        return;
    }
    const int slot = forward ? 2 : 0;
    QPointer<ViewController> &neighbour = forward ? m_after : m_before;
    // The target slot is about to hold the new page, so a different neighbour shown there is
    // hidden.
    if (neighbour && neighbour != page && neighbour != m_current)
        neighbour->view()->hide();
    neighbour = page;
    placePage(page, slot);
    const QMarginsF inset = m_scroll->contentInset();
    // The inset on the side of travel is cleared so the target slot can be reached even when the
    // data source has no neighbour there.
    m_scroll->setContentInset(forward ? QMarginsF(inset.left(), 0, 0, 0) : QMarginsF(0, 0, inset.right(), 0));
    m_pending = page;
    m_completion = std::move(completion);
    m_programmatic = true;
    m_scroll->scrollEnabled = false;
    const QPointF target(slot * w, 0);
    // Without movement no animation would end, so the switch is finished directly.
    if (m_scroll->contentOffset() == target)
        scrollViewDidEndScrollingAnimation(m_scroll);
    else
        m_scroll->setContentOffset(target, true);
}

void PageViewController::scrollViewDidEndDragging(ScrollView *, bool willDecelerate)
{
    // A drag that will decelerate settles later, in scrollViewDidEndDecelerating.
    if (!willDecelerate)
        settle();
}

void PageViewController::scrollViewDidEndDecelerating(ScrollView *)
{
    settle();
}

void PageViewController::scrollViewDidEndScrollingAnimation(ScrollView *)
{
    if (!m_programmatic) {
        settle(); // a wheel turn
        return;
    }
    m_programmatic = false;
    m_scroll->scrollEnabled = true;
    // m_pending is a guarded pointer; if that page was destroyed meanwhile, the current page
    // stays.
    if (m_pending)
        m_current = m_pending;
    layoutPages();
    // The completion is taken out before it runs, so a completion that starts another switch keeps
    // its own.
    if (auto done = std::exchange(m_completion, {}))
        done(true);
}

void PageViewController::settle()
{
    if (m_programmatic || !m_scroll)
        return;
    const qreal x = m_scroll->contentOffset().x(), w = m_scroll->width();
    ViewController *previous = m_current;
    ViewController *next = m_current;
    // With w = 400, an offset of 150 (below 200) turns back and 650 (above 600) turns forward.
    // Anything between, or a missing neighbour, keeps the page.
    if (w > 0 && x < w / 2 && m_before)
        next = m_before;
    else if (w > 0 && x > 1.5 * w && m_after)
        next = m_after;
    m_current = next;
    if (auto *d = m_delegate.get())
        d->didFinishAnimating(this, true, previous, next != previous);
    layoutPages();
}
