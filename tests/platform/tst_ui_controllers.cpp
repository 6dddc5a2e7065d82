/*
 * Tests the view-controller layer: navigation push and pop, tab switching, child controllers,
 * modal presentation, hiding the bottom bar, automatic status-bar insets, the back swipe,
 * orientation, device sizes and the application delegate. Recorder writes each life-cycle call
 * into a shared QStringList, and tests compare that list against the expected order. TestClock
 * drives animated transitions through ViewTest::advance. A further clock.advance(0) lets screens
 * that leave be released on the next turn, so their ":gone" entries appear. Application is shared,
 * so tests that change its status bar or delegate put them back before finishing.
 */
#include "Controls.h"
#include "Scheduler.h"
#include "ScrollView.h"
#include "ViewController.h"
#include "ViewTestHelpers.h"
#include "Window.h"

#include <QScopeGuard>
#include <QTest>

// A screen that writes its life cycle into a shared log.
class Recorder : public ViewController
{
public:
    // The log is not owned and must outlive the Recorder, because the destructor writes to it.
    // Each test declares the log before its window for that reason.
    Recorder(QString name, QStringList *log)
        : name(std::move(name))
        , log(log)
    {}
    void viewDidLoad() override { *log << name + ":load"; }
    void viewWillAppear(bool) override { *log << name + ":willAppear"; }
    void viewDidAppear(bool) override { *log << name + ":didAppear"; }
    void viewWillDisappear(bool) override { *log << name + ":willDisappear"; }
    void viewDidDisappear(bool) override { *log << name + ":didDisappear"; }
    // Answers with the mask field, which is Portrait unless a test changes it.
    int supportedInterfaceOrientations() const override { return mask; }
    // Logs ":gone" last, so a test can see when a screen was actually released.
    ~Recorder() override { *log << name + ":gone"; }

    QString name;
    QStringList *log;
    int mask = OrientationMask::Portrait;
};

// A child whose clean-up still reaches the widgets inside its view, as an editor's does.
class ViewKeeper : public Recorder
{
public:
    using Recorder::Recorder;
    // Runs before the base destructor's ":gone" entry. isViewLoaded at this point shows whether
    // the controller's view still exists while it is being cleaned up.
    ~ViewKeeper() override { *log << name + (isViewLoaded() ? ":view still there" : ":view gone first"); }
};

class TabDelegate : public QObject, public TabBarControllerDelegate
{
public:
    // Only the controller set as refused is turned down; every other selection is allowed.
    bool tabBarControllerShouldSelect(TabBarController *, ViewController *vc) override { return vc != refused; }
    void tabBarControllerDidSelect(TabBarController *tabs, ViewController *) override
    {
        // Records the index after each completed selection. Re-selecting the current tab also
        // records it.
        selections << tabs->selectedIndex();
    }
    ViewController *refused = nullptr;
    QList<int> selections;
};

class AppHooks : public ApplicationDelegate
{
public:
    explicit AppHooks(QStringList *log)
        : log(log)
    {}
    // Logs "launch". Returning true lets the launch go on; applicationDelegateHooks then expects
    // "active" to follow.
    bool didFinishLaunching(const QVariantMap &) override
    {
        *log << "launch";
        return true;
    }
    // Every URL is logged, but only the app's own "tolva" scheme is accepted.
    bool openURL(const QUrl &url, const QString &) override
    {
        *log << "open " + url.toString();
        return url.scheme() == "tolva";
    }
    void didEnterBackground() override { *log << "background"; }
    void willEnterForeground() override { *log << "foreground"; }
    void didBecomeActive() override { *log << "active"; }
    QStringList *log;
};

