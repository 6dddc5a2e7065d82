#pragma once

#include "SystemSound.h"

#include <QStringList>

// The system sounds of the screen tests, installed through SystemSound::install: every
// registered name gets an id of its own, and each play is counted (clicks by sound, and
// vibrations).
class RecordingSystemSound : public SystemSound
{
public:
    quint32 createSystemSound(const QString &name, const QString &type) override;
    void playSystemSound(quint32 soundId) override;

    // "Tock.caf" once per play, in order.
    QStringList played;
    int vibrations = 0;
    // Names registered so far ("Tock.caf"); an id is its index + 1.
    QStringList registered;
};
