// An XML answer read into nested maps (XmlDictionary), then the start-up picture record the
// app takes from the ad server's answer.
#include "FuzzSupport.h"

#include "CommonMethod.h"
#include "StartupModels.h"
#include "XmlDictionary.h"

#include <QJsonObject>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::setUp();
    bool ok = false;
    const QVariantMap xml = XmlDictionary::read(Fuzz::bytes(data, size), &ok);
    LoadImageModel(CommonMethod::validateResult(QJsonObject::fromVariantMap(xml), QStringLiteral("Background")));
    return 0;
}
