/*
 * Reads the user-information answers of the services the social sign-in supports, using a fixed
 * table of per-service differences. dialectOf picks a table row by platform, failure builds an
 * unsuccessful result, and readUser turns a response body into a user or a failure.
 */
#include "OAuthAnswer.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace OAuthAnswer {

namespace {

// One row per service; dialectOf returns the first row whose platform matches. A session keeps a
// reference to its row, which lives for the whole program.
constexpr Dialect kDialects[] = {
    {ShareKit::QZone, "get_user_info", "openid", true, "nickname"},
    {ShareKit::SinaWeibo, "all", "uid", false, "name"},
};

} // namespace

const Dialect *dialectOf(qint64 platform)
{
    for (const Dialect &d : kDialects) {
        if (d.platform == platform)
            return &d;
    }
    return nullptr;
}

ShareKit::UserResult failure(ShareKit::ErrorCode code, const QString &description)
{
    ShareKit::UserResult result;
    result.errorCode = code;
    result.errorDescription = description;
    return result;
}

ShareKit::UserResult readUser(const Dialect &dialect, const QByteArray &body, const QString &uid)
{
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    const QJsonObject info = doc.object();
    // Both services answer a refusal with 200 and an error inside (QQ: a "ret" other than 0).
    const bool refused = info.contains(QLatin1String("error")) ||
                         (info.value(QLatin1String("ret")).isDouble() && info.value(QLatin1String("ret")).toInt());
    // A body that is not a JSON object yields an empty info, so refused is false and this test
    // still rejects it. For example {"ret":1} fails, while {"ret":0,"nickname":"a"} succeeds with
    // nickname "a".
    if (!doc.isObject() || refused)
        return failure(ShareKit::Failed, QStringLiteral("no user in the answer"));
    ShareKit::UserResult result;
    result.success = true;
    result.user.uid = uid;
    const QJsonValue nickname = info.value(QLatin1String(dialect.nicknameKey));
    result.user.nickname = nickname.isString() ? nickname.toString() : QString();
    result.user.sourceData = info.toVariantMap();
    return result;
}

} // namespace OAuthAnswer
