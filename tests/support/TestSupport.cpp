/*
 * Encodes an image of one colour and size as PNG bytes in memory, for tests that need picture
 * data.
 */
#include "TestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTest>

namespace TestSupport {

QByteArray solidPng(const QColor &color, const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace TestSupport
