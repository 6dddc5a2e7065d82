/*
 * Defines the lcCast logging category under the name "tolva.cast".
 */
#include "CastLog.h"

Q_LOGGING_CATEGORY(lcCast, "tolva.cast")
