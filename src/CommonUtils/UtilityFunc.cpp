#include "UtilityFunc.h"

#include "DeviceProfile.h"
#include "NotificationCenter.h"
#include "Scheduler.h"

bool UtilityFunc::is4InchScreen()
{
    return DeviceProfile::current().height == 568;
}

void UtilityFunc::cancelPerformRequestAndNotification(const QObject *object)
{
    if (!object)
        return;
    Scheduler::cancelAll(object);
    NotificationCenter::defaultCenter().removeObserver(object);
}