// A screen built as the app builds its own: a 64-point bar first, a list under it, the bar
// brought to the front when the screen appears. `place` says where the list goes instead:
// "second" behind a background view, "itself" as the whole view, "later" after appearing,
// "child" as a child controller's whole view, behind a background view.
class ListScreen : public ViewController
{
public:
    explicit ListScreen(QString place, qreal ownInset = 0)
        : place(std::move(place))
        , ownInset(ownInset)
    {}
    // Only "itself" replaces the default view, with a 320 × 1000-content ScrollView. Every other
    // place keeps the view built by ViewController::loadView.
    void loadView() override
    {
        if (place != "itself")
            return ViewController::loadView();
        list = new ScrollView;
        list->setContentSize({320, 1000});
        setView(list);
    }
    // Adding order matters to the inset tests: in "second" and "child" a full-screen background
    // view becomes the back-most sub-view, ahead of the bar and the list.
    void viewDidLoad() override
    {
        if (place == "itself")
            return;
        if (place == "second" || place == "child")
            ui::addSubview(view(), new View(QRectF(0, 0, 320, 568)));
        bar = new View(QRectF(0, 0, 320, 64));
        ui::addSubview(view(), bar);
        // The child is a ListScreen built as "itself", so its whole view is its list. That list is
        // added to this view behind a background view and the bar.
        if (place == "child") {
            auto *page = static_cast<ListScreen *>(addChildViewController(std::make_unique<ListScreen>("itself")));
            ui::addSubview(view(), page->view());
            list = page->list;
        } else if (place != "later") {
            addList();
        }
    }
    // Brings the bar in front of anything added since viewDidLoad, including a list added in a
    // child.
    void viewWillAppear(bool) override
    {
        if (bar)
            bar->raise();
    }
    void addList()
    {
        // The list starts at y 44, under the 64-point bar. Raising the bar afterwards keeps the
        // bar drawn over the list's top.
        list = new ScrollView(QRectF(0, 44, 320, 524));
        list->setContentSize({320, 1000});
        // ownInset is the app's own top inset. The automatic status-bar inset is added on top of
        // it.
        list->setContentInset(QMarginsF(0, ownInset, 0, 0));
        ui::addSubview(view(), list);
        bar->raise();
    }
    QString place;
    qreal ownInset;
    QWidget *bar = nullptr;
    ScrollView *list = nullptr;
};

class UiControllersTest : public QObject
{
    Q_OBJECT
private slots:
    void pushAndPopCallTheLifeCycleInOrder_data();
    void pushAndPopCallTheLifeCycleInOrder();
    void poppedScreenCanPopItselfFromItsOwnButton();
    void tabSwitchAsksTheDelegateAndSwapsAppearance();
    void childControllersFollowTheirParent();
    void modalPresentAndDismiss();
    void hidesBottomBarWhilePushedScreenIsShown();
    void firstScrollViewIsInsetByTheStatusBar_data();
    void firstScrollViewIsInsetByTheStatusBar();
    void backSwipeFromTheEdgePopsUnlessSwitchedOff_data();
    void backSwipeFromTheEdgePopsUnlessSwitchedOff();
    void windowTurnsOnlyToOrientationsTheTopScreenAllows();
    void deviceOrientationTurnsTheKeyWindow();
    void deviceProfileSizesTheWindow_data();
    void deviceProfileSizesTheWindow();
    void applicationDelegateHooks();
};

void UiControllersTest::pushAndPopCallTheLifeCycleInOrder_data()
{
    QTest::addColumn<bool>("animated");
    QTest::newRow("not animated") << false;
    QTest::newRow("animated") << true;
}

void UiControllersTest::pushAndPopCallTheLifeCycleInOrder()
{
    // Both rows expect the same final log; the animated row also checks the half-way state.
    QFETCH(bool, animated);
    TestClock clock;
    QStringList log;
    ViewTest::TestWindow window;
    auto nav = std::make_unique<NavigationController>(std::make_unique<Recorder>("root", &log));
    NavigationController *navigation = nav.get();
    window->setRootViewController(std::move(nav));
    // Installing a root makes it load and appear at once, without any animation.
    QCOMPARE(log, QStringList({"root:load", "root:willAppear", "root:didAppear"}));
    log.clear();

    navigation->pushViewController(std::make_unique<Recorder>("detail", &log), animated);
    // Without animation all five calls have already happened by the time pushViewController
    // returns.
    if (animated) {
        // Mid-way both screens are moving: only the "will" calls have been made.
        QCOMPARE(log, QStringList({"detail:load", "root:willDisappear", "detail:willAppear"}));
        QVERIFY(navigation->isTransitioning());
        ViewTest::advance(clock, ViewController::kTransitionSeconds);
    }
    QCOMPARE(log, QStringList({"detail:load", "root:willDisappear", "detail:willAppear", "root:didDisappear",
                               "detail:didAppear"}));
    QCOMPARE(navigation->count(), 2);
    QVERIFY(navigation->topViewController()->view()->isVisible());
    QCOMPARE(navigation->topViewController()->view()->pos(), QPoint(0, 0));
    log.clear();

    // The pop is advanced by a full transition even when it is not animated.
    QVERIFY(navigation->popViewController(animated));
    ViewTest::advance(clock, ViewController::kTransitionSeconds);
    clock.advance(0); // the popped screen is released on the next turn
    // Order is "will" calls first, then "did" calls, and the release last, after the extra turn.
    QCOMPARE(log, QStringList({"detail:willDisappear", "root:willAppear", "detail:didDisappear", "root:didAppear",
                               "detail:gone"}));
    // With only the root left, popping refuses and returns false.
    QVERIFY(!navigation->popViewController(animated)); // the root stays
}

