#pragma once

#include "Theme.h"
#include "View.h"

#include <QObject>
#include <QPixmap>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class NavigationController;
class TabBarController;
class Window;

enum class Orientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 4, LandscapeRight = 8 };
namespace OrientationMask {
constexpr int Portrait = 1;
constexpr int PortraitUpsideDown = 2;
constexpr int LandscapeLeft = 4;
constexpr int LandscapeRight = 8;
constexpr int Landscape = LandscapeLeft | LandscapeRight;
constexpr int AllButUpsideDown = Portrait | Landscape;
constexpr int All = AllButUpsideDown | PortraitUpsideDown;
} // namespace OrientationMask
inline bool isLandscape(Orientation o)
{
    return o == Orientation::LandscapeLeft || o == Orientation::LandscapeRight;
}

// The picture and title a controller shows in a tab bar.
struct TabBarItem
{
    QString title;
    QPixmap image;
    QPixmap selectedImage;
};

// A screen: owns its root view, loads it once on first use and is told when it appears
// and disappears. Containers (navigation and tab bar controllers) own their children;
// a presented controller is owned by the one that presented it.
class ViewController : public QObject
{
    Q_OBJECT
public:
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };
    enum class ModalPresentationStyle { FullScreen, PageSheet, FormSheet, CurrentContext, OverFullScreen };
    enum class ModalTransitionStyle { CoverVertical, FlipHorizontal, CrossDissolve, PartialCurl };

    explicit ViewController(QObject *parent = nullptr);
    ~ViewController() override;

    QWidget *view();
    bool isViewLoaded() const { return !m_view.isNull(); }
    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    TabBarItem tabBarItem;

    // The life cycle, overridden by screens (call the base first).
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) { Q_UNUSED(animated); }
    virtual void viewDidAppear(bool animated) { Q_UNUSED(animated); }
    virtual void viewWillDisappear(bool animated) { Q_UNUSED(animated); }
    virtual void viewDidDisappear(bool animated) { Q_UNUSED(animated); }
    virtual void didRotateFromInterfaceOrientation(Orientation from);
    Appearance appearance() const { return m_appearance; }

    // The edges along which the view reaches under the bars around it (flags of RectEdge).
    enum RectEdge { RectEdgeNone = 0, RectEdgeTop = 1, RectEdgeLeft = 2, RectEdgeBottom = 4, RectEdgeRight = 8 };
    static constexpr int RectEdgeAll = RectEdgeTop | RectEdgeLeft | RectEdgeBottom | RectEdgeRight;
    int edgesForExtendedLayout = RectEdgeAll;
    // How much of the view's top lies under the status bar: its height while it shows, when
    // the view reaches under it and its controller is not placed by a parent in its own view.
    // No system navigation bar is ever drawn, so nothing else counts.
    qreal topLayoutGuide() const;
    // At each layout the scroll view that is the view, or else its back-most sub-view, gets
    // the guide as extra top inset (ScrollView::setAutomaticTopInset).
    bool automaticallyAdjustsScrollViewInsets = true;
    // A layout pass: made on appearance, when the view changes size or its sub-views change,
    // and when the status bar shows or hides.
    void layoutView();

    // Rotation questions, asked by the window when it is turned.
    virtual bool shouldAutorotate() const { return true; }
    virtual int supportedInterfaceOrientations() const { return OrientationMask::AllButUpsideDown; }
    virtual Orientation preferredInterfaceOrientationForPresentation() const { return Orientation::Portrait; }

    ViewController *parentViewController() const { return m_parent; }
    // Child controllers whose views the parent places in its own view itself (a pager inside
    // a screen, an editor over a pager's pages). The parent owns them and tells them when it
    // appears and disappears; a child added while the parent shows appears at once.
    ViewController *addChildViewController(std::unique_ptr<ViewController> child);
    // Takes this controller out of its parent's children and hands it to the caller (null
    // when it is no child); a shown child disappears. Its view stays where it is.
    std::unique_ptr<ViewController> removeFromParentViewController();
    std::vector<ViewController *> childViewControllers() const;
    NavigationController *navigationController() const;
    TabBarController *tabBarController() const;
    Window *window() const;
    bool hidesBottomBarWhenPushed = false;

    // Modal presentation over the whole window. The presented controller is owned here
    // until it is dismissed.
    void presentViewController(std::unique_ptr<ViewController> controller, bool animated,
                               std::function<void()> completion = {});
    // Dismisses what this controller presented, or, when it presents nothing, itself.
    void dismissViewController(bool animated, std::function<void()> completion = {});
    ViewController *presentedViewController() const { return m_presented.get(); }
    ViewController *presentingViewController() const { return m_presenting; }
    ModalPresentationStyle modalPresentationStyle = ModalPresentationStyle::FullScreen;
    ModalTransitionStyle modalTransitionStyle = ModalTransitionStyle::CoverVertical;
    bool modalPresentationCapturesStatusBarAppearance = false;

    // Appearance calls are forwarded by containers to the children they show.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

    static constexpr double kTransitionSeconds = 0.35;
    // Deletes the controllers on the next turn of the scheduler (hidden until then), or when
    // the context goes.
    static void releaseLater(const QObject *context, std::vector<std::unique_ptr<ViewController>> controllers);

