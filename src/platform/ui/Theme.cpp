/*
 * Keeps the one theme the whole process reads; setTheme copies a new one over it.
 */
#include "Theme.h"

#include "ProcessEnd.h"

namespace ui {

namespace {
Theme &installed()
{
    static Immortal<Theme> current;
    return *current;
}
} // namespace

const Theme &theme()
{
    return installed();
}

void setTheme(const Theme &theme)
{
    installed() = theme;
}

} // namespace ui
