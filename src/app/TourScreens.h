#pragma once

class Tour;

// Every screen the tour can open, by the name its script uses. The app and the tour's test
// register the same list, so a screen joins the tour with one line here.
void registerTourScreens(Tour &tour);
