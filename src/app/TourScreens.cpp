#include "TourScreens.h"

#include "TabBarShell.h"
#include "ToolkitDemo.h"
#include "Tour.h"

void registerTourScreens(Tour &tour)
{
    tour.registerScreen(QStringLiteral("demo"), [] { return ToolkitDemo::make(); });
    tour.registerScreen(QStringLiteral("shell"), [] {
        static TabBarShell shell; // the tabs' delegate for the rest of the tour
        shell.plateDict = QMap<QString, QJsonValue>{{QStringLiteral("直播"), QStringLiteral("0")}};
        return shell.makeTabBarController();
    });
}
