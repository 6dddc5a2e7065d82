#pragma once

#include <QString>

// The app's folders, all under one root: Documents, Library, Library/Caches and tmp.
// The root is chosen by --home, else TOLVA_HOME, else a "tolva" folder in the XDG data folder.
// Folders are created on first use.
class AppPaths
{
public:
    static QString root();
    static void setRoot(const QString &path);

    static QString documents();
    static QString library();
    static QString caches();
    static QString tmp();

    // The photo library the image picker opens: the user's Pictures folder (outside the
    // root, never created here), or the folder set (tests use a temporary one).
    static QString pictures();
    static void setPictures(const QString &path);
    // The local media browser's songs and videos: the XDG Music and Videos folders, or the
    // folders the setters give (tests, the tour); an empty path goes back to the XDG one.
    static QString music();
    static void setMusic(const QString &path);
    static QString videos();
    static void setVideos(const QString &path);

    // A file name inside one of the folders.
    static QString documentsFile(const QString &name) { return documents() + u'/' + name; }
    static QString libraryFile(const QString &name) { return library() + u'/' + name; }
    static QString cachesFile(const QString &name) { return caches() + u'/' + name; }
    static QString tmpFile(const QString &name) { return tmp() + u'/' + name; }
};
