/*
 * Defines the lcCommonUtils logging category under the name "tolva.commonutils".
 */
#include "CommonUtilsLog.h"

Q_LOGGING_CATEGORY(lcCommonUtils, "tolva.commonutils")
