/*
 * Builds and plays the key click. clickWav synthesises a mono 16-bit PCM WAV in memory, and
 * clickFile writes it under Caches and remembers the path. createSystemSound hands out the fixed
 * kTock id only once that file exists, and playSystemSound replays it through one kept
 * MoviePlayer. The vibration id is counted and logged instead of played.
 */
#include "SystemSound.h"

#include "AppPaths.h"
#include "FileUtil.h"
#include "MoviePlayer.h"
#include "OutsideComponent.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QUrl>
#include <QtEndian>

#include <cmath>

Q_LOGGING_CATEGORY(lcSystemSound, "tolva.platform.sound")

SystemSound &SystemSound::shared()
{
    return OutsideComponent<SystemSound, PlayerSystemSound>::shared();
}

void SystemSound::install(std::unique_ptr<SystemSound> sound)
{
    OutsideComponent<SystemSound, PlayerSystemSound>::install(std::move(sound));
}

PlayerSystemSound::PlayerSystemSound() = default;
PlayerSystemSound::~PlayerSystemSound() = default;

QByteArray PlayerSystemSound::clickWav()
{
    // A 2 kHz tone that dies away within 30 ms: short enough to sound like a key, not a beep.
    constexpr int kRate = 22050;
    // 22050 * 30 / 1000 = 661 samples at two bytes each, so the data chunk holds 1322 bytes.
    constexpr int kSamples = kRate * 30 / 1000;
    QByteArray samples(kSamples * 2, Qt::Uninitialized);
    for (int i = 0; i < kSamples; ++i) {
        const double t = double(i) / kRate;
        // The exponential envelope falls to exp(-180 * 0.03) = exp(-5.4), under half a percent, by
        // the last sample, so the tone has died before the buffer ends; the 0.6 factor keeps the
        // peak below full scale.
        const double value = std::sin(2 * M_PI * 2000 * t) * std::exp(-t * 180) * 0.6;
        qToLittleEndian<qint16>(qint16(std::lround(value * 32767)), samples.data() + 2 * i);
    }
    QByteArray wav;
    const auto put32 = [&wav](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        wav.append(b, 4);
    };
    const auto put16 = [&wav](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        wav.append(b, 2);
    };
    wav.append("RIFF");
    // The RIFF size counts everything after this field: 4 bytes of "WAVE", the 8-byte header and
    // 16-byte body of the fmt chunk, and the 8-byte data header (36 in all), plus the samples.
    put32(36 + quint32(samples.size()));
    wav.append("WAVEfmt ");
    put32(16);
    put16(1); // PCM
    put16(1); // mono
    put32(kRate);
    // Byte rate is the sample rate times two bytes per mono sample; the block alignment is those
    // two bytes, followed by 16 bits per sample.
    put32(kRate * 2);
    put16(2);
    put16(16);
    wav.append("data");
    put32(quint32(samples.size()));
    wav.append(samples);
    return wav;
}

QString PlayerSystemSound::clickFile()
{
    if (!m_file.isEmpty())
        return m_file;
    const QString path = AppPaths::cachesFile(QStringLiteral("sounds/Tock.wav"));
    const QByteArray wav = clickWav();
    // Only the size is compared: a file that already has the synthesised length is kept, so later
    // launches do not rewrite it. A file of any other length, or none, is replaced.
    if (QFileInfo(path).size() != wav.size()) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!FileUtil::writeAtomically(path, wav)) {
            qCWarning(lcSystemSound) << "the key click cannot be written to" << path;
            return {};
        }
    }
    // The path is remembered only after a successful write, so a failed write is tried again on
    // the next call.
    m_file = path;
    return m_file;
}

quint32 PlayerSystemSound::createSystemSound(const QString &name, const QString &type)
{
    // Only the key click exists here; the system's other sounds are not ours to ship.
    if (name == QLatin1String("Tock") && type == QLatin1String("caf") && !clickFile().isEmpty())
        return kTock;
    return 0;
}

void PlayerSystemSound::playSystemSound(quint32 soundId)
{
    // Vibration needs no file and no player; it only increments the counter that vibrations()
    // reports.
    if (soundId == kVibrate) {
        ++m_vibrations;
        qCInfo(lcSystemSound) << "vibrate";
        return;
    }
    if (soundId != kTock || clickFile().isEmpty())
        return;
    // The player is created on the first play and kept. If creation fails, nothing plays and the
    // next call tries again.
    if (!m_player) {
        m_player = MoviePlayer::create();
        if (!m_player)
            return;
        m_player->setContentUrl(QUrl::fromLocalFile(m_file).toString());
    } else {
        // A replay stops and rewinds the kept player, so each tap restarts the click from its
        // beginning.
        m_player->stop();
        m_player->setCurrentPlaybackTime(0);
    }
    m_player->play();
}
