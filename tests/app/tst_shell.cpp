/*
 * Tests the tab shell that AppDelegate-style code builds from a switch reply. It checks which root
 * screens the tab bar gets from the 直播 entry of plateDict, how the bar lays out its items and
 * which pictures they show, how tapping or userSelect takes a tab back to its root, and which tabs
 * allow the swipe back. It also checks how RotationRule and the shared AppManager flags decide the
 * window's orientation. init gives every test a fresh TabBarShell after resetState, and cleanup
 * destroys that shell before tearDown runs.
 */
#include "AppManager.h"
#include "CategoryViewController.h"
#include "Controls.h"
#include "CustomNavigationController.h"
#include "CustomTabBarViewController.h"
#include "CustomViewController.h"
#include "DeviceProfile.h"
#include "Images.h"
#include "LiveViewController.h"
#include "ParsonalViewController.h"
#include "RecommendViewController.h"
#include "Scheduler.h"
#include "ScreenTest.h"
#include "TabBarShell.h"
#include "Window.h"

#include <QJsonObject>
#include <QTest>

using Switches = std::optional<QMap<QString, QJsonValue>>;
// An empty optional stands for a failed switch request, which is a different case from an engaged
// but empty map (a reply with no switches). Registering the metatype lets a QTest data column
// carry either case.
Q_DECLARE_METATYPE(Switches)
Q_DECLARE_METATYPE(Orientation)

class ShellTest : public QObject, public ScreenTest
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void tabsFollowTheLiveSwitch_data();
    void tabsFollowTheLiveSwitch();
    void tappingATabReturnsItToItsRoot();
    void onlyCategoryRefusesTheSwipeBack();
    void changeTabItemStateMarksOneTab_data();
    void changeTabItemStateMarksOneTab();
    void rotationRule_data();
    void rotationRule();
    void windowTurnsOnlyWhenTheRuleAllows();

private:
    // Made in init and reset in cleanup, so no controller, window or tab state passes from one
    // test to the next.
    std::unique_ptr<TabBarShell> shell;
};

namespace {

// Always returns an engaged optional, so switches({}) means "a reply without switches", unlike
// Switches(). With a duplicate key, QMap::insert keeps the later value.
Switches switches(std::initializer_list<std::pair<QString, QJsonValue>> entries)
{
    QMap<QString, QJsonValue> map;
    for (const auto &[key, value] : entries)
        map.insert(key, value);
    return map;
}

// Gives false when no ImageView carries that tag or its image is null, so a QVERIFY fails with a
// message instead of dereferencing null. Pictures are compared as QImage pixels, not by name.
bool shows(QWidget *bar, int tag, const QString &image)
{
    auto *item = ui::viewWithTag<ImageView>(bar, tag);
    return item && !item->image().isNull() && item->image().toImage() == Images::named(image).toImage();
}

// Gives null when the tab's controller is not a NavigationController, which the test checks before
// using it.
NavigationController *tab(TabBarController *tabs, int index)
{
    return qobject_cast<NavigationController *>(tabs->viewControllerAt(index));
}

} // namespace

void ShellTest::init()
{
    resetState();
    shell = std::make_unique<TabBarShell>();
}

void ShellTest::cleanup()
{
    shell.reset();
    tearDown();
}

// In these rows only the string "0" under 直播 gives the Live tab, at either screen width. "1", the
// number 0, a missing key, an empty map and a failed request all leave three tabs.
void ShellTest::tabsFollowTheLiveSwitch_data()
{
    QTest::addColumn<Switches>("plate");
    QTest::addColumn<int>("screenWidth");
    QTest::addColumn<QStringList>("roots");

    const QStringList four{"RecommendViewController", "CategoryViewController", "LiveViewController",
                           "ParsonalViewController"};
    const QStringList three{"RecommendViewController", "CategoryViewController", "ParsonalViewController"};
    QTest::newRow("live on") << switches({{"直播", "0"}, {"点播", "1"}}) << 320 << four;
    QTest::newRow("live on, wider screen") << switches({{"直播", "0"}}) << 375 << four;
    QTest::newRow("live off") << switches({{"直播", "1"}}) << 320 << three;
    QTest::newRow("live off, wider screen") << switches({{"直播", "1"}}) << 375 << three;
    QTest::newRow("zero as a number") << switches({{"直播", 0}}) << 320 << three;
    QTest::newRow("key missing") << switches({{"点播", "0"}}) << 320 << three;
    QTest::newRow("no switches in the reply") << switches({}) << 320 << three;
    QTest::newRow("switch request failed") << Switches() << 320 << three;
}

