/*
 * Implements the controller tree. A ViewController loads its root view lazily, owns its added
 * children and at most one presented controller, and drives appearance callbacks through the
 * Appearing, Appeared, Disappearing and Disappeared states, passing each step on to
 * shownChildren(). NavigationController keeps a stack whose top view fills its container, animates
 * pushes and pops and lets an edge swipe pop; TabBarController shows the selected tab's view above
 * a TabBar. Controllers that leave go to releaseLater and are deleted on a later Scheduler turn,
 * and LayoutWatcher reruns layout on resize or child changes while the controller is showing.
 */
#include "ViewController.h"

#include "Animation.h"
#include "Controls.h"
#include "DeviceProfile.h"
#include "Images.h"
#include "Scheduler.h"
#include "ScrollView.h"
#include "TouchRouter.h"
#include "UiLog.h"
#include "Window.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// A container's root view: tells its controller when its size changes.
class ContainerView : public View
{
public:
    using View::View;
    // Set by the container controllers so that a size change lays their children out again.
    std::function<void()> onResize;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        // The base handler runs first, so the callback sees the new size.
        View::resizeEvent(event);
        if (onResize)
            onResize();
    }
};

} // namespace

// Starts the controller's layout pass when its view changes size or sub-views. A new or
// removed sub-view is looked at on the next turn of the event loop: it is still being built
// (or taken apart) when Qt reports it.
class ViewController::LayoutWatcher : public QObject
{
public:
    explicit LayoutWatcher(ViewController *owner)
        : QObject(owner)
        , m_owner(owner)
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::LayoutRequest:
            // Layout only runs while the controller is showing; a hidden screen is laid out when
            // it next begins to appear.
            if (m_owner->isShowing())
                m_owner->layoutView();
            break;
        case QEvent::ChildAdded:
        case QEvent::ChildRemoved:
            // Only widget children matter. The posted LayoutRequest comes back through this same
            // filter and then runs layoutView.
            if (m_owner->isShowing() && static_cast<QChildEvent *>(event)->child()->isWidgetType())
                QCoreApplication::postEvent(watched, new QEvent(QEvent::LayoutRequest));
            break;
        default:
            break;
        }
        // The event is never swallowed; the view still handles it as usual.
        return false;
    }

private:
    // The watcher is a child of its owner, so this pointer cannot outlive it.
    ViewController *m_owner;
};

// Leaving controllers are deleted on a later turn: the call that removed them may come
// from one of their own buttons, which must not be destroyed under its own signal.
void ViewController::releaseLater(const QObject *context, std::vector<std::unique_ptr<ViewController>> dead)
{
    if (dead.empty())
        return;
    // A shared holder lets the copyable callback own the controllers; clearing it destroys them.
    auto holder = std::make_shared<std::vector<std::unique_ptr<ViewController>>>(std::move(dead));
    for (auto &c : *holder) {
        // Views are hidden at once but only when already loaded; calling view() here would load
        // one just to delete it.
        if (c->isViewLoaded())
            c->view()->hide();
    }
    Scheduler::after(0, context, [holder] { holder->clear(); });
}

// ---------------------------------------------------------------- ViewController

ViewController::ViewController(QObject *parent)
    : QObject(parent)
{}

ViewController::~ViewController()
{
    // Scheduled calls tied to this controller are cancelled before its members go.
    Scheduler::cancelAll(this);
    // The presented and dismissing controllers go before the children and the view.
    m_presented.reset();
    m_dismissing.reset();
    // Children before the view that holds theirs: their own clean-up may still reach it.
    while (!m_children.empty())
        m_children.pop_back();
    // The root view may have been reparented into a container or a window, so it is deleted
    // explicitly rather than left to a Qt parent.
    delete m_view.data(); // the root view goes with its screen, wherever it is shown
}

