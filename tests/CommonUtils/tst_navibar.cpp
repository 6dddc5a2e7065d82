/*
 * Checks the navigation bar that CustomViewController builds: its layout on two screen sizes, and
 * the three tool buttons with the screens they push or present. It also covers the back button,
 * the single left and right slots, cover views, the bar's place in front of the content, the
 * insets of image buttons, and how a destroyed screen's scheduled calls and observers are dropped.
 * TabScreen puts one screen inside a real window, tab bar and navigation stack, so pushes and
 * presentations have somewhere to land. The ScreenTest state is reset before every test and torn
 * down after it, and time moves only through ViewTest::advance on the shared clock.
 */
#include "AppManager.h"
#include "ControlViewController.h"
#include "Controls.h"
#include "CustomNaviBarView.h"
#include "CustomNavigationController.h"
#include "CustomViewController.h"
#include "HistoryViewController.h"
#include "Images.h"
#include "LoginViewController.h"
#include "NotificationCenter.h"
#include "Scheduler.h"
#include "ScreenTest.h"
#include "SearchViewController.h"
#include "ViewTestHelpers.h"

#include <QTest>

// A screen at the root of a tab's stack, inside a tab bar, in a window.
struct TabScreen
{
    // Ownership passes outward: the screen goes to the stack, the stack to the tab bar and the tab
    // bar to the window. Each raw pointer is taken before its unique_ptr is moved and kept as a
    // QPointer, so it reads null if that object is destroyed.
    explicit TabScreen(const DeviceProfile &profile)
        : window(profile)
    {
        auto root = std::make_unique<CustomViewController>();
        screen = root.get();
        auto stack = std::make_unique<CustomNavigationController>(std::move(root));
        nav = stack.get();
        auto bar = std::make_unique<TabBarController>();
        tabs = bar.get();
        std::vector<std::unique_ptr<ViewController>> list;
        list.push_back(std::move(stack));
        bar->setViewControllers(std::move(list));
        window->setRootViewController(std::move(bar));
    }
    CustomNaviBarView *bar() const { return screen->m_viewNaviBar(); }

    ViewTest::TestWindow window;
    QPointer<TabBarController> tabs;
    QPointer<NavigationController> nav;
    QPointer<CustomViewController> screen;
};

class NaviBarTest : public QObject, public ScreenTest
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void barLayout_data();
    void barLayout();
    void toolButtons_data();
    void toolButtons();
    void backButtonPops();
    void slotsHoldOneButtonEach();
    void coverViewHidesItemsButNotTools();
    void barStaysInFrontUnlessHidden();
    void navBarButtonInsets_data();
    void navBarButtonInsets();
    void destroyedScreenDropsItsCallsAndObservers();

private:
};

void NaviBarTest::init()
{
    resetState();
}

void NaviBarTest::cleanup()
{
    tearDown();
}

void NaviBarTest::barLayout_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("320 x 568") << 320 << 568;
    QTest::newRow("375 x 667") << 375 << 667;
}

void NaviBarTest::barLayout()
{
    QFETCH(int, width);
    QFETCH(int, height);
    TabScreen s({width, height, 2});
    CustomNaviBarView *bar = s.bar();
    QVERIFY(bar);
    QCOMPARE(bar->m_viewCtrlParent, s.screen);
    QCOMPARE(ui::backgroundColor(s.screen->view()), QColor(Qt::white));
    QCOMPARE(ui::backgroundColor(bar), QColor(79, 181, 49));
    // As wide as the screen, so that every tool button lies inside it.
    QCOMPARE(ui::frame(bar), QRectF(0, 0, width, 64));
    // The tool view fills the 44 points under the bar's top 20, making the bar 64 tall.
    QCOMPARE(ui::frame(bar->toolView()), QRectF(0, 20, width, 44));
    // The title, left title and back button share the band from y 22 to 62, and the back button is
    // also the left slot's button.
    QCOMPARE(ui::frame(bar->m_labelTitle()), QRectF(65, 22, 190, 40));
    QCOMPARE(ui::frame(bar->m_leftTitleLbl()), QRectF(40, 22, 80, 40));
    QCOMPARE(ui::frame(bar->m_btnBack()), QRectF(2, 22, 40, 40));
    QCOMPARE(bar->m_btnLeft(), bar->m_btnBack());
    // A 4-inch phone: a green fill stands for the system bar; other phones show the bar picture.
    const bool fourInch = height == 568;
    // Only the 568-high screen uses the flat fill. Its background picture is fully transparent
    // there and visible on the other size.
    QCOMPARE(bar->m_bIsBlur(), fourInch);
    if (fourInch)
        QCOMPARE(ui::alpha(bar->m_imgViewBg()), 0.0);
    else
        QVERIFY(ui::alpha(bar->m_imgViewBg()) > 0.0);
    for (int i = 0; i < 3; ++i) {
        // The tool buttons carry tags 777 to 779 and sit 46 apart. Their centres fall at 201, 247
        // and 293 on the 320 screen and at 256, 302 and 348 on the 375 one, and each must stay
        // inside the bar's rect.
        TAKE_VIEW(Button, button, bar, 777 + i);
        QCOMPARE(QRectF(button->geometry()).center(), QPointF(width - 119 + 46 * i, 22));
        const QRect inBar(button->mapTo(bar, QPoint(0, 0)), button->size());
        QVERIFY(bar->rect().contains(inBar));
    }
}