void ShellTest::tabsFollowTheLiveSwitch()
{
    QFETCH(Switches, plate);
    QFETCH(int, screenWidth);
    QFETCH(QStringList, roots);
    // The height is picked from the width: 320 gives 568, and any other width gives 667. The scale
    // is always 2.
    DeviceProfile::setCurrent({screenWidth, screenWidth == 320 ? 568 : 667, 2});
    shell->plateDict = plate;
    shell->initBaseTabController();

    QVERIFY(shell->window());
    QCOMPARE(Application::shared().keyWindow(), shell->window());
    CustomTabBarViewController *tabs = shell->tabBarController;
    QVERIFY(tabs);
    QCOMPARE(shell->window()->rootViewController(), tabs);
    QCOMPARE(tabs->count(), roots.size());
    QCOMPARE(tabs->selectedIndex(), 0);
    for (int i = 0; i < roots.size(); ++i) {
        NavigationController *nav = tab(tabs, i);
        QVERIFY(qobject_cast<CustomNavigationController *>(nav));
        QCOMPARE(nav->topViewController()->metaObject()->className(), roots[i]);
    }

    TabBar *bar = tabs->tabBar();
    QVERIFY(!bar->drawsItems);
    QCOMPARE(bar->tintColor, QColor(Qt::white));
    // The screen width is split evenly among the tabs and rounded. Four tabs at 320 give w = 80,
    // so tag 102 sits at x 160, 80 wide. Three tabs at 375 give w = 125. Every item is 49 high.
    const qreal w = qreal(screenWidth) / roots.size();
    for (int i = 0; i < roots.size(); ++i) {
        QWidget *item = ui::viewWithTag(bar, 100 + i);
        QVERIFY2(item, qPrintable(QString::number(100 + i)));
        QCOMPARE(ui::frame(item), QRectF(qRound(w * i), 0, qRound(w), 49));
    }
    // Tags run from 100 upward, one per tab, so the tag just past the last must not exist.
    QVERIFY(!ui::viewWithTag(bar, 100 + roots.size()));
    // At launch Recommend shows its pressed picture, the others their normal one.
    QVERIFY(shows(bar, 100, "TabBar_recommend_press"));
    QVERIFY(shows(bar, 101, "TabBar_category"));
    // The personal tab is last in both layouts, so its tag is 100 + count - 1, which is 103 with
    // four tabs and 102 with three.
    QVERIFY(shows(bar, 100 + roots.size() - 1, "TabBar_parsonal"));
}