QWidget *ViewController::view()
{
    // m_loading stops re-entry: a view() call made while loadView or its helpers run returns
    // m_view as it stands, even null.
    if (!m_view && !m_loading) {
        m_loading = true;
        loadView();
        // A loadView that sets no view still leaves a plain View.
        if (!m_view)
            m_view = new View;
        // A fresh widget's 640 × 480 is Qt's default, not a size anyone chose.
        if (!m_view->testAttribute(Qt::WA_Resized))
            m_view->resize(DeviceProfile::current().pointSize());
        m_loading = false;
        // The watcher is installed only after loading and sizing, and viewDidLoad runs last, once
        // the view is whole.
        m_view->installEventFilter(new LayoutWatcher(this));
        viewDidLoad();
    }
    return m_view;
}

void ViewController::loadView()
{
    m_view = new View;
}

qreal ViewController::topLayoutGuide() const
{
    // Zero when the top edge is not extended under the status bar or the bar is hidden.
    if (!(edgesForExtendedLayout & RectEdgeTop) || Application::shared().isStatusBarHidden())
        return 0;
    // A child controller's view lies where its parent put it, below whatever covers the top.
    for (const ViewController *c = this; c->m_parent; c = c->m_parent) {
        const auto &siblings = c->m_parent->m_children;
        // Any ancestor that is an added child lies where its parent placed it, so no guide
        // applies. Screens held by containers (stack, tabs) are not in m_children, so a screen
        // pushed on a root navigation controller walks to the top and gets the status bar height.
        if (std::any_of(siblings.begin(), siblings.end(), [c](const auto &s) { return s.get() == c; }))
            return 0;
    }
    return StatusBar::kHeight;
}

namespace {

// The scroll view the automatic inset applies to: the view itself, else its back-most
// sub-view. A container has none: its sub-views are its children's views.
ScrollView *contentScrollView(const ViewController *controller, QWidget *view)
{
    // Container views hold their children's views, so no inset applies to them.
    if (qobject_cast<const NavigationController *>(controller) || qobject_cast<const TabBarController *>(controller))
        return nullptr;
    if (auto *scroll = qobject_cast<ScrollView *>(view))
        return scroll;
    // Children are kept back to front, so the first widget is the back-most sub-view.
    const QObjectList &children = view->children();
    const auto first =
        std::find_if(children.begin(), children.end(), [](const QObject *o) { return o->isWidgetType(); });
    // Only the back-most widget is checked; a ScrollView further up the stack gets no automatic
    // inset.
    return first == children.end() ? nullptr : qobject_cast<ScrollView *>(*first);
}

} // namespace

void ViewController::layoutView()
{
    if (!isViewLoaded())
        return;
    if (ScrollView *scroll = contentScrollView(this, m_view))
        scroll->setAutomaticTopInset(automaticallyAdjustsScrollViewInsets ? topLayoutGuide() : 0);
}

void ViewController::layoutShownViews()
{
    if (!isShowing())
        return;
    layoutView();
    // Each child checks its own isShowing, so hidden branches are skipped.
    for (ViewController *child : shownChildren())
        child->layoutShownViews();
}

void ViewController::didRotateFromInterfaceOrientation(Orientation from)
{
    // The base only passes the rotation on to shown children; overrides add their own handling.
    for (ViewController *child : shownChildren())
        child->didRotateFromInterfaceOrientation(from);
}

NavigationController *ViewController::navigationController() const
{
    for (ViewController *c = m_parent; c; c = c->m_parent) {
        if (auto *nav = qobject_cast<NavigationController *>(c))
            return nav;
    }
    return nullptr;
}

TabBarController *ViewController::tabBarController() const
{
    for (ViewController *c = m_parent; c; c = c->m_parent) {
        if (auto *tabs = qobject_cast<TabBarController *>(c))
            return tabs;
    }
    return nullptr;
}

Window *ViewController::window() const
{
    const ViewController *c = this;
    while (c) {
        if (c->m_window)
            return c->m_window;
        // A presented controller has no parent but has its own window set, and otherwise the chain
        // follows the presenter.
        c = c->m_parent ? c->m_parent.data() : c->m_presenting.data();
    }
    return nullptr;
}

void ViewController::adopt(ViewController *child)
{
    // Only the back pointer is set; ownership stays with whichever container holds the unique_ptr.
    child->m_parent = this;
}