void NaviBarTest::toolButtons_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("pushed");
    QTest::addColumn<QString>("presented");

    // History (777) depends on sign-in: signed out, it presents the login screen and pushes
    // nothing; signed in, it pushes the history list. Search (778) and remote control (779) push
    // either way.
    QTest::newRow("history, signed out") << 777 << false << 320 << ""
                                         << "LoginViewController";
    QTest::newRow("history, signed in") << 777 << true << 320 << "HistoryViewController"
                                        << "";
    QTest::newRow("search") << 778 << false << 320 << "SearchViewController"
                            << "";
    QTest::newRow("remote control") << 779 << false << 320 << "ControlViewController"
                                    << "";
    QTest::newRow("history, wider screen") << 777 << true << 375 << "HistoryViewController"
                                           << "";
    QTest::newRow("remote control, wider screen") << 779 << false << 375 << "ControlViewController"
                                                  << "";
}

void NaviBarTest::toolButtons()
{
    QFETCH(int, tag);
    QFETCH(bool, signedIn);
    QFETCH(int, width);
    QFETCH(QString, pushed);
    QFETCH(QString, presented);
    TabScreen s({width, width == 320 ? 568 : 667, 2});
    // The flag is set after the screen is built, yet the rows expect different results, so the
    // choice is made at tap time.
    AppManager::instance().isUserLogin = signedIn;

    TAKE_VIEW(Button, button, s.bar(), tag);
    TAP(button);
    ViewTest::advance(*clock, 0.5);

    // When nothing is pushed, the stack keeps just its root and the tab bar stays. A pushed screen
    // asks to hide the bottom bar, and the tab bar hides.
    if (pushed.isEmpty()) {
        QCOMPARE(s.nav->count(), 1);
        QVERIFY(!s.tabs->isTabBarHidden());
    } else {
        QCOMPARE(s.nav->count(), 2);
        ViewController *top = s.nav->topViewController();
        QCOMPARE(top->metaObject()->className(), pushed);
        QVERIFY(top->hidesBottomBarWhenPushed);
        QVERIFY(s.tabs->isTabBarHidden());
        if (auto *history = qobject_cast<HistoryViewController *>(top)) {
            QCOMPARE(history->historyType(), QStringLiteral("history"));
            QCOMPARE(history->m_viewNaviBar()->m_labelTitle()->text(), QStringLiteral("观看历史"));
        }
        if (auto *remote = qobject_cast<ControlViewController *>(top))
            QVERIFY(remote->videoDict().isEmpty());
    }
    ViewController *modal = s.screen->presentedViewController();
    if (presented.isEmpty()) {
        QVERIFY(!modal);
    } else {
        // The only presented row is the login screen: a form sheet sliding up, presented by the
        // root screen but parented to the window, visible, with no login delegate set.
        QVERIFY(modal);
        QCOMPARE(modal->metaObject()->className(), presented);
        QCOMPARE(modal->modalPresentationStyle, ViewController::ModalPresentationStyle::FormSheet);
        QCOMPARE(modal->modalTransitionStyle, ViewController::ModalTransitionStyle::CoverVertical);
        QVERIFY(modal->modalPresentationCapturesStatusBarAppearance);
        QVERIFY(!static_cast<LoginViewController *>(modal)->loginDelegate());
        QCOMPARE(modal->presentingViewController(), s.screen.data());
        QCOMPARE(modal->view()->parentWidget(), s.window.get());
        QVERIFY(modal->view()->isVisible());
    }
}

