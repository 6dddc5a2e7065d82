#pragma once

#include <QLoggingCategory>

// The console lines of the shared utilities.
Q_DECLARE_LOGGING_CATEGORY(lcCommonUtils)
