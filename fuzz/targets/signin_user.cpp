// A sign-in provider's user-information answer, read as the social sign-in reads it (the
// first input byte picks the provider), then into the provider's user record.
#include "FuzzSupport.h"

#include "OAuthAnswer.h"
#include "SocialModels.h"

#include <QJsonObject>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::setUp();
    if (size == 0)
        return 0;
    const qint64 platform = data[0] % 2 ? ShareKit::SinaWeibo : ShareKit::QZone;
    const OAuthAnswer::Dialect *dialect = OAuthAnswer::dialectOf(platform);
    const ShareKit::UserResult result =
        OAuthAnswer::readUser(*dialect, Fuzz::bytes(data + 1, size - 1), QStringLiteral("uid-1"));
    if (!result.success)
        return 0;
    const QJsonValue user = QJsonObject::fromVariantMap(result.user.sourceData);
    if (platform == ShareKit::SinaWeibo)
        SinaLoginInfoModel(user).isMale();
    else
        QQLoginInfoModel(user).isMale();
    return 0;
}