void UiControllersTest::poppedScreenCanPopItselfFromItsOwnButton()
{
    // The button's clicked signal is still running when the screen leaves the stack.
    TestClock clock;
    QStringList log;
    ViewTest::TestWindow window;
    auto nav = std::make_unique<NavigationController>(std::make_unique<Recorder>("root", &log));
    NavigationController *navigation = nav.get();
    window->setRootViewController(std::move(nav));
    auto detail = std::make_unique<Recorder>("detail", &log);
    auto *back = new Button(QRectF(2, 22, 40, 40), detail->view());
    // detail is the connection's context, so the connection goes away with detail.
    connect(back, &Button::clicked, detail.get(), [navigation] { navigation->popViewController(false); });
    navigation->pushViewController(std::move(detail), false);
    // The pop runs inside the clicked handler. The release waits for clock.advance(0), after the
    // handler has returned.
    TAP(back);
    clock.advance(0);
    QCOMPARE(navigation->count(), 1);
    QVERIFY(log.contains("detail:gone"));

    // A screen that replaces the whole window from its own button (a guide's last page).
    auto guide = std::make_unique<Recorder>("guide", &log);
    auto *done = new Button(QRectF(100, 400, 120, 44), guide->view());
    Window *win = window.get();
    // Replacing the window's root from inside the guide's own button handler releases the guide
    // only on the next turn.
    connect(done, &Button::clicked, guide.get(),
            [win, &log] { win->setRootViewController(std::make_unique<Recorder>("home", &log)); });
    window->setRootViewController(std::move(guide));
    TAP(done);
    clock.advance(0);
    QVERIFY(log.contains("guide:gone"));
    // The static_cast holds because the new root is the "home" Recorder the handler built.
    QCOMPARE(static_cast<Recorder *>(window->rootViewController())->name, QString("home"));
}

void UiControllersTest::tabSwitchAsksTheDelegateAndSwapsAppearance()
{
    TestClock clock;
    QStringList log;
    ViewTest::TestWindow window;
    auto tabs = std::make_unique<TabBarController>();
    TabBarController *tabBar = tabs.get();
    std::vector<std::unique_ptr<ViewController>> list;
    list.push_back(std::make_unique<Recorder>("home", &log));
    list.push_back(std::make_unique<Recorder>("category", &log));
    list.push_back(std::make_unique<Recorder>("mine", &log));
    ViewController *mine = list[2].get();
    tabs->setViewControllers(std::move(list));
    TabDelegate delegate;
    delegate.refused = mine;
    tabs->setDelegate(&delegate);
    window->setRootViewController(std::move(tabs));
    // Only the first tab loads and appears; the other two are not loaded until they are selected.
    QCOMPARE(log, QStringList({"home:load", "home:willAppear", "home:didAppear"}));
    log.clear();

    // A tap on the middle third of the bar selects the second tab.
    TabBar *bar = tabBar->tabBar();
    // A 49-point bar at the bottom of a 568-high window starts at y 519.
    QCOMPARE(bar->geometry(), QRect(0, 568 - 49, 320, 49));
    // The centre, x 160, falls in the second third of a 320-wide bar (about 107 to 213), so tab 1
    // is selected.
    TAP(bar); // its centre: the second of three tabs
    QCOMPARE(tabBar->selectedIndex(), 1);
    QCOMPARE(log, QStringList({"category:load", "home:willDisappear", "category:willAppear", "home:didDisappear",
                               "category:didAppear"}));
    QCOMPARE(delegate.selections, QList<int>({1}));

    // A refused tab stays unselected; tapping the selected tab again still tells the delegate.
    log.clear();
    // The delegate refuses "mine": the index stays at 1 and no life-cycle call is made.
    tabBar->userSelect(2);
    QCOMPARE(tabBar->selectedIndex(), 1);
    QVERIFY(log.isEmpty());
    // Choosing the current tab again calls the delegate a second time but changes no appearance.
    tabBar->userSelect(1);
    QCOMPARE(delegate.selections, QList<int>({1, 1}));
    QVERIFY(log.isEmpty());
    tabBar->userSelect(7); // out of range: nothing
    QCOMPARE(tabBar->selectedIndex(), 1);

    // The app's own bar replaces the default one and selects the same way.
    auto *own = new TabBar(tabBar);
    own->drawsItems = false;
    // The replacement bar gets the default bar's bottom frame.
    tabBar->setTabBar(own);
    QCOMPARE(tabBar->tabBar(), own);
    QCOMPARE(own->geometry(), QRect(0, 568 - 49, 320, 49));
    auto *firstThird = new View(QRectF(0, 0, 100, 49), own);
    // A view with interaction off passes the tap at x 50 through to the bar, which picks the first
    // of three tabs.
    ui::setUserInteractionEnabled(firstThird, false); // a picture over the tab, as the app lays them
    TAP(firstThird);
    QCOMPARE(tabBar->selectedIndex(), 0);
}

