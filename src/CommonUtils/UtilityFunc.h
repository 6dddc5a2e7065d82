#pragma once

class QObject;

// Layout and clean-up helpers of the screen base class and the navigation bar.
class UtilityFunc
{
public:
    // The main screen is 568 points high. Decided on the first call and kept for the process.
    static bool is4InchScreen();
    // The main screen's height in points (the phone profile's 568 until the window sets another).
    static void setMainScreenHeight(double points);

    // Drops every delayed call bound to the object and all its notification observers.
    static void cancelPerformRequestAndNotification(const QObject *object);
};
