#pragma once

#include <QByteArray>
#include <QString>

// Posters and pictures of the catalogue: a coloured card with the title, drawn with QPainter at
// the size the address asks for (the catalogue asks for the cells' sizes at scale 2: posters
// 194x260, banners 640x320, news 298x172). The colour follows the seed, so a picture never changes.
namespace Pictures {

// format: "jpg" or "png". Sizes are clamped to 1..2048.
QByteArray card(const QString &title, const QString &seed, int width, int height, const QByteArray &format);

} // namespace Pictures