void UiControllersTest::childControllersFollowTheirParent()
{
    TestClock clock;
    QStringList log;
    ViewTest::TestWindow window;
    auto nav = std::make_unique<NavigationController>(std::make_unique<Recorder>("root", &log));
    NavigationController *navigation = nav.get();
    window->setRootViewController(std::move(nav));
    auto owned = std::make_unique<Recorder>("screen", &log);
    ViewController *screen = owned.get();
    navigation->pushViewController(std::move(owned), false);
    log.clear();

    // Added while its parent shows: it appears at once.
    ViewController *pager = screen->addChildViewController(std::make_unique<Recorder>("pager", &log));
    ui::addSubview(screen->view(), pager->view());
    QCOMPARE(log, QStringList({"pager:load", "pager:willAppear", "pager:didAppear"}));
    QCOMPARE(pager->parentViewController(), screen);
    // The child finds the navigation controller through its parent.
    QCOMPARE(pager->navigationController(), navigation);
    auto *editor = new ViewKeeper("editor", &log);
    // The unique_ptr hands ownership of the editor to the pager; the raw pointer is kept only for
    // checks.
    pager->addChildViewController(std::unique_ptr<ViewController>(editor));
    ui::addSubview(pager->view(), editor->view());
    QVERIFY(pager->childViewControllers() == std::vector<ViewController *>{editor});
    log.clear();

    // They disappear and appear with it.
    navigation->pushViewController(std::make_unique<Recorder>("detail", &log), false);
    // Disappearance cascades from parent to child to grandchild: all the "will" calls come before
    // any "did" call.
    QCOMPARE(log.filter("Disappear"),
             QStringList({"screen:willDisappear", "pager:willDisappear", "editor:willDisappear", "screen:didDisappear",
                          "pager:didDisappear", "editor:didDisappear"}));
    navigation->popViewController(false);
    clock.advance(0);
    log.clear();

    // Taken out, it disappears and belongs to the caller.
    std::unique_ptr<ViewController> taken = editor->removeFromParentViewController();
    QCOMPARE(taken.get(), editor);
    QCOMPARE(log, QStringList({"editor:willDisappear", "editor:didDisappear"}));
    QVERIFY(!editor->parentViewController());
    QVERIFY(pager->childViewControllers().empty());
    // Removing again returns null, because the editor no longer has a parent.
    QVERIFY(!editor->removeFromParentViewController());
    // A screen on a navigation stack is not a child in this sense, so removal returns null.
    QVERIFY(!screen->removeFromParentViewController()); // a pushed screen leaves through its stack

    // A child goes before its parent's view, so its clean-up still finds its widgets.
    pager->addChildViewController(std::move(taken));
    log.clear();
    // Popping and the next turn release the screen along with its children. The editor's
    // destructor must still find its view.
    navigation->popViewController(false);
    clock.advance(0);
    QVERIFY2(log.contains("editor:view still there"), qPrintable(log.join(", ")));
}

