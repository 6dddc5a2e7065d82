// A song or video file of the phone's folders as the media library reads it: its tags (title,
// artist, length) and its embedded cover, in the tags module (linked in here, not opened).
// First byte: the file's kind (its suffix picks the reader); rest: the file.
#include "FuzzSupport.h"

#include "AppPaths.h"
#include "MediaTagsModule.h"
#include "PlatformModules.h"

#include <QDir>

extern "C" void *tolva_module_entry(int version);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::setUp();
    if (size < 1)
        return 0;
    static const char *const suffixes[] = {"mp3", "m4a", "flac", "ogg", "opus", "wav", "mp4", "aac"};
    const QString suffix = QString::fromLatin1(suffixes[data[0] % std::size(suffixes)]);
    const QString path = QDir(AppPaths::tmp()).filePath(QStringLiteral("media.") + suffix);
    Fuzz::writeFile(path, Fuzz::bytes(data + 1, size - 1));
    static auto *const tags = static_cast<MediaTagsModule *>(tolva_module_entry(PlatformModuleAbi::kVersion));
    MediaItem item;
    item.path = path;
    tags->readTags(item);
    if (item.hasArtwork)
        QImage::fromData(tags->coverBytes(path));
    return 0;
}
