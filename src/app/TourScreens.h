#pragma once

class Tour;

// The app's screens the tour can open, by the name its script (resources/tour/tour.txt)
// uses; a screen joins the tour with one line here and a line of script.
void registerTourScreens(Tour &tour);

namespace TourScreens {
// Tags the script drags: the guide's pages, the home top's scroll view.
constexpr int kGuidePages = 70;
constexpr int kHomeTopScroll = 71;
} // namespace TourScreens
