#pragma once

#include "RequestQuery.h"
#include "WallClock.h"

#include <QDateTime>
#include <QString>

// The st/stKey pair of signed requests (the play-URL request and the signed video.detail).
// One time sample per request: st and stKey always describe the same second.
struct PlaySignature
{
    QString time;  // "yyyy-MM-dd HH:mm:ss", local, calendar year; escaped once by RequestQuery
    QString stKey; // lower-case hex MD5 of time followed by the signing constant

    static PlaySignature at(const QDateTime &now = WallClock::now());
    // Appends st and stKey, in that order.
    void addTo(RequestQuery &query) const;
};