ViewController *ViewController::addChildViewController(std::unique_ptr<ViewController> child)
{
    if (!child)
        return nullptr;
    // A controller can have only one parent; the refused controller is destroyed with the
    // unique_ptr.
    if (child->m_parent) {
        qCWarning(lcUi) << "cannot add" << child->metaObject()->className() << "which has a parent already";
        return nullptr;
    }
    ViewController *added = child.get();
    adopt(added);
    m_children.push_back(std::move(child));
    // Mid-way through the parent's own appearance the child is finished along with it.
    if (isShowing())
        added->beginAppearanceTransition(true, false);
    // A parent that has Appeared finishes the child at once; one still Appearing finishes it
    // later, and one disappearing or hidden starts nothing.
    if (m_appearance == Appearance::Appeared)
        added->endAppearanceTransition();
    return added;
}

std::unique_ptr<ViewController> ViewController::removeFromParentViewController()
{
    ViewController *parent = m_parent;
    if (!parent)
        return nullptr;
    auto &siblings = parent->m_children;
    const auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto &c) { return c.get() == this; });
    if (it == siblings.end())
        return nullptr; // a container's own child (a pushed screen, a tab) leaves through its container
    std::unique_ptr<ViewController> self = std::move(*it);
    siblings.erase(it);
    m_parent = nullptr;
    // Leaving a showing parent runs the disappear callbacks at once, unanimated.
    if (isShowing()) {
        beginAppearanceTransition(false, false);
        endAppearanceTransition();
    }
    return self;
}

std::vector<ViewController *> ViewController::childViewControllers() const
{
    std::vector<ViewController *> list;
    for (const auto &c : m_children)
        list.push_back(c.get());
    return list;
}

