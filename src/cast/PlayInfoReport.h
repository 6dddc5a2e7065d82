#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <optional>

// The dongle's play-information datagram: ASCII lines "key value" ended by CR LF, in any order:
// "current_time:" and "duration:" in milliseconds, "volume:" and "state:" (a word, "PLAYING"
// while it plays). A key that is absent leaves its value unknown, so the screen keeps what it
// had.
struct PlayInfoReport
{
    // Whole seconds (milliseconds / 1000, truncated), held within 0..kMaxSeconds: the longest
    // position a seek datagram can carry, so a wild report cannot make the next seek wrap.
    qint64 time = 0;
    std::optional<qint64> duration;
    std::optional<int> volume; // held within 0..100
    std::optional<QByteArray> state;

    static constexpr qint64 kMaxSeconds = 0xFFFFFFFFLL / 1000;

    // Not paused only for "PLAYING"; nothing to say without a state line.
    std::optional<bool> paused() const;

    // Reads a datagram as it came off the network. Nothing without "current_time:".
    static std::optional<PlayInfoReport> parse(QByteArrayView datagram);
    // The text after the first occurrence of the key up to the next CR LF (or the end);
    // nothing when the key is absent.
    static std::optional<QByteArrayView> valueOf(QByteArrayView datagram, QByteArrayView key);
    // A decimal integer as the C library reads one: leading blanks, a sign, then digits up to
    // the first other character; no digits give 0. Saturates instead of overflowing.
    static qint64 readInteger(QByteArrayView text);
};