void NaviBarTest::backButtonPops()
{
    TabScreen s(DeviceProfile::iPhone4Inch());
    auto pushed = std::make_unique<CustomViewController>();
    QPointer<CustomViewController> second = pushed.get();
    s.nav->pushViewController(std::move(pushed), false);
    TAP(second->m_viewNaviBar()->m_btnBack());
    ViewTest::advance(*clock, 0.5);
    QCOMPARE(s.nav->count(), 1);
    QCOMPARE(s.nav->topViewController(), s.screen.data());
}

void NaviBarTest::slotsHoldOneButtonEach()
{
    CustomViewController screen;
    screen.setNaviBarTitle(QStringLiteral("太早"));
    screen.view();
    CustomNaviBarView *bar = screen.m_viewNaviBar();
    QVERIFY(bar->m_labelTitle()->text().isEmpty()); // set before the bar existed: lost

    // Clearing the left slot takes the back button off the bar without deleting it: the QPointer
    // stays live, its parent is no longer the bar, and it is not visible in the bar.
    QPointer<Button> back = bar->m_btnBack();
    screen.setNaviBarLeftBtn(nullptr);
    QVERIFY(!bar->m_btnLeft());
    QVERIFY(back);
    QVERIFY(back->parentWidget() != bar);
    QVERIFY(!back->isVisibleTo(bar));

    QPointer<Button> first = new Button;
    QPointer<Button> second = new Button;
    // A new left button is moved into the bar and takes the back button's frame. A second one
    // replaces it, and the first, still alive, leaves the bar and stays hidden.
    screen.setNaviBarLeftBtn(first);
    QCOMPARE(bar->m_btnLeft(), first.data());
    QCOMPARE(first->parentWidget(), bar);
    QCOMPARE(ui::frame(first), QRectF(2, 22, 40, 40));
    screen.setNaviBarLeftBtn(second);
    QCOMPARE(bar->m_btnLeft(), second.data());
    QVERIFY(first && first->parentWidget() != bar);
    QVERIFY(!first->isVisibleTo(bar));

    QPointer<Button> right = new Button;
    screen.setNaviBarRightBtn(right);
    // The right button is 60 wide and ends at 318, 2 points in from the 320 edge, the same inset
    // as the left button.
    QCOMPARE(ui::frame(right), QRectF(258, 22, 60, 40));
    QCOMPARE(bar->m_btnRight(), right.data());

    // Hiding and showing the items must not bring a removed button back.
    bar->hideOriginalBarItem(true);
    bar->hideOriginalBarItem(false);
    QVERIFY(!first->isVisibleTo(bar));
    QVERIFY(!back->isVisibleTo(bar));
    QVERIFY(second->isVisibleTo(bar));
}

void NaviBarTest::coverViewHidesItemsButNotTools()
{
    CustomViewController screen;
    screen.view();
    CustomNaviBarView *bar = screen.m_viewNaviBar();
    screen.setNaviBarTitle(QStringLiteral("标题"));
    screen.setNaviBarLeftTitle(QStringLiteral("左"));
    auto *right = new Button;
    screen.setNaviBarRightBtn(right);

    const int children = int(bar->children().size());
    // A null cover must add no child and leave the items shown.
    screen.naviBarAddCoverView(nullptr);
    QCOMPARE(int(bar->children().size()), children);
    QVERIFY(bar->m_labelTitle()->isVisibleTo(bar));

    QPointer<View> cover = new View(QRectF(0, 20, 320, 44));
    // A real cover becomes the bar's frontmost child and hides the title, left title, back and
    // right buttons, while the tool view stays. It starts at alpha 0.4 and reaches 1 after
    // kCoverFadeSeconds.
    screen.naviBarAddCoverView(cover);
    QCOMPARE(cover->parentWidget(), bar);
    QCOMPARE(bar->children().last(), cover.data());
    for (QWidget *item :
         std::initializer_list<QWidget *>{bar->m_labelTitle(), bar->m_leftTitleLbl(), bar->m_btnBack(), right})
        QVERIFY(!item->isVisibleTo(bar));
    QVERIFY(bar->toolView()->isVisibleTo(bar));
    QCOMPARE(ui::alpha(cover), 0.4);
    ViewTest::advance(*clock, CustomNaviBarView::kCoverFadeSeconds);
    QCOMPARE(ui::alpha(cover), 1.0);

    // Hiding the tool view brings the items back and removes the tool buttons, so none of the tags
    // 777 to 779 is found; the cover stays.
    screen.setNaviBarToolViewHidden();
    for (QWidget *item :
         std::initializer_list<QWidget *>{bar->m_labelTitle(), bar->m_leftTitleLbl(), bar->m_btnBack(), right})
        QVERIFY(item->isVisibleTo(bar));
    for (int tag : {777, 778, 779})
        QVERIFY(!ui::viewWithTag(bar, tag));
    QVERIFY(cover && cover->isVisibleTo(bar));
}

