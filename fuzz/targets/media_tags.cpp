// A song or video file of the phone's folders as the media library reads it: its tags (title,
// artist, length) and its embedded cover. First byte: the file's kind (its suffix picks the
// reader); rest: the file.
#include "FuzzSupport.h"

#include "AppPaths.h"
#include "MediaTags.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::setUp();
    if (size < 1)
        return 0;
    static const char *const suffixes[] = {"mp3", "m4a", "flac", "ogg", "opus", "wav", "mp4", "aac"};
    const QString suffix = QString::fromLatin1(suffixes[data[0] % std::size(suffixes)]);
    const QString path = QDir(AppPaths::tmp()).filePath(QStringLiteral("media.") + suffix);
    Fuzz::writeFile(path, Fuzz::bytes(data + 1, size - 1));
    const MediaItem item = MediaTags::read(path);
    if (item.hasArtwork)
        MediaTags::cover(path);
    return 0;
}