void UiControllersTest::modalPresentAndDismiss()
{
    TestClock clock;
    QStringList log;
    ViewTest::TestWindow window;
    window->setRootViewController(std::make_unique<Recorder>("home", &log));
    ViewController *home = window->rootViewController();
    log.clear();
    auto login = std::make_unique<Recorder>("login", &log);
    // The form-sheet style is stored and read back, but the presented view still fills the window,
    // as checked below.
    login->modalPresentationStyle = ViewController::ModalPresentationStyle::FormSheet;
    ViewController *presented = login.get();
    bool completed = false;
    // The completion runs only when the transition finishes, not when the call returns.
    home->presentViewController(std::move(login), true, [&] { completed = true; });
    QCOMPARE(home->presentedViewController(), presented);
    QCOMPARE(presented->presentingViewController(), home);
    QCOMPARE(presented->modalPresentationStyle, ViewController::ModalPresentationStyle::FormSheet);
    // While presented, the login screen counts as the window's top screen.
    QCOMPARE(window->topViewController(), presented);
    QVERIFY(!completed);
    ViewTest::advance(clock, ViewController::kTransitionSeconds);
    QVERIFY(completed);
    QCOMPARE(log, QStringList({"login:load", "home:willDisappear", "login:willAppear", "home:didDisappear",
                               "login:didAppear"}));
    QCOMPARE(presented->view()->geometry(), window->rect());
    log.clear();

    // The presented screen dismisses itself, as a login screen's cancel button does.
    presented->dismissViewController(true);
    ViewTest::advance(clock, ViewController::kTransitionSeconds);
    clock.advance(0);
    // The presented screen is released after the dismiss transition and one extra turn.
    QCOMPARE(log, QStringList({"login:willDisappear", "home:willAppear", "login:didDisappear", "home:didAppear",
                               "login:gone"}));
    QVERIFY(!home->presentedViewController());
    QCOMPARE(window->topViewController(), home);
}

void UiControllersTest::hidesBottomBarWhilePushedScreenIsShown()
{
    TestClock clock;
    QStringList log;
    ViewTest::TestWindow window;
    auto tabs = std::make_unique<TabBarController>();
    TabBarController *tabBar = tabs.get();
    auto nav = std::make_unique<NavigationController>(std::make_unique<Recorder>("home", &log));
    NavigationController *navigation = nav.get();
    std::vector<std::unique_ptr<ViewController>> list;
    list.push_back(std::move(nav));
    tabs->setViewControllers(std::move(list));
    window->setRootViewController(std::move(tabs));
    QVERIFY(tabBar->tabBar()->isVisible());
    // While the tab bar shows, the navigation view is 568 − 49 = 519 high.
    QCOMPARE(navigation->view()->height(), 568 - 49);

    auto search = std::make_unique<Recorder>("search", &log);
    // The flag is set before pushing, and the bar hides once the transition ends.
    search->hidesBottomBarWhenPushed = true;
    navigation->pushViewController(std::move(search), true);
    ViewTest::advance(clock, ViewController::kTransitionSeconds);
    QVERIFY(!tabBar->tabBar()->isVisible());
    // With the bar hidden, the pushed screen's view takes the full 568.
    QCOMPARE(navigation->topViewController()->view()->height(), 568);
    // A screen pushed above it keeps the bar hidden; back at the root it shows again.
    navigation->pushViewController(std::make_unique<Recorder>("result", &log), false);
    QVERIFY(!tabBar->tabBar()->isVisible());
    // Returning straight to the root shows the bar again, with no animation needed.
    navigation->popToRootViewController(false);
    QVERIFY(tabBar->tabBar()->isVisible());
    QCOMPARE(navigation->count(), 1);
}

