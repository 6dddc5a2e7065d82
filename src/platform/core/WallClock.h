#pragma once

#include <QDateTime>

// The one "now" of the dates the app shows and sends (play signatures, programme guides,
// comment times). Real time unless a test fixes it, so date texts can be checked exactly.
class WallClock
{
public:
    static QDateTime now();
    // Fixes "now" at the moment; an invalid moment returns to real time.
    static void set(const QDateTime &moment);

    // Fixes "now" for as long as it lives, then restores what was there before.
    class Fixed
    {
    public:
        explicit Fixed(const QDateTime &moment);
        ~Fixed();
        Fixed(const Fixed &) = delete;
        Fixed &operator=(const Fixed &) = delete;

    private:
        QDateTime previous;
    };
};
