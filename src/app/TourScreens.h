#pragma once

class Tour;

// Every screen the tour can open, in one list for the app and the tour's test.
namespace TourScreens {
void registerAll(Tour &tour);
} // namespace TourScreens
