#pragma once

#include <memory>

// The one installed implementation of an outside component (speech, analytics, sharing):
// the platform's default one until the app or a test installs another.
template<class Interface, class Default>
class OutsideComponent
{
public:
    static Interface &shared()
    {
        if (!slot())
            slot() = std::make_unique<Default>();
        return *slot();
    }
    static void install(std::unique_ptr<Interface> component) { slot() = std::move(component); }

private:
    static std::unique_ptr<Interface> &slot()
    {
        static std::unique_ptr<Interface> component;
        return component;
    }
};
