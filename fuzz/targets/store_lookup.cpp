// The app store's lookup answer, and the version comparison the update offer makes with it.
#include "FuzzSupport.h"

#include "VersionCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::setUp();
    const auto release = VersionCheck::storeRelease(Fuzz::bytes(data, size));
    if (release) {
        VersionCheck::isUpdateOffered(QStringLiteral("1.0.0"), release->version);
        VersionCheck::isUpdateOffered(release->version, release->version);
    }
    return 0;
}