void UiControllersTest::firstScrollViewIsInsetByTheStatusBar_data()
{
    QTest::addColumn<QString>("place");
    QTest::addColumn<bool>("pushed"); // else the root of a tab
    QTest::addColumn<bool>("statusBarHidden");
    QTest::addColumn<bool>("adjusts");
    QTest::addColumn<int>("edges");
    QTest::addColumn<qreal>("ownInset");
    QTest::addColumn<QString>("then");
    QTest::addColumn<qreal>("top");
    QTest::addColumn<qreal>("offset");
    // The edge values are combined as flags; "all" and "top" both include the top edge, "bottom"
    // does not.
    const int top = ViewController::RectEdgeTop, all = ViewController::RectEdgeAll;
    const int bottom = ViewController::RectEdgeBottom;
    // The status bar is 20 high. The list gets a top inset of 20 and an offset of −20, so its
    // first row starts below the bar.
    QTest::newRow("first sub-view, tab root") << "first" << false << false << true << all << 0.0 << "" << 20.0 << -20.0;
    QTest::newRow("first sub-view, pushed") << "first" << true << false << true << top << 0.0 << "" << 20.0 << -20.0;
    // The list is behind a background view, not the back-most sub-view, so it gets no inset.
    QTest::newRow("second sub-view") << "second" << true << false << true << top << 0.0 << "" << 0.0 << 0.0;
    QTest::newRow("the view itself") << "itself" << false << false << true << top << 0.0 << "" << 20.0 << -20.0;
    QTest::newRow("added after appearing") << "later" << true << false << true << top << 0.0 << "" << 20.0 << -20.0;
    // The list is a child controller's view and sits behind a background view, so neither screen
    // insets it.
    QTest::newRow("in a child controller") << "child" << true << false << true << top << 0.0 << "" << 0.0 << 0.0;
    QTest::newRow("status bar hidden") << "first" << true << true << true << top << 0.0 << "" << 0.0 << 0.0;
    QTest::newRow("switch off") << "first" << true << false << false << top << 0.0 << "" << 0.0 << 0.0;
    QTest::newRow("top edge not extended") << "first" << true << false << true << bottom << 0.0 << "" << 0.0 << 0.0;
    // Own 10 plus the automatic 20 gives 30, and the offset moves to −30. With the switch off,
    // only the own 10 remains and the offset stays 0.
    QTest::newRow("own inset, switch on") << "first" << true << false << true << top << 10.0 << "" << 30.0 << -30.0;
    QTest::newRow("own inset, switch off") << "first" << true << false << false << top << 10.0 << "" << 10.0 << 0.0;
    // Extra layouts and resizes must not add the 20 again; a second application would give 40.
    QTest::newRow("two layouts") << "first" << true << false << true << top << 0.0 << "layout again" << 20.0 << -20.0;
    // Hiding the bar after appearing takes the automatic inset back to 0.
    QTest::newRow("status bar hides later")
        << "first" << false << false << true << top << 0.0 << "status bar hides" << 0.0 << 0.0;
    QTest::newRow("status bar shows later")
        << "first" << true << true << true << top << 0.0 << "status bar shows" << 20.0 << -20.0;
    // After scrolling to 100, hiding the status bar removes the inset but leaves the user's offset
    // at 100.
    QTest::newRow("scrolled list keeps its place")
        << "first" << true << false << true << top << 0.0 << "scroll, status bar hides" << 0.0 << 100.0;
}

// The phone's automatic inset: the scroll view that is a screen's view or its back-most
// sub-view starts below the status bar, once, whatever number of layouts follow.
void UiControllersTest::firstScrollViewIsInsetByTheStatusBar()
{
    QFETCH(QString, place);
    QFETCH(bool, pushed);
    QFETCH(bool, statusBarHidden);
    QFETCH(bool, adjusts);
    QFETCH(int, edges);
    QFETCH(qreal, ownInset);
    QFETCH(QString, then);
    QFETCH(qreal, top);
    QFETCH(qreal, offset);
    TestClock clock;
    Application &app = Application::shared();
    // Application is shared by all tests. The guard shows the status bar again when this row ends,
    // including when a check fails and returns early.
    app.setStatusBarHidden(statusBarHidden);
    const auto showStatusBar = qScopeGuard([&app] { app.setStatusBarHidden(false); });
    ViewTest::TestWindow window;
    auto owned = std::make_unique<ListScreen>(place, ownInset);
    ListScreen *screen = owned.get();
    screen->automaticallyAdjustsScrollViewInsets = adjusts;
    screen->edgesForExtendedLayout = edges;
    if (pushed) {
        // pushed rows put the screen on a navigation stack over a blank root. The other rows make
        // it the root of a navigation controller inside a tab.
        ViewTest::pushOverBlank(window.get(), std::move(owned));
    } else {
        auto tabs = std::make_unique<TabBarController>();
        std::vector<std::unique_ptr<ViewController>> list;
        list.push_back(std::make_unique<NavigationController>(std::move(owned)));
        tabs->setViewControllers(std::move(list));
        window->setRootViewController(std::move(tabs));
    }
    // For "later" the list is added only after the screen has appeared.
    if (place == "later")
        screen->addList();
    if (then == "layout again") {
        // A forced layout and two resizes back to the original size simulate repeated layouts.
        screen->layoutView();
        screen->view()->resize(320, 500);
        screen->view()->resize(320, 568);
    } else if (then.startsWith("scroll")) {
        screen->list->setContentOffset({0, 100});
    }
    if (then.endsWith("status bar hides"))
        app.setStatusBarHidden(true);
    else if (then == "status bar shows")
        app.setStatusBarHidden(false);
    // A sub-view added after appearing is looked at on the next turn of the event loop.
    QTRY_COMPARE(screen->list->contentInset().top(), top);
    QCOMPARE(screen->list->contentOffset().y(), offset);
    // The automatic part alone: for example, 30 − 10 = 20 in the own-inset row.
    QCOMPARE(screen->list->automaticTopInset(), top - ownInset);
}

