#pragma once

class RepeatingTimer;

// Pausing and resuming the players' and the remote control's repeating timers.
class TimerAddition
{
public:
    // A paused timer never fires; resuming fires it at once and then every interval.
    // An invalidated (or absent) timer is left alone.
    static void pauseTimer(RepeatingTimer *timer);
    static void resumeTimer(RepeatingTimer *timer);
};
