#pragma once

#include <QLoggingCategory>

// The console lines of the catalogue screens: tab changes, dropped replies.
Q_DECLARE_LOGGING_CATEGORY(lcBrowse)