void UiControllersTest::backSwipeFromTheEdgePopsUnlessSwitchedOff_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("startX");
    QTest::addColumn<int>("expectedCount");
    // A drag starting at x 5 is near the left edge and pops. One starting at x 100 is not an edge
    // swipe and leaves both screens.
    QTest::newRow("on, from the edge") << true << 5 << 1;
    QTest::newRow("on, from the middle") << true << 100 << 2;
    QTest::newRow("off, from the edge") << false << 5 << 2;
}

void UiControllersTest::backSwipeFromTheEdgePopsUnlessSwitchedOff()
{
    QFETCH(bool, enabled);
    QFETCH(int, startX);
    QFETCH(int, expectedCount);
    TestClock clock;
    QStringList log;
    ViewTest::TestWindow window;
    auto nav = std::make_unique<NavigationController>(std::make_unique<Recorder>("category", &log));
    NavigationController *navigation = nav.get();
    navigation->setInteractivePopGestureEnabled(enabled);
    window->setRootViewController(std::move(nav));
    navigation->pushViewController(std::make_unique<Recorder>("column", &log), false);
    // A finger strip at the chosen x, so the drag starts there.
    auto *strip = new View(QRectF(startX - 4, 100, 8, 300), navigation->topViewController()->view());
    strip->show();
    // A 250-point drag to the right over 0.25 s, then half a second for any pop to finish.
    DRAG(strip, QPointF(250, 0), clock, 0.25);
    ViewTest::advance(clock, 0.5);
    QCOMPARE(navigation->count(), expectedCount);
}

void UiControllersTest::windowTurnsOnlyToOrientationsTheTopScreenAllows()
{
    QStringList log;
    ViewTest::TestWindow window;
    auto nav = std::make_unique<NavigationController>(std::make_unique<Recorder>("home", &log));
    NavigationController *navigation = nav.get();
    window->setRootViewController(std::move(nav));
    // The navigation controller answers with its top screen: portrait only.
    QVERIFY(!window->rotateTo(Orientation::LandscapeRight));
    QCOMPARE(window->size(), QSize(320, 568));
    auto player = std::make_unique<Recorder>("player", &log);
    player->mask = OrientationMask::AllButUpsideDown;
    navigation->pushViewController(std::move(player), false);
    // Landscape swaps the window's width and height, and the top screen's view is resized to
    // match.
    QVERIFY(window->rotateTo(Orientation::LandscapeRight));
    QCOMPARE(window->size(), QSize(568, 320));
    QCOMPARE(navigation->topViewController()->view()->size(), QSize(568, 320));
    // The player's mask excludes upside down, so that turn is refused.
    QVERIFY(!window->rotateTo(Orientation::PortraitUpsideDown));
    QVERIFY(window->rotateTo(Orientation::Portrait));
    QCOMPARE(window->size(), QSize(320, 568));
}

// Setting the device's orientation turns the key window as far as its top screen allows; the
// status bar follows the window's turns and keeps what the app sets in between.
void UiControllersTest::deviceOrientationTurnsTheKeyWindow()
{
    QStringList log;
    ViewTest::TestWindow window;
    auto nav = std::make_unique<NavigationController>(std::make_unique<Recorder>("home", &log));
    NavigationController *navigation = nav.get();
    window->setRootViewController(std::move(nav));
    Application &app = Application::shared();
    // The device reports LandscapeRight even though the window stays portrait, because the
    // portrait-only root is on top.
    app.setDeviceOrientation(Orientation::LandscapeRight);
    QCOMPARE(app.deviceOrientation(), Orientation::LandscapeRight);
    QCOMPARE(window->orientation(), Orientation::Portrait); // portrait-only screen on top
    QCOMPARE(app.statusBarOrientation(), Orientation::Portrait);

    auto player = std::make_unique<Recorder>("player", &log);
    player->mask = OrientationMask::AllButUpsideDown;
    navigation->pushViewController(std::move(player), false);
    // Portrait first, so the following LandscapeRight call changes the device's orientation now
    // that the player allows landscape.
    app.setDeviceOrientation(Orientation::Portrait);
    app.setDeviceOrientation(Orientation::LandscapeRight);
    QCOMPARE(window->orientation(), Orientation::LandscapeRight);
    QCOMPARE(app.statusBarOrientation(), Orientation::LandscapeRight);
    // The app can turn the status bar on its own, and the window keeps its landscape orientation.
    app.setStatusBarOrientation(Orientation::Portrait);
    QCOMPARE(app.statusBarOrientation(), Orientation::Portrait);
    QCOMPARE(window->orientation(), Orientation::LandscapeRight);
    // The next device turn brings the window back to portrait, and the status bar follows it.
    app.setDeviceOrientation(Orientation::Portrait);
    QCOMPARE(window->size(), QSize(320, 568));
    QCOMPARE(app.statusBarOrientation(), Orientation::Portrait);
}

