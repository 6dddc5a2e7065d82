/*
 * Holds the main screen height in a function-local static that setMainScreenHeight overwrites and
 * is4InchScreen compares once. Also clears an object's scheduled calls and notification observers.
 */
#include "UtilityFunc.h"

#include "NotificationCenter.h"
#include "Scheduler.h"

namespace {

double &mainScreenHeight()
{
    static double height = 568;
    return height;
}

} // namespace

bool UtilityFunc::is4InchScreen()
{
    static const bool answer = mainScreenHeight() == 568;
    return answer;
}

void UtilityFunc::setMainScreenHeight(double points)
{
    mainScreenHeight() = points;
}

void UtilityFunc::cancelPerformRequestAndNotification(const QObject *object)
{
    if (!object)
        return;
    Scheduler::cancelAll(object);
    NotificationCenter::defaultCenter().removeObserver(object);
}
