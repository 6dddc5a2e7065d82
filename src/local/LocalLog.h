#pragma once

#include <QLoggingCategory>

// The local media screens' console channel.
Q_DECLARE_LOGGING_CATEGORY(lcLocal)
