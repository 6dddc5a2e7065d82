#include "TourScreens.h"

#include "AppManager.h"
#include "DeviceProfile.h"
#include "GuideScrollView.h"
#include "OrderViewController.h"
#include "TabBarShell.h"
#include "Tour.h"
#include "Window.h"

namespace {

// The tabs' delegate: the launched app's own, so the tabs follow the switches its launch
// received; a tour without a launch has one of its own for the rest of the run.
TabBarShell &shell()
{
    if (auto *app = dynamic_cast<TabBarShell *>(Application::shared().delegate()))
        return *app;
    static TabBarShell tourShell;
    return tourShell;
}

} // namespace

void registerTourScreens(Tour &tour)
{
    // The tab bar with its tab roots; the tool buttons push the screens behind them.
    tour.registerScreen(QStringLiteral("tabs"), [] { return shell().makeTabBarController(); });
    // The first-launch guide over the tabs, offering the tags the launch fetched.
    tour.registerScreen(QStringLiteral("guide"), [] {
        auto tabs = shell().makeTabBarController();
        const DeviceProfile &screen = DeviceProfile::current();
        auto *guide = new GuideScrollView(QRectF(0, 0, screen.width, screen.height), AppManager::instance().tagsArray,
                                          GuideScrollView::kTagChoiceGuide, tabs->view());
        ui::setTag(guide->scrollView(), TourScreens::kGuidePages);
        guide->show();
        return tabs;
    });
    // The tag order editor over the launch's tags, as the custom channel screen opens it.
    tour.registerScreen(QStringLiteral("tagorder"), [] {
        auto editor = std::make_unique<OrderViewController>();
        editor->setTitleArr(AppManager::instance().tagsArray);
        editor->setUrlStringArr(AppManager::instance().tagsUrlArray);
        ui::setBackgroundColor(editor->view(), ui::rgb(239, 239, 239));
        return editor;
    });
}
