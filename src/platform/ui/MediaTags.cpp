#include "MediaTags.h"

#include "MediaTagsModule.h"
#include "PlatformModules.h"

#include <QFileInfo>
#include <QUrl>

namespace MediaTags {

MediaItem read(const QString &path)
{
    const QFileInfo info(path);
    MediaItem item;
    item.path = info.absoluteFilePath();
    item.title = info.completeBaseName();
    if (!info.isFile() || !info.isReadable())
        return item;
    item.assetUrl = QUrl::fromLocalFile(item.path).toString(QUrl::FullyEncoded);
    // Without the tags module the file is still listed and plays, under its file name.
    if (MediaTagsModule *tags = PlatformModules::tags())
        tags->readTags(item);
    return item;
}

QImage cover(const QString &path)
{
    MediaTagsModule *tags = PlatformModules::tags();
    return tags ? QImage::fromData(tags->coverBytes(path)) : QImage();
}

} // namespace MediaTags
