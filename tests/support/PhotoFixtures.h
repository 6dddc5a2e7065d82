#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

// Photo-library fixtures written by the tests themselves: pictures of one colour (each photo of
// an album its own), a JPEG stored turned with its EXIF orientation, a file that claims to be a
// picture and is not, and a short video made with ffmpeg.
namespace PhotoFixtures {

// The colour of photo i of an album: far apart for neighbours, so pages are told apart.
QColor colourOf(int index);
bool writeSolid(const QString &path, const QColor &colour, const QSize &size = QSize(60, 40));
// A picture stored a quarter turned anticlockwise with EXIF orientation 6 (turn clockwise to
// show); shown upright its top half is `top` and its bottom half `bottom`.
bool writeTurnedJpeg(const QString &path, const QColor &top, const QColor &bottom, const QSize &shown);
// A PNG signature followed by nothing a decoder can read.
bool writeBroken(const QString &path);
bool writeVideo(const QString &path, double seconds, const QColor &colour);
// n solid photos "photo-00.png" … in the folder; their address texts in order.
QStringList writeAlbum(const QString &folder, int n);
QString addressOf(const QString &path);

QColor colourAt(const QImage &image, double fx = 0.5, double fy = 0.5);
// Channels within the tolerance (JPEG and scaling move colours a little).
bool similar(const QColor &a, const QColor &b, int tolerance = 16);

} // namespace PhotoFixtures
