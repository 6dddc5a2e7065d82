#include "Pictures.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFont>
#include <QImage>
#include <QPainter>

namespace Pictures {

QByteArray card(const QString &title, const QString &seed, int width, int height, const QByteArray &format)
{
    width = qBound(1, width, 2048);
    height = qBound(1, height, 2048);
    const QByteArray digest = QCryptographicHash::hash(seed.toUtf8(), QCryptographicHash::Md5);
    const QColor top = QColor::fromHsv(quint8(digest[0]) * 359 / 255, 150, 200);
    const QColor bottom = top.darker(160);

    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.fillRect(image.rect(), gradient);
    painter.setPen(QColor(255, 255, 255, 60));
    painter.drawRect(image.rect().adjusted(2, 2, -3, -3));
    if (!title.isEmpty() && width >= 16 && height >= 16) {
        QFont font(QStringLiteral("WenQuanYi Micro Hei"));
        font.setPixelSize(qMax(8, qMin(width / qMax<qsizetype>(4, title.size() + 2), height / 5)));
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(image.rect().adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap, title);
    }
    painter.end();

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format == "png" ? "PNG" : "JPEG", format == "png" ? -1 : 80);
    return bytes;
}

} // namespace Pictures
