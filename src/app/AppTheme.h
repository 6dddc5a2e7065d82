#pragma once

#include "Theme.h"

#include <QColor>

#include <optional>

// The app's own look on the platform: its greens, its CJK font and its Chinese texts for
// the platform's views (status bar, pull-to-refresh, row delete, the speech panel). Installed once at launch;
// a test that shows the platform's views as the app does installs it too.
namespace AppTheme {

// The navigation bar's green.
QColor barGreen();
// The green of a selected tab, switch, slider or pager title.
QColor selectionGreen();
// A tab pager's colours (TabPagerController::Component): the selection green under the
// current tab on a white strip; nothing for the rest, which keeps the pager's own.
std::optional<QColor> pagerColor(int component);

ui::Theme theme();
void install();

} // namespace AppTheme