protected:
    // For a loadView that makes a root view of its own kind (a list that is the whole screen).
    void setView(QWidget *view) { m_view = view; }
    // The children told of appearance and rotation: by default the contained ones.
    virtual std::vector<ViewController *> shownChildren() const { return childViewControllers(); }
    // Containers lay their children out again when their view changes size.
    virtual void layoutChildren() {}
    void adopt(ViewController *child);
    bool isShowing() const;

private:
    friend class Window;
    friend class NavigationController;
    friend class TabBarController;
    class LayoutWatcher;
    // This controller and the shown ones inside it lay their views out again.
    void layoutShownViews();

    QPointer<QWidget> m_view;
    QString m_title;
    QPointer<ViewController> m_parent;
    QPointer<ViewController> m_presenting;
    std::unique_ptr<ViewController> m_presented;
    std::unique_ptr<ViewController> m_dismissing; // kept alive until its transition ends
    std::vector<std::unique_ptr<ViewController>> m_children;
    QPointer<Window> m_window; // set on a window's root and on presented ones
    Appearance m_appearance = Appearance::Disappeared;
    bool m_animatedTransition = false;
    bool m_loading = false;
};

// A stack of screens with push and pop, animated or not. The bottom bar of a tab bar
// controller is hidden while any screen on the stack asks for it.
class NavigationController : public ViewController
{
    Q_OBJECT
public:
    explicit NavigationController(std::unique_ptr<ViewController> root, QObject *parent = nullptr);
    ~NavigationController() override;

    void pushViewController(std::unique_ptr<ViewController> controller, bool animated);
    // The popped screen lives until its transition ends. False when only the root is left.
    bool popViewController(bool animated);
    void popToRootViewController(bool animated);
    void popToViewController(ViewController *controller, bool animated);

    ViewController *topViewController() const;
    ViewController *visibleViewController() const;
    std::vector<ViewController *> viewControllers() const;
    int count() const { return int(m_stack.size()); }
    bool isTransitioning() const { return m_transition != 0; }

    // The edge swipe that pops the top screen.
    bool isInteractivePopGestureEnabled() const { return m_backGesture; }
    void setInteractivePopGestureEnabled(bool enabled) { m_backGesture = enabled; }
    // The system bar does not exist here; screens draw their own. Kept for callers.
    bool navigationBarHidden = true;

    bool wantsBottomBarHidden() const;

    bool shouldAutorotate() const override;
    int supportedInterfaceOrientations() const override;
    Orientation preferredInterfaceOrientationForPresentation() const override;

protected:
    void loadView() override;
    std::vector<ViewController *> shownChildren() const override;
    void layoutChildren() override;

private:
    friend class BackSwipe;
    void transition(ViewController *from, ViewController *to, bool forward, bool animated,
                    std::vector<std::unique_ptr<ViewController>> leaving);
    void finishTransition();
    void updateBottomBar();

    std::vector<std::unique_ptr<ViewController>> m_stack;
    std::vector<std::unique_ptr<ViewController>> m_leaving;
    QPointer<ViewController> m_from, m_to;
    quint64 m_transition = 0;
    bool m_backGesture = true;
};

class TabBarControllerDelegate
{
public:
    virtual ~TabBarControllerDelegate() = default;
    virtual bool tabBarControllerShouldSelect(TabBarController *, ViewController *) { return true; }
    virtual void tabBarControllerDidSelect(TabBarController *, ViewController *) {}
};

// The bar along the bottom: 49 points high. It draws its items unless covered by a view
// of the app's own; a tap selects the tab under the finger.
class TabBar : public View
{
    Q_OBJECT
public:
    static constexpr int kHeight = 49;
    explicit TabBar(TabBarController *owner, QWidget *parent = nullptr);
    bool drawsItems = true;
    QColor tintColor = ui::theme().tintColor;

signals:
    void tabTapped(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QPointer<TabBarController> m_owner;
};

class TabBarController : public ViewController
{
    Q_OBJECT
public:
    explicit TabBarController(QObject *parent = nullptr);
    ~TabBarController() override;

    void setViewControllers(std::vector<std::unique_ptr<ViewController>> controllers);
    std::vector<ViewController *> viewControllers() const;
    int count() const { return int(m_tabs.size()); }
    ViewController *viewControllerAt(int index) const;

    int selectedIndex() const { return m_selected; }
    ViewController *selectedViewController() const { return viewControllerAt(m_selected); }
    // Programmatic selection: no delegate calls. Indexes outside the tabs are ignored.
    void setSelectedIndex(int index);
    // What a tap on the bar does: asks the delegate, selects, tells the delegate (also
    // when the tab is already selected).
    void userSelect(int index);

    TabBar *tabBar();
    // Replaces the bar with one of the app's own (owned from then on).
    void setTabBar(TabBar *bar);
    bool isTabBarHidden() const;
    void setDelegate(TabBarControllerDelegate *delegate) { m_delegate.set(delegate); }
    // Called by navigation controllers when their stack changes.
    void updateTabBarVisibility();

protected:
    void loadView() override;
    std::vector<ViewController *> shownChildren() const override;
    void layoutChildren() override;

private:
    std::vector<std::unique_ptr<ViewController>> m_tabs;
    int m_selected = -1;
    QPointer<TabBar> m_bar;
    WeakDelegate<TabBarControllerDelegate> m_delegate;
};
