#pragma once

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

// Vector artwork as a picture at a scale: the one drawing that the app (at run time) and the
// build (ahead of time, tools/render_artwork.cpp) share, so that both give the same pixels.
inline QImage drawArtwork(QSvgRenderer &svg, int scale)
{
    QImage image(svg.defaultSize() * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    svg.render(&painter);
    painter.end();
    return image;
}