bool ViewController::isShowing() const
{
    return m_appearance == Appearance::Appeared || m_appearance == Appearance::Appearing;
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    // Repeats are ignored: appearing while Appearing or Appeared, or disappearing while
    // Disappearing or Disappeared.
    if (appearing == isShowing())
        return;
    // Loads the view so viewWillAppear never runs before viewDidLoad.
    view();
    m_animatedTransition = animated;
    if (appearing) {
        m_appearance = Appearance::Appearing;
        viewWillAppear(animated);
        // Layout runs after viewWillAppear, so insets reflect whatever it changed.
        layoutView();
    } else {
        m_appearance = Appearance::Disappearing;
        viewWillDisappear(animated);
    }
    for (ViewController *child : shownChildren())
        child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition()
{
    if (m_appearance == Appearance::Appearing) {
        m_appearance = Appearance::Appeared;
        viewDidAppear(m_animatedTransition);
    } else if (m_appearance == Appearance::Disappearing) {
        m_appearance = Appearance::Disappeared;
        viewDidDisappear(m_animatedTransition);
    } else {
        // Without a begun transition, an end call does nothing and children are not visited.
        return;
    }
    for (ViewController *child : shownChildren())
        child->endAppearanceTransition();
}

void ViewController::presentViewController(std::unique_ptr<ViewController> controller, bool animated,
                                           std::function<void()> completion)
{
    if (!controller)
        return;
    Window *win = window();
    // One presentation at a time, and only from a controller that reaches a window.
    if (m_presented || !win) {
        qCWarning(lcUi) << "cannot present" << controller->metaObject()->className()
                        << (win ? "while presenting another screen" : "from a screen outside the window");
        return;
    }
    // Taken before installing the new screen, and guarded since it may be destroyed before the
    // transition ends.
    QPointer<ViewController> covered = win->topViewController();
    ViewController *shown = controller.get();
    shown->m_presenting = this;
    shown->m_window = win;
    m_presented = std::move(controller);
    win->installPresented(shown);
    // An over-full-screen presentation leaves the screen below showing, so it gets no appearance
    // callbacks.
    const bool covers = shown->modalPresentationStyle != ModalPresentationStyle::OverFullScreen;
    if (covers && covered)
        covered->beginAppearanceTransition(false, animated);
    shown->beginAppearanceTransition(true, animated);
    QPointer<ViewController> guard = shown;
    auto finish = [covered, guard, covers, completion] {
        if (guard)
            ui::setFrame(guard->view(), QRectF(QPointF(0, 0), guard->view()->parentWidget()->size()));
        if (covers && covered)
            covered->endAppearanceTransition();
        if (guard)
            guard->endAppearanceTransition();
        if (completion)
            completion();
    };
    if (!animated) {
        finish();
        return;
    }
    QWidget *v = shown->view();
    const qreal h = v->height();
    const bool fade = shown->modalTransitionStyle == ModalTransitionStyle::CrossDissolve;
    ui::animate(
        shown, kTransitionSeconds,
        [v, h, fade](double t) {
            // A cross-dissolve drives alpha straight from t; otherwise the view slides by its own
            // height.
            if (fade)
                ui::setAlpha(v, t);
            else
                v->move(0, int(h * (1 - ui::easeOut(t))));
        },
        finish);
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion)
{
    // Dismissal may be called on the presenter or on the presented controller itself.
    ViewController *owner = m_presented ? this : m_presenting.data();
    if (!owner || !owner->m_presented)
        return;
    ViewController *leaving = owner->m_presented.get();
    Window *win = leaving->m_window;
    // Moving it to m_dismissing frees m_presented for a new presentation while the leaving screen
    // stays alive for its animation.
    owner->m_dismissing = std::move(owner->m_presented);
    // Without a window, the owner is taken as the screen being uncovered.
    QPointer<ViewController> uncovered = win ? win->topViewController() : owner;
    const bool covers = leaving->modalPresentationStyle != ModalPresentationStyle::OverFullScreen;
    leaving->beginAppearanceTransition(false, animated);
    if (covers && uncovered)
        uncovered->beginAppearanceTransition(true, animated);
    QPointer<ViewController> ownerGuard = owner;
    auto finish = [ownerGuard, uncovered, covers, completion] {
        // If the owner is gone its destructor has already released the leaving controller.
        if (!ownerGuard)
            return;
        if (ViewController *gone = ownerGuard->m_dismissing.get())
            gone->endAppearanceTransition();
        if (covers && uncovered)
            uncovered->endAppearanceTransition();
        std::vector<std::unique_ptr<ViewController>> dead;
        dead.push_back(std::move(ownerGuard->m_dismissing));
        // Released on a later turn, since the dismiss call often comes from a button on the
        // leaving screen.
        releaseLater(ownerGuard, std::move(dead));
        if (completion)
            completion();
    };
    if (!animated) {
        finish();
        return;
    }
    QWidget *v = leaving->view();
    const qreal h = v->height();
    // The animation's context is the owner, which outlives the leaving controller.
    ui::animate(
        owner, kTransitionSeconds,
        [v = QPointer<QWidget>(v), h](double t) {
            // Guarded because the leaving view may be deleted before the animation ends.
            if (v)
                v->move(0, int(h * ui::easeInOut(t)));
        },
        finish);
}

// ---------------------------------------------------------------- NavigationController

namespace {

// The navigation controller's root view; it also recognises the swipe from the left edge.
class NavContainerView : public ContainerView, public DragParticipant
{
public:
    explicit NavContainerView(NavigationController *nav)
        : m_nav(nav)
    {
        TouchRouter::ensureInstalled();
    }
    int dragPriority() const override { return 10; }
    bool canBeginDrag(const QPointF &globalStart, const QPointF &delta) override
    {
        // A swipe needs popping enabled, at least two screens and no transition running.
        if (!m_nav || !m_nav->isInteractivePopGestureEnabled() || m_nav->count() < 2 || m_nav->isTransitioning())
            return false;
        const QPointF local = mapFromGlobal(globalStart);
        // It starts within 20 points of the left edge and moves right more than it moves
        // vertically: a delta of (30, 10) from x = 12 begins; (5, 20) does not.
        return local.x() <= kEdge && delta.x() > 0 && qAbs(delta.x()) > qAbs(delta.y());
    }
    void dragBegan(const QPointF &) override {}
    void dragMoved(const QPointF &globalPos) override
    {
        if (ViewController *top = m_nav ? m_nav->topViewController() : nullptr)
            top->view()->move(qMax(0, int(mapFromGlobal(globalPos).x())), 0);
    }
    void dragEnded(const QPointF &globalPos, const QPointF &velocity) override
    {
        if (!m_nav)
            return;
        const qreal x = mapFromGlobal(globalPos).x();
        // Past half the width or flung fast enough, the pop completes: on a 320-wide view, a
        // release at x = 150 pops with velocity 600 but snaps back with 200.
        if (x > width() / 2.0 || velocity.x() > 500) {
            // The pop animation starts from the view's current x, so it carries on from where the
            // finger left it.
            m_nav->popViewController(true);
        } else if (ViewController *top = m_nav->topViewController()) {
            top->view()->move(0, 0);
        }
    }
    static constexpr qreal kEdge = 20;

private:
    QPointer<NavigationController> m_nav;
};

} // namespace

NavigationController::NavigationController(std::unique_ptr<ViewController> root, QObject *parent)
    : ViewController(parent)
{
    if (root) {
        // The root is adopted but not put in m_children, so it cannot leave through
        // removeFromParentViewController.
        adopt(root.get());
        m_stack.push_back(std::move(root));
    }
}

NavigationController::~NavigationController()
{
    // Controllers still leaving go first, then the stack from the top down.
    m_leaving.clear();
    while (!m_stack.empty())
        m_stack.pop_back(); // top first, as they were stacked
}

void NavigationController::loadView()
{
    auto *v = new NavContainerView(this);
    v->onResize = [this] { layoutChildren(); };
    ContainerView *cv = v;
    // Set directly on the base member, so the later view() call sees a loaded view and only sizes
    // it.
    ViewController::m_view = cv;
    if (ViewController *top = topViewController()) {
        // Only the top screen's view is loaded and placed now; the others load when they become
        // the top.
        top->view()->setParent(cv);
        top->view()->show();
    }
}

std::vector<ViewController *> NavigationController::viewControllers() const
{
    std::vector<ViewController *> list;
    for (const auto &c : m_stack)
        list.push_back(c.get());
    return list;
}

ViewController *NavigationController::topViewController() const
{
    return m_stack.empty() ? nullptr : m_stack.back().get();
}

ViewController *NavigationController::visibleViewController() const
{
    ViewController *top = topViewController();
    // Follows the chain of presented controllers to the innermost one.
    while (top && top->presentedViewController())
        top = top->presentedViewController();
    return top;
}

std::vector<ViewController *> NavigationController::shownChildren() const
{
    if (ViewController *top = topViewController())
        return {top};
    return {};
}

void NavigationController::layoutChildren()
{
    if (!isViewLoaded())
        return;
    const QSize size = view()->size();
    for (const auto &c : m_stack) {
        // Only views already loaded are resized; resizing would otherwise force them to load.
        if (c->isViewLoaded())
            c->view()->resize(size);
    }
}

bool NavigationController::wantsBottomBarHidden() const
{
    // Any screen in the stack, not only the top one, hides the bar.
    return std::any_of(m_stack.begin(), m_stack.end(), [](const auto &c) { return c->hidesBottomBarWhenPushed; });
}

void NavigationController::updateBottomBar()
{
    if (TabBarController *tabs = tabBarController())
        tabs->updateTabBarVisibility();
}

void NavigationController::pushViewController(std::unique_ptr<ViewController> controller, bool animated)
{
    if (!controller)
        return;
    // A running transition is completed first, so m_from and m_to only ever describe one
    // transition.
    if (m_transition)
        finishTransition();
    ViewController *from = topViewController();
    ViewController *to = controller.get();
    adopt(to);
    m_stack.push_back(std::move(controller));
    transition(from, to, true, animated, {});
}

bool NavigationController::popViewController(bool animated)
{
    if (m_transition)
        finishTransition();
    // The root screen is never popped.
    if (m_stack.size() < 2)
        return false;
    std::vector<std::unique_ptr<ViewController>> leaving;
    leaving.push_back(std::move(m_stack.back()));
    m_stack.pop_back();
    ViewController *from = leaving.front().get();
    transition(from, topViewController(), false, animated, std::move(leaving));
    return true;
}

void NavigationController::popToRootViewController(bool animated)
{
    if (!m_stack.empty())
        popToViewController(m_stack.front().get(), animated);
}

void NavigationController::popToViewController(ViewController *controller, bool animated)
{
    if (m_transition)
        finishTransition();
    auto it =
        std::find_if(m_stack.begin(), m_stack.end(), [controller](const auto &c) { return c.get() == controller; });
    // Nothing happens for a controller not in the stack or one already on top.
    if (it == m_stack.end() || it + 1 == m_stack.end())
        return;
    ViewController *from = topViewController();
    std::vector<std::unique_ptr<ViewController>> leaving;
    for (auto rest = it + 1; rest != m_stack.end(); ++rest)
        leaving.push_back(std::move(*rest));
    m_stack.erase(it + 1, m_stack.end());
    // Only the top screen takes part in the transition; those under it just go.
    transition(from, controller, false, animated, std::move(leaving));
}

void NavigationController::transition(ViewController *from, ViewController *to, bool forward, bool animated,
                                      std::vector<std::unique_ptr<ViewController>> leaving)
{
    // Leaving controllers stay alive until finishTransition, since their views may still be
    // animating.
    for (auto &c : leaving)
        m_leaving.push_back(std::move(c));
    if (!isViewLoaded()) {
        // With no container view there is nothing to move; m_from and m_to are still null here, so
        // this only releases the leaving controllers.
        finishTransition();
        return;
    }
    QWidget *container = view();
    QWidget *toView = to->view();
    if (toView->parentWidget() != container)
        toView->setParent(container);
    toView->setGeometry(container->rect());
    toView->show();
    // On a push the new view slides in on top; on a pop the leaving view is raised so it slides
    // away over the screen below.
    if (forward || !from)
        toView->raise();
    else if (from->isViewLoaded())
        from->view()->raise();
    // The stack just changed, so the tab bar may need to show or hide.
    updateBottomBar();
    const bool showing = isShowing();
    // Appearance callbacks only run while the container itself is showing.
    if (showing) {
        if (from)
            from->beginAppearanceTransition(false, animated);
        to->beginAppearanceTransition(true, animated);
    }
    m_from = from;
    m_to = to;
    if (!animated || !showing) {
        // A value of 1 marks an instant transition; finishTransition only cancels values above 1
        // as running animations.
        m_transition = 1;
        finishTransition();
        return;
    }
    const int w = container->width();
    QPointer<QWidget> fromView = from ? from->view() : nullptr;
    QPointer<QWidget> toGuard = toView;
    const int fromStart = fromView ? fromView->x() : 0;
    // The stored handle lets a later push or pop cancel this animation through finishTransition.
    m_transition = ui::animate(
        this, kTransitionSeconds,
        [=](double t) {
            const double e = ui::easeOut(t);
            // Forward, the new view comes in from the right while the old drifts a third of the
            // width left: at e = 0.5 on a 320-wide view they sit at 160 and −53.
            if (forward) {
                if (toGuard)
                    toGuard->move(int(w * (1 - e)), 0);
                if (fromView)
                    fromView->move(int(-w / 3.0 * e), 0);
            } else {
                // Backward, the leaving view runs from where it started (after a swipe, the
                // finger's x) to the right edge, and the view below returns from −w/3.
                if (fromView)
                    fromView->move(int(fromStart + (w - fromStart) * e), 0);
                if (toGuard)
                    toGuard->move(int(-w / 3.0 * (1 - e)), 0);
            }
        },
        [this] { finishTransition(); });
}

void NavigationController::finishTransition()
{
    // Only a running animation is cancelled; 0 and 1 have none.
    if (m_transition > 1)
        ui::cancelAnimation(m_transition);
    m_transition = 0;
    if (m_to && m_to->isViewLoaded())
        m_to->view()->move(0, 0);
    // The outgoing view is hidden only when it is a different screen from the incoming one.
    if (m_from && m_from != m_to && m_from->isViewLoaded()) {
        m_from->view()->hide();
        m_from->view()->move(0, 0);
    }
    // The members are cleared before the callbacks, which may start another push or pop; the local
    // guards survive that.
    QPointer<ViewController> from = m_from, to = m_to;
    m_from = m_to = nullptr;
    if (from)
        from->endAppearanceTransition();
    if (to)
        to->endAppearanceTransition();
    // The moved-from vector is cleared so it is empty for the next transition.
    releaseLater(this, std::move(m_leaving));
    m_leaving.clear();
}

bool NavigationController::shouldAutorotate() const
{
    ViewController *top = topViewController();
    // Rotation follows the top screen, falling back to the base rules for an empty stack.
    return top ? top->shouldAutorotate() : ViewController::shouldAutorotate();
}

int NavigationController::supportedInterfaceOrientations() const
{
    ViewController *top = topViewController();
    return top ? top->supportedInterfaceOrientations() : ViewController::supportedInterfaceOrientations();
}

Orientation NavigationController::preferredInterfaceOrientationForPresentation() const
{
    ViewController *top = topViewController();
    return top ? top->preferredInterfaceOrientationForPresentation()
               : ViewController::preferredInterfaceOrientationForPresentation();
}

// ---------------------------------------------------------------- TabBar

TabBar::TabBar(TabBarController *owner, QWidget *parent)
    : View(parent)
    , m_owner(owner)
{
    ui::setBackgroundColor(this, QColor(248, 248, 248));
}

void TabBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintLayer(p);
    p.setPen(QColor(200, 200, 200));
    // A hairline along the top edge separates the bar from the content.
    p.drawLine(0, 0, width(), 0);
    if (!drawsItems || !m_owner || m_owner->count() == 0)
        return;
    const int n = m_owner->count();
    // Each tab gets an equal slot: a 320-wide bar with 4 tabs gives slots 80 wide.
    const qreal w = width() / qreal(n);
    p.setFont(ui::systemFont(10));
    for (int i = 0; i < n; ++i) {
        const TabBarItem &item = m_owner->viewControllerAt(i)->tabBarItem;
        const bool selected = i == m_owner->selectedIndex();
        const QPixmap img = selected && !item.selectedImage.isNull() ? item.selectedImage : item.image;
        const QSizeF s = Images::pointSize(img);
        // An item without a title centres its picture vertically; otherwise the picture sits 4
        // points from the top above the title band.
        if (!img.isNull())
            p.drawPixmap(QRectF(i * w + (w - s.width()) / 2, item.title.isEmpty() ? (height() - s.height()) / 2 : 4,
                                s.width(), s.height()),
                         img, QRectF(QPointF(0, 0), img.size()));
        p.setPen(selected ? tintColor : QColor(146, 146, 146));
        p.drawText(QRectF(i * w, 33, w, 14), Qt::AlignCenter, item.title);
    }
}

