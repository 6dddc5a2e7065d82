#pragma once

#include "LocalMediaLibrary.h"

#include <QImage>
#include <QString>

// The tags of a song or video file of the phone, read with TagLib (in the tags module, opened
// on first use): whatever lies in the user's folders, so every tag is taken as it comes.
namespace MediaTags {

// Title (the file's base name when the tag has none), artist, length and whether a picture is
// embedded; a file that cannot be read has no address. Without the tags module a readable file
// has its address and base name only.
MediaItem read(const QString &path);
// The first picture embedded in the file's tags (ID3v2 APIC, MP4 "covr", FLAC and Xiph
// pictures), or null.
QImage cover(const QString &path);

} // namespace MediaTags
