#pragma once

#include <QColor>
#include <QString>

// Songs and videos for the media library's tests, made with ffmpeg in the scratch home: a tone
// of the given length with its tags (title, artist) and, when a colour is given, an embedded
// cover of that colour; a video of a tiny size and frame rate, as long as asked.
namespace MediaFixtures {

struct Song
{
    QString title;  // no tag when empty
    QString artist; // no tag when empty
    QColor cover;   // no cover when invalid
    double seconds = 2;
};

bool writeSong(const QString &path, const Song &song);
bool writeVideo(const QString &path, double seconds);

} // namespace MediaFixtures
