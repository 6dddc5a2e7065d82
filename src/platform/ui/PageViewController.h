#pragma once

#include "ScrollView.h"
#include "ViewController.h"

#include <QPointer>

#include <functional>

class PageViewController;

// Supplies the neighbours of a page; null at either end.
class PageViewControllerDataSource
{
public:
    virtual ~PageViewControllerDataSource() = default;
    virtual ViewController *viewControllerBefore(PageViewController *, ViewController *page) = 0;
    virtual ViewController *viewControllerAfter(PageViewController *, ViewController *page) = 0;
};

class PageViewControllerDelegate
{
public:
    virtual ~PageViewControllerDelegate() = default;
    // A finger-driven page turn came to rest; completed is false when the page sprang back.
    virtual void didFinishAnimating(PageViewController *, bool finished, ViewController *previousPage, bool completed)
    {
        Q_UNUSED(finished);
        Q_UNUSED(previousPage);
        Q_UNUSED(completed);
    }
};

// Pages side by side in a horizontal paging scroll view (the scrolling style). The current
// page sits in the middle of three page-wide slots, so at rest the inner scroll view's
// offset is one page width; its neighbours from the data source lie left and right.
// The pages belong to whoever made them; this controller only shows their views.
class PageViewController : public ViewController, public ScrollViewDelegate
{
    Q_OBJECT
public:
    enum class Direction { Forward, Reverse };

    explicit PageViewController(QObject *parent = nullptr);
    ~PageViewController() override;

    void setDataSource(PageViewControllerDataSource *dataSource) { m_dataSource.set(dataSource); }
    void setDelegate(PageViewControllerDelegate *delegate) { m_delegate.set(delegate); }

    ViewController *currentViewController() const { return m_current; }
    // Shows the page; animated, it slides in from the side the direction names. The
    // completion runs once the page is in place. Finger scrolling waits meanwhile.
    void setViewControllers(ViewController *page, Direction direction, bool animated,
                            std::function<void(bool finished)> completion = {});
    bool isTransitioning() const { return m_programmatic; }

    // The inner scroll view, the first sub-view of view(); its delegate starts as this.
    ScrollView *scrollView();

    void scrollViewDidEndDragging(ScrollView *scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ScrollView *scrollView) override;
    void scrollViewDidEndScrollingAnimation(ScrollView *scrollView) override;

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutPages();
    void placePage(ViewController *page, int slot);
    void settle();

    QPointer<ScrollView> m_scroll;
    QPointer<ViewController> m_current, m_before, m_after;
    QPointer<ViewController> m_pending;
    std::function<void(bool)> m_completion;
    bool m_programmatic = false;
    WeakDelegate<PageViewControllerDataSource> m_dataSource;
    WeakDelegate<PageViewControllerDelegate> m_delegate;
};
