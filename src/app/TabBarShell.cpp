/*
 * Builds the app's tab bar and keeps its pictures in step with the selection. makeTabBarController
 * wraps each tab's screen in its own navigation controller, adding Live only when the switch is
 * on. It then covers the bar with a white strip holding one picture per tab, tagged
 * kTabImageTagBase plus the tab index. changeTabItemState finds those pictures by tag and swaps
 * pressed and normal images. It does nothing until makeTabBarController has set tabBarController.
 */
#include "TabBarShell.h"

#include "CategoryViewController.h"
#include "CommonMethod.h"
#include "Controls.h"
#include "CustomNavigationController.h"
#include "CustomTabBarViewController.h"
#include "DeviceProfile.h"
#include "Images.h"
#include "LiveViewController.h"
#include "ParsonalViewController.h"
#include "RecommendDefault.h"
#include "RecommendViewController.h"
#include "Window.h"

namespace {

template<class Screen>
std::unique_ptr<ViewController> tabRoot()
{
    return std::make_unique<CustomNavigationController>(std::make_unique<Screen>());
}

} // namespace

TabBarShell::TabBarShell() = default;

TabBarShell::~TabBarShell() = default;

bool TabBarShell::isLiveSwitchedOn() const
{
    // With no switches or an empty map, Live stays off.
    if (!plateDict || plateDict->isEmpty())
        return false;
    const QJsonValue live = plateDict->value(QStringLiteral("直播"));
    // Only the text "0" turns Live on; a JSON number 0 does not.
    return live.isString() && live.toString() == QLatin1String("0");
}

std::unique_ptr<CustomTabBarViewController> TabBarShell::makeTabBarController()
{
    // Read once, so the tab count and the picture list below come from the same answer.
    const bool live = isLiveSwitchedOn();
    std::vector<std::unique_ptr<ViewController>> tabs;
    tabs.push_back(tabRoot<RecommendViewController>());
    auto category = std::make_unique<CustomNavigationController>(std::make_unique<CategoryViewController>());
    category->navigationCanDragBack(false);
    tabs.push_back(std::move(category));
    // Without its switch the Live screen is never made.
    if (live)
        tabs.push_back(tabRoot<LiveViewController>());
    tabs.push_back(tabRoot<ParsonalViewController>());

    auto controller = std::make_unique<CustomTabBarViewController>();
    // Kept before returning so changeTabItemState can reach the bar; the QPointer becomes null
    // once the controller is destroyed.
    tabBarController = controller.get();
    controller->setDelegate(this);
    const int count = int(tabs.size());
    controller->setViewControllers(std::move(tabs));

    // The app's own pictures cover the bar; the platform draws no items under them.
    TabBar *bar = controller->tabBar();
    bar->drawsItems = false;
    bar->tintColor = Qt::white;
    const qreal screenWidth = DeviceProfile::current().width;
    auto *strip = new ImageView(bar);
    ui::setBackgroundColor(strip, Qt::transparent);
    strip->setImage(
        QPixmap::fromImage(CommonMethod::createImageWithColor(Qt::white, QRectF(0, 0, screenWidth, TabBar::kHeight))));
    // The strip is never shorter than TabBar::kHeight, even if the bar is.
    ui::setFrame(strip, QRectF(0, 0, screenWidth, qMax(bar->height(), TabBar::kHeight)));
    const QStringList images =
        live ? RecommendDefault::initAllModuleTypeNormal() : RecommendDefault::initPartModuleTypeNormal();
    // Equal widths: a 375-wide screen with Live has 4 tabs of 93.75, so tab 2 starts at x 187.5;
    // without Live, 3 tabs of 125.
    const qreal w = screenWidth / count;
    for (int i = 0; i < count; ++i) {
        auto *item = new ImageView(strip);
        item->setContentMode(ImageView::ContentMode::ScaleAspectFit);
        item->setImage(Images::named(images.value(i)));
        ui::setFrame(item, QRectF(w * i, 0, w, TabBar::kHeight));
        // These tags are how changeTabItemState finds each picture again.
        ui::setTag(item, kTabImageTagBase + i);
    }
    strip->show();
    return controller;
}

void TabBarShell::initBaseTabController()
{
    auto controller = makeTabBarController();
    m_window = std::make_unique<Window>(DeviceProfile::current());
    ui::setBackgroundColor(m_window.get(), Qt::white);
    m_window->setRootViewController(std::move(controller));
    m_window->makeKeyAndVisible();
}

void TabBarShell::changeTabItemState(int position)
{
    if (!tabBarController)
        return;
    const bool live = isLiveSwitchedOn();
    const QStringList normal =
        live ? RecommendDefault::allModuleTypeNormal() : RecommendDefault::partModuleTypeNormal();
    const QStringList pressed = live ? RecommendDefault::allModuleTypePress() : RecommendDefault::partModuleTypePress();
    QWidget *bar = tabBarController->tabBar();
    // A position outside the tabs leaves every picture normal; a missing tag is skipped.
    for (int i = 0; i < normal.size(); ++i) {
        if (auto *item = ui::viewWithTag<ImageView>(bar, kTabImageTagBase + i))
            item->setImage(Images::named(i == position ? pressed.value(i) : normal.value(i)));
    }
}

void TabBarShell::tabBarControllerDidSelect(TabBarController *controller, ViewController *selected)
{
    // Any selection, not only a repeated one, pops that tab's stack to its root without animation
    // before the pictures update.
    if (auto *nav = qobject_cast<NavigationController *>(selected))
        nav->popToRootViewController(false);
    changeTabItemState(controller->selectedIndex());
}
