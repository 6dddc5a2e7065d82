#pragma once

#include "RemoteModel.h"

#include <QVariantList>

// The QQ user's information as the social component delivers it.
struct QQLoginInfoModel : RemoteModel
{
    FieldValue city, figureurl, figureurl_qq_1, figureurl_qq_2, gender, is_lost, nickname;

    QQLoginInfoModel() = default;
    explicit QQLoginInfoModel(const QJsonValue &json) { fillRecord(*this, json); }

    // "男" is male; anything else, a missing gender included, is female.
    bool isMale() const { return gender.isString() && gender.toString() == QStringLiteral("男"); }

    static const FieldTable<QQLoginInfoModel> &fields();
};

// The Sina Weibo user's information as the social component delivers it.
struct SinaLoginInfoModel : RemoteModel
{
    FieldValue avatar_hd, avatar_large, city, created_at, gender, idstr, name;

    SinaLoginInfoModel() = default;
    explicit SinaLoginInfoModel(const QJsonValue &json) { fillRecord(*this, json); }

    // "m" is male; anything else, a missing gender included, is female.
    bool isMale() const { return gender.isString() && gender.toString() == QLatin1String("m"); }

    static const FieldTable<SinaLoginInfoModel> &fields();
};

// The social accounts the share component reported, kept in tmp/authListCache.plist: a
// binary property list whose root is an array of {"type", "username", "title"}.
namespace AuthListCache {

enum Platform : qint64 { SinaWeibo = 1, QZone = 6 };

QString path();
// The stored accounts; an empty list when the file is missing or unreadable.
QVariantList read();
bool write(const QVariantList &accounts);

// The localised platform name stored as "title" of an account this cache appends.
QString platformTitle(qint64 type);

// A fresh nickname for a platform: the first account of that type gets it as "username";
// without one, an account {"title", "type", "username"} is appended. The file is then
// rewritten whole, atomically.
void updateAccount(qint64 type, const QString &nickname);

} // namespace AuthListCache
