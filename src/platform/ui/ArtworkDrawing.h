#pragma once

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

// Vector artwork as a picture at a scale: the one drawing that the app (at run time) and the
// build (ahead of time, tools/render_artwork.cpp) share, so that both give the same pixels.
// A drawing that covers every pixel comes without an alpha channel: it is stored as RGB and
// read back in the screen's own format, so making a pixmap of it needs no converted copy
// (the launch picture and the guide pages are such drawings).
inline QImage drawArtwork(QSvgRenderer &svg, int scale)
{
    QImage image(svg.defaultSize() * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    svg.render(&painter);
    painter.end();
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                return image;
        }
    }
    return image.convertToFormat(QImage::Format_RGB32);
}
