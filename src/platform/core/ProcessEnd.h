#pragma once

#include <new>
#include <utility>

// The end of the program, in one fixed order. Objects that live for the whole process and own
// something (a player, a thread, a cache, a file being written) are released here while the
// application still stands, never by the exit handlers: those destroy function-local statics in
// the reverse order of their first use, which differs from run to run, so one static's
// destructor could reach another that is already gone.
class ProcessEnd
{
public:
    // The order in which the stages go: what is released in one stage may still use everything
    // of the stages after it.
    enum class Stage {
        Components, // the outside components (sound, share kit, speech, photos, music, analytics, Bonjour)
        Pictures,   // the image loader and the picture caches
        Network,    // the request layer
        Settings,   // the stored settings, written last
    };

    using Release = void (*)();

    // Registers what releases one process-wide object; called each time the object is made, it
    // registers the release once while it is pending. Within a stage the latest registered goes
    // first; a release registered while the end runs still runs in that end.
    static void atEnd(Stage stage, Release release);

    // Runs every registered release, stage by stage, once. The program calls it before its
    // application object goes; it also runs as the application object goes (the first thing
    // that object's destructor does), for programs that do not call it. Main thread only.
    static void run();
};

// A process-wide value that the exit handlers never destroy: a registry or a setting that
// something may still reach while the program ends (a player that removes itself from the list
// of live players, a path read while the settings are written). It is made on first use like
// any function-local static; what it holds stays reachable to the leak checker.
template<class T>
class Immortal
{
public:
    template<class... Args>
    explicit Immortal(Args &&...args)
    {
        ::new (static_cast<void *>(m_storage)) T(std::forward<Args>(args)...);
    }
    Immortal(const Immortal &) = delete;
    Immortal &operator=(const Immortal &) = delete;
    // No destructor of its own: the value is never destroyed.

    T &get() { return *std::launder(reinterpret_cast<T *>(m_storage)); }
    T &operator*() { return get(); }
    T *operator->() { return &get(); }

private:
    alignas(T) unsigned char m_storage[sizeof(T)];
};