void TabBar::mousePressEvent(QMouseEvent *event)
{
    // The press is accepted so the release comes back to this bar.
    event->accept();
}

void TabBar::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the bar selects nothing, which lets a touch be cancelled by sliding off.
    if (!m_owner || m_owner->count() == 0 || !rect().contains(event->position().toPoint()))
        return;
    // The slot is found from x: at x = 250 on a 320-wide bar with 4 tabs, 250 × 4 / 320 is 3.125,
    // giving tab 3; the clamp keeps edge positions in range.
    const int index = std::clamp(int(event->position().x() * m_owner->count() / width()), 0, m_owner->count() - 1);
    emit tabTapped(index);
    // Selection goes through userSelect so the delegate can refuse it.
    m_owner->userSelect(index);
}

// ---------------------------------------------------------------- TabBarController

TabBarController::TabBarController(QObject *parent)
    : ViewController(parent)
{}

TabBarController::~TabBarController()
{
    // The tabs are destroyed here, before the base destructor deletes the view that holds theirs.
    m_tabs.clear();
}

void TabBarController::loadView()
{
    auto *v = new ContainerView;
    v->onResize = [this] { layoutChildren(); };
    ViewController::m_view = v;
    // The bar is a child of the container, so it goes with it.
    m_bar = new TabBar(this, v);
    if (ViewController *selected = selectedViewController()) {
        selected->view()->setParent(v);
        selected->view()->show();
    }
    layoutChildren();
}

