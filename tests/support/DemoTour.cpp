/*
 * Registers the demo screens with a tour under short names and supplies the script that walks
 * them. Each registration pairs a name with a factory that builds a fresh screen when the tour
 * opens it. The script's open lines use exactly these names, so renaming a screen here means
 * renaming it in the script too.
 */
#include "DemoTour.h"

#include "SharedViewsDemo.h"
#include "ToolkitDemo.h"
#include "Tour.h"
#include "ViewController.h"

void registerDemoScreens(Tour &tour)
{
    tour.registerScreen(QStringLiteral("demo"), [] { return ToolkitDemo::make(); });
    tour.registerScreen(QStringLiteral("tabpager"), [] { return SharedViewsDemo::makeTabPager(); });
    tour.registerScreen(QStringLiteral("sharepanel"), [] { return SharedViewsDemo::makeSharePanel(); });
    tour.registerScreen(QStringLiteral("guide"), [] { return SharedViewsDemo::makeGuide(); });
}

QString demoTourScript()
{
    // Each line is a tour step (open, drag, wait or tap with its arguments), followed after the
    // bar by what the screen should show by then.
    return QStringLiteral(R"(
open guide                 | guide
drag 70 -250 0             | swipe left
wait 0.5                   | second page
drag 70 -250 0             | swipe again
wait 0.5                   | interest tags
tap 13                     | one tag chosen
open tabpager              | five tabs
tap 43                     | fourth tab tapped
wait 0.5                   | fourth page
drag 34 -200 0             | swipe left
wait 0.5                   | fifth page
open sharepanel            | share button
tap 60                     | share tapped
wait 0.3                   | share panel
open demo                  | toolkit demo
drag 300 0 -260            | poster grid scrolled
wait 0.5                   | at rest
tap 201                    | alert
tap 210                    | alert confirmed
tap 202                    | busy
wait 2.5                   | busy over
tap 203                    | detail pushed
wait 0.5                   | detail screen
)");
}
