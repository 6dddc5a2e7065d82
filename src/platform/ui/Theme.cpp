#include "Theme.h"

namespace ui {

namespace {
Theme &installed()
{
    static Theme current;
    return current;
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
