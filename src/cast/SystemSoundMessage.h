#pragma once

#include <QString>

// One short system sound, registered by name and type ("Tock", "caf") when made and played on
// request; its id is 0 when the system has no such sound, and then nothing plays. Going away
// plays nothing and leaves the registered sound in place.
class SystemSoundMessage
{
public:
    SystemSoundMessage(const QString &name, const QString &type);
    void playSystemSound() const;
    quint32 soundId() const { return m_sound; }

private:
    quint32 m_sound = 0;
};
