/*
 * Writes picture and video fixtures and offers helpers to check colours in what a test reads back.
 * Pictures are drawn with QImage and saved by suffix. The turned JPEG gets an EXIF segment spliced
 * into its bytes by hand. Videos come from ffmpeg, and album addresses come from the same
 * addressOf tests use to compare.
 */
#include "PhotoFixtures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QTransform>
#include <QUrl>
#include <QtEndian>

namespace PhotoFixtures {

QColor colourOf(int index)
{
    static const QColor colours[] = {
        QColor(220, 30, 30),   QColor(30, 200, 40),  QColor(30, 60, 220),   QColor(230, 200, 20),
        QColor(200, 30, 200),  QColor(20, 200, 200), QColor(240, 130, 20),  QColor(120, 60, 20),
        QColor(250, 250, 250), QColor(10, 10, 10),   QColor(130, 130, 130), QColor(120, 200, 120),
    };
    // The index wraps past the table's end, so photo 12 gets photo 0's colour.
    return colours[index % int(std::size(colours))];
}

bool writeSolid(const QString &path, const QColor &colour, const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path);
}

// The picture is drawn upright, then stored rotated -90°. With an odd height the bottom colour
// gets the extra row: a height of 5 gives rows 0–1 to top and 2–4 to bottom.
bool writeTurnedJpeg(const QString &path, const QColor &top, const QColor &bottom, const QSize &shown)
{
    QImage upright(shown, QImage::Format_RGB32);
    {
        QPainter p(&upright);
        p.fillRect(0, 0, shown.width(), shown.height() / 2, top);
        p.fillRect(0, shown.height() / 2, shown.width(), shown.height() - shown.height() / 2, bottom);
    }
    const QImage stored = upright.transformed(QTransform().rotate(-90));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!stored.save(&buffer, "JPEG", 95))
        return false;
    // APP1 "Exif": a big-endian TIFF header and one IFD entry, Orientation (0x0112) = 6.
    const QByteArray tiff = QByteArray::fromHex("4d4d002a00000008"
                                                "0001"
                                                "011200030000000100060000"
                                                "00000000");
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray app1 = QByteArray::fromHex("ffe1");
    // The APP1 length counts its own two bytes plus the payload, but not the marker.
    const quint16 length = qToBigEndian<quint16>(quint16(payload.size() + 2));
    app1.append(reinterpret_cast<const char *>(&length), 2);
    app1.append(payload);
    jpeg.insert(2, app1); // right after the start-of-image marker
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(jpeg) == jpeg.size();
}

bool writeBroken(const QString &path)
{
    QFile file(path);
    // Succeeds once any byte is written.
    return file.open(QIODevice::WriteOnly) && file.write(QByteArray::fromHex("89504e470d0a1a0a") + "not a picture") > 0;
}

bool writeVideo(const QString &path, double seconds, const QColor &colour)
{
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // colour.name() gives "#rrggbb"; mid(1) drops the '#' for ffmpeg's hex colour.
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                  QStringLiteral("color=c=0x%1:s=64x48:r=10:d=%2").arg(colour.name().mid(1)).arg(seconds), "-c:v",
                  "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", path});
    return ffmpeg.waitForFinished(30000) && ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0;
}

// Two-digit names keep the files in order up to 100 photos. A failed write returns an empty list
// and leaves the earlier files in place.
QStringList writeAlbum(const QString &folder, int n)
{
    QDir().mkpath(folder);
    QStringList addresses;
    for (int i = 0; i < n; ++i) {
        const QString path = QDir(folder).filePath(QStringLiteral("photo-%1.png").arg(i, 2, 10, QLatin1Char('0')));
        if (!writeSolid(path, colourOf(i)))
            return {};
        addresses.append(addressOf(path));
    }
    return addresses;
}

QString addressOf(const QString &path)
{
    // Full encoding keeps addresses comparable with those the code under test produces.
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
}

// Takes a fractional position. On a 60-wide picture, fx 0.5 gives x 30, while fx 1.0 gives 60,
// clamped to 59. A null image gives an invalid colour.
QColor colourAt(const QImage &image, double fx, double fy)
{
    if (image.isNull())
        return {};
    const int x = qBound(0, int(image.width() * fx), image.width() - 1);
    const int y = qBound(0, int(image.height() * fy), image.height() - 1);
    return image.pixelColor(x, y);
}

bool similar(const QColor &a, const QColor &b, int tolerance)
{
    // An invalid colour is never similar; alpha is not compared.
    return a.isValid() && b.isValid() && qAbs(a.red() - b.red()) <= tolerance &&
           qAbs(a.green() - b.green()) <= tolerance && qAbs(a.blue() - b.blue()) <= tolerance;
}

} // namespace PhotoFixtures
