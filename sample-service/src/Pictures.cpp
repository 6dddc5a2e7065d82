/*
 * Draws seed-derived pictures as RGB scanlines and encodes them as PNG without an image library.
 * card() takes a hue and a pattern from the MD5 of the seed and fills rows with a gradient, frame
 * and mirrored blocks. encodePng() wraps the rows in IHDR, IDAT and IEND chunks, each with its
 * length and CRC. kept() caches the bytes in a file.
 */
#include "Pictures.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QtEndian>

#include <array>

Q_DECLARE_LOGGING_CATEGORY(lcSample)

namespace Pictures {

namespace {

struct Rgb
{
    int r = 0, g = 0, b = 0;
};

// hue 0..359, saturation and value 0..255, as QColor::fromHsv takes them.
Rgb fromHsv(int hue, int saturation, int value)
{
    // Six-sector HSV conversion: for hue 90, h is 1.5, sector 1 and f 0.5, so the row {q, v, p}
    // applies; channels are rounded to 0..255.
    const double h = hue / 60.0, s = saturation / 255.0, v = value / 255.0;
    const int sector = int(h) % 6;
    const double f = h - int(h);
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    const std::array<std::array<double, 3>, 6> rgb{{{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}}};
    const auto &c = rgb[sector];
    return {int(c[0] * 255 + 0.5), int(c[1] * 255 + 0.5), int(c[2] * 255 + 0.5)};
}

int mix(int from, int to, int step, int steps)
{
    // Integer interpolation; steps of zero or less give from, so a one-row picture takes the top
    // colour. Lightening a channel of 100 by 45 percent gives 100 + 155 * 45 / 100 = 169.
    return steps <= 0 ? from : from + (to - from) * step / steps;
}

Rgb mix(Rgb from, Rgb to, int step, int steps)
{
    return {mix(from.r, to.r, step, steps), mix(from.g, to.g, step, steps), mix(from.b, to.b, step, steps)};
}

// Towards white by percent.
Rgb lighten(Rgb c, int percent)
{
    return mix(c, Rgb{255, 255, 255}, percent, 100);
}

quint32 crc32(const QByteArray &bytes)
{
    // The table-driven CRC-32 that PNG chunks carry, built once on first use; the register starts
    // and ends inverted.
    static const auto table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (const char byte : bytes)
        c = table[(c ^ quint8(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void appendBigEndian(QByteArray &out, quint32 value)
{
    char bytes[4];
    // PNG stores lengths, sizes and CRCs big-endian.
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

void appendChunk(QByteArray &png, const char *type, const QByteArray &data)
{
    appendBigEndian(png, quint32(data.size()));
    const QByteArray typed = QByteArray(type, 4) + data; // the CRC covers the type and the data
    png += typed;
    appendBigEndian(png, crc32(typed));
}

// scanlines: per row a filter byte (0: none) and width * 3 bytes of RGB.
QByteArray encodePng(int width, int height, const QByteArray &scanlines)
{
    QByteArray header;
    appendBigEndian(header, quint32(width));
    appendBigEndian(header, quint32(height));
    header += QByteArray("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, standard filters, no interlace

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);
    // qCompress writes a zlib stream behind a 4-byte length of its own, which PNG does not want.
    appendChunk(png, "IDAT", qCompress(scanlines).mid(4));
    appendChunk(png, "IEND", {});
    return png;
}

} // namespace

QByteArray card(const QString &, const QString &seed, int width, int height, const QByteArray &)
{
    width = qBound(1, width, 2048);
    height = qBound(1, height, 2048);
    const QByteArray digest = QCryptographicHash::hash(seed.toUtf8(), QCryptographicHash::Md5);
    // The first digest byte maps 0..255 onto hue 0..359; top and bottom share hue and saturation
    // and differ only in value, which makes the gradient.
    const int hue = quint8(digest[0]) * 359 / 255;
    const Rgb top = fromHsv(hue, 150, 200);
    const Rgb bottom = fromHsv(hue, 150, 125);

    // A frame inset from the edge, and a 5 x 5 block pattern mirrored left to right in the
    // middle: 15 bits of the seed's digest say which blocks are lit.
    const int frame = qMax(1, qMin(width, height) / 60);
    const quint32 bits = quint8(digest[1]) | quint32(quint8(digest[2])) << 8;
    // For a 194x260 poster: frame is 3, block is 194 * 3 / 5 / 5 = 23, and the 115-pixel pattern
    // starts at left 39 and top 72. A tiny picture gives block 0, and lit() then draws no pattern.
    const int block = qMin(width, height) * 3 / 5 / 5;
    const int left = (width - 5 * block) / 2, topEdge = (height - 5 * block) / 2;
    const auto lit = [&](int x, int y) {
        if (block < 1 || x < left || y < topEdge || x >= left + 5 * block || y >= topEdge + 5 * block)
            return false;
        const int column = (x - left) / block, row = (y - topEdge) / block;
        // Columns 3 and 4 reuse the bits of columns 1 and 0, so each row takes three bits and rows
        // 0..4 use bits 0..14.
        return (bits >> (row * 3 + (column < 3 ? column : 4 - column)) & 1) != 0;
    };

    const qsizetype stride = 1 + qsizetype(width) * 3;
    QByteArray scanlines(stride * height, Qt::Uninitialized);
    for (int y = 0; y < height; ++y) {
        const Rgb base = mix(top, bottom, y, height - 1);
        char *row = scanlines.data() + stride * y;
        *row++ = 0;
        for (int x = 0; x < width; ++x) {
            // Pixels between frame and twice frame in from the nearest edge form the lighter
            // frame, which wins over the pattern.
            const int edge = qMin(qMin(x, width - 1 - x), qMin(y, height - 1 - y));
            const Rgb c = edge >= frame && edge < 2 * frame ? lighten(base, 45) : lit(x, y) ? lighten(base, 30) : base;
            *row++ = char(c.r);
            *row++ = char(c.g);
            *row++ = char(c.b);
        }
    }
    return encodePng(width, height, scanlines);
}

QByteArray kept(const QString &file, const std::function<QByteArray()> &draw)
{
    // A stored file is used only when it starts with the PNG signature; anything else is redrawn
    // and overwritten.
    if (QFile stored(file); stored.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = stored.readAll();
        if (bytes.startsWith("\x89PNG"))
            return bytes;
    }
    const QByteArray bytes = draw();
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSaveFile out(file);
    // A failed write is only logged; the drawn bytes are returned either way.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        qCDebug(lcSample) << "cannot keep the picture" << file;
    return bytes;
}

} // namespace Pictures
