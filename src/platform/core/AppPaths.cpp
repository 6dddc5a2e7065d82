/*
 * Resolves the app's folders. root() takes the folder set through setRoot(), else the TOLVA_HOME
 * environment variable made absolute, else a "tolva" folder in the generic data location, and
 * creates it before returning it. Documents, Library, Library/Caches and tmp are built on root()
 * and are created on every call too. Pictures, music and videos return the folder set for them or
 * the standard location, and create nothing. Each setter stores an absolute path, and an empty
 * path clears the choice so the default applies again.
 */
#include "AppPaths.h"

#include "ProcessEnd.h"

#include <QDir>
#include <QStandardPaths>

namespace {

// The paths are read while the program ends too (the settings are written last), so they
// never go.
QString &explicitRoot()
{
    static Immortal<QString> root;
    return *root;
}

QString &explicitPictures()
{
    static Immortal<QString> folder;
    return *folder;
}

QString &explicitMusic()
{
    static Immortal<QString> folder;
    return *folder;
}

QString &explicitVideos()
{
    static Immortal<QString> folder;
    return *folder;
}

QString ensured(const QString &path)
{
    // mkpath runs on every lookup, not just the first, and its result is ignored, so a folder that
    // cannot be made still comes back as a path.
    QDir().mkpath(path);
    return path;
}

} // namespace

QString AppPaths::root()
{
    if (!explicitRoot().isEmpty())
        return ensured(explicitRoot());
    const QString fromEnv = qEnvironmentVariable("TOLVA_HOME");
    if (!fromEnv.isEmpty())
        return ensured(QDir(fromEnv).absolutePath());
    return ensured(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/tolva"));
}

void AppPaths::setRoot(const QString &path)
{
    // Made absolute at the time it is set, so a relative "home" set while in /work stays
    // /work/home even if the working folder changes later.
    explicitRoot() = path.isEmpty() ? QString() : QDir(path).absolutePath();
}

QString AppPaths::documents()
{
    return ensured(root() + QStringLiteral("/Documents"));
}

QString AppPaths::library()
{
    return ensured(root() + QStringLiteral("/Library"));
}

QString AppPaths::caches()
{
    return ensured(root() + QStringLiteral("/Library/Caches"));
}

QString AppPaths::tmp()
{
    return ensured(root() + QStringLiteral("/tmp"));
}

QString AppPaths::pictures()
{
    if (!explicitPictures().isEmpty())
        return explicitPictures();
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

void AppPaths::setPictures(const QString &path)
{
    explicitPictures() = path.isEmpty() ? QString() : QDir(path).absolutePath();
}

QString AppPaths::music()
{
    if (!explicitMusic().isEmpty())
        return explicitMusic();
    return QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
}

void AppPaths::setMusic(const QString &path)
{
    explicitMusic() = path.isEmpty() ? QString() : QDir(path).absolutePath();
}

QString AppPaths::videos()
{
    if (!explicitVideos().isEmpty())
        return explicitVideos();
    return QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
}

void AppPaths::setVideos(const QString &path)
{
    explicitVideos() = path.isEmpty() ? QString() : QDir(path).absolutePath();
}
