#pragma once

#include <QLoggingCategory>

// The console lines of the request layer. Never a query, a form value or a body: they carry
// tokens and passwords.
Q_DECLARE_LOGGING_CATEGORY(lcNet)