void UiControllersTest::deviceProfileSizesTheWindow_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("is640x1136");
    // Only the 320 × 568 profile reports is640x1136.
    QTest::newRow("4 inch") << "320x568" << QSize(320, 568) << true;
    QTest::newRow("4.7 inch") << "375x667" << QSize(375, 667) << false;
    QTest::newRow("3.5 inch") << "320x480" << QSize(320, 480) << false;
}

void UiControllersTest::deviceProfileSizesTheWindow()
{
    QFETCH(QString, device);
    QFETCH(QSize, size);
    QFETCH(bool, is640x1136);
    const auto profile = DeviceProfile::parse(device);
    QVERIFY(profile);
    QCOMPARE(profile->is640x1136(), is640x1136);
    // The window takes its size from the profile, and the root view fills it.
    ViewTest::TestWindow window(*profile);
    QCOMPARE(window->size(), size);
    ViewController *screen = nullptr;
    auto owned = std::make_unique<ViewController>();
    screen = owned.get();
    window->setRootViewController(std::move(owned));
    QCOMPARE(screen->view()->size(), size);
    // The status bar is 20 high across the full width of each profile.
    QCOMPARE(window->statusBar()->geometry(), QRect(0, 0, size.width(), 20));
    // The grab is named after the device, for example "device-375x667". Its image has the window's
    // point size.
    const QImage shot(ViewTest::grabPng(window.get(), "device-" + device));
    QCOMPARE(shot.size(), size);
    // A string that is not a size does not parse.
    QVERIFY(!DeviceProfile::parse("wide"));
}

void UiControllersTest::applicationDelegateHooks()
{
    QStringList log;
    Application &app = Application::shared();
    app.setDelegate(std::make_unique<AppHooks>(&log));
    // Launching logs "launch" and then "active", and leaves the app in the Active state.
    app.launch();
    QCOMPARE(app.state(), Application::State::Active);
    QVERIFY(app.handleOpenURL(QUrl("tolva://share?x=1")));
    QVERIFY(!app.handleOpenURL(QUrl("https://example.invalid/")));
    // The second enterBackground finds the app already in the background and adds nothing to the
    // log.
    app.enterBackground();
    app.enterBackground(); // already there: no second call
    app.enterForeground();
    QCOMPARE(log, QStringList({"launch", "active", "open tolva://share?x=1", "open https://example.invalid/",
                               "background", "foreground", "active"}));
    // The delegate is cleared while log still exists, because AppHooks holds a pointer to it.
    app.setDelegate(nullptr);

    ViewTest::TestWindow window;
    // The newly made test window becomes the key window, which receives the status-bar calls.
    QCOMPARE(app.keyWindow(), window.get());
    app.setStatusBarStyle(StatusBar::Style::LightContent);
    QCOMPARE(window->statusBar()->style(), StatusBar::Style::LightContent);
    app.setStatusBarHidden(true);
    QVERIFY(window->statusBar()->isHidden());
    // Style and visibility are put back, because the shared Application outlives this test.
    app.setStatusBarHidden(false);
    app.setStatusBarStyle(StatusBar::Style::Default);
    // openURL on the application records the URL, which lastOpenedURL then returns.
    QVERIFY(app.openURL(QUrl("https://shop.example.invalid/")));
    QCOMPARE(app.lastOpenedURL(), QUrl("https://shop.example.invalid/"));
}

QTEST_MAIN(UiControllersTest)
#include "tst_ui_controllers.moc"
