#pragma once

class Tour;

// The app's screens the tour can open, by the name its script (resources/tour/tour.txt)
// uses; a screen joins the tour with one line here and a line of script.
void registerTourScreens(Tour &tour);
