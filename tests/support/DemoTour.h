#pragma once

#include <QString>

class Tour;

// The demo screens of the platform's views and the shared views, and a script that walks
// them, for the tour's test: the app's own tour shows only the app's screens.
void registerDemoScreens(Tour &tour);
QString demoTourScript();
