#pragma once

#include "Theme.h"

// Installs a theme for the life of a test scope, then the one before it again.
class ScopedTheme
{
public:
    explicit ScopedTheme(const ui::Theme &theme)
        : m_previous(ui::theme())
    {
        ui::setTheme(theme);
    }
    ~ScopedTheme() { ui::setTheme(m_previous); }
    ScopedTheme(const ScopedTheme &) = delete;
    ScopedTheme &operator=(const ScopedTheme &) = delete;

private:
    ui::Theme m_previous;
};
