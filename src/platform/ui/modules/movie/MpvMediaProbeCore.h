#pragma once

#include "MpvMediaProbe.h"

// The probe itself, on a libmpv core of its own.
MpvMediaProbe probeWithMpv(const QString &path, bool wantFrame, const QSize &maxFrame, int timeoutMs);