void ShellTest::tappingATabReturnsItToItsRoot()
{
    shell->plateDict = switches({{"直播", "0"}});
    shell->initBaseTabController();
    CustomTabBarViewController *tabs = shell->tabBarController;
    TabBar *bar = tabs->tabBar();
    // Clicks the middle of the index-th 80-wide item, which matches the four-tab layout on a 320
    // screen. It then moves the test clock half a second before anything is checked.
    auto tapTab = [&](int index) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(80 * index + 40, 25));
        clock->advance(0.5);
    };

    tapTab(1);
    QCOMPARE(tabs->selectedIndex(), 1);
    QVERIFY(shows(bar, 100, "TabBar_recommend"));
    QVERIFY(shows(bar, 101, "TabBar_category_press"));

    // A QPointer that becomes null once the pushed controller is destroyed. The check at the end
    // uses it to prove that the pops really released the pushed controller.
    auto pushed = std::make_unique<CustomViewController>();
    pushed->hidesBottomBarWhenPushed = true;
    QPointer<ViewController> deeper = pushed.get();
    tab(tabs, 1)->pushViewController(std::move(pushed), true);
    clock->advance(0.5);
    QCOMPARE(tab(tabs, 1)->count(), 2);
    QVERIFY(tabs->isTabBarHidden());

    // Selecting it again from elsewhere, and the tab already shown, both go back to the root.
    tab(tabs, 1)->popToRootViewController(false);
    tab(tabs, 1)->pushViewController(std::make_unique<CustomViewController>(), false);
    // Tab 1 is two deep here. Switching to tab 3 and back through userSelect must leave tab 1 at
    // its root again.
    tapTab(3);
    QCOMPARE(tab(tabs, 3)->count(), 1);
    QVERIFY(shows(bar, 103, "TabBar_parsonal_press"));
    QVERIFY(shows(bar, 101, "TabBar_category"));
    tabs->userSelect(1);
    QCOMPARE(tab(tabs, 1)->count(), 1);
    QVERIFY(qobject_cast<CategoryViewController *>(tab(tabs, 1)->topViewController()));
    QVERIFY(!tabs->isTabBarHidden());

    tab(tabs, 1)->pushViewController(std::make_unique<CustomViewController>(), false);
    // Selecting the tab that is already shown also pops it back to its root.
    tabs->userSelect(1);
    clock->advance(0.1);
    QCOMPARE(tab(tabs, 1)->count(), 1);
    QVERIFY(!deeper);
    QVERIFY(shows(bar, 101, "TabBar_category_press"));
}

void ShellTest::onlyCategoryRefusesTheSwipeBack()
{
    shell->plateDict = switches({{"直播", "0"}});
    shell->initBaseTabController();
    // In the four-tab layout index 1 is the category tab, the only one whose swipe back is turned
    // off.
    const QList<bool> expected{true, false, true, true};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(tab(shell->tabBarController, i)->isInteractivePopGestureEnabled(), expected[i]);
}

void ShellTest::changeTabItemStateMarksOneTab_data()
{
    QTest::addColumn<bool>("live");
    QTest::addColumn<int>("position");
    QTest::addColumn<QStringList>("pictures");

    // The position counts tabs by index. With three tabs, index 2 is the personal tab, while 3 and
    // -1 match no tab, so every item keeps its normal picture. The live picture's name is spelled
    // as the code spells it.
    QTest::newRow("four tabs, live") << true << 2
                                     << QStringList{"TabBar_recommend", "TabBar_category", "TabBar_live_Press",
                                                    "TabBar_parsonal"};
    QTest::newRow("four tabs, personal") << true << 3
                                         << QStringList{"TabBar_recommend", "TabBar_category", "TabBar_live",
                                                        "TabBar_parsonal_press"};
    QTest::newRow("three tabs, personal")
        << false << 2 << QStringList{"TabBar_recommend", "TabBar_category", "TabBar_parsonal_press"};
    QTest::newRow("three tabs, position 3 names none")
        << false << 3 << QStringList{"TabBar_recommend", "TabBar_category", "TabBar_parsonal"};
    QTest::newRow("negative position") << false << -1
                                       << QStringList{"TabBar_recommend", "TabBar_category", "TabBar_parsonal"};
}

void ShellTest::changeTabItemStateMarksOneTab()
{
    QFETCH(bool, live);
    QFETCH(int, position);
    QFETCH(QStringList, pictures);
    // The string "0" turns the Live tab on and gives four tabs, while "1" gives three.
    shell->plateDict = switches({{"直播", live ? "0" : "1"}});
    shell->initBaseTabController();
    shell->changeTabItemState(position);
    QWidget *bar = shell->tabBarController->tabBar();
    for (int i = 0; i < pictures.size(); ++i)
        QVERIFY2(shows(bar, 100 + i, pictures[i]), qPrintable(pictures[i]));
    // It only changes pictures: the selection stays.
    QCOMPARE(shell->tabBarController->selectedIndex(), 0);
}