void TabBarController::setViewControllers(std::vector<std::unique_ptr<ViewController>> controllers)
{
    const bool showing = isShowing();
    // The old tab disappears at once and unanimated before the list is replaced.
    if (ViewController *old = selectedViewController(); old && showing) {
        old->beginAppearanceTransition(false, false);
        old->endAppearanceTransition();
    }
    // Old tabs are released on a later turn, in case the call came from one of their own buttons.
    releaseLater(this, std::move(m_tabs));
    m_tabs.clear();
    for (auto &c : controllers) {
        if (!c)
            continue;
        adopt(c.get());
        m_tabs.push_back(std::move(c));
    }
    // Reset to −1 so setSelectedIndex(0) does not return early as an unchanged selection.
    m_selected = -1;
    if (!m_tabs.empty())
        setSelectedIndex(0);
    if (m_bar)
        m_bar->update();
}

std::vector<ViewController *> TabBarController::viewControllers() const
{
    std::vector<ViewController *> list;
    for (const auto &c : m_tabs)
        list.push_back(c.get());
    return list;
}

ViewController *TabBarController::viewControllerAt(int index) const
{
    return index >= 0 && index < count() ? m_tabs[size_t(index)].get() : nullptr;
}

void TabBarController::setSelectedIndex(int index)
{
    ViewController *to = viewControllerAt(index);
    // An index out of range or already selected does nothing.
    if (!to || index == m_selected)
        return;
    ViewController *from = selectedViewController();
    m_selected = index;
    if (isViewLoaded()) {
        // Loads the tab's view if needed and places it in the container, with the bar raised above
        // it.
        to->view()->setParent(view());
        to->view()->show();
        if (m_bar)
            m_bar->raise();
        layoutChildren();
    }
    const bool showing = isShowing();
    if (showing) {
        // Both tabs begin, the old view is hidden, then both end, all in one call and unanimated.
        if (from)
            from->beginAppearanceTransition(false, false);
        to->beginAppearanceTransition(true, false);
    }
    if (from && from->isViewLoaded())
        from->view()->hide();
    if (showing) {
        if (from)
            from->endAppearanceTransition();
        to->endAppearanceTransition();
    }
    updateTabBarVisibility();
    if (m_bar)
        m_bar->update();
}

