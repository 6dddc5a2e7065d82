#pragma once

#include "ProcessEnd.h"

#include <memory>

// The one installed implementation of an outside component (speech, analytics, sharing, sound,
// the photo and music libraries): the platform's default one until the app or a test installs
// another. It goes with the other components while the program ends.
template<class Interface, class Default>
class OutsideComponent
{
public:
    static Interface &shared()
    {
        if (!slot())
            install(std::make_unique<Default>());
        return *slot();
    }
    static void install(std::unique_ptr<Interface> component)
    {
        if (component)
            ProcessEnd::atEnd(ProcessEnd::Stage::Components, [] { slot().reset(); });
        slot() = std::move(component);
    }

private:
    static std::unique_ptr<Interface> &slot()
    {
        static Immortal<std::unique_ptr<Interface>> component;
        return *component;
    }
};
