#include "PlatformModules.h"

#include "MoviePlayer.h"
#include "ProcessEnd.h"
#include "SpeechEngine.h"
#include "UiLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QMutex>
#include <QMutexLocker>

#ifndef TOLVA_BUILD_MODULE_DIR
#define TOLVA_BUILD_MODULE_DIR ""
#endif

Q_DECLARE_LOGGING_CATEGORY(lcSpeech)

namespace {

// The modules build on a few of the program's own classes (cmake/ModuleExports.list). A static
// library's object is linked only when something names it, so opening a module names the
// objects it needs: a program that never makes a player itself still has MoviePlayer for the
// movie module. The stores are volatile, so they stay.
double (*volatile g_moviePlayerLink)() = nullptr;
SpeechModelFiles (*volatile g_speechEngineLink)(const QString &, QString *) = nullptr;
const QLoggingCategory &(*volatile g_speechLogLink)() = nullptr;

// The media probe asks from worker threads, even while the program ends.
QMutex &lock()
{
    static Immortal<QMutex> mutex;
    return *mutex;
}

QStringList &folders()
{
    static Immortal<QStringList> list([] {
        QStringList found;
        // An installed program: bin/tolva beside lib/tolva/modules.
        if (QCoreApplication::instance())
            found << QDir(QCoreApplication::applicationDirPath())
                         .absoluteFilePath(QStringLiteral("../lib/tolva/modules"));
        const QString build = QStringLiteral(TOLVA_BUILD_MODULE_DIR);
        if (!build.isEmpty())
            found << build;
        return found;
    }());
    return *list;
}

// One module: opened on the first ask, kept open for the life of the process (its code
// stays in use by objects it made until the very end).
struct Slot
{
    explicit Slot(const char *name)
        : name(name)
    {}

    const char *name; // the file is lib<name>.so
    QLibrary *library = nullptr;
    void *component = nullptr;
    bool tried = false;
    QString error;

    void *get()
    {
        QMutexLocker locker(&lock());
        if (component || tried)
            return component;
        tried = true;
        const QString file = QStringLiteral("lib%1.so").arg(QLatin1String(name));
        QString path;
        for (const QString &folder : std::as_const(folders())) {
            const QString candidate = QDir(folder).filePath(file);
            if (QFileInfo::exists(candidate)) {
                path = candidate;
                break;
            }
        }
        if (path.isEmpty()) {
            fail(QStringLiteral("%1 is in none of %2").arg(file, folders().join(QStringLiteral(", "))));
            return nullptr;
        }
        // Every symbol is bound now: a module that does not fit this program fails here, not at
        // some later call.
        library = new QLibrary(path); // kept and never unloaded
        library->setLoadHints(QLibrary::ResolveAllSymbolsHint);
        if (!library->load()) {
            fail(library->errorString());
            delete library;
            library = nullptr;
            return nullptr;
        }
        const auto entry = reinterpret_cast<PlatformModuleAbi::Entry>(library->resolve(PlatformModuleAbi::kEntryName));
        component = entry ? entry(PlatformModuleAbi::kVersion) : nullptr;
        if (!component) {
            fail(QStringLiteral("%1 is not a module of this program").arg(path));
            return nullptr;
        }
        qCInfo(lcUi).noquote() << "module" << name << "loaded from" << path;
        return component;
    }

    void fail(const QString &why)
    {
        error = why;
        qCWarning(lcUi).noquote() << "module" << name << "cannot be loaded:" << why;
    }

    void retryLater()
    {
        if (!component) {
            tried = false;
            error.clear();
        }
    }
};

Slot &webSlot()
{
    static Immortal<Slot> slot("tolva_web");
    return *slot;
}

Slot &speechSlot()
{
    static Immortal<Slot> slot("tolva_speech");
    return *slot;
}

Slot &movieSlot()
{
    static Immortal<Slot> slot("tolva_movie");
    return *slot;
}

Slot &tagsSlot()
{
    static Immortal<Slot> slot("tolva_tags");
    return *slot;
}

} // namespace

WebEngineModule *PlatformModules::web()
{
    return static_cast<WebEngineModule *>(webSlot().get());
}

SpeechModule *PlatformModules::speech()
{
    g_speechEngineLink = &SpeechModelFiles::locate;
    g_speechLogLink = &lcSpeech;
    return static_cast<SpeechModule *>(speechSlot().get());
}

MovieModule *PlatformModules::movie()
{
    g_moviePlayerLink = &MoviePlayer::applicationVolume;
    return static_cast<MovieModule *>(movieSlot().get());
}

MediaTagsModule *PlatformModules::tags()
{
    return static_cast<MediaTagsModule *>(tagsSlot().get());
}

QStringList PlatformModules::searchPath()
{
    QMutexLocker locker(&lock());
    return folders();
}

void PlatformModules::setSearchPath(const QStringList &list)
{
    QMutexLocker locker(&lock());
    folders() = list;
    for (Slot *slot : {&webSlot(), &speechSlot(), &movieSlot(), &tagsSlot()})
        slot->retryLater();
}

QString PlatformModules::webError()
{
    QMutexLocker locker(&lock());
    return webSlot().error;
}

QString PlatformModules::speechError()
{
    QMutexLocker locker(&lock());
    return speechSlot().error;
}

QString PlatformModules::movieError()
{
    QMutexLocker locker(&lock());
    return movieSlot().error;
}

QString PlatformModules::tagsError()
{
    QMutexLocker locker(&lock());
    return tagsSlot().error;
}
