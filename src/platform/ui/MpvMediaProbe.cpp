/*
 * Hands the probe to the movie module when it is loaded; otherwise returns an empty result whose
 * error ends with PlatformModules::movieError().
 */
#include "MpvMediaProbe.h"

#include "MovieModule.h"
#include "PlatformModules.h"

MpvMediaProbe MpvMediaProbe::probe(const QString &path, bool wantFrame, const QSize &maxFrame, int timeoutMs)
{
    if (MovieModule *module = PlatformModules::movie())
        return module->probe(path, wantFrame, maxFrame, timeoutMs);
    MpvMediaProbe nothing;
    nothing.error = QStringLiteral("no media probe: ") + PlatformModules::movieError();
    return nothing;
}
