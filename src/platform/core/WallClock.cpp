/*
 * Keeps one optional fixed moment; now() returns it while it is valid and system time otherwise.
 */
#include "WallClock.h"

#include "ProcessEnd.h"

namespace {

QDateTime &fixedMoment()
{
    static Immortal<QDateTime> moment;
    return *moment;
}

} // namespace

QDateTime WallClock::now()
{
    const QDateTime &fixed = fixedMoment();
    return fixed.isValid() ? fixed : QDateTime::currentDateTime();
}

void WallClock::set(const QDateTime &moment)
{
    fixedMoment() = moment;
}

// Saving the current moment first lets nested Fixed objects unwind in order.
WallClock::Fixed::Fixed(const QDateTime &moment)
    : previous(fixedMoment())
{
    set(moment);
}

WallClock::Fixed::~Fixed()
{
    set(previous);
}
