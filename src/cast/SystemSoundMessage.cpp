/*
 * Registers the named sound once when made, and plays it later only if its id is nonzero.
 */
#include "SystemSoundMessage.h"

#include "SystemSound.h"

SystemSoundMessage::SystemSoundMessage(const QString &name, const QString &type)
    : m_sound(SystemSound::shared().createSystemSound(name, type))
{}

void SystemSoundMessage::playSystemSound() const
{
    if (m_sound != 0)
        SystemSound::shared().playSystemSound(m_sound);
}
