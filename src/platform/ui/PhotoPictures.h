#pragma once

#include "PhotoLibrary.h"

class QImageReader;

// The photo library's pictures of a still photo, decoded at the size they are shown: the
// reader is asked for the scaled size before it decodes, and the EXIF orientation is applied.
// The bytes come from whatever lies in the user's Pictures folder, so every header is taken as
// it comes; a picture that cannot be read gives its reason instead.
namespace PhotoPictures {

// A centred square of `side` pixels, the picture scaled to cover it.
PhotoImage thumbnail(QImageReader &reader, int side);
// The picture fitted into the bounds (never enlarged).
PhotoImage fitted(QImageReader &reader, const QSize &bounds);
// The centred square of an already decoded picture (a video's frame).
QImage centredSquare(const QImage &image, int side);

} // namespace PhotoPictures
