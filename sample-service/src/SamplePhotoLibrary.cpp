#include "SamplePhotoLibrary.h"

#include "MediaLibrary.h"
#include "Pictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

bool SamplePhotoLibrary::write(const QString &folder, const QString &mediaRoot)
{
    QDir dir(folder);
    const QString album = QStringLiteral("旅行");
    if (!dir.mkpath(album))
        return false;
    // Landscape and portrait pictures, each seed its own colours.
    for (int i = 0; i < 7; ++i) {
        const bool portrait = i % 3 == 1;
        const QByteArray png =
            Pictures::card({}, QStringLiteral("photo-%1").arg(i), portrait ? 480 : 640, portrait ? 640 : 480, "png");
        if (!writeFile(dir.filePath(QStringLiteral("IMG_%1.png").arg(1001 + i)), png))
            return false;
    }
    for (int i = 0; i < 5; ++i) {
        const QByteArray png = Pictures::card({}, QStringLiteral("trip-%1").arg(i), 640, 427, "png");
        if (!writeFile(dir.filePath(album + QStringLiteral("/DSC_%1.png").arg(2001 + i)), png))
            return false;
    }
    const QString clip = QDir(mediaRoot).filePath(MediaLibrary::clip(0));
    const QString video = dir.filePath(QStringLiteral("VID_3001.mp4"));
    if (!mediaRoot.isEmpty() && QFileInfo::exists(clip) && !QFileInfo::exists(video))
        QFile::copy(clip, video);
    return true;
}
