/*
 * Whole-file reads and all-or-nothing writes, plus the choice of a parent folder for short-lived
 * folders.
 */
#include "FileUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_LINUX
#include <linux/magic.h>
#include <sys/statfs.h>
#include <unistd.h>
#endif

namespace FileUtil {

bool writeAtomically(const QString &path, const QByteArray &bytes)
{
    // The parent folders are made first, so a path inside a folder that does not exist yet can
    // still be written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // On a short write the temporary file is discarded, which leaves any old file untouched.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

std::optional<QByteArray> read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

QString throwawayParent()
{
#ifdef Q_OS_LINUX
    const QByteArray memory = "/dev/shm";
    struct statfs fs = {};
    // /dev/shm is chosen only when TMPDIR is unset or empty, the folder is a tmpfs, and it can be
    // both written and entered; otherwise QDir::tempPath() is used, and it honours TMPDIR.
    if (qEnvironmentVariableIsEmpty("TMPDIR") && statfs(memory.constData(), &fs) == 0 && fs.f_type == TMPFS_MAGIC &&
        access(memory.constData(), W_OK | X_OK) == 0)
        return QString::fromLatin1(memory);
#endif
    return QDir::tempPath();
}

} // namespace FileUtil
