#pragma once

#include "LocalMediaLibrary.h"

#include <QImage>
#include <QString>

// The tags module's component: song and video tags read with TagLib, which a launch does not
// load. See PlatformModules and MediaTags.
class MediaTagsModule
{
public:
    virtual ~MediaTagsModule() = default;
    // Fills the title (when the tag has one), the artist, the length and whether a picture is
    // embedded, from the tags of the readable file at item.path.
    virtual void readTags(MediaItem &item) = 0;
    // The first embedded picture's bytes, undecoded; empty when there is none.
    virtual QByteArray coverBytes(const QString &path) = 0;
};
