/*
 * Parses the dongle's play-information text. parse finds each key with valueOf, reads its number
 * with readInteger, and bounds the results: positions become whole seconds within 0..kMaxSeconds,
 * and volume is held within 0..100.
 */
#include "PlayInfoReport.h"

#include <algorithm>
#include <limits>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

qint64 secondsOf(qint64 milliseconds)
{
    // Division truncates toward zero, so 90500 ms gives 90 and -5000 ms gives -5, clamped to 0.
    return std::clamp<qint64>(milliseconds / 1000, 0, PlayInfoReport::kMaxSeconds);
}

} // namespace

std::optional<bool> PlayInfoReport::paused() const
{
    if (!state)
        return std::nullopt;
    // Compared byte for byte with the raw text that followed "state:", so anything other than
    // exactly PLAYING counts as paused.
    return *state != QByteArrayView("PLAYING");
}

std::optional<QByteArrayView> PlayInfoReport::valueOf(QByteArrayView datagram, QByteArrayView key)
{
    // The first occurrence anywhere in the datagram, not only at the start of a line.
    const qsizetype at = datagram.indexOf(key);
    if (at < 0)
        return std::nullopt;
    const QByteArrayView rest = datagram.sliced(at + key.size());
    const qsizetype end = rest.indexOf(QByteArrayView("\r\n"));
    return end < 0 ? rest : rest.first(end);
}

qint64 PlayInfoReport::readInteger(QByteArrayView text)
{
    qsizetype i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    qint64 magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        // Checked before multiplying: with magnitude 922337203685477580, digit 7 still fits and
        // gives the maximum, while digit 8 exceeds (max - 8) / 10 and saturates.
        if (magnitude > (kMax - digit) / 10) {
            magnitude = kMax;
            continue; // the rest of the digits only make it larger
        }
        magnitude = magnitude * 10 + digit;
    }
    // Negating the maximum cannot overflow, so "-99999999999999999999" gives -max.
    return negative ? -magnitude : magnitude;
}

std::optional<PlayInfoReport> PlayInfoReport::parse(QByteArrayView datagram)
{
    const auto position = valueOf(datagram, "current_time:");
    if (!position)
        return std::nullopt;
    PlayInfoReport report;
    // An empty or non-numeric value still sets time, to 0.
    report.time = secondsOf(readInteger(*position));
    if (const auto duration = valueOf(datagram, "duration:"))
        report.duration = secondsOf(readInteger(*duration));
    if (const auto volume = valueOf(datagram, "volume:"))
        report.volume = int(std::clamp<qint64>(readInteger(*volume), 0, 100));
    if (const auto state = valueOf(datagram, "state:"))
        report.state = state->toByteArray();
    return report;
}
