/*
 * Gives each distinct "name.type" a stable 1-based id and records plays by id, counting the
 * vibrate id apart.
 */
#include "RecordingSystemSound.h"

quint32 RecordingSystemSound::createSystemSound(const QString &name, const QString &type)
{
    const QString file = name + u'.' + type;
    qsizetype index = registered.indexOf(file);
    if (index < 0) {
        registered.append(file);
        index = registered.size() - 1;
    }
    return quint32(index + 1);
}

void RecordingSystemSound::playSystemSound(quint32 soundId)
{
    // Any id outside 1 to the registered count, other than the vibrate id, is ignored.
    if (soundId == kVibrate)
        ++vibrations;
    else if (soundId >= 1 && soundId <= quint32(registered.size()))
        played.append(registered.at(int(soundId - 1)));
}