void ShellTest::rotationRule_data()
{
    QTest::addColumn<bool>("screenPortrait");
    QTest::addColumn<bool>("handLandscape");
    QTest::addColumn<bool>("handPortrait");
    QTest::addColumn<Orientation>("current");
    QTest::addColumn<bool>("autorotate");
    QTest::addColumn<int>("supported");
    QTest::addColumn<int>("preferred"); // 0: asked of the Personal tab

    using O = Orientation;
    namespace M = OrientationMask;
    // A row that expects 0 means preferredInterfaceOrientationForPresentation returns no value,
    // which the value_or call further down turns into 0.
    const int ask = 0;
    // With screenPortrait alone the rule allows only portrait, and it refuses to autorotate while
    // in landscape-left. Either hand flag then fixes the mask to a single orientation. When both
    // hand flags are set, the mask is landscape-right but the preferred orientation is portrait.
    QTest::newRow("launch flags, portrait") << true << false << false << O::Portrait << true << M::Portrait << ask;
    QTest::newRow("launch flags, upside down")
        << true << false << false << O::PortraitUpsideDown << true << M::Portrait << ask;
    QTest::newRow("launch flags, left in landscape")
        << true << false << false << O::LandscapeLeft << false << M::Portrait << ask;
    QTest::newRow("player may turn, portrait")
        << false << false << false << O::Portrait << true << M::AllButUpsideDown << ask;
    QTest::newRow("player may turn, landscape")
        << false << false << false << O::LandscapeRight << true << M::AllButUpsideDown << ask;
    QTest::newRow("hand landscape beats portrait hold")
        << true << true << false << O::Portrait << true << M::LandscapeRight << int(O::LandscapeRight);
    QTest::newRow("hand landscape, player free")
        << false << true << false << O::LandscapeRight << true << M::LandscapeRight << int(O::LandscapeRight);
    QTest::newRow("both hand flags") << false << true << true << O::LandscapeRight << true << M::LandscapeRight
                                     << int(O::Portrait);
    QTest::newRow("hand portrait") << false << false << true << O::LandscapeLeft << true << M::Portrait
                                   << int(O::Portrait);
}

void ShellTest::rotationRule()
{
    QFETCH(bool, screenPortrait);
    QFETCH(bool, handLandscape);
    QFETCH(bool, handPortrait);
    QFETCH(Orientation, current);
    QFETCH(bool, autorotate);
    QFETCH(int, supported);
    QFETCH(int, preferred);
    // The braces take the flags in this order: screenPortrait, handLandscape, handPortrait.
    const RotationRule rule{screenPortrait, handLandscape, handPortrait};
    QCOMPARE(rule.shouldAutorotate(current), autorotate);
    QCOMPARE(rule.supportedInterfaceOrientations(), supported);
    QCOMPARE(int(rule.preferredInterfaceOrientationForPresentation().value_or(Orientation(0))), preferred);
}

void ShellTest::windowTurnsOnlyWhenTheRuleAllows()
{
    shell->initBaseTabController();
    Window *window = shell->window();
    AppManager &state = AppManager::instance();

    // With the state that resetState leaves, landscape is refused and the window keeps its 320 by
    // 568 portrait size.
    QVERIFY(!window->rotateTo(Orientation::LandscapeLeft));
    QCOMPARE(window->size(), QSize(320, 568));
    // Left to the Personal tab's screen, which holds portrait.
    QCOMPARE(shell->tabBarController->preferredInterfaceOrientationForPresentation(), Orientation::Portrait);

    // The flags live in the AppManager singleton, so the window reads each change at the next
    // rotateTo. Landscape works now, and the window's size swaps to 568 by 320. Upside down is
    // still outside the AllButUpsideDown mask.
    state.isScreenPortrait = false; // the player may turn
    QVERIFY(window->rotateTo(Orientation::LandscapeLeft));
    QCOMPARE(window->size(), QSize(568, 320));
    QVERIFY(!window->rotateTo(Orientation::PortraitUpsideDown));

    // With handPortrait set, the only turn allowed is back to portrait. landscape-right is refused
    // even though the player's flag still lets it turn.
    state.isHandRotationPortrait = true; // the player's own turn back
    QVERIFY(!window->rotateTo(Orientation::LandscapeRight));
    QVERIFY(window->rotateTo(Orientation::Portrait));
    QCOMPARE(window->size(), QSize(320, 568));
}

QTEST_MAIN(ShellTest)
#include "tst_shell.moc"
