#pragma once

class QObject;

// Layout and clean-up helpers of the screen base class and the navigation bar.
class UtilityFunc
{
public:
    // The main screen (the current device profile) is 568 points high. A phone's screen never
    // changes while it runs; asked each time so tests can switch profiles.
    static bool is4InchScreen();

    // Drops every delayed call bound to the object and all its notification observers.
    static void cancelPerformRequestAndNotification(const QObject *object);
};