void NaviBarTest::barStaysInFrontUnlessHidden()
{
    CustomViewController screen;
    QWidget *root = screen.view();
    auto *content = new View(QRectF(0, 0, 320, 568));
    ui::addSubview(root, content);
    // An appearance moves the bar back in front of content added after it.
    screen.beginAppearanceTransition(true, false);
    screen.endAppearanceTransition();
    QCOMPARE(root->children().last(), screen.m_viewNaviBar());

    screen.beginAppearanceTransition(false, false);
    screen.endAppearanceTransition();
    // Once the bar is hidden, appearing no longer raises it: the re-added content stays frontmost
    // and the bar stays invisible.
    screen.hideNaviBar(true);
    ui::addSubview(root, content);
    screen.beginAppearanceTransition(true, false);
    QCOMPARE(root->children().last(), content);
    QVERIFY(!screen.m_viewNaviBar()->isVisibleTo(root));
}

void NaviBarTest::navBarButtonInsets_data()
{
    QTest::addColumn<QString>("image");
    QTest::addColumn<QMarginsF>("imageInsets");
    QTest::addColumn<QMarginsF>("titleInsets");
    // Half the slack on each side once there are at least 2 points of it.
    QTest::newRow("12 x 21") << "NavBtn_Back" << QMarginsF(7, 4.75, 7, 4.75) << QMarginsF(-12, 4.75, 7, 4.75);
    QTest::newRow("26 x 26") << "Home_history" << QMarginsF(3.5, 3.5, 3.5, 3.5) << QMarginsF(-26, 3.5, 3.5, 3.5);
    QTest::newRow("wider than the slot") << "Home_nimboLogo" << QMarginsF(0, 3.5, 0, 3.5)
                                         << QMarginsF(-70, 3.5, 0, 3.5);
}

void NaviBarTest::navBarButtonInsets()
{
    QFETCH(QString, image);
    QFETCH(QMarginsF, imageInsets);
    QFETCH(QMarginsF, titleInsets);
    // The button is created with an empty title; its highlighted and selected states must reuse
    // the normal image.
    std::unique_ptr<Button> button(CustomNaviBarView::createImgNaviBarBtnByImgNormal(image, QString()));
    QCOMPARE(button->imageEdgeInsets, imageInsets);
    QCOMPARE(button->titleEdgeInsets, titleInsets);
    const QImage normal = Images::named(image).toImage();
    QVERIFY(!normal.isNull());
    QCOMPARE(button->imageForState(Button::Highlighted).toImage(), normal);
    QCOMPARE(button->imageForState(Button::Selected).toImage(), normal);
}

void NaviBarTest::destroyedScreenDropsItsCallsAndObservers()
{
    auto screen = std::make_unique<CustomViewController>();
    // The counter is held by shared_ptr, so both callbacks can reach it after the screen is gone;
    // it must stay 0.
    auto ran = std::make_shared<int>(0);
    Scheduler::after(1, screen.get(), [ran] { ++*ran; });
    NotificationCenter::defaultCenter().addObserver(screen.get(), QStringLiteral("showTimeOut"),
                                                    [ran](const Notification &) { ++*ran; });
    QCOMPARE(Scheduler::pendingCount(screen.get()), 1);
    QCOMPARE(NotificationCenter::defaultCenter().observerCount(QStringLiteral("showTimeOut")), 1);
    // Destroying the screen removes its observer at once. The scheduled call is dropped too, so
    // moving 2 s past its 1-second delay and then posting the notification leave the count at 0.
    screen.reset();
    QCOMPARE(NotificationCenter::defaultCenter().observerCount(QStringLiteral("showTimeOut")), 0);
    ViewTest::advance(*clock, 2);
    NotificationCenter::defaultCenter().post(QStringLiteral("showTimeOut"));
    QCOMPARE(*ran, 0);
}

QTEST_MAIN(NaviBarTest)
#include "tst_navibar.moc"
