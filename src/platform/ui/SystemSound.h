#pragma once

#include <QString>

#include <memory>

class MoviePlayer;

// The phone's short system sounds: the key click and the vibration. A sound is registered by
// name and type once and then played by its id as often as wanted; the vibration has its own
// fixed id.
class SystemSound
{
public:
    static constexpr quint32 kVibrate = 4095;

    virtual ~SystemSound() = default;

    // The id of the named sound ("Tock", "caf"); 0 when there is no such sound.
    virtual quint32 createSystemSound(const QString &name, const QString &type) = 0;
    // Plays the sound once; kVibrate vibrates; 0 and unknown ids do nothing.
    virtual void playSystemSound(quint32 soundId) = 0;

    // The installed component (a PlayerSystemSound until another is installed).
    static SystemSound &shared();
    static void install(std::unique_ptr<SystemSound> sound);
};

// The shipped sounds: "Tock" is a short click of our own, written once under Caches and played
// through the movie player, audio only (silent on a machine without a sound device). A laptop
// cannot vibrate: vibrations are only counted and written to the console.
class PlayerSystemSound : public SystemSound
{
public:
    PlayerSystemSound();
    ~PlayerSystemSound() override;

    quint32 createSystemSound(const QString &name, const QString &type) override;
    void playSystemSound(quint32 soundId) override;

    int vibrations() const { return m_vibrations; }
    // The click's file: a 16-bit mono WAV of a few hundredths of a second.
    static QByteArray clickWav();

    static constexpr quint32 kTock = 1;

private:
    QString clickFile();

    std::unique_ptr<MoviePlayer> m_player;
    QString m_file;
    int m_vibrations = 0;
};
