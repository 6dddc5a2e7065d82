#include "TestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTest>

namespace TestSupport {

QByteArray fixture(const QString &relativePath)
{
    QFile f(QStringLiteral(TOLVA_TEST_DATA_DIR "/") + relativePath);
    if (!f.open(QIODevice::ReadOnly)) {
        QTest::qFail(qPrintable(QStringLiteral("missing fixture %1").arg(f.fileName())), __FILE__, __LINE__);
        return {};
    }
    return f.readAll();
}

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