void TabBarController::userSelect(int index)
{
    ViewController *target = viewControllerAt(index);
    if (!target)
        return;
    // The delegate may refuse; it is told of the selection only after it has happened.
    if (auto *d = m_delegate.get(); d && !d->tabBarControllerShouldSelect(this, target))
        return;
    setSelectedIndex(index);
    if (auto *d = m_delegate.get())
        d->tabBarControllerDidSelect(this, target);
}

TabBar *TabBarController::tabBar()
{
    // Loading the view creates the default bar, so this never returns null once loading has run.
    view();
    return m_bar;
}

void TabBarController::setTabBar(TabBar *bar)
{
    view();
    if (!bar || bar == m_bar)
        return;
    // The old bar is deleted, and the new one is reparented into the container, which then owns
    // it.
    delete m_bar.data();
    m_bar = bar;
    bar->setParent(view());
    bar->show();
    layoutChildren();
}

bool TabBarController::isTabBarHidden() const
{
    auto *nav = qobject_cast<NavigationController *>(selectedViewController());
    // Only a selected NavigationController can hide the bar, and only when some screen in its
    // stack asks.
    return nav && nav->wantsBottomBarHidden();
}

void TabBarController::updateTabBarVisibility()
{
    layoutChildren();
}

std::vector<ViewController *> TabBarController::shownChildren() const
{
    if (ViewController *selected = selectedViewController())
        return {selected};
    return {};
}

void TabBarController::layoutChildren()
{
    if (!isViewLoaded())
        return;
    const QSize size = view()->size();
    const bool hidden = isTabBarHidden();
    if (m_bar) {
        // The bar sits along the bottom edge and is raised above the tab's view.
        m_bar->setGeometry(0, size.height() - TabBar::kHeight, size.width(), TabBar::kHeight);
        m_bar->setVisible(!hidden);
        m_bar->raise();
    }
    if (ViewController *selected = selectedViewController(); selected && selected->isViewLoaded())
        selected->view()->setGeometry(0, 0, size.width(), size.height() - (hidden ? 0 : TabBar::kHeight));
}
