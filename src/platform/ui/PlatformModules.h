#pragma once

#include <QString>
#include <QStringList>

class MediaTagsModule;
class MovieModule;
class SpeechModule;
class WebEngineModule;

// The heavy outside components (the web view's engine, the speech recogniser with its audio
// input, the movie player's back-end and media probe, the media tag reader) live in modules of
// their own, so that a launch loads none of their libraries. Each is opened the first time a
// screen asks for it.
//
// A module is looked for in the folders of searchPath(), first found first: next to an
// installed program (../lib/tolva/modules) and then in the build folder. A module that is
// missing or fails to load is reported once on the console; asking again answers null without
// trying again, and the component fails in its own way (see each caller).
class PlatformModules
{
public:
    static WebEngineModule *web();
    static SpeechModule *speech();
    static MovieModule *movie();
    static MediaTagsModule *tags();

    static QStringList searchPath();
    // Replaces the folders; a module that failed to load before is tried again from them. One
    // already loaded stays loaded.
    static void setSearchPath(const QStringList &folders);

    // Why the module could not be used; empty while it loads fine or has not been asked for.
    static QString webError();
    static QString speechError();
    static QString movieError();
    static QString tagsError();
};

// What every module exports, by the C name of kEntryName: the module's component object for
// the interface version the program was built with, or null for another version.
namespace PlatformModuleAbi {
constexpr int kVersion = 1;
constexpr const char *kEntryName = "tolva_module_entry";
using Entry = void *(*)(int version);
} // namespace PlatformModuleAbi
