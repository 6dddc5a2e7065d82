#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Posters and pictures of the catalogue, at the size the address asks for (the catalogue asks
// for the cells' sizes at scale 2: posters 194x260, banners 640x320, news 298x172). Encoded by
// us so the service needs no Qt GUI: a vertical gradient in the seed's hue, a light frame and a
// block pattern drawn from the seed, so pictures of different seeds are told apart at a glance.
// The same seed and size always give the same bytes.
namespace Pictures {

// What card() returns, whatever extension the address asked for.
inline constexpr char contentType[] = "image/png";

// A PNG picture; sizes are clamped to 1..2048. The title and the asked format do not change
// it: drawing text needs a font engine, and PNG is the one format we write.
QByteArray card(const QString &title, const QString &seed, int width, int height, const QByteArray &format);

// The picture kept in the file; when there is none, or what is there is no PNG, the one drawn
// now, which is then kept there. It is written aside and renamed whole, so a run reading it at
// the same time never sees half a picture. Kept pictures are shared by the service's runs.
QByteArray kept(const QString &file, const std::function<QByteArray()> &draw);

} // namespace Pictures
