#pragma once

#include <QLoggingCategory>

// The console lines of casting: receivers found, connections, the receivers' answers.
Q_DECLARE_LOGGING_CATEGORY(lcCast)
