#include "TourScreens.h"

#include "SharedViewsDemo.h"
#include "ToolkitDemo.h"
#include "Tour.h"
#include "ViewController.h"

namespace TourScreens {

void registerAll(Tour &tour)
{
    tour.registerScreen(QStringLiteral("demo"), [] { return ToolkitDemo::make(); });
    tour.registerScreen(QStringLiteral("tabpager"), [] { return SharedViewsDemo::makeTabPager(); });
    tour.registerScreen(QStringLiteral("sharepanel"), [] { return SharedViewsDemo::makeSharePanel(); });
}

} // namespace TourScreens
