/*
 * Forwards pause and resume to a repeating timer only when the pointer is non-null and the timer
 * is still valid.
 */
#include "TimerAddition.h"

#include "Scheduler.h"

void TimerAddition::pauseTimer(RepeatingTimer *timer)
{
    if (timer && timer->isValid())
        timer->pause();
}

void TimerAddition::resumeTimer(RepeatingTimer *timer)
{
    if (timer && timer->isValid())
        timer->resume();
}
