#pragma once

#include "ShareKit.h"

#include <QByteArray>
#include <QString>

// What the social sign-in reads from the services' answers, apart from the flow that fetches
// them, so the reading can be exercised on any bytes.
namespace OAuthAnswer {

// What differs between the services the sign-in works with: the scope it asks for, where the
// token answer names the user, how the user-information request names the user (QQ also
// wants the client id there) and where the user's nickname is.
struct Dialect
{
    qint64 platform;
    const char *scope;
    const char *uidKey;
    bool sendsClientId;
    const char *nicknameKey;
};

// Null for a platform the sign-in does not read.
const Dialect *dialectOf(qint64 platform);

ShareKit::UserResult failure(ShareKit::ErrorCode code, const QString &description);

// The user-information answer: a JSON object without a refusal inside is the user (uid as
// the token answer named it, the nickname when it is text, every key as source data);
// anything else is a failure.
ShareKit::UserResult readUser(const Dialect &dialect, const QByteArray &body, const QString &uid);

} // namespace OAuthAnswer
